#pragma once
// What the data-screen tests share: a fresh embedded database made from db/schema.sql (no
// demonstration data; each test adds the rows it needs), the application's data module
// connected to it with its events handed to the open windows, settings in a private folder,
// message boxes answered and recorded by the scripted responder, a second connection that
// reads and writes as another workstation would, and the gestures of a user (clicks on
// buttons, typing into boxes, pages chosen by their tabs).

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "../base/applicationtest.h"
#include "../base/lienstest.h"
#include "../data/dm5test.h"
#include "controls/pagectrlplus.h"
#include "fb/jeumodifiable.h"
#include "forms/dbgestion2.h"
#include "forms/formbase.h"
#include "screens/formgestion.h"

inline QApplication* ApplicationEcrans() { return &ApplicationTest(); }

class EcransTest : public Dm5Test {
 protected:
  void SetUp() override {
    ApplicationEcrans();
    Dm5Test::SetUp();
    FChemin = Chemin(QStringLiteral("ecrans.gdb"));
    ASSERT_TRUE(QFile::copy(BaseDeDepart(), FChemin));
    QFile::setPermissions(FChemin, QFile::ReadOwner | QFile::WriteOwner);
    FDm = Connecte(FChemin, QStringLiteral("POSTE1"));
    ASSERT_TRUE(FDm && FDm->EstConnecte());
    FDm->OnDiffuserEvenement = &TFormBase::DiffuseEvenement;
    FDm->EnregistreEvenements();
    FAutre.SetDatabaseName(FChemin);
    FAutre.SetParams(ParamsDefaut());
    FAutre.Open();
  }

  void TearDown() override {
    // Windows still open go before the module whose connection they use.
    // (a window takes its own pop-ups with it: each is asked for only while it still lives)
    QList<QPointer<QWidget>> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets()) fenetres << w;
    for (const QPointer<QWidget>& w : fenetres)
      if (w && qobject_cast<TFormBase*>(w.data())) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FLiens.Vider();
    if (FAutre.Connected()) FAutre.Close();
    FDm.reset();
    Dm5Test::TearDown();
  }

  // What each test starts from: the schema alone, or BaseModele() (with the demonstration
  // data) for a fixture that wants it.
  virtual QString BaseDeDepart() { return BaseVide(); }

  // The schema alone, made once per run of the program.
  static QString BaseVide() {
    static QTemporaryDir dossier;
    static const QString chemin = [] {
      const QString c = dossier.filePath(QStringLiteral("vide.gdb"));
      CreationBase::CreerBase(c, ParamsDefaut(), false);
      return c;
    }();
    return chemin;
  }

  // Another workstation's view of the database.
  QVariant Valeur(const QString& sql) { return ValeurSql(FAutre, sql); }
  void Executer(const QString& sql) { ExecuterSql(FAutre, sql); }

  // Events raised by another connection reach the windows through the event loop.
  static void LaisserPasser(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // Shows a window and makes it the active one, as a user's click on it would.
  static void Activer(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
  }

  static void Cliquer(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled() && !b->rect().isEmpty()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  }
  static void CliquerBarre(TDBGestion2& barre, TIndexBouton i) { Cliquer(barre.Bouton(i)); }

  // Clicks into a box, selects what it holds (End, then Shift+Home: the integer boxes take
  // no Ctrl+A) and types the text over it.
  static void Taper(QLineEdit* e, const QString& chTexte) {
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
    if (chTexte.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, chTexte);
  }
  static void Touche(QWidget* w, Qt::Key touche) { QTest::keyClick(w, touche); }

  // A click on a page's tab.
  static void AllerPage(TPageCtrlPlus* pages, int iPage) {
    QTabBar* onglets = pages->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(iPage).center());
  }

  // Chooses the item showing chTexte in a drop-down list with the keyboard.
  static void Choisir(QComboBox* c, const QString& chTexte) {
    const int i = c->findText(chTexte);
    ASSERT_GE(i, 0) << chTexte.toStdString();
    c->setFocus();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    c->hidePopup();
    const int iDepart = c->currentIndex() < 0 ? -1 : c->currentIndex();
    const Qt::Key touche = i > iDepart ? Qt::Key_Down : Qt::Key_Up;
    for (int n = qAbs(i - iDepart); n > 0; --n) QTest::keyClick(c, touche);
  }

  QString FChemin;
  // The screens' links to the planning: each test sets those it needs.
  TLiensTest<TLiensEcrans> FLiens{LiensEcrans()};
  std::unique_ptr<Tdm5> FDm;
  TConnexion FAutre;
};
