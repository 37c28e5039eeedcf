// The small editors with real keys, the rate conversions, the type-ahead word, the data-
// aware integer and date boxes over a real table, and the bottom button frames.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../base/applicationtest.h"
#include "../fb/basetest.h"
#include "base/reponseurscripte.h"
#include "controls/alignboutons.h"
#include "fb/jeumodifiable.h"
#include "fb/sourcedonnees.h"
#include "forms/cadreboutons.h"
#include "forms/editeurs.h"
#include "forms/editeursdb.h"

namespace {

// Each test reaches the shared application through this call, so a QApplication exists before any
// widget is created.
QApplication& Appli() { return ApplicationTest(); }

struct AvecAppli {
  // Every fixture lists this base first, and bases are built in declaration order before members,
  // so the application exists before fixture widgets such as fenetre are constructed.
  AvecAppli() { Appli(); }
};

// Keys typed one after the other into a box that starts with chDepart, the cursor at its end.
struct CasTouches {
  // Taper places the cursor at the length of this string, so the box must already hold exactly
  // this text before typing.
  const char* depart;
  const char* touches;
  const char* attendu;
};

// Taper works for any box with setFocus, setCursorPosition and text, both TEditEntier and
// TDBEditEntier. It does not set the starting text itself; the caller or the bound field must
// supply it.
template <class T>
QString Taper(T& boite, const CasTouches& c) {
  boite.setFocus();
  boite.setCursorPosition(int(strlen(c.depart)));
  QTest::keyClicks(&boite, c.touches);
  return boite.text();
}

class Editeurs : public AvecAppli, public ::testing::Test {};

TEST_F(Editeurs, IntegerBoxTakesASignOnlyFirstAndDigits) {
  // The cases show that a sign is refused once a digit precedes the cursor ("4" then "-" stays
  // "4"), letters, dots and commas are dropped ("1a2.3,4" gives "1234"), and a space is kept.
  const CasTouches cas[] = {
      {"", "-12", "-12"}, {"", "+7", "+7"}, {"4", "-", "4"}, {"4", "+", "4"},
      {"", "1a2.3,4", "1234"}, {"", "1 2", "1 2"}, {"", "12e", "12"},
  };
  for (const CasTouches& c : cas) {
    SCOPED_TRACE(c.touches);
    TEditEntier e;
    e.setText(c.depart);
    EXPECT_EQ(Taper(e, c), QString(c.attendu));
  }
  TEditEntier e;
  EXPECT_EQ(e.Valeur(), 0);
  e.SetValeur(-305);
  EXPECT_EQ(e.text(), QString("-305"));
  EXPECT_EQ(e.Valeur(), -305);
  // Text that is not a plain integer, here because of the space, reads as 0 rather than failing.
  e.setText("12 3");
  EXPECT_EQ(e.Valeur(), 0);
  e.SetAlignment(taRightJustify);
  EXPECT_TRUE(e.alignment() & Qt::AlignRight);
  e.SetAlignment(taCenter);
  EXPECT_TRUE(e.alignment() & Qt::AlignHCenter);
}

TEST_F(Editeurs, RatesPerHourAndNumbersWithBlanks) {
  struct Cas { double secondes; const char* texte; };
  // The cadence is units per hour from seconds per unit: 3600/90 gives "40,0" and 3600/1 gives "3
  // 600,0" with grouped thousands. Zero gives "0" and a negative duration gives "?".
  const Cas cadences[] = {{90, "40,0"}, {7200, "0,5"}, {1, "3 600,0"}, {0, "0"}, {-1, "?"}};
  for (const Cas& c : cadences) EXPECT_EQ(FormateCadence(c.secondes), QString(c.texte)) << c.secondes;
  EXPECT_DOUBLE_EQ(TexteVersReel("1 234,5"), 1234.5);
  // A non-breaking space (U+00A0) is accepted as a thousands separator, like a plain space.
  EXPECT_DOUBLE_EQ(TexteVersReel(QString("12") + QChar(0xA0) + "345"), 12345);
  EXPECT_DOUBLE_EQ(TexteVersReel(" -0,25 "), -0.25);
  EXPECT_THROW(TexteVersReel("douze"), EErreur);
  EXPECT_THROW(TexteVersReel(""), EErreur);
}

TEST_F(Editeurs, TypeAheadWordGrowsWithinASecond) {
  TRechercheAuto r;
  // The clock is this local t, advanced by hand, so the one-second window is exact rather than
  // timed.
  qint64 t = 50000;
  r.SetHorloge([&] { return t; });
  r.Touche('a');  // without a handler: nothing
  EXPECT_TRUE(r.Mot().isEmpty());
  QStringList mots;
  r.OnRecherche = [&](TRechercheAuto*, const QString& m) { mots << m; };
  // Trace: d, u (+400) and r (+1000) build "dur", so a gap of exactly 1000 still continues the
  // word. Backspace gives "du". x after 1001 starts a new word. A backspace after 2000 leaves "x"
  // unchanged, but the handler still gets one call per key.
  const struct { qint64 apres; char touche; } pas[] = {
      {0, 'd'}, {400, 'u'}, {1000, 'r'}, {300, '\b'}, {1001, 'x'}, {2000, '\b'}, {10, 'y'}};
  for (const auto& p : pas) {
    t += p.apres;
    r.Touche(QChar(p.touche));
  }
  EXPECT_EQ(mots, QStringList({"d", "du", "dur", "du", "x", "x", "xy"}));
}

TEST_F(Editeurs, ButtonFrames) {
  QWidget fenetre;
  fenetre.resize(500, 100);
  auto* c2 = new TCadre2Btn(&fenetre);
  auto* va = new TCadreValiderAnnuler(&fenetre);
  auto* re = new TCadreRetour(&fenetre);
  // Each frame is widened to 500 so the placement checks below can use fixed arithmetic.
  for (TCadreBoutons* c : {static_cast<TCadreBoutons*>(c2), static_cast<TCadreBoutons*>(va), static_cast<TCadreBoutons*>(re)})
    c->resize(500, c->height());
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  EXPECT_EQ(c2->height(), 29);
  EXPECT_EQ(c2->BtnImprimer()->Caption(), QString("Imprimer"));
  EXPECT_EQ(c2->BtnFermer()->text(), QString("Fermer"));
  EXPECT_EQ(c2->BtnFermer()->toolTip(), QString("Fermer cette fenêtre"));
  EXPECT_EQ(va->BtnValider()->toolTip(), QString("Valider les modifications et fermer la fenêtre"));
  EXPECT_EQ(va->BtnAnnuler()->toolTip(), QString("Annuler les modifications"));
  EXPECT_EQ(re->BtnFermer()->toolTip(), QString("Fermer la fenêtre"));
  EXPECT_EQ(va->BtnAnnuler()->width(), 84);
  EXPECT_EQ(re->BtnFermer()->width(), 81);
  // Placed on the right: the last button ends at the right margin (a button alone is
  // centred by the button row).
  EXPECT_EQ(va->BtnAnnuler()->geometry().right() + 1, 500 - 30);
  EXPECT_LT(va->BtnValider()->x(), va->BtnAnnuler()->x());
  EXPECT_EQ(re->BtnFermer()->x(), (500 - 81) / 2);

  // Without a menu handler the print button stays hidden; the record bar's states switch both.
  EXPECT_FALSE(c2->BtnImprimer()->isVisible());
  // Assigning OnClickMenu is what lets the following Active call show the print button.
  c2->BtnImprimer()->OnClickMenu = [](TBtnImprimerFleche*, bool, bool) {};
  c2->Active(false);
  EXPECT_TRUE(c2->BtnImprimer()->isVisible());
  EXPECT_FALSE(c2->BtnImprimer()->EnabledBoutons());
  EXPECT_FALSE(c2->BtnFermer()->isEnabled());
  c2->Active(true);
  EXPECT_TRUE(c2->BtnImprimer()->EnabledBoutons());
  EXPECT_TRUE(c2->BtnFermer()->isEnabled());
  c2->MnuImpressionClick();
  EXPECT_TRUE(c2->BtnImprimer()->ImpressionDirecte());
  c2->MnuApercuClick();
  EXPECT_FALSE(c2->BtnImprimer()->ImpressionDirecte());

  // Fermer closes its top-level window, here fenetre.
  QTest::mouseClick(c2->BtnFermer(), Qt::LeftButton);
  EXPECT_FALSE(fenetre.isVisible());

  QDialog dlg;
  auto* cadre = new TCadreValiderAnnuler(&dlg);
  dlg.show();
  QTest::mouseClick(cadre->BtnAnnuler(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // The dialog is shown again because the Annuler click closed it.
  dlg.show();
  QTest::mouseClick(cadre->BtnValider(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

class EditeursDonnees : public AvecAppli, public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Row 1 holds a date and row 2 a NULL date; the date test relies on both.
    Sql({"CREATE TABLE SP_OF (C_OF INTEGER NOT NULL PRIMARY KEY, QUANTITE INTEGER, DEBUT TIMESTAMP)",
         "INSERT INTO SP_OF VALUES (1, 40, '2027-01-04 06:00:00')", "INSERT INTO SP_OF VALUES (2, 5, NULL)"});
    jeu.SetDatabase(&FCnx);
    jeu.SetSelectSQL("SELECT C_OF, QUANTITE, DEBUT FROM SP_OF ORDER BY C_OF");
    // The update finds the row by its key before editing and writes back only QUANTITE and DEBUT.
    jeu.SetModifySQL("UPDATE SP_OF SET QUANTITE = :QUANTITE, DEBUT = :DEBUT WHERE C_OF = :OLD_C_OF");
    source.SetDataSet(&jeu);
    fenetre.resize(300, 100);
  }
  void TearDown() override {
    jeu.Close();
    BaseTest::TearDown();
  }
  TJeuModifiable jeu;
  TSourceDonnees source;
  QWidget fenetre;
  TReponseurScripte messages;
};

TEST_F(EditeursDonnees, DataAwareIntegerBoxFiltersKeysAndWritesTheField) {
  auto* e = new TDBEditEntier(&fenetre);
  e->SetDataSource(&source);
  e->SetDataField("QUANTITE");
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  jeu.Open();
  EXPECT_EQ(e->Valeur(), 40);
  // Trace: "-" after "40" is refused, "1x!" keeps only the 1, and four backspaces clear "401" (the
  // fourth does nothing) before "-3" is typed.
  const CasTouches cas[] = {{"40", "-", "40"}, {"40", "1x!", "401"}, {"401", "\b\b\b\b-3", "-3"}};
  for (const CasTouches& c : cas) {
    SCOPED_TRACE(c.touches);
    EXPECT_EQ(Taper(*e, c), QString(c.attendu));
  }
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  jeu.Post();
  EXPECT_EQ(jeu.FieldByName("QUANTITE").AsInteger(), -3);
  e->SetValeur(12);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  jeu.Post();
  // The posted update is committed, with the transaction kept open, before it is read back with a
  // separate query.
  FTrans.CommitRetaining();
  EXPECT_EQ(Valeur("SELECT QUANTITE FROM SP_OF WHERE C_OF = 1").toInt(), 12);
}

TEST_F(EditeursDonnees, DateBoxShowsTheFieldAndWritesTheChosenDate) {
  auto* d = new TDBDateHeure(&fenetre);
  d->SetDataSource(&source);
  d->SetDataField("DEBUT");
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  jeu.Open();
  // Date-times are compared as numbers, and debut + 1 below is one more than the stored value.
  const TDateTime debut = jeu.FieldByName("DEBUT").AsDateTime();
  EXPECT_DOUBLE_EQ(d->DateHeure(), debut);
  jeu.Next();
  // The NULL date on row 2 reads back as 0.
  EXPECT_EQ(d->DateHeure(), 0);  // null: nothing shown
  jeu.First();
  QTest::mouseClick(d->BoutonDeroulant(), Qt::LeftButton);
  ASSERT_TRUE(d->PopupOuvert());
  d->Popup()->Panneau()->SetDate(debut + 1);
  // Confirming in the popup writes the date into the field, which puts the set into edit mode.
  // Cancel then restores the stored value on display.
  QTest::mouseClick(d->Popup()->Panneau()->BoutonValider(), Qt::LeftButton);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_DOUBLE_EQ(jeu.FieldByName("DEBUT").AsDateTime(), debut + 1);
  EXPECT_DOUBLE_EQ(d->DateHeure(), debut + 1);
  jeu.Cancel();
  EXPECT_DOUBLE_EQ(d->DateHeure(), debut);
}

}  // namespace
