/*
 * Answers print, page-setup, save and open dialogs from queues filled beforehand, each answer used
 * once in the order it was added. Each call writes to the journal and keeps the arguments it
 * records before checking its queue, so even an unexpected dialog can be inspected. An empty queue
 * gives false or an empty name and is counted. Construction installs this object as the dialog
 * service; destruction reinstates the one it replaced.
 */
#include "report/dialoguesscriptes.h"

#include <QPrinter>

TDialoguesScriptes::TDialoguesScriptes() : FPrecedent(InstallerServiceDialogues(this)) {}

// Instances must end in reverse order of creation for the earlier service to come back.
TDialoguesScriptes::~TDialoguesScriptes() { InstallerServiceDialogues(FPrecedent); }

void TDialoguesScriptes::ImprimerVersPdf(const QString& chFichier, int iCopies) {
  // File name and copy count are captured by value, so the answer outlives the caller's strings.
  RepondreImpression([chFichier, iCopies](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chFichier);
    printer.setCopyCount(iCopies);
    return true;
  });
}

void TDialoguesScriptes::RepondreEnregistrer(const QString& chFichier, const QString& chFiltre) {
  FEnregistrements.append({chFichier, chFiltre});
}

bool TDialoguesScriptes::Imprimer(QPrinter& xPrinter, bool bFichierPermis, QWidget*) {
  FJournal << QStringLiteral("Imprimer");
  FFichierPermis = bFichierPermis;
  if (FImpressions.isEmpty()) {
    ++FImprevus;
    return false;
  }
  return FImpressions.takeFirst()(xPrinter);
}

bool TDialoguesScriptes::MiseEnPage(QPrinter& xPrinter, QWidget*) {
  FJournal << QStringLiteral("MiseEnPage");
  if (FMisesEnPage.isEmpty()) {
    ++FImprevus;
    return false;
  }
  return FMisesEnPage.takeFirst()(xPrinter);
}

QString TDialoguesScriptes::FichierEnregistrer(const QString& chTitre, const QString& chDossier,
                                               const QStringList& filtres, QString& chFiltre, QWidget*) {
  FJournal << QStringLiteral("Enregistrer: ") + chTitre;
  FFiltres = filtres;
  FDossier = chDossier;
  FFiltreInitial = chFiltre;
  if (FEnregistrements.isEmpty()) {
    ++FImprevus;
    return {};
  }
  // The queued filter is handed back through chFiltre, as a confirmed dialog would report it.
  const auto [fichier, filtre] = FEnregistrements.takeFirst();
  chFiltre = filtre;
  return fichier;
}

QString TDialoguesScriptes::FichierOuvrir(const QString& chTitre, const QString& chFiltre, QWidget*) {
  FJournal << QStringLiteral("Ouvrir: ") + chTitre;
  FFiltres = QStringList{chFiltre};
  if (FOuvertures.isEmpty()) {
    ++FImprevus;
    return {};
  }
  return FOuvertures.takeFirst();
}
