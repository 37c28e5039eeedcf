#include "fb/moteurembarque.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "base/erreur.h"

#ifndef VESTRELLE_FIREBIRD_RACINE_SYSTEME
#define VESTRELLE_FIREBIRD_RACINE_SYSTEME "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace MoteurEmbarque {

namespace {

// What the engine finds in its root and takes from the system's as it is.
const char* const ElementsLies[] = {"firebird.msg", "plugins", "lib", "UDF", "plugins.conf", "fbtrace.conf"};
// The character sets module and its description: the engine resolves the module's path and
// refuses it outside its root, so these are copies.
const char* const DossierIntl = "intl";
const char* const ElementsCopies[] = {"libfbintl.so", "fbintl.conf"};

QString gRacine;
QString gErreur;

// Below the user's cache folder; the engine's major version in the name, so that another
// engine gets a root of its own.
QString DossierRacine() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/vestrelle/firebird-3.0");
}

// A name beside chCible that no other process uses at the same moment.
QString NomProvisoire(const QString& chCible) {
  static std::atomic<int> compteur{0};
  return chCible + QStringLiteral(".%1-%2.provisoire").arg(::getpid()).arg(++compteur);
}

// Puts chProvisoire in place of chCible in one step: a process starting meanwhile sees the
// old one or the new one, never none.
void Remplacer(const QString& chProvisoire, const QString& chCible) {
  if (std::rename(QFile::encodeName(chProvisoire).constData(), QFile::encodeName(chCible).constData()) != 0) {
    const QString raison = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(chProvisoire);
    throw EErreur(QStringLiteral("Impossible de mettre en place %1 : %2.").arg(chCible, raison));
  }
}

void Lier(const QString& chSource, const QString& chLien) {
  if (QFileInfo(chLien).symLinkTarget() == chSource) return;
  const QString provisoire = NomProvisoire(chLien);
  if (!QFile::link(chSource, provisoire))
    throw EErreur(QStringLiteral("Impossible de créer le lien %1 vers %2.").arg(chLien, chSource));
  Remplacer(provisoire, chLien);
}

// Copied again whenever the system's file changes (a new engine package): same size and
// same date as the source mean the same file.
void Copier(const QString& chSource, const QString& chCopie) {
  const QFileInfo source(chSource);
  const QFileInfo copie(chCopie);
  if (copie.exists() && !copie.isSymLink() && copie.size() == source.size() &&
      copie.lastModified() == source.lastModified())
    return;
  const QString provisoire = NomProvisoire(chCopie);
  if (!QFile::copy(chSource, provisoire))
    throw EErreur(QStringLiteral("Impossible de copier %1 dans %2.").arg(chSource, chCopie));
  QFile f(provisoire);
  if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(source.lastModified(), QFileDevice::FileModificationTime)) {
    f.remove();
    throw EErreur(QStringLiteral("Impossible de dater la copie %1.").arg(chCopie));
  }
  f.close();
  Remplacer(provisoire, chCopie);
}

void Ecrire(const QString& chFichier, const QByteArray& contenu) {
  QFile existant(chFichier);
  if (existant.open(QIODevice::ReadOnly) && existant.readAll() == contenu) return;
  existant.close();
  QSaveFile f(chFichier);
  if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
    throw EErreur(QStringLiteral("Impossible d'écrire %1 : %2.").arg(chFichier, f.errorString()));
}

void CreerDossier(const QString& chDossier) {
  if (!QDir().mkpath(chDossier)) throw EErreur(QStringLiteral("Impossible de créer le dossier %1.").arg(chDossier));
}

}  // namespace

QByteArray ConfigurationMoteur() {
  return QByteArrayLiteral(
             "# The embedded engine of Vestrelle, rewritten by the program at each start.\n"
             "# Shared locks: every process of the machine may open the same database file.\n"
             "ServerMode = ") +
         ModeServeur + '\n';
}

void AssemblerRacine(const QString& chDossier, const QString& chRacineSysteme) {
  const QDir systeme(chRacineSysteme);
  if (!QFileInfo::exists(systeme.filePath(QStringLiteral("plugins"))))
    throw EErreur(QStringLiteral("Le moteur de base de données embarqué est introuvable dans %1.").arg(chRacineSysteme));
  const QDir racine(chDossier);
  CreerDossier(racine.filePath(QString::fromLatin1(DossierIntl)));
  for (const char* chNom : ElementsLies) {
    const QString source = systeme.filePath(QString::fromLatin1(chNom));
    if (QFileInfo::exists(source)) Lier(source, racine.filePath(QString::fromLatin1(chNom)));
  }
  const QDir intlSysteme(systeme.filePath(QString::fromLatin1(DossierIntl)));
  const QDir intl(racine.filePath(QString::fromLatin1(DossierIntl)));
  for (const char* chNom : ElementsCopies)
    Copier(intlSysteme.filePath(QString::fromLatin1(chNom)), intl.filePath(QString::fromLatin1(chNom)));
  // No aliases: the program names its databases by their paths.
  const QString alias = racine.filePath(QStringLiteral("databases.conf"));
  if (!QFileInfo::exists(alias)) Ecrire(alias, {});
  Ecrire(racine.filePath(QStringLiteral("firebird.conf")), ConfigurationMoteur());
}

void Preparer() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;
    const QString dossier = DossierRacine();
    try {
      AssemblerRacine(dossier, QStringLiteral(VESTRELLE_FIREBIRD_RACINE_SYSTEME));
      gRacine = QFileInfo(dossier).canonicalFilePath();
      qputenv("FIREBIRD", QFile::encodeName(gRacine));
    } catch (const EErreur& e) {
      gErreur = e.Message();
      // Not fatal: a single program still opens its database.
      std::fprintf(stderr, "Moteur embarqué : %s Une base locale ne s'ouvrira que dans un programme à la fois.\n",
                   e.Message().toUtf8().constData());
    }
  });
}

QString Racine() { return gRacine; }

QString ErreurPreparation() { return gErreur; }

}  // namespace MoteurEmbarque
