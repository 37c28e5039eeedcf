// Two workstations on one local server (the CTest fixture of the data tests), each with its
// data module and its own orders screen: an order saved on one refreshes the other's list on
// the same row, but never the row the other is editing.

#include "ecranstest.h"

#include "../data/serveurtest.h"
#include "fb/widgets/dbedit.h"
#include "forms/editeursdb.h"
#include "screens/formofs.h"

namespace {

// One workstation: its module, connected to the server, and its screen, which hears the
// events of its own module only.
struct TPoste {
  std::unique_ptr<Tdm5> dm;
  TFormOFs* ecran = nullptr;
  TPoste(const QString& chNom) {
    dm = std::make_unique<Tdm5>();
    dm->SetNomPoste(chNom);
    dm->dm5Create(nullptr);
    if (!dm->EstConnecte()) return;
    dm->EnregistreEvenements();
    ecran = new TFormOFs;  // on this module's connection (the module last built)
    dm->OnDiffuserEvenement = [e = QPointer<TFormOFs>(ecran)](QObject* s, const QString& evt) {
      if (e) e->SurIBEventAlert(s, evt);
    };
    ecran->setWindowTitle(ecran->windowTitle() + " - " + chNom);
  }
  ~TPoste() {
    delete ecran;
    dm.reset();
  }
};

}  // namespace

class FormOFsServeur : public EcransTest {
 protected:
  void SetUp() override {
    ApplicationEcrans();
    Dm5Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(QStringLiteral("formofs"), false));
    FBase.EcrireReglages();
    FBase.Connecter(FAutre);
    Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE) values (1, 'A100', 'Capot')");
    for (int i = 1; i <= 3; ++i)
      Executer(QStringLiteral("insert into SP_OF (C_OF, N_OF, C_ARTICLE, DUREE_MN) values (%1, 'OF%1', 1, 60)").arg(i));
  }
  void TearDown() override {
    FPremier.reset();
    FSecond.reset();
    if (FAutre.Connected()) FAutre.Close();
    FBase.Supprimer();
    Dm5Test::TearDown();
  }

  static void AllerSur(TFormOFs& f, int iCle) {
    ASSERT_TRUE(f.DOF->Locate("C_OF", iCle));
    AllerPage(f.PageCtrl, TFormGestion::pgModification);
  }

  TBaseServeur FBase;
  std::unique_ptr<TPoste> FPremier, FSecond;
};

TEST_F(FormOFsServeur, UneValidationRafraichitLAutrePosteSaufPendantSaSaisie) {
  FPremier = std::make_unique<TPoste>(QStringLiteral("POSTE-A"));
  FSecond = std::make_unique<TPoste>(QStringLiteral("POSTE-B"));
  ASSERT_TRUE(FPremier->ecran && FSecond->ecran) << FReponses.Textes().join(" | ").toStdString();
  TFormOFs& a = *FPremier->ecran;
  TFormOFs& b = *FSecond->ecran;
  Activer(&b);
  AllerSur(b, 2);
  Activer(&a);
  AllerSur(a, 2);

  Taper(a.EditObservation, "vu par A");
  Touche(a.EditObservation, Qt::Key_Return);
  ASSERT_FALSE(a.DBGestion->EnModification()) << FReponses.Textes().join(" | ").toStdString();
  ASSERT_TRUE(AttendreQue([&] { return b.EditObservation->text() == "vu par A"; }, 10000));
  EXPECT_EQ(b.DOF->FieldByName("C_OF").AsInteger(), 2);
  EXPECT_EQ(b.DBGestion->Etat(), teDeplacement);

  // The second now types into the same order: the first's next save leaves its edit alone.
  Activer(&b);
  Taper(b.EditDuree, "75");
  ASSERT_EQ(b.DBGestion->Etat(), teModif);
  Activer(&a);
  Taper(a.EditObservation, "encore A");
  Touche(a.EditObservation, Qt::Key_Return);
  ASSERT_EQ(Valeur("select OBSERVATION from SP_OF where C_OF = 2").toString(), "encore A");
  LaisserPasser(1500);
  EXPECT_EQ(b.DBGestion->Etat(), teModif);
  EXPECT_EQ(b.EditDuree->text(), "75");
  EXPECT_EQ(b.EditObservation->text(), "vu par A");
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
}
