// Where the program keeps and finds its files: beside the executable of a copy run where it
// was built, in the user's data folder for an installed copy; the default-settings files
// from the executable's folder, then from the package's data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "data/emplacements.h"
#include "data/fichierreg.h"

namespace {

class Emplacements_ : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FAncien = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.filePath("donnees-utilisateur")));
    FConstruit = FDir.filePath("build/src/app");
    FInstalle = FDir.filePath("usr/bin");
    FPaquet = FDir.filePath("usr/share/vestrelle");
    for (const QString& d : {FConstruit, FInstalle, FPaquet}) QDir().mkpath(d);
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", FAncien); }

  void Poser(const QString& chDossier, const QString& chNom) {
    QFile f(QDir(chDossier).filePath(chNom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir FDir;
  QByteArray FAncien;
  QString FConstruit, FInstalle, FPaquet;
};

TEST_F(Emplacements_, ACopyRunWhereItWasBuiltKeepsItsFilesBesideItsExecutable) {
  EXPECT_TRUE(Emplacements::EcritAuPresDuProgramme(FConstruit));
  EXPECT_EQ(Emplacements::DossierDonnees(FConstruit), FConstruit);
  EXPECT_EQ(Emplacements::CheminTrace(FConstruit), QString("debug.txt"));
  EXPECT_FALSE(QDir(FDir.filePath("donnees-utilisateur")).exists()) << "nothing made for the user";
}

TEST_F(Emplacements_, AnInstalledCopyKeepsItsFilesInTheUsersDataFolder) {
  // Even when the folder is writable (root runs it): /usr/bin is no place for a database.
  EXPECT_EQ(Emplacements::DossierPaquet(FInstalle), FPaquet);
  EXPECT_FALSE(Emplacements::EcritAuPresDuProgramme(FInstalle));
  const QString utilisateur = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  EXPECT_TRUE(utilisateur.startsWith(FDir.filePath("donnees-utilisateur"))) << utilisateur.toStdString();
  EXPECT_EQ(Emplacements::DossierDonnees(FInstalle), utilisateur);
  EXPECT_TRUE(QDir(utilisateur).exists());
  EXPECT_EQ(Emplacements::CheminTrace(FInstalle), utilisateur + "/debug.txt");
}

TEST_F(Emplacements_, DefaultSettingsFilesComeFromBesideTheExecutableThenFromThePackage) {
  const struct {
    const char* nom;
    bool bACote, bPaquet;
    bool bAttenduACote;  // else the package's
  } cas[] = {
      {"les-deux.reg", true, true, true},
      {"a-cote.reg", true, false, true},
      {"paquet.reg", false, true, false},
      // Neither: the path beside the executable, which the import skips.
      {"aucun.reg", false, false, true},
  };
  for (const auto& c : cas) {
    if (c.bACote) Poser(FInstalle, c.nom);
    if (c.bPaquet) Poser(FPaquet, c.nom);
    EXPECT_EQ(Emplacements::FichierParDefaut(c.nom, FInstalle),
              QDir(c.bAttenduACote ? FInstalle : FPaquet).filePath(c.nom))
        << c.nom;
  }
  // A copy run where it was built has no package folder: only its own folder counts.
  EXPECT_EQ(Emplacements::FichierParDefaut("paquet.reg", FConstruit), QDir(FConstruit).filePath("paquet.reg"));
}

// The default-settings file the package installs is read by the program's own reader.
TEST(EmplacementsPaquet, TheShippedDefaultSettingsFileReadsWithoutError) {
  QFile f(VESTRELLE_REG_PAQUET);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_NO_THROW(FichierReg::Analyse(f.readAll(), f.fileName()));
}

}  // namespace
