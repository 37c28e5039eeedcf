/*
 * Registers the application's resources once, then renders the vector logo, centred with its ratio
 * kept, onto a white pixmap.
 */
#include "app/logo.h"

#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace: the resource's registration function is a global one.
static void EnregistreRessourcesApp() { Q_INIT_RESOURCE(app); }

void InitialiseRessourcesApp() {
  // The static is initialised on the first call only, so registration happens once.
  static const bool bFait = (EnregistreRessourcesApp(), true);
  Q_UNUSED(bFait);
}

QPixmap ImageLogo(const QSize& taille, qreal rRatioPixels) {
  InitialiseRessourcesApp();
  QSvgRenderer logo(QStringLiteral(":/app/LOGO.svg"));
  if (!logo.isValid()) return {};
  QPixmap image(taille * rRatioPixels);
  image.setDevicePixelRatio(rRatioPixels);
  image.fill(Qt::white);
  QPainter p(&image);
  QSizeF place = logo.defaultSize();
  place.scale(taille, Qt::KeepAspectRatio);
  // A 200×100 logo asked at 100×100 scales to 100×50 and is drawn 25 pixels down.
  logo.render(&p, QRectF(QPointF((taille.width() - place.width()) / 2,
                                 (taille.height() - place.height()) / 2),
                         place));
  return image;
}
