// The quit dialog, the about window and the first main window, driven with the mouse.
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/formapropos.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "appli.h"
#include "base/reponseurscripte.h"
#include "forms/fenetres.h"

namespace {

// Each test runs on a temporary settings store opened under "VestrelleDemo".
class FenetresApp : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), true);
  }
  // Deletes the three windows, then clears FormPrincipale and unregisters the main window so that
  // the next test starts with none.
  void TearDown() override {
    delete FormAPropos;
    delete FormQuitter;
    delete FormPrincipale;
    FormPrincipale = nullptr;
    SetFenetrePrincipale(nullptr);
    TReglagesTemporaires::TearDown();
  }
  // Clicks a button of the window shown modally, once it is up.
  template <class F>
  static void CliqueQuandAffichee(F*& fiche, QPushButton* (F::*bouton)() const) {
    // singleShot(0) runs the lambda once the modal window's own event loop is turning. fiche is
    // captured by reference, so the lambda sees the pointer as it is when the window opens, waits
    // up to 3 s for it to be visible, then clicks.
    QTimer::singleShot(0, [&fiche, bouton] {
      ASSERT_TRUE(QTest::qWaitFor([&] { return fiche && fiche->isVisible(); }, 3000));
      QTest::mouseClick((fiche->*bouton)(), Qt::LeftButton);
    });
  }
};

TEST_F(FenetresApp, QuitterTextesEtReponses) {
  OuvreFiche(FormQuitter);
  EXPECT_EQ(FormQuitter->windowTitle(), QStringLiteral("Quitter"));
  QStringList textes;
  for (QLabel* l : FormQuitter->findChildren<QLabel*>()) textes << l->text();
  EXPECT_TRUE(textes.contains(QStringLiteral("Cette action mettra fin à l'application.")));
  EXPECT_TRUE(textes.contains(QStringLiteral("Etes vous sûr de vouloir quitter ?")));
  EXPECT_EQ(FormQuitter->BtnOui()->text(), QStringLiteral("&Oui"));
  EXPECT_EQ(FormQuitter->BtnNon()->text(), QStringLiteral("&Non"));
  EXPECT_EQ(FormQuitter->BtnAide()->text(), QStringLiteral("&Aide"));
  EXPECT_EQ(FormQuitter->BtnOui()->toolTip(), QStringLiteral("Quitter l'application"));
  EXPECT_EQ(FormQuitter->BtnNon()->toolTip(), QStringLiteral("Ne pas quitter l'application maintenant"));
  EXPECT_EQ(FormQuitter->BtnAide()->toolTip(), QStringLiteral("Obtenir de l'aide"));

  // Focus on "&Oui" when shown; the keyboard answers too.
  bool bFocusOui = false;
  // AfficheModale blocks, so the focus check and the click on Non must be queued before it is
  // called.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormQuitter->isVisible(); }, 3000));
    bFocusOui = FormQuitter->focusWidget() == FormQuitter->BtnOui();
    QTest::mouseClick(FormQuitter->BtnNon(), Qt::LeftButton);
  });
  EXPECT_EQ(FormQuitter->AfficheModale(), TFormQuitter::ResultatNon);
  EXPECT_TRUE(bFocusOui);

  CliqueQuandAffichee(FormQuitter, &TFormQuitter::BtnOui);
  EXPECT_EQ(FormQuitter->AfficheModale(), TFormQuitter::ResultatOui);
  // Kept for the next question.
  EXPECT_NE(FormQuitter, nullptr);
}

TEST_F(FenetresApp, AideOuvreAProposEnModal) {
  OuvreFiche(FormQuitter);
  bool bAProposVu = false;
  // Once the quit dialog is visible, a handler for the about box is queued and Aide is clicked,
  // which opens the about box modally. The handler closes it with OK, then queues the click on Non
  // that ends the quit dialog.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormQuitter->isVisible(); }, 3000));
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(QTest::qWaitFor([] { return FormAPropos && FormAPropos->isVisible(); }, 3000));
      bAProposVu = true;
      QTest::mouseClick(FormAPropos->BtnOK(), Qt::LeftButton);
      QTimer::singleShot(0, [] { QTest::mouseClick(FormQuitter->BtnNon(), Qt::LeftButton); });
    });
    QTest::mouseClick(FormQuitter->BtnAide(), Qt::LeftButton);
  });
  EXPECT_EQ(FormQuitter->AfficheModale(), TFormQuitter::ResultatNon);
  EXPECT_TRUE(bAProposVu);
}

TEST_F(FenetresApp, PrincipaleDemandeAvantDeFermer) {
  FormPrincipale = new TFormPrincipale();
  OuvreFiche(FormQuitter);
  EXPECT_EQ(FormPrincipale->windowTitle(), QStringLiteral("Vestrelle-Demo"));
  EXPECT_EQ(FormPrincipale->ActQuitter->text(), QStringLiteral("&Quitter"));
  EXPECT_EQ(FormPrincipale->ActAideAbout->text(), QStringLiteral("&A propos ..."));
  FormPrincipale->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPrincipale));
  // Once shown, the main window is no taller than HauteurBande.
  EXPECT_LE(FormPrincipale->height(), TFormPrincipale::HauteurBande);

  // ActQuitter asks through FormQuitter: Non leaves the window shown, Oui closes it.
  CliqueQuandAffichee(FormQuitter, &TFormQuitter::BtnNon);
  FormPrincipale->ActQuitter->trigger();
  EXPECT_TRUE(FormPrincipale->isVisible());

  CliqueQuandAffichee(FormQuitter, &TFormQuitter::BtnOui);
  FormPrincipale->ActQuitter->trigger();
  EXPECT_FALSE(FormPrincipale->isVisible());
}

// The backup announcement closes without asking, once the step that asked has ended.
TEST_F(FenetresApp, FermetureForceeSansQuestion) {
  TReponseurScripte reponses;
  FormPrincipale = new TFormPrincipale();
  FormPrincipale->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPrincipale));
  // The forced close is not immediate: the window is still visible on return and hides within 3 s.
  // It never creates the quit dialog, and the scripted responder counts one beep.
  FormPrincipale->DemandeFermetureForcee();
  EXPECT_TRUE(FormPrincipale->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([] { return !FormPrincipale->isVisible(); }, 3000));
  EXPECT_EQ(FormQuitter, nullptr);
  EXPECT_EQ(reponses.NbBips(), 1);
}

TEST(TraductionsQt, BoutonsStandardEnFrancais) {
  Appli();
  QDialogButtonBox boutons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  // Ampersands are removed before comparing, so the accelerator's position does not matter.
  EXPECT_EQ(boutons.button(QDialogButtonBox::Yes)->text().remove('&'), QStringLiteral("Oui"));
  EXPECT_EQ(boutons.button(QDialogButtonBox::No)->text().remove('&'), QStringLiteral("Non"));
  EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Annuler"));
}

}  // namespace
