// One instance per settings store. The test is the first instance; the program itself,
// started as a second process on the same store, brings the first forward and ends before
// showing or reading anything.
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTest>

#include "app/instanceunique.h"
#include "appli.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

class InstanceUnique : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
  }
};

TEST_F(InstanceUnique, LaSecondeActiveLaPremiereEtSArrete) {
  TInstanceUnique premiere(TInstanceUnique::NomParDefaut());
  ASSERT_TRUE(premiere.Ecoute(true));
  int iActivations = 0;
  premiere.OnActivation = [&] { ++iActivations; };

  QProcess seconde;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Same store as the first instance (VESTRELLE_REGISTRE was set for this test program).
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  seconde.setProcessEnvironment(env);
  seconde.setWorkingDirectory(Chemin(QString()));
  seconde.start(QStringLiteral(VESTRELLE_PROGRAMME), {});
  ASSERT_TRUE(seconde.waitForStarted(10000));
  // The first instance answers from its message loop: wait without blocking it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return seconde.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(seconde.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(seconde.exitCode(), 0);
  EXPECT_EQ(iActivations, 1);
  // Nothing read nor created: no settings store, no database beside the program.
  EXPECT_FALSE(QFile::exists(TRegistre::FichierParDefaut()));
  EXPECT_TRUE(QDir(Chemin(QString())).entryList({QStringLiteral("*.gdb")}).isEmpty());
}

TEST_F(InstanceUnique, SansPremiereRienNeRepond) {
  TInstanceUnique seule(TInstanceUnique::NomParDefaut() + QStringLiteral("-seule"));
  EXPECT_FALSE(seule.ActiveAutreInstance(true));
}

// A socket left by an instance that died is taken over by a normal start-up, never with
// "/multi" (which cannot tell it from a living one).
TEST_F(InstanceUnique, SocketAbandonne) {
  const QString nom = TInstanceUnique::NomParDefaut() + QStringLiteral("-abandon");
  {
    // A socket file bound and never unlinked, as a killed process leaves it.
    const QByteArray chemin = QFile::encodeName(nom);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(size_t(chemin.size()), sizeof(adresse.sun_path));
    std::memcpy(adresse.sun_path, chemin.constData(), size_t(chemin.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    ::close(fd);
  }
  TInstanceUnique multi(nom);
  EXPECT_FALSE(multi.Ecoute(false));
  TInstanceUnique normale(nom);
  EXPECT_FALSE(normale.ActiveAutreInstance(true));
  EXPECT_TRUE(normale.Ecoute(true));
}

}  // namespace
