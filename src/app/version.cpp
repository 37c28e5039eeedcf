#include "app/version.h"

#ifndef VESTRELLE_VERSION_MAJEURE
#define VESTRELLE_VERSION_MAJEURE 0
#define VESTRELLE_VERSION_MINEURE 0
#define VESTRELLE_VERSION_REVISION 0
#define VESTRELLE_VERSION_CONSTRUCTION 0
#endif
#ifndef VESTRELLE_COPYRIGHT
#define VESTRELLE_COPYRIGHT ""
#endif

namespace {
// A copyright of 11 characters or fewer is a placeholder left in the build, not a notice.
constexpr int LongueurMiniCopyright = 11;
const QString CopyrightParDefaut =
    QStringLiteral("Copyright \u00A9 Vurt - Tous droits r\u00E9serv\u00E9s");

// Pads to two digits only: 7 gives "07", while 123 stays "123".
QString DeuxChiffres(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

TVersionProgramme VersionProgramme() {
  return {VESTRELLE_VERSION_MAJEURE, VESTRELLE_VERSION_MINEURE, VESTRELLE_VERSION_REVISION,
          VESTRELLE_VERSION_CONSTRUCTION};
}

QString TexteVersion(const TVersionProgramme& v) {
  QString texte;
  if (v.Majeure > 0) texte = QString::number(v.Majeure) + QLatin1Char('.');
  texte += DeuxChiffres(v.Mineure) + QLatin1Char('.') + DeuxChiffres(v.Revision) +
           QLatin1Char('.') + DeuxChiffres(v.Construction);
  if (v.Majeure == 0 && v.Mineure == 0) texte = QStringLiteral("B\u00E9ta : ") + texte;
  return texte;
}

QString LigneCopyright(const QString& chCopyrightConstruit) {
  return chCopyrightConstruit.size() > LongueurMiniCopyright ? chCopyrightConstruit
                                                              : CopyrightParDefaut;
}

QString LigneCopyright() { return LigneCopyright(QString::fromUtf8(VESTRELLE_COPYRIGHT)); }
