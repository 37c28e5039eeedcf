#pragma once
// The version and copyright shown by the splash and the about window. The numbers come from
// the build (the project's version and build number), as a version resource would give them.
#include <QString>

struct TVersionProgramme {
  int Majeure = 0, Mineure = 0, Revision = 0, Construction = 0;
};

TVersionProgramme VersionProgramme();

// major + "." (left out when major <= 0), then minor, release and build on two digits at
// least, separated by "."; "Béta : " in front when major and minor are both 0.
// 1.0.0.38 gives "1.00.00.38", 0.0.2.3 gives "Béta : 00.02.03".
QString TexteVersion(const TVersionProgramme& v);

// The build's legal copyright when it says something (more than 11 characters), else ours.
QString LigneCopyright(const QString& chCopyrightConstruit);
QString LigneCopyright();
