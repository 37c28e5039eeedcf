#pragma once
// The product's picture "LOGO", drawn from its vector source at the size asked.
#include <QPixmap>

// Registers the application's pictures (LOGO and the main window's buttons), which live in
// this static library; runs once, whoever asks first.
void InitialiseRessourcesApp();

// Ratio kept, centred on a white ground of the given size; a null pixmap when the picture
// cannot be read.
QPixmap ImageLogo(const QSize& taille, qreal rRatioPixels = 1.0);
