// The start-up as a whole: the order of its steps, the gauge from one start-up to the next,
// the switches, and the ends without a connection or on an error, with no window left.
#include <QAbstractButton>
#include <QApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include "app/demarrage.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "app/lignecommande.h"
#include "app/version.h"
#include "appli.h"
#include "base/erreur.h"
#include "base/reponseurscripte.h"
#include "base/widgets/messagesdialogue.h"
#include "controls/majauge.h"
#include "dbplanning/formplanning.h"
#include "screens/formgestion.h"

namespace {

const QString Programme = QStringLiteral("vestrelle");

class Demarrage : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), true);
  }

  // A start-up whose data module connects (or not) without a database, and whose message
  // loop waits for the splash to go.
  std::unique_ptr<TDemarrage> Prepare(const QStringList& parametres, bool bConnecte) {
    auto d = std::make_unique<TDemarrage>(QStringList{Programme} + parametres);
    d->DossierProgramme = Chemin(QStringLiteral("programme"));
    d->OnJournal = [this](const QString& t) { FJournal << t; };
    d->CreeModuleDonnees = [this, bConnecte](IEcranDemarrage*) {
      FJournal << QStringLiteral("module");
      return bConnecte;
    };
    d->LibereModuleDonnees = [] {};
    d->BoucleMessages = [this] {
      FPrincipaleVisible = FormPrincipale && FormPrincipale->isVisible();
      FQuitterCree = FormQuitter != nullptr;
      FJaugeMax = FormPatienter->Jauge()->Max();
      FJaugePosition = FormPatienter->Jauge()->Position();
      EXPECT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 8000));
      return 0;
    };
    return d;
  }

  static QStringList FenetresRestantes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList noms;
    for (QWidget* w : QApplication::topLevelWidgets())
      noms << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    return noms;
  }

  QStringList FJournal;
  bool FPrincipaleVisible = false, FQuitterCree = false;
  int FJaugeMax = -1, FJaugePosition = -1;
};

TEST_F(Demarrage, EtapesDansLOrdre) {
  TReponseurScripte reponses;
  auto d = Prepare({}, true);
  EXPECT_EQ(d->Executer(), csNormal);
  const QStringList attendu = {
      "instance", "titre", "splash",
      "Création de l'écran principal...",
      "Création de l'écran 'Data5' ...", "module",
      "Création de l'écran 'A propos' ...",
      "Création de l'écran 'Quitter' ...",
      "Création de l'écran 'Options' ...",
      "Création de l'écran 'Planning' ...",
      "Création de l'écran Attente...",
      "Création de l'écran ToolsBar...",
      "Création de l'écran 'OFs' ...",
      "Création de l'écran 'Recherche' ...",
      "boucle", "fin"};
  EXPECT_EQ(FJournal, attendu);
  EXPECT_TRUE(FPrincipaleVisible);
  EXPECT_TRUE(FQuitterCree);
  EXPECT_TRUE(Reglages().LitBooleen(QStringLiteral("Ligne"), QStringLiteral("ModifLignes"), false));
  EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Vestrelle-Demo"));
  EXPECT_TRUE(reponses.Textes().isEmpty()) << reponses.Textes().join('|').toStdString();
  EXPECT_EQ(FenetresRestantes(), QStringList());
}

TEST_F(Demarrage, LaJaugeFinitSurLaDerniereEtapeDuDemarragePrecedent) {
  TReponseurScripte reponses;
  // A first start-up has no count: the gauge stays hidden; it records its steps.
  Prepare({}, true)->Executer();
  const int iEtapes = Reglages().LitEntier(QStringLiteral("Patienter"), -1);
  EXPECT_EQ(iEtapes, 10);  // the steps with a text: two before the data module, eight after
  Prepare({}, true)->Executer();
  EXPECT_EQ(FJaugeMax, iEtapes);
  EXPECT_EQ(FJaugePosition, iEtapes);
}

TEST_F(Demarrage, SansConnexionPlusAucuneFenetreEtRienDeRetenu) {
  TReponseurScripte reponses;
  EcritEntier(QStringLiteral("Patienter"), 77);
  auto d = Prepare({}, false);
  EXPECT_EQ(d->Executer(), csEchecConnexion);
  EXPECT_EQ(FJournal.mid(FJournal.indexOf("module")),
            (QStringList{"module", "echec connexion", "fin"}));
  EXPECT_EQ(FormPatienter, nullptr);
  EXPECT_EQ(FormPrincipale, nullptr);
  EXPECT_EQ(FenetresRestantes(), QStringList());
  // Only a complete start-up counts its steps.
  EXPECT_EQ(Reglages().LitEntier(QStringLiteral("Patienter"), 0), 77);
}

TEST_F(Demarrage, ErreurPendantLaCreationDesFenetres) {
  TReponseurScripte reponses;
  auto d = Prepare({}, true);
  d->CreeModuleDonnees = [](IEcranDemarrage*) -> bool { throw EErreur(QStringLiteral("boum")); };
  EXPECT_EQ(d->Executer(), csErreurProgramme);
  EXPECT_EQ(reponses.Textes(TReponseurScripte::TGenre::Erreur),
            QStringList{QStringLiteral("Echec : erreur dans le programme avec le message :\n\rboum")});
  EXPECT_EQ(FenetresRestantes(), QStringList());
}

// A window that did not join the others stops the start-up with the name of each link left
// unset, rather than leaving the feature silently missing.
TEST_F(Demarrage, UnLienNonEtabliArreteLeDemarrageEtLeNomme) {
  TReponseurScripte reponses;
  auto d = Prepare({}, true);
  d->OnJournal = [this](const QString& t) {
    FJournal << t;
    // Set by the toolbar's step, taken away before the last step.
    if (t == QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Recherche' ...")) {
      LiensPlanning.MajBoutonsZoom = nullptr;
      LiensEcrans().RechargerOF = nullptr;
    }
  };
  EXPECT_EQ(d->Executer(), csErreurProgramme);
  EXPECT_EQ(reponses.Textes(TReponseurScripte::TGenre::Erreur),
            QStringList{QStringLiteral("Echec : erreur dans le programme avec le message :\n\r"
                                       "Liens entre fen\u00EAtres non \u00E9tablis au d\u00E9marrage : "
                                       "LiensPlanning.MajBoutonsZoom, LiensEcrans.RechargerOF")});
  EXPECT_FALSE(FJournal.contains(QStringLiteral("boucle")));
  EXPECT_EQ(FenetresRestantes(), QStringList());
}

// The database held elsewhere: the module's error box shows while the splash, kept above
// every window, is still up. The box comes above it and takes the mouse.
TEST_F(Demarrage, ErreurDeConnexionAuDessusDeLEcranDAttente) {
  TServiceMessagesDialogue dialogues;
  IServiceMessages* precedent = InstallerServiceMessages(&dialogues);
  auto d = Prepare({}, false);
  d->CreeModuleDonnees = [](IEcranDemarrage*) {
    MsgErreur(QStringLiteral("Base utilisée par un autre programme"));
    return false;
  };
  bool bBoiteVue = false, bBoiteAuPremierPlan = false, bSplashAffiche = false;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite || !boite->isVisible()) return;
    minuterie.stop();
    bBoiteVue = true;
    bBoiteAuPremierPlan = boite->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    bSplashAffiche = FormPatienter && FormPatienter->isVisible() &&
                     FormPatienter->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QTest::mouseClick(boite->buttons().value(0), Qt::LeftButton);
  });
  minuterie.start(10);
  EXPECT_EQ(d->Executer(), csEchecConnexion);
  InstallerServiceMessages(precedent);
  ASSERT_TRUE(bBoiteVue);
  EXPECT_TRUE(bSplashAffiche);
  EXPECT_TRUE(bBoiteAuPremierPlan);
  EXPECT_EQ(FenetresRestantes(), QStringList());
}

// The program's own data module on a database that cannot be reached: the module says why
// (its messages are its own), and the program ends with no window.
TEST_F(Demarrage, BaseInjoignableAvecLeVraiModule) {
  TReponseurScripte reponses;
  EcritTexte(QStringLiteral("Alias"), QStringLiteral("127.0.0.1/1:/nulle/part/base.gdb"));
  TDemarrage d(QStringList{Programme});
  d.DossierProgramme = Chemin(QStringLiteral("programme"));
  d.OnJournal = [this](const QString& t) { FJournal << t; };
  d.BoucleMessages = [] {
    ADD_FAILURE() << "the message loop must not run without a connection";
    return 0;
  };
  EXPECT_EQ(d.Executer(), csEchecConnexion);
  EXPECT_FALSE(reponses.Textes().isEmpty());
  EXPECT_TRUE(FJournal.contains("echec connexion")) << FJournal.join('|').toStdString();
  EXPECT_EQ(FenetresRestantes(), QStringList());
}

// With "/multi" or "/redemarrer" the start-up goes on beside a running instance, which is
// neither told nor robbed of its socket.
TEST_F(Demarrage, PlusieursInstancesPermises) {
  for (const QString& sw : {QStringLiteral("/multi"), QStringLiteral("/REDEMARRER")}) {
    SCOPED_TRACE(sw.toStdString());
    TReponseurScripte reponses;
    FJournal.clear();
    TInstanceUnique premiere(TInstanceUnique::NomParDefaut());
    ASSERT_TRUE(premiere.Ecoute(true));
    int iActivations = 0;
    premiere.OnActivation = [&] { ++iActivations; };
    {
      auto d = Prepare({sw}, false);
      EXPECT_EQ(d->Executer(), csEchecConnexion);
    }
    EXPECT_FALSE(FJournal.contains("autre instance"));
    EXPECT_TRUE(FJournal.contains("splash"));
    QTest::qWait(50);
    EXPECT_EQ(iActivations, 0);
    QLocalSocket s;
    s.connectToServer(premiere.Nom());
    EXPECT_TRUE(s.waitForConnected(1000)) << "the first instance lost its socket";
  }
}

TEST(LigneCommande, ParametrePresent) {
  struct Cas {
    QStringList parametres;
    bool attendu;
  };
  const Cas cas[] = {
      {{"vestrelle", "/multi"}, true},
      {{"vestrelle", "/MULTI"}, true},
      {{"vestrelle", "/debug", "/Multi"}, true},
      {{"vestrelle", "-multi"}, false},
      {{"vestrelle", "/multi2"}, false},
      {{"vestrelle", "multi"}, false},
      {{"/multi"}, false},  // the program's own name is no switch
      {{"vestrelle"}, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ParametrePresent(c.parametres, Switch::Multi), c.attendu)
        << c.parametres.join(' ').toStdString();
}

TEST(Version, Texte) {
  struct Cas {
    TVersionProgramme v;
    const char* attendu;
  };
  const Cas cas[] = {
      {{1, 0, 0, 38}, "1.00.00.38"},
      {{0, 1, 2, 3}, "01.02.03"},
      {{0, 0, 2, 3}, "Béta : 00.02.03"},
      {{12, 3, 45, 123}, "12.03.45.123"},
      {{0, 0, 0, 0}, "Béta : 00.00.00"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteVersion(c.v), QString::fromUtf8(c.attendu));
}

TEST(Version, CopyrightDeLaConstructionSeulementSIlDitQuelqueChose) {
  EXPECT_EQ(LigneCopyright(QStringLiteral("(c) Atelier 2025")), QStringLiteral("(c) Atelier 2025"));
  const QString defaut = LigneCopyright(QString());
  EXPECT_GT(defaut.size(), 11);
  EXPECT_EQ(LigneCopyright(QStringLiteral("12345678901")), defaut);  // 11 characters
  EXPECT_EQ(LigneCopyright(QStringLiteral("123456789012")), QStringLiteral("123456789012"));
}

}  // namespace
