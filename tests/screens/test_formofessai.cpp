// The trial orders screen: its own checks and messages over the data-screen frame, keys shared
// with the orders, deletion decided on the database's state.

#include "ecranstest.h"

#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/editeursdb.h"
#include "screens/formofessai.h"
#include "screens/formofs.h"

namespace {
const QString MsgIncomplet = QString::fromUtf8("Le numéro d'essai et la durée sont obligatoire.");
const QString MsgExiste = QString::fromUtf8("Le numéro d'essai spécifié existe déja.");
const QString MsgDebute = QString::fromUtf8("Il est interdit de supprimer un essai débuté.\n\rPour le supprimer, soldez le depuis le terminal.");
const QString MsgQuestion = QString::fromUtf8("Etes-vous sûr de vouloir supprimer cet essai ?");
}  // namespace

class FormOFEssaiTest : public EcransTest {
 protected:
  TFormOFEssai& Ouvrir() {
    OuvreFormOFEssai();
    Activer(FormOFEssai);
    EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
    return *FormOFEssai;
  }
  void AllerSur(TFormOFEssai& f, int iCle) {
    ASSERT_TRUE(f.DOFEssai->Locate("C_ESSAI", iCle));
    AllerPage(f.PageCtrl, TFormGestion::pgModification);
  }
  void Saisir(TFormOFEssai& f, const QString& chNumero, const QString& chArticle, const QString& chDuree) {
    Taper(f.EditEssai, chNumero);
    Taper(f.EditArticle, chArticle);
    Taper(f.EditDuree, chDuree);
    Touche(f.EditDuree, Qt::Key_Return);
  }
  QStringList Attentions() const { return FReponses.Textes(TReponseurScripte::TGenre::Attention); }
};

// An order then a trial: consecutive keys from one generator; any article text will do.
TEST_F(FormOFEssaiTest, CleDuGenerateurDesOFs) {
  Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE) values (1, 'A1')");
  Executer("insert into SP_OF (N_OF, C_ARTICLE, DUREE_MN) values ('OF1', 1, 30)");
  const int iCleOF = Valeur("select C_OF from SP_OF").toInt();
  TFormOFEssai& f = Ouvrir();
  CliquerBarre(*f.DBGestion, ibAjouter);
  Saisir(f, "E1", "Article inconnu de la base", "120");
  ASSERT_FALSE(f.DBGestion->EnModification()) << Attentions().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select C_ESSAI from SP_ESSAI where N_ESSAI = 'E1' and DUREE_MN = 120 and C_ETAT_OF = 0 "
                   "and LIB_ARTICLE = 'Article inconnu de la base'").toInt(), iCleOF + 1);
}

// The screen's messages, each with the row kept as typed.
TEST_F(FormOFEssaiTest, SaisiesRefusees) {
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN) values (1, 'E1', 60)");
  struct Cas {
    const char *numero, *duree;
    QString message;
  };
  const Cas cas[] = {{"", "30", MsgIncomplet}, {"E2", "", MsgIncomplet}, {"E2", "0", MsgIncomplet},
                     {"E1", "30", MsgExiste}, {"E1  ", "30", MsgExiste}};
  TFormOFEssai& f = Ouvrir();
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.numero) + "/" + c.duree);
    CliquerBarre(*f.DBGestion, ibAjouter);
    FReponses.Effacer();
    Saisir(f, c.numero, "X", c.duree);
    EXPECT_EQ(Attentions(), QStringList{c.message});
    EXPECT_EQ(f.DBGestion->Etat(), teAjout);
    EXPECT_EQ(f.EditArticle->text(), "X");
    Touche(f.EditDuree, Qt::Key_Escape);
  }
  EXPECT_EQ(Valeur("select count(*) from SP_ESSAI").toInt(), 1);
}

// A duplicate keeps the number and is refused until renamed; a renamed trial may not take
// another trial's number.
TEST_F(FormOFEssaiTest, DuplicationEtRenommage) {
  // Keys written elsewhere come from the generator too.
  Executer("insert into SP_ESSAI (N_ESSAI, LIB_ARTICLE, DUREE_MN, C_ETAT_OF, DHD_ESSAI) "
           "values ('E1', 'Piece', 60, 1, '2026-03-02 08:00')");
  Executer("insert into SP_ESSAI (N_ESSAI, DUREE_MN) values ('E2', 60)");
  TFormOFEssai& f = Ouvrir();
  AllerSur(f, 1);
  CliquerBarre(*f.DBGestion, ibDupliquer);
  EXPECT_EQ(f.EditEssai->text(), "E1");
  EXPECT_EQ(f.EditArticle->text(), "Piece");
  Touche(f.EditDuree, Qt::Key_Return);
  EXPECT_EQ(Attentions(), QStringList{MsgExiste});
  Taper(f.EditEssai, "E3");
  Touche(f.EditEssai, Qt::Key_Return);
  ASSERT_FALSE(f.DBGestion->EnModification()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select C_ETAT_OF || '/' || LIB_ARTICLE || '/' || DUREE_MN || '/' || coalesce(DHD_ESSAI, 'vide') "
                   "from SP_ESSAI where N_ESSAI = 'E3'").toString(), "0/Piece/60/vide");

  AllerSur(f, 2);
  FReponses.Effacer();
  Taper(f.EditEssai, "E1");
  Touche(f.EditEssai, Qt::Key_Return);
  EXPECT_EQ(Attentions(), QStringList{MsgExiste});
  EXPECT_EQ(Valeur("select N_ESSAI from SP_ESSAI where C_ESSAI = 2").toString(), "E2");
}

// Started at the terminal after the list was read: refused on the database's state, with no
// question; a trial not started goes on Oui. A remark edited here keeps the plan saved
// elsewhere.
TEST_F(FormOFEssaiTest, SuppressionEtModificationSurEtatEnBase) {
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN) values (1, 'E1', 60)");
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN) values (2, 'E2', 60)");
  TFormOFEssai& f = Ouvrir();
  AllerSur(f, 1);
  Executer("update SP_ESSAI set C_ETAT_OF = 2, DHD_ESSAI = '2026-03-02 08:00' where C_ESSAI = 1");
  CliquerBarre(*f.DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(), QStringList{MsgDebute});
  EXPECT_EQ(Valeur("select count(*) from SP_ESSAI where C_ESSAI = 1").toInt(), 1);

  Taper(f.EditObservation, "suite");
  Touche(f.EditObservation, Qt::Key_Return);
  EXPECT_EQ(Valeur("select OBSERVATION || '/' || C_ETAT_OF || '/' || cast(DHD_ESSAI as varchar(30)) "
                   "from SP_ESSAI where C_ESSAI = 1").toString(), "suite/2/2026-03-02 08:00:00.0000");

  AllerSur(f, 2);
  FReponses.Effacer();
  FReponses.RepondreOui();
  CliquerBarre(*f.DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(), QStringList{MsgQuestion});
  EXPECT_EQ(Valeur("select count(*) from SP_ESSAI where C_ESSAI = 2").toInt(), 0);
}

// Locked mode: keys typed into the trial's boxes are refused with a beep and the message, the
// trial unchanged, the screen still working.
TEST_F(FormOFEssaiTest, SaisieRefuseeEnModeVerrouille) {
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, LIB_ARTICLE, DUREE_MN) values (1, 'E1', 'Piece', 60)");
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN) values (2, 'E2', 60)");
  LiensEcrans().ModeVerrouille = [] { return true; };
  TFormOFEssai& f = Ouvrir();
  AllerSur(f, 1);
  for (QLineEdit* e : {static_cast<QLineEdit*>(f.EditEssai), static_cast<QLineEdit*>(f.EditArticle),
                       static_cast<QLineEdit*>(f.EditDuree), static_cast<QLineEdit*>(f.EditObservation)}) {
    e->setFocus();
    QTest::keyClicks(e, "5");
  }
  EXPECT_EQ(FReponses.NbBips(), 4);
  EXPECT_EQ(FReponses.Textes(), QStringList(4, QString::fromUtf8("Vous n'avez pas la permission de modifier des enregistrements.")));
  EXPECT_EQ(f.DOFEssai->State(), TEtatJeu::dsBrowse);
  EXPECT_EQ(f.EditEssai->text(), "E1");
  EXPECT_EQ(f.EditArticle->text(), "Piece");
  EXPECT_EQ(f.EditDuree->text(), "60");
  EXPECT_EQ(Valeur("select N_ESSAI || '/' || LIB_ARTICLE || '/' || DUREE_MN || '/' || coalesce(OBSERVATION, '') "
                   "from SP_ESSAI where C_ESSAI = 1").toString(), "E1/Piece/60/");
  CliquerBarre(*f.DBGestion, ibSuivant);
  EXPECT_EQ(f.EditEssai->text(), "E2");
}

// The state and the line are the planning's: disabled while browsing, editing, after a post
// or a cancel, on every row.
TEST_F(FormOFEssaiTest, EtatEtPosteToujoursGrises) {
  Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Montage')");
  Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE, C_ATELIER) values (1, 'Durand', 1)");
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN, C_ETAT_OF, N_POSTE) values (1, 'E1', 60, 1, 1)");
  Executer("insert into SP_ESSAI (C_ESSAI, N_ESSAI, DUREE_MN) values (2, 'E2', 60)");
  TFormOFEssai& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  auto grises = [&] { return !f.CBEtat->isEnabled() && !f.CBPoste->isEnabled(); };
  EXPECT_TRUE(grises());
  AllerSur(f, 1);
  EXPECT_EQ(f.CBPoste->currentText(), "Durand");
  EXPECT_TRUE(grises());
  Taper(f.EditObservation, "vu");
  ASSERT_EQ(b.Etat(), teModif);
  EXPECT_TRUE(grises());
  Touche(f.EditObservation, Qt::Key_Return);
  ASSERT_EQ(b.Etat(), teDeplacement);
  EXPECT_TRUE(grises());
  CliquerBarre(b, ibSuivant);
  EXPECT_TRUE(grises());
  Taper(f.EditObservation, "annule");
  Touche(f.EditObservation, Qt::Key_Escape);
  EXPECT_TRUE(grises());
  CliquerBarre(b, ibAjouter);
  EXPECT_TRUE(grises());
  Touche(f.EditEssai, Qt::Key_Escape);
  EXPECT_TRUE(grises());
}
