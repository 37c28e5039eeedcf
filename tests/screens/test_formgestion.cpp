// The data-screen frame on a small real table: the workshops, with one edit box.

#include "ecranstest.h"

#include "fb/widgets/dbedit.h"
#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"

#include <QPointer>
#include <QPushButton>

namespace {

class TFormEssaiGestion : public TFormGestion {
 public:
  TFormEssaiGestion() {
    setObjectName(QStringLiteral("FormEssaiGestion"));
    Jeu->SetSelectSQL(QStringLiteral("select * from SP_ATELIER"));
    Jeu->SetRefreshSQL(QStringLiteral("select * from SP_ATELIER where C_ATELIER = :C_ATELIER"));
    Jeu->SetInsertSQL(QStringLiteral("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (:C_ATELIER, :LIB_ATELIER)"));
    Jeu->SetModifySQL(QStringLiteral("update SP_ATELIER set LIB_ATELIER = :LIB_ATELIER where C_ATELIER = :OLD_C_ATELIER"));
    Jeu->SetDeleteSQL(QStringLiteral("delete from SP_ATELIER where C_ATELIER = :OLD_C_ATELIER"));
    DefinitTable(QStringLiteral("SP_ATELIER"), QStringLiteral("C_ATELIER"));
    EditCode = Controle<TDBEdit>("EditCode", "C_ATELIER", QString());
    EditLib = Controle<TDBEdit>("EditLib", "LIB_ATELIER", QString());
    EditLib->move(0, 40);
    resize(400, 300);
  }
  void OuvreJeux() override {
    TFormGestion::OuvreJeux();
    Jeu->FieldByName("C_ATELIER").SetDisplayLabel(QStringLiteral("Code"));
  }
  TDBEdit* EditCode;
  TDBEdit* EditLib;
};

}  // namespace

class FormGestion : public EcransTest {};

// Shown on its list, opened by its activation; a double click opens the row on the edit page,
// where the bottom buttons wait while the row is being edited.
TEST_F(FormGestion, ListePuisFicheEtBoutonsDuBas) {
  Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
  auto* f = new TFormEssaiGestion;
  f->ChoisitPage(TFormGestion::pgModification);
  Activer(f);
  EXPECT_EQ(f->PageCtrl->currentIndex(), TFormGestion::pgListe);
  ASSERT_TRUE(f->Jeu->Active());
  EXPECT_EQ(f->Jeu->FieldByName("LIB_ATELIER").AsString(), "Injection");
  const QRect cellule = f->Grille->visualRect(f->Grille->model()->index(0, 0));
  // A user's double click: a click, then the second press that the system reports as double.
  QTest::mouseClick(f->Grille->viewport(), Qt::LeftButton, {}, cellule.center());
  QTest::mouseDClick(f->Grille->viewport(), Qt::LeftButton, {}, cellule.center());
  EXPECT_EQ(f->PageCtrl->currentIndex(), TFormGestion::pgModification);
  Taper(f->EditLib, "Montage");
  EXPECT_FALSE(f->Cadre->BtnFermer()->isEnabled());
  Touche(f->EditLib, Qt::Key_Escape);
  EXPECT_TRUE(f->Cadre->BtnFermer()->isEnabled());
}

// Escape closes the screen, as "Fermer" does; while a row is being edited it first cancels
// the edit (the record bar's key), and the screen stays.
TEST_F(FormGestion, EchapFermeLEcran) {
  Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
  QPointer<TFormEssaiGestion> f = new TFormEssaiGestion;
  Activer(f);
  f->ChoisitPage(TFormGestion::pgModification);
  Taper(f->EditLib, "Montage");
  Touche(f->EditLib, Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Jeu->FieldByName("LIB_ATELIER").AsString(), "Injection");
  Touche(f->EditLib, Qt::Key_Escape);
  EXPECT_TRUE(f.isNull() || !f->isVisible());
}

// A text its field cannot take is refused naming its box, with no retry offered (it would
// fail the same way): the row stays as typed.
TEST_F(FormGestion, ValeurIllisibleRefuseeEnNommantLaZone) {
  Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
  auto* f = new TFormEssaiGestion;
  Activer(f);
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditLib, "Montage");
  Taper(f->EditCode, "1x");
  Touche(f->EditCode, Qt::Key_Return);
  ASSERT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention).size(), 1) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Attention).first().startsWith("Code : "))
      << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes(TReponseurScripte::TGenre::Confirmation).isEmpty());
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_EQ(f->EditCode->text(), "1x");
  EXPECT_EQ(f->EditLib->text(), "Montage");
  EXPECT_EQ(Valeur("select LIB_ATELIER from SP_ATELIER").toString(), "Injection");
}
