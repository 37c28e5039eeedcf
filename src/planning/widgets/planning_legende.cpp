// The legend of the chart: each sample is drawn by the very code that paints the chart, with
// the chart's settings of the moment, so that the legend cannot tell another story than the
// bars and the calendar bands.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "base/widgets/couleurs.h"
#include "planning/core/unof.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_vue_p.h"

using namespace PlanningDim;

namespace {
constexpr int NbEtats = 21;
constexpr int MotifNonPeint = 1;
constexpr int LargeurEchantillon = 40;
constexpr int HauteurEchantillon = 20;  // a bar's height at which its frames still show
constexpr int EcartEchantillonTexte = 6;
constexpr int EcartEntrees = 18;
constexpr int EcartRangees = 4;
}  // namespace

QString TPlanning::LibelleEtatCalendrier(int iEtat) const {
  const int e = std::clamp(iEtat, 0, NbEtats - 1);
  if (!FNomsEtats[e].isEmpty()) return FNomsEtats[e];
  return QStringLiteral("État %1").arg(e);
}

void TPlanning::NommerEtatCalendrier(int iEtat, const QString& chLibelle) {
  FNomsEtats[std::clamp(iEtat, 0, NbEtats - 1)] = chLibelle.trimmed();
}

// A bar drawn by DessinerOF from sample dates (its frame follows its dates against its
// deadlines); the painter is moved so that the sample stands in the time area, where frames
// close on both sides.
std::function<void(QPainter& p, const QRect& r)> TPlanning::EchantillonBarre(TGenreEchantillon genre,
                                                                             double dDebutProd, double dFinProd,
                                                                             TColor c1, TColor c2) {
  return [this, genre, dDebutProd, dFinProd, c1, c2](QPainter& p, const QRect& r) {
    std::unique_ptr<TUnOF> of(CreerOF());
    of->EtatOF = genre == TGenreEchantillon::Solde ? eoTermine : eoPlannifie;
    of->NumeroOF.clear();
    of->SetDebutOF(1);
    of->SetDebutProduction(1 + dDebutProd);
    of->SetFinProduction(1 + dFinProd);
    of->SetFinOF(2);
    of->DateAuPlusTot = genre == TGenreEchantillon::Avance ? 1.5 : 0;
    of->DateAuPlusTard = genre == TGenreEchantillon::Retard ? 1.5 : DateHeure::SansLimite;
    of->Couleur1 = c1;
    of->Couleur2 = c2;
    const int base = Vue().Echelle.X0() + 2;
    const int w = r.width();
    p.save();
    p.translate(r.left() - base, r.top());
    DessinerOF(p, of.get(), 0, r.height(), base, base + int(dDebutProd * w), base + int(dFinProd * w), base + w);
    p.restore();
  };
}

std::vector<TEntreeLegende> TPlanning::EntreesLegende() {
  const TColor cHaut = RGBCouleur(160, 190, 230), cBas = RGBCouleur(230, 230, 160);
  std::vector<TEntreeLegende> entrees = {
      {QStringLiteral("Préparation"), EchantillonBarre(TGenreEchantillon::Normal, 1, 1, cHaut, cBas)},
      {QStringLiteral("Production (couleurs de l'OF)"), EchantillonBarre(TGenreEchantillon::Normal, 0, 1, cHaut, cBas)},
      {QStringLiteral("Finalisation"), EchantillonBarre(TGenreEchantillon::Normal, 0, 0, cHaut, cBas)},
      {QStringLiteral("OF en retard"), EchantillonBarre(TGenreEchantillon::Retard, 0.25, 0.75, cHaut, cBas)},
      {QStringLiteral("OF en avance"), EchantillonBarre(TGenreEchantillon::Avance, 0.25, 0.75, cHaut, cBas)},
      {QStringLiteral("OF soldé"), EchantillonBarre(TGenreEchantillon::Solde, 0.25, 0.75, cHaut, cBas)},
  };
  // The marks drawn over bars, when the chart draws them.
  if (FMarqueurRetard)
    entrees.push_back({QStringLiteral("Repère d'OF en retard"),
                       [this](QPainter& p, const QRect& r) { DessinerEchantillonRetard(p, r); }});
  if (FTempsFermeDansOF)
    entrees.push_back({QStringLiteral("Temps fermé dans un OF"),
                       [this](QPainter& p, const QRect& r) { DessinerEchantillonTempsFerme(p, r); }});
  entrees.push_back({QStringLiteral("Maintenant"), [this](QPainter& p, const QRect& r) {
                       p.save();
                       p.setPen(QCouleur(clRed));
                       p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
                       p.restore();
                     }});
  // The calendar states the chart paints, each as it stands before and after "now".
  for (int e = 1; e < NbEtats; ++e) {
    if (!MotifDefini(e) || FMotifs[e].Motif == MotifNonPeint) continue;
    entrees.push_back({LibelleEtatCalendrier(e), [this, e](QPainter& p, const QRect& r) {
                         const TMotifCalendrier& m = FMotifs[e];
                         const QRect passe(r.left(), r.top(), r.width() / 2, r.height());
                         const QRect futur(passe.right() + 1, r.top(), r.width() - passe.width(), r.height());
                         p.fillRect(passe, BrosseMotif(e, false, m.Motif, m.Couleur));
                         p.fillRect(futur, BrosseMotif(e, true, m.Motif, m.Couleur));
                       }});
  }
  return entrees;
}

int TPlanning::DessinerLegende(QPainter& p, const QRect& zone, bool bImpression, bool bDessiner) {
  const QPaintDevice* dev = p.device();
  TVueDessin vue = bImpression && dev ? VuePage(dev, zone.width(), zone.height(), PlageDebut(), PlageFin())
                                      : VueEcran();
  vue.bEchantillon = true;
  TPorteeVue portee(this, vue);
  const std::vector<TEntreeLegende> entrees = EntreesLegende();
  const QFontMetrics fm(p.font(), dev);
  const int hEchantillon = vue.Ry(HauteurEchantillon);
  const int lEchantillon = vue.Echelle.R(LargeurEchantillon);
  const int hRangee = std::max(hEchantillon, fm.height());
  // Samples stand clear of the time area's right edge, whatever the size of the chart.
  vue.Echelle.LargeurClient = std::max(vue.Echelle.LargeurClient, vue.Echelle.X0() + 4 * lEchantillon);
  int x = zone.left(), y = zone.top();
  for (const TEntreeLegende& entree : entrees) {
    const int largeur = lEchantillon + vue.Echelle.R(EcartEchantillonTexte) + fm.horizontalAdvance(entree.Libelle);
    if (x > zone.left() && x + largeur > zone.right()) {
      x = zone.left();
      y += hRangee + vue.Ry(EcartRangees);
    }
    if (bDessiner) {
      const QRect echantillon(x, y + (hRangee - hEchantillon) / 2, lEchantillon, hEchantillon);
      p.save();
      p.setClipRect(echantillon);
      entree.Dessiner(p, echantillon);
      p.restore();
      p.save();
      p.setPen(QCouleur(clBlack));
      p.drawText(QRect(echantillon.right() + 1 + vue.Echelle.R(EcartEchantillonTexte), y, largeur, hRangee),
                 Qt::AlignLeft | Qt::AlignVCenter, entree.Libelle);
      p.restore();
    }
    x += largeur + vue.Echelle.R(EcartEntrees);
  }
  return entrees.empty() ? 0 : y + hRangee - zone.top();
}
