#pragma once
// The drag image and the mouse state shared by every chart and waiting list.
//
// Dragging an order is our own state machine driven by the mouse, not a platform drag: the
// control that was pressed keeps receiving the moves (implicit grab) and hands each one to
// the drag image, which finds the control under the pointer and asks it (DragOver) whether
// it would take the order, then gives it the drop (DragDrop). The image itself is a child
// widget of the control it is shown over. Tests drive all of it with ordinary mouse events.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/tcolor.h"

class QPainter;
class TUnOF;
class TUneLigne;
class TPlanning;
class TInfoBulle;
class TOFAffichage;

// What the mouse is doing. One drag at a time in the whole application.
enum class TEtatSouris : std::uint8_t {
  Repos = 0,        // nothing pressed
  Appuye = 1,       // pressed on an order: moving starts the drag
  Glisse = 2,       // an order is being dragged
  Panoramique = 3,  // Ctrl held: the chart follows the pointer
  Recentre = 4,     // panning, right after the pointer was put back in the centre
};

// Where the drag image is shown, which decides how it draws itself.
enum class TModeImage : std::uint8_t {
  SurAttente = 0,   // drawn as a waiting-list cell
  SurPlanning = 1,  // drawn as a bar with the dates it would get on the line
  Ailleurs = 2,     // over nothing that takes it
};

// A control the drag image can be dropped on: a chart or a waiting list.
class ICibleGlisser {
 public:
  virtual ~ICibleGlisser() = default;
  // The image is over (X, Y), in the control's coordinates: lay it out, and answer whether
  // a drop there would be taken.
  virtual bool DragOver(TOFAffichage* Source, int X, int Y) = 0;
  virtual void DragDrop(TOFAffichage* Source, int X, int Y) = 0;
  // Draws the dragged order the way this control shows orders, in the image's coordinates
  // (the waiting list draws its cell; the chart its bar).
  virtual void DessinerImage(QPainter& Canvas, TOFAffichage* Image) = 0;
};

// Mouse state shared by every chart and waiting list; it exists while one of them lives.
struct TSouris {
  TEtatSouris Etat = TEtatSouris::Repos;
  TOFAffichage* Image = nullptr;       // owned here while no control holds it as child
  TInfoBulle* InfoBulle = nullptr;     // owned here
  // The drag started in a waiting list and has not yet been taken by a chart line: the chart
  // does not scroll up while the image crosses its header on its way down.
  bool DepuisAttente = false;
  QPoint Appui;  // where the button went down (control coordinates), or the panning origin

  struct TInscrit {
    QPointer<QWidget> Widget;
    ICibleGlisser* Cible;
  };
  std::vector<TInscrit> Inscrits;

  // The chart or waiting list under a screen point (nullptr when none), and its widget.
  ICibleGlisser* CibleSous(const QPoint& ptEcran, QWidget** xWidget = nullptr) const;
  // True when the widget is one of the registered controls (or inside one).
  bool EstInscrit(const QWidget* w) const;
};

// The shared mouse state. Only valid while a chart or a waiting list exists (they hold a
// TAbonnementSouris).
TSouris& Souris();
bool SourisExiste();

// Held by every chart and waiting list: the first one creates the drag image and the tooltip,
// the last one destroys them; a control going away takes the image off itself first.
class TAbonnementSouris {
 public:
  TAbonnementSouris(QWidget* xControle, ICibleGlisser* xCible);
  ~TAbonnementSouris();
  TAbonnementSouris(const TAbonnementSouris&) = delete;
  TAbonnementSouris& operator=(const TAbonnementSouris&) = delete;

 private:
  QWidget* FControle;
};

// The drag image: shows the dragged order where it would land.
class TOFAffichage : public QWidget {
  Q_OBJECT
 public:
  explicit TOFAffichage(QWidget* xParent = nullptr);
  ~TOFAffichage() override;

  // The order being pressed or dragged (nullptr when none). Setting it also tells the
  // planning it belongs to, which leaves it out of its own drawing and of DureeLibre.
  TUnOF* OFPointe() const { return FOFPointe; }
  void SetOFPointe(TUnOF* xOF);

  // The planning the dragged order belongs to (also for a drag from a waiting list).
  TPlanning* Planning() const;
  void SetPlanning(TPlanning* xPlanning);

  // The preview order: a copy of the dragged order with the dates it would get on the line
  // under the pointer. Made by the planning's CreerOF, so a subclass's order type is kept.
  TUnOF* Apercu();

  TModeImage Mode = TModeImage::Ailleurs;
  TUneLigne* LigneOrigine = nullptr;       // line where the press happened
  QPointer<QWidget> AttenteOrigine;        // or the waiting list where it happened
  TColor Couleur1 = 16711680;
  TColor Couleur2 = 32768;
  QPoint Appui;                            // press position, in the pressed control
  int Decalage = 0;                        // pointer offset inside the image

  // Parents the image to a control (hidden until a DragOver shows it).
  void Attacher(QWidget* xControle);

  // ---- The drag itself -------------------------------------------------------------------
  bool GlisserEnCours() const { return FGlisserEnCours; }
  // Starts the drag of OFPointe: from now on every move goes through Survoler.
  void CommencerGlisser();
  // The pointer is at a screen point: ask the control under it; True when it would take
  // the order.
  bool Survoler(const QPoint& ptEcran);
  // The button went up at a screen point: drop on the control under it when it takes the
  // order, otherwise cancel.
  void Deposer(const QPoint& ptEcran);
  // Ends the drag without a drop (Escape, focus lost, window hidden, button lost).
  void Annuler();
  // Ends everything without calling back any control: one of them is being destroyed.
  void Abandonner();
  // The control that was pressed, while a drag runs.
  QWidget* Source() const { return FSource; }

  // The handling every chart and waiting list gives a mouse event while a drag runs:
  // moves with the left button go to Survoler, the release to Deposer, a move without the
  // button cancels (its release was lost). True when the event was taken.
  bool TraiterSouris(QWidget* xControle, QMouseEvent* e);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* xObjet, QEvent* e) override;

 private:
  void FinGlisser(bool bDepose);
  // Stops watching the application for what cancels a drag, and gives the cursor back.
  void ArreterSurveillance();

  TUnOF* FOFPointe = nullptr;
  QPointer<TPlanning> FPlanning;
  std::unique_ptr<TUnOF> FApercu;
  QPointer<TPlanning> FPlanningApercu;  // the planning that made FApercu
  bool FGlisserEnCours = false;
  bool FSurveillance = false;  // event filter and override cursor installed
  bool FAccepte = false;
  QPointer<QWidget> FSource;  // the control that was pressed
};
