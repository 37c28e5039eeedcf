#pragma once
// The weekly calendar of a line: its change points (weekday, time, state) repeated every week.

#include <QString>

class QWidget;
class TFormCalendrier;

// The screen while it is open (cleared when it closes and frees itself).
extern TFormCalendrier* FormCalendrier;

// Shows the weekly calendar of line iPoste, creating the screen when needed. A line not
// saved yet (number 0) beeps and the screen keeps the rows of the line it showed; the
// caption names chNomPoste in either case.
void OuvreFormCalendrier(int iPoste, const QString& chNomPoste, QWidget* xProprietaire = nullptr);
