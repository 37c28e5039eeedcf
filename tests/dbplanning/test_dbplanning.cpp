// The database chart against a real database made from the program's schema: what a load
// puts in the model, what a save writes, one order read again, the refresh, the progress
// window, and what a lost connection leaves behind.
#include <QLabel>

#include "basedbplanning.h"
#include "base/reponseurscripte.h"
#include "controls/majauge.h"
#include "dbplanning/formchargeplanning.h"

namespace {

using TGenre = TReponseurScripte::TGenre;
// TDateTime counts days, so an hour is a fraction of a day: m + 1 + Heure is Tuesday 01:00 when m
// is Monday 00:00.
constexpr double Minute = DateHeure::UneMinute;
constexpr double Heure = DateHeure::UneHeure;

class DBPlanning : public BaseDBPlanning {
 protected:
  // Cuts the chart's connection from the server side, as a server stopping would.
  void CouperConnexion() {
    // Deleting rows of Firebird's MON$ATTACHMENTS ends those attachments, FCnx among them; only
    // this one is spared, and it is closed right after.
    TConnexion autre;
    TTransaction t;
    Connecter(autre, t);
    Executer(autre, {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});
    autre.Close();
  }
  // Returns the real order behind an item, or null when the key is not loaded.
  TUnOF* OF(TPlanning* p, int cle) {
    TBaseOF* item = p->ChercherOF(cle);
    return item ? item->GetOFReel() : nullptr;
  }
};

// ---- Load -----------------------------------------------------------------------------------

TEST_F(DBPlanning, LoadReadsLinesWithTheirRatesAndNames) {
  auto* p = Creer();
  p->SetActive(true);
  ASSERT_TRUE(p->Active());
  ASSERT_EQ(p->NbLigne(), 2);
  const TUneLigne* alice = p->Ligne(1);
  ASSERT_NE(alice, nullptr);
  EXPECT_EQ(alice->Nom, "Alice");
  EXPECT_DOUBLE_EQ(alice->Cadence, 60.0);  // 3600 s / 60 s a cycle, per hour
  EXPECT_EQ(alice->TypeFrequence, 2);
  // A fresh load is neither modified nor in preparation.
  EXPECT_FALSE(p->ModifPlanning());
  EXPECT_FALSE(p->Preparation());
}

// The calendar gets a Sunday 00:00 slot in front of each line's list, copying that line's last
// slot, so that the week wraps around.
TEST_F(DBPlanning, WeeklyCalendarWrapsWithASunday0000SlotRepeatingTheLastSlotOfEachLine) {
  // Bruno's week starts on Monday 06:00 and ends with a closed Saturday slot; he is also the
  // last line of the view.
  Executer(FCnx, {"DELETE FROM SP_CAL_POSTE",
                  "INSERT INTO SP_CAL_POSTE VALUES (10, 2, 2, 1, '06:00', NULL)",
                  "INSERT INTO SP_CAL_POSTE VALUES (11, 2, 7, 2, '12:00', NULL)",
                  "INSERT INTO SP_CAL_POSTE VALUES (12, 1, 3, 1, '08:00', NULL)"});
  auto* p = Creer();
  p->SetActive(true);
  // Both lines get the wrap slot, Alice too, although her only row is day 3 at 08:00.
  for (int ligne : {1, 2}) {
    const auto& creneaux = p->Ligne(ligne)->Calendrier().Creneaux;
    ASSERT_GE(creneaux.size(), 2) << ligne;
    const auto& wrap = creneaux.front();
    const auto& dernier = creneaux.back();
    EXPECT_EQ(wrap.C_JOUR, 1) << ligne;
    EXPECT_DOUBLE_EQ(wrap.H_DEBUT, 0.0) << ligne;
    EXPECT_EQ(wrap.C_ETAT_CAL, dernier.C_ETAT_CAL) << ligne;
    EXPECT_EQ(wrap.EFFICACITE, dernier.EFFICACITE) << ligne;
    EXPECT_EQ(wrap.COULEUR, dernier.COULEUR) << ligne;
    EXPECT_EQ(wrap.MOTIF, dernier.MOTIF) << ligne;
  }
  const auto& bruno = p->Ligne(2)->Calendrier().Creneaux;
  // Bruno has the wrap slot plus his two rows, with the Monday row second.
  ASSERT_EQ(bruno.size(), 3);
  EXPECT_EQ(bruno[1].C_JOUR, 2);
  EXPECT_NEAR(bruno[1].H_DEBUT, 6 * Heure, 1e-9);
  EXPECT_EQ(bruno.front().C_ETAT_CAL, 2);  // Saturday's closed slot carried to Sunday
  EXPECT_TRUE(p->MotifDefini(2));
}

TEST_F(DBPlanning, SpecialPeriodsAreReadInViewOrder) {
  Executer(FCnx, {QStringLiteral("INSERT INTO SP_CAL_PART_POSTE VALUES (1, 1, %1, %2, 2, NULL)")
                      .arg(Horodatage(Lundi() + 1), Horodatage(Lundi() + 2))});
  auto* p = Creer();
  p->SetActive(true);
  const auto& periodes = p->Ligne(1)->Calendrier().Periodes;
  ASSERT_EQ(periodes.size(), 1);
  EXPECT_NEAR(periodes[0].DH_DEBUT, Lundi() + 1, 1e-9);
  EXPECT_EQ(periodes[0].EFFICACITE, 0);
  EXPECT_TRUE(p->Ligne(2)->Calendrier().Periodes.isEmpty());
}

// The reading rules of the orders, one case per order.
TEST_F(DBPlanning, OrdersFollowTheReadingRules) {
  const TDateTime m = Lundi();
  AjouterOF(1, "ATTENTE", 0, 0, 0, 0);                        // no line
  AjouterOF(2, "SANSDATE", 1, 1, 0, 0);                       // a line but no start
  AjouterOF(3, "PASSE", 2, 1, m - 3, m - 3 + Heure);          // not started, in the past
  AjouterOF(4, "ENCOURS", 1, 3, m - 2, m - 2 + 3 * Heure);    // in progress, keeps its start
  AjouterOF(5, "PREMIER", 1, 1, m + 1, m + 1 + Heure);
  AjouterOF(6, "CHEVAUCHE", 1, 1, m + 1 + 0.5 * Heure, m + 1 + 1.5 * Heure);
  auto* p = Creer();
  p->SetActive(true);
  // All six orders load, whether they wait or sit on a line.
  ASSERT_EQ(p->NbOF(), 6);
  EXPECT_EQ(OF(p, 1)->CodeLigne, LigneAttente);
  EXPECT_EQ(OF(p, 2)->CodeLigne, LigneAttente);
  EXPECT_EQ(OF(p, 2)->DebutOF(), 0);
  EXPECT_EQ(OF(p, 3)->CodeLigne, 2);
  // A not-started order in the past is moved up to now, which is Monday 00:00 as set by Creer.
  EXPECT_NEAR(OF(p, 3)->DebutOF(), m, 1e-6);
  EXPECT_NEAR(OF(p, 4)->DebutOF(), m - 2, 1e-6);
  EXPECT_EQ(OF(p, 4)->Rang, 0);
  EXPECT_NEAR(OF(p, 5)->DebutOF(), m + 1, 1e-6);
  // CHEVAUCHE is stored half an hour into PREMIER, but after the load it starts at PREMIER's end.
  EXPECT_NEAR(OF(p, 6)->DebutOF(), OF(p, 5)->FinOF(), 1e-6);
  EXPECT_EQ(OF(p, 6)->TypeFrequenceOF, 2);
  EXPECT_EQ(OF(p, 6)->CouleurCadreOF(), clNone);  // validated
  EXPECT_EQ(OF(p, 6)->Couleur1, 0xFFFFFFu);       // no client colour: white
}

// Records the overlap hook.
class TChevauchements : public TDBPlanningTest {
 public:
  // Keys of the orders the hook was called for, in call order.
  QList<int> Cles;
  void ChevauchementOF(TUnOF* xOF, int iCodeLigne) override { Cles << xOF->CleOF; }
};

// Only B, stored 30 minutes into A's two hours and not started, fires the hook; C starts a day
// later.
TEST_F(DBPlanning, OverlapHookOnlyForANotStartedOrderStoredBeforeTheEndOfThePrevious) {
  const TDateTime m = Lundi();
  AjouterOF(1, "A", 1, 1, m + 1, m + 1 + 2 * Heure);
  AjouterOF(2, "B", 1, 1, m + 1 + 0.5 * Heure, m + 1 + 3 * Heure);  // stored inside A
  AjouterOF(3, "C", 1, 1, m + 2, m + 2 + Heure);                 // well after B
  auto* p = Creer<TChevauchements>();
  p->SetActive(true);
  EXPECT_EQ(p->Cles, QList<int>{2});
}

TEST_F(DBPlanning, StartedOrdersOfALineTakeSubRowsInRowOrder) {
  const TDateTime m = Lundi();
  AjouterOF(1, "P", 1, 4, m - 1, m + 1);
  AjouterOF(2, "Q", 1, 3, m - 1, m + 1);
  AjouterOF(3, "R", 2, 2, m - 1, m + 1);
  auto* p = Creer();
  p->SetActive(true);
  EXPECT_EQ(OF(p, 1)->Rang, 0);
  EXPECT_EQ(OF(p, 2)->Rang, 1);
  EXPECT_EQ(OF(p, 3)->Rang, 0);  // counter starts again on each line
}

// ---- Save -----------------------------------------------------------------------------------

TEST_F(DBPlanning, ASavedPlanIsWhatAnotherConnectionReads) {
  AjouterOF(1, "ATTENTE", 0, 0, 0, 0);
  AjouterOF(2, "RETIRE", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer();
  p->SetActive(true);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 2, Lundi() + 3), rpPlanifie);
  ASSERT_EQ(p->PlanifierOF(OF(p, 2), LigneAttente, 0), rpPlanifie);
  ASSERT_TRUE(p->ModifPlanning());
  const TDateTime debut = OF(p, 1)->DebutOF();
  TReponseurScripte reponses;
  EXPECT_TRUE(p->SauvegarderPlanning());
  EXPECT_TRUE(reponses.Messages().isEmpty()) << reponses.Textes().join("|").toStdString();
  EXPECT_FALSE(p->ModifPlanning());
  // These are read through another connection, so they are committed values; a null column reads
  // as an invalid QVariant.
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").toInt(), 2);
  EXPECT_EQ(ValeurAilleurs("SELECT C_ETAT_OF FROM SP_OF WHERE C_OF = 1").toInt(), 1);
  EXPECT_NEAR(ValeurAilleurs("SELECT DHD_OF FROM SP_OF WHERE C_OF = 1").toDouble(), debut, 1e-5);
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").isValid());
  EXPECT_FALSE(ValeurAilleurs("SELECT DHD_OF FROM SP_OF WHERE C_OF = 2").isValid());
}

// A save writes the orders changed since they were read or last written, and only those:
// what another connection wrote meanwhile into the others stays as it was written.
TEST_F(DBPlanning, ASaveWritesOnlyTheOrdersChangedSinceTheyWereReadOrWritten) {
  // Between load and save, orders 2 and 3 are changed in SP_OF directly, outside the chart, while
  // the chart moves only order 1.
  AjouterOF(1, "DEPLACE", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  AjouterOF(2, "AUTRE", 2, 1, Lundi() + 2, Lundi() + 2 + Heure);
  AjouterOF(3, "ATTEND", 0, 0, 0, 0);
  auto* p = Creer();
  p->SetActive(true);
  const auto renvoyerEnAttente = [this](int cle) {
    Executer(FCnx, {QStringLiteral("UPDATE SP_OF SET N_POSTE = NULL, DHD_OF = NULL, DHD_PROD = NULL, "
                                   "DHF_PROD = NULL, DHF_OF = NULL, C_ETAT_OF = 0 WHERE C_OF = %1")
                        .arg(cle)});
  };
  const auto planifierAilleurs = [this](int cle) {
    Executer(FCnx, {QStringLiteral("UPDATE SP_OF SET N_POSTE = 1, DHD_OF = %2, DHD_PROD = %2, DHF_PROD = %2, "
                                   "DHF_OF = %2, C_ETAT_OF = 1 WHERE C_OF = %1")
                        .arg(cle)
                        .arg(Horodatage(Lundi() + 4))});
  };
  renvoyerEnAttente(2);
  planifierAilleurs(3);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 2, Lundi() + 3), rpPlanifie);
  TReponseurScripte reponses;
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").toInt(), 2);
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").isValid());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 3").toInt(), 1);

  // Written once, an order is not written again until it changes here.
  renvoyerEnAttente(1);
  // Forcing the flag makes a save with no order changed here, so order 1, sent back to waiting
  // elsewhere, is not rewritten.
  p->SetModifPlanning(true);
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").isValid());
  // Moved again here, order 1 is written by the next save.
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 1, Lundi() + 3), rpPlanifie);
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").toInt(), 1);
  EXPECT_TRUE(reponses.Messages().isEmpty()) << reponses.Textes().join("|").toStdString();
}

// A start 20 * 365 days away is saved as today plus 3650 days, in all four date columns.
TEST_F(DBPlanning, SavedDatesAreCappedTenYearsFromToday) {
  AjouterOF(1, "LOIN", 1, 1, Lundi(), Lundi() + Heure);
  auto* p = Creer();
  p->SetActive(true);
  const TDateTime loin = DateHeure::Aujourdhui() + 20 * 365;
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 1, loin), rpPlanifie);
  EXPECT_TRUE(p->SauvegarderPlanning());
  // The cap counts from the real today, not from Lundi().
  const TDateTime plafond = DateHeure::Aujourdhui() + 3650;
  for (const char* colonne : {"DHD_OF", "DHD_PROD", "DHF_PROD", "DHF_OF"})
    EXPECT_NEAR(ValeurAilleurs(QStringLiteral("SELECT %1 FROM SP_OF WHERE C_OF = 1")
                                   .arg(QLatin1String(colonne)))
                    .toDouble(),
                plafond, 1e-5)
        << colonne;
}

// Mend: one order the database refuses no longer makes the save look complete.
TEST_F(DBPlanning, AnOrderTheDatabaseRefusesStaysToSaveWhileTheOthersAreCommitted) {
  AjouterOF(1, "BON", 0, 0, 0, 0);
  AjouterOF(2, "REFUSE", 0, 0, 0, 0);
  auto* p = Creer();
  p->SetActive(true);
  // A line the chart holds but the database does not know: SP_PLANIFIER refuses it.
  p->AjouterLigne(99, QStringLiteral("Fantôme"), 1, 2);
  p->AjouterCalendrier(99, 1, 0, 100, 0, 0, 1);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 1, Lundi() + 1), rpPlanifie);
  ASSERT_EQ(p->PlanifierOF(OF(p, 2), 99, Lundi() + 1), rpPlanifie);
  TReponseurScripte reponses;
  // The save returns false yet commits order 1; the refused order keeps the plan modified.
  EXPECT_FALSE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").toInt(), 1);
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").isValid());
  EXPECT_TRUE(p->ModifPlanning());
  const QStringList erreurs = reponses.Textes(TGenre::Erreur);
  // One message gathers the refused orders: a count, then for each order its number, the function
  // and the database's text.
  ASSERT_EQ(erreurs.size(), 1);
  EXPECT_TRUE(erreurs[0].startsWith("1 OF n'a pas été sauvegardé :")) << erreurs[0].toStdString();
  EXPECT_TRUE(erreurs[0].contains(
      "Erreur Exception sur l'OF REFUSE\n\rFonction XSauvegarderPlanningOF(xOF)\n\r"));
  EXPECT_TRUE(erreurs[0].contains("Poste inconnu"));

  // Once the line exists the next save writes the order that failed.
  Executer(FCnx, {"INSERT INTO SP_POSTE (N_POSTE, LIB_POSTE) VALUES (99, 'Fantôme')"});
  // Clears the earlier messages so that the next check sees only this save's.
  reponses.Effacer();
  EXPECT_TRUE(p->SauvegarderPlanning());
  EXPECT_TRUE(reponses.Messages().isEmpty());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").toInt(), 99);
  EXPECT_FALSE(p->ModifPlanning());
}

// Mend: an order waiting only because its line was not read keeps its stored plan.
TEST_F(DBPlanning, AnOrderOnALineNotReadIsNotUnplannedBySave) {
  AjouterOF(1, "ALICE", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  AjouterOF(2, "BRUNO", 2, 1, Lundi() + 1, Lundi() + 1 + Heure);
  AjouterOF(3, "DEPLACE", 2, 1, Lundi() + 2, Lundi() + 2 + Heure);
  auto* p = Creer();
  // The query is replaced before SetActive so that the load uses it.
  qobject_cast<TRequete*>(p->TableLignes())
      ->SetSQL("select N_POSTE, LIB_POSTE, CAD_INST, TYPE_FREQUENCE from SP_VUEPOSTE_PLANNING "
               "where N_POSTE = 1 order by N_POSTE");
  p->SetActive(true);
  ASSERT_EQ(OF(p, 2)->CodeLigne, LigneAttente);
  // The planner places one of them himself: that one is his choice and is saved.
  ASSERT_EQ(p->PlanifierOF(OF(p, 3), 1, Lundi() + 3), rpPlanifie);
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").toInt(), 2);
  EXPECT_EQ(ValeurAilleurs("SELECT C_ETAT_OF FROM SP_OF WHERE C_OF = 2").toInt(), 1);
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 3").toInt(), 1);
}

// ---- Lost connection ------------------------------------------------------------------------

TEST_F(DBPlanning, ConnectionLostBeforeTheLoadLeavesNoPlan) {
  // The cut comes after Creer but before the load, so the first read, of the lines, fails.
  AjouterOF(1, "A", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer();
  CouperConnexion();
  TReponseurScripte reponses;
  p->SetActive(true);
  const QStringList erreurs = reponses.Textes(TGenre::Erreur);
  ASSERT_EQ(erreurs.size(), 1) << erreurs.join("|").toStdString();
  // The message names the failing step; the chart ends inactive, empty and marked as not fully
  // loaded.
  EXPECT_TRUE(erreurs[0].startsWith("Erreur dans ChargerLignes : \n\r"));
  EXPECT_FALSE(p->Active());
  EXPECT_FALSE(p->ChargementComplet());
  EXPECT_EQ(p->NbLigne(), 0);
  EXPECT_EQ(p->NbOF(), 0);
}

TEST_F(DBPlanning, ConnectionLostWhileReadingOrdersShowsNoHalfPlan) {
  for (int i = 1; i <= 5; ++i) AjouterOF(i, "X", 1, 1, Lundi() + i, Lundi() + i + Heure);
  auto* p = Creer();
  // With the application active, InfoChargement calls OnChargementPlanning, and the cut is made
  // from there at the order step.
  p->bApplicationActive = true;
  p->OnChargementPlanning = [this](TDBPlanning*, int iQuoi, int, int) {
    if (iQuoi == ecOFs) CouperConnexion();
  };
  TReponseurScripte reponses;
  p->SetActive(true);
  const QStringList erreurs = reponses.Textes(TGenre::Erreur);
  ASSERT_EQ(erreurs.size(), 1) << erreurs.join("|").toStdString();
  EXPECT_TRUE(erreurs[0].startsWith("Erreur dans ChargementOFs : \n\r"));
  EXPECT_FALSE(p->Active());
  // The lines read before the cut are dropped too, so no half plan remains.
  EXPECT_EQ(p->NbOF(), 0);
  EXPECT_EQ(p->NbLigne(), 0);
  EXPECT_EQ(p->FormChargement(), nullptr);  // the progress window went away
}

TEST_F(DBPlanning, ConnectionLostWhileSavingWritesNothingAndKeepsTheChanges) {
  AjouterOF(1, "A", 0, 0, 0, 0);
  AjouterOF(2, "B", 0, 0, 0, 0);
  auto* p = Creer();
  p->SetActive(true);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 1, Lundi() + 1), rpPlanifie);
  ASSERT_EQ(p->PlanifierOF(OF(p, 2), 2, Lundi() + 1), rpPlanifie);
  // Both orders are placed here, then the connection is cut before the save.
  CouperConnexion();
  TReponseurScripte reponses;
  EXPECT_FALSE(p->SauvegarderPlanning());
  const QStringList erreurs = reponses.Textes(TGenre::Erreur);
  ASSERT_EQ(erreurs.size(), 1) << erreurs.join("|").toStdString();
  EXPECT_TRUE(erreurs[0].startsWith("Erreur dans SauvegarderPlanning : \n\r"));
  // Nothing reached the database, and the changes are still pending in the chart.
  EXPECT_TRUE(p->ModifPlanning());
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").isValid());
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 2").isValid());
}

// A save whose last step fails after the orders were written: nothing of it may wait in the
// planning transaction for the window's next commit (closing the window commits it).
TEST_F(DBPlanning, ASaveFailingAfterItsWritesLeavesNothingForALaterCommit) {
  // Throwing from the step after the writes makes the whole save fail.
  struct TApresEchoue : TDBPlanningTest {
    void ApresSauvegarde() override { throw EErreur(QStringLiteral("fin refusée")); }
  };
  AjouterOF(1, "A", 0, 0, 0, 0);
  auto* p = Creer<TApresEchoue>();
  p->SetActive(true);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 1, Lundi() + 1), rpPlanifie);
  TReponseurScripte reponses;
  EXPECT_FALSE(p->SauvegarderPlanning());
  // The exception's text follows the step prefix in the single error.
  EXPECT_EQ(reponses.Textes(TGenre::Erreur),
            QStringList{QStringLiteral("Erreur dans SauvegarderPlanning : \n\rfin refusée")});
  EXPECT_TRUE(p->ModifPlanning());
  // The owner of the transaction commits whatever it holds.
  if (FTrans.InTransaction()) FTrans.Commit();
  // Even after that commit, order 1 has no line: the failed save's writes were not left in FTrans.
  EXPECT_FALSE(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 1").isValid());
}

// ---- One order, refresh ---------------------------------------------------------------------

TEST(TexteFiltreCleOF, KeyFilterInsertedAsTheRowsExpect) {
  // The key filter goes before ORDER BY, or in front of an existing condition joined with and, or
  // at the end; the double spaces are part of the expected text, and text with nothing before
  // ORDER BY is unchanged.
  struct Cas {
    const char* avant;
    const char* apres;
  } cas[] = {
      {"select * from V order by n_poste", "select * from V  where c_of=12 order by n_poste"},
      {"select * from V where a=1 order by b", "select * from V where c_of=12 and  a=1 order by b"},
      {"select * from V WHERE a=1", "select * from V WHERE c_of=12 and  a=1"},
      {"select * from V", "select * from V where c_of=12"},
      {"order by x", "order by x"},  // nothing in front of the insertion point
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TDBPlanning::TexteFiltreCleOF(QString::fromUtf8(c.avant), 12), QString::fromUtf8(c.apres))
        << c.avant;
}

// ChargerOFs with a key reads that one order again and leaves the orders query's text as it found
// it, as the SQL check below shows.
TEST_F(DBPlanning, OneOrderReadAgainFollowsTheDatabase) {
  AjouterOF(1, "PARTI", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  AjouterOF(2, "ATTENTE", 0, 0, 0, 0);
  auto* p = Creer();
  p->SetActive(true);
  const QString texte = qobject_cast<TRequete*>(p->TableOFs())->SQL();
  int planifs = 0;
  // Counts replanning runs: one per ChargerOFs call here, three in all.
  p->OnPlanif = [&](TPlanningMoteur*) { ++planifs; };
  TReponseurScripte reponses;

  // Finished elsewhere: it leaves the chart; the waiting one too.
  Executer(FCnx, {"UPDATE SP_OF SET C_ETAT_OF = 5 WHERE C_OF IN (1, 2)"});
  // State 5 takes both orders out of the chart, the waiting one included.
  p->ChargerOFs(1);
  p->ChargerOFs(2);
  EXPECT_EQ(p->ChercherOF(1), nullptr);
  EXPECT_EQ(p->ChercherOF(2), nullptr);

  // Made elsewhere on a line: it arrives in the waiting list.
  AjouterOF(3, "NOUVEAU", 2, 1, Lundi() + 2, Lundi() + 2 + Heure);
  p->ChargerOFs(3);
  ASSERT_NE(OF(p, 3), nullptr);
  EXPECT_EQ(OF(p, 3)->CodeLigne, LigneAttente);
  EXPECT_EQ(OF(p, 3)->NumeroOF, "NOUVEAU");
  EXPECT_EQ(qobject_cast<TRequete*>(p->TableOFs())->SQL(), texte);
  EXPECT_EQ(planifs, 3);
  EXPECT_TRUE(reponses.Messages().isEmpty()) << reponses.Textes().join("|").toStdString();

  // ... and a save leaves its stored plan alone until the planner places it.
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT N_POSTE FROM SP_OF WHERE C_OF = 3").toInt(), 2);
}

// B is added after the load; a full refresh reads it and drops A's unsaved move.
TEST_F(DBPlanning, FullRefreshReadsTheOrdersAgain) {
  AjouterOF(1, "A", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer();
  p->SetActive(true);
  AjouterOF(2, "B", 2, 1, Lundi() + 1, Lundi() + 1 + Heure);
  ASSERT_EQ(p->PlanifierOF(OF(p, 1), 2, Lundi() + 3), rpPlanifie);
  p->RechargerOFs(true);
  EXPECT_EQ(p->NbOF(), 2);
  EXPECT_EQ(OF(p, 1)->CodeLigne, 1);  // the unsaved move is gone
  EXPECT_FALSE(p->ModifPlanning());
}

TEST_F(DBPlanning, IncrementalRefreshWithoutUpdateViewOnlyBeeps) {
  AjouterOF(1, "A", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer();
  p->SetActive(true);
  // Without the update dataset, an incremental refresh only beeps once and keeps the orders.
  p->SetTableOFsMAJ(nullptr);
  TReponseurScripte reponses;
  p->RechargerOFs(false);
  EXPECT_EQ(reponses.NbBips(), 1);
  EXPECT_EQ(p->NbOF(), 1);
}

// Destroying FJeux, the owner passed to CreerJeuxParDefaut, clears the chart's dataset pointers,
// and activation then succeeds with nothing to read.
TEST_F(DBPlanning, DestroyedDatasetsAreForgotten) {
  auto* p = Creer();
  ASSERT_NE(p->TableOFs(), nullptr);
  FJeux.reset();
  EXPECT_EQ(p->TableOFs(), nullptr);
  EXPECT_EQ(p->ProcPlannifier(), nullptr);
  p->SetActive(true);  // nothing to read, nothing to fail
  EXPECT_TRUE(p->Active());
}

// ---- Progress -------------------------------------------------------------------------------

TEST(RegleRafraichissement, WholeWindowEvery200MsGaugeOnlyAtQuarterMarks) {
  using R = TRegleRafraichissement;
  // Arguments are old step, new step, total and milliseconds elapsed. At 200 ms or more the whole
  // window repaints. Otherwise only the gauge is redrawn when the new step enters a further
  // quarter, except on reaching the total: 24→25 and 74→80 of 100 do, while 25→26, 99→100 and 0→3
  // of 3 give nothing.
  struct Cas {
    int ancienne, nouvelle, total;
    qint64 ecoule;
    R::TAction attendu;
  } cas[] = {
      {10, 11, 100, 250, R::raFenetre}, {10, 11, 100, 200, R::raFenetre},
      {10, 11, 100, 199, R::raRien},    {24, 25, 100, 10, R::raJauge},
      {25, 26, 100, 10, R::raRien},     {49, 50, 100, 10, R::raJauge},
      {74, 80, 100, 10, R::raJauge},    {99, 100, 100, 10, R::raRien},
      {0, 3, 3, 10, R::raRien},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(R::Decider(c.ancienne, c.nouvelle, c.total, c.ecoule), c.attendu)
        << c.ancienne << "->" << c.nouvelle << "/" << c.total << " after " << c.ecoule;
}

TEST_F(DBPlanning, ProgressWindowShowsEachStepAndGoesAwayAfterTheLoad) {
  for (int i = 1; i <= 8; ++i) AjouterOF(i, "X", 1 + i % 2, 1, Lundi() + i, Lundi() + i + Heure);
  auto* p = Creer();
  p->bApplicationActive = true;
  QStringList libelles;
  QList<int> etapes;
  bool creee = false;
  p->OnCreateForm = [&](TDBPlanning*, const QMetaObject* classe, QWidget* f) {
    creee = classe == &TFormChargePlanning::staticMetaObject && f;
  };
  p->OnChargementPlanning = [&](TDBPlanning* s, int iQuoi, int, int) {
    etapes << iQuoi;
    // Labels are read only while the window exists and for non-negative steps.
    if (s->FormChargement() && iQuoi >= 0) libelles << s->FormChargement()->LabelQuoi()->text();
  };
  p->SetActive(true);
  EXPECT_TRUE(creee);
  EXPECT_EQ(p->FormChargement(), nullptr);
  EXPECT_EQ(etapes.first(), ecLignes);
  EXPECT_EQ(etapes.last(), ecFermer);
  EXPECT_EQ(etapes.count(ecPosition), 8);
  for (const char* texte : {"Lecture des lignes ...", "Lecture du calendrier ...",
                            "Lecture des OFs ...", "Tri des OFs en attente ..."})
    EXPECT_TRUE(libelles.contains(QString::fromUtf8(texte))) << texte;
}

// While the application is inactive or progress is off, InfoChargement returns false and calls
// nothing; once both allow it, ecAutre creates the window labelled autre.
TEST_F(DBPlanning, NoProgressWhenTheApplicationIsNotActiveOrProgressIsOff) {
  auto* p = Creer();
  int evenements = 0;
  p->OnChargementPlanning = [&](TDBPlanning*, int iQuoi, int, int) {
    if (iQuoi != ecFermer) ++evenements;
  };
  EXPECT_FALSE(p->InfoChargement(ecLignes, 0, 0));
  EXPECT_EQ(p->FormChargement(), nullptr);
  p->bApplicationActive = true;
  p->SetAfficherInfoChargement(false);
  EXPECT_FALSE(p->InfoChargement(ecLignes, 0, 0));
  EXPECT_EQ(evenements, 0);
  p->SetAfficherInfoChargement(true);
  EXPECT_TRUE(p->InfoChargement(ecAutre, 0, 0));
  ASSERT_NE(p->FormChargement(), nullptr);
  EXPECT_EQ(p->FormChargement()->LabelQuoi()->text(), "autre");
  EXPECT_EQ(p->FormChargement()->windowTitle(), "Planning");
  // A position of -1 hides the gauge, and 5 of 10 shows it with maximum 10.
  EXPECT_TRUE(p->InfoChargement(ecPosition, -1, 0));
  EXPECT_FALSE(p->FormChargement()->Jauge()->isVisibleTo(p->FormChargement()));
  EXPECT_TRUE(p->InfoChargement(ecPosition, 5, 10));
  EXPECT_TRUE(p->FormChargement()->Jauge()->isVisibleTo(p->FormChargement()));
  EXPECT_EQ(p->FormChargement()->Jauge()->Max(), 10);
  EXPECT_EQ(p->FormChargement()->Jauge()->Position(), 5);
  // ecFermer removes the progress window.
  p->InfoChargement(ecFermer, 0, 0);
  EXPECT_EQ(p->FormChargement(), nullptr);
}

}  // namespace
