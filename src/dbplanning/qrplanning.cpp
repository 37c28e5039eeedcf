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
constexpr double MmParPixelEcran = 25.4 / 96.0;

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
  return FormPlanning ? FormPlanning->DBPlanning1 : nullptr;
}

void TQRPlanning::QuickRepBeforePrint(TQuickRep*, bool&) { FCompteurPage = 0; }

void TQRPlanning::QuickRepNeedData(TQuickRep*, bool& MoreData) {
  if (!OnNouvellePage) return;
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
  if (LargeurPapier() < mini.width() * 10 || HauteurPapier() < mini.height() * 10)
    throw EErreur(QStringLiteral("Le papier (%1*%2 mm) est trop petit pour imprimer le planning.")
                      .arg(LargeurPapier() / 10)
                      .arg(HauteurPapier() / 10));
  if (OnFonctionDessin) {
    OnFonctionDessin(this, canvas, Largeur, Hauteur, XOrigine, YOrigine, PlageDebutImp, PlageFinImp);
    return;
  }
  if (!planning) throw EErreur(QStringLiteral("Aucun planning à imprimer."));
  planning->ImprimerGANTT(canvas, Largeur, PlageFinImp, PlageDebutImp, YOrigine, XOrigine, Hauteur);
}

QSizeF TQRPlanning::TailleMiniPapierMm() const {
  const TPlanning* planning = GraphiqueImprime();
  const int iNoms = planning ? planning->LargeurNomMachine() : 50;
  const double dLargeur = (iNoms + PlanningDim::LargeurBarreVerticale + LargeurTempsMini) * MmParPixelEcran;
  const double dHauteur = (PlanningDim::HauteurEntete + HauteurLignesMini) * MmParPixelEcran;
  return {dLargeur + 2 * MargeDixiemes / 10.0, dHauteur + 2 * MargeDixiemes / 10.0};
}
