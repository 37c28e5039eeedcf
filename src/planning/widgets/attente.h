#pragma once
// The waiting list: the unplanned orders of a planning shown as a grid of small cells,
// scrolled by rows with an arrow scroll bar. Orders are dragged from it onto the chart and
// back. The list never sorts: it shows the waiting zone in the order the planning keeps
// (TriAttente), and the planning tells it when that zone changes.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "base/tcolor.h"
#include "planning/widgets/planning.h"

class TMonScrollBar;

class TAttente : public QWidget, public ICibleGlisser {
  Q_OBJECT
 public:
  static constexpr int kLargeurBarre = 14;

  explicit TAttente(QWidget* xParent = nullptr);
  ~TAttente() override;

  // ---- Properties -------------------------------------------------------------------------
  TPlanning* Planning() const { return FPlanning; }
  // Also makes this list the planning's Attente (and releases the previous planning).
  void SetPlanning(TPlanning* xPlanning);

  // Template of a cell: a copy is kept and its size becomes the cell size. An empty image
  // goes back to cells drawn from the order's two colours.
  const QImage& DessinOF() const { return FDessinOF; }
  void SetDessinOF(const QImage& img);

  // The four template colours replaced when a template is drawn.
  TColor Couleur0() const { return FCouleur0; }
  void SetCouleur0(TColor c) { FCouleur0 = c; update(); }
  TColor Couleur1() const { return FCouleur1; }
  void SetCouleur1(TColor c) { FCouleur1 = c; update(); }
  TColor Couleur2() const { return FCouleur2; }
  void SetCouleur2(TColor c) { FCouleur2 = c; update(); }
  TColor CouleurCadre() const { return FCouleurCadre; }
  void SetCouleurCadre(TColor c) { FCouleurCadre = c; update(); }

  int LargeurOF() const { return FLargeurOF; }
  void SetLargeurOF(int i);
  int HauteurOF() const { return FHauteurOF; }
  void SetHauteurOF(int i);
  TBorderStyle Bordure() const { return FBordure; }
  void SetBordure(TBorderStyle b);
  bool EraseBkgnd() const { return FEraseBkgnd; }
  void SetEraseBkgnd(bool b) { FEraseBkgnd = b; }
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; update(); }

  // ---- Events -----------------------------------------------------------------------------
  // Lets the application give a template per order (nullptr or untouched: DessinOF).
  using TOnDessinOF = std::function<void(TAttente* Sender, TUnOF* xOF, const QImage*& xPtrDessin)>;
  using TOnDblClickAttente = std::function<void(TAttente* Sender, TUnOF* xOF)>;
  using TOnClickDroitAttente = std::function<void(TAttente* Sender, int X, int Y, TUnOF* xSurOF)>;
  using TNotifyEvent = std::function<void(TAttente* Sender)>;
  TOnDessinOF OnDessinOF;
  TOnDblClickAttente OnDblClickOF;
  TOnClickDroitAttente OnClickDroit;
  // Fired by the planning when an order enters or leaves the waiting zone.
  TNotifyEvent OnPlanif;

  // ---- Operations -------------------------------------------------------------------------
  // Recomputes the scroll range (the planning calls it when the waiting zone changes).
  void CalculerDefilement();
  // Order of the cell under a point of the control, nullptr when none.
  TUnOF* OFSousSouris(int X, int Y) const;
  // Top-left corner of an order's cell; (0, 0) for nullptr or a planned order.
  void PositionOF(TUnOF* xOF, int& X, int& Y) const;
  // Scrolls to the first waiting order matching the planning's search, then repaints.
  void AllerSurRecherche();
  int NbOFAttente() const;

  int Bord() const { return FBord; }
  int LargeurClient() const { return width() - 2 * Bord(); }
  int HauteurClient() const { return height() - 2 * Bord(); }
  int NbColonnes() const;
  TMonScrollBar* BarreDefilement() const { return FBarre; }

  // Draws one order as a cell at (x, y): from the template when there is one, else from the
  // order's colours; greyed or not drawn when it does not match the planning's search. The
  // drag image draws its order with it while it hovers over the list.
  void DessinerCellule(QPainter& p, TUnOF* xOF, int x, int y);

  // ---- Drop target of the drag image ------------------------------------------------------
  // Taken when the plan may change and the planning lets the order go back to waiting.
  bool DragOver(TOFAffichage* Source, int X, int Y) override;
  // The order goes back to the waiting zone, its dates cleared.
  void DragDrop(TOFAffichage* Source, int X, int Y) override;
  void DessinerImage(QPainter& Canvas, TOFAffichage* Image) override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  friend class TPlanning;
  // The planning forgets this list (it is being destroyed or attached elsewhere).
  void OublierPlanning();
  void Redimensionner();
  void DessinerListe(QPainter& p);
  void DessinerLiaisons(QPainter& p);
  // Recolours a 24-bit template for one order; False when nothing is to be drawn.
  bool RecolorerModele(const QImage& modele, TUnOF* xOF, QImage& resultat) const;
  // Index in the waiting zone of the first cell shown.
  int PremierIndex() const;
  void MontrerOFSousSouris(int X, int Y);
  void EssayerGlisser(QMouseEvent* e);

  TPlanning* FPlanning = nullptr;
  QMetaObject::Connection FConnexionPlanning;
  QImage FDessinOF;
  QImage FImage;     // off-screen image of the list
  QImage FRecolore;  // template recoloured for one order
  TColor FCouleur0 = 16777215, FCouleur1 = 8421504, FCouleur2 = 0, FCouleurCadre = 0;
  int FLargeurOF = 24, FHauteurOF = 24;
  TBorderStyle FBordure{};
  int FBord = 0;
  bool FEraseBkgnd = false;
  TColor FColor;
  TMonScrollBar* FBarre;
  TAbonnementSouris FAbonnement;
};
