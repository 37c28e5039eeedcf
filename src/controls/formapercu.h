#pragma once
// "Apercu": the print preview. It shows the pages of a report as they are produced (or of a
// report saved earlier and reopened), with page navigation, zoom, copies, printer set-up,
// printing, saving or exporting the pages, and reopening a saved report.

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <memory>

#include "report/quickrep.h"
#include "report/vueapercu.h"

class QLabel;
class QSpinBox;
class QToolBar;
class QToolButton;
class TQRPrinter;

class TFormApercu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ZoomMini = 10, ZoomMaxi = 500, PasZoom = 10, ZoomInitial = 80,
                       ZoomNormal = 100;
  static constexpr int CopiesMaxi = 999;

  explicit TFormApercu(QWidget* xParent = nullptr);
  ~TFormApercu() override;

  // ---- Components, left to right -----------------------------------------------------------
  QToolBar* ToolBar = nullptr;
  QToolButton *BtnZoomNormal = nullptr, *BtnZoomMoins = nullptr, *BtnZoomPlus = nullptr,
              *BtnZoomPage = nullptr, *BtnZoomLargeur = nullptr, *BtnPremiere = nullptr,
              *BtnPrecedente = nullptr, *BtnSuivante = nullptr, *BtnDerniere = nullptr,
              *BtnImprimer = nullptr, *BtnConfiguration = nullptr, *BtnEnregistrer = nullptr,
              *BtnOuvrir = nullptr, *BtnFermer = nullptr;
  QSpinBox *SpinZoom = nullptr, *SpinPage = nullptr, *SpinCopies = nullptr;
  QLabel *LabelCopies = nullptr, *LabelPapier = nullptr;
  TVueApercu* Apercu = nullptr;

  // ---- Interface ---------------------------------------------------------------------------
  // Shows xRapport's pages as its printer object produces them. The report stays its
  // runner's until handed over with GarderRapport; the preview then frees it when it closes.
  void AttacherRapport(TQuickRep* xRapport);
  void GarderRapport(std::unique_ptr<TQuickRep> xRapport);
  // The attached report (none when a saved report was opened).
  TQuickRep* Rapport() const { return FRapport; }
  // The pages shown: the report's printer object or the reopened file's.
  TQRPrinter* QRPrinter() const;
  // Loads a saved report in place of what is shown; on failure the message is shown and
  // nothing changes.
  bool OuvrirFichier(const QString& chFichier);

  int Zoom() const;
  int PageCourante() const;
  int NbPages() const;
  bool PagesPretes() const { return FPagesPretes; }

  // ---- Tool bar handlers --------------------------------------------------------------------
  void ZoomNormalClick();
  void ZoomMoinsClick();
  void ZoomPlusClick();
  void ZoomPageClick();
  void ZoomLargeurClick();
  void AllerPage(int iPage);
  void ImprimerClick();
  void ConfigurationClick();
  void EnregistrerClick();
  void OuvrirClick();

 protected:
  void showEvent(QShowEvent* e) override;
  // Escape closes the preview, as its "Fermer" does.
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QPrinter FImprimante{QPrinter::HighResolution};  // the user's printer, kept between prints
  TQuickRep* FRapport = nullptr;
  std::unique_ptr<TQuickRep> FRapportGarde;
  std::unique_ptr<TQRPrinter> FFichier;  // the pages of a reopened report
  QString FNomFichier;  // its name, the caption of pages saved without a title
  bool FPagesPretes = false;

  void CreerComposants();
  QToolButton* AjouterBouton(const QString& chNom, const QString& chIcone, const QString& chHint);
  QSpinBox* AjouterSpin(const QString& chNom, int iMini, int iMaxi, const QString& chHint);
  void Detacher();
  void PageDisponible(int iNbPages);
  void MajTitre();
  void MajBoutonsImpression();
  void MajBoutonsPage();
  void MajPapier();
  void AppliquerZoom(int iZoom);
  void AjusterZoom(QToolButton* xBouton);
  void EnfoncerZoom(QToolButton* xBouton);
  void Reprendre();
  void CopiesSelonImprimante();
};

extern TFormApercu* FormApercu;

// The preview hook of a report run: the preview window (created when needed) captioned
// "Génération du rapport en cours ...", showing xRapport.
TFormApercu* ApercuRapport(TQuickRep& xRapport);

// The print dialog on xPrinter. Printing to a PDF file is always offered; with no printer
// installed it is the choice made beforehand, named after the document.
bool ChoisirImprimante(QPrinter& xPrinter, QWidget* xParent);

// The paper label: length "*" width in millimetres, orientation and paper name, as
// "297*210 (paysage, A4)".
QString TextePapier(const QPageLayout& page, TCodePapier code);
// The caption: title, " -=- ", "1 page" or "n pages", then the status.
QString TitreApercu(const QString& chTitre, int iNbPages, TStatutRapport statut);
