#pragma once
// A banded report without a dataset: a title, a sheet in millimetres, and a detail band
// printed as long as the need-data event asks for more. Preparing it records its pages in
// its printer object, which the preview shows, prints, saves and exports.

#include <QFont>
#include <QObject>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "report/conversionpapier.h"
#include "report/qrbande.h"
#include "report/qrprinter.h"

class QPainter;

// Paper codes of the report's page, as printers number them.
enum class TCodePapier { Personnalise = 0, A3 = 8, A4 = 9 };

class TQuickRep : public QObject {
  Q_OBJECT
 public:
  explicit TQuickRep(QObject* Owner = nullptr);
  ~TQuickRep() override;

  // ---- Design ------------------------------------------------------------------------------
  QString ReportTitle;
  // Sheet, orientation and margins, in millimetres.
  QPageLayout Page;
  TCodePapier CodePapier = TCodePapier::A4;
  bool PrintIfEmpty = true;
  QFont Font;
  TQRBandeDetail DetailBand1;
  // Whether the pages are produced twice, the second time knowing how many there are
  // (NbPagesTotal), for pages that carry "page x / y".
  virtual bool DeuxPasses() const { return false; }

  // ---- Events ------------------------------------------------------------------------------
  // Before a run; setting PrintReport to false stops it with no page.
  std::function<void(TQuickRep* Sender, bool& PrintReport)> BeforePrint;
  // Asked before the first detail band and after each printed one. MoreData comes in true
  // before the first band and false afterwards, so that an unassigned event gives one band.
  std::function<void(TQuickRep* Sender, bool& MoreData)> OnNeedData;
  // Set by whoever shows the preview: called once the run starts, before the first page.
  std::function<void(TQuickRep* Sender)> OnPreview;

  // ---- While a page is drawn (inside AfterPrint) -------------------------------------------
  // The painter of the page being produced, and the conversion of paper positions (tenths of
  // a millimetre) to its coordinates.
  QPainter* Canvas() const { return FCanvas; }
  int XPos(int iDixiemesMm) const;
  int YPos(int iDixiemesMm) const;
  // The sheet as oriented for printing, in tenths of a millimetre.
  int LargeurPapier() const;
  int HauteurPapier() const;
  // The page count of the first pass while the second runs; 0 otherwise.
  int NbPagesTotal() const { return FNbPagesTotal; }

  // ---- Runs --------------------------------------------------------------------------------
  // Produces the pages into QRPrinter(); an error raised by an event goes through.
  void Prepare();
  // OnPreview, then the pages.
  void Preview();
  // Prepares, then prints on a printer set up from the report's sheet and copies.
  void Print();
  void Print(QPrinter& xPrinter);
  // Stops the run after the page being produced.
  void Cancel() { FAnnule = true; }
  bool Annule() const { return FAnnule; }

  TQRPrinter* QRPrinter() const { return FQRPrinter.get(); }
  // Hands the printer object over (the preview keeps the pages after the report is freed).
  std::unique_ptr<TQRPrinter> PrendreQRPrinter();

  // ---- Printer set-up ----------------------------------------------------------------------
  // The smallest sheet (as oriented) this report can be drawn on; empty: any.
  virtual QSizeF TailleMiniPapierMm() const { return {}; }
  // Runs the page-setup dialog of the dialog service on the report's sheet with iCopies.
  // Confirmed: the sheet, code and copies follow the printer (iCopies too) and true comes
  // back; a sheet below TailleMiniPapierMm() is refused with a warning, the sheet kept.
  bool ConfigurerImprimante(int& iCopies);
  // Applies a printer's sheet to the report as ConfigurerImprimante does; false (and the
  // sheet kept) when it is too small.
  bool AppliquerImprimante(const QPrinter& xPrinter);
  // The printer settings of the report's sheet and copies.
  void PreparerImprimante(QPrinter& xPrinter) const;

 protected:
  virtual void ImprimerBande();
  void Produire();

 private:
  std::unique_ptr<TQRPrinter> FQRPrinter;
  QPainter* FCanvas = nullptr;
  bool FAnnule = false;
  int FNbPagesTotal = 0;
};
