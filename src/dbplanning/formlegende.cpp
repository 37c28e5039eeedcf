/*
 * Paints the chart's legend onto TSurfaceLegende by calling TPlanning::DessinerLegende. It also
 * measures the height the entries need at a given width by calling the same drawing on a scratch
 * image. The window sizes itself from that measure whenever a chart is set.
 */
#include "dbplanning/formlegende.h"

#include <QPainter>
#include <QVBoxLayout>

#include "forms/fenetres.h"
#include "planning/widgets/planning.h"

TFormLegende* FormLegende = nullptr;

namespace {
constexpr int Marge = 10;
}  // namespace

TSurfaceLegende::TSurfaceLegende(QWidget* xParent) : QWidget(xParent) {
  setObjectName(QStringLiteral("SurfaceLegende"));
  setAutoFillBackground(true);
  QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
  politique.setHeightForWidth(true);
  setSizePolicy(politique);
}

void TSurfaceLegende::SetPlanning(TPlanning* xPlanning) {
  FPlanning = xPlanning;
  updateGeometry();
  update();
}

int TSurfaceLegende::heightForWidth(int iLargeur) const {
  // Without a chart the height is just the two margins.
  if (!FPlanning) return 2 * Marge;
  // The 1 x 1 image only gives the painter the font metrics. The 1 << 20 height leaves the entries
  // unlimited room, so the returned value is the height they really need.
  QImage mesure(1, 1, QImage::Format_RGB32);
  QPainter p(&mesure);
  p.setFont(font());
  return FPlanning->DessinerLegende(p, QRect(Marge, Marge, iLargeur - 2 * Marge, 1 << 20), false, false) +
         2 * Marge;
}

QSize TSurfaceLegende::sizeHint() const {
  return {TFormLegende::LargeurInitiale, heightForWidth(TFormLegende::LargeurInitiale)};
}

void TSurfaceLegende::paintEvent(QPaintEvent*) {
  if (!FPlanning) return;
  QPainter p(this);
  p.setFont(font());
  FPlanning->DessinerLegende(p, rect().adjusted(Marge, Marge, -Marge, -Marge), false);
}

TFormLegende::TFormLegende(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormLegende"));
  setWindowTitle(QStringLiteral("Légende"));
  SetLibereALaFermeture(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  Surface = new TSurfaceLegende(this);
  disposition->addWidget(Surface);
  // At creation no chart is set, so the height is just the margins until SetPlanning.
  resize(LargeurInitiale, Surface->heightForWidth(LargeurInitiale));
}

void TFormLegende::SetPlanning(TPlanning* xPlanning) {
  Surface->SetPlanning(xPlanning);
  // Keeps the current width and fits the height to the new chart's entries.
  resize(width(), Surface->heightForWidth(width()));
}

TFormLegende* AfficherLegende(TPlanning* xPlanning) {
  OuvreFiche(FormLegende);
  // The chart is set at every call, so reopening with another chart switches the legend to it.
  FormLegende->SetPlanning(xPlanning);
  return AfficheFiche(FormLegende);
}
