// The lines screen on a fresh database: the rate column, the "ModifLignes" setting, the
// checks of a new line, deletion, duplication and the calendar buttons.

#include "ecranstest.h"

#include <QPushButton>

#include "data/reglages.h"
#include "fb/champ.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "fb/modelejeu.h"
#include "forms/dbgridplus.h"
#include "screens/formcalendrier.h"
#include "screens/formligne.h"

using TGenre = TReponseurScripte::TGenre;

class FormLigneTest : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
    Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE, C_ETAT_POSTE, CAD_INST, C_ATELIER, DIVISEUR, TOLE_CYCLE, "
             "CPT_HORAIRE, N_PAN, N_TERM) values (1, 'Presse 1', 2000, 30, 1, 2, 5, 7, 8, 9)");
    Executer("alter sequence GEN_SP_POSTE restart with 20");
  }
  TFormLigne* Ouvrir(bool bModifLignes, int iPoste = 0) {
    EcritBooleen(QStringLiteral("Ligne"), QStringLiteral("ModifLignes"), bModifLignes);
    OuvreFormLigne(iPoste);
    EXPECT_NE(FormLigne, nullptr);
    Activer(FormLigne);
    // The rows written by the set-up come back as events: they are handled before the user acts.
    LaisserPasser();
    return FormLigne;
  }
};

// The rate column: cycles per hour with one decimal, "0" without a cycle, "?" for a
// negative one.
TEST_F(FormLigneTest, CadenceAffichee) {
  const QList<QPair<int, QString>> cas{{30, "120,0"}, {0, "0"}, {-1, "?"}, {7200, "0,5"}, {1, "3 600,0"}};
  int iPoste = 2;
  for (const auto& [iCadence, chTexte] : cas)
    Executer(QStringLiteral("insert into SP_POSTE (N_POSTE, LIB_POSTE, CAD_INST) values (%1, 'P%1', %2)")
                 .arg(iPoste++).arg(iCadence));
  TFormLigne* f = Ouvrir(true);
  const int iColonne = 2;
  ASSERT_EQ(f->Grille->TitreColonne(iColonne), "Cadence");
  for (int r = 0; r < f->Jeu->RecordCount(); ++r) {
    const int iPosteLigne = f->Grille->model()->index(r, 0).data(TModeleJeu::RoleValeur).toInt();
    const QString chAffiche = f->Grille->model()->index(r, iColonne).data().toString();
    if (iPosteLigne == 1) {
      EXPECT_EQ(chAffiche, "120,0");
    }
    for (int i = 0; i < cas.size(); ++i) {
      if (iPosteLigne == i + 2) EXPECT_EQ(chAffiche, cas[i].second) << cas[i].first;
    }
  }
}

// A new line gets the next number and the state 2000; a line without workshop is refused.
TEST_F(FormLigneTest, NouvelleLigneNumeroEtEtat) {
  TFormLigne* f = Ouvrir(true);
  CliquerBarre(*f->DBGestion, ibAjouter);
  Taper(f->EditNom, "Presse 2");
  Touche(f->EditNom, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(TGenre::Attention), QStringList{"Le nom et l'atelier sont obligatoire."});
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditNom->text(), "Presse 2");
  Choisir(f->LookupAtelier, "Injection");
  Touche(f->LookupAtelier, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select N_POSTE from SP_POSTE where LIB_POSTE = 'Presse 2'").toInt(), 21);
  EXPECT_EQ(Valeur("select C_ETAT_POSTE from SP_POSTE where LIB_POSTE = 'Presse 2'").toInt(), 2000);
}

// Duplicating a line copies every column but its number, which the validation draws.
TEST_F(FormLigneTest, DuplicationCopieToutSaufLeNumero) {
  Executer("update SP_POSTE set C_ETAT_POSTE = 2000 where N_POSTE = 1");
  TFormLigne* f = Ouvrir(true, 1);
  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  Taper(f->EditNom, "Presse 1 bis");
  Touche(f->EditNom, Qt::Key_Return);
  ASSERT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select N_POSTE || ':' || CAD_INST || ':' || C_ATELIER || ':' || DIVISEUR || ':' || TOLE_CYCLE "
                   "|| ':' || CPT_HORAIRE || ':' || N_PAN || ':' || N_TERM from SP_POSTE where LIB_POSTE = 'Presse 1 bis'")
                .toString(),
            "21:30:1:2:5:7:8:9");
}

// Acceptance: with "ModifLignes" false the boxes are locked and adding is not offered; a
// deletion attempt (the setting turned off while the screen was open) beeps with its message
// and deletes nothing. With it true, the question decides.
TEST_F(FormLigneTest, ModifLignesFauxInterditLaSuppression) {
  TFormLigne* f = Ouvrir(false);
  EXPECT_FALSE(f->EditNom->isEnabled());
  EXPECT_FALSE(f->LookupAtelier->isEnabled());
  EXPECT_FALSE(f->DBGestion->AjoutPossible());
  EXPECT_FALSE(f->DBGestion->SupprPossible());
  EXPECT_TRUE(f->DBGestion->ModifPossible());
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  f = Ouvrir(true);
  EXPECT_TRUE(f->EditNom->isEnabled());
  EXPECT_TRUE(f->DBGestion->AjoutPossible());
  EcritBooleen(QStringLiteral("Ligne"), QStringLiteral("ModifLignes"), false);
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_EQ(FReponses.Textes(), QStringList{"Modification des lignes interdite."});
  EXPECT_EQ(Valeur("select count(*) from SP_POSTE").toInt(), 1);

  EcritBooleen(QStringLiteral("Ligne"), QStringLiteral("ModifLignes"), true);
  FReponses.Effacer();
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(), QStringList{"Etes-vous sûr de vouloir supprimer ce poste ?"});
  EXPECT_EQ(Valeur("select count(*) from SP_POSTE").toInt(), 0);
}

// A line that orders are placed on cannot be deleted: the database's refusal is shown, Non
// keeps the row.
TEST_F(FormLigneTest, LigneAvecOFsNonSupprimee) {
  Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE) values (1, 'A')");
  Executer("insert into SP_OF (C_OF, N_OF, N_OPERATION, C_ETAT_OF, C_ARTICLE, N_POSTE, DUREE_MN, VALIDE) "
           "values (1, 'OF1', 0, 1, 1, 1, 60, -1)");
  TFormLigne* f = Ouvrir(true);
  FReponses.RepondreOui();
  FReponses.RepondreNon();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  // The question, then the error box (error icon, Oui and Non).
  const QStringList questions = FReponses.Textes();
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(FReponses.Textes(TGenre::ErreurOuiNon), QStringList{questions[1]});
  EXPECT_TRUE(questions[1].startsWith("La suppression a échoué.")) << questions[1].toStdString();
  EXPECT_EQ(Valeur("select count(*) from SP_POSTE").toInt(), 1);
  EXPECT_EQ(f->Jeu->RecordCount(), 1);
}

// Opened on one line, the screen shows it on "Modification"; the calendar buttons follow the
// edit and the name, and open the line's weekly calendar.
TEST_F(FormLigneTest, OuvertSurUneLigneEtBoutonsCalendrier) {
  TFormLigne* f = Ouvrir(true, 1);
  EXPECT_EQ(f->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(f->EditNom->text(), "Presse 1");
  EXPECT_EQ(f->LookupAtelier->currentText(), "Injection");
  EXPECT_TRUE(f->BtnCalendrier->isEnabled());
  EXPECT_TRUE(f->BtnCalSpecifique->isEnabled());
  Taper(f->EditNom, "Presse");
  EXPECT_FALSE(f->BtnCalendrier->isEnabled());
  Touche(f->EditNom, Qt::Key_Escape);
  EXPECT_TRUE(f->BtnCalendrier->isEnabled());
  CliquerBarre(*f->DBGestion, ibAjouter);
  Touche(f->EditNom, Qt::Key_Escape);
  ASSERT_EQ(f->DBGestion->Etat(), teDeplacement);

  Cliquer(f->BtnCalendrier);
  ASSERT_NE(FormCalendrier, nullptr);
  EXPECT_TRUE(FormCalendrier->isVisible());
  EXPECT_TRUE(FormCalendrier->windowTitle().contains("Presse 1")) << FormCalendrier->windowTitle().toStdString();
}
