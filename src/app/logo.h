#pragma once
// The product's picture "LOGO", drawn from its vector source at the size asked.
#include <QPixmap>

// Ratio kept, centred on a white ground of the given size; a null pixmap when the picture
// cannot be read.
QPixmap ImageLogo(const QSize& taille, qreal rRatioPixels = 1.0);
