#include "app/logo.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap ImageLogo(const QSize& taille, qreal rRatioPixels) {
  QSvgRenderer logo(QStringLiteral(":/app/LOGO.svg"));
  if (!logo.isValid()) return {};
  QPixmap image(taille * rRatioPixels);
  image.setDevicePixelRatio(rRatioPixels);
  image.fill(Qt::white);
  QPainter p(&image);
  QSizeF place = logo.defaultSize();
  place.scale(taille, Qt::KeepAspectRatio);
  logo.render(&p, QRectF(QPointF((taille.width() - place.width()) / 2,
                                 (taille.height() - place.height()) / 2),
                         place));
  return image;
}
