// The planning window as a planner uses it, on a copy of the demonstration database with the
// application's data module: an order dragged from the waiting list with the mouse, undone,
// dragged again and validated with "Oui, + fermer"; the planning opened again and another
// connection reading the dates. Then leaving by validating or cancelling when things go
// wrong, and the context menu's procedures.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "dbplanning/formconfirmation.h"
#include "dbplanning/formplanningmodifie.h"
#include "dbplanning/formtoolbar.h"
#include "planning/widgets/attente.h"
#include "planningdemotest.h"

namespace {

// Clicks a button of the save confirmation as soon as it is shown.
void RepondreConfirmation(QPushButton* TFormConfirmation::*bouton) {
  // The zero-delay timer runs the lambda from the event loop, so it can be armed before the call
  // that opens the confirmation and still find that window once it is on screen.
  QTimer::singleShot(0, [bouton] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFormConfirmation*>(w); f && f->isVisible()) {
        // The member pointer picks the button, e.g. &TFormConfirmation::BtnOuiFermer clicks "Oui,
        // + fermer" on the shown confirmation.
        QTest::mouseClick(f->*bouton, Qt::LeftButton);
        return;
      }
    // No visible confirmation yet: the lambda arms itself again for the next turn of the event
    // loop, and does so until one is found.
    RepondreConfirmation(bouton);
  });
}

// Every test starts with the waiting list and toolbar windows registered and the planning window
// opened on the demo database.
class FormPlanningTest : public PlanningDemoTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base setup stops here, before any window is registered or opened.
    ASSERT_NO_FATAL_FAILURE(PlanningDemoTest::SetUp());
    InscrireFormAttente();
    InscrireFormToolBar();
    Ouvrir();
  }
  void TearDown() override {
    // The modification flag is cleared before deletion, so destroying the window does not meet
    // unsaved changes, which a close refuses. The null check covers a SetUp that stopped before
    // Ouvrir.
    if (FormPlanning) FormPlanning->DBPlanning1->SetModifPlanning(false);
    delete FormToolBar;
    delete FormAttente;
    delete FormPlanning;
    // The globals are reset so that no later test reaches a deleted window.
    FormToolBar = nullptr;
    FormAttente = nullptr;
    FormPlanning = nullptr;
    PlanningDemoTest::TearDown();
  }

  void Ouvrir() {
    OuvreFiche(FormPlanning);
    OuvrirPlanning(400);
  }

  // The first order of the waiting list that is an order (not a trial) and not started.
  TUnOfZephon* OFEnAttente() const {
    // GetOFReel gives the order behind each entry, and the cast drops any entry that is not a
    // TUnOfZephon. The result is null when no entry passes all three checks.
    for (TBaseOF* item : Planning()->ListeOF().Attente()) {
      auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel());
      if (of && !of->EstEssai && of->EtatOF == eoPasPlannifie) return of;
    }
    return nullptr;
  }
  // Middle of the first sub-row of a line, at a date, in the chart's coordinates.
  QPoint Point(int iCodeLigne, TDateTime dt) const {
    // The line is not checked for null, so the code must name an existing line. Example: with Haut
    // 100 and HauteurRang 20, y is HauteurEntete + 110; int() truncates a fractional sum.
    const TUneLigne* l = Planning()->Ligne(iCodeLigne);
    return {Planning()->DateToX(dt),
            PlanningDim::HauteurEntete + int(l->Haut + Planning()->HauteurRang() / 2)};
  }
  // Drags an order of the waiting list onto a line with the left button.
  void GlisserDeLAttente(TUnOF* of, QPoint cible) {
    TAttente* attente = FormAttente->Attente1;
    int x = 0, y = 0;
    // PositionOF fills x and y with the order's place in the waiting list; the 5-pixel offset
    // lands inside it.
    attente->PositionOF(of, x, y);
    const QPoint de(x + 5, y + 5);
    // A failed ASSERT here only leaves this helper; the caller's own checks on CodeLigne then
    // fail.
    ASSERT_EQ(attente->OFSousSouris(de.x(), de.y()), of);
    // Every mouse event goes to the waiting list, so the target is taken from chart coordinates to
    // the waiting list's coordinates through global ones.
    const QPoint vers = attente->mapFromGlobal(Planning()->mapToGlobal(cible));
    QTest::mousePress(attente, Qt::LeftButton, {}, de);
    QTest::mouseMove(attente, de + QPoint(4, 4));
    // Four equal steps end exactly on the target. Example: from (10,10) to (210,50) the moves go
    // to (60,20), (110,30), (160,40) and (210,50), and the release then happens where the last
    // move ended.
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(attente, de + (vers - de) * i / 4);
    QTest::mouseRelease(attente, Qt::LeftButton, {}, vers);
  }
  // Moves an order to the first line with the engine (what the drag does, for the tests
  // that are about leaving).
  void Modifier() {
    TUnOfZephon* of = OFEnAttente();
    ASSERT_NE(of, nullptr);
    ASSERT_EQ(Planning()->PlanifierOF(of, Planning()->CodeLigneIndex(0), DateHeure::Aujourdhui() + 2),
              rpPlanifie);
    ASSERT_TRUE(FormPlanning->PlanningModifie());
  }

  // One value read by a connection of its own (another workstation).
  QVariant ValeurAilleurs(const QString& sql) const { return ::ValeurAilleurs(FChemin, ParamsDefaut(), sql); }
  // Every change of SP_OF fails from now on, as a broken trigger or a lost right would.
  void RefuserEcrituresOF() const {
    // Each UPDATE of SP_OF now raises E_TEST_REFUS, whose text "Refus du test" the menu test looks
    // for in the error. Inserts and deletes are not affected.
    ExecuterAilleurs({"CREATE EXCEPTION E_TEST_REFUS 'Refus du test'",
                      "CREATE TRIGGER T_TEST_REFUS FOR SP_OF BEFORE UPDATE AS "
                      "BEGIN EXCEPTION E_TEST_REFUS; END"});
  }
  bool PosteTientLeDroit() const {
    // The result is true only when the recorded workstation is POSTE-A. TRIM drops the padding a
    // fixed-width column keeps, and an empty result gives false.
    return ValeurAilleurs("SELECT TRIM(NOM_POSTE) FROM SP_POSTE_PLANIFICATION").toString() ==
           QStringLiteral("POSTE-A");
  }

};

TEST_F(FormPlanningTest, GlisserAnnulerGlisserValiderFermerPuisRouvrirRetrouveLOF) {
  EXPECT_TRUE(FormPlanning->windowTitle().startsWith(QStringLiteral("Vestrelle - ")));
  EXPECT_TRUE(FormPlanning->windowTitle().endsWith(QStringLiteral(" OFs plannifiés")));
  const int nbAvant = Planning()->NbOFPlanifies();
  TUnOfZephon* of = OFEnAttente();
  ASSERT_NE(of, nullptr) << "the demo has no waiting order";
  const int cle = of->CleOF;
  const int ligne = Planning()->CodeLigneIndex(0);
  // A fixed range from today to today + 7 keeps the target date, today + 3, on screen.
  Planning()->SetPlageAuto(false);
  Planning()->SetPlageDebut(DateHeure::Aujourdhui());
  Planning()->SetPlageFin(DateHeure::Aujourdhui() + 7);
  const QPoint cible = Point(ligne, DateHeure::Aujourdhui() + 3);

  GlisserDeLAttente(of, cible);
  // The order is looked up again by its key after each change rather than through the old pointer.
  of = dynamic_cast<TUnOfZephon*>(Planning()->ChercherOF(cle)->GetOFReel());
  // On failure, every text the scripted answerer received is printed.
  ASSERT_EQ(of->CodeLigne, ligne) << FReponses.Textes().join("|").toStdString();
  EXPECT_TRUE(PosteTientLeDroit()) << "the right is taken before the first change";
  EXPECT_EQ(FormPlanning->windowTitle(),
            QStringLiteral("Vestrelle - %1 OFs plannifiés").arg(nbAvant + 1));
  EXPECT_TRUE(FormToolBar->ActAnnulerAction->isEnabled());

  // The answer is scripted before the call whose question it answers.
  FReponses.RepondreOui();  // "Annuler les dernières modifications (1) ?"
  FormPlanning->AnnulerDerniereAction();
  of = dynamic_cast<TUnOfZephon*>(Planning()->ChercherOF(cle)->GetOFReel());
  // Undoing puts the order back on the waiting list, and the undo action turns off because nothing
  // is left to undo.
  ASSERT_EQ(of->CodeLigne, LigneAttente);
  EXPECT_FALSE(FormToolBar->ActAnnulerAction->isEnabled());
  GlisserDeLAttente(of, cible);
  of = dynamic_cast<TUnOfZephon*>(Planning()->ChercherOF(cle)->GetOFReel());
  ASSERT_EQ(of->CodeLigne, ligne);
  // These dates are the ones kept in memory; after reopening they are compared with what was
  // saved.
  const TDateTime debut = of->DebutOF(), fin = of->FinOF();

  // The click is armed before ValiderPlanning, which shows the confirmation.
  RepondreConfirmation(&TFormConfirmation::BtnOuiFermer);
  EXPECT_EQ(FormPlanning->ValiderPlanning(), TIssueValidation::ivFerme);
  EXPECT_FALSE(FormPlanning->isVisible());
  EXPECT_FALSE(FormAttente->isVisible());
  EXPECT_FALSE(PosteTientLeDroit()) << "the right is released after the plan is saved";
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Erreur).isEmpty())
      << FReponses.Textes().join("|").toStdString();

  Ouvrir();
  TBaseOF* relu = Planning()->ChercherOF(cle);
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->CodeLigne, ligne);
  // TDateTime counts in days, as the +3 above shows, so a tolerance of 1e-5 is under a second.
  EXPECT_NEAR(relu->DebutOF(), debut, 1e-5);
  EXPECT_EQ(ValeurAilleurs(QStringLiteral("SELECT N_POSTE FROM SP_OF WHERE C_OF = %1").arg(cle)).toInt(), ligne);
  const QVariant lu = ValeurAilleurs(QStringLiteral("SELECT DHD_OF FROM SP_OF WHERE C_OF = %1").arg(cle));
  // The type name is printed in case the column does not come back as a type that converts to a
  // double.
  EXPECT_NEAR(lu.toDouble(), debut, 1e-5) << lu.typeName();
  EXPECT_NEAR(ValeurAilleurs(QStringLiteral("SELECT DHF_OF FROM SP_OF WHERE C_OF = %1").arg(cle)).toDouble(),
              fin, 1e-5);
}

TEST_F(FormPlanningTest, OuiFermerApresUneSauvegardeEchoueeGardeLePlanningOuvertAvecSesModifications) {
  Modifier();
  // The right is taken explicitly, so the check at the end does not depend on Modifier having
  // taken it.
  ASSERT_TRUE(FDm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  // The trigger is created after the right is taken, so only saving the orders fails.
  RefuserEcrituresOF();
  RepondreConfirmation(&TFormConfirmation::BtnOuiFermer);
  // A failed save keeps the window open and active, with its changes and the right still held.
  EXPECT_EQ(FormPlanning->ValiderPlanning(), TIssueValidation::ivEchec);
  EXPECT_TRUE(FormPlanning->isVisible());
  EXPECT_TRUE(Planning()->Active());
  EXPECT_TRUE(FormPlanning->PlanningModifie());
  EXPECT_TRUE(PosteTientLeDroit());
  EXPECT_FALSE(FReponses.Textes().isEmpty()) << "the failure is told";
}

TEST_F(FormPlanningTest, AnnulerDeLaConfirmationNEnregistreRienEtGardeTout) {
  Modifier();
  ASSERT_TRUE(FDm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  RepondreConfirmation(&TFormConfirmation::BtnAnnuler);
  // Cancelling from the confirmation saves nothing and keeps the window, its changes and the
  // right.
  EXPECT_EQ(FormPlanning->ValiderPlanning(), TIssueValidation::ivAbandon);
  EXPECT_TRUE(FormPlanning->isVisible());
  EXPECT_TRUE(FormPlanning->PlanningModifie());
  EXPECT_TRUE(PosteTientLeDroit());
}

TEST_F(FormPlanningTest, RefuserLaQuestionDAnnulerGardeLesModificationsEtLeDroit) {
  Modifier();
  ASSERT_TRUE(FDm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  FReponses.RepondreNon();
  // Answering No keeps everything. The question is asked exactly once, with the text compared as
  // it is written.
  EXPECT_FALSE(FormPlanning->AnnulerPlanning());
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            QStringList{"Fermer le planning sans enregistrer les modification ?"});
  EXPECT_TRUE(FormPlanning->isVisible());
  EXPECT_TRUE(FormPlanning->PlanningModifie());
  EXPECT_TRUE(PosteTientLeDroit());

  FReponses.RepondreOui();
  // Answering Yes closes the window without saving and gives the right back.
  EXPECT_TRUE(FormPlanning->AnnulerPlanning());
  EXPECT_FALSE(FormPlanning->isVisible());
  EXPECT_FALSE(PosteTientLeDroit());
}

TEST_F(FormPlanningTest, FermerAvecDesModificationsEstRefuse) {
  Modifier();
  // With changes pending, close() is refused, and a single warning points to the buttons at the
  // top.
  EXPECT_FALSE(FormPlanning->close());
  EXPECT_TRUE(FormPlanning->isVisible());
  EXPECT_FALSE(FormPlanning->PeutFermer());
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{"Cliquez sur un des boutons \"Valider\" ou \"Annuler\" du haut de l'écran"});
}

TEST_F(FormPlanningTest, UnPlanEnregistreAilleursRechargeSansModificationsEtSeulementBipeAvec) {
  // The first line is renamed from another connection while this window has no changes.
  ExecuterAilleurs({"UPDATE SP_POSTE SET LIB_POSTE = 'Renommée ailleurs' WHERE N_POSTE = (SELECT MIN(N_POSTE) FROM SP_POSTE)"});
  const int code = Planning()->CodeLigneIndex(0);
  // With no local changes the chart reloads: the notice window shows, one beep sounds, and the new
  // name appears.
  FDm->OnRechargerPlanning();
  ASSERT_NE(FormPlanningModifie, nullptr);
  EXPECT_TRUE(FormPlanningModifie->isVisible());
  EXPECT_EQ(FReponses.NbBips(), 1);
  QString nom;
  Planning()->LibelleLigne(code, nom);
  EXPECT_EQ(nom, QStringLiteral("Renommée ailleurs"));
  // The notice goes away by itself.
  EXPECT_TRUE(QTest::qWaitFor([] { return FormPlanningModifie == nullptr; }, 5000));

  // This time there are local changes, so the reload shows no notice. A second beep sounds and the
  // planner's changes stay.
  Modifier();
  EXPECT_TRUE(FDm->OnPlanningModifie());
  ExecuterAilleurs({"UPDATE SP_POSTE SET LIB_POSTE = 'Encore' WHERE N_POSTE = (SELECT MIN(N_POSTE) FROM SP_POSTE)"});
  FDm->OnRechargerPlanning();
  EXPECT_EQ(FormPlanningModifie, nullptr);
  EXPECT_EQ(FReponses.NbBips(), 2);
  EXPECT_TRUE(FormPlanning->PlanningModifie()) << "the planner's changes are kept";
}

TEST_F(FormPlanningTest, LeRechargementAutomatiqueRechargeToutPuisSuitFreqRefreshEnLectureSeule) {
  // The stored frequency of 5000 is read again by OuvrirPlanning, and the timer interval then
  // follows it.
  EcritEntier(QStringLiteral("Init"), QStringLiteral("FreqRefresh"), 5000);
  FormPlanning->OuvrirPlanning();
  const int cle = OFEnAttente()->CleOF;
  // The order number is changed elsewhere, and the new number must show as soon as the mode is
  // entered, without waiting for the timer.
  ExecuterAilleurs({QStringLiteral("UPDATE SP_OF SET N_OF = 'RELU-AUTO' WHERE C_OF = %1").arg(cle)});
  // Entering the mode reloads everything at once.
  FormPlanning->ChargementAutomatique(true);
  EXPECT_EQ(Planning()->ChercherOF(cle)->GetOFReel()->NumeroOF, QStringLiteral("RELU-AUTO"));
  EXPECT_TRUE(Planning()->LectureSeule());
  EXPECT_TRUE(FormPlanning->ChargementAutomatiqueActif());
  EXPECT_EQ(FormPlanning->TimerRaffraichissement->interval(), 5000);
  FormPlanning->ChargementAutomatique(false);
  // Leaving the mode makes the chart writable again and stops it.
  EXPECT_FALSE(Planning()->LectureSeule());
  EXPECT_FALSE(FormPlanning->ChargementAutomatiqueActif());
}

// The names column follows the line names at each reading: the stored 80 pixels for short
// names, wide enough for a long one, and a limit for an unreasonable one.
TEST_F(FormPlanningTest, LaColonneDesNomsMontreLeNomLePlusLongEntier) {
  // The widths are measured with the font the chart uses for line names.
  const QFontMetrics fm(Planning()->PoliceNomsLignes(), Planning());
  const QString moyen = QStringLiteral("Marie-Christine Delacroix");
  struct {
    QString Nom;
    int Attendue;
  } cas[] = {
      {QStringLiteral("Al"), 80},
      {moyen, fm.horizontalAdvance(moyen) + 2 * TPlanning::RetraitNomLigne + 1},
      {QString(50, QLatin1Char('W')), 200},
  };
  for (const auto& c : cas) {
    // With no WHERE clause every line is renamed, so the longest name is c.Nom.
    ExecuterAilleurs({QStringLiteral("UPDATE SP_POSTE SET LIB_POSTE = '%1'").arg(c.Nom)});
    FormPlanning->Recharger();
    EXPECT_EQ(Planning()->LargeurNomMachine(), c.Attendue) << c.Nom.toStdString();
  }
  // This check makes sure the middle case really exercises the growth past 80 pixels.
  ASSERT_GT(cas[1].Attendue, 80) << "the middle case must need more than the stored width";
}

// ---- Context menu ---------------------------------------------------------------------------

struct CasProcedure {
  // Entree is the object name of the menu action, EtatInitial the state an order must have to be
  // picked, and EtatAttendu the state read back afterwards.
  const char* Entree;
  int EtatInitial;
  bool Refus;  // the database refuses the change
  int EtatAttendu;
};

class MenuProcedure : public FormPlanningTest, public ::testing::WithParamInterface<CasProcedure> {};

TEST_P(MenuProcedure, LaProcedureTourneDansUneTransactionEtNeRechargeQuEnCasDeSucces) {
  const CasProcedure& c = GetParam();
  // An order of the demo placed on a line, in the wanted state.
  TUnOfZephon* of = nullptr;
  // On one of the first lines, so that it shows without scrolling.
  for (int i = 0; i < Planning()->ListeOF().NbOF() && !of; ++i) {
    auto* o = dynamic_cast<TUnOfZephon*>(Planning()->ListeOF().OF(i)->GetOFReel());
    // The order must be placed (CodeLigne >= 0), sit on one of the first two lines, and be in the
    // wanted state.
    if (o && !o->EstEssai && o->CodeLigne >= 0 && Planning()->IndexLigne(o->CodeLigne) <= 1 &&
        o->EtatOF == c.EtatInitial)
      of = o;
  }
  ASSERT_NE(of, nullptr) << "no order in state " << c.EtatInitial;
  const int cle = of->CleOF;
  // The refusal is in place before the menu is used, so the procedure meets it.
  if (c.Refus) RefuserEcrituresOF();

  Planning()->SetPlageAuto(false);
  // The range runs from half a day before the order's start to two days after it, so the order is
  // on screen.
  Planning()->SetPlageDebut(of->DebutOF() - 0.5);
  Planning()->SetPlageFin(of->DebutOF() + 2);
  const TUneLigne* ligne = Planning()->Ligne(of->CodeLigne);
  ASSERT_NE(ligne, nullptr);
  // One ninety-sixth of a day is fifteen minutes, which puts the click just inside the start of
  // the order.
  QTest::mouseClick(Planning(), Qt::RightButton, {}, Point(of->CodeLigne, of->DebutOF() + 1.0 / 96));
  ASSERT_TRUE(QTest::qWaitFor([] { return FormPlanning->MnuClickDroit->isVisible(); }, 2000));
  // The entry is found by its object name, then clicked at the centre of its place in the menu.
  QAction* action = FormPlanning->MnuClickDroit->findChild<QAction*>(QLatin1String(c.Entree));
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  // A Yes is scripted in case the procedure asks a question.
  FReponses.RepondreOui();
  QTest::mouseClick(FormPlanning->MnuClickDroit, Qt::LeftButton, {},
                    FormPlanning->MnuClickDroit->actionGeometry(action).center());

  // The state is read from another connection, so it is the committed state.
  const int etat = ValeurAilleurs(QStringLiteral("SELECT C_ETAT_OF FROM SP_OF WHERE C_OF = %1").arg(cle)).toInt();
  EXPECT_EQ(etat, c.EtatAttendu);
  const QStringList erreurs = FReponses.Textes(TReponseurScripte::TGenre::Erreur);
  if (c.Refus) {
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(erreurs[0].contains(QStringLiteral("Refus du test"))) << erreurs[0].toStdString();
    // Not reloaded: the chart still holds the very order it showed.
    EXPECT_EQ(Planning()->ChercherOF(cle)->GetOFReel(), of);
    EXPECT_EQ(of->EtatOF, c.EtatInitial);
  } else {
    EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join("|").toStdString();
    TBaseOF* relu = Planning()->ChercherOF(cle);
    // After the reload the chart may no longer hold the order, so the state is checked only for an
    // order it still holds.
    if (relu) EXPECT_EQ(relu->GetOFReel()->EtatOF, c.EtatAttendu);
  }
  // The expression can only be true for refusal cases, so only those check that no transaction is
  // left active.
  EXPECT_FALSE(FormPlanning->IBTransPlanning->Active() && c.Refus)
      << "the failed step leaves no transaction behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cas, MenuProcedure,
    ::testing::Values(CasProcedure{"MnuDebuterOF", eoPlannifie, false, eoEnPreparation},
                      CasProcedure{"MnuDebuterOFBis", eoPlannifie, false, eoEnCours},
                      CasProcedure{"MnuSolderOF", eoPlannifie, false, eoTermine},
                      CasProcedure{"MnuDebuterOF", eoPlannifie, true, eoPlannifie},
                      CasProcedure{"MnuSolderOF", eoPlannifie, true, eoPlannifie}));


// ---- Errors of the window's steps -----------------------------------------------------------

// A link to another window that fails: its error reaches the user once, naming the step,
// whatever it throws, and the planning stays usable.
struct CasLienEnErreur {
  // nom names the test case, and etape is both the link that fails and the step name the error
  // must give.
  const char* nom;
  const char* etape;
  bool bErreurDuProgramme;  // an EErreur (else a standard exception)
};

// gtest prints a case by its name in failure messages.
void PrintTo(const CasLienEnErreur& c, std::ostream* os) { *os << c.nom; }

class LienEnErreur : public FormPlanningTest, public ::testing::WithParamInterface<CasLienEnErreur> {
 protected:
  // An order standing on one of the first lines, the chart showing it.
  TUnOfZephon* OFVisible() {
    // This search matches the menu test's but always looks for eoPlannifie. It returns null,
    // leaving the range untouched, when no such order is found.
    TUnOfZephon* of = nullptr;
    for (int i = 0; i < Planning()->ListeOF().NbOF() && !of; ++i) {
      auto* o = dynamic_cast<TUnOfZephon*>(Planning()->ListeOF().OF(i)->GetOFReel());
      if (o && !o->EstEssai && o->CodeLigne >= 0 && Planning()->IndexLigne(o->CodeLigne) <= 1 &&
          o->EtatOF == eoPlannifie)
        of = o;
    }
    if (!of) return nullptr;
    Planning()->SetPlageAuto(false);
    Planning()->SetPlageDebut(of->DebutOF() - 0.5);
    Planning()->SetPlageFin(of->DebutOF() + 2);
    return of;
  }
};

TEST_P(LienEnErreur, LErreurEstMontreeUneFoisAvecLEtape) {
  const CasLienEnErreur& c = GetParam();
  const bool bProgramme = c.bErreurDuProgramme;
  // Both kinds of exception carry the same text, so the expected message is the same for each.
  auto lancer = [bProgramme] {
    if (bProgramme) throw EErreur(QStringLiteral("lien cassé"));
    throw std::runtime_error("lien cassé");
  };
  const QString etape = QLatin1String(c.etape);
  TUnOfZephon* of = OFVisible();
  ASSERT_NE(of, nullptr);
  const QPoint surOF = Point(of->CodeLigne, of->DebutOF() + 1.0 / 96);
  if (etape == QLatin1String("EditerOF")) {
    LiensPlanning.EditerOF = [lancer](TUnOF*) { lancer(); };
    // Double-clicking the order calls EditerOF.
    QTest::mouseDClick(Planning(), Qt::LeftButton, {}, surOF);
  } else if (etape == QLatin1String("EditerLigne")) {
    LiensPlanning.EditerLigne = [lancer](int) { lancer(); };
    // Choosing MnuEditerLigne in the context menu calls EditerLigne.
    QTest::mouseClick(Planning(), Qt::RightButton, {}, surOF);
    ASSERT_TRUE(QTest::qWaitFor([] { return FormPlanning->MnuClickDroit->isVisible(); }, 2000));
    QAction* action = FormPlanning->MnuClickDroit->findChild<QAction*>(QStringLiteral("MnuEditerLigne"));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    QTest::mouseClick(FormPlanning->MnuClickDroit, Qt::LeftButton, {},
                      FormPlanning->MnuClickDroit->actionGeometry(action).center());
  } else {
    LiensPlanning.CacherRecherche = lancer;
    // Hiding the window calls CacherRecherche.
    FormPlanning->hide();
  }
  // The error is shown exactly once, as "Erreur dans <step> : \n\r<message>", whatever kind of
  // exception was thrown.
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur),
            QStringList{QStringLiteral("Erreur dans ") + etape + QStringLiteral(" : \n\rlien cassé")});
  // The links are reset so that later tests get no throwing link.
  LiensPlanning.EditerOF = nullptr;
  LiensPlanning.EditerLigne = nullptr;
  LiensPlanning.CacherRecherche = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LienEnErreur,
    ::testing::Values(CasLienEnErreur{"EditerOFErreurProgramme", "EditerOF", true},
                      CasLienEnErreur{"EditerOFExceptionStandard", "EditerOF", false},
                      CasLienEnErreur{"EditerLigne", "EditerLigne", false},
                      CasLienEnErreur{"CacherRecherche", "CacherRecherche", true}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
