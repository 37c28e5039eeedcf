// Updatable datasets: statements named after the columns, states, notifications, errors.

#include "basetest.h"

#include "fb/abandon.h"
#include "fb/jeumodifiable.h"
#include "fb/sourcedonnees.h"

namespace {

class JeuModifiable : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // NOM is VARCHAR(6) and NOT NULL, which the length and required-field checks rely on. The
    // trigger makes MAJ 1 on insert, since COALESCE turns the null OLD.MAJ into 0, and adds 1 on
    // each update, so an edited row shows 2.
    Sql({"CREATE TABLE SP_CLIENT (C_CLIENT INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(6) NOT NULL, "
         "VILLE VARCHAR(30), MAJ INTEGER)",
         // The server fills MAJ: the refresh statement brings it back.
         "CREATE TRIGGER SP_CLIENT_MAJ FOR SP_CLIENT BEFORE INSERT OR UPDATE AS "
         "BEGIN NEW.MAJ = COALESCE(OLD.MAJ, 0) + 1; END",
         "INSERT INTO SP_CLIENT (C_CLIENT, NOM, VILLE) VALUES (1, 'Alain', 'Lyon')",
         "INSERT INTO SP_CLIENT (C_CLIENT, NOM, VILLE) VALUES (2, 'Berthe', 'Nancy')",
         "INSERT INTO SP_CLIENT (C_CLIENT, NOM, VILLE) VALUES (3, 'Cécile', 'Metz')"});
    jeu.setObjectName("IBClient");
    jeu.SetDatabase(&FCnx);
    // Ordered by key, so RecNo, Next and Last follow the keys 1, 2, 3.
    jeu.SetSelectSQL("SELECT C_CLIENT, NOM, VILLE, MAJ FROM SP_CLIENT ORDER BY C_CLIENT");
    // After a post, this statement reads the row back by its key, bringing in MAJ, which only the
    // server sets.
    jeu.SetRefreshSQL("SELECT C_CLIENT, NOM, VILLE, MAJ FROM SP_CLIENT WHERE C_CLIENT = :C_CLIENT");
    jeu.SetInsertSQL("INSERT INTO SP_CLIENT (C_CLIENT, NOM, VILLE) VALUES (:C_CLIENT, :NOM, :VILLE)");
    // OLD_C_CLIENT carries the key as fetched, so an update that changes the key still finds its
    // row.
    jeu.SetModifySQL("UPDATE SP_CLIENT SET C_CLIENT = :C_CLIENT, NOM = :NOM, VILLE = :VILLE "
                     "WHERE C_CLIENT = :OLD_C_CLIENT");
    jeu.SetDeleteSQL("DELETE FROM SP_CLIENT WHERE C_CLIENT = :OLD_C_CLIENT");
  }

  // Rows as the database holds them after a commit, "key:name:city:maj".
  QStringList Base() {
    // Commits the dataset's pending changes but keeps its cursor. A separate transaction then
    // reads, so the list shows committed rows only.
    FTrans.CommitRetaining();
    TTransaction t;
    t.SetDefaultDatabase(&FCnx);
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL("SELECT C_CLIENT, NOM, VILLE, MAJ FROM SP_CLIENT ORDER BY C_CLIENT");
    q.Open();
    QStringList l;
    // A null VILLE prints as empty, giving for example "4:Dédé::1".
    for (; !q.Eof(); q.Next())
      l << QString("%1:%2:%3:%4").arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                                      q.Fields(3).AsString());
    return l;
  }

  void Tracer() {
    // n returns a handler that appends the given name to trace, so each notification leaves its
    // own name.
    auto n = [this](const char* nom) { return [this, nom](TJeuDonnees&) { trace << nom; }; };
    jeu.BeforeOpen = n("BeforeOpen");
    jeu.AfterOpen = n("AfterOpen");
    jeu.BeforeClose = n("BeforeClose");
    jeu.AfterClose = n("AfterClose");
    jeu.BeforeInsert = n("BeforeInsert");
    jeu.AfterInsert = n("AfterInsert");
    jeu.BeforeEdit = n("BeforeEdit");
    jeu.AfterEdit = n("AfterEdit");
    jeu.BeforePost = n("BeforePost");
    jeu.AfterPost = n("AfterPost");
    jeu.BeforeCancel = n("BeforeCancel");
    jeu.AfterCancel = n("AfterCancel");
    jeu.BeforeDelete = n("BeforeDelete");
    jeu.AfterDelete = n("AfterDelete");
    jeu.BeforeScroll = n("BeforeScroll");
    jeu.AfterScroll = n("AfterScroll");
    jeu.OnNewRecord = n("OnNewRecord");
  }

  TJeuModifiable jeu;
  QStringList trace;
};

TEST_F(JeuModifiable, InsertModifyAndDeleteReachTheDatabase) {
  jeu.Open();
  jeu.Append();
  // Append puts the dataset in insert state with a blank row.
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  jeu.FieldByName("C_CLIENT").SetAsInteger(4);
  jeu.FieldByName("NOM").SetAsString("Dédé");
  jeu.Post();
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
  // The client never set MAJ. The 1 comes from the insert trigger, read back by the refresh
  // statement.
  EXPECT_EQ(jeu.FieldByName("MAJ").AsInteger(), 1);  // brought back by the refresh
  EXPECT_EQ(jeu.RecordCount(), 4);
  EXPECT_EQ(Base().last(), QString("4:Dédé::1"));

  // Changing the key: the row is found by its previous value.
  ASSERT_TRUE(jeu.Locate("C_CLIENT", 2));
  // Key 2 is changed to 20, and VILLE is cleared to null.
  jeu.Edit();
  jeu.FieldByName("C_CLIENT").SetAsInteger(20);
  jeu.FieldByName("VILLE").Clear();
  jeu.Post();
  // The update trigger raised MAJ from 1 to 2.
  EXPECT_EQ(jeu.FieldByName("MAJ").AsInteger(), 2);
  EXPECT_EQ(Base(), QStringList({"1:Alain:Lyon:1", "3:Cécile:Metz:1", "4:Dédé::1", "20:Berthe::2"}));

  ASSERT_TRUE(jeu.Locate("C_CLIENT", 1));
  jeu.Delete();
  // The dataset keeps its fetched order, so the row after key 1 is the one just changed to 20,
  // although the database now sorts it last.
  EXPECT_EQ(jeu.FieldByName("C_CLIENT").AsInteger(), 20);  // the row that followed
  EXPECT_EQ(jeu.RecordCount(), 3);
  EXPECT_EQ(Base(), QStringList({"3:Cécile:Metz:1", "4:Dédé::1", "20:Berthe::2"}));
}

TEST_F(JeuModifiable, NotificationsComeInOrder) {
  Tracer();
  struct Cas {
    const char* nom;
    std::function<void()> action;
    QStringList attendu;
  };
  const Cas cas[] = {
      {"open", [&] { jeu.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"next", [&] { jeu.Next(); }, {"BeforeScroll", "AfterScroll"}},
      {"insert", [&] { jeu.Insert(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"post", [&] {
         jeu.FieldByName("C_CLIENT").SetAsInteger(9);
         jeu.FieldByName("NOM").SetAsString("Zoé");
         jeu.Post();
       }, {"BeforePost", "AfterPost"}},
      {"edit", [&] { jeu.Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"cancel", [&] { jeu.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
      {"delete", [&] { jeu.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      // Moving while editing posts first.
      {"edit+next", [&] {
         jeu.Edit();
         jeu.FieldByName("VILLE").SetAsString("Caen");
         jeu.Next();
       }, {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
      {"close", [&] { jeu.Close(); }, {"BeforeClose", "AfterClose"}},
  };
  // The cases run in sequence on one dataset: the insert comes after moving to row 2, post stores
  // key 9, and edit, cancel and delete then act on that row.
  for (const Cas& c : cas) {
    trace.clear();
    c.action();
    EXPECT_EQ(trace, c.attendu) << c.nom;
  }
}

TEST_F(JeuModifiable, ARefusingHandlerLeavesTheDatasetAsItWas) {
  jeu.Open();
  // All rows are fetched, so RecordCount is the full 3 and cannot grow later.
  jeu.FetchAll();
  // Each before-handler refuses by throwing EAbandon. The dataset must stay in browse state with
  // nothing sent.
  jeu.BeforeInsert = [](TJeuDonnees&) { throw EAbandon(); };
  jeu.BeforeEdit = [](TJeuDonnees&) { throw EAbandon(); };
  jeu.BeforeDelete = [](TJeuDonnees&) { throw EAbandon(); };
  EXPECT_THROW(jeu.Insert(), EAbandon);
  EXPECT_THROW(jeu.Edit(), EAbandon);
  EXPECT_THROW(jeu.Delete(), EAbandon);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
  EXPECT_EQ(jeu.RecordCount(), 3);
  EXPECT_EQ(Base().size(), 3);

  // A null handler removes the refusal, so Edit goes through.
  jeu.BeforeEdit = nullptr;
  jeu.Edit();
  jeu.FieldByName("NOM").SetAsString("Refus");
  jeu.BeforePost = [](TJeuDonnees&) { throw EAbandon(); };
  // A refused post keeps edit state and the typed value, and the database keeps Alain.
  EXPECT_THROW(jeu.Post(), EAbandon);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Refus"));
  EXPECT_EQ(Base().first(), QString("1:Alain:Lyon:1"));
}

TEST_F(JeuModifiable, DuplicateKeyKeepsTheEditAndNothingStoredIsLost) {
  jeu.Open();
  jeu.Append();
  // Key 2 belongs to Berthe, so the server refuses the insert.
  jeu.FieldByName("C_CLIENT").SetAsInteger(2);
  jeu.FieldByName("NOM").SetAsString("Dup");
  try {
    jeu.Post();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.CodeErreur(), CodesErreurBase::CleEnDouble);
    EXPECT_EQ(e.SqlCode(), -803);
  }
  // The failed post keeps insert state and the typed values, so only the key needs correcting
  // before posting again.
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Dup"));
  jeu.FieldByName("C_CLIENT").SetAsInteger(5);
  jeu.Post();
  EXPECT_EQ(Base(), QStringList({"1:Alain:Lyon:1", "2:Berthe:Nancy:1", "3:Cécile:Metz:1", "5:Dup::1"}));
}

TEST_F(JeuModifiable, AnInsertUndoneByARollbackIsResumedWithItsValues) {
  jeu.Open();
  Tracer();
  jeu.Append();
  jeu.FieldByName("C_CLIENT").SetAsInteger(4);
  jeu.FieldByName("NOM").SetAsString("Dédé");
  jeu.Post();
  // What a failed commit leaves: the row is gone from the database, still in the dataset.
  FTrans.RollbackRetaining();
  trace.clear();
  // ReprendInsertion sends no notification and turns the posted row back into a modified insert
  // with its values.
  jeu.ReprendInsertion();
  EXPECT_TRUE(trace.isEmpty()) << trace.join(",").toStdString();
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  EXPECT_TRUE(jeu.Modified());
  EXPECT_EQ(jeu.RecordCount(), 4);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Dédé"));
  jeu.Post();  // an insert again: an update would find no row
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
  EXPECT_EQ(Base(), QStringList({"1:Alain:Lyon:1", "2:Berthe:Nancy:1", "3:Cécile:Metz:1", "4:Dédé::1"}));

  // Given up instead: the row leaves the dataset as a cancelled insert does.
  jeu.Append();
  jeu.FieldByName("C_CLIENT").SetAsInteger(5);
  jeu.FieldByName("NOM").SetAsString("Eve");
  jeu.Post();
  FTrans.RollbackRetaining();
  jeu.ReprendInsertion();
  // Cancelling the resumed insert removes the row, leaving 4 rows with Dédé current.
  jeu.Cancel();
  EXPECT_EQ(jeu.RecordCount(), 4);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Dédé"));
  EXPECT_EQ(Base().size(), 4);

  // Only a posted row, in browse state, can be resumed.
  jeu.Edit();
  // Edit state cannot be resumed, and neither can a closed dataset below.
  EXPECT_THROW(jeu.ReprendInsertion(), EErreur);
  jeu.Cancel();
  jeu.Close();
  EXPECT_THROW(jeu.ReprendInsertion(), EErreur);
}

TEST_F(JeuModifiable, PostErrorHandlerMayAbortOrRetry) {
  jeu.Open();
  int appels = 0;
  // daAbort makes Post throw EAbandon and stay in edit state. daRetry, after the handler moves the
  // key to 7, makes Post try again, so the handler runs twice in all.
  TActionErreur reponse = TActionErreur::daAbort;
  jeu.OnPostError = [&](TJeuDonnees& j, const EErreur& e, TActionErreur& a) {
    ++appels;
    const auto* eb = dynamic_cast<const EErreurBase*>(&e);
    EXPECT_TRUE(eb && eb->CodeErreur() == CodesErreurBase::CleEnDouble);
    if (reponse == TActionErreur::daRetry) j.FieldByName("C_CLIENT").SetAsInteger(7);
    a = reponse;
  };
  jeu.Edit();
  jeu.FieldByName("C_CLIENT").SetAsInteger(3);  // already taken
  EXPECT_THROW(jeu.Post(), EAbandon);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  reponse = TActionErreur::daRetry;
  jeu.Post();
  EXPECT_EQ(appels, 2);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
  // Alain, key 1 changed to 7. The update trigger raised MAJ to 2.
  EXPECT_EQ(Base().last(), QString("7:Alain:Lyon:2"));
}

TEST_F(JeuModifiable, RequiredFieldsAreCheckedBeforeTheServer) {
  jeu.Open();
  // Required follows the NOT NULL columns: C_CLIENT and NOM, not VILLE.
  EXPECT_TRUE(jeu.FieldByName("C_CLIENT").Required());
  EXPECT_TRUE(jeu.FieldByName("NOM").Required());
  EXPECT_FALSE(jeu.FieldByName("VILLE").Required());
  jeu.Insert();
  jeu.FieldByName("C_CLIENT").SetAsInteger(8);
  try {
    // The EErreurBase clause comes first, so a server error fails the test. Only the client-side
    // check, naming NOM, may answer.
    jeu.Post();
    FAIL();
  } catch (const EErreurBase&) {
    FAIL() << "reached the server";
  } catch (const EErreur& e) {
    EXPECT_TRUE(e.Message().contains("NOM"));
  }
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  // A text longer than the column is refused when typed, before anything is sent.
  EXPECT_THROW(jeu.FieldByName("NOM").SetAsString("Trop long"), EErreur);
  // Six characters fit VARCHAR(6) where the nine of "Trop long" were refused.
  jeu.FieldByName("NOM").SetAsString("éééééé");  // six bytes in ISO8859_1
  jeu.Post();
  EXPECT_EQ(Base().last(), QString("8:éééééé::1"));
}

TEST_F(JeuModifiable, CancelRestoresAndCancellingAnInsertInAnEmptyDatasetLeavesItEmpty) {
  jeu.Open();
  // Moves to row 2, Berthe. Cancel must restore both her name and the position.
  jeu.Next();
  jeu.Edit();
  jeu.FieldByName("NOM").SetAsString("Xavier");
  EXPECT_TRUE(jeu.Modified());
  jeu.Cancel();
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Berthe"));
  EXPECT_EQ(jeu.RecNo(), 2);

  jeu.Close();
  jeu.SetSelectSQL("SELECT C_CLIENT, NOM, VILLE, MAJ FROM SP_CLIENT WHERE C_CLIENT > :MINI ORDER BY C_CLIENT");
  // No key exceeds 100, so the reopened dataset is empty.
  jeu.ParamByName("MINI").SetAsInteger(100);
  jeu.Open();
  ASSERT_TRUE(jeu.IsEmpty());
  jeu.Edit();  // on an empty dataset an edit is an insert
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  EXPECT_EQ(jeu.RecordCount(), 1);
  // Cancelling the only row, an unposted insert, leaves the dataset empty, with both Eof and Bof
  // true.
  jeu.Cancel();
  EXPECT_TRUE(jeu.IsEmpty());
  EXPECT_TRUE(jeu.Eof());
  EXPECT_TRUE(jeu.Bof());
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
}

TEST_F(JeuModifiable, ARowChangedElsewhereIsNotOverwrittenSilently) {
  jeu.Open();
  jeu.Edit();
  jeu.FieldByName("VILLE").SetAsString("Brest");
  // The row's key changes to 10 in another transaction, so the update's WHERE on the old key 1
  // matches no row. Post must throw and keep the edit.
  Sql({"UPDATE SP_CLIENT SET C_CLIENT = 10 WHERE C_CLIENT = 1"});  // another workstation
  EXPECT_THROW(jeu.Post(), EErreur);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(jeu.FieldByName("VILLE").AsString(), QString("Brest"));
}

TEST_F(JeuModifiable, MissingStatementForbidsItsOperationOnly) {
  // With no update or delete statement, CanModify stays true because inserting is still possible,
  // but Edit and Delete throw.
  jeu.SetModifySQL("");
  jeu.SetDeleteSQL("");
  jeu.Open();
  EXPECT_TRUE(jeu.CanModify());
  EXPECT_THROW(jeu.Edit(), EErreur);
  EXPECT_THROW(jeu.Delete(), EErreur);
  jeu.Insert();
  jeu.FieldByName("C_CLIENT").SetAsInteger(6);
  jeu.FieldByName("NOM").SetAsString("Ok");
  jeu.Post();
  EXPECT_EQ(Base().size(), 4);
}

TEST_F(JeuModifiable, LocateAndBookmarks) {
  jeu.Open();
  struct Cas {
    QString champs;
    QVariant valeurs;
    TOptionsLocate options;
    int attendu;  // key found, 0 when not found
  } cas[] = {
      {"NOM", "berthe", {true, false}, 2},
      {"NOM", "berthe", {false, false}, 0},
      {"NOM", "Cé", {false, true}, 3},
      {"NOM", "Cé", {}, 0},
      {"NOM;VILLE", QVariantList{"Alain", "Lyon"}, {}, 1},
      {"NOM;VILLE", QVariantList{"Alain", "Metz"}, {}, 0},
      {"C_CLIENT", "3", {}, 3},
      {"VILLE", QVariant(), {}, 0},
  };
  // From the cases: the first option makes "berthe" match Berthe, so the comparison ignores case.
  // The second lets the prefix "Cé" match. Fields joined by ';' take a QVariantList. The string
  // "3" finds the integer key 3. No row has a null VILLE.
  for (const Cas& c : cas) {
    jeu.First();
    const bool trouve = jeu.Locate(c.champs, c.valeurs, c.options);
    EXPECT_EQ(trouve, c.attendu != 0) << c.champs.toStdString() << " " << c.valeurs.toString().toStdString();
    // A failed Locate leaves the cursor on the first row, key 1.
    EXPECT_EQ(jeu.FieldByName("C_CLIENT").AsInteger(), c.attendu ? c.attendu : 1);  // unchanged when not found
  }
  EXPECT_THROW(jeu.Locate("INCONNU", 1), EErreur);

  jeu.Locate("C_CLIENT", 2);
  // The bookmark marks key 2. Once that row is deleted, the bookmark is invalid and going to it
  // throws.
  const TSignet s = jeu.Bookmark();
  jeu.Last();
  jeu.GotoBookmark(s);
  EXPECT_EQ(jeu.FieldByName("C_CLIENT").AsInteger(), 2);
  jeu.Delete();
  EXPECT_FALSE(jeu.BookmarkValid(s));
  EXPECT_THROW(jeu.GotoBookmark(s), EErreur);
}

TEST_F(JeuModifiable, SuspendedControlsHearNothingUntilResumed) {
  TSourceDonnees source;
  source.SetDataSet(&jeu);
  int changements = 0, etats = 0;
  QObject::connect(&source, &TSourceDonnees::DataChange, [&](TChamp*) { ++changements; });
  QObject::connect(&source, &TSourceDonnees::StateChange, [&] { ++etats; });
  jeu.Open();
  EXPECT_GT(changements, 0);
  changements = etats = 0;
  // Disabling nests: two calls need two EnableControls, as the checks after the first enable show.
  jeu.DisableControls();
  jeu.DisableControls();
  jeu.Next();
  jeu.Edit();
  jeu.FieldByName("VILLE").SetAsString("Pau");
  jeu.Post();
  jeu.EnableControls();
  EXPECT_TRUE(jeu.ControlsDisabled());
  EXPECT_EQ(changements, 0);
  jeu.EnableControls();
  EXPECT_FALSE(jeu.ControlsDisabled());
  // Resuming sends one DataChange for everything done while disabled, and no StateChange, since
  // the state was browse before and after.
  EXPECT_EQ(changements, 1);  // one full change when resumed
  EXPECT_EQ(etats, 0);        // browsing before and after

  changements = 0;
  jeu.Edit();
  EXPECT_EQ(etats, 1);
  jeu.FieldByName("VILLE").SetAsString("Dax");
  // A field change while controls are enabled sends one DataChange.
  EXPECT_EQ(changements, 1);
  jeu.Cancel();
}

TEST_F(JeuModifiable, DataSourceGathersPendingEditsBeforePost) {
  TSourceDonnees source;
  source.SetDataSet(&jeu);
  // The source asks for pending edits through UpdateData during Post, so VILLE is set just before
  // the update is sent.
  QObject::connect(&source, &TSourceDonnees::UpdateData, [&] { jeu.FieldByName("VILLE").SetAsString("Tours"); });
  jeu.Open();
  // With auto-edit on, source.Edit puts the dataset in edit state. After SetAutoEdit(false) it
  // declines.
  ASSERT_TRUE(source.Edit());
  jeu.Post();
  // MAJ 2: the post was an update.
  EXPECT_EQ(Base().first(), QString("1:Alain:Tours:2"));
  source.SetAutoEdit(false);
  EXPECT_FALSE(source.Edit());
}

TEST_F(JeuModifiable, RefreshReopensOnTheSamePosition) {
  jeu.Open();
  // Record 3 is key 3.
  jeu.SetRecNo(3);
  Sql({"UPDATE SP_CLIENT SET VILLE = 'Nice' WHERE C_CLIENT = 3"});
  // Refresh reopens the dataset and returns to record 3, showing the change made in the other
  // transaction.
  jeu.Refresh();
  EXPECT_EQ(jeu.RecNo(), 3);
  EXPECT_EQ(jeu.FieldByName("VILLE").AsString(), QString("Nice"));
  Sql({"UPDATE SP_CLIENT SET VILLE = 'Sète' WHERE C_CLIENT = 3"});
  // RefreshRecord rereads only the current row through the refresh statement.
  jeu.RefreshRecord();
  EXPECT_EQ(jeu.FieldByName("VILLE").AsString(), QString("Sète"));
}

}  // namespace
