// Leaving the planning from the toolbar's two buttons, on the real planning window and a
// copy of the demonstration database: what is saved, what stays open, who holds the right.
#include <QPushButton>
#include <QTimer>

#include "planning/widgets/monscrollbar.h"

#include "dbplanning/formconfirmation.h"
#include "dbplanning/formtoolbar.h"
#include "planningdemotest.h"
#include "test_formtoolbar_base.h"

namespace {

class ToolBarPlanning : public PlanningDemoTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlanningDemoTest::SetUp());
    InscrireFormAttente();
    InscrireFormToolBar();
    OuvreFiche(FormPlanning);
    FormPlanning->show();
    FormPlanning->OuvrirPlanning();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPlanning));
    ASSERT_TRUE(FormToolBar && FormToolBar->isVisible());
    FHeureAvant = FDm->HeureDerniereSauvegarde();
  }
  void TearDown() override {
    if (FormPlanning) FormPlanning->DBPlanning1->SetModifPlanning(false);
    delete FormToolBar;
    delete FormAttente;
    delete FormPlanning;
    FLiens.Vider();
    PlanningDemoTest::TearDown();
  }

  // A waiting order moved to the first line, with the right taken as a drag takes it.
  void Modifier() {
    TDBPlanningZephon* p = FormPlanning->DBPlanning1;
    TBaseOF* of = nullptr;
    for (TBaseOF* item : p->ListeOF().Attente())
      if (item->GetOFReel() && item->GetOFReel()->EtatOF == eoPasPlannifie) of = item;
    ASSERT_NE(of, nullptr);
    ASSERT_TRUE(FDm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
    p->PlanifierOF(of, p->CodeLigneIndex(0), DateHeure::Aujourdhui() + 2);
    ASSERT_TRUE(p->ModifPlanning());
  }
  bool DroitTenu() {
    return Valeur(*FDm->DBOrdo, QStringLiteral("SELECT TRIM(NOM_POSTE) FROM SP_POSTE_PLANIFICATION"))
               .toString() == QStringLiteral("POSTE-A");
  }
  // Clicks a button of the save confirmation as soon as it shows.
  static void RepondreConfirmation(QPushButton* TFormConfirmation::*bouton) {
    QTimer::singleShot(0, [bouton] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFormConfirmation*>(w); f && f->isVisible()) {
          QTest::mouseClick(f->*bouton, Qt::LeftButton);
          return;
        }
      RepondreConfirmation(bouton);
    });
  }
  static void Cliquer(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  TDateTime FHeureAvant = 0;
};

TEST_F(ToolBarPlanning, ValiderSansModificationFermeSansRienAppeler) {
  Cliquer(FormToolBar->BtnFermer);
  EXPECT_FALSE(FormPlanning->isVisible());
  EXPECT_FALSE(FormToolBar->isVisible());
  // No post-planning step: the time of the last save did not move.
  EXPECT_EQ(FDm->HeureDerniereSauvegarde(), FHeureAvant);
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join("|").toStdString();
}

TEST_F(ToolBarPlanning, ValiderOuiFermerEnregistreEtRendLeDroit) {
  Modifier();
  RepondreConfirmation(&TFormConfirmation::BtnOuiFermer);
  Cliquer(FormToolBar->BtnFermer);
  EXPECT_FALSE(FormPlanning->isVisible());
  EXPECT_GT(FDm->HeureDerniereSauvegarde(), FHeureAvant);
  EXPECT_FALSE(DroitTenu());
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Erreur).isEmpty())
      << FReponses.Textes().join("|").toStdString();
}

TEST_F(ToolBarPlanning, AnnulerDemandeAvantDePerdreLesModifications) {
  Modifier();
  FReponses.RepondreNon();
  Cliquer(FormToolBar->BtnAnnuler);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation),
            QStringList{QStringLiteral("Fermer le planning sans enregistrer les modification ?")});
  EXPECT_TRUE(FormPlanning->isVisible());
  EXPECT_TRUE(FormPlanning->DBPlanning1->ModifPlanning());
  EXPECT_TRUE(DroitTenu());
  // The toolbar cannot be closed while the planning shows.
  EXPECT_FALSE(FormToolBar->close());

  FReponses.RepondreOui();
  Cliquer(FormToolBar->BtnAnnuler);
  EXPECT_FALSE(FormPlanning->isVisible());
  EXPECT_FALSE(DroitTenu());
  EXPECT_EQ(FDm->HeureDerniereSauvegarde(), FHeureAvant);
}

// The planning's shortcuts, typed in the chart's window or the waiting list's as a planner
// does, reach the toolbar's commands; their tips name them.
TEST_F(ToolBarPlanning, RaccourcisClavierDesFenetresDuPlanning) {
  int iApercus = 0, iRecherches = 0;
  FormToolBar->OnApercu = [&] { ++iApercus; };
  FormToolBar->OnRechercheAvancee = [&] { ++iRecherches; };
  TDBPlanningZephon* p = FormPlanning->DBPlanning1;
  FormPlanning->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormPlanning));

  Modifier();
  ASSERT_TRUE(FormToolBar->ActAnnulerAction->isEnabled()) << "a move to undo";
  FReponses.RepondreOui();
  QTest::keyClick(FormPlanning, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).size(), 1);
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Confirmation)[0].startsWith(QStringLiteral("Dernier déplacement")));
  EXPECT_FALSE(p->PeutAnnuler()) << "the move was undone";

  const int zoom = p->Zoom();
  QTest::keyClick(FormPlanning, Qt::Key_Plus);
  EXPECT_EQ(p->Zoom(), zoom + 1);
  QTest::keyClick(FormPlanning, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(p->Zoom(), zoom);
  QTest::keyClick(FormPlanning, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(iApercus, 1);
  QTest::keyClick(FormPlanning, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(iRecherches, 1);

  // The waiting list's window shares them.
  ASSERT_TRUE(FormAttente);
  FormAttente->show();
  FormAttente->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormAttente));
  QTest::keyClick(FormAttente, Qt::Key_Plus);
  EXPECT_EQ(p->Zoom(), zoom + 1);

  for (const auto& [bouton, touche] : {std::pair{FormToolBar->BtnAnnulerAction, "Ctrl+Z"}, std::pair{FormToolBar->BtnFermer, "Ctrl+S"},
                                       std::pair{FormToolBar->BtnImprimer, "Ctrl+P"}})
    EXPECT_TRUE(bouton->toolTip().endsWith(QStringLiteral("(%1)").arg(QLatin1String(touche)))) << bouton->toolTip().toStdString();

  // Ctrl+S validates: the plan's confirmation, then the planning closes.
  RepondreConfirmation(&TFormConfirmation::BtnOuiFermer);
  FormPlanning->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormPlanning));
  QTest::keyClick(FormPlanning, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(FormPlanning->isVisible());
}

// The chart at the keyboard: arrows and pages move the view, Home brings now to the middle.
TEST_F(ToolBarPlanning, LeGraphiqueDefileAuClavier) {
  TDBPlanningZephon* p = FormPlanning->DBPlanning1;
  FormPlanning->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormPlanning));
  p->SetZoom(4);
  p->SetPosScrollBarHor(0);
  p->setFocus();
  QTest::keyClick(p, Qt::Key_Right);
  EXPECT_GT(p->PosScrollBarHor(), 0);
  const int apres = p->PosScrollBarHor();
  QTest::keyClick(p, Qt::Key_Left);
  EXPECT_LT(p->PosScrollBarHor(), apres);

  // Home brings now into view (to the middle, as far as the period allows).
  p->SetPosScrollBarHor(p->BarreHorizontale()->Max());
  QTest::keyClick(p, Qt::Key_Home);
  const TDateTime maintenant = DateHeure::Maintenant();
  EXPECT_LE(p->DebutAffiche(), maintenant);
  EXPECT_GE(p->FinAffiche(), maintenant);

  if (p->BarreVerticale()->isEnabled()) {
    const int v = p->BarreVerticale()->Position();
    QTest::keyClick(p, Qt::Key_PageDown);
    EXPECT_GT(p->BarreVerticale()->Position(), v);
    QTest::keyClick(p, Qt::Key_Up);
    QTest::keyClick(p, Qt::Key_PageUp);
    EXPECT_EQ(p->BarreVerticale()->Position(), 0);
  }
}

}  // namespace
