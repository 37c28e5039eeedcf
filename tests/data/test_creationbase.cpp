// Creating a database from the scripts compiled into the program, the statement
// splitter behind it, and the database events that the triggers and procedures post,
// received through the program's own event listener.
#include "data/creationbase.h"

#include "base/datetime.h"
#include "base/erreur.h"
#include "fb/connexion.h"
#include "fb/ecouteurevenements.h"
#include "fb/erreurbase.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "../fb/sqltest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <unistd.h>

// PrintTo for QString sits in Qt's namespace, which is where QString lives, so gtest's
// argument-dependent lookup finds it. Failed EXPECT_EQ on QString values then print the text in
// quotes instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Creates the single QCoreApplication the first time it is called and reuses it after that. argc
// and argv are static because QCoreApplication keeps references to them for as long as it lives.
// The application is needed so that processEvents can deliver the listener's signals and so that
// QProcess can run.
void Application() {
  static int argc = 1;
  static char nom[] = "test_creationbase";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Every local database in these tests is created and opened with these three parameters. lc_ctype
// makes the connection's character set ISO8859_1, which the accent checks read back through.
const QStringList kParams{"user_name=SYSDBA", "password=inutile", "lc_ctype=ISO8859_1"};

// Polls cond while processing Qt events in slices of at most 20 ms, so queued signals such as
// EventAlert reach their slots between checks. It gives up once ms milliseconds have passed. It
// returns a last evaluation of cond, so a condition that turns true during the final slice still
// counts.
bool Attendre(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return cond();
}

// Runs statements in one transaction and commits (or rolls back when bValider is false).
void Executer(TConnexion& cnx, const QStringList& sqls, bool bValider = true) {
  // A fresh transaction for each call. Every statement gets its own TRequete bound to it, so the
  // statements in sqls all share one commit or one rollback.
  TTransaction t;
  t.SetDefaultDatabase(&cnx);
  t.StartTransaction();
  for (const QString& sql : sqls) {
    TRequete q;
    q.SetDatabase(&cnx);
    q.SetTransaction(&t);
    q.SetSQL(sql);
    q.ExecSQL();
  }
  // Rolling back instead of committing lets Silence check that a change which was never committed
  // posts no event.
  bValider ? t.Commit() : t.Rollback();
}

QVariant Valeur(TConnexion& cnx, const QString& sql) { return ValeurSql(cnx, sql); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Splitting scripts

struct CasDecoupage {
  // Label of the case, printed by PrintTo and in failure messages.
  const char* nom;
  // UTF-8 script text, given to the splitter exactly as written.
  const char* script;
  // Expected statements once each one has been passed through simplified().
  QStringList attendu;
};

// Prints only the case's label, so gtest's dump of a failing parameter stays one short line.
void PrintTo(const CasDecoupage& c, std::ostream* os) { *os << c.nom; }

class Decoupage : public ::testing::TestWithParam<CasDecoupage> {};

TEST_P(Decoupage, DonneLesInstructionsAEnvoyer) {
  const CasDecoupage& c = GetParam();
  // The splitter works on the whole script text and returns the statements in script order,
  // without their terminators.
  QStringList obtenu = CreationBase::DecouperScript(QString::fromUtf8(c.script));
  // simplified() turns runs of whitespace and line breaks into single spaces and trims both ends.
  // For example, "select 1 -- ; fin\nfrom t" with its line comment dropped becomes "select 1
  // \nfrom t", then "select 1 from t", so the expected strings need no line breaks.
  for (QString& s : obtenu) s = s.simplified();
  EXPECT_EQ(obtenu, c.attendu) << c.nom;
}

// The cases cover several rules. ";" ends a statement until SET TERM changes the terminator, which
// may be two characters and may change more than once. Strings, quoted names and comments hide any
// terminator inside them. isql settings are dropped, but COMMIT is kept, with COMMIT WORK becoming
// COMMIT. A final statement without a terminator is kept. A lone ";" after a comment yields
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Decoupage,
    ::testing::Values(
        CasDecoupage{"simples", "select 1 from t;\nselect 2 from t;",
                     {"select 1 from t", "select 2 from t"}},
        CasDecoupage{"corps PSQL entre SET TERM",
                     "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN x = 1; y = 2; END^\n"
                     "SET TERM ; ^\nselect 3 from t;",
                     {"CREATE PROCEDURE P AS BEGIN x = 1; y = 2; END", "select 3 from t"}},
        CasDecoupage{"terminateurs dans une chaîne et un nom entre guillemets",
                     "insert into \"T;^\" values ('a;b^''c;');",
                     {"insert into \"T;^\" values ('a;b^''c;')"}},
        CasDecoupage{"commentaires", "/* ; début */ select 1 -- ; fin\nfrom t; -- rien",
                     {"select 1 from t"}},
        CasDecoupage{"tirets dans une chaîne", "select '--;' from t;", {"select '--;' from t"}},
        CasDecoupage{"réglages isql ignorés, COMMIT gardé",
                     "SET SQL DIALECT 3;\nset names UTF8;\nSET BAIL ON;\nCOMMIT WORK;\ncommit;",
                     {"COMMIT", "commit"}},
        CasDecoupage{"dernière instruction sans terminateur", "select 1 from t;\nselect 2 from t",
                     {"select 1 from t", "select 2 from t"}},
        CasDecoupage{"terminateur changé deux fois, deux caractères",
                     "SET TERM !! ;\nEXECUTE BLOCK AS BEGIN END!!\nSET TERM ^ !!\n"
                     "EXECUTE BLOCK AS BEGIN x = ';!!'; END^\nSET TERM ; ^\nselect 1 from t;",
                     {"EXECUTE BLOCK AS BEGIN END", "EXECUTE BLOCK AS BEGIN x = ';!!'; END",
                      "select 1 from t"}},
        CasDecoupage{"guillemets doublés dans un nom",
                     "create table \"A\"\";\"\"\" (x int);", {"create table \"A\"\";\"\"\" (x int)"}},
        CasDecoupage{"deux-points et paramètres gardés tels quels",
                     "insert into t values (':a;', :b) -- :c;\n;",
                     {"insert into t values (':a;', :b)"}},
        CasDecoupage{"commentaire de ligne en fin de script", "select 1 from t; -- fin sans retour",
                     {"select 1 from t"}},
        CasDecoupage{"commentaire de bloc au milieu d'un mot clé garde les mots séparés",
                     "select/**/1/* ; */from t;", {"select 1 from t"}}),
    [](const ::testing::TestParamInfo<CasDecoupage>& i) {
      // Names are "cas0", "cas1" and so on, because gtest accepts only letters, digits and
      // underscores in test names, and the labels have spaces and accents.
      return "cas" + std::to_string(i.index);
    });

TEST(DecoupageErreurs, RefuseCeQueLeProgrammeNePeutPasExecuter) {
  // In order, these are an unclosed string, an unclosed block comment, an unclosed quoted name, a
  // string reopened by the doubled quote in 'it''s that runs to the end, and INPUT, CREATE
  // DATABASE and CONNECT statements that must be refused rather than sent.
  for (const char* script : {"select 'abc from t;", "/* sans fin", "create table \"T (x int);",
                             "select 1 from t;\nselect 'it''s from t;", "INPUT autre.sql;",
                             "CREATE DATABASE 'x.fdb';", "CONNECT 'x.fdb';"})
    EXPECT_THROW(CreationBase::DecouperScript(QString::fromUtf8(script)), EErreur) << script;
}

// A path counts as local unless it has a server prefix in the form host:path or host/port:path.
TEST(Chemins, LocauxEtServeurs) {
  EXPECT_TRUE(CreationBase::EstCheminLocal("/var/lib/vestrelle/Dorvanel.gdb"));
  EXPECT_TRUE(CreationBase::EstCheminLocal("Dorvanel.gdb"));
  EXPECT_TRUE(CreationBase::EstCheminLocal("C:\\Vestrelle\\Dorvanel.gdb"));
  // A colon that comes after a slash does not make a server prefix, and a drive letter such as
  // "C:" is not taken for a host either.
  EXPECT_TRUE(CreationBase::EstCheminLocal("/tmp/a:b.fdb"));
  // A host name before the colon, with or without "/port", marks the path as one on a server,
  // whatever form the remote path takes.
  EXPECT_FALSE(CreationBase::EstCheminLocal("serveur:/data/Dorvanel.gdb"));
  EXPECT_FALSE(CreationBase::EstCheminLocal("127.0.0.1/3050:/data/Dorvanel.gdb"));
  EXPECT_FALSE(CreationBase::EstCheminLocal("serveur:C:\\data\\Dorvanel.gdb"));
}

// ---------------------------------------------------------------------------------------
// Creating databases

class Creation : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, which is removed when the fixture is destroyed. The
  // ASSERT keeps a test from running when the folder could not be made.
  void SetUp() override {
    Application();
    ASSERT_TRUE(FDir.isValid());
  }
  QTemporaryDir FDir;
};

TEST_F(Creation, BaseDeDemonstrationComplete) {
  const QString chemin = FDir.filePath("sous/dossier/Dorvanel.gdb");
  // Returns true when it created the file. The parent folders "sous/dossier" do not exist
  // beforehand, so creation must make them.
  ASSERT_TRUE(CreationBase::CreerSiAbsente(chemin, kParams));
  ASSERT_TRUE(QFileInfo::exists(chemin));

  TConnexion cnx;
  cnx.SetDatabaseName(chemin);
  cnx.SetParams(kParams);
  cnx.Open();
  // These counts are the ones the demonstration data produces: they show that the demonstration
  // script ran in full, not just the schema.
  EXPECT_EQ(Valeur(cnx, "select count(*) from SP_VUEOF_PLANNING_TOUS").toInt(), 200);
  EXPECT_EQ(Valeur(cnx, "select count(*) from SP_POSTE").toInt(), 10);
  // Accents survive the way from the UTF-8 script to the ISO8859_1 database and back.
  EXPECT_EQ(Valeur(cnx, "select LIB_ETAT_OF from SP_ETAT_OF where C_ETAT_OF = 0").toString(),
            QString::fromUtf8("Non planifié"));
  EXPECT_EQ(Valeur(cnx, "select LIB_ATELIER from SP_ATELIER where C_ATELIER = 3").toString(),
            QString::fromUtf8("Contrôle qualité"));
  cnx.Close();

  // A second start finds the file and leaves it alone.
  EXPECT_FALSE(CreationBase::CreerSiAbsente(chemin, kParams));
}

TEST_F(Creation, SchemaSeulEtCheminServeurIgnore) {
  const QString chemin = FDir.filePath("vide.fdb");
  // With bDemo false, only the schema is created. SP_OF stays empty, yet SP_ETAT_OF has its 7
  // rows, so those rows come with the schema and not with the demonstration data.
  CreationBase::CreerBase(chemin, kParams, false);
  TConnexion cnx;
  cnx.SetDatabaseName(chemin);
  cnx.SetParams(kParams);
  cnx.Open();
  EXPECT_EQ(Valeur(cnx, "select count(*) from SP_OF").toInt(), 0);
  EXPECT_EQ(Valeur(cnx, "select count(*) from SP_ETAT_OF").toInt(), 7);
  cnx.Close();

  // A server-form path is not created from here: the call returns false, and the next line shows
  // that no file appears at the local part of the path.
  EXPECT_FALSE(CreationBase::CreerSiAbsente("127.0.0.1:" + FDir.filePath("x.fdb"), kParams));
  EXPECT_FALSE(QFileInfo::exists(FDir.filePath("x.fdb")));
}

TEST_F(Creation, ErreurDeScriptSignaleeEtAnnulee) {
  const QString chemin = FDir.filePath("erreur.fdb");
  TConnexion cnx;
  cnx.SetDatabaseName(chemin);
  cnx.SetParams(kParams);
  // An empty database with no tables, so the script below is the only thing defining T.
  cnx.CreateDatabase();
  try {
    // The third statement names a table that does not exist. The error's prefix counts statements
    // from 1, and the error must carry the engine's message naming that table.
    CreationBase::ExecuterScript(cnx, "create table T (A integer);\n"
                                      "insert into T values (1);\n"
                                      "insert into INCONNUE values (1);");
    // FAIL() returns from the test, so the count below runs only when the script threw.
    FAIL() << "une table inconnue devait être refusée";
  } catch (const EErreur& e) {
    EXPECT_TRUE(e.Message().startsWith("Instruction 3 : ")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("INCONNUE")) << e.Message().toStdString();
  }
  // The definition was committed, the row after it was not.
  EXPECT_EQ(Valeur(cnx, "select count(*) from T").toInt(), 0);
  cnx.Close();
}

TEST_F(Creation, FichierImpossibleACreer) {
  // A folder under /proc cannot be created, so creating the database must fail with EErreur and
  // leave no file behind.
  const QString chemin = "/proc/vestrelle-impossible/base.fdb";
  EXPECT_THROW(CreationBase::CreerBase(chemin, kParams, false), EErreur);
  EXPECT_FALSE(QFileInfo::exists(chemin));
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal here.
QByteArray Contenu(const QString& chChemin) {
  QFile f(chChemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fatal failure of ASSERT here only leaves this helper, and the calling test goes on.
void Ecrire(const QString& chChemin, const QByteArray& contenu) {
  QFile f(chChemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// A file at the target path that is not a complete database of ours is never taken for
// one, whatever made it.
TEST_F(Creation, FichierQuiNEstPasUneBaseCompleteRefuseSansEtreTouche) {
  // fabriquer leaves a file at the path it is given. raison is the text the refusal must contain
  // for that file.
  struct Cas {
    const char* nom;
    std::function<void(const QString&)> fabriquer;
    const char* raison;
  };
  // A valid database with none of the program's tables in it.
  auto baseVide = [](const QString& chemin) {
    TConnexion cnx;
    cnx.SetDatabaseName(chemin);
    cnx.SetParams(kParams);
    cnx.CreateDatabase();
    cnx.Close();
  };
  // These are files of 0 bytes and of 20000 'x' bytes, an empty database, and a schema without the
  // last step. CreerSiAbsente must refuse each one in the same way, with its own reason.
  const Cas cas[] = {
      {"vide.fdb", [](const QString& c) { Ecrire(c, {}); }, "pas une base de données lisible"},
      {"texte.fdb", [](const QString& c) { Ecrire(c, QByteArray(20000, 'x')); },
       "pas une base de données lisible"},
      {"base_vide.fdb", baseVide, "la table SP_POSTE n'y est pas"},
      // What a creation killed after the schema left before: the tables without the mark.
      {"schema_sans_marque.fdb",
       [](const QString& c) {
         TConnexion cnx;
         cnx.SetDatabaseName(c);
         cnx.SetParams(kParams);
         cnx.CreateDatabase();
         // Only the schema script runs here. This gives tables but none of what the full creation
         // adds after them, which is the state a process killed at that point would leave.
         CreationBase::ExecuterScript(cnx, CreationBase::LireScript(CreationBase::ScriptSchema));
         cnx.Close();
       },
       "sa création n'est pas allée jusqu'au bout"},
  };
  for (const Cas& c : cas) {
    const QString chemin = FDir.filePath(c.nom);
    c.fabriquer(chemin);
    // Snapshot taken before the call, so that the call can be shown to have left the file as it
    // was.
    const QByteArray avant = Contenu(chemin);
    try {
      CreationBase::CreerSiAbsente(chemin, kParams, false);
      ADD_FAILURE() << c.nom << " devait être refusé";
    } catch (const EErreur& e) {
      // The refusal names the path and says that the file is not a complete planning database,
      // then gives the case's reason and tells the user to move or delete the file.
      EXPECT_TRUE(e.Message().startsWith("Le fichier " + chemin +
                                         " n'est pas une base de planification complète : "))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.raison))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Déplacez-le ou supprimez-le")));
    }
    // The file is compared byte for byte only when it reads as under 100000 bytes. The 0-byte and
    // 20000-byte files are always compared.
    if (avant.size() < 100000) EXPECT_EQ(Contenu(chemin), avant) << c.nom;
    // The call must leave no path + ".creation" side file next to the refused file.
    EXPECT_FALSE(QFileInfo::exists(chemin + ".creation")) << c.nom;
  }
}

// A good database that another program holds, that a lock keeps, or that the user's rights
// keep closed may be the shop's plan: its refusal says why and what to do, never advises
// deleting it, and the file stays byte for byte as it was.
TEST_F(Creation, BaseOccupeeOuInterditeJamaisConseilleeASupprimer) {
  // Another program on the file: its own process, started by f, ready when f returns.
  struct TAutre {
    QProcess p;
    // Closing the write channel ends the input of isql and of flock's cat, so they can exit by
    // themselves. A process still running after 10 s is killed, then waited for. Because autre is
    // declared inside the loop body, the file stays held until the end of that iteration's checks.
    ~TAutre() {
      p.closeWriteChannel();
      if (!p.waitForFinished(10000)) p.kill();
      p.waitForFinished();
    }
  };
  // The engine of the system's configuration, which keeps a file to its own process.
  auto systeme = [] {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD");
    return env;
  };
  // Opens the file with the system's isql-fb and waits until a query has answered through it, so
  // the file is surely held before CreerSiAbsente runs. The ASSERTs inside the lambda only leave
  // the lambda, and the loop checks for that afterwards.
  auto isqlQuiTient = [&](TAutre& autre, const QString& chemin) {
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is missing";
    autre.p.setProcessEnvironment(systeme());
    autre.p.setProcessChannelMode(QProcess::MergedChannels);
    autre.p.start(isql, {"-q", "-user", "SYSDBA", chemin});
    ASSERT_TRUE(autre.p.waitForStarted(10000));
    autre.p.write("select 'ouverte' from rdb$database;\n");
    QByteArray sortie;
    // Each poll blocks for up to 50 ms on isql's output and keeps all of it. The result column
    // prints ouverte without quotes, so requiring that no quoted 'ouverte' appears means the
    // statement's own text is never taken for the answer. The wait gives up after 20 s.
    ASSERT_TRUE(Attendre([&] {
      autre.p.waitForReadyRead(50);
      sortie += autre.p.readAll();
      return sortie.contains("ouverte") && !sortie.contains("'ouverte'");
    }, 20000)) << sortie.toStdString();
  };
  // flock takes an exclusive lock on the file, then runs cat, which reads its input until the
  // destructor closes it. The lock therefore lasts for the whole iteration.
  auto verrouQuiTient = [&](TAutre& autre, const QString& chemin) {
    // flock holds the lock until its standard input closes.
    autre.p.start("flock", {"-x", chemin, "cat"});
    ASSERT_TRUE(autre.p.waitForStarted(10000));
    // A fixed pause: nothing here confirms that flock already holds the lock when the test goes
    // on.
    QThread::msleep(300);
  };
  const struct {
    const char* nom;
    std::function<void(TAutre&, const QString&)> tenir;
    const char* cause;
  } cas[] = {
      {"tenue par un programme qui ne la partage pas", isqlQuiTient, "ouverte par un autre programme"},
      {"verrouillée", verrouQuiTient, "ouverte par un autre programme"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The offset of c in cas gives occupee_0.fdb and occupee_1.fdb, so each case has its own file.
    const QString chemin = FDir.filePath(QStringLiteral("occupee_%1.fdb").arg(&c - cas));
    // A complete database is made first, so the refusal can only come from the file being held,
    // not from the file being incomplete.
    CreationBase::CreerBase(chemin, kParams, false);
    TAutre autre;
    c.tenir(autre, chemin);
    // A fatal failure in tenir only left the lambda. Returning ends the test, and autre's
    // destructor stops whatever was started.
    if (::testing::Test::HasFatalFailure()) return;
    const QByteArray avant = Contenu(chemin);
    try {
      CreationBase::CreerSiAbsente(chemin, kParams, false);
      ADD_FAILURE() << "the held file was taken";
    } catch (const EErreur& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.cause))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(chemin)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Le fichier n'a pas été modifié."))) << e.Message().toStdString();
      // The message must not contain "supprime" in any letter case, so it never suggests deleting
      // a database that may hold real data.
      EXPECT_FALSE(e.Message().contains("supprime", Qt::CaseInsensitive)) << e.Message().toStdString();
    }
    EXPECT_EQ(Contenu(chemin), avant);
    EXPECT_FALSE(QFileInfo::exists(chemin + ".creation"));
  }
}

// The rights are the system's own: the tool is run as a user who may not open the file.
TEST_F(Creation, BaseInterditeParLesDroitsJamaisConseilleeASupprimer) {
  // setpriv can only switch to another user when run as root, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as another user";
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // The other user goes through the folders but may not read the file.
  const auto ouvert = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
  // The temporary folder is opened to everyone, so that nobody can reach the file inside it. The
  // file's own rights, set next, are what keep that user out.
  ASSERT_TRUE(QFile::setPermissions(dossier.path(), ouvert));
  const QString chemin = dossier.filePath("plan.fdb");
  CreationBase::CreerBase(chemin, kParams, false);
  // Read and write for the owner only. The tool running as nobody can see the file but cannot open
  // it.
  ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // HOME and FIREBIRD_LOCK are pointed at these two folders, so they are opened to everyone: the
  // tool running as nobody can then write there.
  for (const char* d : {"home", "verrous"}) {
    QDir().mkpath(dossier.filePath(d));
    QFile::setPermissions(dossier.filePath(d), ouvert);
  }
  const QByteArray avant = Contenu(chemin);

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("FIREBIRD");  // this process's engine root lies in root's home
  env.insert("HOME", dossier.filePath("home"));
  env.insert("FIREBIRD_LOCK", dossier.filePath("verrous"));
  p.setProcessEnvironment(env);
  // The tool runs with real and effective user and group switched to nobody and nogroup, and with
  // supplementary groups cleared, so only the file's rights for others apply to it.
  p.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", OUTIL_CREERBASE, chemin});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString erreurs = QString::fromUtf8(p.readAllStandardError());
  // Exit code 1 is the tool's refusal. The standard error text is printed when the code differs.
  EXPECT_EQ(p.exitCode(), 1) << erreurs.toStdString();
  EXPECT_TRUE(erreurs.contains(QString::fromUtf8("Vos droits ne permettent pas d'ouvrir la base de données ") + chemin))
      << erreurs.toStdString();
  EXPECT_TRUE(erreurs.contains(QString::fromUtf8("Le fichier n'a pas été modifié."))) << erreurs.toStdString();
  EXPECT_FALSE(erreurs.contains("supprime", Qt::CaseInsensitive)) << erreurs.toStdString();
  EXPECT_EQ(Contenu(chemin), avant);
  // The rights are unchanged after the refusal: group and others still have no read.
  EXPECT_EQ(QFileInfo(chemin).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(Creation, ResteDUneCreationInterrompueRemplace) {
  const QString chemin = FDir.filePath("base.fdb");
  // A leftover side file from an earlier killed creation, and no database at the path itself.
  Ecrire(chemin + ".creation", "reste d'une création tuée");
  // The leftover is not taken as a reason to refuse. The call creates the database, returns true,
  // and the next line shows that the side file is gone.
  ASSERT_TRUE(CreationBase::CreerSiAbsente(chemin, kParams, false));
  EXPECT_FALSE(QFileInfo::exists(chemin + ".creation"));
  EXPECT_NO_THROW(CreationBase::VerifierBaseComplete(chemin, kParams));
  // The database is now complete, so the next call finds it and returns false.
  EXPECT_FALSE(CreationBase::CreerSiAbsente(chemin, kParams, false));
}

TEST_F(Creation, CreerBaseNeRemplaceJamaisUnFichier) {
  const QString chemin = FDir.filePath("occupe.fdb");
  // The same UTF-8 literal is used when comparing, so the bytes match whatever the accent encodes
  // to.
  Ecrire(chemin, "à garder");
  // CreerBase refuses any file already at the path, whatever the file holds, and unlike
  // CreerSiAbsente it does not check that file's content first.
  EXPECT_THROW(CreationBase::CreerBase(chemin, kParams, false), EErreur);
  EXPECT_EQ(Contenu(chemin), QByteArray("à garder"));
  EXPECT_FALSE(QFileInfo::exists(chemin + ".creation"));
}

// The command-line tool killed part-way through a creation, then started again: the second
// run creates a good database or reports clearly, never takes a half-made file for one.
TEST_F(Creation, CreationTueeEnCoursDeRoute) {
  // Each run gets a lock folder of its own: the embedded engine keeps its shared locks in
  // mapped files, and a process killed while holding one would leave it held for every later
  // process on the machine (the other tests, the second run).
  int iRun = 0;
  // Each start increments iRun, so runs get verrous_1, verrous_2 and so on. Output and errors are
  // kept apart, so standard output can be searched for the summary while standard error explains a
  // failure.
  auto lancer = [&](const QString& chemin, QProcess& p) {
    const QString verrous = FDir.filePath(QStringLiteral("verrous_%1").arg(++iRun));
    QDir().mkpath(verrous);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), verrous);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(OUTIL_CREERBASE), {chemin});
    return p.waitForStarted(10000);
  };
  // The delays double from 50 to 1600 ms, so the kill falls at different stages of the creation,
  // with each delay using its own file, such as tuee_400.fdb.
  for (int delaiMs : {50, 100, 200, 400, 800, 1600}) {
    const QString chemin = FDir.filePath(QStringLiteral("tuee_%1.fdb").arg(delaiMs));
    {
      QProcess p;
      ASSERT_TRUE(lancer(chemin, p));
      QThread::msleep(delaiMs);
      p.kill();  // SIGKILL: nothing of the program runs after it
      ASSERT_TRUE(p.waitForFinished(10000));
    }
    QProcess p;
    ASSERT_TRUE(lancer(chemin, p));
    // The second run gets up to 120 s to create the database or to report.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << delaiMs << " ms : " << erreurs.toStdString();
    // The tool's summary line with the counts it loaded.
    EXPECT_TRUE(sortie.contains("10 postes, 170 OF, 30 essais")) << delaiMs << " ms : " << sortie.toStdString();
    EXPECT_FALSE(QFileInfo::exists(chemin + ".creation")) << delaiMs << " ms";
    EXPECT_NO_THROW(CreationBase::VerifierBaseComplete(chemin, kParams)) << delaiMs << " ms";
  }
}

// ---------------------------------------------------------------------------------------
// What the program finds in a new database

class NouvelleBase : public ::testing::Test {
 protected:
  // One schema-only database serves the whole suite and is created only once. Tests that add rows
  // must therefore delete them again, as they do at the ends of
  // LaProcedureDeSauvegardeEcritQuandLeProgrammeLAppelle and ChaqueRelationSignaleSesChangements.
  static void SetUpTestSuite() {
    Application();
    FDir = new QTemporaryDir;
    CreationBase::CreerBase(FDir->filePath("base.fdb"), kParams, false);
  }
  // Deleting the QTemporaryDir removes its folder and the database inside it.
  static void TearDownTestSuite() {
    delete FDir;
    FDir = nullptr;
  }
  // Each test opens its own connection to the shared file. Transactions use read_committed with
  // rec_version, so they read the latest committed rows.
  void SetUp() override {
    FCnx.SetDatabaseName(FDir->filePath("base.fdb"));
    FCnx.SetParams(kParams);
    FCnx.Open();
    FTrans.SetDefaultDatabase(&FCnx);
    FTrans.SetParams({"read_committed", "rec_version"});
  }
  // Close is called only when the connection is open, so a test that has already closed it does
  // not close it twice.
  void TearDown() override {
    if (FCnx.Connected()) FCnx.Close();
  }

  // Prepares the procedure in FTrans and reads its parameter names in the order Params() lists
  // them. It then unprepares and commits, so the transaction is not left open for the next call.
  QStringList NomsParametres(const QString& chProc) {
    TProcedureStockee p;
    p.SetDatabase(&FCnx);
    p.SetTransaction(&FTrans);
    p.SetStoredProcName(chProc);
    FTrans.AssurerActive();
    p.Prepare();
    QStringList noms = p.Params().Names();
    p.Unprepare();
    FTrans.Commit();
    return noms;
  }

  static QTemporaryDir* FDir;
  TConnexion FCnx;
  TTransaction FTrans;
};
// Definition of the suite's shared folder pointer, which is null outside the suite.
QTemporaryDir* NouvelleBase::FDir = nullptr;

TEST_F(NouvelleBase, ParametresDesProceduresDansLOrdreOuLeProgrammeLesAdresse) {
  // Outputs first, then inputs: the planning writes parameters 1 to 7 of the save
  // procedure, the menu parameter 2 of the close procedure, the toolbar parameter 1 of
  // the post-planning procedure when there is one.
  EXPECT_EQ(NomsParametres("SP_PLANIFIER"),
            QStringList({"IRESULT", "INUMOF", "ICODEPOSTE", "DTDEBUTOF", "DTDEBUTPRODUCTION",
                         "DTFINPRODUCTION", "DTFINOF", "IDUREEMODIFIEE"}));
  EXPECT_EQ(NomsParametres("SP_GESTION_POSTE_PLANIF"),
            QStringList({"BPEUTPLANIFIER", "CHPOSTEPLANIF", "CHNOMPOSTE", "BCONNECTE",
                         "BPLANIFIER"}));
  EXPECT_EQ(NomsParametres("SP_SOLDER_OF"), QStringList({"IRESULT", "C_OF", "IQUANTITE"}));
  EXPECT_EQ(NomsParametres("SP_DEBUTER_OF"), QStringList({"INOUVOF", "C_OF", "IQUANTITE"}));
  EXPECT_EQ(NomsParametres("SP_QUANTITE_OF"), QStringList({"INOUVOF", "C_OF", "IQUANTITE"}));
  EXPECT_EQ(NomsParametres("SP_POST_PLANNIFICATION"), QStringList({"IRESULT", "IATELIER"}));
  EXPECT_EQ(NomsParametres("LECTURE_DROITS"),
            QStringList({"BSELECT", "BINSERT", "BUPDATE", "BDELETE", "CHRELATION", "CHUTIL"}));
  EXPECT_EQ(NomsParametres("SP_OF_EXIST"), QStringList({"BEXIST", "CHOF", "INUMOPERATION"}));
  EXPECT_EQ(NomsParametres("SP_ESSAI_EXIST"),
            QStringList({"BEXIST", "CHESSAI", "INUMOPERATION"}));
  EXPECT_EQ(NomsParametres("SP_DUPLIQUE_CALENDRIER"),
            QStringList({"BRESULT", "IANCPOSTE", "INOUVPOSTE"}));
  EXPECT_EQ(NomsParametres("SP_DUPLIQUE_CAL_AUTRE_MACHINE"),
            QStringList({"BRESULT", "ICALPARTPOSTE", "IMODE", "INOUVPOSTE"}));
}

// Adds poste 1 and OF 10 with a duration of 60, then calls SP_PLANIFIER with OF 10, poste 1, four
// dates and the value 75 in parameter 7.
TEST_F(NouvelleBase, LaProcedureDeSauvegardeEcritQuandLeProgrammeLAppelle) {
  Executer(FCnx, {"insert into SP_POSTE (N_POSTE, LIB_POSTE) values (1, 'L1')",
                  "insert into SP_OF (C_OF, N_OF, DUREE_MN) values (10, 'OF10', 60)"});
  TProcedureStockee p;
  p.SetDatabase(&FCnx);
  p.SetTransaction(&FTrans);
  p.SetStoredProcName("SP_PLANIFIER");
  FTrans.AssurerActive();
  p.Prepare();
  const TDateTime debut = DateHeure::EncodeDateHeure(2030, 1, 7, 8, 0, 0, 0);
  p.Params()[1].SetAsInteger(10);
  p.Params()[2].SetAsInteger(1);
  p.Params()[3].SetAsDateTime(debut);
  p.Params()[4].SetAsDateTime(debut);
  p.Params()[5].SetAsDateTime(debut + 0.25);
  p.Params()[6].SetAsDateTime(debut + 0.25);
  p.Params()[7].SetAsInteger(75);
  p.ExecProc();
  // Output parameter 0 must return 1 after the call.
  EXPECT_EQ(p.Params()[0].Value().toInt(), 1);
  p.Unprepare();
  FTrans.Commit();
  // After the commit, the OF row must read "1|1|75": poste 1, state 1, and a duration changed from
  // 60 to the 75 passed in.
  EXPECT_EQ(Valeur(FCnx, "select N_POSTE || '|' || C_ETAT_OF || '|' || DUREE_MN from SP_OF "
                         "where C_OF = 10").toString(),
            "1|1|75");
  // The database is shared by the suite, so the rows added here are removed again.
  Executer(FCnx, {"delete from SP_OF", "delete from SP_POSTE"});
}

// A database made by the previous version of the program has neither the plan's save count
// nor the procedure that counts: connecting brings it up to date, once.
TEST(MiseAJour, UneBaseDeLaVersionPrecedenteRecoitLeCompteDesEnregistrements) {
  // Makes a current database, takes back out the procedure and the two save-count columns, and
  // stores a name in row 1. MettreAJour must then report one update, keep the name, and give
  // counts 1 then 2.
  Application();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("ancienne.fdb");
  CreationBase::CreerBase(chemin, kParams, false);
  TConnexion cnx;
  cnx.SetDatabaseName(chemin);
  cnx.SetParams(kParams);
  cnx.Open();
  // As the previous version made it.
  Executer(cnx, {"DROP PROCEDURE SP_NOTER_ENREGISTREMENT"});
  Executer(cnx, {"ALTER TABLE SP_POSTE_PLANIFICATION DROP NUM_ENREGISTREMENT",
                 "ALTER TABLE SP_POSTE_PLANIFICATION DROP POSTE_ENREGISTREMENT"});
  Executer(cnx, {"UPDATE SP_POSTE_PLANIFICATION SET NOM_POSTE = 'POSTE-A' WHERE ID = 1"});

  // Returns true when it changed the database. The check at 646 shows that it returns false once
  // nothing is left to add.
  EXPECT_TRUE(CreationBase::MettreAJour(cnx));
  // The right's row kept what it held; the first save counted is the first.
  EXPECT_EQ(Valeur(cnx, "select NOM_POSTE from SP_POSTE_PLANIFICATION where ID = 1").toString(), "POSTE-A");
  // The first call counts 1 and the second counts 2. After the second call, POSTE_ENREGISTREMENT
  // holds the name passed to the latest call.
  EXPECT_EQ(Valeur(cnx, "select INUMENREGISTREMENT from SP_NOTER_ENREGISTREMENT('POSTE-A')").toInt(), 1);
  EXPECT_EQ(Valeur(cnx, "select INUMENREGISTREMENT from SP_NOTER_ENREGISTREMENT('POSTE-B')").toInt(), 2);
  EXPECT_EQ(Valeur(cnx, "select POSTE_ENREGISTREMENT from SP_POSTE_PLANIFICATION where ID = 1").toString(),
            "POSTE-B");
  // Up to date now: nothing more to do, nothing lost.
  EXPECT_FALSE(CreationBase::MettreAJour(cnx));
  // The second MettreAJour kept the count of 2 reached before it.
  EXPECT_EQ(Valeur(cnx, "select NUM_ENREGISTREMENT from SP_POSTE_PLANIFICATION where ID = 1").toInt(), 2);
  cnx.Close();

  // A new database has it all from the start.
  const QString neuve = dossier.filePath("neuve.fdb");
  CreationBase::CreerBase(neuve, kParams, false);
  TConnexion cnxNeuve;
  cnxNeuve.SetDatabaseName(neuve);
  cnxNeuve.SetParams(kParams);
  cnxNeuve.Open();
  // A database created by the current scripts already has the columns and the procedure, so
  // nothing is updated and the count starts at 0.
  EXPECT_FALSE(CreationBase::MettreAJour(cnxNeuve));
  EXPECT_EQ(Valeur(cnxNeuve, "select NUM_ENREGISTREMENT from SP_POSTE_PLANIFICATION where ID = 1").toInt(), 0);
  cnxNeuve.Close();
}

TEST_F(NouvelleBase, PosteInconnuSignaleEnFrancais) {
  TProcedureStockee p;
  p.SetDatabase(&FCnx);
  p.SetTransaction(&FTrans);
  p.SetStoredProcName("SP_PLANIFIER");
  FTrans.AssurerActive();
  p.Prepare();
  p.Params()[1].SetAsInteger(10);
  // Poste 42 does not exist in the shared database, which has no postes at all at this point.
  p.Params()[2].SetAsInteger(42);
  // Parameters 3 to 6 all get the same date.
  for (int i = 3; i <= 6; ++i) p.Params()[i].SetAsDateTime(DateHeure::EncodeDate(2030, 1, 7));
  p.Params()[7].SetAsInteger(0);
  try {
    p.ExecProc();
    FAIL() << "un poste inconnu devait être refusé";
  } catch (const EErreurBase& e) {
    // The procedure's error reaches the program as EErreurBase, with its French message text.
    EXPECT_TRUE(e.Message().contains("Poste inconnu : 42.")) << e.Message().toStdString();
  }
  FTrans.Rollback();
}

// ---------------------------------------------------------------------------------------
// Events

class Evenements : public NouvelleBase {
 protected:
  // Registers the 19 event names, then collects every EventAlert into FRecus. The lambda captures
  // this, so it must not outlive the fixture, and TearDown unregisters first.
  void SetUp() override {
    NouvelleBase::SetUp();
    FEcouteur.SetDatabase(&FCnx);
    FEcouteur.SetEvents({"SP_ARTICLE", "SP_ATELIER", "SP_CLIENT", "SP_PLANNIFICATION",
                         "SP_POSTE_PLANIFICATION", "SP_RESPONSABLE", "SP_SAUVEGARDE",
                         "SP_TYPE_POSTE", "SP_OF", "SP_ESSAI", "SP_POSTE", "SP_ETAT_POSTE",
                         "SP_EQUIPE", "SP_CAL_POSTE", "SP_CAL_PART_POSTE", "SP_ETAT_CAL",
                         "SP_JOURNEE", "SP_JOUR_PARTICULIER", "SP_ETAT_OF"});
    QObject::connect(&FEcouteur, &TEcouteurEvenements::EventAlert,
                     [this](const QString& n) { FRecus << n; });
    FEcouteur.RegisterEvents();
  }
  // The events are unregistered before NouvelleBase::TearDown closes the connection they use.
  void TearDown() override {
    FEcouteur.UnRegisterEvents();
    NouvelleBase::TearDown();
  }
  // Runs sql, commits and waits for the event; returns what arrived.
  bool Recu(const QString& chNom, const QStringList& sqls) {
    FRecus.clear();
    Executer(FCnx, sqls);
    return Attendre([&] { return FRecus.contains(chNom); });
  }
  // Nothing named chNom arrives within ms after sqls.
  bool Silence(const QString& chNom, const QStringList& sqls, bool bValider = true) {
    FRecus.clear();
    Executer(FCnx, sqls, bValider);
    Attendre([] { return false; }, 400);
    return !FRecus.contains(chNom);
  }
  TEcouteurEvenements FEcouteur;
  QStringList FRecus;
};

// The cases run in order, so later rows can refer to earlier ones: poste 1 to atelier 1, the
// article to client 1, and OF 1 to the article. Deleting poste 1 at the end is expected to post
// SP_CAL_POSTE, the event of its calendar rows. Updating SP_ETAT_OF to the value it already has
// must still post SP_ETAT_OF.
TEST_F(Evenements, ChaqueRelationSignaleSesChangements) {
  struct Cas {
    const char* evenement;
    QStringList sqls;
  };
  const Cas cas[] = {
      {"SP_ATELIER", {"insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'A')"}},
      {"SP_TYPE_POSTE", {"insert into SP_TYPE_POSTE (C_TYPE_POSTE) values (1)"}},
      {"SP_ETAT_POSTE", {"update SP_ETAT_POSTE set LIB_ETAT_POSTE = 'Actif'"}},
      {"SP_POSTE", {"insert into SP_POSTE (N_POSTE, LIB_POSTE, C_ATELIER) values (1, 'L', 1)"}},
      {"SP_ETAT_CAL", {"insert into SP_ETAT_CAL (C_ETAT_CAL, EFFICACITE) values (1, 100)"}},
      {"SP_CAL_POSTE",
       {"insert into SP_CAL_POSTE (N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT) values (1, 2, 1, '06:00')"}},
      {"SP_CAL_PART_POSTE",
       {"insert into SP_CAL_PART_POSTE (N_POSTE, DH_DEBUT, DH_FIN, C_ETAT_CAL) "
        "values (1, '2030-01-01', '2030-01-02', 1)"}},
      {"SP_JOURNEE", {"insert into SP_JOURNEE (C_JOUR, LIB_JOUR) values (8, 'Pont')"}},
      {"SP_EQUIPE",
       {"insert into SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE) values (2, 1, '06:00', '14:00')"}},
      {"SP_JOUR_PARTICULIER",
       {"insert into SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) values (8, '2030-05-10')"}},
      {"SP_CLIENT", {"insert into SP_CLIENT (C_CLIENT, LIB_CLIENT) values (1, 'C')"}},
      {"SP_RESPONSABLE", {"insert into SP_RESPONSABLE (C_RESPONSABLE) values (1)"}},
      {"SP_ARTICLE", {"insert into SP_ARTICLE (C_ARTICLE, C_CLIENT) values (1, 1)"}},
      {"SP_ETAT_OF", {"update SP_ETAT_OF set LIB_ETAT_OF = LIB_ETAT_OF where C_ETAT_OF = 0"}},
      {"SP_OF", {"insert into SP_OF (C_OF, N_OF, C_ARTICLE) values (1, 'OF1', 1)"}},
      {"SP_OF", {"update SP_OF set DUREE_MN = 30 where C_OF = 1"}},
      {"SP_OF", {"delete from SP_OF where C_OF = 1"}},
      {"SP_ESSAI", {"insert into SP_ESSAI (C_ESSAI, N_ESSAI) values (2, 'E2')"}},
      {"SP_CLIENT", {"update SP_CLIENT set ACTIF = 0 where C_CLIENT = 1"}},
      {"SP_CAL_POSTE", {"delete from SP_POSTE where N_POSTE = 1"}},
  };
  for (const Cas& c : cas)
    EXPECT_TRUE(Recu(c.evenement, c.sqls)) << c.evenement << " après " << c.sqls.join("; ").toStdString();
  // Removes what the cases added, with articles and trials before clients. Only day 8 is removed
  // from SP_JOURNEE, the day added above.
  Executer(FCnx, {"delete from SP_ESSAI", "delete from SP_ARTICLE", "delete from SP_CLIENT",
                  "delete from SP_RESPONSABLE", "delete from SP_JOUR_PARTICULIER",
                  "delete from SP_EQUIPE", "delete from SP_JOURNEE where C_JOUR = 8",
                  "delete from SP_ETAT_CAL", "delete from SP_TYPE_POSTE", "delete from SP_ATELIER"});
}

TEST_F(Evenements, ChangementAnnuleNeSignaleRien) {
  // The insert is rolled back instead of committed, and SP_ATELIER must not arrive within the 400
  // ms.
  EXPECT_TRUE(Silence("SP_ATELIER", {"insert into SP_ATELIER (C_ATELIER) values (9)"}, false));
}

TEST_F(Evenements, SauvegardeDuPlanningEtSauvegardeDeLaBase) {
  // Selecting from SP_POST_PLANNIFICATION posts SP_PLANNIFICATION, and SP_ANNONCE_SAUVEGARDE posts
  // SP_SAUVEGARDE, both on commit.
  EXPECT_TRUE(Recu("SP_PLANNIFICATION", {"select * from SP_POST_PLANNIFICATION"}));
  EXPECT_TRUE(Recu("SP_SAUVEGARDE", {"execute procedure SP_ANNONCE_SAUVEGARDE"}));
}

TEST_F(Evenements, PostePlanificateurChange) {
  // Taking the right tells the others; asking, or taking it again, does not.
  EXPECT_TRUE(Recu("SP_POSTE_PLANIFICATION",
                   {"select * from SP_GESTION_POSTE_PLANIF('POSTE1', 1, -1)"}));
  // None of these three calls, from either poste, may post SP_POSTE_PLANIFICATION within the 400
  // ms.
  EXPECT_TRUE(Silence("SP_POSTE_PLANIFICATION",
                      {"select * from SP_GESTION_POSTE_PLANIF('POSTE2', 1, -2)",
                       "select * from SP_GESTION_POSTE_PLANIF('POSTE1', 1, -1)",
                       "select * from SP_GESTION_POSTE_PLANIF('POSTE2', 1, -1)"}));
  // The call from POSTE1 with 0 as third argument posts SP_POSTE_PLANIFICATION again.
  EXPECT_TRUE(Recu("SP_POSTE_PLANIFICATION",
                   {"select * from SP_GESTION_POSTE_PLANIF('POSTE1', 1, 0)"}));
}

TEST_F(Evenements, UnPosteQuiSeDeconnecteRendLeDroitEtLeSignale) {
  // A second connection to the same file plays the other workstation, AUTRE, which takes the right
  // first.
  TConnexion autre;
  autre.SetDatabaseName(FCnx.DatabaseName());
  autre.SetParams(kParams);
  autre.Open();
  Executer(autre, {"select * from SP_GESTION_POSTE_PLANIF('AUTRE', 1, -1)"});
  // Seen from ICI, the call with -2 names AUTRE as the poste holding the right.
  EXPECT_EQ(Valeur(FCnx, "select CHPOSTEPLANIF from SP_GESTION_POSTE_PLANIF('ICI', 1, -2)")
                .toString(),
            "AUTRE");
  // FRecus is emptied just before the other connection closes, so only events after the
  // disconnection count.
  FRecus.clear();
  autre.Close();
  EXPECT_TRUE(Attendre([&] { return FRecus.contains("SP_POSTE_PLANIFICATION"); }));
  // Once AUTRE has gone, ICI's call with -2 reports 1 in BPEUTPLANIFIER.
  EXPECT_EQ(Valeur(FCnx, "select BPEUTPLANIFIER from SP_GESTION_POSTE_PLANIF('ICI', 1, -2)")
                .toInt(),
            1);
}
