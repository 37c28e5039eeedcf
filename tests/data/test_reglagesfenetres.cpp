/*
 * Checks how window places and sizes are stored in and restored from the settings registry, and
 * how the colour dialog loads and stores its list of custom colours. Each fixture starts from
 * temporary settings and opens the demo program's location with saving switched on. The tests
 * write raw values through the settings helpers, call the window helpers, then read the result
 * either from the widget or straight from the store with Stockee. The colour tests drive the modal
 * dialog from a timer, because ChoisitCouleur only returns once the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../base/applicationtest.h"
#include "data/reglages.h"
#include "data/reglagesfenetres.h"
#include "reglagestemporaires.h"

namespace {

// Every test creates widgets, so the shared application must exist before any QWidget does; both
// fixtures call this first in SetUp.
QApplication& Appli() { return ApplicationTest(); }

// Expected clamped and centred places are computed from the primary screen's full geometry, so the
// checks hold whatever the screen size.
QSize Ecran() { return QGuiApplication::primaryScreen()->geometry().size(); }

// Each form writes under a sub-key of this path, e.g. TFormClient under kBase + "\\Client", as
// NomsDesValeurs checks.
const QString kBase = QStringLiteral("\\Software\\Vurt\\VestrelleDemo");

// Reads the store directly rather than through the window helpers, so a test sees what was really
// written; an empty optional means the value is absent.
std::optional<TValeurRegistre> Stockee(const QString& chChemin, const QString& chNom) {
  return Reglages().Registre().LitValeur(TReglages::CleStore(chChemin), chNom);
}

}  // namespace

// Empty forms: only their class names matter, since they give the value prefix, e.g. TFormClient
// gives FormClient.
class TFormClient : public QWidget {
  Q_OBJECT
};
class TFormArticle : public QWidget {
  Q_OBJECT
};

class Positions : public TReglagesTemporaires {
 protected:
  // Order matters: application, then temporary settings, then the location with saving on;
  // InterrupteurEteint reopens it with false.
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
    OuvreLocalisation("VestrelleDemo", true);
  }
};

// Saving writes four integers named prefix plus X, Y, W and H; a second form of the same class,
// first resized to 50x50, gets both place and size back.
TEST_F(Positions, NomsDesValeurs) {
  TFormClient f;
  EXPECT_EQ(NomPositionFiche(&f), "FormClient");
  f.move(30, 40);
  f.resize(300, 200);
  SauvePositionTaille(&f);
  const QString cle = kBase + "\\Client";
  EXPECT_EQ(Stockee(cle, "FormClientX"), TValeurRegistre::DeEntier(30));
  EXPECT_EQ(Stockee(cle, "FormClientY"), TValeurRegistre::DeEntier(40));
  EXPECT_EQ(Stockee(cle, "FormClientW"), TValeurRegistre::DeEntier(300));
  EXPECT_EQ(Stockee(cle, "FormClientH"), TValeurRegistre::DeEntier(200));

  TFormClient g;
  g.resize(50, 50);
  EXPECT_TRUE(LitPositionTaille(&g));
  EXPECT_EQ(g.geometry().size(), QSize(300, 200));
  EXPECT_EQ(g.pos(), QPoint(30, 40));
}

// With no Section set, EcritEntier writes in the current path, so LitPosition must fall back to it
// when the form's own sub-key holds nothing.
TEST_F(Positions, FormeFixeEtRetourAuCheminCourant) {
  // No "Article" sub-key: the values are read in the current path itself.
  EcritEntier("FormArticleX", 70);
  EcritEntier("FormArticleY", 80);
  EcritEntier("FormArticleW", 500);
  EcritEntier("FormArticleH", 400);
  TFormArticle f;
  f.resize(120, 90);
  EXPECT_TRUE(LitPosition(&f));
  EXPECT_EQ(f.pos(), QPoint(70, 80));
  EXPECT_EQ(f.size(), QSize(120, 90));  // fixed-size form: place only

  f.move(5, 6);
  SauvePosition(&f);  // writes into its own sub-key, without size
  EXPECT_EQ(Stockee(kBase + "\\Article", "FormArticleX"), TValeurRegistre::DeEntier(5));
  // The absent value shows that SauvePosition wrote no width.
  EXPECT_FALSE(Stockee(kBase + "\\Article", "FormArticleW"));
}

// Each case stores raw values, and the form is first resized to 123x45 so that cases where the
// stored size is dropped keep it. On a 1920x1080 screen, X 2420 comes back as 1920 (the origin is
// capped at the edge, not moved to fit), -40 becomes 0, a width of 5760 becomes 1920, and a width
// of 10 drops the whole stored size.
TEST_F(Positions, ValeursRameneesALEcran) {
  const QSize ecran = Ecran();
  struct TCas {
    const char* quoi;
    int x, y, w, h;  // stored; INT_MIN = missing
    QRect attendu;
  } const cas[] = {
      {"trop à droite et trop bas", ecran.width() + 500, ecran.height() + 1, 200, 100,
       QRect(ecran.width(), ecran.height(), 200, 100)},
      {"négatives", -40, -1, 200, 100, QRect(0, 0, 200, 100)},
      {"trop grande", 10, 20, ecran.width() * 3, ecran.height() + 9,
       QRect(10, 20, ecran.width(), ecran.height())},
      {"taille de 10 ignorée", 10, 20, 10, 300, QRect(10, 20, 123, 45)},
      {"taille absente", 10, 20, INT_MIN, INT_MIN, QRect(10, 20, 123, 45)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // The sub-key is wiped for each case so that a W or H from an earlier case cannot reach
    // "taille absente".
    Reglages().Registre().SupprimeCle(TReglages::CleStore(kBase + "\\Client"));
    // The writes below go to the Client sub-key; Section("") returns to the base path for the next
    // case.
    Section("Client");
    EcritEntier("FormClientX", c.x);
    EcritEntier("FormClientY", c.y);
    if (c.w != INT_MIN) EcritEntier("FormClientW", c.w);
    if (c.h != INT_MIN) EcritEntier("FormClientH", c.h);
    Section("");
    TFormClient f;
    f.resize(123, 45);
    EXPECT_TRUE(LitPositionTaille(&f));
    EXPECT_EQ(QRect(f.pos(), f.size()), c.attendu);
  }
}

// With nothing stored, both reads report false and LitPositionTaille centres the form while
// keeping its size: on 1920x1080, 301x201 goes to (809, 439) by integer division.
TEST_F(Positions, RienDeStockeCentre) {
  const QSize ecran = Ecran();
  TFormClient f;
  f.resize(301, 201);
  f.move(1, 1);
  EXPECT_FALSE(LitPositionTaille(&f));
  EXPECT_EQ(f.pos(), QPoint((ecran.width() - 301) / 2, (ecran.height() - 201) / 2));
  EXPECT_FALSE(LitPosition(&f));
}

// With the switch off, saving creates not even the sub-key, and reading returns false and leaves
// the form in place even though values sit in the current path.
TEST_F(Positions, InterrupteurEteint) {
  OuvreLocalisation("VestrelleDemo", false);
  TFormClient f;
  f.move(30, 40);
  SauvePositionTaille(&f);
  SauvePosition(&f);
  EXPECT_FALSE(Reglages().Registre().CleExiste(TReglages::CleStore(kBase + "\\Client")));
  EcritEntier("FormClientX", 300);
  EcritEntier("FormClientY", 300);
  EXPECT_FALSE(LitPosition(&f));
  EXPECT_EQ(f.pos(), QPoint(30, 40));
}

class CouleurDialogue : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
    OuvreLocalisation("VestrelleDemo", true);
    // All 16 slots are reset to black, so any other colour seen later must have come from what
    // ChoisitCouleur loaded.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, Qt::black);
  }

  // Runs xAction on the colour dialog once it is open.
  static void QuandOuvert(std::function<void(QColorDialog*)> xAction) {
    // A 10 ms timer polls the top-level windows while the dialog runs modally; it stops and
    // deletes itself at the first visible dialog, so the action runs once.
    auto* minuterie = new QTimer;
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, xAction] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QColorDialog*>(w);
        if (d && d->isVisible()) {
          minuterie->stop();
          minuterie->deleteLater();
          xAction(d);
          return;
        }
      }
    });
    minuterie->start();
  }

  static void CliqueOk(QColorDialog* d) {
    auto* boutons = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(boutons, nullptr);
    QTest::mouseClick(boutons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }
};

TEST_F(CouleurDialogue, ConfirmeEtGardeLesCouleursPersonnalisees) {
  // Stored colours are hex in B,G,R order: 0000FF loads as (255, 0, 0), slots not listed load as
  // white, and (1, 2, 3) is written as 030201.
  EcritTexte("CustomColor", "ColorA=0000FF\r\nColorB=00FF00");
  QColor initiale;
  QList<QColor> chargees;
  QuandOuvert([&](QColorDialog* d) {
    initiale = d->currentColor();
    for (int i = 0; i < 3; ++i) chargees << QColorDialog::customColor(i);
    d->setCurrentColor(QColor(10, 20, 30));
    QColorDialog::setCustomColor(15, QColor(1, 2, 3));  // the user adds a custom colour
    CliqueOk(d);
  });
  TColor c = clNone;
  // The dialog opens on clYellow; the chosen colour comes back in c, and the whole list is written
  // back on OK.
  EXPECT_TRUE(ChoisitCouleur(clYellow, c));
  EXPECT_EQ(initiale, QColor(255, 255, 0));
  EXPECT_EQ(chargees, (QList<QColor>{QColor(255, 0, 0), QColor(0, 255, 0), QColor(Qt::white)}));
  EXPECT_EQ(c, RGBCouleur(10, 20, 30));

  const QString texte = LitTexte("CustomColor", "");
  // One line per slot, lettered A to P and joined with \r\n, so 16 in all.
  const QStringList lignes = texte.split("\r\n");
  ASSERT_EQ(lignes.size(), 16);
  EXPECT_EQ(lignes[0], "ColorA=0000FF");
  EXPECT_EQ(lignes[1], "ColorB=00FF00");
  EXPECT_EQ(lignes[2], "ColorC=FFFFFF");
  EXPECT_EQ(lignes[15], "ColorP=030201");

  // Next time, the colour added is offered again.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, Qt::black);
  QColor rechargee;
  // Since the slots were reset to black, finding (1, 2, 3) in slot 15 proves that it was reloaded
  // from the store.
  QuandOuvert([&](QColorDialog* d) {
    rechargee = QColorDialog::customColor(15);
    CliqueOk(d);
  });
  EXPECT_TRUE(ChoisitCouleur(clWindow, c));
  EXPECT_EQ(rechargee, QColor(1, 2, 3));
}

// Escape cancels: ChoisitCouleur returns false, c keeps 123 and the stored list stays as it was.
TEST_F(CouleurDialogue, AnnulerNEcritRien) {
  EcritTexte("CustomColor", "ColorA=0000FF");
  QuandOuvert([](QColorDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  TColor c = 123;
  EXPECT_FALSE(ChoisitCouleur(clRed, c));
  EXPECT_EQ(c, 123);
  EXPECT_EQ(LitTexte("CustomColor", ""), "ColorA=0000FF");
}

// One unreadable entry rejects the whole list: all 16 slots load as white, not just the bad one.
TEST_F(CouleurDialogue, ListeIlisibleVidee) {
  EcritTexte("CustomColor", "ColorA=0000FF\r\nn'importe quoi");
  QList<QColor> chargees;
  QuandOuvert([&](QColorDialog* d) {
    for (int i = 0; i < 16; ++i) chargees << QColorDialog::customColor(i);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  TColor c = 0;
  EXPECT_FALSE(ChoisitCouleur(clRed, c));
  EXPECT_EQ(chargees, QList<QColor>(16, QColor(Qt::white)));
}

#include "test_reglagesfenetres.moc"
