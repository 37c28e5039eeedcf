#pragma once
// Dialog service for tests: each dialog takes the next answer of its queue (a confirmed
// print dialog may first set the printer, e.g. to a PDF file); an empty queue cancels and is
// counted. It installs itself while it lives.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "report/servicedialogues.h"

class TDialoguesScriptes : public IServiceDialoguesImpression {
 public:
  // Sets the printer and answers (true: confirmed).
  using TReponseImprimante = std::function<bool(QPrinter&)>;

  TDialoguesScriptes();
  ~TDialoguesScriptes() override;
  TDialoguesScriptes(const TDialoguesScriptes&) = delete;
  TDialoguesScriptes& operator=(const TDialoguesScriptes&) = delete;

  void RepondreImpression(TReponseImprimante reponse) { FImpressions.append(std::move(reponse)); }
  // A confirmed print dialog set to write a PDF file.
  void ImprimerVersPdf(const QString& chFichier, int iCopies = 1);
  void RepondreMiseEnPage(TReponseImprimante reponse) { FMisesEnPage.append(std::move(reponse)); }
  void RepondreEnregistrer(const QString& chFichier, const QString& chFiltre);
  void RepondreOuvrir(const QString& chFichier) { FOuvertures.append(chFichier); }

  // What the dialogs were given, in order ("Imprimer", "MiseEnPage", "Enregistrer: title",
  // "Ouvrir: title").
  const QStringList& Journal() const { return FJournal; }
  // Whether the last print dialog allowed printing to a file.
  bool DernierFichierPermis() const { return FFichierPermis; }
  QStringList DerniersFiltres() const { return FFiltres; }
  // The folder and the filter the last save dialog opened on.
  QString DernierDossier() const { return FDossier; }
  QString DernierFiltreInitial() const { return FFiltreInitial; }
  int NbDialoguesImprevus() const { return FImprevus; }

  bool Imprimer(QPrinter& xPrinter, bool bFichierPermis, QWidget* xParent) override;
  bool MiseEnPage(QPrinter& xPrinter, QWidget* xParent) override;
  QString FichierEnregistrer(const QString& chTitre, const QString& chDossier, const QStringList& filtres,
                             QString& chFiltre, QWidget* xParent) override;
  QString FichierOuvrir(const QString& chTitre, const QString& chFiltre, QWidget* xParent) override;

 private:
  IServiceDialoguesImpression* FPrecedent;
  QList<TReponseImprimante> FImpressions, FMisesEnPage;
  QList<std::pair<QString, QString>> FEnregistrements;
  QStringList FOuvertures;
  QStringList FJournal, FFiltres;
  QString FDossier, FFiltreInitial;
  bool FFichierPermis = true;
  int FImprevus = 0;
};
