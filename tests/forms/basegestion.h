/*
 * Sets up the fixture for tests of the record bar TDBGestion2. SetUp starts the graphical
 * application, fills ARTICLE with three rows (two in family 1, the third with no family) and gives
 * FJeu its select, refresh, insert, modify and delete statements. A test calls Barre() to get a
 * bar that is attached to the opened dataset and has every hook writing its name into FJournal,
 * then compares that journal with the sequence it expects. Poste opens a second connection and
 * transaction on the same file, so a test can change rows behind the bar. TearDown destroys the
 * bar before it closes the dataset and the transaction.
 */
#pragma once
// A small real table behind a record-management bar: a fresh embedded database with a table
// of articles (a primary key, a required name, a family that must exist), an updatable
// dataset over it, and a recorder of everything the bar tells its screen.

#include "../fb/basetest.h"
#include "base/reponseurscripte.h"
#include "fb/jeumodifiable.h"
#include "forms/dbgestion2.h"

#include <QApplication>

#include "../base/applicationtest.h"

inline QApplication* ApplicationGraphique() { return &ApplicationTest(); }

inline const char* NomEtat(TTypeEtat e) {
  // Each state is mapped to its name by position, so this list has to follow the declaration order
  // of TTypeEtat.
  static const char* noms[] = {"teGrise", "teVide", "teDeplacement", "teModif", "teAjout", "teSuppression"};
  return noms[e];
}

class BaseGestion : public BaseTest {
 protected:
  void SetUp() override {
    // The graphical application is created before BaseTest::SetUp, ahead of any widget.
    ApplicationGraphique();
    BaseTest::SetUp();
    Sql({"CREATE TABLE FAMILLE (ID INTEGER NOT NULL PRIMARY KEY)",
         "CREATE TABLE ARTICLE (ID INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(30) NOT NULL, "
         "FAMILLE INTEGER REFERENCES FAMILLE(ID))",
         "INSERT INTO FAMILLE VALUES (1)",
         "INSERT INTO ARTICLE VALUES (1, 'Alpha', 1)",
         "INSERT INTO ARTICLE VALUES (2, 'Beta', 1)",
         "INSERT INTO ARTICLE VALUES (3, 'Gamma', NULL)"});
    FJeu.setObjectName("JeuArticles");
    FJeu.SetDatabase(&FCnx);
    FJeu.SetSelectSQL("SELECT ID, NOM, FAMILLE FROM ARTICLE ORDER BY ID");
    // After a post, the row is read again through its key.
    FJeu.SetRefreshSQL("SELECT ID, NOM, FAMILLE FROM ARTICLE WHERE ID = :ID");
    FJeu.SetInsertSQL("INSERT INTO ARTICLE (ID, NOM, FAMILLE) VALUES (:ID, :NOM, :FAMILLE)");
    // The update finds the row by :OLD_ID, so a post can also change the key itself.
    FJeu.SetModifySQL("UPDATE ARTICLE SET ID = :ID, NOM = :NOM, FAMILLE = :FAMILLE WHERE ID = :OLD_ID");
    FJeu.SetDeleteSQL("DELETE FROM ARTICLE WHERE ID = :OLD_ID");
  }

  void TearDown() override {
    // The bar is destroyed first, so closing the dataset below no longer reaches it or its hooks.
    FBarre.reset();
    // A test may have cut the connection: closing what is left must not fail the test.
    try {
      if (FJeu.Active()) FJeu.Close();
      if (FTrans.InTransaction()) FTrans.Rollback();
      BaseTest::TearDown();
    } catch (const EErreur&) {
    }
  }

  // A bar that applies and commits, bound to the open dataset, every event recorded.
  TDBGestion2& Barre(bool bOuvrir = true) {
    // A new call replaces the previous bar. Barre(false) attaches the bar to a dataset that is
    // still closed.
    FBarre = std::make_unique<TDBGestion2>();
    FBarre->SetAppliquer(true);
    if (bOuvrir) FJeu.Open();
    FBarre->SetDataSet(&FJeu);
    Enregistrer(*FBarre);
    return *FBarre;
  }

  void Enregistrer(TDBGestion2& b) {
    // The three factories match the three hook signatures. The bool of the "before" hooks is left
    // as it came in, and the update hooks record the action type by position, for example
    // "AvantMAJ(taPost)".
    auto evt = [this](const char* nom) { return [this, nom](QObject*) { FJournal << nom; }; };
    auto res = [this](const char* nom) { return [this, nom](QObject*, bool&) { FJournal << nom; }; };
    auto maj = [this](const char* nom) {
      return [this, nom](QObject*, TTypeAppliquer t) {
        static const char* types[] = {"taCancel", "taDelete", "taPost"};
        FJournal << QStringLiteral("%1(%2)").arg(nom, types[t]);
      };
    };
    b.OnClickPremier = evt("OnClickPremier");
    b.OnClickPrecedent = evt("OnClickPrecedent");
    b.OnClickSuivant = evt("OnClickSuivant");
    b.OnClickDernier = evt("OnClickDernier");
    b.OnClickAjouter = evt("OnClickAjouter");
    b.OnClickDupliquer = evt("OnClickDupliquer");
    b.OnClickModifier = evt("OnClickModifier");
    b.OnClickValider = evt("OnClickValider");
    b.OnClickSupprimer = evt("OnClickSupprimer");
    b.OnClickAnnuler = evt("OnClickAnnuler");
    b.OnClickRaffaichir = evt("OnClickRaffaichir");
    // The state is read when the hook runs, so the journal records the state the bar has just
    // entered, for example "OnChangeEtat(teModif)".
    b.OnChangeEtat = [this, &b](QObject*) { FJournal << QStringLiteral("OnChangeEtat(%1)").arg(NomEtat(b.Etat())); };
    b.OnChangeElement = evt("OnChangeElement");
    b.AvantClickAjout = res("AvantClickAjout");
    b.AvantAjout = res("AvantAjout");
    b.AvantModif = res("AvantModif");
    b.AvantModifOuAjout = res("AvantModifOuAjout");
    b.AvantSuppression = res("AvantSuppression");
    b.AvantValidation = res("AvantValidation");
    b.AvantAnnulation = res("AvantAnnulation");
    b.AvantMAJ = maj("AvantMAJ");
    b.ApresMAJ = maj("ApresMAJ");
    b.MemoChampsDuplication = evt("MemoChampsDuplication");
    b.RestaureChampsDuplication = evt("RestaureChampsDuplication");
  }

  // What another workstation sees: its own connection and transaction on the same file.
  struct Poste {
    TConnexion cnx;
    TTransaction trans;
    explicit Poste(const QString& chChemin) {
      cnx.SetDatabaseName(chChemin);
      cnx.SetParams(ParamsTest());
      cnx.Open();
      trans.SetDefaultDatabase(&cnx);
      // Read-committed with record versions lets this workstation see what the other commits. With
      // nowait, a lock conflict fails at once instead of waiting.
      trans.SetParams({"read_committed", "rec_version", "nowait"});
      trans.StartTransaction();
    }
    // Nothing run here is committed, so its changes stay pending until the destructor rolls them
    // back.
    void Executer(const QString& sql) {
      TRequete q;
      q.SetDatabase(&cnx);
      q.SetTransaction(&trans);
      q.SetSQL(sql);
      q.ExecSQL();
    }
    ~Poste() {
      if (trans.InTransaction()) trans.Rollback();
      if (cnx.Connected()) cnx.Close();
    }
  };

  TJeuModifiable FJeu;
  std::unique_ptr<TDBGestion2> FBarre;
  QStringList FJournal;
  TReponseurScripte FReponses;
};
