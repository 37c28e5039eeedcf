// The program's application object: a silent refusal that a handler let through ends that
// event only; the program goes on. Errors still go up to the start-up's handler.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "app/boucleevenements.h"
#include "base/erreur.h"
#include "fb/abandon.h"

namespace {

TApplicationVestrelle& Appli() {
  static int argc = 1;
  static char nom[] = "test_boucleevenements";
  static char* argv[] = {nom, nullptr};
  static auto* app = new TApplicationVestrelle(argc, argv);
  return *app;
}

// A box whose key handler raises what it is told to, and counts the keys it saw.
class TBoiteQuiRefuse : public QWidget {
 public:
  std::function<void()> Lever;
  int NbTouches = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override {
    ++NbTouches;
    if (Lever) Lever();
  }
};

TEST(BoucleEvenements, UnRefusEchappeNeTerminePasLeProgramme) {
  Appli();
  TBoiteQuiRefuse boite;
  boite.setFocusPolicy(Qt::StrongFocus);
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  boite.Lever = [] { throw EAbandon(); };
  QTest::keyClick(&boite, Qt::Key_A);
  QTest::keyClick(&boite, Qt::Key_B);
  EXPECT_EQ(boite.NbTouches, 2);
  // A posted event carrying a refusal ends there too.
  QCoreApplication::postEvent(&boite, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c"));
  QCoreApplication::processEvents();
  EXPECT_EQ(boite.NbTouches, 3);
}

TEST(BoucleEvenements, UneErreurRemonteToujours) {
  Appli();
  TBoiteQuiRefuse boite;
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  boite.Lever = [] { throw EErreur(QStringLiteral("panne")); };
  EXPECT_THROW(QTest::keyClick(&boite, Qt::Key_A), EErreur);
}

}  // namespace
