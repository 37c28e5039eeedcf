// The two dialogs the planning window opens on one order: the time produced, whose two boxes
// follow each other, and the theoretical time with its minimum.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "base/reponseurscripte.h"
#include "forms/cadreboutons.h"
#include "forms/editeurs.h"
#include "screens/formduree.h"
#include "screens/formquantite.h"

namespace {

// Builds one QApplication on the first call and hands back the same one on every later call; argc
// and argv are static because QApplication keeps referring to them for as long as it lives.
QApplication* Application() {
  static int argc = 1;
  static char nom[] = "test_formquantite";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// Replaces the box's whole text as typed keys: End then Shift+Home selects everything, so chTexte
// overwrites the old text instead of being appended to it.
void Taper(QLineEdit* e, const QString& chTexte) {
  e->setFocus();
  QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClicks(e, chTexte);
}

void Cliquer(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }

class Dialogues : public ::testing::Test {
 protected:
  // Every test needs the application to exist before any widget is built.
  void SetUp() override { Application(); }
  // Records the message boxes the dialogs raise, so a test can read back the error texts instead
  // of waiting on a real box.
  TReponseurScripte FReponses;
};

}  // namespace

// 30 minutes declared already: 20 added shows 50 in all; a total of 10 adds nothing; the
// dialog returns the time added.
TEST_F(Dialogues, QuantiteLesDeuxZonesSeSuivent) {
  // Order "OF12", 120 launched, 30 already produced; the boxes start with 0 added and a total of
  // 30.
  TFormQuantite f(QStringLiteral("OF12"), 120, 30);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Quantité produite"));
  EXPECT_EQ(f.EditOF->text(), "OF12");
  EXPECT_EQ(f.EditQteLancee->text(), "120");
  EXPECT_EQ(f.EditQuantite->text(), "30");
  EXPECT_EQ(f.EditAjouter->text(), "0");
  EXPECT_EQ(f.EditTotal->text(), "30");
  Taper(f.EditAjouter, "20");
  EXPECT_EQ(f.EditTotal->text(), "50");
  // A total below the 30 already declared shows 0 added, never a negative amount; 75 then gives 75
  // - 30 = 45.
  Taper(f.EditTotal, "10");
  EXPECT_EQ(f.EditAjouter->text(), "0");
  Taper(f.EditTotal, "75");
  EXPECT_EQ(f.EditAjouter->text(), "45");
  Cliquer(f.Cadre->BtnValider());
  EXPECT_EQ(f.ModalResult(), mrOk);
  EXPECT_EQ(f.Resultat(), 45);
}

TEST_F(Dialogues, QuantiteAnnulee) {
  int iAjout = -1;
  // The modal dialog runs its own event loop, so this zero-delay timer fires only once the dialog
  // is showing and drives it from inside.
  QTimer::singleShot(0, [] {
    auto* f = qobject_cast<TFormQuantite*>(QApplication::activeModalWidget());
    ASSERT_TRUE(f);
    Taper(f->EditAjouter, "15");
    Cliquer(f->Cadre->BtnAnnuler());
  });
  // Cancelling returns false and leaves iAjout as it was, -1.
  EXPECT_FALSE(SaisirQuantiteProduite(QStringLiteral("OF1"), 60, 0, iAjout));
  EXPECT_EQ(iAjout, -1);
}

// Enter in the minutes' field validates, as the dialog's default button.
TEST_F(Dialogues, EntreeValideLaDuree) {
  QList<int> durees;
  QTimer::singleShot(0, [&] {
    auto* dialogue = qobject_cast<TFormDuree*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialogue);
    Taper(dialogue->EditAjouter, "30");
    QTest::keyClick(dialogue->EditAjouter, Qt::Key_Return);
  });
  EXPECT_TRUE(SaisirDureeTheorique(QStringLiteral("OF3"), 25, [&](int i) { durees << i; }));
  EXPECT_EQ(durees, QList<int>{30});
}

// 9 minutes are refused and the dialog stays; 10 go to the order and the dialog goes.
TEST_F(Dialogues, DureeMinimumDixMinutes) {
  QList<int> durees;
  QPointer<TFormDuree> dialogue;
  QTimer::singleShot(0, [&] {
    dialogue = qobject_cast<TFormDuree*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(dialogue->EditAjouter->text(), "25");
    Taper(dialogue->EditAjouter, "9");
    Cliquer(dialogue->Cadre->BtnValider());
    // Refused at 9 minutes: the dialog stays open and the callback has not run.
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur), QStringList{"Le temps mini est de 10mn"});
    EXPECT_TRUE(durees.isEmpty());
    Taper(dialogue->EditAjouter, "10");
    Cliquer(dialogue->Cadre->BtnValider());
  });
  EXPECT_TRUE(SaisirDureeTheorique(QStringLiteral("OF3"), 25, [&](int i) { durees << i; }));
  EXPECT_EQ(durees, QList<int>{10});
  // Processes deferred deletions so the QPointer can show that the closed dialog has been
  // destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialogue.isNull());

  // A third run cancelled returns false and adds nothing to the list.
  QTimer::singleShot(0, [] { Cliquer(qobject_cast<TFormDuree*>(QApplication::activeModalWidget())->Cadre->BtnAnnuler()); });
  EXPECT_FALSE(SaisirDureeTheorique(QStringLiteral("OF3"), 25, [&](int i) { durees << i; }));
  EXPECT_EQ(durees, QList<int>{10});
}
