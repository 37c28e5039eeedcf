// The waiting-list window: its caption counts the waiting orders, each order is drawn from
// the template its priority chooses, and it stays while the planning window shows.
#include <QCloseEvent>

#include "test_formtoolbar_base.h"
#include "dbplanning/formattente.h"
#include "planning/widgets/attente.h"

namespace {

class Attente : public BaseFenetresPlanning {
 protected:
  void TearDown() override {
    delete FormAttente;
    delete FormPlanning;
    FormPlanning = nullptr;
    BaseFenetresPlanning::TearDown();
  }
  TFormAttente* Creer() {
    OuvreFiche(FormAttente);
    FormAttente->Attente1->SetPlanning(FChart);
    FormAttente->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormAttente));
    return FormAttente;
  }
  static QString Titre(int n) {
    return QStringLiteral("Liste des OF en attente - %1 OFs non planifiés").arg(n);
  }
};

TEST_F(Attente, LeTitreCompteLesOFEnAttente) {
  Creer();
  const int n = NbAttente();
  ASSERT_GT(n, 1);
  FChart->AttenteOnPlanif();
  EXPECT_EQ(FormAttente->windowTitle(), Titre(n));

  // An order leaves the waiting zone, another comes back: the caption follows each move.
  TUnOF* of = FChart->ListeOF().Attente().at(0)->GetOFReel();
  FChart->PlanifierOF(of, FChart->LigneIndex(0)->Code, HorlogeTest());
  EXPECT_EQ(FormAttente->windowTitle(), Titre(n - 1));
  FChart->PlanifierOF(of, -1, 0);
  EXPECT_EQ(FormAttente->windowTitle(), Titre(n));
}

TEST_F(Attente, ModelesSelonLaPriorite) {
  Creer();
  // The templates give the list its background and frame colours.
  EXPECT_EQ(FormAttente->ImageOFs[TFormAttente::ioNormal].size(), QSize(20, 20));
  EXPECT_TRUE(FormAttente->ImageOFs[TFormAttente::ioNormal].depth() == 24);
  EXPECT_EQ(FormAttente->Attente1->Couleur0(), clWhite);
  EXPECT_EQ(FormAttente->Attente1->CouleurCadre(), clBlack);

  struct Cas {
    int priorite;
    TFormAttente::TImageOF image;
  };
  const Cas cas[] = {{0, TFormAttente::ioNormal}, {1, TFormAttente::ioNormal},
                     {2, TFormAttente::ioPrioritaire}, {5, TFormAttente::ioPrioritaire}};
  auto* of = dynamic_cast<TUnOfZephon*>(FChart->ListeOF().Attente().at(0)->GetOFReel());
  ASSERT_NE(of, nullptr);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.priorite);
    of->Priorite = c.priorite;
    EXPECT_EQ(TFormAttente::ImagePour(of), c.image);
  }

  // On screen: the first cell of a priority order shows the flag of its template, the
  // second (normal) order does not.
  of->Priorite = 2;
  FormAttente->Attente1->repaint();
  const QImage ecran = FormAttente->Attente1->grab().toImage();
  const int b = FormAttente->Attente1->Bord();
  const QColor drapeau(0xFF, 0xD8, 0x00);
  EXPECT_EQ(ecran.pixelColor(b + 3, b + 3), drapeau);
  EXPECT_NE(ecran.pixelColor(b + 20 + 3, b + 3), drapeau);
}

TEST_F(Attente, RefuseDeFermerTantQueLePlanningSAffiche) {
  Creer();
  FormPlanning = new TFormPlanning;
  FormPlanning->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPlanning));
  EXPECT_FALSE(FormAttente->close());
  EXPECT_TRUE(FormAttente->isVisible());

  FormPlanning->hide();
  EXPECT_TRUE(FormAttente->close());
}

}  // namespace
