// The dataset helpers against a real database made from the program's schema (generators,
// LECTURE_DROITS, SP_DROIT), plus a small table of the tests' own.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../fb/basetest.h"
#include "base/reponseurscripte.h"
#include "data/creationbase.h"
#include "data/outilsjeux.h"
#include "fb/abandon.h"
#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"

namespace {

using TGenre = TReponseurScripte::TGenre;

class OutilsJeux : public ::testing::Test {
 protected:
  // Runs once for the suite. It makes a database from the program's schema in a temporary folder,
  // then adds T_OUTIL on a short-lived connection that is closed before any test opens its own.
  // The E_MONTANT and QTE columns serve the format tests.
  static void SetUpTestSuite() {
    Application();
    FDir = new QTemporaryDir;
    FCheminBase = FDir->filePath("outils.fdb");
    CreationBase::CreerBase(FCheminBase, ParamsTest(), false);
    TConnexion cnx;
    cnx.SetDatabaseName(FCheminBase);
    cnx.SetParams(ParamsTest());
    cnx.Open();
    Executer(cnx, {"CREATE TABLE T_OUTIL (ID INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(60), "
                   "E_MONTANT DOUBLE PRECISION, QTE DOUBLE PRECISION)"});
    cnx.Close();
  }
  static void TearDownTestSuite() {
    // Deleting the temporary folder removes the database file made for the suite.
    delete FDir;
    FDir = nullptr;
  }

  // Each test gets a fresh connection and resets the shared rows: T_OUTIL holds IDs 1 to 3 and
  // SP_DROIT is empty. Tests therefore do not depend on each other's writes, even though they
  // share one database file.
  void SetUp() override {
    FCnx.SetDatabaseName(FCheminBase);
    FCnx.SetParams(ParamsTest());
    FCnx.Open();
    FTrans.SetDefaultDatabase(&FCnx);
    // With read_committed, rec_version and nowait, a lock conflict fails at once instead of
    // waiting.
    FTrans.SetParams({"read_committed", "rec_version", "nowait"});
    FCnx.SetDefaultTransaction(&FTrans);
    Executer(FCnx, {"DELETE FROM T_OUTIL", "DELETE FROM SP_DROIT",
                    "INSERT INTO T_OUTIL VALUES (1, 'Un', 1234.5, 2)",
                    "INSERT INTO T_OUTIL VALUES (2, 'Deux', 0, 3)",
                    "INSERT INTO T_OUTIL VALUES (3, 'Trois', 10, 4)"});
    // By default the key query has its own transaction. One test switches it to FTrans to check
    // that a shared transaction stays open.
    FRequeteCle.SetDatabase(&FCnx);
    FRequeteCle.SetTransaction(&FTransCle);
    FTransCle.SetDefaultDatabase(&FCnx);
    // Registers the key query and the LECTURE_DROITS procedure globally, for NouvelleCle and
    // GestionLecture; both are members of this fixture.
    EnregistreRequeteCle(&FRequeteCle);
    FDroits.SetDatabase(&FCnx);
    FDroits.SetStoredProcName("LECTURE_DROITS");
    EnregistreLectureDroits(&FDroits);
  }
  void TearDown() override {
    // Unregisters each global hook before the members it points at are destroyed, so the tests
    // outside the fixture see none of them.
    EnregistreRequeteCle(nullptr);
    EnregistreLectureDroits(nullptr);
    SetFournisseurDroits(nullptr);
    if (FCnx.Connected()) FCnx.Close();
  }

  // Reads the first column of the first row through its own transaction, committed at the end, so
  // the test's transactions are left as they were. No row gives a null QVariant.
  QVariant Valeur(const QString& sql) {
    TTransaction t;
    t.SetDefaultDatabase(&FCnx);
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&t);
    q.SetSQL(sql);
    q.Open();
    QVariant v = q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    q.Close();
    t.Commit();
    return v;
  }

  // An updatable dataset over T_OUTIL, in key order.
  void PrepareJeu(TJeuModifiable& jeu) {
    jeu.setObjectName("JeuOutil");
    jeu.SetDatabase(&FCnx);
    jeu.SetSelectSQL("SELECT ID, NOM, E_MONTANT, QTE FROM T_OUTIL ORDER BY ID");
    jeu.SetInsertSQL("INSERT INTO T_OUTIL (ID, NOM, E_MONTANT, QTE) VALUES (:ID, :NOM, :E_MONTANT, :QTE)");
    // Updates write only NOM, with the row found by its old ID.
    jeu.SetModifySQL("UPDATE T_OUTIL SET NOM = :NOM WHERE ID = :OLD_ID");
    jeu.SetDeleteSQL("DELETE FROM T_OUTIL WHERE ID = :OLD_ID");
  }

  // Shared by every test of the suite: one database file for the whole run.
  static inline QTemporaryDir* FDir = nullptr;
  static inline QString FCheminBase;
  TConnexion FCnx;
  TTransaction FTrans;
  TTransaction FTransCle;
  TRequete FRequeteCle;
  TProcedureStockee FDroits;
  // Collects the texts and beeps the helpers produce, so the tests can check them.
  TReponseurScripte FReponses;
};

// ---------------------------------------------------------------------------------------
// Keys

TEST(NomGenerateur, PrefixeAjouteSeulementQuandIlManque) {
  // The SP_ prefix is added only when missing, and GEN_ goes in front, so OF and SP_OF name the
  // same generator.
  EXPECT_EQ(NomGenerateur("OF"), "GEN_SP_OF");
  EXPECT_EQ(NomGenerateur("SP_OF"), "GEN_SP_OF");
  EXPECT_EQ(NomGenerateur("CLIENT"), "GEN_SP_CLIENT");
}

TEST_F(OutilsJeux, NouvelleCleTireDuGenerateurEtEcritLeChamp) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  jeu.Append();
  // Draws the next value from GEN_SP_OF and writes it into the ID field of the row being appended.
  const int iPremiere = NouvelleCle("OF", &jeu.FieldByName("ID"));
  EXPECT_EQ(jeu.FieldByName("ID").AsInteger(), iPremiere);
  // With a null field, the key is only returned.
  EXPECT_EQ(NouvelleCle("SP_OF", nullptr), iPremiere + 1) << "OF and SP_OF share GEN_SP_OF";
  // GEN_ID with a step of 0 reads the generator without moving it, which confirms exactly two
  // draws.
  EXPECT_EQ(Valeur("SELECT GEN_ID(GEN_SP_OF, 0) FROM RDB$DATABASE").toInt(), iPremiere + 1);
  EXPECT_TRUE(FReponses.Textes().isEmpty());
}

TEST_F(OutilsJeux, NouvelleCleGardeOuverteLaTransactionDejaActive) {
  // The key query shares the screen's transaction: a hard commit would close the screen.
  FRequeteCle.SetTransaction(&FTrans);
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  jeu.Last();
  ASSERT_TRUE(FTrans.InTransaction());
  // If NouvelleCle committed this transaction, the open dataset would close and lose its place on
  // ID 3.
  NouvelleCle("OF", nullptr);
  EXPECT_TRUE(FTrans.InTransaction());
  EXPECT_TRUE(jeu.Active());
  EXPECT_EQ(jeu.FieldByName("ID").AsInteger(), 3);
}

TEST_F(OutilsJeux, CleImpossibleRefuseLEnregistrementSansEcrireDeLigne) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  // The key is drawn in BeforePost, and only for a new row. That relation has no generator, so the
  // draw fails inside Post.
  jeu.BeforePost = [](TJeuDonnees& j) {
    if (j.State() == TEtatJeu::dsInsert) NouvelleCle("SANSGENERATEUR", &j.FieldByName("ID"));
  };
  jeu.Open();
  jeu.Append();
  jeu.FieldByName("NOM").SetAsString("Saisi par l'utilisateur");
  // Post ends with EAbandon after the error has been shown.
  EXPECT_THROW(jeu.Post(), EAbandon);

  // Still three rows: the failed key stopped the insert before anything reached the table, and no
  // row with ID -1 exists either.
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM T_OUTIL").toInt(), 3);
  EXPECT_TRUE(Valeur("SELECT ID FROM T_OUTIL WHERE ID = -1").isNull());
  // Still in insert state with what the user typed.
  EXPECT_EQ(jeu.State(), TEtatJeu::dsInsert);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), "Saisi par l'utilisateur");
  // Exactly one error, naming the missing generator, and exactly one beep.
  ASSERT_EQ(FReponses.Textes(TGenre::Erreur).size(), 1);
  EXPECT_TRUE(FReponses.Textes(TGenre::Erreur)[0].contains("GEN_SP_SANSGENERATEUR"))
      << FReponses.Textes(TGenre::Erreur)[0].toStdString();
  EXPECT_EQ(FReponses.NbBips(), 1);
}

TEST_F(OutilsJeux, NouvelleCleSansRequeteEnregistree) {
  // With no key query registered, NouvelleCle throws EErreur and also shows the same text.
  EnregistreRequeteCle(nullptr);
  try {
    NouvelleCle("OF", nullptr);
    FAIL() << "no key query: an error is expected";
  } catch (const EErreur& e) {
    EXPECT_EQ(e.Message(), "Erreur dans NouvelleCle : SPCle non défini");
  }
  EXPECT_EQ(FReponses.Textes(TGenre::Erreur), QStringList{"Erreur dans NouvelleCle : SPCle non défini"});
}

TEST_F(OutilsJeux, NomDeRelationQuiNEstPasUnIdentifiantRefuse) {
  // A relation name that is not an identifier is refused with EAbandon, and one error is shown.
  EXPECT_THROW(NouvelleCle("OF, 1) FROM RDB$DATABASE; --", nullptr), EAbandon);
  EXPECT_EQ(FReponses.Textes(TGenre::Erreur).size(), 1);
}

// ---------------------------------------------------------------------------------------
// Rights

TEST_F(OutilsJeux, GestionLectureSansLigneDeDroitsToutPermis) {
  bool bInsert = false, bUpdate = false, bDelete = false;
  // SP_DROIT is empty after SetUp, so CLIENT has no rights row and each flag comes back true.
  EXPECT_TRUE(GestionLecture("CLIENT", bInsert, bUpdate, bDelete));
  EXPECT_TRUE(bInsert && bUpdate && bDelete);
  EXPECT_TRUE(FReponses.Textes().isEmpty());
}

TEST_F(OutilsJeux, GestionLectureLitLesDroitsDeLaRelationPrefixee) {
  // In SP_DROIT -1 grants and 0 refuses, so only update is allowed for SP_CLIENT.
  Executer(FCnx, {"INSERT INTO SP_DROIT (NOM_RELATION, B_INSERT, B_UPDATE, B_DELETE) "
                  "VALUES ('SP_CLIENT', 0, -1, 0)"});
  // The name with and without the SP_ prefix must read the same row.
  for (const QString& chRelation : {QString("CLIENT"), QString("SP_CLIENT")}) {
    SCOPED_TRACE(chRelation.toStdString());
    TDroitsRelation droits;
    ASSERT_TRUE(GestionLecture(chRelation, droits));
    EXPECT_FALSE(droits.bInsert);
    EXPECT_TRUE(droits.bUpdate);
    EXPECT_FALSE(droits.bDelete);
  }
  EXPECT_FALSE(FDroits.Transaction()->InTransaction()) << "a transaction it started is committed";
}

TEST_F(OutilsJeux, GestionLectureRelationInexistante) {
  TDroitsRelation droits;
  EXPECT_FALSE(GestionLecture("INCONNUE", droits));
  // The message shows SP_INCONNUE, so the prefix is added before the lookup.
  EXPECT_EQ(FReponses.Textes(TGenre::Erreur),
            QStringList{"Erreur dans GestionLecture avec le message: \n\rTable/vue 'SP_INCONNUE' inexistante."});
}

TEST_F(OutilsJeux, GestionLectureSansProcedureEnregistree) {
  EnregistreLectureDroits(nullptr);
  TDroitsRelation droits;
  EXPECT_FALSE(GestionLecture("CLIENT", droits));
  EXPECT_EQ(FReponses.Textes(TGenre::Erreur), QStringList{"Erreur dans GestionLecture : SPLectureDroits non défini"});
}

TEST(DroitsFiche, SansFournisseurTousLesDroits) {
  // No provider means no restriction: all six flags.
  SetFournisseurDroits(nullptr);
  EXPECT_EQ(DroitsFiche("FormClient"), dfLecture | dfAjout | dfModification | dfSuppression | dfImpression |
                                           dfModificationBis);
}

TEST(DroitsFiche, SecondDroitDeModificationEtCacheParNom) {
  int iAppels = 0;
  SetFournisseurDroits([&](const QString& chFiche) {
    ++iAppels;
    // Bit 64 is no known flag, and dfModificationBis comes without dfModification.
    return chFiche == "FormOF" ? dfLecture | dfModificationBis | 64 : dfLecture;
  });
  // The result gains dfModification because dfModificationBis is set, and it loses bit 64.
  EXPECT_EQ(DroitsFiche("FormOF"), dfLecture | dfModification | dfModificationBis) << "bit 64 dropped";
  EXPECT_EQ(DroitsFiche("FormOF"), dfLecture | dfModification | dfModificationBis);
  EXPECT_EQ(DroitsFiche("FormPoste"), dfLecture);
  // Three lookups but two calls: the second FormOF lookup comes from the cache kept per form name.
  EXPECT_EQ(iAppels, 2);
  // Resets the provider for the tests that follow.
  SetFournisseurDroits(nullptr);
}

// ---------------------------------------------------------------------------------------
// Clauses

struct CasFiltre {
  const char* nom;
  const char* sql;
  const char* filtre;
  const char* conserve;
  const char* attendu;
};

class AjouteFiltreCas : public ::testing::TestWithParam<CasFiltre> {};

// Each case gives the statement, the new filter, the condition to keep, and the expected text.
TEST_P(AjouteFiltreCas, Compose) {
  const CasFiltre& c = GetParam();
  EXPECT_EQ(AjouteFiltre(c.sql, c.filtre, c.conserve), QString(c.attendu));
}

// The filter replaces the old WHERE condition, and a kept condition goes first, joined with AND.
// With neither, the WHERE clause is removed. A missing WHERE is added as ' WHERE ', which leaves
// two spaces before ORDER BY. With no WHERE and no filter, the kept condition is not added.
// Keywords count only at the top level, outside strings, comments, subqueries and longer words.
INSTANTIATE_TEST_SUITE_P(
    Cas, AjouteFiltreCas,
    ::testing::Values(
        CasFiltre{"RemplaceLaCondition", "select * from T where A=1 order by B", "C=2", "",
                  "select * from T where C=2 order by B"},
        CasFiltre{"ConserveEtFiltre", "select * from T where A=1 order by B", "C=2", "D=3",
                  "select * from T where D=3 AND C=2 order by B"},
        CasFiltre{"ConserveSeul", "select * from T where A=1", "", "D=3", "select * from T where D=3"},
        CasFiltre{"RienRetireLeWhere", "select * from T where A=1 order by B", "", "",
                  "select * from T order by B"},
        CasFiltre{"SansWhereAvantOrderBy", "select * from T order by B", "C=2", "",
                  "select * from T  WHERE C=2 order by B"},
        CasFiltre{"SansWhereNiOrderBy", "select * from T", "C=2", "", "select * from T WHERE C=2"},
        CasFiltre{"SansWhereNiFiltre", "select * from T order by B", "", "D=3", "select * from T order by B"},
        CasFiltre{"MotsClesEnMajusculesSurPlusieursLignes", "SELECT * FROM T\nWHERE A=1\nORDER  BY B", "C=2", "",
                  "SELECT * FROM T\nWHERE C=2 ORDER  BY B"},
        CasFiltre{"WhereDansUneChaineIgnore", "select * from T where N = 'x where y' order by B", "C=2", "",
                  "select * from T where C=2 order by B"},
        CasFiltre{"WhereDansUnCommentaireIgnore", "select * /* where z */ from T order by B", "C=2", "",
                  "select * /* where z */ from T  WHERE C=2 order by B"},
        CasFiltre{"OrderByDansUneChaineIgnore", "select * from T where N = 'order by x'", "C=2", "",
                  "select * from T where C=2"},
        CasFiltre{"NomDeColonneContenantWhere", "select NOWHERE from T", "C=2", "",
                  "select NOWHERE from T WHERE C=2"},
        CasFiltre{"WhereDUneSousRequeteIgnore", "select A, (select max(B) from U where U.K = T.K) from T", "C=2", "",
                  "select A, (select max(B) from U where U.K = T.K) from T WHERE C=2"},
        CasFiltre{"OrderByDUneSousRequeteIgnore", "select * from T where A in (select first 1 X from U order by X)",
                  "C=2", "", "select * from T where C=2"},
        CasFiltre{"ConditionAvecSousRequeteRemplacee",
                  "select * from T where A in (select X from U where Y = 1 order by X) order by B", "C=2", "",
                  "select * from T where C=2 order by B"}),
    [](const ::testing::TestParamInfo<CasFiltre>& i) { return std::string(i.param.nom); });

TEST(DebutClauseTri, SeulementLaClauseDeLInstruction) {
  struct Cas { const char* nom; QString sql; qsizetype attendu; };
  // Gives the index of ORDER in the statement's own clause, or -1 when there is none. 'select *
  // from T ' is 16 characters, so the first case gives 16. In the last case the stray ')' does not
  // hide the clause, found at 29.
  const Cas cas[] = {
      {"clause propre", "select * from T order  by B", 16},
      {"aucune", "select * from T where A = 1", -1},
      {"dans une chaîne", "select * from T where N = 'order by x'", -1},
      {"dans un commentaire", "select * from T -- order by x\n", -1},
      {"dans un nom cité", "select \"order by x\" from T", -1},
      {"d'une sous-requête", "select * from T where A in (select first 1 X from U order by X)", -1},
      {"après une sous-requête", "select * from T where A in (select X from U order by X) order by B", 56},
      {"parenthèse en trop", "select * from T where A = 1) order by B", 29},
  };
  // Each case is traced by name, so a failure shows which one it was.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(DebutClauseTri(c.sql), c.attendu);
  }
}

TEST(ComposeRequete, RemplaceLOrdreEtLeFiltre) {
  // A sort given without ORDER BY gets the keyword added; one given with it is kept as written.
  EXPECT_EQ(ComposeRequete("select * from T where A=1 order by B", "C=2", "D DESC", ""),
            "select * from T where C=2 ORDER BY D DESC");
  EXPECT_EQ(ComposeRequete("select * from T order by B", "", "order by D", ""), "select * from T  order by D");
  // An empty sort removes the old ORDER BY, and with no WHERE in the statement the kept D=3 is
  // dropped, as in AjouteFiltre.
  EXPECT_EQ(ComposeRequete("select * from T order by B", "C=2", "", "D=3"), "select * from T  WHERE C=2");
}

TEST_F(OutilsJeux, ValeurSaisieParLUtilisateurPasseEnParametre) {
  // Text that would end the statement and add another if it were pasted into the SQL.
  const QString chSaisie = "x' OR '1'='1'; DELETE FROM T_OUTIL; --";
  TFiltre filtre;
  // The value goes through the named parameter :NOM_SAISI; only the condition text enters the
  // statement.
  filtre.Ajoute("ID > 0").AjouteValeur("NOM = :NOM_SAISI", "NOM_SAISI", chSaisie);
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetSQL(ComposeRequete("SELECT ID, NOM FROM T_OUTIL ORDER BY ID", filtre.Texte(), "NOM", ""));
  EXPECT_FALSE(q.SQL().contains("DELETE"));
  // The parameters are set after the SQL and before each Open.
  filtre.FixeParametres(q);
  q.Open();
  EXPECT_TRUE(q.IsEmpty()) << "the quotes are part of the value, not of the statement";
  q.Close();
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM T_OUTIL").toInt(), 3);

  // The same text stored as a name is found as it is.
  Executer(FCnx, {"INSERT INTO T_OUTIL (ID, NOM) VALUES (9, 'x'' OR ''1''=''1''; DELETE FROM T_OUTIL; --')"});
  // The same query, its parameter set again, now finds the stored row and that row alone.
  filtre.FixeParametres(q);
  q.Open();
  ASSERT_FALSE(q.IsEmpty());
  EXPECT_EQ(q.FieldByName("ID").AsInteger(), 9);
  EXPECT_EQ(q.FieldByName("NOM").AsString(), chSaisie);
  q.Next();
  EXPECT_TRUE(q.Eof());
}

TEST(TFiltre, NomDeParametreQuiNEstPasUnIdentifiantRefuse) {
  TFiltre filtre;
  // A parameter name must be an identifier; anything else throws at once.
  EXPECT_THROW(filtre.AjouteValeur("NOM = :X", "X; DROP", "a"), EErreur);
}

TEST_F(OutilsJeux, FiltreColonneTri) {
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetSQL("SELECT ID, NOM, QTE AS \"Qte bizarre\" FROM T_OUTIL");
  q.Open();
  // No field gives no clause.
  EXPECT_EQ(FiltreColonneTri(nullptr, false, ""), "");
  EXPECT_EQ(FiltreColonneTri(&q.FieldByName("NOM"), false, ""), "ORDER BY NOM");
  // The extra column comes first, then the chosen field with DESC.
  EXPECT_EQ(FiltreColonneTri(&q.FieldByName("NOM"), true, "ID"), "ORDER BY ID,NOM DESC");
  // A column name that is not a plain identifier is quoted.
  EXPECT_EQ(FiltreColonneTri(&q.FieldByName("Qte bizarre"), true, ""), "ORDER BY \"Qte bizarre\" DESC");
  q.Close();
  // Sorting on NOM in descending order puts Un before Trois and Deux, so the first row read is Un.
  q.SetSQL(ComposeRequete(q.SQL(), "", FiltreColonneTri(&q.Fields(1), true, ""), ""));
  q.Open();
  EXPECT_EQ(q.FieldByName("NOM").AsString(), "Un");
}

// ---------------------------------------------------------------------------------------
// Opening, reopening, formats

TEST_F(OutilsJeux, OuvreSiBesoinOuvreEtFormateLesMontants) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  // Opens the closed dataset and gives E_MONTANT the money format, but not QTE.
  OuvreSiBesoin(&jeu, false);
  ASSERT_TRUE(jeu.Active());
  EXPECT_EQ(jeu.FieldByName("E_MONTANT").DisplayFormat(), "#,##0.00");
  EXPECT_EQ(jeu.FieldByName("QTE").DisplayFormat(), "") << "not a money field";
  EXPECT_EQ(jeu.FieldByName("E_MONTANT").DisplayText(), FormatNombre("#,##0.00", 1234.5));
  // The dataset is left on its first row.
  EXPECT_EQ(jeu.RecNo(), 1);
  EXPECT_TRUE(FReponses.Textes().isEmpty());
}

TEST_F(OutilsJeux, OuvreSiBesoinPositionneSurUnPetitJeu) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  // true reads the whole set to its end, and reaching the end is not reported as an error.
  OuvreSiBesoin(&jeu, true);
  ASSERT_TRUE(jeu.Active());
  EXPECT_TRUE(jeu.ToutLu());
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << "moving past the end is no error";
}

TEST_F(OutilsJeux, OuvreSiBesoinLaisseUnJeuOuvertOuIlEst) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  jeu.Last();
  // An open dataset is not reopened, so it stays on its last row.
  OuvreSiBesoin(&jeu, true);
  EXPECT_EQ(jeu.FieldByName("ID").AsInteger(), 3);
}

TEST_F(OutilsJeux, OuvreSiBesoinRefusUneRequeteParametree) {
  TRequete q;
  q.setObjectName("QParam");
  q.SetDatabase(&FCnx);
  q.SetSQL("SELECT * FROM T_OUTIL WHERE ID = :ID");
  // A query with parameters is not opened, and one error names it by its object name.
  OuvreSiBesoin(&q, false);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(FReponses.Textes(TGenre::Erreur),
            QStringList{"Erreur dans OuvreSiBesoin(QParam) : appel de la fonction avec une requête paramètrée."});
}

TEST_F(OutilsJeux, OuvreSiBesoinAfficheLErreurDeLaBase) {
  TRequete q;
  q.setObjectName("QFausse");
  q.SetDatabase(&FCnx);
  q.SetSQL("SELECT * FROM TABLE_ABSENTE");
  // The database's error is shown with the query's name in front, and the query stays closed.
  OuvreSiBesoin(&q, false);
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(FReponses.Textes(TGenre::Erreur).size(), 1);
  EXPECT_TRUE(FReponses.Textes(TGenre::Erreur)[0].startsWith("Erreur dans OuvreSiBesoin(QFausse) : "));
  EXPECT_TRUE(FReponses.Textes(TGenre::Erreur)[0].contains("TABLE_ABSENTE"));
}

TEST_F(OutilsJeux, RouvreSurPremierChampApresUnChangementAilleurs) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  ASSERT_TRUE(jeu.Locate("ID", 3));
  ASSERT_EQ(jeu.RecNo(), 3);
  // Another workstation removes a row before ours and adds one.
  TConnexion autre;
  autre.SetDatabaseName(FCheminBase);
  autre.SetParams(ParamsTest());
  autre.Open();
  // Another connection deletes ID 1 and adds ID 4 while the dataset stays open.
  Executer(autre, {"DELETE FROM T_OUTIL WHERE ID = 1", "INSERT INTO T_OUTIL (ID, NOM) VALUES (4, 'Quatre')"});
  autre.Close();

  // Reopens and finds the row again by its first field, ID 3. With ID 1 gone it is now record 2,
  // and the new row is read at the end.
  RouvreSurPremierChamp(&jeu);
  EXPECT_EQ(jeu.FieldByName("ID").AsInteger(), 3);
  EXPECT_EQ(jeu.RecNo(), 2);
  jeu.Last();
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), "Quatre");
}

TEST_F(OutilsJeux, RouvreSurPremierChampNeToucheNiFermeNiEdition) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  // A closed dataset stays closed.
  RouvreSurPremierChamp(&jeu);
  EXPECT_FALSE(jeu.Active());
  jeu.Open();
  jeu.Edit();
  jeu.FieldByName("NOM").SetAsString("En cours");
  // A dataset in edit state is left alone, and the typed value is kept.
  RouvreSurPremierChamp(&jeu);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), "En cours");
}

// ---------------------------------------------------------------------------------------
// Duplication memory

TEST_F(OutilsJeux, MemoriseEtRestaureLesChamps) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  jeu.Locate("ID", 1);
  // Memorises NOM and E_MONTANT from the row with ID 1.
  const QList<TChamp*> champs{&jeu.FieldByName("NOM"), &jeu.FieldByName("E_MONTANT")};
  MemoriseChamps(champs);
  jeu.Append();
  // Writes the values back in the same order into the new row; ID was not memorised and stays
  // null.
  RestaureChamps(champs);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), "Un");
  EXPECT_DOUBLE_EQ(jeu.FieldByName("E_MONTANT").AsDouble(), 1234.5);
  EXPECT_TRUE(jeu.FieldByName("ID").IsNull());
  EXPECT_EQ(FReponses.NbBips(), 0);
}

TEST_F(OutilsJeux, RestaureChampsNombreDifferentBipeSansRienChanger) {
  TJeuModifiable jeu;
  PrepareJeu(jeu);
  jeu.Open();
  MemoriseChamps({&jeu.FieldByName("NOM")});
  jeu.Append();
  jeu.FieldByName("NOM").SetAsString("Tapé");
  // Two fields against one memorised value: the counts differ, so RestaureChamps beeps once,
  // changes nothing and the typed value stays.
  RestaureChamps({&jeu.FieldByName("NOM"), &jeu.FieldByName("QTE")});
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), "Tapé");
  EXPECT_EQ(FReponses.NbBips(), 1);
}

}  // namespace
