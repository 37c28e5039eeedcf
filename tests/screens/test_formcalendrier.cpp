// The weekly calendar of a line, driven as a user would: rows of one line, the time box,
// the required fields, the question at closing, the planning refresh and the keys.

#include "test_formcalendrier.h"

#include <algorithm>

#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"

class FormCalendrier_ : public CalendrierTest {
 protected:
  // Adds a row with the mouse and the keyboard, validated with Enter.
  void SaisirHoraire(TFormCalendrier* f, const QString& chJour, const QString& chEtat, const QString& chHeure) {
    CliquerBarre(*f->DBGestion, ibAjouter);
    ASSERT_EQ(f->DBGestion->Etat(), teAjout);
    if (!chJour.isEmpty()) Choisir(f->CbJournee, chJour);
    if (!chEtat.isEmpty()) Choisir(f->CbEtat, chEtat);
    Taper(f->EditHeure, chHeure);
    Touche(f->EditHeure, Qt::Key_Return);
  }
};

TEST(HeureSaisie, TexteLuOuMinuit) {
  const struct {
    const char* texte;
    int minutes;
  } cas[] = {
      {"08:00", 8 * 60},  {"8:05", 8 * 60 + 5}, {"23:59", 23 * 60 + 59}, {"00:00", 0},
      {"", 0},            {":", 0},             {"__:__", 0},            {"24:00", 0},
      {"12:75", 0},       {"7:", 0},            {"ab:cd", 0},            {" 9:30", 9 * 60 + 30},
  };
  for (const auto& c : cas) {
    const TDateTime dt = HeureSaisie(QString::fromLatin1(c.texte));
    EXPECT_EQ(qRound(dt * 24 * 60), c.minutes) << c.texte;
  }
  EXPECT_EQ(TexteHeure(DateHeure::EncodeTime(8, 5)), "08:05");
  EXPECT_EQ(TexteHeure(45000.0 + DateHeure::EncodeTime(17, 30)), "17:30");
}

// Scenario of a new user: the line's calendar opened, Tuesday 08:00 added with Enter, read
// back by another workstation, and the planning reloaded.
TEST_F(FormCalendrier_, AjoutLuAilleursEtPlanningRecharge) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Calendrier du poste \"Presse\"");
  EXPECT_EQ(Colonne(f->Grille, 0), QStringList{"Lundi"});

  SaisirHoraire(f, "Mardi", "Equipe du matin", "08:00");
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(Valeur("select cast(H_DEBUT as varchar(13)) from SP_CAL_POSTE where N_POSTE = 1 and C_JOUR = 3")
                .toString().left(5), "08:00");
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where N_POSTE = 1"), 2);
  EXPECT_EQ(FPlanning.iRechargements, 1);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join('|').toStdString();
  LaisserPasser();
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 2);
}

// A time the box cannot read is stored at midnight and shown so in the list.
TEST_F(FormCalendrier_, HeureIlliseEnregistreeAMinuit) {
  for (const char* texte : {"", "24:00", "12:75"}) {
    Executer("delete from SP_CAL_POSTE");
    TFormCalendrier* f = OuvreHebdo(2, "Tour");
    ASSERT_TRUE(f);
    f->ChargePoste();
    SaisirHoraire(f, "Lundi", "Fermé", QString::fromLatin1(texte));
    ASSERT_EQ(f->DBGestion->Etat(), teDeplacement) << texte;
    EXPECT_EQ(Valeur("select cast(H_DEBUT as varchar(13)) from SP_CAL_POSTE where N_POSTE = 2").toString().left(8),
              "00:00:00") << texte;
    EXPECT_EQ(Colonne(f->Grille, 1).value(0).left(5), "00:00") << texte;
  }
}

TEST_F(FormCalendrier_, ChampManquantRefuseEtGardeLaSaisie) {
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  SaisirHoraire(f, QString(), "Fermé", "10:00");
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention), QStringList{"Tous les champs sont obligatoire."});
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditHeure->text(), "10:00");
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 0);
  // The missing day chosen, the same row goes in.
  Choisir(f->CbJournee, "Jeudi");
  Touche(f->CbJournee, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE where C_JOUR = 5 and H_DEBUT = '10:00'"), 1);
}

// A line not saved yet has no calendar: the screen keeps its line and caption, and no row
// is ever written for line 0.
TEST_F(FormCalendrier_, PosteSansNumero) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  AjouteHoraire(1, 2, EtatFerme, "21:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  OuvreFormCalendrier(0, "Nouvelle ligne");
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_EQ(f->NumPoste(), 1);
  EXPECT_EQ(f->windowTitle(), "Calendrier du poste \"Presse\"");
  EXPECT_EQ(Colonne(f->Grille, 0), (QStringList{"Lundi", "Lundi"}));
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Opened first on a new line: nothing to show, nothing can be added.
  FReponses.Effacer();
  f = OuvreHebdo(0, "Nouvelle ligne");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->NumPoste(), 0);
  EXPECT_TRUE(Colonne(f->Grille, 0).isEmpty());
  if (f->DBGestion->Bouton(ibAjouter)->isEnabled()) {
    SaisirHoraire(f, "Lundi", "Fermé", "06:00");
    if (f->DBGestion->EnModification()) CliquerBarre(*f->DBGestion, ibAnnuler);
  }
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 2);
  EXPECT_GE(FReponses.NbBips(), 1);
}

// A week reads Monday first, each day by its start times: so the list starts, and so the
// day's column sorts, both ways (by the week, never by the days' names); other columns keep
// the week's order among their ties.
TEST_F(FormCalendrier_, TriParJourDeLaSemaine) {
  AjouteHoraire(1, 5, EtatMatin, "05:00");   // Jeudi
  AjouteHoraire(1, 2, EtatFerme, "21:00");   // Lundi soir
  AjouteHoraire(1, 1, EtatFerme, "00:00");   // Dimanche
  AjouteHoraire(1, 2, EtatMatin, "05:00");   // Lundi matin
  AjouteHoraire(1, 3, EtatMatin, "05:00");   // Mardi
  AjouteHoraire(1, 6, EtatFerme, "21:00");   // Vendredi
  AjouteHoraire(2, 4, EtatMatin, "05:00");   // another line's Wednesday
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  const auto lignes = [f] {
    QStringList l;
    const QStringList jours = Colonne(f->Grille, 0), heures = Colonne(f->Grille, 1);
    for (int i = 0; i < jours.size(); ++i) l << jours[i] + ' ' + heures.value(i);
    return l;
  };
  const QStringList semaine{"Lundi 05:00", "Lundi 21:00", "Mardi 05:00", "Jeudi 05:00", "Vendredi 21:00",
                            "Dimanche 00:00"};
  EXPECT_EQ(lignes(), semaine);
  CliquerTitre(f->Grille, 0);
  QStringList envers = semaine;
  std::reverse(envers.begin(), envers.end());
  EXPECT_EQ(lignes(), envers);
  CliquerTitre(f->Grille, 0);
  EXPECT_EQ(lignes(), semaine);
  // By start time: the ties of one time in the week's order.
  CliquerTitre(f->Grille, 1);
  EXPECT_EQ(lignes(), (QStringList{"Dimanche 00:00", "Lundi 05:00", "Mardi 05:00", "Jeudi 05:00", "Lundi 21:00",
                                   "Vendredi 21:00"}));
}

// Closing with a single row asks; "Non" keeps the window, "Oui" closes it; with none it
// closes silently.
TEST_F(FormCalendrier_, FermetureAvecUneSeuleLigne) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  FReponses.RepondreNon();
  Cliquer(f->Cadre->BtnFermer());
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            QStringList{"Attention : il n'y a qu'un état défini pour cette machine. Celà risque de poser des "
                        "problèmes.\n\rFermer cette fenêtre ?"});
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(FormCalendrier, f);
  FReponses.RepondreOui();
  Cliquer(f->Cadre->BtnFermer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(FormCalendrier);

  FReponses.Effacer();
  f = OuvreHebdo(2, "Tour");
  ASSERT_TRUE(f);
  Cliquer(f->Cadre->BtnFermer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(FormCalendrier);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

// The refresh rule after a post: with unsaved planning changes the message, otherwise a
// reload; a line with a single row reloads nothing; a hidden planning is left alone.
TEST_F(FormCalendrier_, RegleDeRafraichissementApresValidation) {
  const struct {
    bool bVisible, bModifie;
    int iLignesAvant;
    int iRechargements;
    bool bMessage;
  } cas[] = {
      {true, false, 1, 1, false},
      {true, true, 1, 0, true},
      {true, false, 0, 0, false},
      {false, false, 1, 0, false},
  };
  for (const auto& c : cas) {
    Executer("delete from SP_CAL_POSTE");
    if (c.iLignesAvant) AjouteHoraire(1, 2, EtatMatin, "05:00");
    FPlanning = TPlanningVu{c.bVisible, c.bModifie, 0};
    FReponses.Effacer();
    TFormCalendrier* f = OuvreHebdo(1, "Presse");
    ASSERT_TRUE(f);
    f->ChargePoste();
    SaisirHoraire(f, "Mardi", "Fermé", "21:00");
    ASSERT_EQ(f->DBGestion->Etat(), teDeplacement);
    EXPECT_EQ(FPlanning.iRechargements, c.iRechargements) << c.iLignesAvant << c.bVisible << c.bModifie;
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention).contains(
                  "Fermez et ré-ouvrez le planning pour prendre en compte le nouveau calendrier."),
              c.bMessage);
  }
}

// Duplication carries day, state and time (not the remark); cancelling shows the stored
// time again; adding shows an empty box.
TEST_F(FormCalendrier_, BoiteHeureSelonLAction) {
  Executer("insert into SP_CAL_POSTE (N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT, OBSERVATION) "
           "values (1, 2, 1, '13:15', 'Après-midi')");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->EditHeure->text(), "13:15");
  CliquerBarre(*f->DBGestion, ibAjouter);
  EXPECT_EQ(f->EditHeure->text(), ":");
  CliquerBarre(*f->DBGestion, ibAnnuler);
  EXPECT_EQ(f->EditHeure->text(), "13:15");

  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditHeure->text(), "13:15");
  EXPECT_EQ(f->CbJournee->currentText(), "Lundi");
  EXPECT_EQ(f->EditObservation->text(), "");
  Taper(f->EditHeure, "14:00");
  CliquerBarre(*f->DBGestion, ibAnnuler);
  EXPECT_EQ(f->EditHeure->text(), "13:15");
  Taper(f->EditHeure, "14:30");
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  Touche(f->EditHeure, Qt::Key_Escape);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(f->EditHeure->text(), "13:15");
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 1);
}

// Typing in a control while browsing starts a modification, which Enter validates.
TEST_F(FormCalendrier_, FrappeEnConsultationModifie) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditObservation, "Equipe A");
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  Touche(f->EditObservation, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select OBSERVATION from SP_CAL_POSTE").toString(), "Equipe A");
  EXPECT_EQ(Valeur("select cast(H_DEBUT as varchar(13)) from SP_CAL_POSTE").toString().left(5), "05:00");
}

// Deleting asks first, and the chart stops planning on the deleted slot.
TEST_F(FormCalendrier_, SuppressionDemandeEtRafraichitLePlanning) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  AjouteHoraire(1, 2, EtatFerme, "21:00");
  AjouteHoraire(1, 3, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  FReponses.RepondreNon();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 3);
  EXPECT_EQ(FPlanning.iRechargements, 0);
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            (QStringList{"Etes-vous sûr de vouloir supprimer ce calendrier ?",
                         "Etes-vous sûr de vouloir supprimer ce calendrier ?"}));
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 2);
  EXPECT_EQ(FPlanning.iRechargements, 1);
}

// A row added by another workstation appears through its event; a state added elsewhere
// is offered at once.
TEST_F(FormCalendrier_, EvenementsDesAutresPostes) {
  AjouteHoraire(1, 2, EtatMatin, "05:00");
  TFormCalendrier* f = OuvreHebdo(1, "Presse");
  ASSERT_TRUE(f);
  AjouteHoraire(1, 4, EtatFerme, "21:00");
  AjouteHoraire(2, 4, EtatFerme, "21:00");
  Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE) values (3, 'Maintenance', 0)");
  LaisserPasser(800);
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 2);
  EXPECT_GE(f->CbEtat->findText("Maintenance"), 0);
}

// A line deleted elsewhere: the post is refused by the database, the typed row stays.
TEST_F(FormCalendrier_, PosteSupprimeAilleursRefuseLaValidation) {
  TFormCalendrier* f = OuvreHebdo(10, "Fraiseuse");
  ASSERT_TRUE(f);
  Executer("delete from SP_POSTE where N_POSTE = 10");
  FReponses.RepondreNon();
  SaisirHoraire(f, "Lundi", "Fermé", "06:00");
  // The bar's error box, with its retry declined.
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon).size(), 1)
      << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(FReponses.Textes().size(), 1);
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditHeure->text(), "06:00");
  EXPECT_EQ(f->CbJournee->currentText(), "Lundi");
  EXPECT_EQ(Compte("select count(*) from SP_CAL_POSTE"), 0);
}
