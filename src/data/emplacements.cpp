#include "data/emplacements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Emplacements {

namespace {

const char* const NomTrace = "debug.txt";

QString DossierUtilisateur() {
  const QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dossier);  // a failure shows when the file itself cannot be written
  return dossier;
}

}  // namespace

QString DossierProgramme() { return QCoreApplication::applicationDirPath(); }

QString DossierPaquet(const QString& chDossierProgramme) {
  return QDir::cleanPath(QDir(chDossierProgramme).filePath(QString::fromLatin1(DossierPaquetRelatif)));
}

bool EcritAuPresDuProgramme(const QString& chDossierProgramme) {
  // Checked on the folder itself: root may write anywhere, yet an installed copy run by
  // root must not fill /usr/bin.
  if (QFileInfo(DossierPaquet(chDossierProgramme)).isDir()) return false;
  return QFileInfo(chDossierProgramme).isWritable();
}

QString DossierDonnees(const QString& chDossierProgramme) {
  return EcritAuPresDuProgramme(chDossierProgramme) ? chDossierProgramme : DossierUtilisateur();
}

QString CheminTrace(const QString& chDossierProgramme) {
  if (EcritAuPresDuProgramme(chDossierProgramme)) return QString::fromLatin1(NomTrace);
  return QDir(DossierUtilisateur()).filePath(QString::fromLatin1(NomTrace));
}

QString CheminReprise() {
  // Asked at every opening of the planning: the folder is made by whoever writes the file.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("planning-non-enregistre.json"));
}

QString FichierParDefaut(const QString& chNom, const QString& chDossierProgramme) {
  const QString aCote = QDir(chDossierProgramme).filePath(chNom);
  if (QFileInfo::exists(aCote)) return aCote;
  const QString duPaquet = QDir(DossierPaquet(chDossierProgramme)).filePath(chNom);
  return QFileInfo::exists(duPaquet) ? duPaquet : aCote;
}

}  // namespace Emplacements
