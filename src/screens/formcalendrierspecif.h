#pragma once
// The special calendar of a line: dated periods that override its weekly calendar.

#include <QString>

class QWidget;
class TFormCalendrierSpecif;

// The screen while it is open (cleared when it closes and frees itself).
extern TFormCalendrierSpecif* FormCalendrierSpecif;

// Shows the special calendar of line iPoste, creating the screen when needed. A line not
// saved yet (number 0) beeps and the screen keeps the rows of the line it showed; the
// caption names chNomPoste in either case.
void OuvreFormCalendrierSpecif(int iPoste, const QString& chNomPoste,
                               QWidget* xProprietaire = nullptr);
