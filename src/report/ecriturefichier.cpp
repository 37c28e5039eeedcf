#include "report/ecriturefichier_p.h"

#include <QFileInfo>
#include <QSaveFile>

#include "base/erreur.h"

void EcrireFichier(const QString& chFichier, const std::function<void(QIODevice&)>& ecrire) {
  const auto echec = [&chFichier](const QString& chRaison) {
    return EErreur(QStringLiteral("Impossible d'enregistrer le fichier : %1\n%2")
                       .arg(QFileInfo(chFichier).fileName(), chRaison));
  };
  QSaveFile fichier(chFichier);
  // A folder given as the file name would otherwise be reported only at the commit.
  if (QFileInfo(chFichier).isDir()) throw echec(QStringLiteral("C'est un dossier."));
  if (!fichier.open(QIODevice::WriteOnly)) throw echec(fichier.errorString());
  ecrire(fichier);  // on an exception the temporary file is removed with fichier
  if (!fichier.commit()) throw echec(fichier.errorString());
}
