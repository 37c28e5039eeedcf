// The special calendar of a line, driven as a user would: periods picked in the date-time
// pop-ups, the checks on start and end, the copy of a new period onto other lines (all or
// nothing, with a retry), and the refresh of the planning.

#include "test_formcalendrier.h"

#include <QTimer>

#include "controls/dateheure.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"

namespace {

TDateTime Le(int iJour, int iHeure, int iMinute = 0) {
  return DateHeure::EncodeDateHeure(2027, 3, iJour, iHeure, iMinute, 0);
}

}  // namespace

class FormCalendrierSpecif_ : public CalendrierTest {
 protected:
  // Opens the box's pop-up with its button, sets the day and time, and validates.
  void ChoisirDate(TComboDateHeure* b, TDateTime dt) {
    Cliquer(b->BoutonDeroulant());
    ASSERT_TRUE(b->PopupOuvert());
    b->Popup()->Panneau()->SetDate(dt);
    Cliquer(b->Popup()->Panneau()->BoutonValider());
    ASSERT_FALSE(b->PopupOuvert());
  }
  int Periodes(int iPoste, const char* chDebut = nullptr) {
    QString sql = QStringLiteral("select count(*) from SP_CAL_PART_POSTE where N_POSTE = %1").arg(iPoste);
    if (chDebut) sql += QStringLiteral(" and DH_DEBUT = '%1'").arg(chDebut);
    return Compte(sql);
  }
  // A new period of line 1 from the 2nd at 08:00 to the 3rd at 17:00, closed.
  void SaisirPeriode(TFormCalendrierSpecif* f) {
    CliquerBarre(*f->DBGestion, ibAjouter);
    ASSERT_EQ(f->DBGestion->Etat(), teAjout);
    ChoisirDate(f->EditDebut, Le(2, 8));
    ChoisirDate(f->EditFin, Le(3, 17));
    Choisir(f->CbEtat, "Fermé");
  }
};

// Scenario: an end before the start is refused; corrected, three lines checked including
// the current one, "Oui": the two others get the period, the planning is reloaded.
TEST_F(FormCalendrierSpecif_, FinAvantDebutPuisCopieSurDeuxPostes) {
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Calendrier spécifique du poste \"Presse\"");
  CliquerBarre(*f->DBGestion, ibAjouter);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_TRUE(f->PanelCopie->isVisible());
  EXPECT_EQ(f->ListePostes->count(), 4);
  ChoisirDate(f->EditDebut, Le(2, 8));
  // An empty end takes the start.
  EXPECT_EQ(f->EditFin->DateHeure(), Le(2, 8));
  ChoisirDate(f->EditFin, Le(1, 8));
  Choisir(f->CbEtat, "Fermé");
  Touche(f->CbEtat, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{"La date de fin doit être supérieure à la date de début."});
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(Periodes(1), 0);

  ChoisirDate(f->EditFin, Le(3, 17));
  for (int iPoste : {1, 2, 10}) Cocher(f->ListePostes, iPoste);
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            QStringList{"Duppliquer ce calendrier sur les machines sélectionnée ?"});
  EXPECT_EQ(Periodes(1, "2027-03-02 08:00"), 1);
  EXPECT_EQ(Periodes(2, "2027-03-02 08:00"), 1);
  EXPECT_EQ(Periodes(10, "2027-03-02 08:00"), 1);
  EXPECT_EQ(Periodes(120), 0);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_PART_POSTE where DH_FIN = '2027-03-03 17:00' and C_ETAT_CAL = 2"), 3);
  EXPECT_FALSE(f->PanelCopie->isVisible());
  EXPECT_EQ(FPlanning.iRechargements, 1);
  LaisserPasser();
  EXPECT_EQ(Colonne(f->Grille, 2), QStringList{"Fermé"});
}

// Required fields and the order of start and end: the warning, the row kept in edit.
TEST_F(FormCalendrierSpecif_, PeriodeRefusee) {
  const struct {
    int iDebut, iFin;  // hours of the 2nd of March; 0: no date
    bool bEtat;
    const char* message;
  } cas[] = {
      {8, 8, true, "La date de fin doit être supérieure à la date de début."},
      {9, 8, true, "La date de fin doit être supérieure à la date de début."},
      {8, 9, false, "Tous les champs sont obligatoire."},
  };
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  for (const auto& c : cas) {
    FReponses.Effacer();
    CliquerBarre(*f->DBGestion, ibAjouter);
    ChoisirDate(f->EditDebut, Le(2, c.iDebut));
    ChoisirDate(f->EditFin, Le(2, c.iFin));
    if (c.bEtat) Choisir(f->CbEtat, "Fermé");
    CliquerBarre(*f->DBGestion, ibValider);
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention), QStringList{c.message}) << c.iDebut << c.iFin;
    EXPECT_EQ(f->DBGestion->Etat(), teAjout);
    EXPECT_EQ(f->EditDebut->DateHeure(), Le(2, c.iDebut));
    CliquerBarre(*f->DBGestion, ibAnnuler);
  }
  EXPECT_EQ(Periodes(1), 0);
}

// A date picked while browsing starts a modification; modifying never offers the copy.
TEST_F(FormCalendrierSpecif_, ModificationSansPanneauDeCopie) {
  AjoutePeriode(1, "2027-03-02 08:00", "2027-03-03 17:00");
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->EditDebut->DateHeure(), Le(2, 8));
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  ChoisirDate(f->EditFin, Le(4, 12));
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_FALSE(f->PanelCopie->isVisible());
  Touche(f->EditObservation, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(Compte("select count(*) from SP_CAL_PART_POSTE where DH_FIN = '2027-03-04 12:00'"), 1);
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).isEmpty());
  // Typing in the remark while browsing starts a modification too.
  Taper(f->EditObservation, "Inventaire");
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_FALSE(f->PanelCopie->isVisible());
  Touche(f->EditObservation, Qt::Key_Escape);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
}

// One copy fails (its line was deleted meanwhile): none is kept, the failing line is named,
// the question comes back with the same checks; once the line is back, "Oui" copies all.
TEST_F(FormCalendrierSpecif_, CopieToutOuRienAvecReprise) {
  TReponseurAgissant reponses;
  int iQuestion = 0;
  reponses.AvantReponse = [&](const QString&) {
    ++iQuestion;
    if (iQuestion == 1) Executer("delete from SP_POSTE where N_POSTE = 10");
    if (iQuestion == 2) {
      EXPECT_EQ(Periodes(2), 0) << "la copie réussie avant l'échec doit être annulée";
      Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE) values (10, 'Fraiseuse')");
    }
  };
  reponses.RepondreOui();
  reponses.RepondreOui();
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  SaisirPeriode(f);
  Cocher(f->ListePostes, 2);
  Cocher(f->ListePostes, 10);
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_EQ(iQuestion, 2);
  const QStringList erreurs = reponses.Textes(TReponseurScripte::TGenre::Erreur);
  ASSERT_EQ(erreurs.size(), 1) << reponses.Textes().join('|').toStdString();
  EXPECT_TRUE(erreurs[0].startsWith("Erreur dans la copie du calendrier sur le poste 10 : \n\r")) << erreurs[0].toStdString();
  EXPECT_EQ(Periodes(1), 1);
  EXPECT_EQ(Periodes(2), 1);
  EXPECT_EQ(Periodes(10), 1);
  EXPECT_FALSE(f->PanelCopie->isVisible());
}

// "Non" to the question keeps the period on its own line only; "Toutes" and "Aucune".
TEST_F(FormCalendrierSpecif_, CopieRefuseeEtBoutonsDeCoche) {
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  SaisirPeriode(f);
  Cliquer(f->BtnToutes);
  for (int i = 0; i < f->ListePostes->count(); ++i) EXPECT_EQ(f->ListePostes->item(i)->checkState(), Qt::Checked);
  Cliquer(f->BtnAucune);
  for (int i = 0; i < f->ListePostes->count(); ++i) EXPECT_EQ(f->ListePostes->item(i)->checkState(), Qt::Unchecked);
  Cliquer(f->BtnToutes);
  FReponses.RepondreNon();
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).size(), 1);
  EXPECT_EQ(Compte("select count(*) from SP_CAL_PART_POSTE"), 1);

  // Only the current line checked: nothing to copy, no question.
  FReponses.Effacer();
  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_TRUE(f->PanelCopie->isVisible());
  EXPECT_EQ(f->EditDebut->DateHeure(), Le(2, 8));
  for (int i = 0; i < f->ListePostes->count(); ++i) EXPECT_EQ(f->ListePostes->item(i)->checkState(), Qt::Unchecked);
  ChoisirDate(f->EditDebut, Le(5, 8));
  ChoisirDate(f->EditFin, Le(6, 8));
  Cocher(f->ListePostes, 1);
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).isEmpty());
  EXPECT_EQ(Periodes(1), 2);
}

// Deleting asks, and the planning follows.
TEST_F(FormCalendrierSpecif_, SuppressionRafraichitLePlanning) {
  AjoutePeriode(1, "2027-03-02 08:00", "2027-03-03 17:00");
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            QStringList{"Etes-vous sûr de vouloir supprimer ce calendrier ?"});
  EXPECT_EQ(Periodes(1), 0);
  EXPECT_EQ(FPlanning.iRechargements, 1);
}

// Switching the open screen to another line shows that line's periods only.
TEST_F(FormCalendrierSpecif_, AutrePoste) {
  AjoutePeriode(1, "2027-03-02 08:00", "2027-03-03 17:00");
  AjoutePeriode(2, "2027-04-02 08:00", "2027-04-03 17:00");
  AjoutePeriode(2, "2027-05-02 08:00", "2027-05-03 17:00");
  TFormCalendrierSpecif* f = OuvreSpecif(1, "Presse");
  ASSERT_TRUE(f);
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 1);
  OuvreFormCalendrierSpecif(2, "Tour");
  EXPECT_EQ(FormCalendrierSpecif, f);
  EXPECT_EQ(f->windowTitle(), "Calendrier spécifique du poste \"Tour\"");
  EXPECT_EQ(Colonne(f->Grille, 0).size(), 2);
}
