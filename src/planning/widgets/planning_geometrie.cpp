/*
 * Converts between dates and horizontal pixels of a planning chart, chooses a tick step for its
 * time scale and places its rows vertically. TEchelleTemps maps dates through PixelsParJour and a
 * pixel scroll offset iDecalage, and XToDate inverts that map. When a setting is degenerate, such
 * as a zero width or span, the code returns a fallback value and reports it through Garde to a
 * TGardesPlanning, which shows each notice once.
 */
#include "planning/widgets/planning_geometrie.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/trace.h"

namespace {
// Far beyond any screen or page, far inside the int range: pixel sums never overflow.
constexpr double LimitePixel = 1.0e9;

// Steps of the time scale, from a day down to a minute.
constexpr double PasEchelle[] = {1.0,        1.0 / 2,   1.0 / 4,   1.0 / 12,
                                 1.0 / 24,   1.0 / 48,  1.0 / 96,  1.0 / 144,
                                 1.0 / 288,  1.0 / 720, 1.0 / 1440};
}  // namespace

// Texts are deduplicated twice: each raw text is traced once, and because several texts share one
// notice from Avis, each notice is given once per guard object.
void TGardesPlanning::Signaler(const QString& chTexte) {
  if (FDejaSignales.contains(chTexte)) return;
  FDejaSignales.insert(chTexte);
  EcrireTrace(QStringLiteral("Planning mal réglé : ") + chTexte);
  const QString avis = Avis(chTexte);
  if (FAvisDonnes.contains(avis)) return;
  FAvisDonnes.insert(avis);
  if (OnAvis)
    OnAvis(avis);
  else
    MsgAttention(avis);
}

QString TGardesPlanning::Avis(const QString& chTexte) {
  // The width guards: the time area has no room; the others: the period has no length.
  if (chTexte.startsWith(QLatin1String("iLargeur")) || chTexte.startsWith(QLatin1String("iMaxDate")))
    return QStringLiteral("Le planning est trop étroit pour afficher son échelle de temps : "
                          "agrandissez sa fenêtre.");
  return QStringLiteral("Le planning ne peut pas afficher sa période : elle est vide ou sa fin précède "
                        "son début. Choisissez une autre période dans le menu « Période affichée » "
                        "de la barre d'outils.");
}

// NaN becomes 0, and other values are clamped to ±LimitePixel before rounding to nearest, so an
// infinite or huge coordinate still yields a usable int.
int ArrondiPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -LimitePixel, LimitePixel)));
}

// ---- TEchelleTemps ----------------------------------------------------------------------------

void TEchelleTemps::Garde(const char* chTexte) const {
  // Without shared guards, a temporary TGardesPlanning is used, so its record of texts already
  // reported lasts only for this call.
  if (Gardes)
    Gardes->Signaler(QString::fromLatin1(chTexte));
  else
    TGardesPlanning().Signaler(QString::fromLatin1(chTexte));
}

int TEchelleTemps::XDroite() const {
  return LargeurClient - R(14);
}

// A zero span would put every date at infinity; it maps everything to the left edge instead.
double TEchelleTemps::PixelsParJour() const {
  return dtPlage > 0 ? iLargeur / dtPlage : 0.0;
}

TDateTime TEchelleTemps::DebutAffiche() const {
  if (iLargeur == 0) return PlageDebut;
  // iDecalage is in pixels and is converted to days: with iLargeur 700, dtPlage 7 and iDecalage
  // 100, the display starts one day after PlageDebut.
  return iDecalage * dtPlage / iLargeur + PlageDebut;
}

int TEchelleTemps::DateToX(TDateTime D) const {
  return X0() + ArrondiPixel((D - DebutAffiche()) * PixelsParJour());
}

int TEchelleTemps::DateToXBorne(TDateTime D) const {
  const int x = DateToX(D);
  // Dates at or before the period start pin to just right of the name column; dates after the end
  // pin to XDroite.
  if (D <= PlageDebut || x <= X0()) return R(LargeurNomMachine + 1);
  if (D > PlageFin || x > XDroite()) return XDroite();
  return x;
}

TDateTime TEchelleTemps::DateVisible(TDateTime D) const {
  const int x = DateToX(D);
  const int xDroite = LargeurClient - 14;
  if (x > LargeurNomMachine && x <= xDroite) return D;
  return x <= LargeurNomMachine ? XToDate(LargeurNomMachine) : XToDate(xDroite);
}

TDateTime TEchelleTemps::XToDate(int X) const {
  // Pixels outside the time area give date 0 instead of an extrapolated date.
  if (X < LargeurNomMachine || X > LargeurClient - 14) return 0;
  if (iLargeur == 0) {
    Garde("iLargeur4=0");
    return PlageDebut;
  }
  return (X - LargeurNomMachine) * dtPlage / iLargeur + PlageDebut +
         dtPlage * iDecalage / iLargeur;
}

int TEchelleTemps::DureeToLargeur(double d) const {
  if (d <= 0) return 0;
  if (dtPlage == 0) {
    Garde("dtPlage3=0");
    return 1;
  }
  // Any positive duration is at least one pixel wide: 0.01 day over 7 days in 700 pixels gives 1.
  return std::max(1, ArrondiPixel(d / dtPlage * iLargeur));
}

// ---- Tick interval ------------------------------------------------------------------------------

TIntervalle CalculerIntervalle(int iLargeur, double dtPlage, int iEspaceMini,
                               TGardesPlanning* xGardes) {
  TIntervalle r;
  int iMaxDate = iEspaceMini > 0 ? iLargeur / iEspaceMini : 0;
  // A chart narrower than one column (or squeezed below zero) still gets one column.
  if (iMaxDate <= 0) {
    if (xGardes) xGardes->Signaler(QStringLiteral("iMaxDate=0"));
    iMaxDate = 1;
  }
  // b is days per column, and PasEchelle descends, so the loop takes the largest step not above b:
  // 700 px at 70 px minimum over 7 days gives 10 columns, b 0.7, step 1/2, PasParJour 2.
  const double b = dtPlage / iMaxDate;
  for (double s : PasEchelle) {
    if (s <= b) {
      r.PasParJour = static_cast<int>(std::nearbyint(1.0 / s));
      break;
    }
  }
  // Rounds b to whole steps, so round(2 × 0.7) / 2 gives 0.5 day between dates; a zero result
  // falls back to minute steps with the raw b.
  r.dtInterval2Dates = std::nearbyint(r.PasParJour * b) / r.PasParJour;
  if (r.dtInterval2Dates <= 0) {
    r.PasParJour = 1440;
    r.dtInterval2Dates = b;
  }
  return r;
}

// Returns the first form whose widest label plus EcartLibelles fits in a column, or -1 if none
// does.
int FormeLibelleQuiTient(const std::vector<int>& vLargeursMax, double dColonne) {
  for (int f = 0; f < static_cast<int>(vLargeursMax.size()); ++f)
    if (vLargeursMax[f] + PlanningDim::EcartLibelles <= dColonne) return f;
  return -1;
}

// ---- Rows ---------------------------------------------------------------------------------------

TDisposition CalculerDisposition(const std::vector<int>& vRangsParLigne, int iDisponible,
                                 int iHauteurMini, bool bAuto, int iPositionVerticale,
                                 double dHautDepart) {
  TDisposition d;
  if (vRangsParLigne.empty()) return d;
  for (int n : vRangsParLigne) d.TotalRangs += n;
  // If no line claims any rows, each line counts as one.
  if (d.TotalRangs < 1) d.TotalRangs = static_cast<int>(vRangsParLigne.size());
  // A control squeezed below its two bands has no room: rows of height 0, nothing hit.
  const int dispo = std::max(0, iDisponible);
  const int mini = std::max(1, iHauteurMini);
  // k is the number of rows that fit at minimum height; in auto mode, fewer rows stretch to fill,
  // so 300 px at 40 px minimum with 5 rows gives k 7 and rows of 60 px.
  const int k = std::max(1, dispo / mini);
  int P;
  if (bAuto) {
    if (d.TotalRangs < k) {
      d.HauteurRang = static_cast<double>(dispo) / d.TotalRangs;
      d.RangsVisibles = d.TotalRangs;
    } else {
      d.HauteurRang = static_cast<double>(dispo) / k;
      d.RangsVisibles = k;
    }
    P = iPositionVerticale;
  } else {
    d.HauteurRang = static_cast<double>(dispo) / k;
    d.RangsVisibles = k;
    // The scroll position is ignored when every row fits at minimum height.
    P = dispo < d.TotalRangs * mini ? iPositionVerticale : 0;
  }
  double h = dHautDepart;
  for (int n : vRangsParLigne) {
    // Moves the start up by the P rows scrolled past, so lines {2,3} with P 3 move it up 3 rows.
    if (P > n) {
      h -= d.HauteurRang * n;
      P -= n;
    } else {
      h -= d.HauteurRang * std::max(0, P);
      break;
    }
  }
  d.Hauts.reserve(vRangsParLigne.size());
  for (int n : vRangsParLigne) {
    d.Hauts.push_back(h);
    h += d.HauteurRang * n;
  }
  return d;
}
