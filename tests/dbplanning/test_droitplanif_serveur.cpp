// Two workstations, each a data module with its own chart on the planning transaction as the
// planning window binds them, on one database of the loopback server, through a real restart
// of that server: the right that a workstation with unsaved changes held is never lost
// silently, and no save writes over the plan of the workstation that holds it.
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QSet>
#include <cmath>

#include "../data/dm5test.h"
#include "../data/serveurtest.h"
#include "dbplanning/dbplanningzephon.h"
#include "fb/ecouteurevenements.h"
#include "fb/procedurestockee.h"
#include "fenetrestest.h"
#include "fb/attenteserveur.h"
#include "forms/formattenteserveur.h"
#include "../fb/serveurgele.h"

namespace {

// A workstation: its module, its chart on a planning transaction of its own, and the same
// links the planning window makes (the right taken before a change, checked by the save).
struct TPoste {
  std::unique_ptr<Tdm5> Module;
  std::unique_ptr<QObject> Composants;
  std::unique_ptr<TDBPlanningZephon> Planning;

  void Construire() {
    Composants = std::make_unique<QObject>();
    auto* trans = new TTransaction(Composants.get());
    trans->SetDefaultDatabase(Module->DBOrdo);
    trans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    Planning = std::make_unique<TDBPlanningZephon>();
    Planning->SetAfficherInfoChargement(false);
    Planning->CreerJeuxParDefaut(Module->DBOrdo, trans, Composants.get());
    auto* droit = new TProcedureStockee(Composants.get());
    droit->SetDatabase(Module->DBOrdo);
    droit->SetTransaction(trans);
    droit->SetStoredProcName(QStringLiteral("SP_VERIFIER_POSTE_PLANIF"));
    Planning->SetProcDroitPlanif(droit);
    Planning->SetNomPoste(Module->NomPoste());
    Tdm5* dm = Module.get();
    Planning->OnTestPeutCommencerPlanif = [dm](TPlanningMoteur*, bool& b) {
      b = dm->GestionPostePlanif(true, Tdm5::mppPrendre, true);
    };
    TDBPlanningZephon* p = Planning.get();
    Module->OnPlanningModifie = [p] { return p->ModifPlanning(); };
    Module->OnDroitRepris = [p] { p->ReprendreSurPlanEnregistre(); };
    Planning->SetMaintenant(DateHeure::Maintenant());
    Planning->SetActive(true);
  }

  // The planned orders (trial orders aside) that may be moved, in chart order.
  QList<TUnOF*> OFsPlanifies() const {
    QList<TUnOF*> res;
    for (TBaseOF* item : Planning->ListeOF().Items()) {
      auto* of = item->IsOFReel() ? dynamic_cast<TUnOfZephon*>(item->GetOFReel()) : nullptr;
      if (of && !of->EstEssai && of->CodeLigne >= 0 && of->EtatOF < eoEnPreparation) res << of;
    }
    return res;
  }
  // Sends orders back to the waiting list, as the context menu's "Déplanifier" does: with
  // the planning right, asked first.
  QSet<int> Deplanifier(const QList<TUnOF*>& ofs) {
    QSet<int> cles;
    for (TUnOF* of : ofs) {
      if (!Planning->PeutCommencerPlanif()) break;
      cles << of->CleOF;
      Planning->PlanifierOF(of, -1, 0);
    }
    return cles;
  }
};

class DroitPlanifServeur : public Dm5Test {
 protected:
  void SetUp() override {
    ApplicationGraphique();
    Dm5Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(QStringLiteral("droitplanif"), true));
    Reglages().EcritTexte(QString(), "Parametres", FBase.ParametresReglage());
  }
  void TearDown() override {
    FA.Planning.reset();
    FB.Planning.reset();
    FA.Module.reset();
    FB.Module.reset();
    FBase.Supprimer();
    Dm5Test::TearDown();
  }

  int Script(const QString& action) {
    return QProcess::execute("bash", {DM_SCRIPT_SERVEUR, action, TBaseServeur::Dossier()});
  }

  void Demarrer(TPoste& poste, const QString& nom, int iIntervalle) {
    poste.Module = Connecte(FBase.Alias(), nom);
    poste.Module->IBEvents->SetIntervalleSurveillance(iIntervalle);
    poste.Module->EnregistreEvenements();
    poste.Construire();
    ASSERT_TRUE(poste.Planning->Active());
  }

  // The server stopped and started again: every attachment is gone.
  void RedemarrerServeur() {
    ASSERT_EQ(Script("stop"), 0);
    // A listener whose own checks are far apart is checked here, as its timer would.
    ASSERT_TRUE(AttendreQue([&] {
      for (TPoste* p : {&FA, &FB})
        if (!p->Module->IBEvents->EnAttente()) p->Module->IBEvents->Surveiller();
      return FA.Module->IBEvents->EnAttente() && FB.Module->IBEvents->EnAttente();
    }, 15000));
    ASSERT_EQ(Script("start"), 0);
  }

  // The orders waiting in the database, read by an attachment of its own.
  QSet<int> ClesEnAttente() {
    TConnexion cnx;
    FBase.Connecter(cnx);
    QSet<int> cles;
    {
      TTransaction t;
      t.SetDefaultDatabase(&cnx);
      TRequete q;
      q.SetDatabase(&cnx);
      q.SetTransaction(&t);
      q.SetSQL(QStringLiteral("SELECT C_OF FROM SP_OF WHERE N_POSTE IS NULL"));
      q.Open();
      for (; !q.Eof(); q.Next()) cles << q.Fields(0).AsInteger();
      q.Close();
      t.Commit();
    }
    cnx.Close();
    return cles;
  }
  // Read by an attachment of its own, after everything.
  int Compte(const QString& chCondition) {
    TConnexion cnx;
    FBase.Connecter(cnx);
    const int n = ValeurSql(cnx, QStringLiteral("SELECT COUNT(*) FROM SP_OF WHERE ") + chCondition).toInt();
    cnx.Close();
    return n;
  }
  static QString ListeCles(const QSet<int>& cles) {
    QStringList l;
    for (int c : cles) l << QString::number(c);
    return l.join(',');
  }
  QString Detenteur() {
    TConnexion cnx;
    FBase.Connecter(cnx);
    const QString nom = ValeurSql(cnx, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").toString();
    cnx.Close();
    return nom;
  }

  // The start of an order as the database has it, in seconds (-1 when it has none), read
  // by an attachment of its own.
  qint64 DebutEnBase(int cle) {
    TConnexion cnx;
    FBase.Connecter(cnx);
    const QVariant debut = ValeurSql(
        cnx, QStringLiteral("SELECT DATEDIFF(SECOND FROM TIMESTAMP '2000-01-01 00:00:00' TO DHD_OF) FROM SP_OF "
                            "WHERE C_OF = %1")
                 .arg(cle));
    cnx.Close();
    return debut.isNull() ? -1 : debut.toLongLong();
  }

  TBaseServeur FBase;
  TPoste FA, FB;
};

TUnOF* OFDe(const TPoste& poste, int cle) {
  TBaseOF* item = poste.Planning->ChercherOF(cle);
  return item ? item->GetOFReel() : nullptr;
}

QString NomOF(const TUnOF* of) { return of->NumeroOF + '-' + QString::number(of->NumeroOperation); }

// B reaches the restarted server first and takes the right; A, with unsaved changes, is told
// who plans now when it comes back, and its save writes nothing over B's saved plan.
TEST_F(DroitPlanifServeur, AWorkstationThatLostTheRightIsToldAndCannotSaveOverTheOthersPlan) {
  // A's listener only checks when the test says so: B is back first.
  ASSERT_NO_FATAL_FAILURE(Demarrer(FA, "POSTE-A", 3600 * 1000));
  ASSERT_NO_FATAL_FAILURE(Demarrer(FB, "POSTE-B", 100));
  const QList<TUnOF*> ofsA = FA.OFsPlanifies();
  ASSERT_GE(ofsA.size(), 12) << "the demonstration plan is too small";
  const QSet<int> deplacesParA = FA.Deplanifier({ofsA.first()});
  ASSERT_TRUE(FA.Planning->ModifPlanning());
  ASSERT_EQ(Detenteur(), QString("POSTE-A"));
  const QSet<int> enAttenteAvant = ClesEnAttente();

  ASSERT_NO_FATAL_FAILURE(RedemarrerServeur());
  ASSERT_TRUE(AttendreQue([&] { return !FB.Module->IBEvents->EnAttente() && FB.Module->DBOrdo->Connected(); },
                          20000));
  // B plans: it moves ten orders that A did not touch and saves.
  QList<TUnOF*> ofsB;
  for (TUnOF* of : FB.OFsPlanifies())
    if (!deplacesParA.contains(of->CleOF) && ofsB.size() < 10) ofsB << of;
  const QSet<int> deplacesParB = FB.Deplanifier(ofsB);
  ASSERT_TRUE(FB.Planning->ModifPlanning()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Detenteur(), QString("POSTE-B"));
  ASSERT_TRUE(FB.Planning->SauvegarderPlanning()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Compte("N_POSTE IS NULL AND C_OF IN (" + ListeCles(deplacesParB) + ")"), 10);
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();

  // A comes back: the right is B's, and A hears it in plain words.
  FA.Module->IBEvents->Surveiller();
  ASSERT_TRUE(AttendreQue([&] { return !FA.Module->IBEvents->EnAttente(); }, 20000));
  ASSERT_EQ(FReponses.Textes().size(), 1) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes()[0].contains("le poste POSTE-B a pris le droit de planifier"))
      << FReponses.Textes()[0].toStdString();
  EXPECT_EQ(FA.Module->PostePlanificateur(), QString("POSTE-B"));
  EXPECT_TRUE(FA.Planning->ModifPlanning());

  // A's save is refused before it writes anything.
  FReponses.Effacer();
  EXPECT_FALSE(FA.Planning->SauvegarderPlanning());
  ASSERT_EQ(FReponses.Textes().size(), 1);
  EXPECT_TRUE(FReponses.Textes()[0].contains("le poste POSTE-B a pris le droit de planifier"))
      << FReponses.Textes()[0].toStdString();
  EXPECT_TRUE(FA.Planning->ModifPlanning());
  EXPECT_EQ(Compte("N_POSTE IS NULL AND C_OF IN (" + ListeCles(deplacesParB) + ")"), 10);
  EXPECT_EQ(Compte("N_POSTE IS NULL AND C_OF IN (" + ListeCles(deplacesParA) + ")"), 0);
  // Nothing else moved: the orders waiting are those that waited and B's ten.
  EXPECT_EQ(ClesEnAttente(), enAttenteAvant + deplacesParB);
  EXPECT_EQ(Detenteur(), QString("POSTE-B"));
}

// A, with unsaved changes, is back first: it takes its right back, B is refused, and A's
// save writes its own change and nothing else.
TEST_F(DroitPlanifServeur, AWorkstationBackFirstTakesItsRightBackAndSavesOnlyItsChanges) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(FA, "POSTE-A", 100));
  ASSERT_NO_FATAL_FAILURE(Demarrer(FB, "POSTE-B", 3600 * 1000));
  const QList<TUnOF*> ofsA = FA.OFsPlanifies();
  ASSERT_GE(ofsA.size(), 2);
  const QSet<int> deplacesParA = FA.Deplanifier({ofsA.first()});
  // An order of another line, which A's change did not move.
  int autre = 0;
  for (TUnOF* of : FA.OFsPlanifies())
    if (of->CodeLigne != ofsA.first()->CodeLigne) autre = of->CleOF;
  ASSERT_NE(autre, 0);
  const QSet<int> enAttenteAvant = ClesEnAttente();

  ASSERT_NO_FATAL_FAILURE(RedemarrerServeur());
  ASSERT_TRUE(AttendreQue([&] { return !FA.Module->IBEvents->EnAttente() && Detenteur() == "POSTE-A"; }, 20000))
      << Detenteur().toStdString() << " | " << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();

  FB.Module->IBEvents->Surveiller();
  ASSERT_TRUE(AttendreQue([&] { return !FB.Module->IBEvents->EnAttente(); }, 20000));
  EXPECT_FALSE(FB.Module->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes(),
            QStringList({QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (POSTE-A)")}));

  // Meanwhile the shop floor moved another order: A's save leaves it where it is.
  Executer(*FB.Module->DBOrdo, QStringLiteral("UPDATE SP_OF SET N_POSTE = NULL, DHD_OF = NULL, DHD_PROD = NULL, "
                                              "DHF_PROD = NULL, DHF_OF = NULL, C_ETAT_OF = 0 WHERE C_OF = %1")
                                   .arg(autre));
  FReponses.Effacer();
  ASSERT_TRUE(FA.Planning->SauvegarderPlanning()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_FALSE(FA.Planning->ModifPlanning());
  EXPECT_EQ(Compte("N_POSTE IS NULL AND C_OF IN (" + ListeCles(deplacesParA) + ")"), 1);
  EXPECT_EQ(Compte(QStringLiteral("N_POSTE IS NULL AND C_OF = %1").arg(autre)), 1);
  EXPECT_EQ(ClesEnAttente(), enAttenteAvant + deplacesParA + QSet<int>{autre});
}

// The right was free when A came back (B had saved and given it up), or B still held it
// then and gave it up later: either way A, whose unsaved changes predate B's save, never
// writes over the orders B saved.
class DroitPlanifServeurApresEnregistrement : public DroitPlanifServeur,
                                              public ::testing::WithParamInterface<bool> {};

TEST_P(DroitPlanifServeurApresEnregistrement, AWorkstationBackAfterAnotherSaveKeepsItsChangesAndNotTheOthersOrders) {
  const bool bLibreAuRetour = GetParam();
  ASSERT_NO_FATAL_FAILURE(Demarrer(FA, "POSTE-A", 3600 * 1000));
  ASSERT_NO_FATAL_FAILURE(Demarrer(FB, "POSTE-B", 100));
  // Three orders on three lines: A moves X1 and X2, B moves X2 and Y.
  QList<TUnOF*> choisis;
  QSet<int> lignes;
  for (TUnOF* of : FA.OFsPlanifies())
    if (!lignes.contains(of->CodeLigne) && choisis.size() < 3) {
      lignes << of->CodeLigne;
      choisis << of;
    }
  ASSERT_EQ(choisis.size(), 3) << "the demonstration plan has too few lines";
  const int x1 = choisis[0]->CleOF, x2 = choisis[1]->CleOF, y = choisis[2]->CleOF;
  const QString nomX1 = NomOF(choisis[0]), nomX2 = NomOF(choisis[1]);
  const QSet<int> enAttenteAvant = ClesEnAttente();
  ASSERT_EQ(FA.Deplanifier({choisis[0], choisis[1]}), QSet<int>({x1, x2}));
  ASSERT_EQ(Detenteur(), QString("POSTE-A"));

  ASSERT_NO_FATAL_FAILURE(RedemarrerServeur());
  ASSERT_TRUE(AttendreQue([&] { return !FB.Module->IBEvents->EnAttente() && FB.Module->DBOrdo->Connected(); },
                          20000));
  // B sends Y to the waiting list and puts X2 three days later on its line, and saves.
  ASSERT_EQ(FB.Deplanifier({OFDe(FB, y)}), QSet<int>({y}));
  TUnOF* x2ChezB = OFDe(FB, x2);
  const int ligneX2 = x2ChezB->CodeLigne;
  ASSERT_EQ(FB.Planning->PlanifierOF(x2ChezB, ligneX2, x2ChezB->DebutOF() + 3), rpPlanifie);
  ASSERT_TRUE(FB.Planning->SauvegarderPlanning()) << FReponses.Textes().join(" | ").toStdString();
  const qint64 debutX2ParB = DebutEnBase(x2);
  ASSERT_GE(debutX2ParB, 0);
  if (bLibreAuRetour) FB.Module->GestionPostePlanif(true, Tdm5::mppLiberer, false);
  FReponses.Effacer();

  // A comes back.
  FA.Module->IBEvents->Surveiller();
  ASSERT_TRUE(AttendreQue([&] { return !FA.Module->IBEvents->EnAttente(); }, 20000));
  ASSERT_EQ(FReponses.Textes().size(), 1) << FReponses.Textes().join(" | ").toStdString();
  QString message = FReponses.Textes()[0];
  if (bLibreAuRetour) {
    // The right taken back, the save made meanwhile is seen at once.
    EXPECT_EQ(Detenteur(), QString("POSTE-A"));
    EXPECT_TRUE(message.contains(QString::fromUtf8("le poste POSTE-B a enregistré le planning"))) << message.toStdString();
  } else {
    EXPECT_TRUE(message.contains("le poste POSTE-B a pris le droit de planifier")) << message.toStdString();
    FB.Module->GestionPostePlanif(true, Tdm5::mppLiberer, false);
    // The right is free now: A's save takes it, and finds B's save.
    FReponses.Effacer();
    EXPECT_FALSE(FA.Planning->SauvegarderPlanning());
    ASSERT_EQ(FReponses.Textes().size(), 1) << FReponses.Textes().join(" | ").toStdString();
    message = FReponses.Textes()[0];
    EXPECT_TRUE(message.contains(QString::fromUtf8("Le planning n'a pas été enregistré : le poste POSTE-B l'a "
                                                   "enregistré")))
        << message.toStdString();
    EXPECT_EQ(Compte(QStringLiteral("N_POSTE IS NULL AND C_OF = %1").arg(x1)), 0) << "A wrote before it was told";
  }
  // Only the order both moved is named.
  EXPECT_TRUE(message.contains(nomX2)) << message.toStdString();
  EXPECT_FALSE(message.contains(nomX1)) << message.toStdString();

  // A's chart: its own change kept, unsaved; B's two changes as B saved them.
  EXPECT_TRUE(FA.Planning->ModifPlanning());
  ASSERT_NE(OFDe(FA, x1), nullptr);
  EXPECT_EQ(OFDe(FA, x1)->CodeLigne, LigneAttente);
  EXPECT_EQ(OFDe(FA, x2)->CodeLigne, ligneX2);
  EXPECT_EQ(OFDe(FA, y)->CodeLigne, LigneAttente);

  FReponses.Effacer();
  ASSERT_TRUE(FA.Planning->SauvegarderPlanning()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_FALSE(FA.Planning->ModifPlanning());
  // Read back: A's X1 and B's Y wait, X2 stays where B put it, nothing else moved.
  EXPECT_EQ(Compte(QStringLiteral("N_POSTE IS NULL AND C_OF IN (%1, %2)").arg(x1).arg(y)), 2);
  EXPECT_EQ(Compte(QStringLiteral("N_POSTE = %1 AND C_OF = %2").arg(ligneX2).arg(x2)), 1);
  EXPECT_EQ(DebutEnBase(x2), debutX2ParB);
  EXPECT_EQ(ClesEnAttente(), enAttenteAvant + QSet<int>({x1, y}));
}

INSTANTIATE_TEST_SUITE_P(Retour, DroitPlanifServeurApresEnregistrement, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DroitLibre" : "DroitTenuPuisRendu");
                         });

// The server freezes (its process stopped) under a save of the workstation that holds the
// right: the save waits while the application turns and shows the wait; the listener's
// checks, which find the server silent meanwhile, do not cut the save; once the server goes on
// the save ends whole and the right is still this workstation's.
TEST_F(DroitPlanifServeur, ASaveUnderAFrozenServerWaitsInSightAndEndsWholeWhenItGoesOn) {
  TFormAttenteServeur::Installer();
  ASSERT_NO_FATAL_FAILURE(Demarrer(FA, "POSTE-A", 100));
  const QList<TUnOF*> ofs = FA.OFsPlanifies();
  ASSERT_GE(ofs.size(), 10);
  const QSet<int> deplaces = FA.Deplanifier(ofs.mid(0, 10));
  ASSERT_EQ(deplaces.size(), 10);
  ASSERT_EQ(Detenteur(), QString("POSTE-A"));

  TServeurGele gel(TBaseServeur::Dossier());
  // Long enough for the listener to check the server and probe it (DelaiSansPoulsMs, then
  // DelaiSondeMs) while the save waits.
  constexpr int TicsGele = 300;
  int tics = 0, ticsFenetre = 0;
  QString texte;
  bool bAbandonPossible = false;
  QTimer minuterie;
  minuterie.setInterval(50);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    ++tics;
    TFormAttenteServeur* f = TFormAttenteServeur::Courante();
    if (!f || !f->isVisible()) return;
    if (ticsFenetre++ == 0) {
      texte = f->findChild<QLabel*>("LabelAttente")->text();
      bAbandonPossible = f->BoutonAbandonner()->isEnabled();
    }
    if (ticsFenetre >= TicsGele) gel.Reprendre();
  });
  minuterie.start();
  ASSERT_NO_FATAL_FAILURE(gel.Geler());
  const bool bSauve = FA.Planning->SauvegarderPlanning();
  minuterie.stop();
  TAttenteServeur::SetAffichage({});

  EXPECT_FALSE(gel.Gele()) << "the save ended before the server went on";
  ASSERT_TRUE(bSauve) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  // The wait was shown and the loop kept turning through it.
  EXPECT_TRUE(texte.startsWith(TFormAttenteServeur::TexteAttente())) << texte.toStdString();
  EXPECT_TRUE(bAbandonPossible);
  EXPECT_GE(ticsFenetre, TicsGele);
  EXPECT_EQ(TFormAttenteServeur::Courante(), nullptr);
  EXPECT_FALSE(FA.Planning->ModifPlanning());
  // The whole save is in the database, and the right is still held.
  EXPECT_EQ(Compte("N_POSTE IS NULL AND C_OF IN (" + ListeCles(deplaces) + ")"), 10);
  EXPECT_EQ(Detenteur(), QString("POSTE-A"));
  EXPECT_TRUE(FA.Module->GestionPostePlanif(true, Tdm5::mppPrendre, false));
}

// Giving the wait up with its button ends a reload at once with the server's silence told in
// French; the plan on the screen is kept, and the workstation comes back once the server does.
TEST_F(DroitPlanifServeur, AReloadGivenUpWithTheButtonKeepsThePlanAndTheWorkstationComesBack) {
  TFormAttenteServeur::Installer();
  ASSERT_NO_FATAL_FAILURE(Demarrer(FA, "POSTE-A", 100));
  const int avant = FA.Planning->ListeOF().Items().size();
  ASSERT_GT(avant, 0);

  TServeurGele gel(TBaseServeur::Dossier());
  bool bClique = false;
  QTimer minuterie;
  minuterie.setInterval(50);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    TFormAttenteServeur* f = TFormAttenteServeur::Courante();
    if (bClique || !f || !f->isVisible()) return;
    bClique = true;
    QTest::mouseClick(f->BoutonAbandonner(), Qt::LeftButton);
  });
  minuterie.start();
  ASSERT_NO_FATAL_FAILURE(gel.Geler());
  FA.Planning->RechargerOFs(true);
  minuterie.stop();
  TAttenteServeur::SetAffichage({});

  EXPECT_TRUE(bClique);
  EXPECT_TRUE(gel.Gele()) << "the reload waited for the server instead of being given up";
  EXPECT_EQ(TFormAttenteServeur::Courante(), nullptr);
  ASSERT_FALSE(FReponses.Textes().isEmpty());
  EXPECT_TRUE(FReponses.Textes()[0].contains(TConnexion::TexteServeurSansReponse())) << FReponses.Textes()[0].toStdString();
  EXPECT_EQ(FA.Planning->ListeOF().Items().size(), avant);

  FReponses.Effacer();
  gel.Reprendre();
  ASSERT_TRUE(AttendreQue([&] { return !FA.Module->IBEvents->EnAttente() && FA.Module->DBOrdo->Connected(); }, 30000));
  FA.Planning->RechargerOFs(true);
  EXPECT_EQ(FA.Planning->ListeOF().Items().size(), avant);
}

}  // namespace
