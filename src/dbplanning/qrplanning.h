#pragma once
// The planning report: the part of the plan that the chart shows, on one landscape A4 page,
// every line and the whole range spread over the width inside 10 mm of white. The chart
// itself draws on the report's page (ImprimerGANTT); the two events let a caller draw instead
// or ask for more pages.

#include <QDateTime>
#include <QPainter>
#include <functional>

#include "base/datetime.h"
#include "report/quickrep.h"

class TPlanning;

using TOnFonctionDessin =
    std::function<void(QObject* Sender, QPainter* xCanvas, int iWidthCanvas, int iHeightCanvas,
                       int iOrigX, int iOrigY, TDateTime dtPlageDebutImp, TDateTime dtPlageFinImp)>;
using TOnNouvellePage = std::function<bool(QObject* Sender, int iPage)>;

class TQRPlanning : public TQuickRep {
  Q_OBJECT
 public:
  explicit TQRPlanning(QObject* Owner = nullptr);

  TOnFonctionDessin OnFonctionDessin;
  TOnNouvellePage OnNouvellePage;
  // The print range, set by whoever runs the report before it is prepared.
  TDateTime PlageDebutImp = 0;
  TDateTime PlageFinImp = 0;
  // The chart drawn; the planning window's DBPlanning1 when not set.
  TPlanning* Graphique = nullptr;
  // The time printed on the pages; the clock's when not set.
  std::function<QDateTime()> Horloge;

  // What each page carries around the chart, so that a page pinned up on its own says what it
  // shows: the title, the period and the print time above; the legend and "page x / y" below.
  static QString TextePeriode(TDateTime dtDebut, TDateTime dtFin);
  static QString TexteImprimeLe(const QDateTime& dt);
  static QString TextePage(int iPage, int iNbPages);
  // Where the chart stood on the last page drawn (page coordinates).
  QRect ZoneGraphique() const { return FZoneGraphique; }

  int CompteurPage() const { return FCompteurPage; }

  void QuickRepBeforePrint(TQuickRep* Sender, bool& PrintReport);
  void QuickRepNeedData(TQuickRep* Sender, bool& MoreData);
  void DetailBand1AfterPrint(TQRBandeDetail* Sender, bool BandPrinted);

  // Room for the names column and the time scale inside the 10 mm margins.
  QSizeF TailleMiniPapierMm() const override;
  // The chart's pages are numbered "page x / y"; a drawing function of the caller's is run once.
  bool DeuxPasses() const override { return !OnFonctionDessin; }

 private:
  TPlanning* GraphiqueImprime() const;
  // The band above the chart; its height.
  int DessinerEnTete(QPainter& p, const QRect& zone);
  // The band below the chart (drawn when bDessiner); its height.
  int DessinerPied(QPainter& p, TPlanning* xPlanning, const QRect& zone, bool bDessiner);
  int FCompteurPage = 0;
  QDateTime FMomentImpression;
  QRect FZoneGraphique;
};

// The planning report that start-up creates (the one that prints is made for each run).
extern TQRPlanning* QRPlanning;
