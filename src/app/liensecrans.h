#pragma once
// The data screens and the planning windows ask things of each other through hooks, since
// neither layer sees the other: they are joined here, in the one layer that sees both.

#include <QStringList>
#include <functional>

// Fills the hooks of both sides; modeVerrouille answers whether the application is in
// locked mode (the main window holds it).
void InscritLiensEcrans(std::function<bool()> modeVerrouille);
// Empties them again (the main window goes before the screens and the planning).
void DesinscritLiensEcrans();

// The links between windows that a complete start-up sets, by name ("LiensPlanning.EditerOF"):
// those of the planning window, of the data screens, of the toolbar and of the data module
// (the last two while they exist). An unset link would silently take a feature away.
QStringList LiensManquants();
// Throws EErreur naming every link LiensManquants finds unset.
void VerifieLiens();
