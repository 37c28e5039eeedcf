// The embedded engine run in its shared-lock mode from a root of the project's own: how the
// root is assembled from the system's, and two processes working on one embedded file (the
// second one opens it while the first holds it, and its events reach the first).

#include "basetest.h"

#include "fb/ecouteurevenements.h"
#include "fb/moteurembarque.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

void Ecrire(const QString& chemin, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contenu);
}

// A system's root as the engine package lays it out, small.
class Racine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSysteme = FDir.filePath("systeme");
    FRacine = FDir.filePath("cache/vestrelle/firebird-3.0");
    for (const char* d : {"plugins", "lib", "UDF"}) QDir().mkpath(FSysteme + "/" + d);
    Ecrire(FSysteme + "/plugins/libEngine12.so", "moteur");
    Ecrire(FSysteme + "/firebird.msg", "messages");
    Ecrire(FSysteme + "/plugins.conf", "greffons");
    Ecrire(FSysteme + "/fbtrace.conf", "trace");
    Ecrire(FSysteme + "/intl/libfbintl.so", "jeux de caractères v1");
    Ecrire(FSysteme + "/intl/fbintl.conf", "intl_module = fbintl");
  }

  QTemporaryDir FDir;
  QString FSysteme, FRacine;
};

TEST_F(Racine, TheRootLinksTheSystemsEngineCopiesTheCharacterSetsAndSetsTheSharedMode) {
  MoteurEmbarque::AssemblerRacine(FRacine, FSysteme);
  for (const char* nom : {"firebird.msg", "plugins", "lib", "UDF", "plugins.conf", "fbtrace.conf"}) {
    const QFileInfo lien(FRacine + "/" + nom);
    EXPECT_TRUE(lien.isSymLink()) << nom;
    EXPECT_EQ(lien.symLinkTarget(), FSysteme + "/" + nom) << nom;
  }
  for (const char* nom : {"intl/libfbintl.so", "intl/fbintl.conf"}) {
    const QFileInfo copie(FRacine + "/" + nom);
    EXPECT_TRUE(copie.isFile() && !copie.isSymLink()) << nom;
    EXPECT_EQ(Lire(copie.filePath()), Lire(FSysteme + "/" + nom)) << nom;
  }
  const QByteArray conf = Lire(FRacine + "/firebird.conf");
  EXPECT_EQ(conf, MoteurEmbarque::ConfigurationMoteur());
  EXPECT_TRUE(conf.contains("\nServerMode = SuperClassic\n")) << conf.toStdString();
  EXPECT_TRUE(QFileInfo::exists(FRacine + "/databases.conf"));
  // Nothing left behind by the steps.
  EXPECT_TRUE(QDir(FRacine).entryList({"*provisoire*"}, QDir::AllEntries | QDir::System).isEmpty());
  EXPECT_TRUE(QDir(FRacine + "/intl").entryList({"*provisoire*"}, QDir::AllEntries).isEmpty());
}

// A new engine package, a root left by an older program: the next start puts it right.
TEST_F(Racine, WhatChangedOrWasSpoiltIsPutRightAtTheNextStart) {
  MoteurEmbarque::AssemblerRacine(FRacine, FSysteme);
  Ecrire(FSysteme + "/intl/libfbintl.so", "jeux de caractères v2, plus long");
  {  // a package's files carry the date they were built, not the date they were written
    QFile f(FSysteme + "/intl/libfbintl.so");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  }
  QFile::remove(FRacine + "/plugins");
  ASSERT_TRUE(QFile::link(FDir.filePath("ailleurs"), FRacine + "/plugins"));
  Ecrire(FRacine + "/firebird.conf", "ServerMode = Super\n");
  Ecrire(FRacine + "/databases.conf", "employe = /base/de/l/utilisateur.fdb\n");

  MoteurEmbarque::AssemblerRacine(FRacine, FSysteme);
  EXPECT_EQ(Lire(FRacine + "/intl/libfbintl.so"), QByteArray("jeux de caractères v2, plus long"));
  EXPECT_EQ(QFileInfo(FRacine + "/plugins").symLinkTarget(), FSysteme + "/plugins");
  EXPECT_EQ(Lire(FRacine + "/firebird.conf"), MoteurEmbarque::ConfigurationMoteur());
  // The aliases are the user's to keep.
  EXPECT_EQ(Lire(FRacine + "/databases.conf"), QByteArray("employe = /base/de/l/utilisateur.fdb\n"));
}

TEST_F(Racine, WithoutTheEngineTheRootIsRefusedWithItsReason) {
  try {
    MoteurEmbarque::AssemblerRacine(FRacine, FDir.filePath("absent"));
    FAIL() << "no engine, no root";
  } catch (const EErreur& e) {
    EXPECT_TRUE(e.Message().contains(FDir.filePath("absent"))) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(FRacine + "/firebird.conf"));
}

// This process and a second one on one embedded file, as two instances of the program.
class DeuxProcessus : public BaseTest {};

TEST_F(DeuxProcessus, TheSecondProcessOpensTheHeldFileAndItsEventsReachTheFirst) {
  if (MoteurEmbarque::Racine().isEmpty())
    GTEST_SKIP() << "FIREBIRD was set by whoever started the tests: "
                 << qEnvironmentVariable("FIREBIRD").toStdString();
  EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), MoteurEmbarque::Racine());
  EXPECT_TRUE(MoteurEmbarque::ErreurPreparation().isEmpty()) << MoteurEmbarque::ErreurPreparation().toStdString();

  TEcouteurEvenements ecouteur;
  QStringList recus;
  ecouteur.SetDatabase(&FCnx);
  ecouteur.SetEvents({"SP_PLANNIFICATION"});
  QObject::connect(&ecouteur, &TEcouteurEvenements::EventAlert, [&](const QString& n) { recus << n; });
  ecouteur.RegisterEvents();
  ASSERT_TRUE(FCnx.Connected());

  QProcess autre;
  autre.start(FB_POSTEUR, {FChemin, "inutile", "commit:SP_PLANNIFICATION"});
  ASSERT_TRUE(autre.waitForFinished(30000));
  ASSERT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
  ASSERT_TRUE(Attendre([&] { return !recus.isEmpty(); }, 10000)) << "the other process's event never came";
  EXPECT_EQ(recus, QStringList({"SP_PLANNIFICATION"}));
  ecouteur.UnRegisterEvents();
}

}  // namespace
