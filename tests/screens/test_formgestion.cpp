// The data-screen frame on a small real table: the workshops, with one edit box.

#include "ecranstest.h"

#include "fb/widgets/dbedit.h"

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
    EditLib = new TDBEdit(PageModif);
    EditLib->SetDataSource(Source);
    EditLib->SetDataField(QStringLiteral("LIB_ATELIER"));
    resize(400, 300);
  }
  TDBEdit* EditLib;
};

}  // namespace

class FormGestion : public EcransTest {};

TEST_F(FormGestion, SqueletteSOuvre) {
  Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
  auto* f = new TFormEssaiGestion;
  Activer(f);
  EXPECT_TRUE(f->Jeu->Active());
  EXPECT_EQ(f->Jeu->FieldByName("LIB_ATELIER").AsString(), "Injection");
}
