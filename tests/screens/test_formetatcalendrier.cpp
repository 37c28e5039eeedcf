// The calendar states screen on a fresh database, driven as a user would: the list's texts,
// a new state closed with its pattern chosen in the list, the open box that writes only
// when clicked, the planning told after a post, a state in use that cannot be deleted.

#include "ecranstest.h"

#include <QCheckBox>
#include <QPdfWriter>
#include <QProcess>
#include <QToolButton>
#include <memory>

#include "fb/widgets/dbcheckbox.h"
#include "fb/widgets/dbedit.h"
#include "forms/dbgridplus.h"
#include "screens/boitecouleur.h"
#include "screens/formetatcalendrier.h"
#include "report/qrprinter.h"
#include "report/quickrep.h"

using TGenre = TReponseurScripte::TGenre;

namespace {

// Fixture for the states screen: three states with efficiencies 100, 0 and 50 and distinct
// patterns, one line whose weekly calendar uses state 1, a restarted key sequence, and the
// planning links wired to three fields that each test reads or flips.
class EtatCalendrier : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    // Efficiency 100 is the only value the screen shows as "ouvert" with the box checked; states 2
    // and 3 (0 and 50) both show "fermé".
    Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
             "values (1, 'Travail', 100, 65280, 0)");
    Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
             "values (2, 'Arrêt', 0, 255, 6)");
    Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
             "values (3, 'Ralenti', 50, 16776960, 8)");
    // Line 5's weekly calendar uses state 1.
    Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE) values (5, 'Presse 5')");
    // This row is what makes deleting state 1 fail on FK_SP_CAL_POSTE_ETAT in
    // EtatUtiliseNonSupprime, while state 2, unused, can go.
    Executer("insert into SP_CAL_POSTE (C_CAL_POSTE, N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT) "
             "values (1, 5, 2, 1, '06:00')");
    // The tests expect the next new or duplicated state to get key 10 after this restart.
    Executer("alter sequence GEN_SP_ETAT_CAL restart with 9");
    // The lambdas read the fields when called, not when wired, so a test can change
    // bPlanningVisible or bPlanningModifie halfway and the next post sees the new value.
    LiensEcrans().PlanningVisible = [this] { return bPlanningVisible; };
    LiensEcrans().PlanningModifie = [this] { return bPlanningModifie; };
    LiensEcrans().RechargerPlanning = [this] { ++iRechargements; };
  }

  // Opens the screen through its global pointer and activates it; the checks only record failures,
  // so a test goes on after them.
  TFormEtatCalendrier* Ouvre() {
    OuvreFormEtatCalendrier();
    EXPECT_NE(FormEtatCalendrier, nullptr);
    Activer(FormEtatCalendrier);
    EXPECT_TRUE(FormEtatCalendrier->Jeu->Active());
    return FormEtatCalendrier;
  }

  // What the list shows in a column for the state whose key is iCle.
  static QString TexteListe(TFormEtatCalendrier* f, int iCle, int iColonne) {
    // Locate also changes the current record, so the edit controls then show this state;
    // ListeEtCaseOuvert relies on that for CBOuvert and CBMotif.
    EXPECT_TRUE(f->Jeu->Locate("C_ETAT_CAL", iCle));
    QAbstractItemModel* m = f->Grille->model();
    // Assumes RecNo counts from 1 and the grid's rows follow the dataset order, hence the minus
    // one.
    return m->data(m->index(f->Jeu->RecNo() - 1, iColonne)).toString();
  }

  bool bPlanningVisible = true;
  bool bPlanningModifie = false;
  int iRechargements = 0;
};

}  // namespace

// Only 100 counts as open; a negative, out-of-range or null value, or text that is not a number,
// gives an empty pattern name and "fermé".
TEST(TextesEtatCalendrier, MotifEtOuverture) {
  struct TCas {
    QVariant valeur;
    const char* motif;
    const char* ouvert;
  } const cas[] = {{0, "Plein", "fermé"},        {6, "Cadrillage +", "fermé"},
                   {8, "Cadrillage diagonale mince", "fermé"},
                   {4, "Hachures diagonales \\", "fermé"},
                   {100, "", "ouvert"},          {-1, "", "fermé"},
                   {9, "", "fermé"},             {QVariant(), "", "fermé"},
                   {QString("abc"), "", "fermé"}, {99, "", "fermé"}};
  for (const TCas& c : cas) {
    EXPECT_EQ(TexteMotif(c.valeur), QString::fromUtf8(c.motif)) << c.valeur.toString().toStdString();
    EXPECT_EQ(TexteOuvert(c.valeur), QString::fromUtf8(c.ouvert)) << c.valeur.toString().toStdString();
  }
  // Nine pattern names, so 9 itself falls outside them, as the case table shows.
  EXPECT_EQ(NomsMotifs().size(), 9);
}

// For each state, the list's three columns and the edit controls must agree once that state is
// current.
TEST_F(EtatCalendrier, ListeEtCaseOuvert) {
  TFormEtatCalendrier* f = Ouvre();
  EXPECT_EQ(f->windowTitle(), "Etat calendrier");
  EXPECT_EQ(f->PageCtrl->tabText(TFormGestion::pgListe), "Liste des états");
  struct TCas {
    int iCle;
    const char* libelle;
    const char* motif;
    const char* ouvert;
    bool bCoche;
  } const cas[] = {{1, "Travail", "Plein", "ouvert", true},
                   {2, "Arrêt", "Cadrillage +", "fermé", false},
                   {3, "Ralenti", "Cadrillage diagonale mince", "fermé", false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.libelle);
    EXPECT_EQ(TexteListe(f, c.iCle, 0), QString::fromUtf8(c.libelle));
    EXPECT_EQ(TexteListe(f, c.iCle, 1), QString::fromUtf8(c.motif));
    EXPECT_EQ(TexteListe(f, c.iCle, 2), QString::fromUtf8(c.ouvert));
    EXPECT_EQ(f->CBOuvert->isChecked(), c.bCoche);
    EXPECT_EQ(f->CBMotif->currentText(), QString::fromUtf8(c.motif));
  }
}

// Acceptance: a new state starts closed; "Cadrillage +" stores 6; the planning reloads.
TEST_F(EtatCalendrier, NouvelEtatFermeAvecSonMotif) {
  // A new state starts unchecked with no pattern, so after Return posts it is stored with
  // efficiency 0, key 10 and pattern 6, and the visible, unmodified planning is reloaded once.
  TFormEtatCalendrier* f = Ouvre();
  CliquerBarre(*f->DBGestion, ibAjouter);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_FALSE(f->CBOuvert->isChecked());
  EXPECT_EQ(f->CBMotif->currentIndex(), -1);
  Taper(f->EditLibelle, "Maintenance");
  Choisir(f->CBMotif, "Cadrillage +");
  Touche(f->EditLibelle, Qt::Key_Return);
  ASSERT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select count(*) from SP_ETAT_CAL where C_ETAT_CAL = 10 and LIB_ETAT_CAL = 'Maintenance' "
                   "and EFFICACITE = 0 and MOTIF = 6").toInt(), 1);
  EXPECT_EQ(iRechargements, 1);
  EXPECT_TRUE(FReponses.Textes().isEmpty());
  EXPECT_EQ(TexteListe(f, 10, 1), "Cadrillage +");
  EXPECT_EQ(TexteListe(f, 10, 2), "fermé");
}

// Each case leaves one of the two required fields empty; the warning must keep the row in insert
// mode with the typed label, and Annuler clears it before the next case.
TEST_F(EtatCalendrier, LibelleEtMotifObligatoires) {
  TFormEtatCalendrier* f = Ouvre();
  struct TCas {
    const char* libelle;
    const char* motif;
  } const cas[] = {{"Sans motif", nullptr}, {"", "Plein"}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.libelle);
    FReponses.Effacer();
    CliquerBarre(*f->DBGestion, ibAjouter);
    // An empty label is left untyped rather than typed as nothing.
    if (*c.libelle) Taper(f->EditLibelle, c.libelle);
    if (c.motif) Choisir(f->CBMotif, c.motif);
    CliquerBarre(*f->DBGestion, ibValider);
    EXPECT_EQ(FReponses.Textes(TGenre::Attention), QStringList{"Le libellé et le motif sont obligatoires."});
    EXPECT_EQ(f->DBGestion->Etat(), teAjout);
    EXPECT_EQ(f->EditLibelle->text(), c.libelle);
    CliquerBarre(*f->DBGestion, ibAnnuler);
  }
  // All three seeded states remain and the planning was never reloaded, so no refused post reached
  // the database.
  EXPECT_EQ(Valeur("select count(*) from SP_ETAT_CAL").toInt(), 3);
  EXPECT_EQ(iRechargements, 0);
}

// An efficiency other than 0 and 100 stays as it is unless the box is clicked.
TEST_F(EtatCalendrier, AutreEfficaciteGardeeSaufClic) {
  // State 3 has efficiency 50: posting a changed label alone must leave it at 50, because the box
  // writes only when clicked.
  TFormEtatCalendrier* f = Ouvre();
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 3));
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditLibelle, "Ralenti fort");
  Touche(f->EditLibelle, Qt::Key_Return);
  EXPECT_EQ(Valeur("select EFFICACITE from SP_ETAT_CAL where C_ETAT_CAL = 3").toInt(), 50);

  // Clicking at x = 5 hits the box's indicator at its left edge; the click alone puts the row into
  // modification.
  QTest::mouseClick(f->CBOuvert, Qt::LeftButton, {}, QPoint(5, f->CBOuvert->height() / 2));
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_TRUE(f->CBOuvert->isChecked());
  CliquerBarre(*f->DBGestion, ibValider);
  // The first click checks the box and stores 100; the second unchecks it and stores 0, so 50
  // cannot come back through the box.
  EXPECT_EQ(Valeur("select EFFICACITE from SP_ETAT_CAL where C_ETAT_CAL = 3").toInt(), 100);
  QTest::mouseClick(f->CBOuvert, Qt::LeftButton, {}, QPoint(5, f->CBOuvert->height() / 2));
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_EQ(Valeur("select EFFICACITE from SP_ETAT_CAL where C_ETAT_CAL = 3").toInt(), 0);
}

// The planning that holds unsaved changes is told to be reopened instead of reloaded; a
// hidden planning is left alone.
TEST_F(EtatCalendrier, RegleDeRafraichissementDuPlanning) {
  // With unsaved planning changes the post shows the message to close and reopen instead of
  // reloading.
  TFormEtatCalendrier* f = Ouvre();
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 2));
  bPlanningModifie = true;
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditLibelle, "Arret total");
  Touche(f->EditLibelle, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(),
            QStringList{"Fermez et ré-ouvrez le planning pour prendre en compte le nouveau calendrier."});
  EXPECT_EQ(iRechargements, 0);

  FReponses.Effacer();
  // A hidden planning gets neither the message nor a reload, yet the new label is still stored.
  bPlanningVisible = false;
  Taper(f->EditLibelle, "Stop");
  Touche(f->EditLibelle, Qt::Key_Return);
  EXPECT_TRUE(FReponses.Textes().isEmpty());
  EXPECT_EQ(iRechargements, 0);
  EXPECT_EQ(Valeur("select LIB_ETAT_CAL from SP_ETAT_CAL where C_ETAT_CAL = 2").toString(), "Stop");
}

// A state used by a calendar: the deletion fails with the database's reason, the row stays.
TEST_F(EtatCalendrier, EtatUtiliseNonSupprime) {
  TFormEtatCalendrier* f = Ouvre();
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 1));
  // The scripted answers are used in order: Oui to the delete question, then Non to the error box.
  FReponses.RepondreOui();  // the question
  FReponses.RepondreNon();  // no retry
  CliquerBarre(*f->DBGestion, ibSupprimer);
  // The question, then the error box (error icon, Oui and Non).
  const QStringList questions = FReponses.Textes();
  ASSERT_EQ(questions.size(), 2);
  // The second text is the one shown in the error box with Oui and Non.
  EXPECT_EQ(FReponses.Textes(TGenre::ErreurOuiNon), QStringList{questions[1]});
  EXPECT_EQ(questions[0], "Etes-vous sûr de vouloir supprimer cet état ?");
  EXPECT_TRUE(questions[1].startsWith("La suppression a échoué.")) << questions[1].toStdString();
  EXPECT_TRUE(questions[1].contains("FK_SP_CAL_POSTE_ETAT")) << questions[1].toStdString();
  EXPECT_EQ(Valeur("select count(*) from SP_ETAT_CAL where C_ETAT_CAL = 1").toInt(), 1);
  EXPECT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 1));

  // A state nobody uses goes.
  FReponses.Effacer();
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 2));
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(Valeur("select count(*) from SP_ETAT_CAL where C_ETAT_CAL = 2").toInt(), 0);
}

// Duplicating state 3 copies its label, efficiency, colour and pattern into a new row with key 10.
TEST_F(EtatCalendrier, DuplicationEtBoutonCouleur) {
  TFormEtatCalendrier* f = Ouvre();
  EXPECT_TRUE(f->BtnCouleur->isEnabled());
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 3));
  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditLibelle->text(), "Ralenti");
  CliquerBarre(*f->DBGestion, ibValider);
  EXPECT_EQ(Valeur("select count(*) from SP_ETAT_CAL where C_ETAT_CAL = 10 and LIB_ETAT_CAL = 'Ralenti' "
                   "and EFFICACITE = 50 and COULEUR = 16776960 and MOTIF = 8").toInt(), 1);
  // Deferred deletions are flushed before the screen is opened again under the locked mode.
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // In locked mode nothing may change, the colour button neither.
  LiensEcrans().ModeVerrouille = [] { return true; };
  f = Ouvre();
  EXPECT_TRUE(f->DBGestion->LectureSeule());
  // In locked mode the dataset is read-only and the colour button is disabled too.
  EXPECT_FALSE(f->BtnCouleur->isEnabled());
}

// A state added elsewhere shows up through its event.
TEST_F(EtatCalendrier, EvenementRafraichitLaListe) {
  // The row is inserted through the test's own connection; LaisserPasser runs the event loop so
  // the database event reaches the screen and its list is refreshed.
  TFormEtatCalendrier* f = Ouvre();
  ASSERT_EQ(f->Jeu->RecordCount(), 3);
  Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, MOTIF) values (4, 'Nuit', 100, 1)");
  LaisserPasser();
  EXPECT_EQ(f->Jeu->RecordCount(), 4);
  // State 4 is inserted without a colour and with pattern 1, which the list shows as
  // "Transparent".
  EXPECT_EQ(TexteListe(f, 4, 1), "Transparent");
}

// Each row of the list, on screen and printed, shows its own pattern and opening, whichever
// row is current.
TEST_F(EtatCalendrier, ChaqueLigneSonMotifEtSonOuvertureAEcranEtImprimee) {
  // State 1 is made current so a list or report that repeated the current row's texts would show
  // "Plein" and "ouvert" on every row.
  TFormEtatCalendrier* f = Ouvre();
  ASSERT_TRUE(f->Jeu->Locate("C_ETAT_CAL", 1));  // "Travail", "Plein", "ouvert" is current
  QAbstractItemModel* m = f->Grille->model();
  QStringList ecran;
  for (int r = 0; r < m->rowCount(); ++r)
    ecran << QStringList{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(), m->index(r, 2).data().toString()}.join('|');
  // Rows are sorted before comparing, since only each row's texts are checked, not their order.
  ecran.sort();
  EXPECT_EQ(ecran, (QStringList{"Arrêt|Cadrillage +|fermé", "Ralenti|Cadrillage diagonale mince|fermé", "Travail|Plein|ouvert"}));

  std::unique_ptr<TQuickRep> rapport(f->CreeRapportListe());
  rapport->Prepare();
  const QString pdf = Chemin("etats.pdf");
  {
    QPdfWriter ecrivain(pdf);
    ecrivain.setPageLayout(rapport->Page);
    rapport->QRPrinter()->Imprimer(ecrivain);
  }
  QProcess p;
  // pdftotext with -layout writes the extracted text to standard output ("-"), which is read
  // below.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texte = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texte.contains("Cadrillage +")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("Cadrillage diagonale mince")) << texte.toStdString();
  // Exactly two "fermé" in the printed report, for "Arrêt" and "Ralenti", so each printed row
  // shows its own opening.
  EXPECT_EQ(texte.count(QString::fromUtf8("fermé")), 2) << texte.toStdString();
}
