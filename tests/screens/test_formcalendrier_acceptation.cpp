// The line calendars as a new user meets them, on the demonstration database: opened from
// the lines screen's "Calendrier" button, a row added with the mouse and keyboard and read
// by another workstation, the planning reloaded, and the question on closing a calendar of
// a single row.

#include "test_formcalendrier.h"

#include "fb/widgets/dblookupcombobox.h"
#include "screens/formligne.h"

class AcceptationCalendrier : public EcransTest {
 protected:
  QString BaseDeDepart() override { return BaseModele(); }
  void SetUp() override {
    EcransTest::SetUp();
    FPlanning.Brancher();
  }
  void TearDown() override {
    delete FormCalendrier;
    delete FormLigne;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EcransTest::TearDown();
  }
  TPlanningVu FPlanning;
};

TEST_F(AcceptationCalendrier, DepuisLEcranDesLignes) {
  const int iAvant = Valeur("select count(*) from SP_CAL_POSTE where N_POSTE = 1").toInt();
  OuvreFormLigne(1);
  ASSERT_TRUE(FormLigne);
  Activer(FormLigne);
  Cliquer(FormLigne->BtnCalendrier);
  TFormCalendrier* f = FormCalendrier;
  ASSERT_TRUE(f);
  Activer(f);
  EXPECT_EQ(f->windowTitle(), "Calendrier du poste \"Alice Moreau\"");
  EXPECT_FALSE(f->Jeu->IsEmpty());

  CliquerBarre(*f->DBGestion, ibAjouter);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  Choisir(f->CbJournee, "Mardi");
  Choisir(f->CbEtat, "Equipe du matin");
  Taper(f->EditHeure, "08:00");
  Touche(f->EditHeure, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(Valeur("select count(*) from SP_CAL_POSTE where N_POSTE = 1 and C_JOUR = 3 "
                   "and C_ETAT_CAL = 1 and H_DEBUT = '08:00'").toInt(), 1);
  EXPECT_EQ(Valeur("select count(*) from SP_CAL_POSTE where N_POSTE = 1").toInt(), iAvant + 1);
  EXPECT_EQ(FPlanning.iRechargements, 1);

  // Another line reduced to one row elsewhere, opened from the same button: closing asks,
  // and "Non" keeps the calendar open.
  Executer("delete from SP_CAL_POSTE where N_POSTE = 2 and not (C_JOUR = 2 and H_DEBUT = '05:00')");
  ASSERT_TRUE(FormLigne->Positionne(2));
  Activer(FormLigne);
  Cliquer(FormLigne->BtnCalendrier);
  ASSERT_EQ(FormCalendrier, f);
  EXPECT_EQ(f->windowTitle(), "Calendrier du poste \"Bruno Lefèvre\"");
  Activer(f);
  FReponses.Effacer();
  FReponses.RepondreNon();
  Cliquer(f->Cadre->BtnFermer());
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).size(), 1);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(FormCalendrier, f);
}
