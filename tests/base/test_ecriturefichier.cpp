// Files the user names are replaced only when they are regular files: never through a
// symbolic link (that would replace what it points to), never a folder, a device or a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/ecriturefichier.h"
#include "base/erreur.h"

namespace {

QByteArray Lire(const QString& chFichier) {
  QFile f(chFichier);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

void Ecrire(const QString& chFichier, const QByteArray& octets) {
  QFile f(chFichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(octets);
}

TEST(EcritureFichier, SeulUnFichierOrdinaireEstRemplace) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QDir d(dossier.path());
  const QString autre = d.filePath("autre.pdf");  // another user's file, pointed to by a link
  Ecrire(autre, "autre");
  ASSERT_TRUE(QFile::link(autre, d.filePath("lien.pdf")));
  ASSERT_TRUE(QFile::link(d.filePath("nulle-part.pdf"), d.filePath("lien-perdu.pdf")));
  ASSERT_TRUE(d.mkdir("dossier.pdf"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("tube.pdf")).constData(), 0600), 0);
  Ecrire(d.filePath("ancien.pdf"), "ancien");

  struct Cas {
    const char* nom;
    const char* raison;  // start of the refusal; empty: written
  } cas[] = {
      {"nouveau.pdf", ""},
      {"ancien.pdf", ""},
      {"lien.pdf", "C'est un lien symbolique"},
      {"lien-perdu.pdf", "C'est un lien symbolique"},
      {"dossier.pdf", "C'est un dossier"},
      {"tube.pdf", "Ce n'est pas un fichier ordinaire"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString chFichier = d.filePath(QString::fromUtf8(c.nom));
    const QString raison = QString::fromUtf8(c.raison);
    const QString refus = RefusCibleEcriture(chFichier);
    EXPECT_TRUE(raison.isEmpty() ? refus.isEmpty() : refus.startsWith(raison)) << refus.toStdString();
    try {
      EcrireFichier(chFichier, [](QIODevice& f) { f.write("nouveau"); });
      EXPECT_TRUE(raison.isEmpty());
      EXPECT_EQ(Lire(chFichier), QByteArray("nouveau"));
    } catch (const EErreur& e) {
      EXPECT_FALSE(raison.isEmpty()) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible d'enregistrer le fichier : ") +
                                         QString::fromUtf8(c.nom) + QStringLiteral("\n") + raison))
          << e.Message().toStdString();
    }
  }
  // What the links point to is untouched, the links and the pipe are still there.
  EXPECT_EQ(Lire(autre), QByteArray("autre"));
  EXPECT_TRUE(QFileInfo(d.filePath("lien.pdf")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(d.filePath("nulle-part.pdf")));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(d.filePath("tube.pdf")).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // No temporary file left behind.
  const QStringList restes = d.entryList(QDir::Files | QDir::System | QDir::Hidden);
  EXPECT_EQ(restes.size(), 6) << restes.join(' ').toStdString();
}

// Run as root, a link to a device replaced the device node itself.
TEST(EcritureFichier, UnLienVersUnPeripheriqueNeLeRemplacePas) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString lien = QDir(dossier.path()).filePath("plan.pdf");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), lien));
  EXPECT_THROW(EcrireFichier(lien, [](QIODevice& f) { f.write("x"); }), EErreur);
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // A device named directly is refused as well.
  EXPECT_FALSE(RefusCibleEcriture(QStringLiteral("/dev/null")).isEmpty());
}

}  // namespace
