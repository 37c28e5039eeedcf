#pragma once
// Where the program finds and keeps its files. A copy run where it was built keeps them
// beside its executable: the default database, and the default-settings files read from
// there. An installed copy (its executable in <prefix>/bin, its data in
// <prefix>/share/vestrelle), or any copy whose folder the user may not write, keeps what it
// writes in the user's data folder (QStandardPaths::AppDataLocation) and reads the
// default-settings files from its executable's folder, then from the package's data folder.

#include <QString>

namespace Emplacements {

// The package's data folder, relative to the executable's folder.
inline constexpr const char* DossierPaquetRelatif = "../share/vestrelle";

// The executable's folder.
QString DossierProgramme();

// The package's data folder of the copy whose executable lies in chDossierProgramme.
QString DossierPaquet(const QString& chDossierProgramme);

// True when the executable's folder is where the program keeps what it writes: a folder the
// user may write, of a copy that is not installed (no package data folder beside it).
bool EcritAuPresDuProgramme(const QString& chDossierProgramme);

// The folder of the files the program writes for itself (the default database): the
// executable's folder when EcritAuPresDuProgramme, else the user's data folder, created
// when missing.
QString DossierDonnees(const QString& chDossierProgramme = DossierProgramme());

// The debug trace: "debug.txt" in the current directory when EcritAuPresDuProgramme, in
// the user's data folder otherwise (an installed program may be started from anywhere).
QString CheminTrace(const QString& chDossierProgramme = DossierProgramme());

// The plan changes kept when the program was stopped before they were saved (a terminate
// signal), to be offered back at the next start: in the user's data folder, whatever the
// copy, since they are this user's work. The folder is not made here.
QString CheminReprise();

// The default-settings file chNom: the one of the executable's folder, else the one of the
// package's data folder; the executable's folder's path when neither exists (an import
// then skips it).
QString FichierParDefaut(const QString& chNom, const QString& chDossierProgramme = DossierProgramme());

}  // namespace Emplacements
