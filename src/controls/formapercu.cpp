/*
 * The print preview window: a tool bar for zoom, pages, printing, copies and files sits above a
 * TVueApercu that draws the pages of whatever QRPrinter returns, which is the attached report's
 * printer object or one loaded from a file. A report run reaches it through ApercuRapport, which
 * creates or reuses the single FormApercu and attaches the report. The report's printer then calls
 * PageDisponible as each page appears; that call sets the page range, fits the zoom on the first
 * page and refreshes the caption and the buttons. Printing and set-up stay disabled until the
 * pages' status is Fini. Detacher drops the page callback and frees a handed-over report; both
 * closing and destruction call it and reset FormApercu to null.
 */
#include "controls/formapercu.h"

#include <QKeyEvent>
#include <QStandardPaths>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "controls/icones.h"
#include "report/qrprinter.h"
#include "report/servicedialogues.h"

// The one preview that ApercuRapport reuses; the window's close and destructor set it back to
// null.
TFormApercu* FormApercu = nullptr;

namespace {

// The report's paper code names A4 and A3; a custom sheet of a standard size goes by
// that size's name, as the report's own custom 210 x 297 mm sheet is A4.
QString NomPapier(const QPageLayout& page, TCodePapier code) {
  // Only the custom code falls through, to be named after the page size itself.
  switch (code) {
    case TCodePapier::A4: return QStringLiteral("A4");
    case TCodePapier::A3: return QStringLiteral("A3");
    case TCodePapier::Personnalise: break;
  }
  // A size Qt knows by an id gives that id's name; a size with no id gives "personnalisé".
  const QPageSize taille = page.pageSize();
  return taille.id() == QPageSize::Custom ? QStringLiteral("personnalisé") : taille.name();
}

}  // namespace

QString TextePapier(const QPageLayout& page, TCodePapier code) {
  // Length before width whatever the orientation, as the sheet is named in the printer's tray.
  const QSizeF mm = page.pageSize().size(QPageSize::Millimeter);
  // Rounded, not truncated, so a measured 209.9 mm reads 210; a landscape A4 gives "297*210
  // (paysage, A4)".
  const long iLongueur = std::lround(std::max(mm.width(), mm.height()));
  const long iLargeur = std::lround(std::min(mm.width(), mm.height()));
  // The two-string arg fills %3 with the orientation and %4 with the paper name, in that order.
  return QStringLiteral("%1*%2 (%3, %4)")
      .arg(iLongueur)
      .arg(iLargeur)
      .arg(page.orientation() == QPageLayout::Landscape ? QStringLiteral("paysage")
                                                        : QStringLiteral("portrait"),
           NomPapier(page, code));
}

QString TitreApercu(const QString& chTitre, int iNbPages, TStatutRapport statut) {
  // Example: 3 pages give "Titre -=- 3 pages " followed by the status text.
  const QString chPages = iNbPages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(iNbPages);
  return chTitre + QStringLiteral(" -=- ") + chPages + QLatin1Char(' ') + TexteStatut(statut);
}

bool ChoisirImprimante(QPrinter& xPrinter, QWidget* xParent) {
  // Without any printer the PDF file is the only way out: it is chosen beforehand, with a
  // name, so that the dialog need only be confirmed.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) xPrinter.setOutputFormat(QPrinter::PdfFormat);
  // Only a PDF output with no file yet gets a default name; a file chosen at an earlier print is
  // kept.
  if (xPrinter.outputFormat() == QPrinter::PdfFormat && xPrinter.outputFileName().isEmpty()) {
    // With no document name the file is "Rapport.pdf".
    const QString chNom = xPrinter.docName().isEmpty() ? QStringLiteral("Rapport") : xPrinter.docName();
    QString chDossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the system reports no documents folder, the file goes in the home folder.
    if (chDossier.isEmpty()) chDossier = QDir::homePath();
    xPrinter.setOutputFileName(QDir(chDossier).filePath(chNom + QStringLiteral(".pdf")));
  }
  return ServiceDialogues().Imprimer(xPrinter, true, xParent);
}

// ---- Window ---------------------------------------------------------------------------------

TFormApercu::TFormApercu(QWidget* xParent) : QWidget(xParent, Qt::Window) {
  // The components must exist first, because the zoom, paper and button updates below all use
  // them.
  setObjectName(QStringLiteral("FormApercu"));
  setWindowTitle(QStringLiteral("Apercu"));
  // Closing deletes the window, so the destructor runs after each close.
  setAttribute(Qt::WA_DeleteOnClose);
  CreerComposants();
  // With no report yet, the view starts at 80 %, the paper label is hidden and every print and
  // page button is disabled.
  AppliquerZoom(ZoomInitial);
  MajPapier();
  MajBoutonsImpression();
  MajBoutonsPage();
}

TFormApercu::~TFormApercu() {
  // Also covers a deletion without a close, so the report's printer never calls into a destroyed
  // window.
  Detacher();
  if (FormApercu == this) FormApercu = nullptr;
}

QToolButton* TFormApercu::AjouterBouton(const QString& chNom, const QString& chIcone,
                                        const QString& chHint) {
  // Each widget is parented to the tool bar and appended to it, so the order of creation is the
  // left-to-right order.
  auto* b = new QToolButton(ToolBar);
  b->setObjectName(chNom);
  b->setIcon(IconeControle(chIcone));
  // The hint doubles as the button's text, which shows only when the tool bar displays text.
  b->setText(chHint);
  b->setToolTip(chHint);
  b->setAutoRaise(true);
  ToolBar->addWidget(b);
  return b;
}

QSpinBox* TFormApercu::AjouterSpin(const QString& chNom, int iMini, int iMaxi, const QString& chHint) {
  auto* spin = new QSpinBox(ToolBar);
  spin->setObjectName(chNom);
  spin->setRange(iMini, iMaxi);
  spin->setToolTip(chHint);
  ToolBar->addWidget(spin);
  return spin;
}

void TFormApercu::CreerComposants() {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar->setIconSize(QSize(16, 16));
  // The tool bar from left to right; each button by its name, picture and hint.
  struct TBouton {
    QToolButton* TFormApercu::*bouton;
    const char* nom;
    const char* image;
    const char* hint;
  };
  const auto ajouter = [this](std::initializer_list<TBouton> boutons) {
    for (const TBouton& b : boutons)
      this->*b.bouton = AjouterBouton(QString::fromLatin1(b.nom), QString::fromLatin1(b.image),
                                      QString::fromUtf8(b.hint));
  };
  ajouter({{&TFormApercu::BtnZoomNormal, "BtnZoomNormal", "APERCUZOOMNORMAL", "Zoom normal"},
           {&TFormApercu::BtnZoomMoins, "BtnZoomMoins", "APERCUZOOMMOINS", "Réduire le niveau de zoom"},
           {&TFormApercu::BtnZoomPlus, "BtnZoomPlus", "APERCUZOOMPLUS", "Augmenter le niveau de zoom"}});
  // 10 % to 500 % in steps of 10.
  SpinZoom = AjouterSpin(QStringLiteral("SpinZoom"), ZoomMini, ZoomMaxi, QStringLiteral("Niveau de zoom"));
  SpinZoom->setSingleStep(PasZoom);
  ajouter({{&TFormApercu::BtnZoomPage, "BtnZoomPage", "APERCUZOOMPAGE", "Zoom pour voir toute la page"},
           {&TFormApercu::BtnZoomLargeur, "BtnZoomLargeur", "APERCUZOOMLARGEUR", "Zoom pour voir toute la largeur"}});
  // Only these three show a pressed state; EnfoncerZoom keeps at most one of them pressed.
  for (QToolButton* b : {BtnZoomNormal, BtnZoomPage, BtnZoomLargeur}) b->setCheckable(true);
  ToolBar->addSeparator();

  ajouter({{&TFormApercu::BtnPremiere, "BtnPremiere", "APERCUPREMIERE", "Première page"},
           {&TFormApercu::BtnPrecedente, "BtnPrecedente", "APERCUPRECEDENTE", "Page précédente"},
           {&TFormApercu::BtnSuivante, "BtnSuivante", "APERCUSUIVANTE", "Page suivante"},
           {&TFormApercu::BtnDerniere, "BtnDerniere", "APERCUDERNIERE", "Dernière page"}});
  // 1 to 1 until pages exist; PageDisponible and OuvrirFichier widen it.
  SpinPage = AjouterSpin(QStringLiteral("SpinPage"), 1, 1, QStringLiteral("Aller à la page spécifiée"));
  ToolBar->addSeparator();

  ajouter({{&TFormApercu::BtnImprimer, "BtnImprimer", "BTNIMPRESSION", "Imprimer"},
           {&TFormApercu::BtnConfiguration, "BtnConfiguration", "APERCUCONFIGURATION",
            "Configuration de l'imprimante"}});
  // The "&" makes Alt+C move the focus to SpinCopies, its buddy.
  LabelCopies = new QLabel(QStringLiteral("&Copies"), ToolBar);
  LabelCopies->setObjectName(QStringLiteral("LabelCopies"));
  ToolBar->addWidget(LabelCopies);
  SpinCopies = AjouterSpin(QStringLiteral("SpinCopies"), 1, CopiesMaxi, QStringLiteral("Nombre de copie à imprimer."));
  LabelCopies->setBuddy(SpinCopies);
  ToolBar->addSeparator();

  ajouter({{&TFormApercu::BtnEnregistrer, "BtnEnregistrer", "APERCUENREGISTRER",
            "Enregistrer le rapport dans un fichier"},
           {&TFormApercu::BtnOuvrir, "BtnOuvrir", "APERCUOUVRIR", "Ouvrir un rapport à partir d'un fichier"},
           {&TFormApercu::BtnFermer, "BtnFermer", "APERCUFERMER", "Fermer l'apercu"}});
  ToolBar->addSeparator();
  LabelPapier = new QLabel(ToolBar);
  LabelPapier->setObjectName(QStringLiteral("LabelPapier"));
  ToolBar->addWidget(LabelPapier);

  Apercu = new TVueApercu(this);
  Apercu->setObjectName(QStringLiteral("Apercu"));
  // The view asks through this callback each time it draws, so it follows a switch between a
  // report and a reopened file.
  Apercu->Pages = [this]() -> const TQRPrinter* { return QRPrinter(); };

  auto* lignes = new QVBoxLayout(this);
  lignes->setContentsMargins(0, 0, 0, 0);
  lignes->setSpacing(0);
  lignes->addWidget(ToolBar);
  lignes->addWidget(Apercu, 1);

  connect(BtnZoomNormal, &QToolButton::clicked, this, [this] { ZoomNormalClick(); });
  connect(BtnZoomMoins, &QToolButton::clicked, this, [this] { ZoomMoinsClick(); });
  connect(BtnZoomPlus, &QToolButton::clicked, this, [this] { ZoomPlusClick(); });
  connect(BtnZoomPage, &QToolButton::clicked, this, [this] { ZoomPageClick(); });
  connect(BtnZoomLargeur, &QToolButton::clicked, this, [this] { ZoomLargeurClick(); });
  // A zoom typed or stepped by hand releases the pressed fitting button before it is applied.
  connect(SpinZoom, &QSpinBox::valueChanged, this, [this](int iZoom) {
    EnfoncerZoom(nullptr);
    AppliquerZoom(iZoom);
  });
  connect(BtnPremiere, &QToolButton::clicked, this, [this] { AllerPage(1); });
  // AllerPage ignores pages out of range, so "previous" on page 1 and "next" on the last page do
  // nothing.
  connect(BtnPrecedente, &QToolButton::clicked, this, [this] { AllerPage(PageCourante() - 1); });
  connect(BtnSuivante, &QToolButton::clicked, this, [this] { AllerPage(PageCourante() + 1); });
  connect(BtnDerniere, &QToolButton::clicked, this, [this] { AllerPage(NbPages()); });
  // Values the code sets itself are set with the spin box blocked, so only the user's changes
  // reach AllerPage.
  connect(SpinPage, &QSpinBox::valueChanged, this, [this](int iPage) { AllerPage(iPage); });
  connect(BtnImprimer, &QToolButton::clicked, this, [this] { ImprimerClick(); });
  connect(BtnConfiguration, &QToolButton::clicked, this, [this] { ConfigurationClick(); });
  connect(BtnEnregistrer, &QToolButton::clicked, this, [this] { EnregistrerClick(); });
  connect(BtnOuvrir, &QToolButton::clicked, this, [this] { OuvrirClick(); });
  connect(BtnFermer, &QToolButton::clicked, this, [this] { close(); });

  connect(Apercu, &TVueApercu::previewChanged, this, [this] {
    // The fitting zooms follow the view's size: the zoom shown follows them.
    if (Apercu->zoomMode() != TVueApercu::TModeZoom::Libre) {
      const QSignalBlocker bloque(SpinZoom);
      SpinZoom->setValue(int(std::lround(Apercu->zoomFactor() * 100)));
    }
    MajBoutonsPage();
  });
}

void TFormApercu::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A show that comes from the window system, such as a restore from the task bar, keeps the
  // copies and zoom; only a show by the program resets them.
  if (e->spontaneous()) return;
  SpinCopies->setValue(1);
  MajPapier();
  ZoomPageClick();
}

void TFormApercu::closeEvent(QCloseEvent* e) {
  // The report of a run still in progress goes back to its runner at once.
  Detacher();
  if (FormApercu == this) FormApercu = nullptr;
  QWidget::closeEvent(e);
}

// ---- Pages ------------------------------------------------------------------------------------

TQRPrinter* TFormApercu::QRPrinter() const {
  // The attached report wins over a reopened file; with neither, the result is null.
  if (FRapport) return FRapport->QRPrinter();
  return FFichier.get();
}

void TFormApercu::Detacher() {
  // From here on the report's printer no longer calls this window.
  if (FRapport) FRapport->QRPrinter()->OnPageDisponible = nullptr;
  FRapport = nullptr;
  // Deletes a report handed over by GarderRapport, after FRapport has stopped pointing at it.
  FRapportGarde.reset();
}

void TFormApercu::AttacherRapport(TQuickRep* xRapport) {
  // Attaching the same report again keeps its pages and its callback as they are.
  if (xRapport == FRapport) return;
  Detacher();
  // A reopened file's pages give way to the report.
  FFichier.reset();
  FNomFichier.clear();
  FRapport = xRapport;
  // This makes the next PageDisponible the first one, which sets the page range and fits the zoom.
  FPagesPretes = false;
  if (FRapport) {
    FRapport->QRPrinter()->OnPageDisponible = [this](int iNbPages) { PageDisponible(iNbPages); };
    SpinCopies->setValue(FRapport->QRPrinter()->Copies());
  }
  Apercu->updatePreview();
  MajPapier();
  MajBoutonsImpression();
  MajBoutonsPage();
}

void TFormApercu::GarderRapport(std::unique_ptr<TQuickRep> xRapport) {
  // Any other report passed in is destroyed when the argument goes out of scope at the end of the
  // call.
  if (xRapport && xRapport.get() == FRapport) FRapportGarde = std::move(xRapport);
}

void TFormApercu::PageDisponible(int iNbPages) {
  const bool bPremiere = !FPagesPretes;
  if (bPremiere) {
    MajPapier();
    // On the first page the count comes from the printer object; later calls widen the range from
    // iNbPages.
    SpinPage->setRange(1, std::max(1, QRPrinter()->PageCount()));
    SpinPage->setValue(1);
    FPagesPretes = true;
  }
  Apercu->updatePreview();
  // The fit is done only once the view holds the first page, so it measures a real sheet.
  if (bPremiere) ZoomPageClick();
  {
    const QSignalBlocker bloque(SpinPage);
    // Blocked so that any change of value caused by the new maximum does not move the view.
    SpinPage->setMaximum(std::max(1, iNbPages));
  }
  MajTitre();
  MajBoutonsImpression();
  MajBoutonsPage();
  // While its runner still holds the report, the window shows each page as it comes and the
  // runner's cancel can land (closing this window: nothing here is touched afterwards).
  if (!FRapportGarde) QCoreApplication::processEvents();
}

bool TFormApercu::OuvrirFichier(const QString& chFichier) {
  // Loading into a fresh object means a failed load leaves the pages shown and the report attached
  // as they were.
  auto pages = std::make_unique<TQRPrinter>();
  try {
    pages->Charger(chFichier);
  } catch (const std::exception& e) {
    MsgAttention(QString::fromUtf8(e.what()));
    return false;
  }
  Detacher();
  FFichier = std::move(pages);
  // The file name is the caption whenever the saved pages carry no title.
  FNomFichier = QFileInfo(chFichier).fileName();
  SpinCopies->setValue(FFichier->Copies());
  {
    // Blocked because the view does not yet hold the new pages that AllerPage would check against.
    const QSignalBlocker bloque(SpinPage);
    SpinPage->setRange(1, std::max(1, FFichier->PageCount()));
    SpinPage->setValue(1);
  }
  FPagesPretes = true;
  Apercu->updatePreview();
  Apercu->setCurrentPage(1);
  MajTitre();
  MajPapier();
  MajBoutonsImpression();
  MajBoutonsPage();
  return true;
}

void TFormApercu::MajTitre() {
  const TQRPrinter* pages = QRPrinter();
  if (!pages) return;
  // An empty title falls back to the reopened file's name.
  const QString chTitre = pages->Titre().isEmpty() ? FNomFichier : pages->Titre();
  setWindowTitle(TitreApercu(chTitre, pages->PageCount(), pages->Statut()));
}

void TFormApercu::MajBoutonsImpression() {
  const TQRPrinter* pages = QRPrinter();
  // Pages still being produced, cancelled or missing leave printing and set-up disabled.
  const bool bFini = pages && pages->Statut() == TStatutRapport::Fini;
  BtnImprimer->setEnabled(bFini);
  BtnConfiguration->setEnabled(bFini);
}

void TFormApercu::MajPapier() {
  // Only an attached report has a page layout to show; reopened pages hide the label.
  LabelPapier->setVisible(FRapport != nullptr);
  if (FRapport) LabelPapier->setText(TextePapier(FRapport->Page, FRapport->CodePapier));
}

int TFormApercu::PageCourante() const { return Apercu->currentPage(); }
int TFormApercu::NbPages() const { return Apercu->pageCount(); }

void TFormApercu::MajBoutonsPage() {
  const int iPage = PageCourante(), n = NbPages();
  // With no pages, neither condition holds and every navigation button is disabled.
  BtnPremiere->setEnabled(iPage > 1);
  BtnPrecedente->setEnabled(iPage > 1);
  BtnSuivante->setEnabled(iPage < n);
  BtnDerniere->setEnabled(iPage < n);
  SpinPage->setEnabled(n > 1);
  // A current page below 1 means nothing is shown; the spin box keeps its value.
  if (iPage >= 1) {
    const QSignalBlocker bloque(SpinPage);
    SpinPage->setValue(iPage);
  }
}

void TFormApercu::AllerPage(int iPage) {
  if (iPage < 1 || iPage > NbPages()) return;
  Apercu->setCurrentPage(iPage);
  MajBoutonsPage();
}

// ---- Zoom -------------------------------------------------------------------------------------

int TFormApercu::Zoom() const { return SpinZoom->value(); }

void TFormApercu::AppliquerZoom(int iZoom) {
  // Example: plus at 500 stays at 500, minus at 10 stays at 10; blocked so that the spin box does
  // not call back into this method.
  iZoom = std::clamp(iZoom, int(ZoomMini), int(ZoomMaxi));
  {
    const QSignalBlocker bloque(SpinZoom);
    SpinZoom->setValue(iZoom);
  }
  Apercu->setZoomFactor(iZoom / 100.0);
}

void TFormApercu::EnfoncerZoom(QToolButton* xBouton) {
  // Passing nullptr releases all three.
  for (QToolButton* b : {BtnZoomNormal, BtnZoomPage, BtnZoomLargeur}) b->setChecked(b == xBouton);
}

void TFormApercu::AjusterZoom(QToolButton* xBouton) {
  EnfoncerZoom(xBouton);
  // Any button other than "width" fits the whole page.
  Apercu->setZoomMode(xBouton == BtnZoomLargeur ? TVueApercu::TModeZoom::Largeur : TVueApercu::TModeZoom::Page);
  const QSignalBlocker bloque(SpinZoom);
  // The spin box shows the factor the view computed for the fit.
  SpinZoom->setValue(int(std::lround(Apercu->zoomFactor() * 100)));
}

void TFormApercu::ZoomNormalClick() {
  EnfoncerZoom(BtnZoomNormal);
  AppliquerZoom(ZoomNormal);
}

void TFormApercu::ZoomMoinsClick() {
  EnfoncerZoom(nullptr);
  AppliquerZoom(Zoom() - PasZoom);
}

void TFormApercu::ZoomPlusClick() {
  EnfoncerZoom(nullptr);
  AppliquerZoom(Zoom() + PasZoom);
}

void TFormApercu::ZoomPageClick() { AjusterZoom(BtnZoomPage); }
void TFormApercu::ZoomLargeurClick() { AjusterZoom(BtnZoomLargeur); }

// ---- Printing and files -----------------------------------------------------------------------

// The report's pages made again, as the view shows them: it keeps its zoom, and a fitting
// zoom fits the new sheet.
void TFormApercu::Reprendre() {
  // Called only with a report attached, after its printer set-up changed.
  FRapport->Prepare();
  MajPapier();
}

// The copies the print dialog was left with.
void TFormApercu::CopiesSelonImprimante() {
  // Example: a dialog left at 1500 copies gives 999; one left at 0 gives 1.
  SpinCopies->setValue(std::clamp(FImprimante.copyCount(), 1, int(CopiesMaxi)));
}

void TFormApercu::ImprimerClick() {
  TQRPrinter* pages = QRPrinter();
  if (!pages) return;
  // Disabled while printing, so a second click cannot start another print; MajBoutonsImpression
  // turns it back on from the status.
  BtnImprimer->setEnabled(false);
  try {
    // A report sets the printer from its own layout; reopened pages only give their title as the
    // document name.
    if (FRapport) FRapport->PreparerImprimante(FImprimante);
    else FImprimante.setDocName(pages->Titre());
    FImprimante.setCopyCount(SpinCopies->value());
    if (ChoisirImprimante(FImprimante, this)) {
      // The spin box takes whatever copy count the dialog was confirmed with.
      CopiesSelonImprimante();
      // The report is printed as it is made now, and shown again as printed.
      if (FRapport) FRapport->Print(FImprimante);
      else pages->Imprimer(FImprimante);
    }
  } catch (const std::exception& e) {
    MsgErreur(QString::fromUtf8(e.what()));
  }
  MajBoutonsImpression();
}

void TFormApercu::ConfigurationClick() {
  try {
    if (FRapport) {
      int iCopies = SpinCopies->value();
      // A set-up the user cancels changes nothing; on success the copies come back through iCopies
      // and the pages are made again.
      if (!FRapport->ConfigurerImprimante(iCopies)) return;
      SpinCopies->setValue(iCopies);
      Reprendre();
    } else if (QRPrinter()) {
      FImprimante.setCopyCount(SpinCopies->value());
      if (ChoisirImprimante(FImprimante, this))
        CopiesSelonImprimante();
    }
  } catch (const std::exception& e) {
    MsgErreur(QString::fromUtf8(e.what()));
  }
  MajBoutonsImpression();
}

void TFormApercu::keyPressEvent(QKeyEvent* e) {
  // Only a bare Escape closes; Escape with modifiers goes to the base class.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFormApercu::EnregistrerClick() {
  const TQRPrinter* pages = QRPrinter();
  if (!pages) return;
  // Most pages saved are sent or kept as PDF, in the user's documents.
  QString chFiltre = TQRPrinter::FiltresEnregistrement().first();
  const QString chFichier = ServiceDialogues().FichierEnregistrer(
      QStringLiteral("Enregistrer le rapport dans un fichier"),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), TQRPrinter::FiltresEnregistrement(),
      chFiltre, this);
  if (chFichier.isEmpty()) return;
  try {
    pages->EnregistrerSelonFiltre(chFichier, chFiltre);
  } catch (const std::exception& e) {
    MsgErreur(QString::fromUtf8(e.what()));
  }
}

void TFormApercu::OuvrirClick() {
  const QString chFichier = ServiceDialogues().FichierOuvrir(
      QStringLiteral("Ouvrir un rapport à partir d'un fichier"), TQRPrinter::FiltreQRP(), this);
  // An empty name means the dialog was cancelled.
  if (!chFichier.isEmpty()) OuvrirFichier(chFichier);
}

// ---- Preview hook -----------------------------------------------------------------------------

TFormApercu* ApercuRapport(TQuickRep& xRapport) {
  if (!FormApercu) FormApercu = new TFormApercu;
  // This caption stays until the first page calls MajTitre.
  FormApercu->setWindowTitle(QStringLiteral("Génération du rapport en cours ..."));
  FormApercu->AttacherRapport(&xRapport);
  // The work area first: with no window manager to maximise it, the window still covers it.
  if (const QScreen* ecran = QGuiApplication::primaryScreen())
    FormApercu->setGeometry(ecran->availableGeometry());
  FormApercu->showMaximized();
  return FormApercu;
}
