#pragma once
// How the embedded engine is configured. Out of the box the engine loaded in-process opens
// a local file for its process alone: a second program on the same file is refused
// ("Database already opened with engine instance, incompatible with current"). Run in the
// shared-lock mode (ServerMode = SuperClassic), every process of the machine opens the file
// together, and the database events reach all of them, as on a server.
//
// The engine reads its mode from the firebird.conf of its root folder, named by the
// environment variable FIREBIRD when the client library first loads it; the system's root
// is never changed. The program assembles a root of its own, in the user's cache folder:
// its firebird.conf, links to the system's engine, messages and plugins, and a copy of
// the character sets module (the engine only loads that one from really inside its root).

#include <QString>

namespace MoteurEmbarque {

// The mode every program of the project runs the embedded engine in.
inline constexpr const char* ModeServeur = "SuperClassic";

// Points FIREBIRD at the project's root, made or brought up to date first, unless FIREBIRD
// is set already (a root chosen by whoever started the program is kept). Done once per
// process, before the client library is first used; later calls do nothing. When the root
// cannot be made, the engine runs on the system's configuration (one process per file) and
// ErreurPreparation() says why.
void Preparer();

// The root the engine runs on (empty when FIREBIRD was not set by Preparer and the
// system's configuration applies).
QString Racine();

// Why the project's root could not be used, empty when it is.
QString ErreurPreparation();

// The text of the project's firebird.conf.
QByteArray ConfigurationMoteur();

// Makes or brings up to date the root chDossier from the system's root chRacineSysteme;
// throws EErreur naming what could not be done. Safe when several processes do it at once.
void AssemblerRacine(const QString& chDossier, const QString& chRacineSysteme);

}  // namespace MoteurEmbarque
