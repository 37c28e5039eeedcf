// Two workstations through a real local server on loopback (started by the test fixture),
// and the errors that only a server gives.

#include "basetest.h"

#include "fb/attenteserveur.h"
#include "fb/ecouteurevenements.h"
#include "serveurgele.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {

QString LireFichier(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).trimmed();
}

class Serveur : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    FDir = qEnvironmentVariable("FB_SERVEUR_DIR", FB_SERVEUR_DIR);
    FPort = LireFichier(FDir + "/port");
    FMotDePasse = LireFichier(FDir + "/password");
    ASSERT_FALSE(FPort.isEmpty()) << "no server in " << FDir.toStdString() << ": run through ctest";
    const QString nom = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    FBase = "127.0.0.1/" + FPort + ":" + QDir(FDir).absoluteFilePath("data/" + nom + ".fdb");
    QFile::remove(QDir(FDir).absoluteFilePath("data/" + nom + ".fdb"));
    FCnx.SetDatabaseName(FBase);
    FCnx.SetParams(Params(FMotDePasse));
    FCnx.CreateDatabase();
  }

  void TearDown() override {
    try {
      if (!FCnx.Connected()) FCnx.Open();
      FCnx.DropDatabase();
    } catch (const EErreur&) {
    }
  }

  static QStringList Params(const QString& mdp) {
    return {"user_name=SYSDBA", "password=" + mdp, "lc_ctype=ISO8859_1"};
  }

  int Script(const QString& action) {
    return QProcess::execute("bash", {FB_SCRIPT_SERVEUR, action, FDir});
  }

  // The other workstation: a separate process.
  void Poster(const QStringList& actions) {
    QProcess p;
    p.start(FB_POSTEUR, QStringList{FBase, FMotDePasse} + actions);
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }

  QString FDir, FPort, FMotDePasse, FBase;
  TConnexion FCnx;
};

TEST_F(Serveur, WrongPasswordIsRefusedWithTheLoginCode) {
  TConnexion c;
  c.SetDatabaseName(FBase);
  c.SetParams(Params("mauvais"));
  try {
    c.Open();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.CodeErreur(), CodesErreurBase::LoginRefuse);
    EXPECT_EQ(e.CodeErreur() & 0xFF, 152);
  }
  EXPECT_FALSE(c.Connected());
}

TEST_F(Serveur, ServerNotRunningIsANetworkError) {
  TConnexion c;
  c.SetDatabaseName("127.0.0.1/1:" + FDir + "/data/x.fdb");
  c.SetParams(Params(FMotDePasse));
  try {
    c.Open();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.CodeErreur(), CodesErreurBase::ErreurReseau);
    EXPECT_EQ(e.CodeErreur() & 0xFF, 145);
    EXPECT_TRUE(e.ConnexionPerdue());
  }
}

TEST_F(Serveur, ACommitOnOneWorkstationReachesTheOtherARollbackDoesNot) {
  TEcouteurEvenements ecouteur;
  ecouteur.SetDatabase(&FCnx);
  ecouteur.SetEvents({"SP_PLANNIFICATION", "SP_MARQUE"});
  QStringList recus;
  QObject::connect(&ecouteur, &TEcouteurEvenements::EventAlert, [&](const QString& n) { recus << n; });
  ecouteur.RegisterEvents();

  Poster({"rollback:SP_PLANNIFICATION", "commit:SP_MARQUE"});
  ASSERT_TRUE(Attendre([&] { return recus.contains("SP_MARQUE"); }, 10000));
  Attendre([] { return false; }, 300);
  EXPECT_EQ(recus, QStringList({"SP_MARQUE"}));

  recus.clear();
  Poster({"commit:SP_PLANNIFICATION"});
  ASSERT_TRUE(Attendre([&] { return !recus.isEmpty(); }, 10000));
  EXPECT_EQ(recus, QStringList({"SP_PLANNIFICATION"}));
}

TEST_F(Serveur, ListenerRegistersAgainAfterAServerRestart) {
  TEcouteurEvenements ecouteur;
  ecouteur.SetDatabase(&FCnx);
  ecouteur.SetEvents({"SP_PLANNIFICATION"});
  ecouteur.SetIntervalleSurveillance(100);
  int pertes = 0, retablies = 0;
  QStringList recus;
  QObject::connect(&ecouteur, &TEcouteurEvenements::EventAlert, [&](const QString& n) { recus << n; });
  QObject::connect(&ecouteur, &TEcouteurEvenements::ConnexionPerdue, [&] { ++pertes; });
  QObject::connect(&ecouteur, &TEcouteurEvenements::ConnexionRetablie, [&] { ++retablies; });
  ecouteur.RegisterEvents();

  ASSERT_EQ(Script("stop"), 0);
  ASSERT_TRUE(Attendre([&] { return pertes == 1; }, 10000));
  EXPECT_TRUE(ecouteur.EnAttente());
  EXPECT_EQ(ecouteur.EtatEcoute(), TEtatEcouteur::Perdu);
  Attendre([] { return false; }, 300);  // attempts fail quietly while the server is down
  EXPECT_EQ(retablies, 0);
  ASSERT_EQ(Script("start"), 0);
  ASSERT_TRUE(Attendre([&] { return retablies == 1; }, 10000));
  EXPECT_EQ(pertes, 1);
  EXPECT_TRUE(ecouteur.Registered());
  EXPECT_FALSE(ecouteur.EnAttente());
  EXPECT_EQ(ecouteur.EtatEcoute(), TEtatEcouteur::AlEcoute);

  Poster({"commit:SP_PLANNIFICATION"});
  ASSERT_TRUE(Attendre([&] { return !recus.isEmpty(); }, 10000));
  EXPECT_EQ(recus, QStringList({"SP_PLANNIFICATION"}));

  // The main connection died with the server: closing it is quiet, opening again works.
  FCnx.Close();
  EXPECT_FALSE(FCnx.Connected());
  FCnx.Open();
  EXPECT_TRUE(FCnx.Connected());
}

// Through the wire a text whose length wrapped in 16 bits once stored NULL: it is refused
// as on the embedded engine, and a long memo still travels whole.
TEST_F(Serveur, TextTooLongForItsColumnIsRefusedThroughTheServerAndLongMemosTravelWhole) {
  Executer(FCnx, {"CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, COURT VARCHAR(10), MEMO BLOB SUB_TYPE TEXT)"});
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  for (int longueur : {40000, 65536, 65541, 70000}) {
    TRequete ins;
    ins.SetDatabase(&FCnx);
    ins.SetTransaction(&t);
    ins.SetSQL("INSERT INTO L (ID, COURT) VALUES (1, :V)");
    ins.ParamByName("V").SetAsString(QString(longueur, 'x'));
    try {
      ins.ExecSQL();
      ADD_FAILURE() << longueur << ": accepted";
    } catch (const EErreurBase& e) {
      EXPECT_EQ(e.SqlCode(), -303) << longueur;
      EXPECT_TRUE(e.ContientCode(CodesErreurBase::DepassementArithmetique)) << longueur;
      EXPECT_TRUE(e.Message().contains("truncation")) << longueur << ": " << e.Message().toStdString();
    }
    t.Commit();
  }
  QString memo;
  for (int i = 0; memo.size() < 150000; ++i) memo += QString("ligne %1\n").arg(i);
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetTransaction(&t);
  ins.SetSQL("INSERT INTO L (ID, MEMO) VALUES (2, :MEMO)");
  ins.ParamByName("MEMO").SetAsString(memo);
  ins.ExecSQL();
  t.Commit();

  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetTransaction(&t);
  q.SetSQL("SELECT ID, COURT, MEMO FROM L");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);
  EXPECT_TRUE(q.Fields(1).IsNull());
  EXPECT_EQ(q.Fields(2).AsString(), memo);
  q.Next();
  EXPECT_TRUE(q.Eof());
  q.Close();
  t.Commit();
}

// A statement longer than 65,536 bytes reaches the server whole: its last condition decides.
TEST_F(Serveur, LongStatementsReachTheServerWhole) {
  for (int longueur : {65536 + 100, 140000}) {
    QString sql = "SELECT COUNT(*) FROM RDB$DATABASE WHERE 1 = 1";
    while (sql.size() < longueur) sql += " AND 1 = 1";
    TTransaction t;
    t.SetDefaultDatabase(&FCnx);
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL(sql + " AND 1 = 0");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0) << longueur;
    q.Close();
    t.Commit();
  }
}

TEST_F(Serveur, QueryOnALostConnectionIsAnErrorNotACrash) {
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetTransaction(&t);
  q.SetSQL("SELECT 1 FROM RDB$DATABASE");
  q.Open();
  q.Close();
  FCnx.Ping();
  ASSERT_EQ(Script("stop"), 0);
  ASSERT_EQ(Script("start"), 0);
  try {
    FCnx.Ping();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_TRUE(e.ConnexionPerdue()) << e.CodeErreur() << " " << e.Message().toStdString();
    // The user reads what happened and what to do; the engine's words stay for the trace.
    EXPECT_EQ(e.Message(), EErreurBase::TexteConnexionPerdue());
    EXPECT_FALSE(e.MessageMoteur().isEmpty());
    EXPECT_NE(e.MessageMoteur(), e.Message());
    EXPECT_TRUE(e.Detail().contains(e.MessageMoteur().section(QLatin1Char('\n'), 0, 0))) << e.Detail().toStdString();
  }
  try {
    q.Open();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_TRUE(e.ConnexionPerdue()) << e.CodeErreur() << " " << e.Message().toStdString();
  }
  FCnx.Close();
  FCnx.Open();
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

// A stopped server holds a call of the interface thread, never the thread itself: a timer of
// the test keeps ticking through the wait, the application's hooks are told, and the call
// ends once the server goes on.
class AttenteServeur : public Serveur {
 protected:
  void SetUp() override {
    Serveur::SetUp();
    FGelServeur = std::make_unique<TServeurGele>(FDir);
    TAttenteServeur::TAffichage affichage;
    affichage.Debut = [this](bool bAbandonPossible) {
      FDebuts << bAbandonPossible;
      FTicsAuDebut = FTics;
      if (FSurDebut) FSurDebut();
    };
    affichage.Fin = [this] { ++FFins; };
    TAttenteServeur::SetAffichage(affichage);
    FMinuterie.setInterval(20);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      ++FTics;
      // The server goes on once the wait has been shown and the loop kept turning after it.
      if (Gel().Gele() && !FDebuts.isEmpty() && FTics - FTicsAuDebut >= FTicsAvantReprise) Gel().Reprendre();
    });
    FMinuterie.start();
  }
  void TearDown() override {
    Gel().Reprendre();
    FMinuterie.stop();
    TAttenteServeur::SetAffichage({});
    Serveur::TearDown();
  }

  int Compter(const QString& chTable) {
    TConnexion cnx;
    cnx.SetDatabaseName(FBase);
    cnx.SetParams(Params(FMotDePasse));
    cnx.Open();
    const int n = ValeurSql(cnx, "SELECT COUNT(*) FROM " + chTable).toInt();
    cnx.Close();
    return n;
  }

  std::unique_ptr<TServeurGele> FGelServeur;
  TServeurGele& Gel() { return *FGelServeur; }
  QTimer FMinuterie;
  int FTics = 0, FTicsAuDebut = 0, FFins = 0;
  int FTicsAvantReprise = 25;
  QList<bool> FDebuts;
  std::function<void()> FSurDebut;
};

TEST_F(AttenteServeur, ASaveOnAStoppedServerWaitsWithTheLoopTurningAndIsWholeOnceItGoesOn) {
  Executer(FCnx, {"CREATE TABLE T_SAISIE (ID INTEGER NOT NULL PRIMARY KEY)"});
  constexpr int Lignes = 40;
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetTransaction(&t);
  q.SetSQL("INSERT INTO T_SAISIE (ID) VALUES (:ID)");
  t.StartTransaction();
  // Half the save is sent, then the server stops under the other half.
  for (int i = 0; i < Lignes / 2; ++i) {
    q.ParamByName("ID").SetAsInteger(i);
    q.ExecSQL();
  }
  ASSERT_NO_FATAL_FAILURE(Gel().Geler());
  const int ticsAvant = FTics;
  for (int i = Lignes / 2; i < Lignes; ++i) {
    q.ParamByName("ID").SetAsInteger(i);
    q.ExecSQL();
  }
  t.Commit();

  EXPECT_FALSE(Gel().Gele()) << "the save ended before the server went on";
  ASSERT_EQ(FDebuts, QList<bool>({true}));  // told once; a statement may be given up
  EXPECT_EQ(FFins, 1);
  // The loop turned before the wait was shown and after it, until the test let the server go.
  EXPECT_GT(FTicsAuDebut, ticsAvant);
  EXPECT_GE(FTics - FTicsAuDebut, FTicsAvantReprise);
  EXPECT_FALSE(TAttenteServeur::EnCours());
  EXPECT_EQ(Compter("T_SAISIE"), Lignes);
}

TEST_F(AttenteServeur, ACommitWaitingOnAStoppedServerCannotBeGivenUpAndCompletes) {
  Executer(FCnx, {"CREATE TABLE T_SAISIE (ID INTEGER NOT NULL PRIMARY KEY)"});
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  {
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL("INSERT INTO T_SAISIE (ID) VALUES (1)");
    q.ExecSQL();
  }
  bool bAbandonPossible = true;
  FSurDebut = [&] {
    bAbandonPossible = TAttenteServeur::AbandonPossible();
    TAttenteServeur::Abandonner();  // refused: the commit's outcome would be unknown
  };
  ASSERT_NO_FATAL_FAILURE(Gel().Geler());
  t.Commit();
  EXPECT_EQ(FDebuts, QList<bool>({false}));
  EXPECT_FALSE(bAbandonPossible);
  EXPECT_FALSE(Gel().Gele());
  EXPECT_TRUE(FCnx.Connected());
  EXPECT_EQ(Compter("T_SAISIE"), 1);
}

// Giving up a read cuts the connection: the call fails at once with French words, nothing
// that was not committed is kept, and the connection opens again once the server answers.
TEST_F(AttenteServeur, AReadGivenUpFailsWithTheServersSilenceAndKeepsNothingUncommitted) {
  Executer(FCnx, {"CREATE TABLE T_SAISIE (ID INTEGER NOT NULL PRIMARY KEY)"});
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetTransaction(&t);
  q.SetSQL("INSERT INTO T_SAISIE (ID) VALUES (1)");
  q.ExecSQL();
  FSurDebut = [] { TAttenteServeur::Abandonner(); };
  FTicsAvantReprise = 1000000;  // the server stays stopped until the test lets it go
  ASSERT_NO_FATAL_FAILURE(Gel().Geler());
  TRequete lecture;
  lecture.SetDatabase(&FCnx);
  lecture.SetTransaction(&t);
  lecture.SetSQL("SELECT COUNT(*) FROM T_SAISIE");
  try {
    lecture.Open();
    FAIL() << "the read went through a stopped server";
  } catch (const EErreurBase& e) {
    EXPECT_TRUE(e.ConnexionPerdue());
    EXPECT_EQ(e.Message(), TConnexion::TexteServeurSansReponse());
  }
  EXPECT_TRUE(Gel().Gele());
  EXPECT_EQ(FDebuts, QList<bool>({true}));
  EXPECT_EQ(FFins, 1);
  Gel().Reprendre();
  FCnx.Close();
  FCnx.Open();
  EXPECT_EQ(ValeurSql(FCnx, "SELECT COUNT(*) FROM T_SAISIE").toInt(), 0);
}

// What the event loop runs during a wait and would call the database again (a listener's
// delivery, a reload timer) is held back until the wait is over, in order.
TEST_F(AttenteServeur, WorkHeldBackDuringAWaitRunsAfterItInOrder) {
  QStringList journal;
  QObject contexte;
  FSurDebut = [&] {
    EXPECT_TRUE(TAttenteServeur::EnCours());
    TAttenteServeur::Differer(&contexte, [&] { journal << "premier"; });
    TAttenteServeur::Differer(&contexte, [&] { journal << "second"; });
    journal << "attente";
  };
  ASSERT_NO_FATAL_FAILURE(Gel().Geler());
  EXPECT_EQ(ValeurSql(FCnx, "SELECT 1 FROM RDB$DATABASE").toInt(), 1);
  journal << "fin de l'appel";
  Attendre([&] { return journal.size() == 4; }, 5000);
  EXPECT_EQ(journal, QStringList({"attente", "fin de l'appel", "premier", "second"}));
  // Outside a wait the work runs at once.
  TAttenteServeur::Differer(&contexte, [&] { journal << "tout de suite"; });
  EXPECT_EQ(journal.last(), QString("tout de suite"));
}

}  // namespace
