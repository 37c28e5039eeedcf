// The application as a planner meets it on a new machine: no settings, no database. The
// start-up creates the demonstration database, the main window shows the planning with its
// waiting list and toolbar; an order is dragged with the mouse onto a line, undone, dragged
// again, validated with "Oui, + fermer"; the planning opened again shows it where it was
// left, and another connection reads its dates in SP_OF.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "../data/dm5test.h"
#include "../fb/sqltest.h"
#include "app/demarrage.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "appli.h"
#include "planningaffiche.h"
#include "data/dm5.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/planning_geometrie.h"

namespace {

class AcceptationApp : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
  }

  // The button of the main window's tool bar bound to an action.
  static QWidget* Bouton(QAction* xAction) { return FormPrincipale->ToolBar->widgetForAction(xAction); }

  // Presses on the order in the waiting list and lets it go over the first line, a day
  // from now; the list holds the mouse all along, as it does for a real drag.
  void Glisse(TUnOF* xOF) {
    TAttente* liste = FormAttente->Attente1;
    int x = 0, y = 0;
    liste->PositionOF(xOF, x, y);
    const QPoint de(x + TFormAttente::TailleOF / 2, y + TFormAttente::TailleOF / 2);
    ASSERT_EQ(liste->OFSousSouris(de.x(), de.y()), xOF);
    TDBPlanningZephon* p = Planning();
    const TUneLigne* ligne = p->LigneIndex(0);
    int iX = p->DateToX(p->Maintenant() + 1);
    if (iX <= p->LargeurNomMachine() || iX >= p->width() - 10) iX = (p->LargeurNomMachine() + p->width()) / 2;
    const QPoint vers(iX, PlanningDim::HauteurEntete + int(ligne->Haut + p->HauteurRang() / 2));
    FDateDepot = p->XToDate(vers.x());
    const QPoint versListe = liste->mapFromGlobal(p->mapToGlobal(vers));

    QTest::mousePress(liste, Qt::LeftButton, {}, de);
    QTest::mouseMove(liste, de + QPoint(4, 4));
    QTest::mouseMove(liste, versListe + QPoint(0, -20));
    QTest::mouseMove(liste, versListe);
    const auto dureeDemandee = ValideDureeQuandDemandee();
    QTest::mouseRelease(liste, Qt::LeftButton, {}, versListe);
    FDureeDemandee = *dureeDemandee;
    FLigneVisee = ligne->Code;
  }

  void Scenario() {
    // The splash has faded out, the planning is shown with its two satellites.
    ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 20000)) << FReponses.Textes().join('|').toStdString();
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
    EXPECT_TRUE(FormPrincipale->isVisible());
    // The windows were arranged below the main window on this first start-up.
    EXPECT_GE(FormPlanning->frameGeometry().top(), FormPrincipale->frameGeometry().bottom());
    EXPECT_FALSE(Reglages().LitBooleen("PremierDemarrage", true));

    TUnOfZephon* of = OFEnAttente();
    ASSERT_NE(of, nullptr) << "the demonstration has no waiting order";
    const int cle = of->CleOF;

    Glisse(of);
    ASSERT_EQ(of->CodeLigne, FLigneVisee);
    EXPECT_TRUE(FDureeDemandee) << "the theoretical time is asked on the drop";
    // Carried to the line's next working time at the latest.
    EXPECT_GE(of->DebutOF(), FDateDepot - 1.0 / (24 * 60));
    EXPECT_TRUE(FormPrincipale->LabelPlanningModifie->isVisible());
    // The right was taken before the first change: the database names this workstation.
    // (The announcement of that taking may already have come back while the duration was
    // asked; asked again, the database answers that this workstation may plan, which the
    // module keeps as "nobody else", so its flag is not what tells.)
    EXPECT_EQ(dm5->PostePlanificateur(), dm5->NomPoste());
    EXPECT_EQ(ValeurAilleurs(FBase, ParamsDefaut(),
                             QStringLiteral("SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1"))
                  .toString()
                  .trimmed(),
              dm5->NomPoste());
    EXPECT_FALSE(FormPrincipale->LabelPostePlanif->isVisible());

    // Undone from the toolbar, the order waits again.
    FReponses.RepondreOui();  // "Annuler les dernières modifications ?"
    ASSERT_TRUE(FormToolBar->BtnAnnulerAction->isEnabled());
    QTest::mouseClick(FormToolBar->BtnAnnulerAction, Qt::LeftButton);
    EXPECT_EQ(of->CodeLigne, -1);

    Glisse(of);
    ASSERT_EQ(of->CodeLigne, FLigneVisee);
    const int ligne = of->CodeLigne;
    const TDateTime debut = of->DebutOF(), fin = of->FinOF();

    // Validated, and the planning closed.
    CliqueQuandVisible(QStringLiteral("Oui, + &fermer"));
    QTest::mouseClick(FormToolBar->BtnFermer, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !FormPlanning->isVisible(); }, 5000));
    EXPECT_FALSE(FormAttente->isVisible());
    EXPECT_FALSE(FormToolBar->isVisible());
    EXPECT_FALSE(FormPrincipale->LabelPlanningModifie->isVisible());
    EXPECT_FALSE(dm5->PlanifEnCours());

    // Opened again from the main window: the order is where it was left.
    QTest::mouseClick(Bouton(FormPrincipale->ActPlanPlanning), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 10000));
    TBaseOF* relu = Planning()->ListeOF().ChercherOF(cle);
    ASSERT_NE(relu, nullptr);
    TUnOF* ofRelu = relu->GetOFReel();
    EXPECT_EQ(ofRelu->CodeLigne, ligne);
    EXPECT_NEAR(ofRelu->DebutOF(), debut, 1e-5);
    EXPECT_NEAR(ofRelu->FinOF(), fin, 1e-5);

    // Another connection reads the plan.
    TConnexion autre;
    autre.SetDatabaseName(FBase);
    autre.SetParams(ParamsDefaut());
    autre.Open();
    {
      TTransaction t;
      t.SetDefaultDatabase(&autre);
      TRequete q;
      q.SetDatabase(&autre);
      q.SetTransaction(&t);
      q.SetSQL(QStringLiteral("SELECT N_POSTE, DHD_OF, DHF_OF, C_ETAT_OF FROM SP_OF WHERE C_OF = :C"));
      q.ParamByName(QStringLiteral("C")).SetAsInteger(cle);
      q.Open();
      ASSERT_FALSE(q.IsEmpty());
      EXPECT_EQ(q.Fields(0).AsInteger(), ligne);
      EXPECT_NEAR(q.Fields(1).AsDateTime(), debut, 1e-5);
      EXPECT_NEAR(q.Fields(2).AsDateTime(), fin, 1e-5);
      EXPECT_EQ(q.Fields(3).AsInteger(), int(eoPlannifie));
      q.Close();
      t.Commit();
    }
    autre.Close();

    // Quitting: asked, then every window goes.
    CliqueQuandVisible(QStringLiteral("&Oui"));
    QTest::mouseClick(Bouton(FormPrincipale->ActQuitter), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return !FormPrincipale->isVisible(); }, 5000));
    EXPECT_FALSE(FormPlanning->isVisible());
  }

  // The program's start-up on a new machine, the message loop replaced by the test's.
  int Demarre(const std::function<int()>& boucle) {
    FBase = Chemin(QStringLiteral("programme/Dorvanel.gdb"));
    TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
    demarrage.DossierProgramme = Chemin(QStringLiteral("programme"));
    demarrage.CheminBaseDefaut = FBase;
    demarrage.BoucleMessages = boucle;
    return demarrage.Executer();
  }

  QString FBase;
  int FLigneVisee = -1;
  bool FDureeDemandee = false;
  TDateTime FDateDepot = 0;
};

TEST_F(AcceptationApp, GlisserAnnulerGlisserValiderRouvrir) {
  // A new machine: the settings folder is empty and the database does not exist yet.
  EXPECT_EQ(Demarre([this] {
              Scenario();
              return 0;
            }),
            csNormal);
  EXPECT_TRUE(QFile::exists(FBase));
  EXPECT_EQ(Reglages().LitTexte(QString(), QStringLiteral("Alias"), QString()), FBase);
}

// The backup announcement ends the application's loop without asking, even over a plan
// with unsaved changes, whose windows refuse an ordinary close.
TEST_F(AcceptationApp, SauvegardeFermeMemeAvecUnPlanModifie) {
  bool bBoucleFinie = false;
  EXPECT_EQ(Demarre([&] {
              [&] {
                ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 10000));
                ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 20000));
                TUnOfZephon* of = OFEnAttente();
                ASSERT_NE(of, nullptr);
                Glisse(of);
                ASSERT_TRUE(FormPlanning->PlanningModifie());
                // An ordinary quit is refused by the planning, which says why.
                CliqueQuandVisible(QStringLiteral("&Oui"));
                QTest::mouseClick(Bouton(FormPrincipale->ActQuitter), Qt::LeftButton);
                EXPECT_TRUE(FormPrincipale->isVisible());
                EXPECT_TRUE(FormPlanning->isVisible());
                EXPECT_TRUE(FormPlanning->PlanningModifie());
                EXPECT_EQ(FReponses.Textes(),
                          QStringList{"Cliquez sur un des boutons \"Valider\" ou \"Annuler\" du haut de l'écran"});
                FReponses.Effacer();
              }();
              dm5->IBEventsEventAlert(QStringLiteral("SP_SAUVEGARDE"));
              // Ended by the close, or by this guard after 10 s.
              QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
              bBoucleFinie = QApplication::exec() == 0;
              return 0;
            }),
            csNormal);
  EXPECT_TRUE(bBoucleFinie);
  EXPECT_EQ(FormQuitter == nullptr || !FormQuitter->isVisible(), true);
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
}

}  // namespace
