#include "planning/widgets/ofaffichage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "base/messages.h"
#include "base/trace.h"
#include "planning/core/unof.h"
#include "planning/widgets/infobulle.h"
#include "planning/widgets/planning.h"

// ---- Shared mouse state ---------------------------------------------------------------------

namespace {

TSouris* gSouris = nullptr;

}  // namespace

TSouris& Souris() {
  Q_ASSERT(gSouris);
  return *gSouris;
}

bool SourisExiste() { return gSouris != nullptr; }

bool TSouris::EstInscrit(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    for (const TInscrit& i : Inscrits)
      if (i.Widget == w) return true;
  return false;
}

ICibleGlisser* TSouris::CibleSous(const QPoint& ptEcran, QWidget** xWidget) const {
  auto trouve = [&](const TInscrit& i) {
    if (xWidget) *xWidget = i.Widget;
    return i.Cible;
  };
  // The window system knows which window is in front; the drag image and the tooltip let
  // the pointer through to the control under them.
  if (QWidget* w = QApplication::widgetAt(ptEcran)) {
    for (; w; w = w->parentWidget())
      for (const TInscrit& i : Inscrits)
        if (i.Widget == w) return trouve(i);
    return nullptr;
  }
  // Windows that the platform does not report (not yet exposed): the first visible control
  // whose rectangle holds the point.
  for (const TInscrit& i : Inscrits) {
    QWidget* w = i.Widget;
    if (w && w->isVisible() && w->rect().contains(w->mapFromGlobal(ptEcran))) return trouve(i);
  }
  return nullptr;
}

TAbonnementSouris::TAbonnementSouris(QWidget* xControle, ICibleGlisser* xCible)
    : FControle(xControle) {
  if (!gSouris) {
    gSouris = new TSouris;
    gSouris->Image = new TOFAffichage;
    gSouris->InfoBulle = new TInfoBulle;
  }
  gSouris->Inscrits.push_back({xControle, xCible});
}

TAbonnementSouris::~TAbonnementSouris() {
  TSouris& s = *gSouris;
  TOFAffichage* image = s.Image;
  // A control going away while it holds the drag: the drag ends quietly, without calling
  // back a control that is half destroyed.
  if (image->parentWidget() == FControle || image->Source() == FControle ||
      static_cast<QWidget*>(image->Planning()) == FControle)
    image->Abandonner();
  if (image->parentWidget() == FControle) image->setParent(nullptr);
  std::erase_if(s.Inscrits, [this](const TSouris::TInscrit& i) {
    return i.Widget == FControle || i.Widget.isNull();
  });
  if (s.Inscrits.empty()) {
    delete s.InfoBulle;
    delete s.Image;
    delete gSouris;
    gSouris = nullptr;
  }
}

// ---- Drag image -----------------------------------------------------------------------------

TOFAffichage::TOFAffichage(QWidget* xParent) : QWidget(xParent) {
  // The pointer goes through the image to the chart or list under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(40, 40);
  hide();
}

TOFAffichage::~TOFAffichage() { ArreterSurveillance(); }

void TOFAffichage::SetOFPointe(TUnOF* xOF) {
  FOFPointe = xOF;
  // The planning hides the dragged order and leaves it out of its free-time computations
  // only once the drag has started; letting go of the order ends that at once.
  if (!xOF && FPlanning) FPlanning->SetOFGlisse(nullptr);
}

TPlanning* TOFAffichage::Planning() const { return FPlanning; }

void TOFAffichage::SetPlanning(TPlanning* xPlanning) {
  if (FPlanning == xPlanning) return;
  if (FPlanning) FPlanning->SetOFGlisse(nullptr);
  FPlanning = xPlanning;
}

TUnOF* TOFAffichage::Apercu() {
  if (!FApercu || FPlanningApercu != FPlanning) {
    FApercu.reset(FPlanning ? FPlanning->CreerOF() : new TUnOF);
    FPlanningApercu = FPlanning;
  }
  return FApercu.get();
}

void TOFAffichage::Attacher(QWidget* xControle) {
  if (parentWidget() == xControle) return;
  const bool visible = isVisible();
  setParent(xControle);
  setVisible(visible && xControle);
  if (xControle) raise();
}

void TOFAffichage::CommencerGlisser() {
  if (FGlisserEnCours) return;
  if (TraceActive()) EcrireTrace(QStringLiteral("?? Début de TOFAffichage.WMLButtonDown"));
  FGlisserEnCours = true;
  FSurveillance = true;
  FAccepte = false;
  FSource = parentWidget();
  if (FPlanning) FPlanning->SetOFGlisse(FOFPointe);
  qApp->installEventFilter(this);
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  if (TraceActive()) EcrireTrace(QStringLiteral("?? Fin de TOFAffichage.WMLButtonDown"));
}

bool TOFAffichage::Survoler(const QPoint& ptEcran) {
  if (!FGlisserEnCours) return false;
  QWidget* w = nullptr;
  ICibleGlisser* cible = Souris().CibleSous(ptEcran, &w);
  if (!cible || !w) {
    FAccepte = false;
    Mode = TModeImage::Ailleurs;
    hide();
  } else {
    const QPoint pt = w->mapFromGlobal(ptEcran);
    FAccepte = cible->DragOver(this, pt.x(), pt.y());
  }
  if (FGlisserEnCours)
    QGuiApplication::changeOverrideCursor(FAccepte ? Qt::ArrowCursor : Qt::ForbiddenCursor);
  return FAccepte;
}

void TOFAffichage::Deposer(const QPoint& ptEcran) {
  if (!FGlisserEnCours) return;
  const bool accepte = Survoler(ptEcran);
  QWidget* w = nullptr;
  ICibleGlisser* cible = accepte ? Souris().CibleSous(ptEcran, &w) : nullptr;
  // The drop may ask a question: its dialog takes the focus, which must not cancel the drag
  // that is being dropped.
  ArreterSurveillance();
  if (cible && w) {
    const QPoint pt = w->mapFromGlobal(ptEcran);
    cible->DragDrop(this, pt.x(), pt.y());
    FinGlisser(true);
  } else {
    FinGlisser(false);
  }
}

void TOFAffichage::Annuler() {
  if (!FGlisserEnCours) return;
  ArreterSurveillance();
  FinGlisser(false);
}

void TOFAffichage::Abandonner() {
  ArreterSurveillance();
  FGlisserEnCours = false;
  FOFPointe = nullptr;
  FPlanning = nullptr;
  FSource = nullptr;
  LigneOrigine = nullptr;
  AttenteOrigine = nullptr;
  hide();
  if (gSouris) {
    gSouris->Etat = TEtatSouris::Repos;
    gSouris->DepuisAttente = false;
  }
}

void TOFAffichage::ArreterSurveillance() {
  if (!FSurveillance) return;
  FSurveillance = false;
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
}

void TOFAffichage::FinGlisser(bool bDepose) {
  FGlisserEnCours = false;
  hide();
  TSouris& s = Souris();
  s.Etat = TEtatSouris::Repos;
  s.DepuisAttente = false;
  if (FPlanning) FPlanning->MarqueurDepot(0);
  if (!bDepose) {
    if (TraceActive()) EcrireTrace(QString::fromUtf8("TOFAffichage.DoEndDrag : déplacement annulé"));
    SetOFPointe(nullptr);
    if (LigneOrigine && FPlanning)
      FPlanning->RepeindreLigne(LigneOrigine->Code);
    else if (AttenteOrigine)
      AttenteOrigine->update();
  }
  if (FPlanning) FPlanning->Repeindre();
  FSource = nullptr;
}

bool TOFAffichage::TraiterSouris(QWidget* xControle, QMouseEvent* e) {
  Q_UNUSED(xControle);
  if (!FGlisserEnCours) return false;
  const QPoint ptEcran = e->globalPosition().toPoint();
  switch (e->type()) {
    case QEvent::MouseMove:
      // A move without the button: its release went elsewhere; the drag ends calmly.
      if (e->buttons() & Qt::LeftButton)
        Survoler(ptEcran);
      else
        Annuler();
      return true;
    case QEvent::MouseButtonRelease:
      if (e->button() == Qt::LeftButton) Deposer(ptEcran);
      return true;
    default:
      return true;  // other buttons wait for the end of the drag
  }
}

bool TOFAffichage::eventFilter(QObject* xObjet, QEvent* e) {
  if (!FGlisserEnCours) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Annuler();
        return true;
      }
      break;
    case QEvent::ApplicationDeactivate:
      Annuler();
      break;
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate: {
      // The control that holds the mouse, or its window, lost the user's attention: the
      // button's release will not reach us.
      QWidget* source = FSource;
      if (source && (xObjet == source || xObjet == source->window())) Annuler();
      break;
    }
    default:
      break;
  }
  return false;
}

void TOFAffichage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  switch (Mode) {
    case TModeImage::SurPlanning:
    case TModeImage::SurAttente: {
      if (!FOFPointe) {
        hide();
        return;
      }
      if (!SourisExiste()) return;
      for (const TSouris::TInscrit& i : Souris().Inscrits)
        if (i.Widget == parentWidget()) {
          i.Cible->DessinerImage(p, this);
          break;
        }
      break;
    }
    case TModeImage::Ailleurs:
      p.fillRect(rect(), Qt::white);
      p.setPen(Qt::black);
      p.drawLine(width() - 1, 0, width() - 1, height() - 1);
      break;
  }
}

void TOFAffichage::mousePressEvent(QMouseEvent* e) {
  if (TraceActive()) EcrireTrace(QStringLiteral("?? Début de TOFAffichage.WMLButtonDown"));
  QWidget::mousePressEvent(e);
  if (TraceActive()) EcrireTrace(QStringLiteral("?? Fin de TOFAffichage.WMLButtonDown"));
}

void TOFAffichage::mouseMoveEvent(QMouseEvent* e) {
  if (TraceActive()) EcrireTrace(QStringLiteral("BIZARRE : TOFAffichage.WMMouseMove"));
  QWidget::mouseMoveEvent(e);
}
