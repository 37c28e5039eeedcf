// Two workstations sharing one database through a real local server on loopback (started
// by the CTest fixture): the planning right, the events from one to the other, the
// credentials of the "Parametres" setting, and a server restart.

#include "dm5test.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <cstdio>

#include "fb/ecouteurevenements.h"
#include "fb/erreurbase.h"
#include "serveurtest.h"
#include "../fb/serveurgele.h"

namespace {

class Dm5Serveur : public Dm5Test {
 protected:
  void SetUp() override {
    Dm5Test::SetUp();
    const QString nom = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(nom, true));
  }
  void TearDown() override {
    FBase.Supprimer();
    Dm5Test::TearDown();
  }

  // The installation's own password for its server, given through the setting.
  void DonnerMotDePasse() { Reglages().EcritTexte(QString(), "Parametres", FBase.ParametresReglage()); }
  int Script(const QString& action) {
    return QProcess::execute("bash", {DM_SCRIPT_SERVEUR, action, TBaseServeur::Dossier()});
  }

  TBaseServeur FBase;
};

TEST_F(Dm5Serveur, AWrongPasswordIsToldThreeTimesAndNothingIsConnected) {
  // The built-in password is not this server's.
  TSplashEnregistre splash;
  auto dm = Module(FBase.Alias(), "POSTE-A");
  dm->dm5Create(&splash);
  EXPECT_FALSE(dm->EstConnecte());
  EXPECT_FALSE(dm->DBOrdo->Connected());
  const QString message = QString::fromUtf8(
      "Erreur : utilisateur/mot de passe incorrect.\n\rRemarque : vous devez respecter les "
      "minuscules/majuscules pour le mot de passe.");
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur), QStringList({message, message, message}));
  EXPECT_EQ(splash.Journal.count("Statut:Tentative de connexion..."), 3);
  EXPECT_FALSE(splash.Journal.contains("Statut:Connection OK"));

  // Given in "Parametres", the server's password opens the same database.
  FReponses.Effacer();
  DonnerMotDePasse();
  auto bon = Connecte(FBase.Alias(), "POSTE-A");
  EXPECT_TRUE(FReponses.Textes().isEmpty());
}

TEST_F(Dm5Serveur, TheFirstTakesTheRightTheSecondIsRefusedAndFollowsTheFirstsSave) {
  DonnerMotDePasse();
  auto a = Connecte(FBase.Alias(), "POSTE-A");
  auto b = Connecte(FBase.Alias(), "POSTE-B");
  TCrochets ca, cb;
  ca.Brancher(*a);
  cb.Brancher(*b);
  a->EnregistreEvenements();
  b->EnregistreEvenements();
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  b->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);

  ASSERT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  // B hears that the right changed hands and shows who holds it.
  ASSERT_TRUE(AttendreQue([&] { return cb.Evenements.contains("SP_POSTE_PLANIFICATION"); }, 10000));
  EXPECT_TRUE(b->PlanifEnCours());
  EXPECT_EQ(b->PostePlanificateur(), QString("POSTE-A"));
  EXPECT_FALSE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes(),
            QStringList({QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (POSTE-A)")}));

  // A saves: B reloads, A, which saved a moment ago, does not.
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant());
  EXPECT_EQ(Valeur(*a->DBOrdo, "SELECT IRESULT FROM SP_POST_PLANNIFICATION(0)").toInt(), 0);
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(AttendreQue([&] { return cb.Rechargements == 1; }, 10000));
  std::printf("  reloaded on the other workstation after %lld ms\n", static_cast<long long>(chrono.elapsed()));
  ASSERT_TRUE(AttendreQue([&] { return ca.Evenements.contains("SP_PLANNIFICATION"); }, 10000));
  EXPECT_EQ(ca.Rechargements, 0);

  // A change of a relation on one workstation reaches the other's windows.
  Executer(*a->DBOrdo, "UPDATE SP_CLIENT SET LIB_CLIENT = LIB_CLIENT");
  EXPECT_TRUE(AttendreQue([&] { return cb.Evenements.contains("SP_CLIENT"); }, 10000));

  // A leaves: the right is free for B.
  a.reset();
  EXPECT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes().size(), 1);
}

// A server restart cuts every workstation off: once it answers again, each one opens its
// connection again, reloads the plan it may have missed and asks who holds the right.
TEST_F(Dm5Serveur, AfterAServerRestartEachWorkstationReconnectsAndReloads) {
  DonnerMotDePasse();
  auto b = Connecte(FBase.Alias(), "POSTE-B");
  TCrochets cb;
  cb.Brancher(*b);
  b->IBEvents->SetIntervalleSurveillance(100);
  b->EnregistreEvenements();
  b->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);

  ASSERT_EQ(Script("stop"), 0);
  ASSERT_TRUE(AttendreQue([&] { return b->IBEvents->EnAttente(); }, 10000));
  ASSERT_EQ(Script("start"), 0);
  ASSERT_TRUE(AttendreQue([&] { return cb.Rechargements == 1; }, 15000))
      << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(b->DBOrdo->Connected());
  EXPECT_EQ(cb.MajPoste, 1);  // asked again once back
  EXPECT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
}

// The server frozen (its process stopped) while a workstation holds the right with unsaved
// changes and does nothing: the application keeps turning, the listener finds the server
// silent and the planner is told in French, and once the server goes on the workstation
// attaches again and has its right back.
TEST_F(Dm5Serveur, AFrozenServerNeverHoldsTheWorkstationAndNothingIsLostWhenItGoesOn) {
  DonnerMotDePasse();
  auto a = Connecte(FBase.Alias(), "POSTE-A");
  TCrochets ca;
  ca.Brancher(*a);
  ca.bModifie = true;
  a->IBEvents->SetIntervalleSurveillance(100);
  a->EnregistreEvenements();
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  ASSERT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  // The change of holder is heard before the server stops.
  ASSERT_TRUE(AttendreQue([&] { return ca.Evenements.contains("SP_POSTE_PLANIFICATION"); }, 10000));

  TServeurGele gel(TBaseServeur::Dossier());
  ASSERT_NO_FATAL_FAILURE(gel.Geler());
  int tics = 0;
  QTimer minuterie;
  minuterie.setInterval(50);
  QObject::connect(&minuterie, &QTimer::timeout, [&] { ++tics; });
  minuterie.start();
  // The listener checks the frozen server on its own thread; its connection and DBOrdo's are
  // cut, and the planner is told once. The event loop turned all along.
  ASSERT_TRUE(AttendreQue([&] { return !FReponses.Textes().isEmpty(); }, 30000));
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention), QStringList({TConnexion::TexteServeurSansReponse()}));
  // The listener's check waits DelaiSansPoulsMs before it probes: a loop held that long
  // would have missed most of these ticks.
  EXPECT_GE(tics, 100);
  FReponses.Effacer();

  // The server goes on: the workstation attaches again and, its changes unsaved, holds the
  // right again.
  gel.Reprendre();
  ASSERT_TRUE(AttendreQue([&] {
    try {
      return !a->IBEvents->EnAttente() &&
             Valeur(*a->DBOrdo, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").toString() == "POSTE-A";
    } catch (const EErreur&) {
      return false;
    }
  }, 60000)) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, false));
}

}  // namespace
