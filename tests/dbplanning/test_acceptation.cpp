// What a planner does on a new installation: the demonstration database, the plan loaded
// with its people, calendars and orders, an order taken from the waiting list and placed,
// the plan saved, and another workstation finding the order's dates.
#include "basedbplanning.h"
#include "base/reponseurscripte.h"

namespace {

TEST(Acceptation, DemoPlanLoadedOneWaitingOrderPlacedSavedAndReadElsewhere) {
  ApplicationGraphique();
  QTemporaryDir dir;
  const QString chemin = dir.filePath("Dorvanel.gdb");
  // The test expects a database to be created at this fresh temporary path, so it starts as a new
  // installation would.
  ASSERT_TRUE(CreationBase::CreerSiAbsente(chemin, ParamsTest(), true));
  TConnexion cnx;
  TTransaction trans;
  cnx.SetDatabaseName(chemin);
  cnx.SetParams(ParamsTest());
  cnx.Open();
  trans.SetDefaultDatabase(&cnx);
  // The same transaction settings as the planning fixtures: read committed, record versions, no
  // wait on locks.
  trans.SetParams({"read_committed", "rec_version", "nowait"});
  QObject jeux;
  // Collects every message the chart would show; an empty list means that the load and the save
  // raised nothing.
  TReponseurScripte reponses;
  {
    // The inner scope ends the chart before cnx closes, since the chart works through that
    // connection and transaction.
    TZephonTest planning;
    planning.resize(1000, 600);
    planning.CreerJeuxParDefaut(&cnx, &trans, &jeux);
    // Now is the real clock here, so the placement date below is counted from today.
    planning.SetMaintenant(DateHeure::Maintenant());
    planning.SetActive(true);
    ASSERT_TRUE(planning.Active());
    EXPECT_TRUE(reponses.Messages().isEmpty()) << reponses.Textes().join("|").toStdString();
    ASSERT_GT(planning.NbLigne(), 0);
    EXPECT_GT(planning.NbOF(), 0);
    for (int i = 0; i < planning.NbLigne(); ++i)
      EXPECT_FALSE(planning.LigneIndex(i)->Calendrier().Creneaux.isEmpty()) << i;

    // Keeps the last non-trial waiting order that is still unplanned; dynamic_cast skips items
    // whose real order is not a TUnOfZephon.
    TUnOfZephon* attente = nullptr;
    for (TBaseOF* item : planning.ListeOF().Attente()) {
      auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel());
      if (of && !of->EstEssai && of->EtatOF == eoPasPlannifie) attente = of;
    }
    ASSERT_NE(attente, nullptr) << "the demo has no waiting order";
    const int ligne = planning.CodeLigneIndex(0);
    ASSERT_EQ(planning.PlanifierOF(attente, ligne, DateHeure::Aujourdhui() + 2), rpPlanifie);
    ASSERT_EQ(attente->CodeLigne, ligne);
    const int cle = attente->CleOF;
    // Kept before the save to compare with what the other connection reads.
    const TDateTime debut = attente->DebutOF(), fin = attente->FinOF();
    ASSERT_TRUE(planning.ModifPlanning());
    ASSERT_TRUE(planning.SauvegarderPlanning());
    EXPECT_TRUE(reponses.Messages().isEmpty()) << reponses.Textes().join("|").toStdString();

    // A separate connection with its own transaction sees only what the save committed.
    TConnexion autre;
    TTransaction t;
    autre.SetDatabaseName(chemin);
    autre.SetParams(ParamsTest());
    autre.Open();
    t.SetDefaultDatabase(&autre);
    TRequete q;
    q.SetDatabase(&autre);
    q.SetTransaction(&t);
    q.SetSQL("SELECT N_POSTE, DHD_OF, DHF_OF, C_ETAT_OF FROM SP_OF WHERE C_OF = :C");
    q.ParamByName("C").SetAsInteger(cle);
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.Fields(0).AsInteger(), ligne);
    // A tolerance of 1e-5 day is under a second, to allow for the timestamp's round trip.
    EXPECT_NEAR(q.Fields(1).AsDateTime(), debut, 1e-5);
    EXPECT_NEAR(q.Fields(2).AsDateTime(), fin, 1e-5);
    EXPECT_EQ(q.Fields(3).AsInteger(), eoPlannifie);
    q.Close();
    t.Commit();
    autre.Close();
    planning.SetActive(false);
  }
  cnx.Close();
}

}  // namespace
