// The real program, started on a database of its own, ends cleanly when it is told to by a
// terminate signal, as on the backup announcement: its windows close without a question,
// the database is closed, and the process ends normally on its own. The database engine of
// the process has handlers of its own for some of these signals, which would shut the
// database under the open windows and leave the program running on it.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include "../data/dm5test.h"
#include "appli.h"

namespace {

class ArretSignal : public Dm5Test, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
  }
  void TearDown() override {
    if (FProgramme.state() != QProcess::NotRunning) {
      FProgramme.kill();
      FProgramme.waitForFinished(10000);
    }
    Dm5Test::TearDown();
  }

  // Once its start-up is complete, the program writes how many steps it counted.
  bool DemarrageTermine() const {
    static const QRegularExpression patienter(QStringLiteral("\"Patienter\"=dword:(?!00000000)[0-9a-f]{8}"));
    // The store is written in UTF-16, as the registry exports are.
    const QByteArray octets = ContenuStore();
    const QString texte =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(octets.constData()), octets.size() / 2);
    return patienter.match(texte).hasMatch();
  }

  QProcess FProgramme;
};

TEST_P(ArretSignal, LeProgrammeSeFermeProprementEtFermeLaBase) {
  const int iSignal = GetParam();
  const QString base = CopieBase();
  Reglages().EcritTexte(QString(), QStringLiteral("Alias"), base);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VESTRELLE_REGISTRE"), FFichier);
  FProgramme.setProcessEnvironment(env);
  FProgramme.setWorkingDirectory(Chemin(QString()));
  FProgramme.setProcessChannelMode(QProcess::ForwardedChannels);
  FProgramme.start(QStringLiteral(VESTRELLE_PROGRAMME), {QStringLiteral("/multi")});
  ASSERT_TRUE(FProgramme.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return DemarrageTermine() || FProgramme.state() == QProcess::NotRunning; },
                              60000));
  ASSERT_EQ(FProgramme.state(), QProcess::Running) << "the program ended during its start-up";

  ASSERT_EQ(::kill(static_cast<pid_t>(FProgramme.processId()), iSignal), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FProgramme.state() == QProcess::NotRunning; }, 30000))
      << "the program is still running after signal " << iSignal;
  EXPECT_EQ(FProgramme.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FProgramme.exitCode(), 0);

  // Closed cleanly: another process opens the database at once, and nobody holds the right.
  TConnexion cnx;
  cnx.SetDatabaseName(base);
  cnx.SetParams(ParamsDefaut());
  ASSERT_NO_THROW(cnx.Open());
  EXPECT_TRUE(Valeur(cnx, QStringLiteral("SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1")).isNull());
  cnx.Close();
}

INSTANTIATE_TEST_SUITE_P(Signaux, ArretSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case SIGTERM: return std::string("SIGTERM");
                             case SIGINT: return std::string("SIGINT");
                             default: return std::string("SIGHUP");
                           }
                         });

}  // namespace
