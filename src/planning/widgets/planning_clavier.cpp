// The chart at the keyboard: the arrows move the view as the scroll bars' arrows do, Page Up
// and Page Down by a page of lines, Home brings the present moment to the middle. Keys the
// chart does not use go on to its window (the planning's shortcuts live there).

#include <QKeyEvent>
#include <algorithm>

#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"

namespace {

// Moves bar by iDelta within its range; true when it moved.
bool Deplacer(TMonScrollBar* bar, int iDelta) {
  if (!bar->isEnabled()) return false;
  const int avant = bar->Position();
  bar->SetPosition(std::clamp(avant + iDelta, bar->Min(), std::max(bar->Min(), bar->Max())));
  return bar->Position() != avant;
}

}  // namespace

void TPlanning::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Left: Deplacer(FBarreHor, -FBarreHor->SmallChange()); break;
    case Qt::Key_Right: Deplacer(FBarreHor, FBarreHor->SmallChange()); break;
    case Qt::Key_Up: Deplacer(FBarreVert, -FBarreVert->SmallChange()); break;
    case Qt::Key_Down: Deplacer(FBarreVert, FBarreVert->SmallChange()); break;
    case Qt::Key_PageUp: Deplacer(FBarreVert, -FBarreVert->LargeChange()); break;
    case Qt::Key_PageDown: Deplacer(FBarreVert, FBarreVert->LargeChange()); break;
    case Qt::Key_Home:
      CentrerSurDate(DateHeure::Maintenant());
      RepeindreTout();
      break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}
