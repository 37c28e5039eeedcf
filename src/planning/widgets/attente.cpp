/*
 * Shows the waiting orders of a TPlanning as a grid of cells, filled left to right and then row by
 * row. A vertical scroll bar's position counts rows. The widget and its planning point at each
 * other: SetPlanning registers this list with the chart and watches for the chart's destruction,
 * and the destructor unregisters it. Each paint renders cells into an off-screen image, either as
 * two colour bands or by recolouring a template, then copies the client area to the screen. A
 * press records the order in the shared Souris() state, a move starts the drag, and DragOver and
 * DragDrop accept orders put back into the waiting zone.
 */
#include "planning/widgets/attente.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "base/messages.h"
#include "base/widgets/couleurs.h"
#include "base/trace.h"
#include "planning/widgets/infobulle.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"

namespace {

// Frame of a cell drawn from the order's colours.
constexpr TColor kCadreCellule = 8421504;
constexpr TColor kLienNoir = 0;
constexpr TColor kLienVert = 18432;

// A template is drawn only when its pixels are plain 8-bit red, green and blue: the colour
// tests compare those three bytes and nothing else.
bool Modele24Bits(const QImage& img) {
  // A template in any other format is not recoloured, and its cell stays the background colour.
  switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
      return true;
    default:
      return false;
  }
}

// Drops the alpha byte so colours compare on red, green and blue only.
QRgb EnRgb(TColor c, const QPalette& palette) { return VersQColor(c, palette).rgb() & 0xFFFFFF; }

}  // namespace

TAttente::TAttente(QWidget* xParent)
    : QWidget(xParent), FColor(clWindow), FAbonnement(this, this) {
  // Qt does not erase the background first; paintEvent fills the client area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  resize(100, 60);
  FBarre = new TMonScrollBar(this);
  FBarre->SetKind(sbVertical);
  // The range is ours to keep consistent: a list that fits has Max = Min = 0.
  FBarre->SetChargement(true);
  FBarre->SetMin(0);
  FBarre->SetMax(0);
  FBarre->SetAutoHandle(true);
  FBarre->SetColor(clBtnFace);
  FBarre->SetHandleColor(clBtnFace);
  FBarre->setEnabled(false);
  FBarre->OnChange = [this](TBarreFlechee*) {
    // The list scrolled away from the order the tooltip describes.
    if (SourisExiste()) Souris().InfoBulle->Cacher();
    update();
  };
  // Lays out the bar and computes the scroll range for the initial 100x60 size.
  Redimensionner();
}

TAttente::~TAttente() {
  if (FPlanning) {
    // The pointer is kept aside because OublierPlanning clears FPlanning. The chart is detached
    // only if it still points at this list.
    TPlanning* p = FPlanning;
    OublierPlanning();
    if (p->Attente() == this) p->SetAttente(nullptr);
  }
}

// ---- Properties ---------------------------------------------------------------------------

void TAttente::SetPlanning(TPlanning* xPlanning) {
  if (xPlanning == FPlanning) return;
  TPlanning* ancien = FPlanning;
  OublierPlanning();
  // The old chart is released before the new one is taken, so it does not keep pointing at a list
  // that has left it.
  if (ancien && ancien->Attente() == this) ancien->SetAttente(nullptr);
  FPlanning = xPlanning;
  if (FPlanning) {
    // If the chart is destroyed first, this connection clears FPlanning so no dangling pointer is
    // used.
    FConnexionPlanning = connect(FPlanning, &QObject::destroyed, this, [this] { OublierPlanning(); });
    if (FPlanning->Attente() != this) FPlanning->SetAttente(this);
  }
  CalculerDefilement();
  update();
}

void TAttente::OublierPlanning() {
  disconnect(FConnexionPlanning);
  FPlanning = nullptr;
  CalculerDefilement();
  update();
}

void TAttente::SetDessinOF(const QImage& img) {
  // The image is copied, so later changes to the caller's image leave the template as it is. A
  // null image keeps the last cell size.
  FDessinOF = img.copy();
  if (!FDessinOF.isNull()) {
    FLargeurOF = FDessinOF.width();
    FHauteurOF = FDessinOF.height();
  }
  Redimensionner();
}

void TAttente::SetLargeurOF(int i) {
  // The width is at least 1 pixel, because it divides positions in NbColonnes, CalculerDefilement
  // and OFSousSouris.
  FLargeurOF = std::max(i, 1);
  Redimensionner();
}

void TAttente::SetHauteurOF(int i) {
  FHauteurOF = std::max(i, 1);
  Redimensionner();
}

void TAttente::SetBordure(TBorderStyle b) {
  FBordure = b;
  Redimensionner();
}

// ---- Geometry -----------------------------------------------------------------------------

int TAttente::NbColonnes() const {
  // The count is rounded down and never negative. For example, 250 pixels left of the bar with
  // 40-pixel cells gives 6 columns.
  return std::max(0, (LargeurClient() + Bord() - kLargeurBarre) / FLargeurOF);
}

int TAttente::NbOFAttente() const {
  return FPlanning ? FPlanning->ListeOF().Attente().size() : 0;
}

// The bar position is a row index; multiplied by the column count it gives the index of the first
// order shown.
int TAttente::PremierIndex() const { return FBarre->Position() * NbColonnes(); }

void TAttente::Redimensionner() {
  // FBord is 1 for a single border and 0 otherwise. The client area and the bar are placed inside
  // it.
  FBord = FBordure == bsSingle ? 1 : 0;
  // A loaded template decides the cell size, whatever was set since.
  if (!FDessinOF.isNull()) {
    FLargeurOF = FDessinOF.width();
    FHauteurOF = FDessinOF.height();
  }
  FBarre->setGeometry(width() - FBord - kLargeurBarre, FBord, kLargeurBarre,
                      std::max(HauteurClient(), 0));
  CalculerDefilement();
  update();
}

void TAttente::CalculerDefilement() {
  const int colonnes = NbColonnes();
  const int rangs = std::max(HauteurClient(), 0) / FHauteurOF;
  const int n = NbOFAttente();
  int max = 0;
  // max is the number of rows hidden below a full page, rounded up. With 50 orders, 4 columns and
  // 3 visible rows, 38 orders are left, so (38 - 1) / 4 + 1 = 10 and the positions run from 0 to
  // 10.
  if (FPlanning && colonnes > 0 && rangs * colonnes < n) max = (n - rangs * colonnes - 1) / colonnes + 1;
  FBarre->setEnabled(max > 0);
  // One page of rows, at least 1.
  FBarre->SetLargeChange(std::max(rangs, 1));
  if (max != FBarre->Max()) {
    FBarre->SetMax(max);
    // The position is pulled back when the list shrinks, so the view never stays past the last
    // row.
    if (FBarre->Position() > max) FBarre->SetPosition(max);
  }
}

TUnOF* TAttente::OFSousSouris(int X, int Y) const {
  if (!FPlanning) return nullptr;
  const int colonnes = NbColonnes();
  // Points at or right of columns × cell width, or on the border, hit no cell.
  if (X >= FLargeurOF * colonnes || X < Bord() || Y < Bord()) return nullptr;
  // Index = column + row × columns + first shown index. With 4 columns and first index 8, column 1
  // of row 2 gives 1 + 8 + 8 = 17.
  const int i = (X - Bord()) / FLargeurOF + ((Y - Bord()) / FHauteurOF) * colonnes + PremierIndex();
  const TOFOrdonne& attente = FPlanning->ListeOF().Attente();
  if (i < 0 || i >= attente.size() || !attente[i]) return nullptr;
  return attente[i]->GetOFReel();
}

void TAttente::PositionOF(TUnOF* xOF, int& X, int& Y) const {
  X = 0;
  Y = 0;
  const int colonnes = NbColonnes();
  // Only waiting orders, with CodeLigne < 0, have a cell; for any other order X and Y stay 0.
  if (!xOF || !FPlanning || xOF->CodeLigne >= 0 || colonnes == 0) return;
  const int i = FPlanning->ListeOF().Attente().indexOf(xOF);
  if (i < 0) return;
  // The position is relative to the first cell shown, so it follows the scroll.
  const int relatif = i - PremierIndex();
  X = Bord() + (relatif % colonnes) * FLargeurOF;
  Y = Bord() + (relatif / colonnes) * FHauteurOF;
}

void TAttente::AllerSurRecherche() {
  if (!FPlanning || !FPlanning->RechercheActive()) return;
  const int colonnes = NbColonnes();
  const TOFOrdonne& attente = FPlanning->ListeOF().Attente();
  // Scrolls to the row of the first order matching the search. The bar is enabled when that row is
  // not the first or when the list can scroll.
  for (int i = 0; i < attente.size() && colonnes > 0; ++i) {
    if (!attente[i] || !FPlanning->OFCorrespond(attente[i])) continue;
    const int rang = i / colonnes;
    FBarre->setEnabled(rang > 0 || FBarre->Max() > 0);
    FBarre->SetPosition(rang);
    break;
  }
  update();
}

// ---- Painting -----------------------------------------------------------------------------

void TAttente::resizeEvent(QResizeEvent*) { Redimensionner(); }

void TAttente::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // The buffer leaves out the bar's width. It is reallocated only when its size in device pixels
  // changes.
  const QSize taille(std::max(width() - kLargeurBarre, 1), std::max(height(), 1));
  if (FImage.size() != taille * dpr) {
    FImage = QImage(taille * dpr, QImage::Format_RGB32);
  }
  FImage.setDevicePixelRatio(dpr);
  {
    QPainter p(&FImage);
    p.fillRect(QRect(QPoint(0, 0), taille), VersQColor(FColor, palette()));
    DessinerListe(p);
  }
  QPainter ecran(this);
  const QRect client(Bord(), Bord(), std::max(width() - 2 * Bord() - kLargeurBarre, 0),
                     std::max(HauteurClient(), 0));
  // Only the client rectangle inside the border is copied. The source rectangle is scaled by the
  // pixel ratio because the buffer is in device pixels.
  ecran.drawImage(client, FImage, QRectF(client.topLeft() * dpr, client.size() * dpr));
  // Shadow on top and left and highlight on bottom and right draw a sunken frame.
  if (FBordure == bsSingle) {
    const QRect r = rect().adjusted(0, 0, -1, -1);
    ecran.setPen(VersQColor(clBtnShadow, palette()));
    ecran.drawLine(r.topLeft(), r.topRight());
    ecran.drawLine(r.topLeft(), r.bottomLeft());
    ecran.setPen(VersQColor(clBtnHighlight, palette()));
    ecran.drawLine(r.bottomLeft(), r.bottomRight());
    ecran.drawLine(r.topRight(), r.bottomRight());
  }
}

void TAttente::DessinerListe(QPainter& p) {
  if (!FPlanning) {
    p.setPen(Qt::black);
    p.drawText(QRect(3, 3, std::max(width() - 3, 1), std::max(height() - 3, 1)),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Pas de planning/liste of"));
    return;
  }
  const int colonnes = NbColonnes();
  if (colonnes == 0) return;
  const TOFOrdonne& attente = FPlanning->ListeOF().Attente();
  // The order being dragged leaves its cell empty.
  const TBaseOF* glisse = FPlanning->OFGlisse() ? FPlanning->OFGlisse()->GetOFReel() : nullptr;
  // A row wraps when the next cell would cross the bar's left edge, which matches the column count
  // of NbColonnes.
  const int limite = LargeurClient() + Bord() - kLargeurBarre + 1;
  int x = Bord(), y = Bord();
  // Drawing stops at the end of the list or below the client height.
  for (int i = PremierIndex(); i < attente.size() && y < HauteurClient(); ++i) {
    TUnOF* of = attente[i] ? attente[i]->GetOFReel() : nullptr;
    if (of && of != glisse) DessinerCellule(p, of, x, y);
    x += FLargeurOF;
    if (x + FLargeurOF > limite) {
      x = Bord();
      y += FHauteurOF;
    }
  }
  if (FPlanning->DessinerLiaison() && FPlanning->OFLiaisons()) DessinerLiaisons(p);
}

void TAttente::DessinerCellule(QPainter& p, TUnOF* xOF, int x, int y) {
  if (!xOF) return;
  const QImage* modele = &FDessinOF;
  // The OnDessinOF handler may supply a different template for each order; a null answer keeps
  // FDessinOF.
  if (OnDessinOF) {
    const QImage* donne = nullptr;
    OnDessinOF(this, xOF, donne);
    if (donne) modele = donne;
  }
  const bool correspond = !FPlanning || FPlanning->OFCorrespond(xOF);
  const bool griser = FPlanning && FPlanning->GriserAutresOF();
  // Without a template, a matching order gets Couleur1 on its top half, Couleur2 below and a grey
  // frame. A non-matching order is greyed only when GriserAutresOF is on; otherwise its cell is
  // left blank.
  if (modele->isNull()) {
    if (correspond) {
      const int moitie = FHauteurOF / 2;
      p.fillRect(QRect(x, y, FLargeurOF + 1, moitie + 1), VersQColor(xOF->Couleur1, palette()));
      p.fillRect(QRect(x, y + moitie, FLargeurOF + 1, FHauteurOF + 1 - moitie),
                 VersQColor(xOF->Couleur2, palette()));
      p.setPen(VersQColor(kCadreCellule, palette()));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(x, y, FLargeurOF - 1, FHauteurOF - 1));
    } else if (griser) {
      p.fillRect(QRect(x, y, FLargeurOF + 1, FHauteurOF + 1),
                 VersQColor(FPlanning->CouleurGrise(), palette()));
    }
    return;
  }
  // When recolouring refuses, because the format is not supported or the order does not match and
  // no greying applies, nothing is drawn.
  if (RecolorerModele(*modele, xOF, FRecolore)) p.drawImage(x, y, FRecolore);
}

bool TAttente::RecolorerModele(const QImage& modele, TUnOF* xOF, QImage& resultat) const {
  if (!Modele24Bits(modele)) return false;
  const bool correspond = !FPlanning || FPlanning->OFCorrespond(xOF);
  const bool griser = FPlanning && FPlanning->GriserAutresOF();
  if (!correspond && !griser) return false;

  // Template colours are read afresh at every paint: system colours follow the palette.
  const QPalette& pal = palette();
  // The four template colours are the background, the two order colours and the frame, mapped
  // index by index to cible.
  const QRgb source[4] = {EnRgb(FCouleur0, pal), EnRgb(FCouleur1, pal), EnRgb(FCouleur2, pal),
                          EnRgb(FCouleurCadre, pal)};
  QRgb cible[4];
  bool garder[4] = {false, false, false, false};
  cible[0] = EnRgb(FColor, pal);
  if (correspond) {
    cible[1] = EnRgb(xOF->Couleur1, pal);
    cible[2] = EnRgb(xOF->Couleur2, pal);
    const TColor cadre = FPlanning ? FPlanning->CouleurCadre(xOF) : clNone;
    // clNone from CouleurCadre keeps the template's own frame colour; a greyed cell always keeps
    // it.
    garder[3] = cadre == clNone;
    cible[3] = garder[3] ? source[3] : EnRgb(cadre, pal);
  } else {
    cible[1] = cible[2] = EnRgb(FPlanning->CouleurGrise(), pal);
    garder[3] = true;
    cible[3] = source[3];
  }

  // The conversion to RGB32 makes each scan line an array of QRgb, so pixels can be rewritten in
  // place.
  resultat = modele.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < resultat.height(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(y));
    for (int x = 0; x < resultat.width(); ++x) {
      const QRgb rgb = ligne[x] & 0xFFFFFF;
      // The first equal source wins. If two template colours are the same, the lower index
      // decides, and a kept entry still ends the search.
      for (int k = 0; k < 4; ++k) {
        if (rgb != source[k]) continue;
        // The pixel is rewritten fully opaque.
        if (!garder[k]) ligne[x] = 0xFF000000u | cible[k];
        break;
      }
    }
  }
  return true;
}

// Links between waiting orders go from cell centre to cell centre, as the chart draws its
// own: black, then dark green one pixel off, with an arrowhead at the later order.
void TAttente::DessinerLiaisons(QPainter& p) {
  TUnOF* depart = FPlanning->OFLiaisons()->GetOFReel();
  if (!depart) return;
  // Each direction follows at most NbOFAttente() + 1 links and stops on returning to the start
  // order, so a looping chain still ends.
  const int limite = NbOFAttente() + 1;  // a chain that loops is cut here
  auto centre = [this](TUnOF* of, QPoint& c) {
    if (!of || of->CodeLigne >= 0) return false;
    int x, y;
    PositionOF(of, x, y);
    // Cells above or below the visible height get no link.
    if (y < 0 || y >= HauteurClient()) return false;
    c = QPoint(x + FLargeurOF / 2, y + FHauteurOF / 2);
    return true;
  };
  auto trait = [&](TUnOF* a, TUnOF* b) {
    QPoint pa, pb;
    if (!centre(a, pa) || !centre(b, pb)) return;
    // Each link is drawn twice: black, then dark green shifted by (1, 1). The two short strokes
    // drawn back to the left from pb form the arrowhead.
    for (int passe = 0; passe < 2; ++passe) {
      p.setPen(VersQColor(passe == 0 ? kLienNoir : kLienVert, palette()));
      const QPoint d(passe, passe);
      p.drawLine(pa + d, pb + d);
      p.drawLine(pb + d, pb + d + QPoint(-5, -3));
      p.drawLine(pb + d, pb + d + QPoint(-5, 3));
    }
  };
  TUnOF* of = depart;
  for (int n = 0; n < limite; ++n) {
    // The first pass follows the successors of the hovered order, the second its predecessors;
    // each link is drawn from the earlier order to the later one.
    TUnOF* suivant = FPlanning->OFLie(of, true, false);
    if (!suivant || suivant == depart) break;
    trait(of, suivant);
    of = suivant;
  }
  of = depart;
  for (int n = 0; n < limite; ++n) {
    TUnOF* precedent = FPlanning->OFLie(of, false, false);
    if (!precedent || precedent == depart) break;
    trait(precedent, of);
    of = precedent;
  }
}

// ---- Mouse --------------------------------------------------------------------------------

void TAttente::wheelEvent(QWheelEvent* e) {
  // One notch is 120 units, and a downward turn (negative delta) moves forward. Smaller
  // high-resolution deltas round to zero and are ignored.
  const int crans = e->angleDelta().y() / 120;
  if (crans != 0 && FBarre->isEnabled()) FBarre->SetPosition(FBarre->Position() - crans);
  e->accept();
}

void TAttente::mousePressEvent(QMouseEvent* e) {
  // If the shared drag image handles the event, the list does nothing more.
  if (Souris().Image && Souris().Image->TraiterSouris(this, e)) return;
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  if (!FPlanning) {
    Bip();
    if (TraceActive()) EcrireTrace(QStringLiteral("Erreur : TAttente.WMLButtonDown : pas de TPlanning"));
    return;
  }
  const QPoint pos = e->position().toPoint();
  // A press hides the tooltip and drops any link display before anything else.
  FPlanning->AfficherInfoBulle(nullptr);
  if (FPlanning->OFLiaisons()) {
    FPlanning->SetOFLiaisons(nullptr);
    FPlanning->Repeindre();
  }
  TUnOF* of = OFSousSouris(pos.x(), pos.y());
  if (!of) {
    Bip();
    if (TraceActive())
      EcrireTrace(QStringLiteral("Erreur : TAttente.WMLButtonDown : pas d'OF sous la souris"));
    return;
  }
  TSouris& souris = Souris();
  TOFAffichage* image = souris.Image;
  // Records the press: the shared image is bound to this list and the order, with no origin line.
  // The drag starts only in mouseMoveEvent, once the pointer leaves the press point.
  souris.DepuisAttente = true;
  image->SetPlanning(FPlanning);
  image->Attacher(this);
  image->SetOFPointe(of);
  image->AttenteOrigine = this;
  image->LigneOrigine = nullptr;
  image->Appui = pos;
  souris.Appui = pos;
  souris.Etat = TEtatSouris::Appuye;
  FPlanning->Repeindre();
}

void TAttente::mouseReleaseEvent(QMouseEvent* e) {
  if (Souris().Image && Souris().Image->TraiterSouris(this, e)) return;
  if (e->button() == Qt::LeftButton && FPlanning) {
    if (Souris().Image) Souris().Image->SetOFPointe(nullptr);
    // A release without a drag returns the mouse to rest.
    if (Souris().Etat == TEtatSouris::Appuye) Souris().Etat = TEtatSouris::Repos;
    update();
  }
  if (e->button() == Qt::RightButton && OnClickDroit) {
    if (FPlanning) FPlanning->AfficherInfoBulle(nullptr);
    QWidget::mouseReleaseEvent(e);
    const QPoint pos = e->position().toPoint();
    // The right-click handler gets the position and the order under it, or null.
    OnClickDroit(this, pos.x(), pos.y(), OFSousSouris(pos.x(), pos.y()));
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void TAttente::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double-click drops the link display before the handler runs.
  if (FPlanning && FPlanning->OFLiaisons()) {
    FPlanning->SetOFLiaisons(nullptr);
    FPlanning->Repeindre();
  }
  QWidget::mouseDoubleClickEvent(e);
  if (OnDblClickOF) {
    const QPoint pos = e->position().toPoint();
    OnDblClickOF(this, OFSousSouris(pos.x(), pos.y()));
  }
}

void TAttente::mouseMoveEvent(QMouseEvent* e) {
  if (Souris().Image && Souris().Image->TraiterSouris(this, e)) return;
  QWidget::mouseMoveEvent(e);
  TSouris& souris = Souris();
  const QPoint pos = e->position().toPoint();
  const bool gauche = e->buttons() & Qt::LeftButton;
  // Hover information is shown only without the left button and without Ctrl.
  if (!gauche && !(e->modifiers() & Qt::ControlModifier)) MontrerOFSousSouris(pos.x(), pos.y());
  // A move without the left button, or without a planning, resets the state, so a missed release
  // cannot leave a press pending.
  if (!gauche || !FPlanning) souris.Etat = TEtatSouris::Repos;

  switch (souris.Etat) {
    case TEtatSouris::Appuye:
      if (pos != souris.Appui) EssayerGlisser(e);
      break;
    case TEtatSouris::Recentre:
      souris.Etat = TEtatSouris::Panoramique;
      break;
    default:
      if (!FPlanning) break;
      MontrerOFSousSouris(pos.x(), pos.y());
      // Links shown for an order on a line of the chart are dropped once the pointer is over the
      // list.
      if (FPlanning->OFLiaisons() && FPlanning->OFLiaisons()->CodeLigne >= 0) {
        FPlanning->SetOFLiaisons(nullptr);
        FPlanning->Repeindre();
      }
      if (FPlanning->DessinerLiaison()) {
        TUnOF* of = OFSousSouris(pos.x(), pos.y());
        // The chart and the list are repainted only when the hovered order changes.
        if (of != FPlanning->OFLiaisons()) {
          FPlanning->SetOFLiaisons(of);
          FPlanning->Repeindre();
          update();
        }
      }
      break;
  }
}

// The label and the tooltip tell which order is under the pointer.
void TAttente::MontrerOFSousSouris(int X, int Y) {
  if (!FPlanning) return;
  TUnOF* of = OFSousSouris(X, Y);
  if (QLabel* etiquette = FPlanning->EtiquetteInfo())
    etiquette->setText(of ? QStringLiteral("OF \"%1\"").arg(of->NumeroOF) : QString());
  FPlanning->AfficherInfoBulle(of);
}

// The pointer left the press point: the drag starts unless the plan or the order forbid it.
void TAttente::EssayerGlisser(QMouseEvent* e) {
  TSouris& souris = Souris();
  TOFAffichage* image = souris.Image;
  TUnOF* of = image ? image->OFPointe() : nullptr;
  // The rule is asked at the drag's start. A refusal goes to AnnoncerInterdiction and the press is
  // dropped.
  const TInterdiction interdiction = FPlanning->InterdictionGlisser(of, egCommencer);
  if (interdiction == inAucune) {
    souris.Etat = TEtatSouris::Glisse;
    FPlanning->Repeindre();
    update();
    image->CommencerGlisser();
    image->Survoler(e->globalPosition().toPoint());
    return;
  }
  FPlanning->AnnoncerInterdiction(interdiction, of);
  if (image) image->SetOFPointe(nullptr);
  souris.Etat = TEtatSouris::Repos;
}

// ---- Drop target --------------------------------------------------------------------------

bool TAttente::DragOver(TOFAffichage* Source, int X, int Y) {
  if (!Source || !FPlanning) return false;
  const TInterdiction interdiction =
      FPlanning->InterdictionGlisser(Source->OFPointe(), egDeposer, LigneAttente);
  const bool accepte = interdiction == inAucune;
  if (accepte) {
    TSouris& souris = Souris();
    // The image sits 2 pixels up and left of the pointer.
    Source->move(X - 2, Y - 2);
    // The image takes the shape of a cell when it arrives here (also right after the press,
    // when it is already our child but still has no shape).
    if (Source->parentWidget() != this || souris.Etat == TEtatSouris::Appuye ||
        Source->Mode != TModeImage::SurAttente) {
      Source->Attacher(this);
      Source->Mode = TModeImage::SurAttente;
      Source->resize(FLargeurOF, FHauteurOF);
      update();
    }
  }
  // Without the right to change the plan the image keeps whatever it showed.
  if (interdiction != inLectureSeule) Source->setVisible(accepte);
  return accepte;
}

void TAttente::DragDrop(TOFAffichage* Source, int X, int Y) {
  if (!Source) {
    if (TraceActive()) EcrireTrace(QStringLiteral("TAttente.DragDrop : refusé (par TOFAffichage)"));
    return;
  }
  TUnOF* of = Source->OFPointe();
  // The rule is checked again at drop time instead of relying on DragOver's answer.
  if (FPlanning && FPlanning->InterdictionGlisser(of, egDeposer, LigneAttente) == inAucune)
    FPlanning->PlanifierOF(of, LigneAttente, 0);
  // The image is released whether or not the drop was accepted.
  Source->SetOFPointe(nullptr);
  Source->update();
}

void TAttente::DessinerImage(QPainter& Canvas, TOFAffichage* Image) {
  // Paints the dragged order as a cell at the image's own origin.
  if (Image && Image->OFPointe()) DessinerCellule(Canvas, Image->OFPointe(), 0, 0);
}
