/*
 * Draws the planning chart: production lines stacked vertically, each split into sub-rows of
 * orders, under a date header, with zoom buttons, a horizontal bar, an information panel and a
 * vertical bar around it. CalculerLargeurs turns the widget size into the drawing scale FEchelle,
 * PlacerEnfants lays out the child controls, and RafraichirLayout recomputes row heights and the
 * vertical range before flagging a full repaint. The zoom divides the date range by FZoom, and the
 * horizontal bar walks the extra width in pixels. FSupprimerRepeinte, raised for a scope by
 * TDrapeauTemporaire, lets several changes end in a single RepeindreTout. Searches keep up to two
 * criteria, which OFCorrespond combines.
 */
#include "planning/widgets/planning.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/widgets/couleurs.h"
#include "base/trace.h"
#include "planning/core/retard.h"
#include "planning/core/unof.h"
#include "planning/widgets/marquesbarre.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning_preparation_p.h"
#include "planning/widgets/planning_textes_p.h"
#include "planning/widgets/planning_vue_p.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function; it
// registers the "planning" resource the zoom button icons are loaded from.
static void InitialiserRessourcesPlanning() { Q_INIT_RESOURCE(planning); }

using namespace PlanningDim;

namespace {
// Indexes FBoutons and NomsBoutons, and the case labels of ActionBouton; all three must keep the
// same order.
enum TBoutonZoom { bzNormal = 0, bzPlus = 1, bzMoins = 2 };
// Each name is both the button's object name and its icon file, e.g. "PLUS" loads
// ":/planning/PLUS.svg".
constexpr const char* NomsBoutons[NbBoutonsZoom] = {"NORMAL", "PLUS", "MOINS"};
// Pixels moved by one wheel notch with Ctrl, and by a panning or drag step.
constexpr int PasRouletteHorizontal = 50;
// A drag step larger than the threshold is replaced by this fixed step, so fast moves do not jump
// across the chart.
constexpr int PasDefilementHorizontal = 50;
// Horizontal deltas within ±20 pixels are applied as they are; beyond that they become ±50.
constexpr int SeuilDefilementHorizontal = 20;
// Vertical deltas within ±10 pixels do not scroll; beyond that the chart moves one row.
constexpr int SeuilDefilementVertical = 10;
// One wheel notch in Qt's angleDelta units (eighths of a degree).
constexpr int UnCranRoulette = 120;
// The hatching of bar phases (state 0) at creation.
constexpr int MotifPhasesDefaut = 8;
constexpr TColor CouleurPhasesDefaut = 12632256;

// Restores a flag when the scope ends, errors included.
class TDrapeauTemporaire {
 public:
  // Saves the flag's current value before setting the new one, so nested scopes work: if
  // FSupprimerRepeinte was already true, it is still true when the inner scope ends.
  TDrapeauTemporaire(bool& b, bool v) : FRef(b), FAncien(b) { b = v; }
  ~TDrapeauTemporaire() { FRef = FAncien; }

 private:
  bool& FRef;
  bool FAncien;
};
}  // namespace

TPlanning::TPlanning(QWidget* xParent)
    : QWidget(xParent),
      FTextes(std::make_unique<TCacheTextes>()),
      FPreparation(std::make_unique<TPreparationTextes>()) {
  InitialiserRessourcesPlanning();
  // The chart paints every pixel itself, so Qt does not erase the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events arrive with no button held, which hovering needs.
  setMouseTracking(true);
  // Each pattern gets its 8×1 images before DefinirMotifCalendrier fills pattern 0 with the
  // default phase hatching.
  for (auto& m : FMotifs) {
    m.Passe = QImage(8, 1, QImage::Format_RGB32);
    m.Futur = QImage(8, 1, QImage::Format_RGB32);
  }
  DefinirMotifCalendrier(0, MotifPhasesDefaut, CouleurPhasesDefaut);

  FBarreHor = new TMonScrollBar(this);
  FBarreHor->SetKind(sbHorizontal);
  FBarreVert = new TMonScrollBar(this);
  FBarreVert->SetKind(sbVertical);
  // Both bars get the same set-up; the flag set next lets the zero range be taken as given.
  for (TMonScrollBar* b : {FBarreHor, FBarreVert}) {
    // The chart's ranges start empty (Max 0), which the bar must accept as given.
    b->SetChargement(true);
    b->SetMin(0);
    b->SetMax(0);
    b->SetColor(clBtnFace);
    b->SetHandleColor(clBtnFace);
  }
  FBarreHor->SetSmallChange(10);
  FBarreVert->SetLargeChange(10);
  // The chart takes the keyboard (arrows, pages, Home) when its window is active.
  setFocusPolicy(Qt::StrongFocus);
  // The bars stay disabled until a zoom above 1 or rows beyond the visible height give them
  // something to scroll.
  FBarreHor->setEnabled(false);
  FBarreVert->setEnabled(false);
  // Any move of a bar, by the user or by SetPosition, goes through these handlers.
  FBarreHor->OnChange = [this](TBarreFlechee*) { BarreHorChange(); };
  FBarreVert->OnChange = [this](TBarreFlechee*) { BarreVertChange(); };

  FPanneauInfo = new QFrame(this);
  FPanneauInfo->setFrameShape(QFrame::NoFrame);
  FPanneauInfo->setAutoFillBackground(true);
  FEtiquetteInfo = new QLabel(FPanneauInfo);
  // Line names and order numbers are the users' text, shown as typed: never as markup.
  FEtiquetteInfo->setTextFormat(Qt::PlainText);
  FEtiquetteInfo->setAlignment(Qt::AlignCenter);
  FEtiquetteInfo->setAutoFillBackground(true);
  SetCouleurLignePaire(FCouleurLignePaire);

  // The index is captured by value, so each button calls ActionBouton with its own bzNormal,
  // bzPlus or bzMoins.
  for (int i = 0; i < NbBoutonsZoom; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(NomsBoutons[i]));
    b->setIcon(QIcon(QStringLiteral(":/planning/%1.svg").arg(QLatin1String(NomsBoutons[i]))));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    connect(b, &QToolButton::clicked, this, [this, i] { ActionBouton(i); });
    FBoutons[i] = b;
  }

  // The scale refers to the widget's own guards, so it is valid for the widget's whole lifetime.
  FEchelle.Gardes = &FGardes;
  // Guards fire while painting: their notice waits for the paint to end.
  FGardes.OnAvis = [this](const QString& chAvis) {
    // The notice is copied into the queued call, which runs from the event loop once painting has
    // returned.
    QMetaObject::invokeMethod(this, [chAvis] { MsgAttention(chAvis); }, Qt::QueuedConnection);
  };
  // The order matters: widths need the size, the visible span needs FZoom, the buttons and bar
  // need the widths, and the grid interval needs both iLargeur and dtPlage.
  resize(200, 200);
  CalculerLargeurs();
  FEchelle.dtPlage = (PlageFin() - PlageDebut()) / FZoom;
  MajBoutonsEtBarre(FZoom);
  PlacerEnfants();
  RecalculerIntervalle();
}

// Defined here, where the private headers are included, so the unique_ptr members are destroyed
// with their types complete.
TPlanning::~TPlanning() = default;

// VersQColor is given the widget's palette, so colour values that depend on it follow the palette.
QColor TPlanning::QCouleur(TColor c) const { return VersQColor(c, palette()); }

// ---- Geometry -----------------------------------------------------------------------------------

void TPlanning::CalculerLargeurs() {
  // The client area is the widget less one border on each side, e.g. a 200-pixel widget with a
  // 2-pixel border leaves 196; iLargeur is what remains for the dates once the names column and
  // the vertical bar are taken off.
  const int bord = Bord();
  FLargeurClient = width() - 2 * bord;
  FHauteurClient = height() - 2 * bord;
  FEchelle.LargeurClient = FLargeurClient;
  FEchelle.LargeurNomMachine = FLargeurNomMachine;
  FEchelle.EchelleX = 1.0;
  FEchelle.iLargeur = FLargeurClient - FEchelle.R(FLargeurNomMachine + LargeurBarreVerticale);
  FEchelle.PlageDebut = PlageDebut();
  FEchelle.PlageFin = PlageFin();
  // The bar does not exist yet on the constructor's first calls, hence the null check and the 0
  // offset.
  FEchelle.iDecalage = FBarreHor ? FBarreHor->Position() : 0;
  // The guards are cleared only once the scale has both a positive width and a positive date span.
  if (FEchelle.iLargeur > 0 && FEchelle.dtPlage > 0) FGardes.Oublier();
}

void TPlanning::RecalculerIntervalle() {
  FIntervalle = CalculerIntervalle(FEchelle.iLargeur, FEchelle.dtPlage,
                                   FEchelle.R(EspaceMiniLibelle), &FGardes);
}

// Along the bottom band, from left to right: the square zoom buttons, each HauteurBas wide, then
// the horizontal bar, ending LargeurPanneauInfo before the right edge, then the information panel
// up to the client width. The vertical bar runs down the right edge above the band. Every width is
// clamped at zero, so a tiny widget gives empty controls rather than negative sizes.
void TPlanning::PlacerEnfants() {
  const int bord = Bord();
  const int gauche = NbBoutonsZoom * HauteurBas + bord;
  const int haut = height() - bord - HauteurBas;
  FBarreHor->setGeometry(gauche, haut, std::max(0, width() - gauche - LargeurPanneauInfo),
                         HauteurBas);
  FBarreHor->setEnabled(FZoom > 1);
  FBarreVert->setGeometry(width() - LargeurBarreVerticale - bord, bord, LargeurBarreVerticale,
                          std::max(0, height() - 2 * bord - HauteurBas));
  const int gaucheInfo = FBarreHor->geometry().right() + 1;
  FPanneauInfo->setGeometry(gaucheInfo, haut, std::max(0, FLargeurClient - gaucheInfo),
                            HauteurBas);
  FEtiquetteInfo->setGeometry(FPanneauInfo->rect());
  for (int i = 0; i < NbBoutonsZoom; ++i)
    FBoutons[i]->setGeometry(bord + i * HauteurBas, haut, HauteurBas, HauteurBas);
}

// The horizontal range is the extra width the zoom adds: at zoom 4 with iLargeur 500 the bar runs
// from 0 to 1500, the pixel offset of the visible window in a chart four times as wide.
void TPlanning::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  CalculerLargeurs();
  PlacerEnfants();
  RafraichirBarreVerticale();
  FBarreHor->SetMax((FZoom - 1) * FEchelle.iLargeur);
  RecalculerIntervalle();
  RafraichirLayout();
}

// A line with no orders, or a null line, still takes one sub-row.
int TPlanning::NbRangsLigne(const TUneLigne* xLigne) const {
  if (!xLigne) return 1;
  return std::max(1, ListeOF().ProchainRang(xLigne->Code));
}

// Only the lines counted as displayed are laid out, and never more than exist; with none the
// layout is reset to empty and the lines' tops are left alone.
void TPlanning::CalculerHauteurs(bool bAuto) {
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  if (nb <= 0) {
    FDisposition = TDisposition();
    return;
  }
  // Counting a line's sub-rows walks its orders; a scroll only moves the lines and keeps
  // the counts of the last layout.
  if (!FGarderRangs || static_cast<int>(FRangsLignes.size()) != nb) {
    FRangsLignes.clear();
    FRangsLignes.reserve(nb);
    for (int i = 0; i < nb; ++i) FRangsLignes.push_back(NbRangsLigne(LigneIndex(i)));
  }
  // The layout starts at the vertical bar's position in rows, and each line's top is copied from
  // it for painting and hit-testing.
  FDisposition = DispositionA(FBarreVert->Position(), bAuto);
  for (int i = 0; i < nb; ++i) LigneIndex(i)->Haut = FDisposition.Hauts[i];
}

TDisposition TPlanning::DispositionA(int iPosition, bool bAuto) const {
  // The rows share the client height less the date header and the bottom band.
  const int dispo = FHauteurClient - (HauteurEntete + HauteurBas);
  return CalculerDisposition(FRangsLignes, dispo, FHauteurMiniLigne, bAuto, iPosition, Bord());
}

void TPlanning::RafraichirBarreVerticale() {
  // The vertical range is the number of rows that do not fit. When it changes, the position goes
  // back to 0 first, so it never points past the new maximum.
  const int m = FDisposition.TotalRangs - FDisposition.RangsVisibles;
  if (m != FBarreVert->Max()) {
    FBarreVert->SetPosition(0);
    FBarreVert->SetMax(m);
  }
  FBarreVert->setEnabled(m > 0);
  // The handle shrinks with the range but never below 6 pixels, e.g. a 300-pixel bar with 9 hidden
  // rows gets a 30-pixel handle; the horizontal handle is the bar width divided by the zoom.
  FBarreVert->SetHandleSize(m > 0 ? std::max(6, FBarreVert->height() / (m + 1)) : 6);
  FBarreHor->SetHandleSize(std::max(6, FBarreHor->width() / FZoom));
  FBarreVert->SetLargeChange(10);
}

// While Preparation() is true the heights and the vertical bar are left as they are. The full
// repaint is flagged even while FSupprimerRepeinte holds off update, so the next RepeindreTout
// still draws everything.
void TPlanning::RafraichirLayout() {
  if (!Preparation()) {
    CalculerHauteurs(FHauteurLigneAuto);
    RafraichirBarreVerticale();
    if (OnChangementAffichage) OnChangementAffichage(this);
  }
  FRepeinteComplete = true;
  if (!FSupprimerRepeinte) update();
}

// Reruns the whole chain after the date range changes: widths, visible span, grid interval, then
// layout.
void TPlanning::RafraichirEchelle() {
  CalculerLargeurs();
  FEchelle.dtPlage = (PlageFin() - PlageDebut()) / FZoom;
  RecalculerIntervalle();
  RafraichirLayout();
}

void TPlanning::RafraichirBarresDefilement() { RafraichirLayout(); }

void TPlanning::RepeindreTout() {
  FRepeinteComplete = true;
  update();
}

void TPlanning::Repeindre() {
  RepeindreTout();
  SignalerChangementDates();
}

// Calls are merged: the first one posts a single queued callback and later ones return until it
// runs, so many repaints in one event-loop turn give one OnChangementDates. The flag is cleared
// before the handler runs, so the handler may signal again.
void TPlanning::SignalerChangementDates() {
  if (FChangementDatesEnAttente || !OnChangementDates) return;
  FChangementDatesEnAttente = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FChangementDatesEnAttente = false;
        if (OnChangementDates) OnChangementDates(this);
      },
      Qt::QueuedConnection);
}

// Tested in this order, so the header wins over every other zone, then the bottom band, the names
// column, the vertical bar, and the chart takes what is left; a Y exactly on the header's last
// pixel counts as header.
int TPlanning::ZoneSouris(int X, int Y) const {
  const int bord = Bord();
  if (Y <= HauteurEntete + bord) return zsEntete;
  if (Y >= bord + FHauteurClient - HauteurBas) return zsBandeBas;
  if (X <= bord + FLargeurNomMachine) return zsNomsLignes;
  if (X >= bord + FLargeurClient - LargeurBarreVerticale) return zsBarreVerticale;
  return zsGraphique;
}

// Returns the displayed index of the line under the point, with its sub-row in Rang, or -1 outside
// the names and chart zones. Lines are walked in display order and the walk stops at the first one
// whose top lies below the client area. E.g. with 20-pixel rows, a line topped at 40 and y 75
// gives sub-row (75−40)/20 = 1.
int TPlanning::SourisToLigne(int X, int Y, int& Rang, int& Zone) const {
  Rang = 0;
  Zone = ZoneSouris(X, Y);
  if (Zone != zsNomsLignes && Zone != zsGraphique) return -1;
  const double y = Y - HauteurEntete;
  const double h = FDisposition.HauteurRang;
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  for (int j = 0; j < nb; ++j) {
    const TUneLigne* l = LigneIndex(j);
    if (l->Haut > FHauteurClient) {
      if (TraceActive())
        EcrireTrace(QStringLiteral("Erreur : SourisToLigne(%1,%2) : j=%3 (dOrigY>iHeight)")
                        .arg(X)
                        .arg(y)
                        .arg(j));
      break;
    }
    if (l->Haut <= y && y < l->Haut + h * NbRangsLigne(l)) {
      Rang = static_cast<int>((y - l->Haut) / h);
      return j;
    }
  }
  return -1;
}

// The change of dates is signalled even when the line is not found or is off screen.
void TPlanning::RepeindreLigne(int iCodeLigne) {
  SignalerChangementDates();
  const int idx = IndexLigne(iCodeLigne);
  if (idx < 0) return;
  TUneLigne* l = LigneIndex(idx);
  if (l->Haut < 0 || l->Haut >= FHauteurClient) return;
  const int haut = static_cast<int>(l->Haut);
  const int bas = static_cast<int>(l->Haut + FDisposition.HauteurRang * NbRangsLigne(l));
  // Drawn at the new scroll into an image not yet moved to it, the line would move twice.
  if (DecalageEnAttente()) FRepeinteComplete = true;
  // When no full repaint is pending, the line is drawn straight into the cached chart image and
  // only its strip is invalidated, shifted down by the header.
  if (!FRepeinteComplete && idx < NbLignesAffichees() && !FImageGraphique.isNull()) {
    TVueDessin vue = VueEcran();
    TPorteeVue portee(this, vue);
    QPainter p(&FImageGraphique);
    DessinerLigne(p, idx);
  }
  update(QRect(QPoint(Bord(), haut + HauteurEntete),
               QPoint(FLargeurClient - LargeurBarreVerticale, bas + HauteurEntete)));
}

// ---- Properties ---------------------------------------------------------------------------------

void TPlanning::SetPlageDebut(TDateTime dt) {
  // A start moved past the end pushes the end to start + 1, so the range never runs backwards.
  CacherInfoBulle();
  AnnulerPreparationTextes();
  TPlanningMoteur::SetPlageDebut(dt);
  if (PlageFin() < dt) TPlanningMoteur::SetPlageFin(dt + 1);
}

void TPlanning::SetPlageFin(TDateTime dt) {
  CacherInfoBulle();
  AnnulerPreparationTextes();
  TPlanningMoteur::SetPlageFin(dt);
  // An end moved before the start pulls the start back to end − 1, unless the end is 1 or less.
  if (dt < PlageDebut() && dt > 1) TPlanningMoteur::SetPlageDebut(dt - 1);
}

void TPlanning::SetAfficherLigneVide(bool b) {
  TPlanningMoteur::SetAfficherLigneVide(b);
  OrdonnerLignes();
}

void TPlanning::SetLargeurNomMachine(int v) {
  // Widths of 30 or less are ignored, but the scale, bar and interval are still recomputed.
  if (v > 30) FLargeurNomMachine = v;
  CalculerLargeurs();
  FBarreHor->SetMax((FZoom - 1) * FEchelle.iLargeur);
  RecalculerIntervalle();
  RepeindreTout();
}

void TPlanning::SetHauteurMiniLigne(int v) {
  // A zero minimum would divide the chart height by zero.
  if (v < 1 || v == FHauteurMiniLigne) return;
  FHauteurMiniLigne = v;
  RafraichirLayout();
}

void TPlanning::SetHauteurLigneAuto(bool b) {
  if (b == FHauteurLigneAuto) return;
  FHauteurLigneAuto = b;
  RafraichirLayout();
}

void TPlanning::SetBordure(TBorderStyle b) {
  if (b == FBordure) return;
  FBordure = b;
  CalculerLargeurs();
  PlacerEnfants();
  RecalculerIntervalle();
  RafraichirLayout();
}

int TPlanning::PosScrollBarHor() const { return FBarreHor->Position(); }

void TPlanning::SetPosScrollBarHor(int v) {
  if (v != FBarreHor->Position()) FBarreHor->SetPosition(v);
}

void TPlanning::SetZoom(int v) {
  // Only values from 1 to ZoomMax that differ from the current one are taken. The visible span is
  // the range divided by the zoom, e.g. a 30-day range at zoom 4 shows 7.5 days.
  if (v == FZoom || v <= 0 || v > ZoomMax) return;
  CacherInfoBulle();
  AnnulerPreparationTextes();
  const int ancien = FZoom;
  FZoom = v;
  FPosLigneMaintenant = 0;
  FEchelle.dtPlage = (PlageFin() - PlageDebut()) / v;
  MajBoutonsEtBarre(ancien);
  CalculerLargeurs();
  RecalculerIntervalle();
  RafraichirLayout();
  if (OnZoomPlanning) OnZoomPlanning(this, v);
}

// Keeps the middle of the view when the zoom changes. The handle's pixel position and size are
// read before the new range is set, then the handle is placed so its centre stays put: at pixel
// 100 with size 200, going to a handle of 100 gives 100 + 100 − 50 = 150, centre 200 as before. At
// zoom 1 the bar simply goes back to 0.
void TPlanning::MajBoutonsEtBarre(int iZoomAvant) {
  const int z = FZoom;
  FBoutons[bzNormal]->setEnabled(z != 1);
  FBoutons[bzPlus]->setEnabled(z < ZoomMax);
  FBoutons[bzMoins]->setEnabled(z > 1);
  if (z < 2) {
    SetPosScrollBarHor(0);
  } else {
    FBarreHor->setEnabled(true);
    const int M = (z - 1) * (FLargeurClient - FLargeurNomMachine - LargeurBarreVerticale);
    FBarreHor->SetLargeChange(M / (2 * z));
    const int pixelAvant = FBarreHor->PositionPixel();
    const int h0 = FBarreHor->HandleSize();
    FBarreHor->SetMax(M);
    const int h1 = std::max(6, FBarreHor->width() / z);
    FBarreHor->SetHandleSize(h1);
    SetPosScrollBarHor(FBarreHor->PixelToPosition(pixelAvant + h0 / 2 - h1 / 2));
  }
  FBarreHor->setEnabled(z > 1);
}

// SetZoom's layout call is held off inside the block, and the flag is restored when the block
// ends, so the single RepeindreTout afterwards does draw.
void TPlanning::ActionBouton(int iBouton) {
  {
    TDrapeauTemporaire suppression(FSupprimerRepeinte, true);
    switch (iBouton) {
      case bzNormal:
        if (FZoom != 1) SetZoom(1);
        break;
      case bzPlus:
        if (FZoom < ZoomMax) SetZoom(FZoom * 2);
        break;
      case bzMoins:
        if (FZoom >= 2) SetZoom(FZoom / 2);
        break;
    }
  }
  RepeindreTout();
}

void TPlanning::BarreHorChange() {
  CacherInfoBulle();
  // The next paint moves the images by the step rather than drawing them whole.
  FEchelle.iDecalage = FBarreHor->Position();
  if (!FSupprimerRepeinte) {
    update();
    if (OnChangementAffichage) OnChangementAffichage(this);
  }
}

// Rows keep the sub-row counts of the last layout; a suppressed move returns early and leaves the
// layout to the caller, as CentrerSurOF does.
void TPlanning::BarreVertChange() {
  CacherInfoBulle();
  if (FSupprimerRepeinte) return;
  TDrapeauTemporaire garder(FGarderRangs, true);
  RafraichirLayout();
}

void TPlanning::wheelEvent(QWheelEvent* e) {
  e->accept();
  // The vertical wheel delta is used, or the horizontal one when there is none.
  const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
  if (delta == 0) return;
  // Every delta below one notch counts toward the end: −120 moves forward a step, +120 moves back
  // a step.
  const bool versLaFin = delta < UnCranRoulette;
  // A disabled bar stands for "nothing to scroll": its range is not to be walked.
  if (e->modifiers() & Qt::ControlModifier) {
    if (FBarreHor->isEnabled())
      FBarreHor->SetPosition(FBarreHor->Position() +
                             (versLaFin ? PasRouletteHorizontal : -PasRouletteHorizontal));
  } else if (FBarreVert->isEnabled()) {
    FBarreVert->SetPosition(FBarreVert->Position() + (versLaFin ? 1 : -1));
  }
}

// Returns whether the bar actually moved. E.g. −35 becomes −50, 15 stays 15, and the result is
// clamped to the bar's range.
bool TPlanning::DefilerHorizontal(int iDelta) {
  if (!FBarreHor->isEnabled()) return false;
  int d = iDelta;
  if (d < -SeuilDefilementHorizontal) d = -PasDefilementHorizontal;
  else if (d > SeuilDefilementHorizontal) d = PasDefilementHorizontal;
  const int avant = FBarreHor->Position();
  FBarreHor->SetPosition(std::clamp(avant + d, 0, std::max(0, FBarreHor->Max())));
  return FBarreHor->Position() != avant;
}

// E.g. a delta of 5 does nothing and returns false, and 40 moves down exactly one row.
bool TPlanning::DefilerVertical(int iDelta) {
  if (!FBarreVert->isEnabled()) return false;
  if (iDelta >= -SeuilDefilementVertical && iDelta <= SeuilDefilementVertical) return false;
  const int avant = FBarreVert->Position();
  FBarreVert->SetPosition(
      std::clamp(avant + (iDelta > 0 ? 1 : -1), 0, std::max(0, FBarreVert->Max())));
  return FBarreVert->Position() != avant;
}

// A null or unplanned order is ignored. With bLigne and fixed heights the order's line is scrolled
// to the top; automatic heights leave the vertical bar where it is. The view is then centred on
// the order's midpoint, and the repaint is left to any outer caller already holding off repaints,
// such as ZoomerSurOF.
void TPlanning::CentrerSurOF(TUnOF* xOF, bool bLigne) {
  if (!xOF || !xOF->Planifie()) return;
  {
    TDrapeauTemporaire suppression(FSupprimerRepeinte, true);
    if (bLigne) {
      if (!FHauteurLigneAuto)
        FBarreVert->SetPosition(std::min(IndexLigne(xOF->CodeLigne), FBarreVert->Max()));
      RafraichirLayout();
    }
    CentrerSurDate((xOF->FinOF() + xOF->DebutOF()) / 2);
  }
  if (!FSupprimerRepeinte) RepeindreTout();
}

// Maps the dates hidden beyond the visible span onto the bar's range. E.g. a 30-day range at zoom
// 2 shows 15 days, so 15 days map onto Max; with Max 600 that is 40 pixels per day, and centring
// on day 20 gives (20 − 7.5) × 40 = 500. At zoom 1 the bar is not moved, but the offset is still
// synchronised.
void TPlanning::CentrerSurDate(TDateTime dtCentre) {
  if (FZoom > 1) {
    const double reste = PlageFin() - PlageDebut() - FEchelle.dtPlage;
    const double ratio = reste != 0 ? FBarreHor->Max() / reste : 1.0;
    const int p = ArrondiPixel((dtCentre - FEchelle.dtPlage / 2 - PlageDebut()) * ratio);
    if (p != FBarreHor->Position()) FBarreHor->SetPosition(p);
  }
  FEchelle.iDecalage = FBarreHor->Position();
}

void TPlanning::ZoomerSurOF(TUnOF* xOF) {
  {
    TDrapeauTemporaire suppression(FSupprimerRepeinte, true);
    if (FZoom < ZoomMax) SetZoom(FZoom * 2);
    CentrerSurOF(xOF, false);
  }
  RepeindreTout();
}

// ---- Lines --------------------------------------------------------------------------------------

bool TPlanning::LigneAffichable(TUneLigne* Ligne) {
  // Empty lines are shown only when AfficherLigneVide is set; a null line counts as displayable
  // only then.
  return AfficherLigneVide() || (Ligne && NbOFLigne(Ligne->Code) > 0);
}

// Lines carrying an Ordre are sorted by it and put back into the slots numbered lines held, while
// unnumbered lines keep their slots. E.g. A(2), B(0), C(1) becomes C, B, A, then everything is
// renumbered 1, 2, 3. The stable partition then moves displayable lines first without changing
// their relative order, and their count becomes NbLignesAffichees.
void TPlanning::OrdonnerLignes() {
  std::vector<TUneLigne*> lignes;
  for (int i = 0; i < NbLigne(); ++i) lignes.push_back(LigneIndex(i));
  // Lines numbered by an earlier ordering go back to their places; unnumbered ones stay.
  std::vector<TUneLigne*> numerotees;
  for (TUneLigne* l : lignes)
    if (l->Ordre > 0) numerotees.push_back(l);
  std::stable_sort(numerotees.begin(), numerotees.end(),
                   [](const TUneLigne* a, const TUneLigne* b) { return a->Ordre < b->Ordre; });
  auto it = numerotees.begin();
  for (TUneLigne*& l : lignes)
    if (l->Ordre > 0) l = *it++;
  for (int i = 0; i < static_cast<int>(lignes.size()); ++i) lignes[i]->Ordre = i + 1;
  auto fin = std::stable_partition(lignes.begin(), lignes.end(),
                                   [this](TUneLigne* l) { return LigneAffichable(l); });
  ReordonnerLignes(lignes);
  SetNbLignesAffichees(static_cast<int>(fin - lignes.begin()));
  RafraichirLayout();
}

// ---- Attente ------------------------------------------------------------------------------------

// ---- Search -------------------------------------------------------------------------------------

void TPlanning::Rechercher(int Critere, const QString& Texte) {
  // A single search clears the second criterion, resets the order links, and repaints both the
  // chart and the waiting list before centring on a match.
  FCritere1 = Critere;
  FTexte1 = Texte;
  FCritere2 = crAucun;
  FTexte2.clear();
  SetOFLiaisons(nullptr);
  RepeindreTout();
  AttenteRepeindre();
  if (FCentrerSurRecherche) AllerSurRecherche();
}

void TPlanning::Rechercher2(int Critere1, int Critere2, const QString& Texte1,
                            const QString& Texte2, bool bEt) {
  FCritere1 = Critere1;
  FCritere2 = Critere2;
  FTexte1 = Texte1;
  FTexte2 = Texte2;
  FRechercheEt = bEt;
  SetOFLiaisons(nullptr);
  RepeindreTout();
  AttenteRepeindre();
  AttenteAllerSurRecherche();
  if (FCentrerSurRecherche) AllerSurRecherche();
}

// Tests the real order behind the item; a null item or one without a real order never matches.
// Text criteria compare exactly, case included, and any other criterion matches everything.
bool TPlanning::TestRecherche(TBaseOF* Item, int Critere, const QString& Texte) {
  const TUnOF* of = Item ? Item->GetOFReel() : nullptr;
  if (!of) return false;
  switch (Critere) {
    case crRetard:
      return Retard::FinApresDelai(*of);
    case crAvance:
      // An order with no start date (0 or less) is never counted as early.
      return of->DebutOF() > 0 && of->DebutOF() < of->DateAuPlusTot;
    case crVerrouille:
      return of->Verrouille();
    case crNumeroOF:
      return of->NumeroOF == Texte;
    case crRefProduit:
      return of->RefProduit == Texte;
    case crLibClient:
      return of->LibClient == Texte;
    default:
      return true;
  }
}

bool TPlanning::OFCorrespond(TBaseOF* Item) {
  if (!Item) return false;
  const bool r = TestRecherche(Item, FCritere1, FTexte1);
  // With no second criterion only the first decides; otherwise the two are joined by AND or OR
  // according to FRechercheEt.
  if (FCritere2 == crAucun) return r;
  const bool r2 = TestRecherche(Item, FCritere2, FTexte2);
  return FRechercheEt ? (r && r2) : (r || r2);
}

bool TPlanning::RechercheActive() { return FCritere1 != crAucun; }

QStringList& TPlanning::RechercheSur() {
  // Rebuilt on every call; the returned reference is to the member, so it stays valid until the
  // next call.
  FRechercheSur = {QStringLiteral("0=Aucun"), QStringLiteral("4=Numéro d'OF"),
                   QStringLiteral("5=Réf. produit"), QStringLiteral("6=Libellé client")};
  return FRechercheSur;
}

QStringList& TPlanning::ListeValeursRecherche(int Critere) {
  FValeursRecherche.clear();
  // Criteria that only flag orders have no values to pick from: the list comes back empty with a
  // beep. Unknown criteria also return it empty, but silently.
  switch (Critere) {
    case crRetard:
    case crAvance:
    case crVerrouille:
      Bip();
      return FValeursRecherche;
    case crNumeroOF:
    case crRefProduit:
    case crLibClient:
      break;
    default:
      return FValeursRecherche;
  }
  for (TBaseOF* item : ListeOF().Items()) {
    if (!item || !item->IsOFReel()) continue;
    const TUnOF* of = item->GetOFReel();
    FValeursRecherche << (Critere == crNumeroOF     ? of->NumeroOF
                          : Critere == crRefProduit ? of->RefProduit
                                                    : of->LibClient);
  }
  TrierValeursRecherche(FValeursRecherche);
  return FValeursRecherche;
}

// Sorting first lets the duplicates go in one pass, without the hash a removeDuplicates
// builds: on ten thousand orders the notice numbers are listed in less than half the time.
void TPlanning::TrierValeursRecherche(QStringList& Liste) {
  // QString ordering compares UTF-16 code units, so the list is sorted by code point rather than
  // by locale, and unique only drops adjacent duplicates, which the sort puts side by side.
  std::sort(Liste.begin(), Liste.end());
  Liste.erase(std::unique(Liste.begin(), Liste.end()), Liste.end());
}

void TPlanning::AllerSurRecherche() {
  if (FCritere1 == crAucun) return;
  // Matches are counted only up to two. One match is centred at once; two or more are left to
  // ChoisirOFRecherche, and the first match is centred only when that returns true; none does
  // nothing.
  int n = 0;
  TBaseOF* premier = nullptr;
  for (TBaseOF* item : ListeOF().Items()) {
    if (!OFCorrespond(item)) continue;
    if (!premier) premier = item;
    if (++n >= 2) break;
  }
  if (n == 1 || (n >= 2 && ChoisirOFRecherche(premier)))
    if (premier) CentrerSurOF(premier->GetOFReel(), true);
}

// ---- Painting properties ------------------------------------------------------------------------

namespace {
// Sets a property and tells whether it changed.
template <typename T>
bool Changer(T& champ, const T& v) {
  // Returns false on an equal value, so setting the same value triggers no repaint.
  if (champ == v) return false;
  champ = v;
  return true;
}
}  // namespace

// Options that change what is written around the bars go through RafraichirLayout, which also
// recomputes row heights; drawing-only options use RepeindreTout.
void TPlanning::SetAfficherCalendrier(bool b) {
  if (Changer(FAfficherCalendrier, b)) RafraichirLayout();
}
void TPlanning::SetOFSurCalendrier(bool b) {
  if (Changer(FOFSurCalendrier, b)) RepeindreTout();
}
void TPlanning::SetAffichageSurOFSup(int v) {
  if (Changer(FAffichageSurOFSup, v)) RafraichirLayout();
}
void TPlanning::SetAffichageSurOFInf(int v) {
  if (Changer(FAffichageSurOFInf, v)) RafraichirLayout();
}
void TPlanning::SetBordureOF(std::uint8_t v) {
  if (Changer(FBordureOF, v)) RepeindreTout();
}
void TPlanning::SetHachure(bool b) {
  if (Changer(FHachure, b)) RepeindreTout();
}
void TPlanning::SetEcritLumiere(bool b) {
  if (Changer(FEcritLumiere, b)) RafraichirLayout();
}
void TPlanning::SetEcritGras(bool b) {
  if (Changer(FEcritGras, b)) RafraichirLayout();
}
void TPlanning::SetInfoSemaine(bool b) {
  if (Changer(FInfoSemaine, b)) RepeindreTout();
}
void TPlanning::SetTempsFermeDansOF(bool b) {
  if (Changer(FTempsFermeDansOF, b)) RepeindreTout();
}
void TPlanning::SetMarqueurRetard(bool b) {
  if (Changer(FMarqueurRetard, b)) RepeindreTout();
}

void TPlanning::CouleursDesOF(std::vector<TColor>& vCouleurs) const {
  // Appends to the caller's vector without clearing it.
  vCouleurs.push_back(FCouleurPreparation);
  vCouleurs.push_back(FCouleurFinalisation);
}

// Picks the first marker colour whose RGB differs from every phase colour. Colours are compared
// after palette resolution, so two TColor values that resolve to the same RGB count as the same
// colour.
TColor TPlanning::CouleurMarqueurRetard() const {
  std::vector<TColor> prises;
  CouleursDesOF(prises);
  auto rvb = [this](TColor c) { return QCouleur(c).rgb(); };
  for (TColor c : MarquesBarre::CouleursMarqueur) {
    const bool prise = std::any_of(prises.begin(), prises.end(),
                                   [&](TColor x) { return rvb(x) == rvb(c); });
    if (!prise) return c;
  }
  // Three colours taken by the orders' phases: the first one, its outline still marks it.
  return MarquesBarre::CouleursMarqueur[0];
}

void TPlanning::SetDessinerLiaison(bool b) {
  if (Changer(FDessinerLiaison, b)) RepeindreTout();
}
void TPlanning::SetGriserAutresOF(bool b) {
  if (!Changer(FGriserAutresOF, b)) return;
  // The waiting list draws the other orders the same way as the lines do.
  RepeindreTout();
  AttenteRepeindre();
}
void TPlanning::SetCadreOFSoldeEnCouleur(bool b) {
  if (Changer(FCadreOFSoldeEnCouleur, b)) RepeindreTout();
}

void TPlanning::SetCouleurPasse(TColor c) {
  if (Changer(FCouleurPasse, c)) RepeindreTout();
}
void TPlanning::SetCouleurFutur(TColor c) {
  if (Changer(FCouleurFutur, c)) RepeindreTout();
}
// The bar phases hatch over these two colours: their pattern is drawn again.
void TPlanning::SetCouleurPreparation(TColor c) {
  if (!Changer(FCouleurPreparation, c)) return;
  // The pattern's own colour is kept and given again, so only the new phase colour changes the
  // hatching.
  const TColor motif = FMotifs[0].Couleur;
  FMotifs[0].Passe = QImage(8, 1, QImage::Format_RGB32);
  DefinirMotifCalendrier(0, MotifPhasesDefaut, motif);
  RepeindreTout();
}
void TPlanning::SetCouleurFinalisation(TColor c) {
  if (!Changer(FCouleurFinalisation, c)) return;
  const TColor motif = FMotifs[0].Couleur;
  FMotifs[0].Passe = QImage(8, 1, QImage::Format_RGB32);
  DefinirMotifCalendrier(0, MotifPhasesDefaut, motif);
  RepeindreTout();
}
void TPlanning::SetCouleurCadreOFs(TColor c) {
  if (Changer(FCouleurCadreOFs, c)) RepeindreTout();
}
void TPlanning::SetCouleurLignePaire(TColor c) {
  // No equality check here: the constructor calls this with the current value so that the panel
  // gets its colour.
  FCouleurLignePaire = c;
  // The information panel wears the colour of the even lines.
  QPalette pal = FPanneauInfo->palette();
  pal.setColor(QPalette::Window, QCouleur(c));
  FPanneauInfo->setPalette(pal);
  FEtiquetteInfo->setPalette(pal);
  RepeindreTout();
}
void TPlanning::SetCouleurLigneImpaire(TColor c) {
  if (Changer(FCouleurLigneImpaire, c)) RepeindreTout();
}
void TPlanning::SetCouleurSeparation(TColor c) {
  if (Changer(FCouleurSeparation, c)) RepeindreTout();
}
void TPlanning::SetCouleurSeparationDroite(TColor c) {
  if (Changer(FCouleurSeparationDroite, c)) RepeindreTout();
}
void TPlanning::SetCouleurGrise(TColor c) {
  if (Changer(FCouleurGrise, c)) RepeindreTout();
}
void TPlanning::SetCouleurClos(TColor c) {
  if (Changer(FCouleurClos, c)) RepeindreTout();
}
void TPlanning::SetCouleurOFRetard(TColor c) {
  if (Changer(FCouleurOFRetard, c)) RepeindreTout();
}
void TPlanning::SetCouleurOFAvance(TColor c) {
  if (Changer(FCouleurOFAvance, c)) RepeindreTout();
}
