#pragma once
// Geometry of the chart without the widget: how dates map to pixel columns, which tick
// interval the time scale uses, and how lines and their sub-rows are stacked. The chart and
// its printing both go through these, so that the screen and the page agree.

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "base/datetime.h"

namespace PlanningDim {
constexpr int HauteurEntete = 48;         // time scale band
constexpr int HauteurBas = 15;            // bottom band, also the side of a zoom button
constexpr int LargeurBarreVerticale = 14;
constexpr int LargeurPanneauInfo = 300;
constexpr int EspaceMiniLibelle = 80;     // narrowest time-scale column
constexpr int ZoomMax = 4096;
constexpr int NbBoutonsZoom = 3;
constexpr int EcartLibelles = 4;          // least gap between two time-scale labels
}  // namespace PlanningDim

// Guards catch a misconfigured chart (a zero divisor: an empty or reversed period, no room
// for the time area); the computation goes on with a harmless value. The guard's own text
// ("dtInterval2Dates=0") goes to the debug trace; the user is told in French what is wrong
// and what to do, once while the chart stays misconfigured, so that a paint or a mouse move
// does not raise a box per call. A chart hands its notices to OnAvis, which shows them after
// the paint: a modal box opened inside a paint would run the event loop within it.
class TGardesPlanning {
 public:
  void Signaler(const QString& chTexte);
  // The chart is sane again: a later fault is worth a new message.
  void Oublier() {
    FDejaSignales.clear();
    FAvisDonnes.clear();
  }
  // What the user is told for a guard's text.
  static QString Avis(const QString& chTexte);
  // Shows a notice; unset, the notice is shown at once.
  std::function<void(const QString& chAvis)> OnAvis;

 private:
  QSet<QString> FDejaSignales;
  QSet<QString> FAvisDonnes;
};

// Rounds to the nearest integer, halves to the even neighbour, kept far inside the int range
// (dates of 999999 at the deepest zoom lie billions of pixels away).
int ArrondiPixel(double v);

// Time-to-pixel mapping of the time area.
struct TEchelleTemps {
  TDateTime PlageDebut = 0;
  TDateTime PlageFin = 1;
  double dtPlage = 1;        // visible span in days
  int iLargeur = 0;          // width of the time area
  int iDecalage = 0;         // horizontal scroll offset, pixels
  int LargeurNomMachine = 50;
  int LargeurClient = 0;
  double EchelleX = 1.0;     // printing scale; 1 on screen
  TGardesPlanning* Gardes = nullptr;

  int R(double v) const { return ArrondiPixel(v * EchelleX); }
  int X0() const { return R(LargeurNomMachine); }
  int XDroite() const;

  TDateTime DebutAffiche() const;
  TDateTime FinAffiche() const { return DebutAffiche() + dtPlage; }
  int DateToX(TDateTime D) const;
  int DateToXBorne(TDateTime D) const;
  TDateTime DateVisible(TDateTime D) const;
  TDateTime XToDate(int X) const;
  int DureeToLargeur(double d) const;

 private:
  double PixelsParJour() const;
  void Garde(const char* chTexte) const;
};

// Tick interval of the time scale.
struct TIntervalle {
  int PasParJour = 1;
  double dtInterval2Dates = 1;
};
TIntervalle CalculerIntervalle(int iLargeur, double dtPlage, int iEspaceMini,
                               TGardesPlanning* xGardes);

// Which form of a time-scale row to draw: the first whose widest label, centred on its tick,
// leaves EcartLibelles pixels before the next tick's label a column (dColonne pixels) away;
// -1 when none does and the row stays blank.
int FormeLibelleQuiTient(const std::vector<int>& vLargeursMax, double dColonne);

// Rows of the displayed lines.
struct TDisposition {
  double HauteurRang = 0;
  int TotalRangs = 0;
  int RangsVisibles = 0;
  std::vector<double> Hauts;  // top of each displayed line, negative above the scroll
};
// iDisponible: client height less the two bands; dHautDepart: the top of the first line
// before scrolling.
TDisposition CalculerDisposition(const std::vector<int>& vRangsParLigne, int iDisponible,
                                 int iHauteurMini, bool bAuto, int iPositionVerticale,
                                 double dHautDepart);
