#include "app/logo.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in this static library: their resource is registered on first use.
static void InitialiserRessourcesApp() { Q_INIT_RESOURCE(app); }

QPixmap ImageLogo(const QSize& taille, qreal rRatioPixels) {
  static const bool bRessources = (InitialiserRessourcesApp(), true);
  Q_UNUSED(bRessources);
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
