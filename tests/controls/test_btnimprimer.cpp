/*
 * Tests a print button split into a main part and an arrow part whose menu is built from the
 * print-type flags. The entry chosen in that menu becomes the default that a later click on the
 * main part repeats. The fixture supplies the application and a printer-name reader, and Choix
 * records the OnClickMenu calls. The helpers click with real mouse events, so the button must be
 * shown before a menu is opened.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>

#include "controls/btnimprimerfleche.h"
#include "outils.h"

namespace {

class BtnImprimer : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    // An empty printer name keeps the printer line out of the hint unless a test installs another
    // reader, as the hint test does.
    TBtnImprimerFleche::SetLecteurImprimante([] { return QString(); });
  }
  // Clears the reader so one set inside a test does not carry over to the next.
  void TearDown() override { TBtnImprimerFleche::SetLecteurImprimante(nullptr); }
};

struct Choix {
  int n = 0;
  bool directe = false, liste = false;
  void Brancher(TBtnImprimerFleche& b) {
    // Replaces any earlier OnClickMenu handler; n counts the calls, the flags keep only the last
    // call's values.
    b.OnClickMenu = [this](TBtnImprimerFleche*, bool d, bool l) { ++n; directe = d; liste = l; };
  }
};

QAction* Entree(QMenu* m, const QString& texte) {
  for (QAction* a : m->actions())
    if (a->text() == texte) return a;
  return nullptr;
}

// Clicks an entry of a shown menu with the mouse.
void Cliquer(QMenu* m, QAction* a) {
  // A fatal gtest assertion in a helper returns only from the helper; the calling test goes on.
  ASSERT_NE(a, nullptr);
  // Clicks the entry's centre, which needs the menu shown and laid out.
  QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

// Opens the menu with a click on the arrow part; nullptr when it does not show.
QMenu* OuvrirMenu(TBtnImprimerFleche& b) {
  QTest::mouseClick(b.PartieFleche(), Qt::LeftButton);
  QMenu* menu = b.Menu();
  // nullptr when the button builds no menu or it is not visible within qWaitFor's timeout.
  if (!menu || !QTest::qWaitFor([&] { return menu->isVisible(); })) return nullptr;
  return menu;
}

}  // namespace

TEST_F(BtnImprimer, PartiesEtValeursParDefaut) {
  TBtnImprimerFleche b;
  EXPECT_EQ(b.size(), QSize(75, 25));
  EXPECT_EQ(b.Caption(), QString("Imprimer"));
  // At 75 pixels wide, the arrow part is 13 wide and the main part takes the other 62.
  EXPECT_EQ(b.PartiePrincipale()->geometry(), QRect(0, 0, 62, 25));
  EXPECT_EQ(b.PartieFleche()->geometry(), QRect(62, 0, 13, 25));
  EXPECT_EQ(b.TypeImpression(), tiListe);
  EXPECT_EQ(b.ImpressionDefaut(), tiListeApercu);
  EXPECT_EQ(b.NumGlyphs(), 2);
  EXPECT_FALSE(b.Glyph().isNull());
  QPixmap autre(16, 16);
  autre.fill(Qt::red);
  b.SetGlyph(autre);
  // A custom glyph counts 1; a null pixmap brings back the built-in 2-glyph image.
  EXPECT_EQ(b.NumGlyphs(), 1);
  b.SetGlyph(QPixmap());
  EXPECT_EQ(b.NumGlyphs(), 2);
  ASSERT_TRUE(Montrer(b));
  b.resize(120, 30);
  // The arrow keeps its 13-pixel width at the right edge: 120 - 13 = 107, at the full 30 height.
  EXPECT_EQ(b.PartieFleche()->geometry(), QRect(107, 0, 13, 30));

  b.SetEnabledBoutons(false);
  EXPECT_FALSE(b.PartiePrincipale()->isEnabled());
  EXPECT_FALSE(b.PartieFleche()->isEnabled());
  b.SetEnabledBoutons(true);
  // Disabling the button itself disables its child parts through Qt.
  b.setEnabled(false);
  EXPECT_FALSE(b.PartieFleche()->isEnabled());
  b.setEnabled(true);
  EXPECT_TRUE(b.PartieFleche()->isEnabled());
}

TEST_F(BtnImprimer, ChoixDuMenuDevientLeDefaut) {
  TBtnImprimerFleche b;
  b.SetTypeImpression(tiListe | tiFiche);
  ASSERT_TRUE(Montrer(b));
  Choix choix;
  choix.Brancher(b);
  QMenu* menu = OuvrirMenu(b);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  // With both flags set, Fiche comes first and Liste holds a submenu.
  EXPECT_EQ(menu->actions()[0]->text(), QString("Fiche"));
  QAction* liste = Entree(menu, "Liste");
  ASSERT_NE(liste, nullptr);
  QMenu* sousMenu = liste->menu();
  ASSERT_NE(sousMenu, nullptr);
  // This only opens the submenu; no choice is reported yet, so n stays 0.
  Cliquer(menu, liste);  // opens the submenu
  ASSERT_TRUE(QTest::qWaitFor([&] { return sousMenu->isVisible(); }));
  Cliquer(sousMenu, Entree(sousMenu, "Impression directe"));
  EXPECT_EQ(choix.n, 1);
  EXPECT_TRUE(choix.directe);
  EXPECT_TRUE(choix.liste);
  EXPECT_EQ(b.ImpressionDefaut(), tiListeImpression);
  // Polled because Menu() need not return to nullptr within the click itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Menu() == nullptr; }));  // the menu is emptied

  // A later click on the main part prints the list directly.
  QTest::mouseClick(b.PartiePrincipale(), Qt::LeftButton);
  EXPECT_EQ(choix.n, 2);
  EXPECT_TRUE(choix.directe);
  EXPECT_TRUE(choix.liste);
  EXPECT_TRUE(b.ImpressionDirecte());
  EXPECT_TRUE(b.ImpressionListe());
}

TEST_F(BtnImprimer, MenuSimple) {
  TBtnImprimerFleche b;
  // A single type gives a flat two-entry menu without a submenu.
  b.SetTypeImpression(tiFiche);
  ASSERT_TRUE(Montrer(b));
  Choix choix;
  choix.Brancher(b);
  QMenu* menu = OuvrirMenu(b);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QString("Impression directe"));
  EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("Aperçu"));
  Cliquer(menu, menu->actions()[0]);
  EXPECT_EQ(choix.n, 1);
  EXPECT_TRUE(choix.directe);
  EXPECT_FALSE(choix.liste);
  EXPECT_EQ(b.ImpressionDefaut(), tiFicheImpression);
}

TEST_F(BtnImprimer, DefautSelonLeTypeEtBulle) {
  TBtnImprimerFleche b;
  b.SetTypeImpression(tiFiche);
  EXPECT_EQ(b.ImpressionDefaut(), tiFicheApercu);
  // A list default is refused while only tiFiche is allowed.
  b.SetImpressionDefaut(tiListeImpression);  // refused
  EXPECT_EQ(b.ImpressionDefaut(), tiFicheApercu);
  b.SetImpressionDefaut(tiFicheImpression);
  EXPECT_EQ(b.ImpressionDefaut(), tiFicheImpression);
  b.SetTypeImpression(tiListe | tiFiche);
  // Changing the type resets the default, dropping the tiFicheImpression set above.
  EXPECT_EQ(b.ImpressionDefaut(), tiListeApercu);

  struct Cas { TImpressionDefaut defaut; const char* bulle; };
  const Cas cas[] = {{tiListeApercu, "Aperçu de la liste"},
                     {tiFicheApercu, "Aperçu d'une fiche"},
                     {tiListeImpression, "Impression directe de la liste"},
                     {tiFicheImpression, "Impression directe d'une fiche"}};
  for (const Cas& c : cas) {
    b.SetImpressionDefaut(c.defaut);
    EXPECT_EQ(b.Hint(), QString::fromUtf8(c.bulle));
  }
  TBtnImprimerFleche::SetLecteurImprimante([] { return QString("Atelier-Laser"); });
  // A non-empty printer name adds a second line to the hint; SetHintDefaut then replaces the whole
  // hint.
  EXPECT_EQ(b.Hint(), QString::fromUtf8("Impression directe d'une fiche\nImprimante : Atelier-Laser"));
  b.SetHintDefaut("Imprimer la fiche");
  EXPECT_EQ(b.Hint(), QString("Imprimer la fiche"));
}
