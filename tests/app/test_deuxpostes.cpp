// Two workstations on one database served on loopback (the CTest fixture's own server).
// This program is the second workstation, started as a planner starts it, with its real
// windows driven by the mouse; the first is a data module of its own in the same process,
// named apart, acting on the shared database only: it takes the planning right, places an
// order through SP_PLANIFIER as a save does, announces the plan and gives the right up.
// The second is refused while the first plans, names it in its main window, and once the
// plan is announced shows the order where the first put it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "../data/dm5test.h"
#include "../data/serveurtest.h"
#include "app/demarrage.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "appli.h"
#include "planningaffiche.h"
#include "base/datetime.h"
#include "data/dm5.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/planning_geometrie.h"

namespace {

const QString PosteA = QStringLiteral("POSTE-A");

class DeuxPostes : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(QStringLiteral("deuxpostes"), true));
    // Both workstations read where the database is and the server's password here.
    FBase.EcrireReglages();
  }
  void TearDown() override {
    FBase.Supprimer();
    Dm5Test::TearDown();
  }

  static TUnOF* OFAffiche(int cle) {
    TBaseOF* item = Planning()->ListeOF().ChercherOF(cle);
    return item ? item->GetOFReel() : nullptr;
  }

  // Drags the order with the mouse from the waiting list over the first line, as a planner
  // does; the list holds the mouse all along.
  static void Glisse(TUnOF* xOF) {
    TAttente* liste = FormAttente->Attente1;
    int x = 0, y = 0;
    liste->PositionOF(xOF, x, y);
    const QPoint de(x + TFormAttente::TailleOF / 2, y + TFormAttente::TailleOF / 2);
    ASSERT_EQ(liste->OFSousSouris(de.x(), de.y()), xOF);
    TDBPlanningZephon* p = Planning();
    const TUneLigne* ligne = p->LigneIndex(0);
    const QPoint vers((p->LargeurNomMachine() + p->width()) / 2,
                      PlanningDim::HauteurEntete + int(ligne->Haut + p->HauteurRang() / 2));
    const QPoint versListe = liste->mapFromGlobal(p->mapToGlobal(vers));
    QTest::mousePress(liste, Qt::LeftButton, {}, de);
    QTest::mouseMove(liste, de + QPoint(4, 4));
    QTest::mouseMove(liste, versListe + QPoint(0, -20));
    QTest::mouseMove(liste, versListe);
    // Refused before the drop counts, the theoretical time is not asked; were it asked, the
    // dialog would be answered rather than hold the test.
    const auto dureeDemandee = ValideDureeQuandDemandee();
    QTest::mouseRelease(liste, Qt::LeftButton, {}, versListe);
    EXPECT_FALSE(*dureeDemandee);
  }

  // The first workstation: a module of its own on the same database. Every module makes
  // itself the process's module when built; the windows stay with the second's.
  std::unique_ptr<Tdm5> PremierPoste() {
    Tdm5* deuxieme = dm5;
    auto premier = std::make_unique<Tdm5>();
    dm5 = deuxieme;
    premier->SetNomPoste(PosteA);
    premier->dm5Create(nullptr);
    EXPECT_TRUE(premier->EstConnecte()) << FReponses.Textes().join(" | ").toStdString();
    return premier;
  }

  // What the first's validation does to the database: the order written through
  // SP_PLANIFIER in one commit, then the plan announced by the post-planning procedure.
  void Valide(Tdm5& premier, int cle, int ligne, TDateTime debut, TDateTime fin) {
    {
      TTransaction t;
      t.SetDefaultDatabase(premier.DBOrdo);
      TRequete q;
      q.SetDatabase(premier.DBOrdo);
      q.SetTransaction(&t);
      q.SetSQL(QStringLiteral("EXECUTE PROCEDURE SP_PLANIFIER(:C, :P, :D, :D, :F, :F)"));
      q.ParamByName(QStringLiteral("C")).SetAsInteger(cle);
      q.ParamByName(QStringLiteral("P")).SetAsInteger(ligne);
      q.ParamByName(QStringLiteral("D")).SetAsDateTime(debut);
      q.ParamByName(QStringLiteral("F")).SetAsDateTime(fin);
      q.ExecSQL();
      t.Commit();
    }
    premier.SetHeureDerniereSauvegarde(DateHeure::Maintenant());
    EXPECT_EQ(Valeur(*premier.DBOrdo, QStringLiteral("SELECT IRESULT FROM SP_POST_PLANNIFICATION(0)")).toInt(), 0);
    premier.GestionPostePlanif(true, Tdm5::mppLiberer, false);
  }

  struct TPlace {
    int Ligne = -1;
    TDateTime Debut = 0, Fin = 0;
  };
  TPlace LitSPOF(int cle) {
    TConnexion autre;
    FBase.Connecter(autre);
    TPlace place;
    {
      TTransaction t;
      t.SetDefaultDatabase(&autre);
      TRequete q;
      q.SetDatabase(&autre);
      q.SetTransaction(&t);
      q.SetSQL(QStringLiteral("SELECT N_POSTE, DHD_OF, DHF_OF FROM SP_OF WHERE C_OF = :C"));
      q.ParamByName(QStringLiteral("C")).SetAsInteger(cle);
      q.Open();
      EXPECT_FALSE(q.IsEmpty());
      place = {q.Fields(0).AsInteger(), q.Fields(1).AsDateTime(), q.Fields(2).AsDateTime()};
      q.Close();
      t.Commit();
    }
    autre.Close();
    return place;
  }

  void Scenario() {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 60000)) << FReponses.Textes().join('|').toStdString();
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
    EXPECT_FALSE(FormPrincipale->LabelPostePlanif->isVisible());
    // This workstation has saved nothing: a plan announced by another right after its
    // start-up must still reach it.
    dm5->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);

    auto premier = PremierPoste();
    ASSERT_TRUE(premier->GestionPostePlanif(true, Tdm5::mppPrendre, true));
    // Told by the database event, the main window names who plans.
    const QString etiquette = QStringLiteral("Planification sur le poste ") + PosteA;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return FormPrincipale->LabelPostePlanif->isVisible() && FormPrincipale->LabelPostePlanif->text() == etiquette;
    }, 30000)) << FormPrincipale->LabelPostePlanif->text().toStdString();

    // A drag here asks for the right, which is refused: the order keeps waiting.
    TUnOfZephon* of = OFEnAttente();
    ASSERT_NE(of, nullptr) << "the demonstration has no waiting order";
    const int cle = of->CleOF;
    Glisse(of);
    EXPECT_EQ(FReponses.Textes(),
              QStringList{QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (POSTE-A)")});
    FReponses.Effacer();
    EXPECT_EQ(of->CodeLigne, -1);
    EXPECT_FALSE(FormPlanning->PlanningModifie());
    EXPECT_EQ(dm5->PostePlanificateur(), PosteA);
    EXPECT_TRUE(FormPrincipale->LabelPostePlanif->isVisible());

    // The first places the order on the first line tomorrow and validates.
    const int ligne = Planning()->LigneIndex(0)->Code;
    const TDateTime debut = std::floor((DateHeure::Maintenant() + 1) * 24 * 60) / (24 * 60);
    Valide(*premier, cle, ligne, debut, debut + 4.0 / 24);

    // The plan here is read again and shows the order where the database has it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const TUnOF* lu = OFAffiche(cle);
      return lu && lu->CodeLigne == ligne;
    }, 30000)) << FReponses.Textes().join('|').toStdString();
    const TPlace place = LitSPOF(cle);
    const TUnOF* lu = OFAffiche(cle);
    EXPECT_EQ(place.Ligne, ligne);
    // The first wrote a bare start and end; loading carries the order over this line's
    // calendar and behind the orders already on it, so it may only start later, never before.
    EXPECT_GE(lu->DebutOF(), place.Debut - 1e-5);
    EXPECT_GT(lu->FinOF(), lu->DebutOF());
    EXPECT_TRUE(Planning()->Active());
    // The right given up, nobody is named any more.
    EXPECT_TRUE(QTest::qWaitFor([] { return !FormPrincipale->LabelPostePlanif->isVisible(); }, 30000));
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
    premier.reset();
  }

  TBaseServeur FBase;
};

TEST_F(DeuxPostes, LeSecondEstRefuseNommeLePremierEtSuitSaValidation) {
  TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
  demarrage.DossierProgramme = Chemin(QStringLiteral("programme"));
  demarrage.CheminBaseDefaut = Chemin(QStringLiteral("programme/Dorvanel.gdb"));
  demarrage.BoucleMessages = [this] {
    Scenario();
    // Leaving without asking, as the backup announcement does.
    dm5->IBEventsEventAlert(QStringLiteral("SP_SAUVEGARDE"));
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    return 0;
  };
  EXPECT_EQ(demarrage.Executer(), csNormal);
}

}  // namespace
