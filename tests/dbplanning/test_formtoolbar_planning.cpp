// Leaving the planning from the toolbar's two buttons, on the real planning window and a
// copy of the demonstration database: what is saved, what stays open, who holds the right.
#include <QPushButton>
#include <QTimer>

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

}  // namespace
