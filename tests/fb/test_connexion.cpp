// Connection and transactions against a real embedded database.

#include "basetest.h"

#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"

#include <QFile>
#include <string>

namespace {

class Connexion : public BaseTest {};

// The query is given no transaction, so it runs in FTrans, the default that SetUp gives the
// connection. The test expects each ExecSQL to start FTrans when it is not active.
TEST_F(Connexion, CloseThenOpenAgainKeepsCommittedDataOnly) {
  Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(20))"});
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetSQL("INSERT INTO T VALUES (:ID, :NOM)");
  q.ParamByName("ID").SetAsInteger(1);
  q.ParamByName("NOM").SetAsString("gardé");
  q.ExecSQL();
  // The hard commit ends FTrans. The second ExecSQL below must start it again, which the assertion
  // after it checks.
  FTrans.Commit();
  // The same query is reused: only its parameter values change.
  q.ParamByName("ID").SetAsInteger(2);
  q.ParamByName("NOM").SetAsString("perdu");
  q.ExecSQL();
  ASSERT_TRUE(FTrans.InTransaction());
  FCnx.Close();  // what was not committed is rolled back
  EXPECT_FALSE(FCnx.Connected());
  EXPECT_FALSE(FTrans.InTransaction());
  FCnx.Open();
  // A count of 1 means row 2 was undone at Close and row 1, committed before it, survived the
  // reopen.
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM T").toInt(), 1);
  EXPECT_EQ(Valeur("SELECT NOM FROM T").toString(), QString("gardé"));
}

TEST_F(Connexion, MissingFileGivesIoErrorWithCodes) {
  TConnexion c;
  // FDir is a fresh temporary directory, so no file by this name exists.
  c.SetDatabaseName(FDir.filePath("absente.fdb"));
  c.SetParams(ParamsTest());
  try {
    c.Open();
    FAIL() << "no error";
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.CodeErreur(), CodesErreurBase::ErreurES);
    EXPECT_EQ(e.CodeErreur() & 0xFF, 24);  // the start-up classifies on the low byte
    EXPECT_NE(e.SqlCode(), 0);
    EXPECT_TRUE(e.Message().contains("absente.fdb")) << e.Message().toStdString();
  }
  EXPECT_FALSE(c.Connected());
  // Open only attaches: a failed attach must not leave a new database file behind.
  EXPECT_FALSE(QFile::exists(FDir.filePath("absente.fdb")));
}

TEST_F(Connexion, UnknownParameterIsRefusedBeforeAttaching) {
  TConnexion c;
  // FChemin is the database SetUp created, so the attach itself would succeed. The error can only
  // come from the unknown parameter name.
  c.SetDatabaseName(FChemin);
  c.SetParams({"user_name=SYSDBA", "mot_de_passe=x"});
  EXPECT_THROW(c.Open(), EErreur);
  EXPECT_FALSE(c.Connected());
}

TEST_F(Connexion, SetParamAddsOrReplacesAndRoleIsAccepted) {
  // The role must be created and granted while connected. The connection is then closed so its
  // parameters can change before the next attach.
  Sql({"CREATE ROLE PLANIF", "GRANT PLANIF TO SYSDBA"});
  FCnx.Close();
  // Setting the same name twice must replace the value, not add an entry. The lookup below uses
  // upper case and still finds it.
  FCnx.SetParam("sql_role_name", "AUTRE");
  FCnx.SetParam("sql_role_name", "PLANIF");
  EXPECT_EQ(FCnx.Params().filter("sql_role_name").size(), 1);
  EXPECT_EQ(FCnx.Param("SQL_ROLE_NAME"), QString("PLANIF"));
  FCnx.Open();
  // CURRENT_ROLE shows that the server received the role through the attach parameters.
  EXPECT_EQ(Valeur("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").toString(), QString("PLANIF"));
  EXPECT_EQ(Valeur("SELECT TRIM(MON$CHARACTER_SET_ID) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").toInt(), 21);
}

class Transactions : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Each Transactions test starts from one committed row, ID 1 with V 10, visible to any
    // transaction started afterwards.
    Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)", "INSERT INTO T VALUES (1, 10)"});
  }
  // Updates the single row through t. RowsAffected 1 confirms the WHERE clause matched.
  void MettreA(TTransaction& t, int v) {
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL("UPDATE T SET V = :V WHERE ID = 1");
    q.ParamByName("V").SetAsInteger(v);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
  }
  int Lire(TTransaction& t) {
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL("SELECT V FROM T WHERE ID = 1");
    q.Open();
    return q.Fields(0).AsInteger();
  }
};

TEST_F(Transactions, SeveralAtOnceSeeOnlyCommittedChanges) {
  TTransaction a, b;
  // Both get the same parameters SetUp gives FTrans.
  for (TTransaction* t : {&a, &b}) {
    t->SetDefaultDatabase(&FCnx);
    t->SetParams({"read_committed", "rec_version", "nowait"});
  }
  MettreA(a, 20);
  EXPECT_TRUE(a.InTransaction());
  EXPECT_EQ(Lire(b), 10);  // record version: b reads the committed value, no wait
  // CommitRetaining makes 20 visible to b while a stays active, so a can update again without a
  // new start.
  a.CommitRetaining();
  EXPECT_TRUE(a.InTransaction());
  EXPECT_EQ(Lire(b), 20);
  MettreA(a, 30);
  // Only the uncommitted 30 is undone. The 20 committed earlier stays.
  a.Rollback();
  EXPECT_FALSE(a.InTransaction());
  EXPECT_EQ(Lire(b), 20);
  b.Commit();
}

TEST_F(Transactions, NowaitConflictIsAnErrorAndKeepsBothTransactionsUsable) {
  TTransaction a, b;
  for (TTransaction* t : {&a, &b}) {
    t->SetDefaultDatabase(&FCnx);
    t->SetParams({"read_committed", "rec_version", "nowait"});
  }
  MettreA(a, 20);
  try {
    // With nowait, b's update of the row a holds uncommitted fails at once instead of waiting for
    // a.
    MettreA(b, 30);
    FAIL() << "no conflict";
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.CodeErreur(), CodesErreurBase::MiseAJourConflit) << e.Message().toStdString();
    // Either of two codes in the error's list is accepted for the lock conflict.
    EXPECT_TRUE(e.ContientCode(CodesErreurBase::ConflitVerrou) || e.ContientCode(335544878)) << e.Codes().size();
  }
  // The failed statement does not end b: it can still be rolled back.
  EXPECT_TRUE(b.InTransaction());
  a.Commit();
  b.Rollback();
  EXPECT_EQ(Valeur("SELECT V FROM T").toInt(), 20);
}

TEST_F(Transactions, HardCommitClosesItsDatasetsRetainingKeepsThem) {
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetSQL("SELECT ID FROM T");
  q.Open();
  // CommitRetaining keeps q's cursor open. The hard Commit below ends the transaction and closes q
  // with it.
  FTrans.CommitRetaining();
  EXPECT_TRUE(q.Active());
  FTrans.Commit();
  EXPECT_FALSE(q.Active());
  q.Open();  // starts the transaction again
  EXPECT_TRUE(FTrans.InTransaction());
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

TEST_F(Transactions, MisuseIsAnErrorNotACrash) {
  // Each call below misuses t in another way, and each must throw EErreur rather than reach the
  // server unprepared.
  TTransaction t;
  EXPECT_THROW(t.StartTransaction(), EErreur);  // no connection
  t.SetDefaultDatabase(&FCnx);
  EXPECT_THROW(t.Commit(), EErreur);  // not active
  // "sans_attente" is not a known transaction parameter, so the start is refused.
  t.SetParams({"read_committed", "sans_attente"});
  EXPECT_THROW(t.StartTransaction(), EErreur);
  t.SetParams({"wait"});
  t.StartTransaction();
  // Starting an already active transaction throws. The Rollback ends the one started above.
  EXPECT_THROW(t.StartTransaction(), EErreur);
  t.Rollback();
}

// The user sees the server's message; the trace and the developer also get the call that
// failed and the statement as the program wrote it.
TEST_F(Connexion, ServerErrorsNameTheOperationAndTheStatementThatFailed) {
  // Row 2 has V 0, so a division fails only on the second row. REFUSER always raises REFUS. The
  // commit trigger raises only when the transaction has set ECHEC to '1'.
  Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
       "INSERT INTO T VALUES (1, 1)", "INSERT INTO T VALUES (2, 0)",
       "CREATE EXCEPTION REFUS 'refusé'",
       "CREATE PROCEDURE REFUSER AS BEGIN EXCEPTION REFUS; END",
       // A commit fails when the transaction asked for it.
       "CREATE TRIGGER ECHEC_COMMIT ON TRANSACTION COMMIT AS BEGIN "
       "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ECHEC') = '1') THEN EXCEPTION REFUS; END"});
  // t is shared by the cases that need a transaction, and the loop rolls it back between cases.
  TTransaction t;
  t.SetDefaultDatabase(&FCnx);
  auto requete = [&](TRequete& q, const QString& sql) {
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL(sql);
  };
  // Each case gives the operation the error must name and the statement it must carry, empty when
  // the operation runs none.
  struct Cas {
    const char* operation;
    QString sql;  // empty: the operation runs no statement
    std::function<void()> action;
  };
  // ID 1 already exists, so dupliquer always fails on the key.
  const QString dupliquer = "INSERT INTO T (ID, V) VALUES (:ID, 3)";
  const QString inserer = "INSERT INTO T (ID, V) VALUES (:ID, :V)";
  const QString diviser = "SELECT ID, 1 / V FROM T ORDER BY ID";
  // Given a string that is not a number, this must fail at Open, after a successful prepare.
  const QString convertir = "SELECT ID FROM T WHERE ID = :ID";
  const Cas cas[] = {
      {"Attach", "", [&] {
         TConnexion c;
         c.SetDatabaseName(FDir.filePath("absente.fdb"));
         c.SetParams(ParamsTest());
         c.Open();
       }},
      {"CreateDatabase", "", [&] {
         TConnexion c;
         c.SetDatabaseName(FChemin);  // exists already
         c.SetParams(ParamsTest());
         c.CreateDatabase();
       }},
      {"Prepare", "SELECT NOPE FROM T", [&] {
         // The unknown column NOPE is refused when the statement is prepared, so the error names
         // Prepare, not Open.
         TRequete q;
         requete(q, "SELECT NOPE FROM T");
         q.Open();
       }},
      {"ExecSQL", dupliquer, [&] {
         TRequete q;
         requete(q, dupliquer);
         q.ParamByName("ID").SetAsInteger(1);
         q.ExecSQL();
       }},
      {"Open", convertir, [&] {
         TRequete q;
         requete(q, convertir);
         q.ParamByName("ID").SetAsString("pas un nombre");
         q.Open();
       }},
      {"Fetch", diviser, [&] {
         // Open fetches row 1, dividing by 1. Next fetches row 2, dividing by 0, so the failure is
         // reported as Fetch.
         TRequete q;
         requete(q, diviser);
         q.Open();  // the first row divides by 1
         q.Next();
       }},
      {"ExecProc", "EXECUTE PROCEDURE REFUSER;", [&] {
         // The expected statement is the one built from the procedure name, not one the test
         // wrote.
         TProcedureStockee sp;
         sp.SetDatabase(&FCnx);
         sp.SetTransaction(&t);
         sp.SetStoredProcName("REFUSER");
         sp.ExecProc();
       }},
      {"Insert", inserer, [&] {
         // ID 2 exists: the dataset's insert statement fails, and the error carries it as written,
         // with its parameter names.
         TJeuModifiable jeu;
         jeu.SetDatabase(&FCnx);
         jeu.SetTransaction(&t);
         jeu.SetSelectSQL("SELECT ID, V FROM T");
         jeu.SetInsertSQL(inserer);
         jeu.Open();
         jeu.Append();
         jeu.FieldByName("ID").SetAsInteger(2);
         jeu.Post();
       }},
      {"Commit", "", [&] {
         // The context variable is set inside t, so the ON TRANSACTION COMMIT trigger raises
         // during t.Commit. The commit itself runs no statement, so Sql stays empty.
         TRequete q;
         requete(q, "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ECHEC', '1') FROM RDB$DATABASE");
         q.Open();
         q.Close();
         t.Commit();
       }},
  };
  for (const Cas& c : cas) {
    try {
      // If the action returns, ADD_FAILURE records it without leaving the loop, so the remaining
      // cases still run.
      c.action();
      ADD_FAILURE() << c.operation << ": no error";
    } catch (const EErreurBase& e) {
      EXPECT_EQ(e.Operation(), QString(c.operation)) << e.Detail().toStdString();
      EXPECT_EQ(e.Sql(), c.sql) << c.operation;
      // What the user reads stays the server's own text.
      EXPECT_FALSE(e.Message().contains(c.operation)) << c.operation;
      EXPECT_TRUE(e.Detail().startsWith(QString(c.operation))) << c.operation;
      if (!c.sql.isEmpty()) {
        EXPECT_TRUE(e.Detail().contains(c.sql)) << c.operation;
      }
    }
    // A failing case may leave t active. Rolling back gives the next case a transaction of its
    // own.
    if (t.InTransaction()) t.Rollback();
  }
}

}  // namespace
