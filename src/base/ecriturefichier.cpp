#include "base/ecriturefichier.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/erreur.h"

QString RefusCibleEcriture(const QString& chFichier) {
  // The name itself, not what it points to: lstat.
  struct stat st {};
  if (::lstat(QFile::encodeName(chFichier).constData(), &st) != 0) return {};  // not there yet
  if (S_ISLNK(st.st_mode))
    return QStringLiteral("C'est un lien symbolique : l'enregistrer remplacerait le fichier vers lequel il "
                          "pointe. Choisissez un autre nom, ou le fichier pointé lui-même.");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("C'est un dossier : choisissez un nom de fichier.");
  if (!S_ISREG(st.st_mode))
    return QStringLiteral("Ce n'est pas un fichier ordinaire (périphérique, tube...) : choisissez un autre nom.");
  return {};
}

void EcrireFichier(const QString& chFichier, const std::function<void(QIODevice&)>& ecrire) {
  const auto echec = [&chFichier](const QString& chRaison) {
    return EErreur(QStringLiteral("Impossible d'enregistrer le fichier : %1\n%2")
                       .arg(QFileInfo(chFichier).fileName(), chRaison));
  };
  const auto verifierCible = [&] {
    const QString refus = RefusCibleEcriture(chFichier);
    if (!refus.isEmpty()) throw echec(refus);
  };
  verifierCible();
  QSaveFile fichier(chFichier);
  if (!fichier.open(QIODevice::WriteOnly)) throw echec(fichier.errorString());
  ecrire(fichier);  // on an exception the temporary file is removed with fichier
  // The name may have been replaced while the file was being written.
  verifierCible();
  if (!fichier.commit()) throw echec(fichier.errorString());
}
