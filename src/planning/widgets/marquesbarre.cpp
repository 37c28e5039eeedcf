#include "planning/widgets/marquesbarre.h"

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace MarquesBarre {

namespace {
// Half white over the bar: its colours lightened the way the calendar lightens a slot.
const QColor kVoile(255, 255, 255, 128);
constexpr int kCoteHachure = 8;

// Diagonal lines in the colour, transparent between them. An image of our own, like the
// calendar's patterns, so that the hatching follows the painter's brush origin at every
// pixel ratio (the chart anchors it on the dates: a scrolled image matches a fresh one).
QBrush BrosseHachure(const QColor& c) {
  static QHash<QRgb, QBrush> brosses;
  const QRgb cle = c.rgba();
  if (auto it = brosses.constFind(cle); it != brosses.constEnd()) return *it;
  QImage motif(kCoteHachure, kCoteHachure, QImage::Format_ARGB32_Premultiplied);
  motif.fill(Qt::transparent);
  for (int y = 0; y < kCoteHachure; ++y)
    for (int x = 0; x < kCoteHachure; ++x)
      if ((x + y) % 4 == 3) motif.setPixelColor(x, y, c);
  return *brosses.insert(cle, QBrush(motif));
}
}  // namespace

int HauteurMarqueur(int iHauteurRang, double dEchelleY) {
  const int mini = std::max(1, qRound(HauteurMarqueurMin * dEchelleY));
  const int maxi = std::max(mini, qRound(HauteurMarqueurMax * dEchelleY));
  return std::clamp(iHauteurRang / 2, mini, maxi);
}

void DessinerMarqueurRetard(QPainter& p, int xFin, int yHaut, int iHauteur, int iDemiLargeur,
                            const QColor& c) {
  const int h = std::max(1, iHauteur);
  const int x = xFin - 1;
  const QPolygon triangle({QPoint(x - iDemiLargeur, yHaut), QPoint(x + iDemiLargeur, yHaut),
                           QPoint(x, yHaut + h - 1)});
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::black);
  p.setBrush(c);
  p.drawPolygon(triangle);
  p.restore();
}

void DessinerTempsFerme(QPainter& p, const QRect& r, bool bFerme, bool bPeriode,
                        const QColor& cPeriode) {
  if (r.isEmpty()) return;
  if (bFerme) p.fillRect(r, kVoile);
  if (bPeriode) p.fillRect(r, BrosseHachure(cPeriode));
}

}  // namespace MarquesBarre
