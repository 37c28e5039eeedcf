// Two workstations on one local server (the CTest fixture of the data tests), each with its
// data module and its own orders screen: an order saved on one refreshes the other's list on
// the same row, but never the row the other is editing.

#include "ecranstest.h"

#include "fb/widgets/dbedit.h"
#include "forms/editeursdb.h"
#include "screens/formofs.h"

namespace {

QString LireFichier(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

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
    const QString serveur = qEnvironmentVariable("DM_SERVEUR_DIR", DM_SERVEUR_DIR);
    const QString port = LireFichier(serveur + "/port");
    FMotDePasse = LireFichier(serveur + "/password");
    ASSERT_FALSE(port.isEmpty()) << "no server in " << serveur.toStdString() << ": run through ctest";
    const QString fichier = QDir(serveur).absoluteFilePath(QStringLiteral("data/formofs.gdb"));
    QFile::remove(fichier);
    FAlias = "127.0.0.1/" + port + ":" + fichier;
    CreationBase::CreerBase(FAlias, Params(), false);
    Reglages().EcritTexte(QString(), QStringLiteral("Alias"), FAlias);
    Reglages().EcritTexte(QString(), QStringLiteral("Parametres"), "user_name=|password=" + FMotDePasse);
    FAutre.SetDatabaseName(FAlias);
    FAutre.SetParams(Params());
    FAutre.Open();
    Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE) values (1, 'A100', 'Capot')");
    for (int i = 1; i <= 3; ++i)
      Executer(QStringLiteral("insert into SP_OF (C_OF, N_OF, C_ARTICLE, DUREE_MN) values (%1, 'OF%1', 1, 60)").arg(i));
  }
  void TearDown() override {
    FPremier.reset();
    FSecond.reset();
    if (FAutre.Connected()) FAutre.Close();
    try {
      TConnexion cnx;
      cnx.SetDatabaseName(FAlias);
      cnx.SetParams(Params());
      cnx.Open();
      cnx.DropDatabase();
    } catch (const EErreur&) {
    }
    Dm5Test::TearDown();
  }
  QStringList Params() const { return ConnexionBase::ParametresConnexion("password=" + FMotDePasse); }

  static void AllerSur(TFormOFs& f, int iCle) {
    ASSERT_TRUE(f.DOF->Locate("C_OF", iCle));
    AllerPage(f.PageCtrl, TFormGestion::pgModification);
  }

  QString FAlias, FMotDePasse;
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
