#pragma once
// What one drawing of the chart works from: the time scale, the rows and the few flags that
// differ between the screen and a printed page. The screen's view is read from the chart's
// own state; a page's view is built for the page alone, so that printing never changes what
// the chart shows (its scroll, its rows, its sizes).

#include <vector>

#include "planning/core/ligne.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_geometrie.h"

struct TVueDessin {
  TEchelleTemps Echelle;
  TIntervalle Intervalle;
  double HauteurRang = 0;
  // Top of each displayed line, in the order of the displayed lines; none: the tops the
  // chart laid its lines out at on screen.
  const std::vector<double>* Hauts = nullptr;
  int HauteurLignes = 0;  // height of the line area under the time scale
  int PosLigneMaintenant = 0;
  double EchelleY = 1.0;  // the page's dots per screen pixel, down
  bool bImpression = false;
  bool bHachure = true;
  // Samples of the legend: drawn as an order looks with no search, whatever is searched.
  bool bEchantillon = false;

  int Ry(double v) const { return ArrondiPixel(v * EchelleY); }
  double Haut(int iIndex, const TUneLigne* xLigne) const {
    if (!Hauts) return xLigne ? xLigne->Haut : 0.0;
    return iIndex >= 0 && iIndex < static_cast<int>(Hauts->size()) ? (*Hauts)[iIndex] : 0.0;
  }
};

// The view a drawing works from, for the scope; the previous one back afterwards.
class TPorteeVue {
 public:
  TPorteeVue(TPlanning* xPlanning, TVueDessin& vue) : FPlanning(xPlanning), FAncienne(xPlanning->FVue) {
    xPlanning->FVue = &vue;
  }
  ~TPorteeVue() { FPlanning->FVue = FAncienne; }
  TPorteeVue(const TPorteeVue&) = delete;
  TPorteeVue& operator=(const TPorteeVue&) = delete;

 private:
  TPlanning* FPlanning;
  TVueDessin* FAncienne;
};
