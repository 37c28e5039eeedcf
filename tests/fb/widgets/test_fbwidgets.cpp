// Data-aware controls over a real table: what they show, the edit the first key starts,
// the value written before the post, refusals that leave the row untouched.

#include <QApplication>
#include <QTest>

#include "../../base/applicationtest.h"
#include "../basetest.h"
#include "base/reponseurscripte.h"
#include "fb/abandon.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/widgets/dbcheckbox.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "fb/widgets/dbmemo.h"

namespace {

// Every control built in this file needs the QApplication that ApplicationTest returns, and this
// function is the single way to reach it.
QApplication& Appli() { return ApplicationTest(); }

// Widgets need the application before any member is built.
struct AvecAppli {
  // AvecAppli is the first base class of ControlesDonnees, so this constructor runs before
  // BaseTest and before the widget members fenetre and messages are built.
  AvecAppli() { Appli(); }
};

// The fixture holds an editable dataset over the clients and a plain query over the cities, each
// bound to its own source, plus a window to hold the controls. Tests count the error texts in
// messages to see whether a control reported a refused value.
class ControlesDonnees : public AvecAppli, public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Client 1 (Alain, active, one note line, city 2 Nancy, balance 1234.5) and client 2 (Berthe,
    // inactive, NULL note, city 1 Lyon, balance 0) are the rows the tests expect. NOM VARCHAR(8)
    // is where the edit's maxLength of 8 comes from.
    Sql({"CREATE TABLE SP_VILLE (C_VILLE INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(20))",
         "CREATE TABLE SP_CLIENT (C_CLIENT INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(8), "
         "ACTIF SMALLINT, NOTE VARCHAR(200), C_VILLE INTEGER, E_SOLDE DOUBLE PRECISION)",
         "INSERT INTO SP_VILLE VALUES (1, 'Lyon')", "INSERT INTO SP_VILLE VALUES (2, 'Nancy')",
         "INSERT INTO SP_CLIENT VALUES (1, 'Alain', 1, 'ligne 1', 2, 1234.5)",
         "INSERT INTO SP_CLIENT VALUES (2, 'Berthe', 0, NULL, 1, 0)"});
    jeu.SetDatabase(&FCnx);
    jeu.SetSelectSQL("SELECT C_CLIENT, NOM, ACTIF, NOTE, C_VILLE, E_SOLDE FROM SP_CLIENT ORDER BY C_CLIENT");
    // The row to update is found through :OLD_C_CLIENT, which is its key as it was before the
    // edit.
    jeu.SetModifySQL("UPDATE SP_CLIENT SET NOM = :NOM, ACTIF = :ACTIF, NOTE = :NOTE, C_VILLE = :C_VILLE, "
                     "E_SOLDE = :E_SOLDE WHERE C_CLIENT = :OLD_C_CLIENT");
    source.SetDataSet(&jeu);
    villes.SetDatabase(&FCnx);
    // Cities are sorted by name, so Lyon comes before Nancy, and a Down key in the lookup goes
    // from Lyon to Nancy.
    villes.SetSQL("SELECT C_VILLE, NOM FROM SP_VILLE ORDER BY NOM");
    sourceVilles.SetDataSet(&villes);
    fenetre.resize(300, 200);
  }
  void TearDown() override {
    // Both datasets are closed first, so nothing is still open over the connection when
    // BaseTest::TearDown runs.
    jeu.Close();
    villes.Close();
    BaseTest::TearDown();
  }

  QString Base(const QString& chColonne, int iCle) {
    // A posted edit is committed, with the transaction kept open, before the column is read back.
    // The column name and key go straight into the SQL, so Base("NOM", 1) after a post reads the
    // stored "Alainne".
    FTrans.CommitRetaining();
    return Valeur(QString("SELECT %1 FROM SP_CLIENT WHERE C_CLIENT = %2").arg(chColonne).arg(iCle)).toString();
  }

  // A control placed in a shown window with a neighbour that takes the focus away.
  template <class T>
  T* Placer() {
    // The window is the parent of the control and of the neighbour, so both are freed with it.
    // Each call adds another neighbour, and voisin points to the last one.
    auto* c = new T(&fenetre);
    c->setGeometry(10, 10, 200, 60);
    voisin = new QLineEdit(&fenetre);
    voisin->setGeometry(10, 100, 100, 20);
    fenetre.show();
    fenetre.activateWindow();
    // The focus checks depend on an active window, because a widget in an inactive window never
    // reports hasFocus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    return c;
  }

  TJeuModifiable jeu;
  TSourceDonnees source;
  TRequete villes;
  TSourceDonnees sourceVilles;
  QWidget fenetre;
  QLineEdit* voisin = nullptr;
  TReponseurScripte messages;
};

TEST_F(ControlesDonnees, EditShowsTheFieldAndFollowsTheRow) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("E_SOLDE");
  // With no dataset open, the edit shows nothing.
  EXPECT_EQ(e->text(), QString());
  jeu.Open();
  jeu.FieldByName("E_SOLDE").SetDisplayFormat("#,##0.00");
  // The focus is taken away first, so First() fills the edit with the formatted display text and
  // not the text to edit.
  voisin->setFocus();
  EXPECT_TRUE(Attendre([&] { return voisin->hasFocus(); }));
  jeu.First();
  EXPECT_EQ(e->text(), QString("1 234,50"));  // browsing without focus: the display text
  e->setFocus();
  EXPECT_TRUE(Attendre([&] { return e->hasFocus(); }));
  EXPECT_EQ(e->text(), QString("1234,5"));  // the focus shows the text to edit
  // The focus is taken away again before Next, so row 2, with a balance of 0, shows as "0,00"
  // through the display format.
  voisin->setFocus();
  jeu.Next();
  EXPECT_EQ(e->text(), QString("0,00"));
  jeu.Close();
  EXPECT_EQ(e->text(), QString());
  // A closed dataset leaves the edit empty and read-only.
  EXPECT_TRUE(e->isReadOnly());
}

TEST_F(ControlesDonnees, TypingStartsTheEditAndThePostWritesTheText) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("NOM");
  jeu.Open();
  // The length limit comes from the VARCHAR(8) column.
  EXPECT_EQ(e->maxLength(), 8);
  e->setFocus();
  EXPECT_TRUE(Attendre([&] { return e->hasFocus(); }));
  QTest::keyClick(e, Qt::Key_End);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);  // moving the cursor changes nothing
  QTest::keyClicks(e, "ne");
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(e->text(), QString("Alainne"));  // the keys survive the edit's redisplay
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Alain"));  // written at the post only
  jeu.Post();
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Alainne"));
  // The value is read back after the commit done in Base, so it is the stored one.
  EXPECT_EQ(Base("NOM", 1), QString("Alainne"));
}

TEST_F(ControlesDonnees, LeavingTheEditWritesTheFieldAndABadValueKeepsTheFocus) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("E_SOLDE");
  jeu.Open();
  e->setFocus();
  EXPECT_TRUE(Attendre([&] { return e->hasFocus(); }));
  // Selecting everything makes the typed text replace the old balance and not add to it.
  e->selectAll();
  QTest::keyClicks(e, "12,25");
  // Leaving the edit writes the typed text into the field, so "12,25" gives 12.25 without any
  // post.
  voisin->setFocus();
  EXPECT_TRUE(Attendre([&] { return voisin->hasFocus(); }));
  EXPECT_DOUBLE_EQ(jeu.FieldByName("E_SOLDE").AsDouble(), 12.25);
  e->setFocus();
  EXPECT_TRUE(Attendre([&] { return e->hasFocus(); }));
  e->selectAll();
  QTest::keyClicks(e, "douze");
  voisin->setFocus();
  // A fixed wait is used here, because the focus is expected to stay on the edit and there is
  // nothing to wait for.
  QTest::qWait(20);
  ASSERT_EQ(messages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
  EXPECT_TRUE(e->hasFocus());
  EXPECT_EQ(e->text(), QString("douze"));  // what was typed is kept to be corrected
  // The refused text changes nothing in the field, which still holds the value from the first
  // leave.
  EXPECT_DOUBLE_EQ(jeu.FieldByName("E_SOLDE").AsDouble(), 12.25);
}

TEST_F(ControlesDonnees, KeysAreRefusedWhenNoEditCanStart) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("NOM");
  jeu.Open();
  struct Cas { const char* nom; std::function<void()> preparer; };
  // The second case turns auto-edit back on, so only the read-only field stops the edit.
  const Cas cas[] = {
      {"source without auto-edit", [&] { source.SetAutoEdit(false); }},
      {"read-only field", [&] { source.SetAutoEdit(true); jeu.FieldByName("NOM").SetReadOnly(true); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    e->setFocus();
    QTest::keyClicks(e, "xy");
    // Backspace is checked as well, because deleting text would also need an edit.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
    EXPECT_EQ(e->text(), QString("Alain"));
  }
}

TEST_F(ControlesDonnees, EnterAndEscapeGoOnToTheForm) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("NOM");
  jeu.Open();
  QStringList touches;
  struct Filtre : QObject {
    QStringList* t;
    bool eventFilter(QObject*, QEvent* ev) override {
      // A filter on fenetre sees only events sent to fenetre itself, so each key recorded here was
      // ignored by the edit and passed up to its parent.
      if (ev->type() == QEvent::KeyPress) *t << QKeySequence(static_cast<QKeyEvent*>(ev)->key()).toString();
      // Returning false lets each key go on to the window's own handling.
      return false;
    }
  } filtre;
  filtre.t = &touches;
  fenetre.installEventFilter(&filtre);
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Return);
  QTest::keyClick(e, Qt::Key_Escape);
  EXPECT_EQ(touches, QStringList({"Return", "Esc"}));
}

TEST_F(ControlesDonnees, MemoTakesLineBreaks) {
  auto* m = Placer<TDBMemo>();
  m->SetDataSource(&source);
  m->SetDataField("NOTE");
  jeu.Open();
  EXPECT_EQ(m->toPlainText(), QString("ligne 1"));
  m->setFocus();
  // The cursor is moved to the end, so the Return adds a second line after "ligne 1" instead of
  // splitting it.
  m->moveCursor(QTextCursor::End);
  QTest::keyClick(m, Qt::Key_Return);
  QTest::keyClicks(m, "ligne 2");
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  jeu.Post();
  EXPECT_EQ(Base("NOTE", 1), QString("ligne 1\nligne 2"));
  jeu.Next();
  // Row 2 has a NULL note, so the memo shows an empty text.
  EXPECT_EQ(m->toPlainText(), QString());
}

TEST_F(ControlesDonnees, CheckBoxClickWritesTheFieldAtOnce) {
  auto* c = Placer<TDBCheckBox>();
  c->SetDataSource(&source);
  c->SetDataField("ACTIF");
  jeu.Open();
  EXPECT_TRUE(c->isChecked());
  // The click at x=8, half-way down, lands on the box's indicator, where it toggles the box.
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
  EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  // The click itself starts the edit and writes 0, before any post.
  EXPECT_EQ(jeu.FieldByName("ACTIF").AsInteger(), 0);
  jeu.Post();
  EXPECT_EQ(Base("ACTIF", 1), QString("0"));
  jeu.Next();
  // Berthe's ACTIF is 0, so the box follows the row and shows unchecked.
  EXPECT_FALSE(c->isChecked());
  source.SetAutoEdit(false);
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
  EXPECT_FALSE(c->isChecked());  // no edit could start: the box stays as the field says
  EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
}

TEST_F(ControlesDonnees, AChoiceTheFieldRefusesIsExplainedAndUndone) {
  auto* c = Placer<TDBCheckBox>();
  c->SetDataSource(&source);
  c->SetDataField("ACTIF");
  c->SetValeurs(1, QString("non"));  // not a number: the integer field refuses it
  jeu.Open();
  ASSERT_TRUE(c->isChecked());
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
  // The refused click is undone, so the box shows the field's value of 1 again.
  EXPECT_TRUE(c->isChecked());
  EXPECT_EQ(jeu.FieldByName("ACTIF").AsInteger(), 1);
  // With values the field takes, the same click goes through.
  c->SetValeurs(1, 0);
  // The unchecked value is now the integer 0, so the click writes 0.
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
  EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(jeu.FieldByName("ACTIF").AsInteger(), 0);
}

TEST_F(ControlesDonnees, LookupShowsTheListTextAndWritesTheKey) {
  auto* l = Placer<TDBLookupComboBox>();
  l->SetDataSource(&source);
  l->SetDataField("C_VILLE");
  l->SetListSource(&sourceVilles);
  l->SetKeyField("C_VILLE");
  l->SetListField("NOM");
  villes.Open();
  jeu.Open();
  // The lookup is filled from the two cities of villes.
  ASSERT_EQ(l->count(), 2);
  // Row 1 holds C_VILLE 2, which is shown through the list field as Nancy.
  EXPECT_EQ(l->currentText(), QString("Nancy"));
  jeu.Next();
  EXPECT_EQ(l->currentText(), QString("Lyon"));
  l->setFocus();
  QTest::keyClick(l, Qt::Key_Down);  // Lyon -> Nancy, chosen with the keyboard
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  // The combo writes the key of the chosen city into C_VILLE and not its name.
  EXPECT_EQ(jeu.FieldByName("C_VILLE").AsInteger(), 2);
  EXPECT_EQ(l->currentText(), QString("Nancy"));
  jeu.Post();
  // The post changed row 2, Berthe, which was the current row after Next.
  EXPECT_EQ(Base("C_VILLE", 2), QString("2"));
  villes.Close();
  // Closing the list source empties the combo.
  EXPECT_EQ(l->count(), 0);
}

// The dataset refuses the edit (as the record bar does without the modify right or in locked
// mode): each control's gesture ends there, nothing changed, and nothing leaves its handler
// for the event loop (an exception would fail the test here).
TEST_F(ControlesDonnees, ARefusedEditEndsTheGestureInEveryControl) {
  auto* e = Placer<TDBEdit>();
  e->SetDataSource(&source);
  e->SetDataField("NOM");
  // These controls are built directly rather than through Placer, which would add another
  // neighbour. Since the window is already shown, each new child has to be shown by hand.
  auto* m = new TDBMemo(&fenetre);
  m->SetDataSource(&source);
  m->SetDataField("NOTE");
  auto* c = new TDBCheckBox(&fenetre);
  c->SetDataSource(&source);
  c->SetDataField("ACTIF");
  auto* l = new TDBLookupComboBox(&fenetre);
  l->SetDataSource(&source);
  l->SetDataField("C_VILLE");
  l->SetListSource(&sourceVilles);
  l->SetKeyField("C_VILLE");
  l->SetListField("NOM");
  m->setGeometry(10, 80, 200, 40);
  c->setGeometry(10, 130, 200, 20);
  l->setGeometry(10, 160, 200, 25);
  for (QWidget* w : {static_cast<QWidget*>(m), static_cast<QWidget*>(c), static_cast<QWidget*>(l)}) w->show();
  villes.Open();
  jeu.Open();
  int nRefus = 0;
  // Every attempt to edit is counted and then refused by throwing EAbandon.
  jeu.BeforeEdit = [&](TJeuDonnees&) {
    ++nRefus;
    throw EAbandon();
  };
  struct Cas {
    const char* nom;
    QWidget* controle;
    std::function<void()> geste;
    std::function<QString()> affiche;
  };
  // Each case tries two gestures, so the check also covers a second key after the first one was
  // refused.
  const Cas cas[] = {
      {"edit", e, [&] { QTest::keyClicks(e, "xy"); QTest::keyClick(e, Qt::Key_Backspace); }, [&] { return e->text(); }},
      {"memo", m, [&] { QTest::keyClicks(m, "xy"); QTest::keyClick(m, Qt::Key_Return); }, [&] { return m->toPlainText(); }},
      {"check box", c, [&] { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); QTest::keyClick(c, Qt::Key_Space); },
       [&] { return QString::number(c->isChecked()); }},
      {"lookup", l, [&] { QTest::keyClick(l, Qt::Key_Up); QTest::keyClick(l, Qt::Key_Down); }, [&] { return l->currentText(); }},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    k.controle->setFocus();
    ASSERT_TRUE(Attendre([&] { return k.controle->hasFocus(); }));
    const QString avant = k.affiche();
    // The count is reset for each case, so every control has to cause a refusal of its own.
    nRefus = 0;
    k.geste();
    EXPECT_GT(nRefus, 0);
    EXPECT_EQ(jeu.State(), TEtatJeu::dsBrowse);
    EXPECT_EQ(k.affiche(), avant);
    // The focus is moved away to check that leaving the control writes back no text left over from
    // the refused gesture.
    voisin->setFocus();
    ASSERT_TRUE(Attendre([&] { return voisin->hasFocus(); }));
    EXPECT_EQ(k.affiche(), avant);
  }
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Alain"));
  EXPECT_EQ(jeu.FieldByName("NOTE").AsString(), QString("ligne 1"));
  EXPECT_EQ(jeu.FieldByName("ACTIF").AsInteger(), 1);
  EXPECT_EQ(jeu.FieldByName("C_VILLE").AsInteger(), 2);
  // An edit refused through EAbandon gives the user no message.
  EXPECT_TRUE(messages.Messages().isEmpty());
  // The refusal lifted, the same keys go through.
  jeu.BeforeEdit = nullptr;
  e->setFocus();
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, "z");
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(e->text(), QString("Alainz"));
}

// A box the screen disabled stays disabled whatever the dataset does: rows shown, edits
// started and ended, the dataset closed and opened again.
TEST_F(ControlesDonnees, ALookupTheScreenDisabledStaysDisabled) {
  auto* l = Placer<TDBLookupComboBox>();
  l->SetDataSource(&source);
  l->SetDataField("C_VILLE");
  l->SetListSource(&sourceVilles);
  l->SetKeyField("C_VILLE");
  l->SetListField("NOM");
  // The control is disabled before any dataset is open, so every later change in the data has to
  // leave that setting alone.
  l->setEnabled(false);
  villes.Open();
  jeu.Open();
  EXPECT_FALSE(l->isEnabled());
  EXPECT_EQ(l->currentText(), QString("Nancy"));
  jeu.Next();
  EXPECT_FALSE(l->isEnabled());
  jeu.Edit();
  jeu.FieldByName("NOM").SetAsString("B");
  EXPECT_FALSE(l->isEnabled());
  jeu.Post();
  EXPECT_FALSE(l->isEnabled());
  jeu.Close();
  villes.Close();
  villes.Open();
  jeu.Open();
  EXPECT_FALSE(l->isEnabled());
  EXPECT_EQ(l->currentText(), QString("Nancy"));
  // Enabled by the screen, it is enabled, with or without a row to show.
  l->setEnabled(true);
  jeu.Close();
  EXPECT_TRUE(l->isEnabled());
  // With the dataset closed there is no row, so no item is selected.
  EXPECT_EQ(l->currentIndex(), -1);
}

}  // namespace
