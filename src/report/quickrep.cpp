/*
 * Runs a banded report that has no dataset into its TQRPrinter, and carries printer choices back
 * into the report. Prepare clears the cancel flag. When DeuxPasses() asks for it, Prepare runs
 * Produire once to count the pages, then runs it again with that count readable through
 * NbPagesTotal. Produire opens a recording and asks BeforePrint. It then loops on OnNeedData,
 * opens pages as needed and calls ImprimerBande, which hands the page to AfterPrint. Print and
 * Preview wrap Prepare. ConfigurerImprimante and AppliquerImprimante copy a chosen sheet,
 * orientation and copy count into Page, CodePapier and the printer object.
 */
#include "report/quickrep.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "base/messages.h"
#include "report/servicedialogues.h"

namespace {

// Sheets recognised by their size whatever the printer calls them, within 9 mm.
constexpr double ToleranceFormatMm = 9.0;

// Both sides must be within the tolerance. For example, a 215.9×279.4 mm sheet compared with A4's
// 210×297 is 5.9 mm off in width but 17.6 mm off in height, so it is not A4.
bool Proche(QSizeF a, QSizeF b) {
  return std::abs(a.width() - b.width()) <= ToleranceFormatMm &&
         std::abs(a.height() - b.height()) <= ToleranceFormatMm;
}

// Expects the portrait size, as QPageSize gives it, so a landscape A3 still reads as A3. A4 is
// tried before A3, and any other size is Personnalise.
TCodePapier CodeSelonTaille(QSizeF portraitMm) {
  if (Proche(portraitMm, QPageSize(QPageSize::A4).size(QPageSize::Millimeter))) return TCodePapier::A4;
  if (Proche(portraitMm, QPageSize(QPageSize::A3).size(QPageSize::Millimeter))) return TCodePapier::A3;
  return TCodePapier::Personnalise;
}

QString Mm(double d) { return QString::number(std::lround(d)); }

// Every page is drawn on the recording device, whatever device replays it.
const TConversionPapier& ConversionPage() {
  static const TConversionPapier conversion(TQRPrinter::ResolutionEnregistrement(),
                                            TQRPrinter::ResolutionEnregistrement());
  return conversion;
}

}  // namespace

TQuickRep::TQuickRep(QObject* Owner)
    : QObject(Owner),
      Page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter),
      FQRPrinter(std::make_unique<TQRPrinter>()) {}

TQuickRep::~TQuickRep() = default;

int TQuickRep::XPos(int iDixiemesMm) const { return ConversionPage().Horizontal(iDixiemesMm); }
int TQuickRep::YPos(int iDixiemesMm) const { return ConversionPage().Vertical(iDixiemesMm); }

int TQuickRep::LargeurPapier() const {
  // fullRect follows the orientation, so a portrait A4 gives 2100 and a landscape A4 gives 2970.
  return int(std::lround(Page.fullRect(QPageLayout::Millimeter).width() * 10));
}

int TQuickRep::HauteurPapier() const {
  return int(std::lround(Page.fullRect(QPageLayout::Millimeter).height() * 10));
}

// ---- Runs -----------------------------------------------------------------------------------

void TQuickRep::Prepare() {
  // Cleared here so that a Cancel left over from an earlier run does not stop this one.
  FAnnule = false;
  // The count belongs to this run only, whatever way it ends.
  struct TOubliTotal {
    int& n;
    // Resets the count on every exit, including a cancelled first pass or an exception from an
    // event, so NbPagesTotal reads 0 outside a second pass.
    ~TOubliTotal() { n = 0; }
  } oubli{FNbPagesTotal};
  FNbPagesTotal = 0;
  if (DeuxPasses()) {
    Produire();
    if (FAnnule) return;
    // Read once the first pass has finished, e.g. 3, so that every band of the second pass can
    // print "page x / 3".
    FNbPagesTotal = FQRPrinter->PageCount();
  }
  Produire();
}

void TQuickRep::Produire() {
  FQRPrinter->SetTitre(ReportTitle);
  FQRPrinter->SetPage(Page);
  FQRPrinter->Commencer();
  try {
    bool bImprimer = true;
    if (BeforePrint) BeforePrint(this, bImprimer);
    if (bImprimer) {
      bool bEncore = true;
      // Starts true, so an unassigned OnNeedData gives exactly one band.
      if (OnNeedData) OnNeedData(this, bEncore);
      bool bPremiere = true;
      while (bEncore && !FAnnule) {
        // The first band always opens a page. Later bands share it unless the band forces a new
        // page, so FCanvas is always the painter of the current page.
        if (bPremiere || DetailBand1.ForceNewPage) FCanvas = FQRPrinter->NouvellePage();
        bPremiere = false;
        ImprimerBande();
        bEncore = false;
        if (OnNeedData) OnNeedData(this, bEncore);
      }
      // No band at all: a report that prints when empty still gives its one blank page.
      if (FQRPrinter->PageCount() == 0 && PrintIfEmpty && !FAnnule) FQRPrinter->NouvellePage();
    }
  } catch (...) {
    // Cleared before abandoning, so Canvas() never hands out the painter of a dropped recording.
    // The exception then goes on to the caller.
    FCanvas = nullptr;
    FQRPrinter->Abandonner();
    throw;
  }
  FCanvas = nullptr;
  FQRPrinter->Terminer();
}

void TQuickRep::ImprimerBande() {
  FCanvas->setFont(Font);
  if (DetailBand1.AfterPrint) DetailBand1.AfterPrint(&DetailBand1, true);
}

void TQuickRep::Preview() {
  if (OnPreview) OnPreview(this);
  Prepare();
}

void TQuickRep::Print() {
  QPrinter printer(QPrinter::HighResolution);
  PreparerImprimante(printer);
  Print(printer);
}

void TQuickRep::Print(QPrinter& xPrinter) {
  Prepare();
  if (!FAnnule) FQRPrinter->Imprimer(xPrinter);
}

std::unique_ptr<TQRPrinter> TQuickRep::PrendreQRPrinter() {
  // A fresh printer object replaces the one handed over, so the report can run again. The copy
  // count set earlier goes with the old object.
  auto pris = std::move(FQRPrinter);
  FQRPrinter = std::make_unique<TQRPrinter>();
  return pris;
}

// ---- Printer set-up -----------------------------------------------------------------------

void TQuickRep::PreparerImprimante(QPrinter& xPrinter) const {
  xPrinter.setDocName(ReportTitle);
  xPrinter.setPageLayout(Page);
  xPrinter.setCopyCount(FQRPrinter->Copies());
}

bool TQuickRep::ConfigurerImprimante(int& iCopies) {
  QPrinter printer(QPrinter::HighResolution);
  PreparerImprimante(printer);
  printer.setCopyCount(iCopies);
  if (!ServiceDialogues().MiseEnPage(printer, nullptr)) return false;
  if (!AppliquerImprimante(printer)) return false;
  // Held to 1..999 (e.g. 0 becomes 1) before it is stored and handed back.
  iCopies = std::clamp(printer.copyCount(), 1, 999);
  FQRPrinter->SetCopies(iCopies);
  return true;
}

bool TQuickRep::AppliquerImprimante(const QPrinter& xPrinter) {
  const QPageLayout choisi = xPrinter.pageLayout();
  const QSizeF feuille = choisi.fullRect(QPageLayout::Millimeter).size();
  const QSizeF mini = TailleMiniPapierMm();
  // An empty minimum accepts any sheet. Otherwise both sides of the sheet as oriented must reach
  // the minimum; e.g. a landscape A4 (297×210) fails a 250×250 minimum on its height.
  if (!mini.isEmpty() && (feuille.width() < mini.width() || feuille.height() < mini.height())) {
    MsgAttention(QStringLiteral("Le papier choisi (%1*%2 mm) est trop petit pour le rapport \"%3\" : "
                                "il lui faut au moins %4*%5 mm. Le papier précédent est conservé.")
                     .arg(Mm(feuille.width()), Mm(feuille.height()), ReportTitle, Mm(mini.width()),
                          Mm(mini.height())));
    return false;
  }
  // Size and orientation follow the printer, while the report keeps its own margins.
  Page = QPageLayout(choisi.pageSize(), choisi.orientation(), Page.margins(), QPageLayout::Millimeter);
  CodePapier = CodeSelonTaille(choisi.pageSize().size(QPageSize::Millimeter));
  return true;
}
