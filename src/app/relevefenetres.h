#pragma once
// A test mode of the real program, as VESTRELLE_CAPTURE is: with
// VESTRELLE_RELEVE_FENETRES=file.json the program, once the planning is shown and loaded and
// the window manager has framed its windows, writes the places of the main window, the
// planning, the waiting list and the toolbar (frames and client areas, in screen pixels)
// with the screen's work area to the file, then quits as a user quits: "&Quitter" of the
// main window, answered "&Oui". The arrangement tests read the file from outside.
#include <QJsonObject>
#include <QString>

// What the file holds, made of the windows as they are now.
QJsonObject ReleveFenetres();
// Arms the mode: a timer watches for the planning and does the rest.
void PrepareReleveFenetres(const QString& chFichier);
