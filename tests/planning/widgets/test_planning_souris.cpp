// The chart under a real mouse: drags driven by QTest mouse events on a shown chart, the
// refusals with their exact texts and beeps, the drop question, the ways a drag ends
// without a drop, the tooltip on its real timers, and the texts of label and tooltip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "../../base/applicationtest.h"
#include "../../base/minuterietest.h"
#include "../core/fixture.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/infobulle.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/ofaffichage.h"
#include "planning/widgets/planning.h"

namespace {

using namespace fixture;
using PlanningDim::HauteurEntete;

// Every test reaches the one test application through this accessor; AppliPrete calls it only so
// that the application exists.
QApplication& Appli() { return ApplicationTest(); }

// The application must exist before the fixture's chart is built.
struct AppliPrete {
  AppliPrete() { Appli(); }
};

// An order that a subclass counts as locked without being in production: a drop in front of
// it is possible, after a question.
class TOFVerrouille : public TUnOF {
 public:
  bool EnCours() const override { return false; }
  // Verrouille answers true whatever EtatOF holds, so the drop test can give this order the state
  // eoPlannifie and still have it count as locked.
  bool Verrouille() const override { return true; }
};

// AppliPrete is listed before PlanningTestDe, and C++ builds bases in the order they are listed,
// so the application exists before the fixture's chart is built.
class SourisTest : public AppliPrete, public PlanningTestDe<TPlanning> {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the chart and its lines exist before the range and the size
    // are set on them.
    PlanningTestDe::SetUp();
    // Monday to Saturday over 736 pixels of time area: about ten minutes a pixel.
    p.SetPlageDebut(Lundi());
    p.SetPlageFin(Lundi() + 5);
    p.resize(800, 400);
    p.show();
    p.activateWindow();
    // The tests send key events such as Escape and Ctrl, and one of them takes the focus away with
    // another window, so the chart must be active first; the assert stops the test if activation
    // times out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // Point aims half a row below a line's top; with a zero row height every point would land on
    // the edge of the line.
    ASSERT_GT(p.HauteurRang(), 0);
    // The pointer may still stand where a previous test left it: a hover there would
    // bring no move at all.
    QTest::mouseMove(&p, {1, 1});
  }
  void TearDown() override {
    // No test may leave a drag behind for the next one.
    EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
    EXPECT_FALSE(Souris().Image->GlisserEnCours());
  }

  // Middle of sub-row 0 of a line, at a date.
  QPoint Point(int iCodeLigne, TDateTime dt) const {
    // Lines are looked up by code, so callers pass codes the fixture has created: 10 (named A) and
    // 20 (named B).
    const TUneLigne* l = p.Ligne(iCodeLigne);
    // The header height is added because a line's Haut is counted from below the header, and half
    // a row height gives the middle of sub-row 0.
    return {p.DateToX(dt), HauteurEntete + static_cast<int>(l->Haut + p.HauteurRang() / 2)};
  }
  // Presses, moves in steps with the left button held, and releases unless told not to.
  void Glisser(QPoint de, QPoint vers, bool bRelacher = true) {
    QTest::mousePress(&p, Qt::LeftButton, {}, de);
    // Four intermediate moves let the chart see the drag begin near the press point and then
    // follow the pointer. Integer division rounds each step toward the start: from (100,50) to
    // (300,91), the first step goes to (150,60).
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(&p, de + (vers - de) * i / 4);
    // With the button still held, FinSansDepot can end the drag in other ways.
    if (bRelacher) QTest::mouseRelease(&p, Qt::LeftButton, {}, vers);
  }
};

// ---- Drag and drop ----------------------------------------------------------------------------

TEST_F(SourisTest, GlisserUnOFSurUneAutreLigneLeReplaceEnUnGroupeAnnulable) {
  // The order lasts two hours, as the width and end checks below show.
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  of->Couleur1 = 0x0000FF;  // red
  of->Couleur2 = 0xFF0000;  // blue
  const QPoint de = Point(10, Jour(0, 9));
  const QPoint vers = Point(20, Jour(1, 10));
  // The drop date is read back from the pixel, not taken from Jour(1, 10). A pixel spans several
  // minutes, so only the date the chart gives that x can match within Ms.
  const TDateTime dtDepot = p.XToDate(vers.x());

  QTest::mousePress(&p, Qt::LeftButton, {}, de);
  // A press on an order only arms the drag. The state becomes Appuye and the order is noted as
  // pointed, but nothing moves yet.
  EXPECT_EQ(Souris().Etat, TEtatSouris::Appuye);
  EXPECT_EQ(Souris().Image->OFPointe(), of);
  // A five-pixel move is enough to turn the press into a drag.
  QTest::mouseMove(&p, de + QPoint(5, 0));
  EXPECT_EQ(Souris().Etat, TEtatSouris::Glisse);
  EXPECT_TRUE(Souris().Image->GlisserEnCours());
  EXPECT_EQ(p.OFGlisse(), of);  // no longer drawn at its place
  QTest::mouseMove(&p, vers);
  // Over line B the image shows the order where it would go, the pointer at the start of
  // production, and the label says so.
  TOFAffichage* image = Souris().Image;
  EXPECT_TRUE(image->isVisible());
  EXPECT_EQ(image->parentWidget(), &p);
  EXPECT_EQ(image->Mode, TModeImage::SurPlanning);
  // With no preparation asked for, the image's left edge is the pointer itself; in the preparation
  // test below it is x plus Decalage.
  EXPECT_EQ(image->x(), vers.x());
  // Apercu is a separate order object placed at the drop date, so the dates of the preview can be
  // checked while the dragged order keeps its own.
  EXPECT_NEAR(image->Apercu()->DebutOF(), dtDepot, Ms);
  EXPECT_NEAR(image->Apercu()->FinOF(), dtDepot + 2 * H, Ms);
  EXPECT_EQ(image->width(), p.DureeToLargeur(2 * H));
  EXPECT_EQ(p.EtiquetteInfo()->text(), QString::fromUtf8("OF OF1 : survol de la ligne B (accepté)"));
  // The image is the order's bar: its two colours in the upper and lower halves.
  const QImage rendu = image->grab().toImage();
  EXPECT_EQ(rendu.pixelColor(rendu.width() / 2, rendu.height() / 4), QColor(Qt::red));
  EXPECT_EQ(rendu.pixelColor(rendu.width() / 2, rendu.height() * 3 / 4), QColor(Qt::blue));
  EXPECT_NEAR(p.DateMarqueurDepot(), dtDepot, Ms);
  QTest::mouseRelease(&p, Qt::LeftButton, {}, vers);

  EXPECT_EQ(of->CodeLigne, 20);
  EXPECT_NEAR(of->DebutOF(), dtDepot, Ms);
  EXPECT_NEAR(of->FinOF(), dtDepot + 2 * H, Ms);
  // One undo level: the move is recorded as a single group.
  EXPECT_EQ(p.MemoPositions().Niveau(), 1);
  EXPECT_FALSE(image->isVisible());
  EXPECT_EQ(image->OFPointe(), nullptr);
  EXPECT_EQ(p.OFGlisse(), nullptr);
  // A zero date means no drop marker is drawn.
  EXPECT_EQ(p.DateMarqueurDepot(), 0);
  EXPECT_TRUE(p.ModifPlanning());
  EXPECT_TRUE(messages.Textes().isEmpty());

  // The scripted answer is set before the undo, so that any question the undo asks is answered
  // yes.
  messages.RepondreOui();
  // Undoing the group restores both the line and the start date.
  ASSERT_TRUE(p.AnnulerDerniereModif());
  EXPECT_EQ(of->CodeLigne, 10);
  EXPECT_NEAR(of->DebutOF(), Jour(0, 8), Ms);
}

TEST_F(SourisTest, UnOFEnAttenteGlisseDeLaListeSurUneLigne) {
  TAttente attente;
  attente.SetPlanning(&p);
  // The list is its own top-level window, placed below the 400-pixel-high chart so that the two do
  // not overlap.
  attente.setGeometry(0, 450, 120, 48);
  attente.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&attente));
  TUnOF* of = NouvelOF(p, 1, QStringLiteral("OF1"), 2);
  // Passing line -1 puts the order in the waiting list instead of on a line, which is why the list
  // shows it and its count drops to 0 after the drop.
  p.AjouterOF(of, -1);
  // The list's first entry lies under the point (5,5) of the list.
  ASSERT_EQ(attente.OFSousSouris(5, 5), of);

  // The list keeps the mouse while the button is held: every point is given in its
  // coordinates, wherever the pointer is.
  const QPoint cible = Point(20, Jour(1, 10));
  // The two widgets are separate windows, so the target on the chart is mapped through global
  // coordinates into the list's coordinates.
  const QPoint versCible = attente.mapFromGlobal(p.mapToGlobal(cible));
  QTest::mousePress(&attente, Qt::LeftButton, {}, {5, 5});
  // A four-pixel diagonal move from the press starts the drag out of the list.
  QTest::mouseMove(&attente, {9, 9});
  ASSERT_TRUE(Souris().Image->GlisserEnCours());
  QTest::mouseMove(&attente, versCible);
  // Once the pointer is over the chart, the image is moved into the chart.
  EXPECT_EQ(Souris().Image->parentWidget(), &p);
  EXPECT_TRUE(Souris().Image->isVisible());
  EXPECT_EQ(Souris().Image->width(), p.DureeToLargeur(2 * H));
  QTest::mouseRelease(&attente, Qt::LeftButton, {}, versCible);

  EXPECT_EQ(of->CodeLigne, 20);
  // The drop changes the order's state from waiting to planned.
  EXPECT_EQ(of->EtatOF, eoPlannifie);
  EXPECT_NEAR(of->DebutOF(), p.XToDate(cible.x()), Ms);
  EXPECT_EQ(p.MemoPositions().Niveau(), 1);
  EXPECT_EQ(attente.NbOFAttente(), 0);
  EXPECT_TRUE(messages.Textes().isEmpty());
}

TEST_F(SourisTest, LaPreparationDemandeeParLeVoisinAvanceLeDebutDeLImage) {
  struct TPlanningPrepare : TPlanning {
    // A preparation of one hour is asked only when an order precedes the dragged one on the line.
    TDateTime DureePreparationOF(TBaseOF* xPrec, TBaseOF*, int) override { return xPrec ? H : 0; }
  };
  // The hook is the subclass's: this test uses its own chart, alone on the screen.
  p.hide();
  TPlanningPrepare q;
  q.SetMaintenant(Lundi() - 7);
  q.AjouterLigne(10, QStringLiteral("A"), 1.0, 2);
  SemaineDeuxEquipes(q, 10);
  q.SetPlageDebut(Lundi());
  q.SetPlageFin(Lundi() + 5);
  q.resize(800, 400);
  q.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
  TUnOF* avant = NouvelOF(q, 1, QStringLiteral("OF1"), 2);
  avant->EtatOF = eoPlannifie;
  avant->SetDebutOF(Jour(0, 8));
  q.AjouterOF(avant, 10);
  TUnOF* glisse = NouvelOF(q, 2, QStringLiteral("OF2"), 1);
  glisse->EtatOF = eoPlannifie;
  glisse->SetDebutOF(Jour(1, 8));
  q.AjouterOF(glisse, 10);

  const int y = HauteurEntete + static_cast<int>(q.Ligne(10)->Haut + q.HauteurRang() / 2);
  // The drag starts inside OF2, which begins on day 1 at 8:00, and goes to day 0 at 14:00, after
  // OF1 has ended. OF1 becomes the preceding order there, and the hook answers an hour.
  const QPoint de(q.DateToX(Jour(1, 8, 30)), y);
  const QPoint vers(q.DateToX(Jour(0, 14)), y);
  QTest::mousePress(&q, Qt::LeftButton, {}, de);
  QTest::mouseMove(&q, de + QPoint(3, 0));
  QTest::mouseMove(&q, vers);
  TOFAffichage* image = Souris().Image;
  ASSERT_TRUE(image->isVisible());
  // The preview takes the preparation; the dragged order waits for the drop.
  EXPECT_DOUBLE_EQ(image->Apercu()->DureePreparation, H);
  EXPECT_DOUBLE_EQ(glisse->DureePreparation, 0);
  // The pointer marks the start of production; the image starts an hour earlier.
  EXPECT_EQ(image->Decalage, q.DureeToLargeur(H));
  EXPECT_EQ(image->x() + image->Decalage, vers.x());
  QTest::mouseRelease(&q, Qt::LeftButton, {}, vers);
  // Only the drop writes the preparation into the order; its production starts at the pointer, and
  // the order itself starts an hour earlier.
  EXPECT_DOUBLE_EQ(glisse->DureePreparation, H);
  EXPECT_NEAR(glisse->DebutProduction(), q.XToDate(vers.x()), Ms);
  EXPECT_NEAR(glisse->DebutOF(), q.XToDate(vers.x()) - H, Ms);
}

// Hovering shows the phases the neighbours ask for on the image alone: a drag that ends
// without a drop leaves the order exactly as it was, and only a drop changes it.
struct CasSurvol {
  const char* nom;
  // Ends the drag, given the chart and the point the drag went to.
  std::function<void(TPlanning&, QPoint vers)> finir;
  // Whether the case ends with a drop, which decides what the test expects afterwards.
  bool bDepose;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name, instead of
// raw bytes, in failure messages.
void PrintTo(const CasSurvol& c, std::ostream* os) { *os << c.nom; }

class SurvolSansEffet : public SourisTest, public ::testing::WithParamInterface<CasSurvol> {};

TEST_P(SurvolSansEffet, SeulLeDepotChangeLOF) {
  struct TPlanningPhases : TPlanning {
    TDateTime DureePreparationOF(TBaseOF* xPrec, TBaseOF*, int) override { return xPrec ? H : 0; }
    // Half an hour of finishing is asked only when another order follows the dragged one.
    TDateTime DureeFinalisationOF(TBaseOF*, TBaseOF* xSuiv, int) override { return xSuiv ? H / 2 : 0; }
  };
  p.hide();
  TPlanningPhases q;
  q.SetMaintenant(Lundi() - 7);
  q.AjouterLigne(10, QStringLiteral("A"), 1.0, 2);
  SemaineDeuxEquipes(q, 10);
  q.SetPlageDebut(Lundi());
  q.SetPlageFin(Lundi() + 5);
  q.resize(800, 400);
  q.show();
  q.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
  // The neighbours are placed on days 0 and 2 with keys 1 and 3. A drop on day 1 therefore has one
  // order before it and one after.
  for (auto [cle, jour] : {std::pair{1, 0}, {3, 2}}) {
    TUnOF* voisin = NouvelOF(q, cle, QStringLiteral("OF%1").arg(cle), 1);
    voisin->EtatOF = eoPlannifie;
    voisin->SetDebutOF(Jour(jour, 8));
    q.AjouterOF(voisin, 10);
  }
  TUnOF* glisse = NouvelOF(q, 2, QStringLiteral("OF2"), 1);
  glisse->EtatOF = eoPlannifie;
  glisse->SetDebutOF(Jour(4, 8));
  q.AjouterOF(glisse, 10);
  // Values that neither hook returns, so any write made while hovering would show in the checks.
  glisse->DureePreparation = 0.3;
  glisse->DureeFinalisation = 0.2;
  // The dates are taken before the drag, to compare against after a drag that does not drop.
  const TDateTime debut = glisse->DebutOF(), fin = glisse->FinOF();

  // Between the two neighbours: both ask for their phase.
  const int y = HauteurEntete + static_cast<int>(q.Ligne(10)->Haut + q.HauteurRang() / 2);
  const QPoint de(q.DateToX(Jour(4, 8, 30)), y);
  const QPoint vers(q.DateToX(Jour(1, 10)), y);
  QTest::mousePress(&q, Qt::LeftButton, {}, de);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(&q, de + (vers - de) * i / 4);
  TOFAffichage* image = Souris().Image;
  ASSERT_TRUE(image->isVisible());
  EXPECT_DOUBLE_EQ(image->Apercu()->DureePreparation, H);
  EXPECT_DOUBLE_EQ(image->Apercu()->DureeFinalisation, H / 2);
  EXPECT_DOUBLE_EQ(glisse->DureePreparation, 0.3);
  EXPECT_DOUBLE_EQ(glisse->DureeFinalisation, 0.2);

  // Escape, a release over the header, or a plain release at the target, according to the case.
  GetParam().finir(q, vers);
  EXPECT_FALSE(image->GlisserEnCours());
  if (GetParam().bDepose) {
    EXPECT_DOUBLE_EQ(glisse->DureePreparation, H);
    EXPECT_DOUBLE_EQ(glisse->DureeFinalisation, H / 2);
    EXPECT_NEAR(glisse->DebutProduction(), q.XToDate(vers.x()), Ms);
  } else {
    EXPECT_DOUBLE_EQ(glisse->DureePreparation, 0.3);
    EXPECT_DOUBLE_EQ(glisse->DureeFinalisation, 0.2);
    EXPECT_DOUBLE_EQ(glisse->DebutOF(), debut);
    EXPECT_DOUBLE_EQ(glisse->FinOF(), fin);
    // No undo level is recorded when nothing was dropped.
    EXPECT_EQ(q.MemoPositions().Niveau(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, SurvolSansEffet,
    ::testing::Values(
        CasSurvol{"Echap", [](TPlanning& q, QPoint) { QTest::keyClick(&q, Qt::Key_Escape); }, false},
        CasSurvol{"LacheSurLEntete",
                  [](TPlanning& q, QPoint vers) {
                    // A y of 20 lies in the header band above the lines.
                    const QPoint entete(vers.x(), 20);
                    QTest::mouseMove(&q, entete);
                    QTest::mouseRelease(&q, Qt::LeftButton, {}, entete);
                  },
                  false},
        CasSurvol{"Depose", [](TPlanning& q, QPoint vers) { QTest::mouseRelease(&q, Qt::LeftButton, {}, vers); },
                  true}),
    [](const auto& info) { return std::string(info.param.nom); });

// A drag that may not start: the exact message once, one beep, and the order stays.
struct CasRefus {
  const char* nom;
  bool bLectureSeule;
  bool bSimulation;
  std::uint8_t etat;
  // The expected warning text when the drag is refused.
  const char* message;  // nullptr: the drag is allowed
};

void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

class RefusGlisser : public SourisTest, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(RefusGlisser, MessageEtBipOuGlisser) {
  const CasRefus& c = GetParam();
  // Read-only and simulation are set before the order is placed, so the drag meets both flags.
  p.SetLectureSeule(c.bLectureSeule);
  p.SetSimulation(c.bSimulation);
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2, c.etat);
  const TDateTime debut = of->DebutOF();
  Glisser(Point(10, Jour(0, 9)), Point(20, Jour(1, 10)));
  if (c.message) {
    // Only warnings are counted here, and the list must hold exactly one text.
    EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
              QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(messages.NbBips(), 1);
    EXPECT_EQ(of->CodeLigne, 10);
    EXPECT_DOUBLE_EQ(of->DebutOF(), debut);
    EXPECT_EQ(p.MemoPositions().Niveau(), 0);
    EXPECT_FALSE(p.ModifPlanning());
  } else {
    EXPECT_TRUE(messages.Textes().isEmpty());
    EXPECT_EQ(of->CodeLigne, 20);
    // Simulation never marks the plan as modified.
    EXPECT_EQ(p.ModifPlanning(), !c.bSimulation);
  }
  // Whether refused or dropped, the drag leaves no order pointed.
  EXPECT_EQ(Souris().Image->OFPointe(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RefusGlisser,
    ::testing::Values(
        CasRefus{"LectureSeule", true, false, eoPlannifie, "Plannification interdite : en lecture seule"},
        CasRefus{"LectureSeuleEnSimulation", true, true, eoPlannifie, nullptr},
        CasRefus{"OFCommence", false, false, eoEnPreparation,
                 "Plannification interdite : cet OF est verrouillé"},
        CasRefus{"OFPlanifie", false, false, eoPlannifie, nullptr}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SourisTest, LApplicationPeutRefuserDeCommencerSansMessage) {
  int nbQuestions = 0;
  // The application's hook is asked before the drag starts; setting b to false refuses the drag
  // without any message.
  p.OnTestPeutCommencerPlanif = [&](TPlanningMoteur*, bool& b) {
    ++nbQuestions;
    b = false;
  };
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  Glisser(Point(10, Jour(0, 9)), Point(20, Jour(1, 10)));
  // It is asked once per drag, not once per move.
  EXPECT_EQ(nbQuestions, 1);
  EXPECT_EQ(of->CodeLigne, 10);
  EXPECT_TRUE(messages.Textes().isEmpty());
  EXPECT_FALSE(p.ModifPlanning());
}

TEST_F(SourisTest, DeposerDevantUnOFEnCoursEstRefuseAvecBip) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  // An order in production on line B from day 1 at 14:00; the drop at 8:00 lies in front of it.
  Poser(20, 2, Jour(1, 14), 4, eoEnCours);
  Glisser(Point(10, Jour(0, 9)), Point(20, Jour(1, 8)));
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QString::fromUtf8("Impossible de plannifier un OF avant un OF vérrouillé "
                                          "(en cours)\r\nRemarque : OF verrouillé = OF2")});
  EXPECT_EQ(messages.NbBips(), 1);
  EXPECT_EQ(of->CodeLigne, 10);
  EXPECT_EQ(p.MemoPositions().Niveau(), 0);
}

TEST_F(SourisTest, DeposerDevantUnOFVerrouilleDemandeConfirmationNonPuisOui) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 5);
  auto* bloquant = new TOFVerrouille;
  bloquant->CleOF = 2;
  bloquant->NumeroOF = QStringLiteral("OF2");
  bloquant->SetQuantite(8);
  bloquant->EtatOF = eoPlannifie;
  bloquant->SetDebutOF(Jour(1, 10));
  p.AjouterOF(bloquant, 20);
  const QString question = QString::fromUtf8(
      "Vous essayer de plannifier un OF avant un OF verrouillé (\"OF2\"), et l'OF verrouillé va "
      "être déplacé dans le futur. Plannifier quand même cet OF ?");

  // Two free hours before the locked order, five needed.
  messages.RepondreNon();
  Glisser(Point(10, Jour(0, 9)), Point(20, Jour(1, 8)));
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Confirmation), QStringList{question});
  EXPECT_EQ(of->CodeLigne, 10);
  EXPECT_EQ(p.MemoPositions().Niveau(), 0);

  // Recorded texts are cleared, so the second drag's question is counted alone.
  messages.Effacer();
  messages.RepondreOui();
  const QPoint vers = Point(20, Jour(1, 8));
  Glisser(Point(10, Jour(0, 9)), vers);
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Confirmation), QStringList{question});
  // Every question asked met a scripted answer.
  EXPECT_EQ(messages.NbQuestionsImprevues(), 0);
  EXPECT_EQ(of->CodeLigne, 20);
  // After a yes the order starts at the drop point, and the locked order is pushed into the future
  // to make room.
  EXPECT_NEAR(of->DebutOF(), p.XToDate(vers.x()), Ms);
  EXPECT_EQ(p.MemoPositions().Niveau(), 1);
}

// Ways a drag ends without a drop: the order stays, nothing is recorded, nothing stays stuck.
struct CasFin {
  const char* nom;
  // Ends a drag that is still held, given the fixture and the chart.
  std::function<void(SourisTest&, TPlanning&)> interrompre;
};

void PrintTo(const CasFin& c, std::ostream* os) { *os << c.nom; }

class FinSansDepot : public SourisTest, public ::testing::WithParamInterface<CasFin> {};

TEST_P(FinSansDepot, LOFResteEtLaSourisEstLibre) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  const TDateTime debut = of->DebutOF();
  Glisser(Point(10, Jour(0, 9)), Point(20, Jour(1, 10)), false);
  ASSERT_TRUE(Souris().Image->GlisserEnCours());
  // The drag here has no release yet, so each case must end it.
  GetParam().interrompre(*this, p);

  EXPECT_FALSE(Souris().Image->GlisserEnCours());
  EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
  EXPECT_FALSE(Souris().Image->isVisible());
  EXPECT_EQ(Souris().Image->OFPointe(), nullptr);
  EXPECT_EQ(p.OFGlisse(), nullptr);
  EXPECT_EQ(of->CodeLigne, 10);
  EXPECT_DOUBLE_EQ(of->DebutOF(), debut);
  EXPECT_EQ(p.MemoPositions().Niveau(), 0);
  // overrideCursor returns null only when no override cursor is left pushed, so nothing the drag
  // set stays behind.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // A release arriving late drops nothing.
  if (!p.isVisible()) p.show();
  QTest::mouseRelease(&p, Qt::LeftButton, {}, Point(20, Jour(1, 10)));
  EXPECT_EQ(of->CodeLigne, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FinSansDepot,
    ::testing::Values(
        CasFin{"LacheSurLEntete",
               [](SourisTest&, TPlanning& p) {
                 QTest::mouseMove(&p, {400, 20});
                 QTest::mouseRelease(&p, Qt::LeftButton, {}, {400, 20});
               }},
        CasFin{"LacheSurLesNomsDeLignes",
               [](SourisTest&, TPlanning& p) {
                 // x 20 lies in the column of line names, just below the header.
                 const QPoint pt(20, HauteurEntete + 5);
                 QTest::mouseMove(&p, pt);
                 QTest::mouseRelease(&p, Qt::LeftButton, {}, pt);
               }},
        CasFin{"LacheHorsDeLaFenetre",
               [](SourisTest&, TPlanning& p) {
                 // Far outside the 800 by 400 chart.
                 QTest::mouseMove(&p, {2000, 2000});
                 QTest::mouseRelease(&p, Qt::LeftButton, {}, {2000, 2000});
               }},
        CasFin{"FocusPrisParUneAutreFenetre",
               [](SourisTest&, TPlanning&) {
                 auto* autre = new QWidget;
                 // WA_DeleteOnClose makes Qt delete the window when close() runs, so the heap
                 // widget does not outlive the case.
                 autre->setAttribute(Qt::WA_DeleteOnClose);
                 // Placed beside the chart, so it covers none of the chart while it takes the
                 // activation.
                 autre->setGeometry(900, 0, 100, 100);
                 autre->show();
                 autre->activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(autre));
                 // The focus change reaches the chart through the event loop, so the case waits up
                 // to a second for the drag to end.
                 QTest::qWaitFor([] { return !Souris().Image->GlisserEnCours(); }, 1000);
                 autre->close();
               }},
        CasFin{"FenetreCachee", [](SourisTest&, TPlanning& p) { p.hide(); }},
        CasFin{"Echap", [](SourisTest&, TPlanning& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        CasFin{"RelachementPerdu",
               [](SourisTest&, TPlanning& p) {
                 // The release went to another application: the next move comes without the
                 // button.
                 QWidget ailleurs;
                 // The release goes to a widget that does not take part, so the chart never hears
                 // it, while QTest's held button is released.
                 QTest::mouseRelease(&ailleurs, Qt::LeftButton, {}, {1, 1});
                 // A move with no button held tells the chart that the button was let go somewhere
                 // else.
                 QMouseEvent mv(QEvent::MouseMove, QPointF(300, 100), p.mapToGlobal(QPointF(300, 100)),
                                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(&p, &mv);
               }}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SourisTest, UnPlanningDetruitPendantLeGlisserLibereLaSouris) {
  p.hide();
  // Built on the heap so it can be deleted while the drag is still running.
  auto* q = new TPlanning;
  q->SetMaintenant(Lundi() - 7);
  q->AjouterLigne(10, QStringLiteral("A"), 1.0, 2);
  SemaineDeuxEquipes(*q, 10);
  q->SetPlageDebut(Lundi());
  q->SetPlageFin(Lundi() + 5);
  q->resize(800, 400);
  q->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(q));
  TUnOF* of = NouvelOF(*q, 1, QStringLiteral("OF1"), 2);
  of->SetDebutOF(Jour(0, 8));
  q->AjouterOF(of, 10);
  const QPoint de(q->DateToX(Jour(0, 9)), HauteurEntete + static_cast<int>(q->HauteurRang() / 2));
  QTest::mousePress(q, Qt::LeftButton, {}, de);
  QTest::mouseMove(q, de + QPoint(30, 0));
  ASSERT_TRUE(Souris().Image->GlisserEnCours());
  ASSERT_EQ(Souris().Image->parentWidget(), q);

  // Deleting the chart in the middle of the drag must release everything the drag held.
  delete q;
  EXPECT_FALSE(Souris().Image->GlisserEnCours());
  // The image is taken out of the deleted chart and has no parent, so it outlives the chart.
  EXPECT_EQ(Souris().Image->parentWidget(), nullptr);
  EXPECT_EQ(Souris().Image->Planning(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The held button of the test's mouse is let go where nothing listens.
  QWidget ailleurs;
  QTest::mouseRelease(&ailleurs, Qt::LeftButton, {}, {1, 1});
}

TEST_F(SourisTest, LImageAuDessusDeLEnteteFaitRemonterDUnRangParSurvol) {
  // Thirty more lines than fit: the vertical bar scrolls.
  p.SetHauteurLigneAuto(false);
  // Thirty lines, codes 100 to 129, each with its week of working hours.
  for (int code = 100; code < 130; ++code) {
    p.AjouterLigne(code, QStringLiteral("L%1").arg(code), 1.0, 2);
    SemaineDeuxEquipes(p, code);
  }
  p.RafraichirLayout();
  ASSERT_TRUE(p.BarreVerticale()->isEnabled());
  Poser(10, 1, Jour(0, 8), 2);
  const QPoint de = Point(10, Jour(0, 9));

  QTest::mousePress(&p, Qt::LeftButton, {}, de);
  // A five-pixel move downward starts the drag.
  QTest::mouseMove(&p, de + QPoint(0, 5));
  ASSERT_TRUE(Souris().Image->GlisserEnCours());
  p.BarreVerticale()->SetPosition(4);
  // Each move shifts x by a pixel so that each is a real move. Three moves over the header bring
  // the bar from 4 down to 1, one row per move.
  for (int i = 0; i < 3; ++i) QTest::mouseMove(&p, {300 + i, 20});
  EXPECT_EQ(p.BarreVerticale()->Position(), 1);
  // Above the lines, the label is empty and the image is hidden.
  EXPECT_TRUE(p.EtiquetteInfo()->text().isEmpty());
  EXPECT_FALSE(Souris().Image->isVisible());
  // Over the line names the view moves left, over the scroll bar right.
  p.SetZoom(4);
  p.SetPosScrollBarHor(100);
  QTest::mouseMove(&p, {20, 200});
  // A single move over the line names takes the view from 100 to 80, and one over the right edge
  // brings it back to 100.
  EXPECT_EQ(p.PosScrollBarHor(), 80);
  QTest::mouseMove(&p, {p.width() - 5, 200});
  EXPECT_EQ(p.PosScrollBarHor(), 100);
  QTest::mouseRelease(&p, Qt::LeftButton, {}, {20, 200});
}

// ---- Clicks and panning ---------------------------------------------------------------------

TEST_F(SourisTest, ClicDroitEtDoubleClicDonnentLaLigneEtLOF) {
  TUnOF* of = Poser(20, 1, Jour(0, 8), 2);
  struct Clic {
    int x, y, ligne;
    TUnOF* of;
  };
  std::vector<Clic> droits;
  std::vector<TUnOF*> doubles;
  // Each right click is recorded with its point, its line and its order, to be checked afterwards.
  p.OnClickDroit = [&](TPlanning*, int X, int Y, int iLigne, TUnOF* xOF) { droits.push_back({X, Y, iLigne, xOF}); };
  p.OnDblClickOF = [&](TPlanning*, TUnOF* xOF) { doubles.push_back(xOF); };

  const QPoint surOF = Point(20, Jour(0, 9));
  const QPoint ailleurs = Point(10, Jour(2, 9));
  QTest::mouseClick(&p, Qt::RightButton, {}, surOF);
  QTest::mouseClick(&p, Qt::RightButton, {}, ailleurs);
  // A right click on the header reports line -1.
  QTest::mouseClick(&p, Qt::RightButton, {}, {400, 20});
  ASSERT_EQ(droits.size(), 3u);
  EXPECT_EQ(droits[0].ligne, 20);
  EXPECT_EQ(droits[0].of, of);
  // The reported x is in the chart's own coordinates.
  EXPECT_EQ(droits[0].x, surOF.x());
  EXPECT_EQ(droits[1].ligne, 10);
  EXPECT_EQ(droits[1].of, nullptr);
  EXPECT_EQ(droits[2].ligne, -1);

  QTest::mouseDClick(&p, Qt::LeftButton, {}, surOF);
  // The release lets the button go after the double click, so the mouse returns to rest; the
  // double click opens the order without moving it.
  QTest::mouseRelease(&p, Qt::LeftButton, {}, surOF);
  EXPECT_EQ(doubles, std::vector<TUnOF*>{of});
  EXPECT_EQ(of->CodeLigne, 20);
}

TEST_F(SourisTest, AppuyerSurUnePlaceVideBipeEtNeCommenceRien) {
  Poser(10, 1, Jour(0, 8), 2);
  Glisser(Point(10, Jour(2, 9)), Point(20, Jour(3, 9)));
  EXPECT_EQ(messages.NbBips(), 1);
  EXPECT_TRUE(messages.Textes().isEmpty());
  EXPECT_EQ(p.MemoPositions().Niveau(), 0);
}

TEST_F(SourisTest, CtrlGlisserFaitDefilerLaVue) {
  p.SetZoom(4);
  ASSERT_TRUE(p.BarreHorizontale()->isEnabled());
  const QPoint de(400, 200);
  const int depart = p.PosScrollBarHor();
  ASSERT_GT(depart, 100);
  QTest::mousePress(&p, Qt::LeftButton, Qt::ControlModifier, de);
  // Ctrl at the press selects panning instead of a drag.
  EXPECT_EQ(Souris().Etat, TEtatSouris::Panoramique);
  // A small step moves by itself, a large one by 50 pixels; each is measured from where the
  // view last moved.
  QTest::mouseMove(&p, de + QPoint(10, 0));
  // Here +10 moves by 10. Then the step from +10 to +100 is 90, too large, so it is held to 50,
  // which gives 60. Going back to +90 is a step of -10 from +100, which gives 50.
  EXPECT_EQ(p.PosScrollBarHor(), depart + 10);
  QTest::mouseMove(&p, de + QPoint(100, 0));
  EXPECT_EQ(p.PosScrollBarHor(), depart + 60);
  QTest::mouseMove(&p, de + QPoint(90, 0));
  EXPECT_EQ(p.PosScrollBarHor(), depart + 50);
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::ControlModifier, de + QPoint(90, 0));
  EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
  // Panning never beeps.
  EXPECT_EQ(messages.NbBips(), 0);
}

// ---- Hovering: label and tooltip ------------------------------------------------------------

TEST_F(SourisTest, LEtiquetteDitLaLigneLOFEtLaDate) {
  Poser(10, 1, Jour(0, 8), 2);
  const QPoint surOF = Point(10, Jour(0, 9));
  const QString date = DateHeure::FormatDateHeure(p.XToDate(surOF.x()));
  // The arguments are a line code, an x and a sub-row. The order lies in sub-row 0, so sub-row 1
  // names only the line and the date.
  EXPECT_EQ(p.TexteEtiquette(10, surOF.x(), 0), QStringLiteral("A - OF \"OF1\" - ") + date);
  EXPECT_EQ(p.TexteEtiquette(10, surOF.x(), 1), QStringLiteral("A - ") + date);
  // With no line, only the date is given; at x 10, in the column of names, there is no date either
  // and the text is empty.
  EXPECT_EQ(p.TexteEtiquette(-1, surOF.x(), 0), date);
  EXPECT_EQ(p.TexteEtiquette(-1, 10, 0), QString());
  QTest::mouseMove(&p, surOF);
  // The label follows the pointer through the event loop, so the test polls for the text.
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.EtiquetteInfo()->text() == QStringLiteral("A - OF \"OF1\" - ") + date; }));
}

// A line named with markup shows its name as typed: read as markup, a heading pushed the
// label's text out of view.
TEST_F(SourisTest, LEtiquetteMontreLeNomTelQuelSansBalisage) {
  Poser(10, 1, Jour(0, 8), 2);
  p.Ligne(10)->Nom = QStringLiteral("<h1>Presse</h1>");
  const QPoint surOF = Point(10, Jour(0, 9));
  QTest::mouseMove(&p, surOF);
  QLabel* etiquette = p.EtiquetteInfo();
  // The name appears with its tags as typed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return etiquette->text().startsWith(QStringLiteral("<h1>Presse</h1> - OF")); }));
  EXPECT_EQ(etiquette->textFormat(), Qt::PlainText);
  // One line of the label's font, as any other name.
  EXPECT_LE(etiquette->sizeHint().height(), etiquette->fontMetrics().height() + 2 * etiquette->margin() + 4);
}

TEST_F(SourisTest, LInfoBulleParaitApresUneSecondePuisResteTrenteSecondes) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  TInfoBulle* bulle = Souris().InfoBulle;
  QString attendu;
  // The expected text is taken from the chart's own builder for the same order and sub-row.
  p.InfoBulle(of, 0, attendu);

  QTest::mouseMove(&p, Point(10, Jour(0, 9)));
  // Hovering an order first arms the tooltip: the Attente phase, with the timer running on the
  // display delay.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bulle->Phase() == TInfoBulle::TPhase::Attente; }, 500));
  // The order awaiting display is identified by its internal code.
  EXPECT_EQ(bulle->OFEnAttente(), of->CodeInterne());
  EXPECT_EQ(bulle->Legende(), QStringLiteral("Code OF : 1"));
  EXPECT_EQ(bulle->Minuterie().interval(), TInfoBulle::DelaiAffichage);
  EXPECT_TRUE(bulle->Minuterie().isActive());
  EXPECT_FALSE(bulle->isVisible());
  // The timer is fired at once, so the test does not wait out the delay.
  Expirer(bulle->Minuterie());
  ASSERT_TRUE(bulle->isVisible());
  EXPECT_EQ(bulle->Texte(), attendu);
  // Once shown, the same timer is restarted with the display duration, after which the tooltip
  // goes away.
  EXPECT_EQ(bulle->Minuterie().interval(), TInfoBulle::DureeAffichage);
  EXPECT_TRUE(bulle->Minuterie().isActive());
  const QPoint curseur = QCursor::pos();
  // The tooltip sits five pixels right of and below the cursor.
  EXPECT_EQ(bulle->pos(), curseur + QPoint(5, 5));
  // With Ctrl held the order's key comes first.
  QTest::keyPress(&p, Qt::Key_Control, Qt::ControlModifier);
  // The key line is joined to the text with \n\r, as the text's other lines are.
  EXPECT_EQ(bulle->TexteAffiche(), QStringLiteral("Code OF : 1\n\r") + attendu);
  QTest::keyRelease(&p, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(bulle->TexteAffiche(), attendu);

  // The pointer reaching the tooltip hides it.
  QMouseEvent surBulle(QEvent::MouseMove, QPointF(3, 3), bulle->mapToGlobal(QPointF(3, 3)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The move is sent straight to the tooltip, as if the pointer had reached it.
  QApplication::sendEvent(bulle, &surBulle);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bulle->isVisible(); }, 1000));

  // Leaving the order for an empty place cancels a pending tooltip.
  QTest::mouseMove(&p, Point(10, Jour(0, 9)) + QPoint(2, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bulle->Phase() == TInfoBulle::TPhase::Attente; }, 500));
  // An empty place has no order to show, so the pending timer stops.
  QTest::mouseMove(&p, Point(10, Jour(2, 9)));
  EXPECT_FALSE(bulle->Minuterie().isActive()) << "nothing left to show it";
  EXPECT_FALSE(bulle->isVisible());
}

// A shown tooltip describes the order under a still pointer: whatever moves the bars away
// from it, or brings another window forward, takes the tooltip away at once.
TEST_F(SourisTest, LInfoBulleDisparaitQuandLaVueChangeOuQuUneAutreFenetreVientDevant) {
  QWidget autre;
  autre.resize(200, 100);
  struct TCas {
    const char* nom;
    std::function<void()> changer;
  };
  const TCas cas[] = {
      {"zoom +", [&] { QTest::mouseClick(p.BoutonPlus(), Qt::LeftButton); }},
      {"molette",
       [&] {
         p.SetZoom(4);
         QWheelEvent molette(QPointF(Point(10, Jour(0, 9))), QCursor::pos(), QPoint(),
                             QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                             false);
         QApplication::sendEvent(&p, &molette);
       }},
      {"barre horizontale", [&] { p.SetZoom(4); p.SetPosScrollBarHor(p.PosScrollBarHor() + 30); }},
      {"periode", [&] { p.SetPlageDebut(Lundi() - 7); }},
      {"autre fenetre",
       [&] {
         autre.show();
         autre.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
       }},
  };
  Poser(10, 1, Jour(0, 8), 2);
  TInfoBulle* bulle = Souris().InfoBulle;
  // Each case points one pixel further along, so that no case returns to the point where the
  // previous case armed its tooltip.
  int iDecalage = 0;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The range, the zoom and the active window are reset for each case, since each change case
    // alters one of them.
    p.SetPlageDebut(Lundi());
    p.SetPlageFin(Lundi() + 5);
    p.SetZoom(1);
    autre.hide();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // A pointer back exactly where it armed the last tooltip would not arm another.
    QTest::mouseMove(&p, {1, 1});
    QTest::mouseMove(&p, Point(10, Jour(0, 9)) + QPoint(iDecalage++, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bulle->Phase() == TInfoBulle::TPhase::Attente; }, 500));
    Expirer(bulle->Minuterie());
    ASSERT_TRUE(bulle->isVisible());
    // The change runs while the tooltip is shown. It must hide the tooltip and stop the timer in
    // the same call, with no event loop in between.
    c.changer();
    EXPECT_FALSE(bulle->isVisible());
    EXPECT_FALSE(bulle->Minuterie().isActive());
  }
}

TEST_F(SourisTest, SansGestionInfoBulleRienNeParait) {
  Poser(10, 1, Jour(0, 8), 2);
  p.SetGestionInfoBulle(false);
  QTest::mouseMove(&p, Point(10, Jour(0, 9)));
  // Lets any pending event run before checking that no timer was armed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(Souris().InfoBulle->Minuterie().isActive());
  EXPECT_FALSE(Souris().InfoBulle->isVisible());
}

TEST_F(SourisTest, TexteDeLInfoBulle) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2, eoEnCours);
  of->NumeroOF = QStringLiteral("F-12");
  of->IDProduit = QStringLiteral("P1");
  // A reference of 70 characters, which the tooltip cuts to 60 and follows with an ellipsis.
  of->RefProduit = QString(70, QLatin1Char('r'));
  of->RefClient = QStringLiteral("RC");
  of->LibClient = QStringLiteral("Client");
  of->QtRealise = 1;
  of->SetDebutProduction(Jour(0, 8));
  // Recomputes the order's dates from its new start of production before the text is built.
  p.RecalculerOF(10, of, of->DebutOF());
  QString s;
  p.InfoBulle(of, 0, s);
  const QString fin = QStringLiteral("\n\r");
  const QString attendu =
      QString::fromUtf8("Numéro OF : F-12") + fin + QStringLiteral("ID.Produit : P1") + fin +
      QString::fromUtf8("Réf. produit : ") + QString(60, QLatin1Char('r')) + QStringLiteral("...") + fin +
      QString::fromUtf8("Qté lancée : 2") + fin + QString::fromUtf8("Qté produite : 1") + fin +
      QString::fromUtf8("Réf. client : RC") + fin + QStringLiteral("RS client : Client\r\n") +
      QStringLiteral("Ligne : A") + fin + QStringLiteral("Etat : en production") + fin +
      QString::fromUtf8("Début réel OF : 14/12/2026 08:00:00") + fin +
      QString::fromUtf8("Début réel prod : 14/12/2026 08:00:00") + fin +
      QString::fromUtf8("Fin théorique prod : 14/12/2026 10:00:00") + fin +
      QString::fromUtf8("Fin théorique OF : 14/12/2026 10:00:00") + fin +
      QString::fromUtf8("Durée prod : 2 h ") + fin + QStringLiteral("Verrouille : oui");
  EXPECT_EQ(s, attendu);

  // Turning off quantities and planning dates removes the quantity lines from the text.
  p.SetInfoBulleQte(false);
  p.SetInfoBulleDatePlanif(false);
  TUnOF* attente = NouvelOF(p, 2, QStringLiteral("W"), 1);
  p.AjouterOF(attente, -1);
  p.InfoBulle(attente, 0, s);
  // A waiting order shows no line and an empty duration.
  EXPECT_TRUE(s.endsWith(QString::fromUtf8("Ligne : non planifié") + fin + QString::fromUtf8("Durée prod : ") +
                         fin + QStringLiteral("Verrouille : non")))
      << s.toStdString();
  EXPECT_FALSE(s.contains(QString::fromUtf8("Qté")));
  // A null order gives a single question mark.
  p.InfoBulle(nullptr, 0, s);
  EXPECT_EQ(s, QStringLiteral("?"));
}

struct CasDuree {
  double duree;
  bool bJours;
  const char* texte;
};

TEST(TexteDuree, Table) {
  // One minute as a fraction of a day, since the durations are counted in days.
  const double mn = 1.0 / 1440;
  // Whole hours keep a trailing space; half a minute rounds to 0 mn; with bJours, 26 h 30 splits
  // into 1 jour, 2 h 30 mn; zero, negative and very large durations all give an empty text.
  const CasDuree cas[] = {
      {7 * mn, false, "7 mn"},
      {2 * H + 5 * mn, false, "2 h 05 mn"},
      {2 * H, false, "2 h "},
      {2 * H + 30 * mn, false, "2 h 30 mn"},
      {0.5 * mn, false, "0 mn"},
      {26 * H + 30 * mn, false, "26 h 30 mn"},
      {26 * H + 30 * mn, true, "1 jour, 2 h 30 mn"},
      {2 + 10 * mn, true, "2 jours, 10 mn"},
      {1, true, "1 jour, "},
      {0, false, ""},
      {-H, true, ""},
      {999999, true, ""},
  };
  for (const CasDuree& c : cas)
    EXPECT_EQ(TexteDuree(c.duree, c.bJours), QString::fromUtf8(c.texte)) << c.duree << " " << c.bJours;
}

}  // namespace
