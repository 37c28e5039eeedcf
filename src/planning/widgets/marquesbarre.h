#pragma once
// What a bar shows beyond its phases: the marker of a late order and the closed time it
// spans. The chart draws them with these, and so does the legend's swatch of each, so that
// both look the same wherever they are drawn (screen, legend, printed page).

#include <QColor>
#include <QRect>

class QPainter;

namespace MarquesBarre {

// The late marker: a triangle pointing down onto the bar's end, of a fixed size so that it
// shows whatever the zoom, even over a bar a pixel wide. Sizes at 96 dots per inch.
constexpr int DemiLargeurMarqueur = 4;
constexpr int HauteurMarqueurMax = 7;
constexpr int HauteurMarqueurMin = 2;
// Candidate colours of the marker, the first one free of the phases' and trials' colours
// taken (0x00BBGGRR): magenta, orange, cyan.
constexpr unsigned CouleursMarqueur[] = {0xFF00FF, 0x0080FF, 0xFFFF00};

// Height of the marker over a row of iHauteurRang pixels, at the page's vertical scale.
int HauteurMarqueur(int iHauteurRang, double dEchelleY = 1.0);
// The marker over the column xFin - 1 (a bar's last), from yHaut down iHauteur rows,
// iDemiLargeur columns each side; a black outline keeps it apart from any bar and any
// background.
void DessinerMarqueurRetard(QPainter& p, int xFin, int yHaut, int iHauteur, int iDemiLargeur,
                            const QColor& c);

// Closed time over the part r of a bar: lightened when the line does not work; a special
// period (holiday, leave, maintenance) is hatched in its colour as well.
void DessinerTempsFerme(QPainter& p, const QRect& r, bool bFerme, bool bPeriode,
                        const QColor& cPeriode);

}  // namespace MarquesBarre
