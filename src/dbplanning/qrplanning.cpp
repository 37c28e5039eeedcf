/*
 * Prints the chart as a landscape report with one page per detail band. BeforePrint resets the
 * page counter and fixes the printing time, OnNeedData asks OnNouvellePage whether another page
 * follows, and each band's AfterPrint draws its page. A page is drawn entirely by OnFonctionDessin
 * when that is set; otherwise it gets a title band, the chart through ImprimerGANTT, and a foot
 * with the legend and the page number. The sheet is checked against the chart's least printable
 * size before anything is drawn.
 */
#include "dbplanning/qrplanning.h"

#include "base/erreur.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_geometrie.h"

TQRPlanning* QRPlanning = nullptr;

namespace {

// The page keeps 10 mm of white on every side (positions in tenths of a millimetre).
constexpr int MargeDixiemes = 100;
// Least room for the chart's own drawing, in screen pixels: its names column and a few
// time-scale columns across, its time scale and a row down.
constexpr int LargeurTempsMini = 2 * PlanningDim::EspaceMiniLibelle;
constexpr int HauteurLignesMini = 20;
// 25.4 mm per inch over 96 screen pixels per inch converts the chart's pixel lengths to
// millimetres.
constexpr double MmParPixelEcran = 25.4 / 96.0;
// The bands around the chart on the page, in screen pixels.
constexpr int EcartBandes = 6;
constexpr double EchelleTitre = 1.4;

}  // namespace

TQRPlanning::TQRPlanning(QObject* Owner) : TQuickRep(Owner) {
  ReportTitle = QStringLiteral("Planning");
  // The custom 210 x 297 mm sheet turned landscape: 297 mm across and 210 mm down.
  Page = QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Landscape,
                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  CodePapier = TCodePapier::Personnalise;
  PrintIfEmpty = true;
  Font = QFont(QStringLiteral("Arial"));
  Font.setPixelSize(13);
  DetailBand1.Couleur = Qt::white;
  DetailBand1.ForceNewPage = true;
  BeforePrint = [this](TQuickRep* Sender, bool& PrintReport) { QuickRepBeforePrint(Sender, PrintReport); };
  OnNeedData = [this](TQuickRep* Sender, bool& MoreData) { QuickRepNeedData(Sender, MoreData); };
  DetailBand1.AfterPrint = [this](TQRBandeDetail* Sender, bool BandPrinted) {
    DetailBand1AfterPrint(Sender, BandPrinted);
  };
}

TPlanning* TQRPlanning::GraphiqueImprime() const {
  if (Graphique) return Graphique;
  // Without a given Graphique this falls back to the planning window's chart, and it is null when
  // neither exists.
  return FormPlanning ? FormPlanning->DBPlanning1 : nullptr;
}

void TQRPlanning::QuickRepBeforePrint(TQuickRep*, bool&) {
  FCompteurPage = 0;
  // One time for every page of a run, the second pass included.
  if (NbPagesTotal() == 0) FMomentImpression = Horloge ? Horloge() : QDateTime::currentDateTime();
}

QString TQRPlanning::TextePeriode(TDateTime dtDebut, TDateTime dtFin) {
  auto date = [](TDateTime dt) { return DateHeure::FormatDate(dt) + QLatin1Char(' ') + DateHeure::FormatHeure(dt); };
  return QStringLiteral("Période du %1 au %2").arg(date(dtDebut), date(dtFin));
}

QString TQRPlanning::TexteImprimeLe(const QDateTime& dt) {
  return QStringLiteral("Imprimé le %1 à %2")
      .arg(dt.date().toString(QStringLiteral("dd/MM/yyyy")), dt.time().toString(QStringLiteral("HH:mm")));
}

QString TQRPlanning::TextePage(int iPage, int iNbPages) {
  return QStringLiteral("page %1 / %2").arg(iPage).arg(iNbPages);
}

int TQRPlanning::DessinerEnTete(QPainter& p, const QRect& zone) {
  p.save();
  QFont titre = p.font();
  titre.setBold(true);
  // Pixel-sized fonts are scaled in pixels and point-sized ones in points, since pixelSize is -1
  // for the latter: 13 px becomes int(18.2) = 18 px.
  if (titre.pixelSize() > 0)
    titre.setPixelSize(int(titre.pixelSize() * EchelleTitre));
  else
    titre.setPointSizeF(titre.pointSizeF() * EchelleTitre);
  p.setFont(titre);
  p.setPen(Qt::black);
  const int hTitre = QFontMetrics(titre, p.device()).height();
  const QRect bande(zone.left(), zone.top(), zone.width(), hTitre);
  p.drawText(bande, Qt::AlignLeft | Qt::AlignVCenter, ReportTitle);
  p.restore();
  p.save();
  p.setPen(Qt::black);
  p.drawText(bande, Qt::AlignHCenter | Qt::AlignVCenter, TextePeriode(PlageDebutImp, PlageFinImp));
  p.drawText(bande, Qt::AlignRight | Qt::AlignVCenter, TexteImprimeLe(FMomentImpression));
  p.restore();
  // The caller starts the chart this far below the zone's top.
  return hTitre + EcartBandes;
}

int TQRPlanning::DessinerPied(QPainter& p, TPlanning* xPlanning, const QRect& zone, bool bDessiner) {
  const QFontMetrics fm(p.font(), p.device());
  // Page numbers are known on the second pass; the first lays out for the widest.
  const int iNbPages = std::max(NbPagesTotal(), QRPrinter()->PageCount());
  const QString chPage = TextePage(QRPrinter()->PageCount(), iNbPages);
  // The reserved width is that of the widest label, "page N / N", so the legend beside it keeps
  // one width on every page.
  const int lPage = fm.horizontalAdvance(TextePage(iNbPages, iNbPages));
  const QRect legende(zone.left(), zone.top() + EcartBandes, zone.width() - lPage - 3 * EcartBandes,
                      zone.height());
  int hLegende = xPlanning ? xPlanning->DessinerLegende(p, legende, true, false) : 0;
  // The foot is as tall as the legend or one text line, whichever is taller, plus the gap above
  // it.
  const int hPied = EcartBandes + std::max(hLegende, fm.height());
  if (!bDessiner) return hPied;
  // zone.bottom() + 1 is the first row below the zone, so the band ends on the zone's last row and
  // the gap stays above it.
  const QRect bande(zone.left(), zone.bottom() + 1 - hPied + EcartBandes, zone.width(), hPied - EcartBandes);
  if (xPlanning) xPlanning->DessinerLegende(p, bande.adjusted(0, 0, -(lPage + 3 * EcartBandes), 0), true);
  p.save();
  p.setPen(Qt::black);
  p.drawText(bande, Qt::AlignRight | Qt::AlignBottom, chPage);
  p.restore();
  return hPied;
}

void TQRPlanning::QuickRepNeedData(TQuickRep*, bool& MoreData) {
  if (!OnNouvellePage) return;
  // The handler sees the page indices 0, 1, 2 ... within a run, because BeforePrint resets the
  // counter.
  MoreData = OnNouvellePage(this, FCompteurPage);
  ++FCompteurPage;
}

void TQRPlanning::DetailBand1AfterPrint(TQRBandeDetail*, bool) {
  TPlanning* planning = GraphiqueImprime();
  QPainter* canvas = Canvas();
  if (planning) canvas->setFont(planning->font());
  const int XOrigine = XPos(MargeDixiemes);
  const int YOrigine = YPos(MargeDixiemes);
  const int Largeur = XPos(LargeurPapier()) - XPos(2 * MargeDixiemes);
  const int Hauteur = YPos(HauteurPapier()) - YPos(2 * MargeDixiemes);
  // A sheet set up elsewhere may leave no room: refused here rather than drawn inside out.
  const QSizeF mini = TailleMiniPapierMm();
  // The paper size is in tenths of a millimetre while the minimum is in millimetres, hence the
  // factor 10.
  if (LargeurPapier() < mini.width() * 10 || HauteurPapier() < mini.height() * 10)
    throw EErreur(QStringLiteral("Le papier (%1*%2 mm) est trop petit pour imprimer le planning.")
                      .arg(LargeurPapier() / 10)
                      .arg(HauteurPapier() / 10));
  // A custom drawing replaces the whole page, title and foot included, and needs no chart.
  if (OnFonctionDessin) {
    OnFonctionDessin(this, canvas, Largeur, Hauteur, XOrigine, YOrigine, PlageDebutImp, PlageFinImp);
    return;
  }
  if (!planning) throw EErreur(QStringLiteral("Aucun planning à imprimer."));
  const QRect zone(XOrigine, YOrigine, Largeur, Hauteur);
  const int hEnTete = DessinerEnTete(*canvas, zone);
  const int hPied = DessinerPied(*canvas, planning, zone, true);
  FZoneGraphique = QRect(XOrigine, YOrigine + hEnTete, Largeur, Hauteur - hEnTete - hPied);
  planning->ImprimerGANTT(canvas, Largeur, PlageFinImp, PlageDebutImp, FZoneGraphique.top(), XOrigine,
                          FZoneGraphique.height());
}

QSizeF TQRPlanning::TailleMiniPapierMm() const {
  const TPlanning* planning = GraphiqueImprime();
  // Without a chart, a names column of 50 pixels is assumed.
  const int iNoms = planning ? planning->LargeurNomMachine() : 50;
  const double dLargeur = (iNoms + PlanningDim::LargeurBarreVerticale + LargeurTempsMini) * MmParPixelEcran;
  const double dHauteur = (PlanningDim::HauteurEntete + HauteurLignesMini) * MmParPixelEcran;
  // Each dimension gets 2 * 100 / 10 = 20 mm, 10 mm of margin per side.
  return {dLargeur + 2 * MargeDixiemes / 10.0, dHauteur + 2 * MargeDixiemes / 10.0};
}
