// The window that copies another line's calendar, opened by the calendar screens' copy
// button and driven inside its modal loop.

#include "test_formcalendrier.h"

#include <QComboBox>
#include <QTimer>

#include "fb/requete.h"
#include "fb/transaction.h"
#include "forms/cadreboutons.h"

class FormDupliqueCalendrier_ : public CalendrierTest {
 protected:
  // Runs geste inside the copy window's modal loop, opened by a click on the copy button.
  void CopierAvec(TFormCalendrierPoste* f, const std::function<void(TFormDupliqueCalendrier*)>& geste) {
    bool bVu = false;
    QTimer::singleShot(0, [&] {
      bVu = true;
      ASSERT_TRUE(FormDupliqueCalendrier && FormDupliqueCalendrier->isVisible());
      geste(FormDupliqueCalendrier);
      // Whatever the gesture, the loop must end.
      if (FormDupliqueCalendrier->isVisible()) Cliquer(FormDupliqueCalendrier->Cadre()->BtnAnnuler());
    });
    Cliquer(f->BtnCalendrierMachine());
    EXPECT_TRUE(bVu);
  }
  static QStringList Entrees(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
};

// Scenario: the weekly calendar of line 120 replaces line 1's; the list and the planning
// follow.
TEST_F(FormDupliqueCalendrier_, CopieDepuisLePoste120) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  AjouteHoraire(1, 2, EtatFerme, "21:00");
  AjouteHoraire(120, 3, EtatMatin, "06:00");
  AjouteHoraire(120, 3, EtatFerme, "14:00");
  AjouteHoraire(120, 4, EtatMatin, "06:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  CopierAvec(f, [&](TFormDupliqueCalendrier* d) {
    EXPECT_EQ(d->windowTitle(), "Duplication de calendrier");
    // Every line but the target, by number (120 after 10).
    EXPECT_EQ(Entrees(d->CbPoste()), (QStringList{"Tour", "Fraiseuse", "Robot"}));
    Choisir(d->CbPoste(), "Robot");
    EXPECT_EQ(d->PosteSource(), 120);
    Cliquer(d->Cadre()->BtnValider());
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1"), 3);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1 and C_JOUR = 3 and H_DEBUT = '14:00'"), 1);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 120"), 3);
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 3);
  EXPECT_EQ(FPlanning.iRechargements, 1);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join('|').toStdString();
}

TEST_F(FormDupliqueCalendrier_, CopieDesPeriodes) {
  AjoutePeriode(1, "2027-03-02 08:00", "2027-03-03 17:00");
  AjoutePeriode(2, "2027-04-02 08:00", "2027-04-03 17:00");
  AjoutePeriode(2, "2027-05-02 08:00", "2027-05-03 17:00");
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  CopierAvec(f, [&](TFormDupliqueCalendrier* d) {
    Choisir(d->CbPoste(), "Tour");
    Cliquer(d->Cadre()->BtnValider());
  });
  EXPECT_EQ(Compte("select count(*) from SP_CAL_PART_POSTE where N_POSTE = 1"), 2);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_PART_POSTE where N_POSTE = 1 and DH_DEBUT = '2027-03-02 08:00'"), 0);
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 2);
}

// No line chosen: the window answers Cancel, nothing is copied or reloaded.
TEST_F(FormDupliqueCalendrier_, SansChoixAnnule) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  AjouteHoraire(120, 3, EtatMatin, "06:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  CopierAvec(f, [&](TFormDupliqueCalendrier* d) {
    EXPECT_EQ(d->CbPoste()->currentIndex(), -1);
    Cliquer(d->Cadre()->BtnValider());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->ModalResult(), mrCancel);
  });
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1 and C_JOUR = 2"), 1);
  EXPECT_EQ(FPlanning.iRechargements, 0);
}

// A calendar locked by another workstation: the copy fails at once with the database's
// message, the window stays open, and nothing changed.
TEST_F(FormDupliqueCalendrier_, VerrouEchoueAussitot) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  AjouteHoraire(120, 3, EtatMatin, "06:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  TTransaction verrou;
  verrou.SetDefaultDatabase(&FAutre);
  verrou.StartTransaction();
  TRequete maj;
  maj.SetDatabase(&FAutre);
  maj.SetTransaction(&verrou);
  maj.SetSQL("update SP_CAL_POSTE set OBSERVATION = 'verrou' where N_POSTE = 1");
  maj.ExecSQL();
  CopierAvec(f, [&](TFormDupliqueCalendrier* d) {
    Choisir(d->CbPoste(), "Robot");
    Cliquer(d->Cadre()->BtnValider());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
  });
  verrou.Rollback();
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1 and C_JOUR = 2"), 1);
  EXPECT_EQ(FPlanning.iRechargements, 0);
}

// The source line deleted after the list was filled: the procedure's refusal is reported
// and the window stays open, without that line.
TEST_F(FormDupliqueCalendrier_, PosteSourceDisparu) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  CopierAvec(f, [&](TFormDupliqueCalendrier* d) {
    Choisir(d->CbPoste(), "Robot");
    Executer("delete from SP_POSTE where N_POSTE = 120");
    Cliquer(d->Cadre()->BtnValider());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
              QStringList{"Le calendrier n'a pas été copié : le poste source ou le poste destination n'existe plus."});
    EXPECT_EQ(d->CbPoste()->findText("Robot"), -1);
  });
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1"), 1);
}

// The copy button: off in locked mode and while a row is being edited.
TEST_F(FormDupliqueCalendrier_, BoutonSelonLEtat) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->BtnCalendrierMachine()->isEnabled());
  CliquerBarre(*f->DBGestion, ibModifier);
  EXPECT_FALSE(f->BtnCalendrierMachine()->isEnabled());
  CliquerBarre(*f->DBGestion, ibAnnuler);
  EXPECT_TRUE(f->BtnCalendrierMachine()->isEnabled());

  bool bVerrouille = true;
  LiensEcrans().ModeVerrouille = [&] { return bVerrouille; };
  f->hide();
  Activer(f);
  EXPECT_FALSE(f->BtnCalendrierMachine()->isEnabled());
  EXPECT_TRUE(f->DBGestion->LectureSeule());
}
