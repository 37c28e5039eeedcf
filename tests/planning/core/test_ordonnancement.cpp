// Dates of an order on its line, chaining, placement with its events and hooks, packing,
// the automatic range and the refusal of drops before started orders.

#include <QTemporaryDir>
#include <limits>

#include "fixture.h"
#include "base/trace.h"

using namespace fixture;

namespace {

// Ghosts resolve through GetOFReel to their real order, so every log line names an order number; a
// null item is written as "nil" instead of being dereferenced.
QString Num(const TBaseOF* x) { return x ? x->GetOFReel()->NumeroOF : QStringLiteral("nil"); }

// A planning that writes down every hook the engine calls.
class PlanningEspion : public TPlanningMoteur {
 public:
  // Each overridden hook appends one entry in call order, so tests can compare the exact sequence
  // of engine callbacks.
  QStringList journal;
  // Used only when a predecessor is given, so the first order on a line never gets one; tests set
  // it to one hour or to a negative half day.
  TDateTime preparation = 0;  // preparation needed after a predecessor
  bool verrouDistinct = false;

  // Logged before anything moves, with the item and its target line.
  void AvantPlanification(TBaseOF* x, int l) override {
    journal << QStringLiteral("AvantPlanification %1 %2").arg(Num(x)).arg(l);
  }
  void AvantChangementLigne(TBaseOF* x, int l) override {
    journal << QStringLiteral("AvantChangementLigne %1 %2").arg(Num(x)).arg(l);
  }
  void ApresPlanification(TBaseOF* x, int l, TDateTime) override {
    journal << QStringLiteral("ApresPlanification %1 %2").arg(Num(x)).arg(l);
  }
  // Logs line, order and mode, then returns 0. The journals below show mode 1 for the predecessor,
  // 2 for the placed order and 0 for a follower; RecalculerTempsLigne passes 2 for every order.
  int RecalculerTempsUnOF(int l, TUnOF* x, int mode) override {
    journal << QStringLiteral("RecalculerTempsUnOF %1 %2 %3").arg(l).arg(Num(x)).arg(mode);
    return 0;
  }
  TDateTime DureePreparationOF(TBaseOF* prec, TBaseOF*, int) override {
    return prec ? preparation : 0;
  }
  // Expected journals end with this entry, after ApresPlanification.
  void AttenteOnPlanif() override { journal << QStringLiteral("Attente.OnPlanif"); }
};

// Orders that are locked without being in production, as a customer variant may have them.
class OFVerrouille : public TUnOF {
 public:
  // With these overrides an order in preparation counts as locked but not started. A drop before
  // it then reaches the confirmation path instead of the outright refusal.
  bool EnCours() const override { return EtatOF >= eoEnCours; }
  bool Verrouille() const override { return EtatOF >= eoEnPreparation; }
};
// Orders built through this factory carry the locking rules above.
class PlanningVerrous : public TPlanningMoteur {
 public:
  TUnOF* CreerOF() override { return new OFVerrouille; }
};

class Ordonnancement : public PlanningTest {};
// Placement runs against the spy, so its journal and preparation can be read and set; Depot runs
// against the locking planning.
class Placement : public PlanningTestDe<PlanningEspion> {};
class Depot : public PlanningTestDe<PlanningVerrous> {};

// One row per order state: the dates before computing, the last report, quantity and pieces done,
// preparation and finalisation, "now", the start passed in, and the four expected dates.
struct CasCalcul {
  const char* nom;
  std::uint8_t etat;
  TDateTime debutOF, debutProd, finProd;  // before the computation
  TDateTime pointage;
  int quantite, realise;
  double prep, fin;
  TDateTime maintenant;
  TDateTime debut;  // argument
  // expected
  TDateTime aDebutOF, aDebutProd, aFinProd, aFinOF;
};

class CalculerOF : public ::testing::TestWithParam<CasCalcul> {};

TEST_P(CalculerOF, DonneLesQuatreDates) {
  const CasCalcul& c = GetParam();
  TReponseurScripte messages;
  TPlanningMoteur p;
  // Cadence 1 with unit 2 gives one piece an hour. The same unit at cadence 60 turns 120 pieces
  // into 120/(60·24) days, which is two hours.
  p.AjouterLigne(1, "L", 1, 2);  // one piece an hour
  SemaineDeuxEquipes(p, 1);
  p.SetMaintenant(c.maintenant);
  TUnOF* of = p.CreerOF();
  of->EtatOF = c.etat;
  of->SetDebutOF(c.debutOF);
  of->SetDebutProduction(c.debutProd);
  of->SetFinProduction(c.finProd);
  of->SetDatePointage(c.pointage);
  of->SetQuantite(c.quantite);
  of->QtRealise = c.realise;
  of->DureePreparation = c.prep;
  of->DureeFinalisation = c.fin;
  // In bulk loading AjouterOF keeps the given dates. CalculerOF is then the only computation whose
  // result is checked.
  p.SetPreparation(true);
  p.AjouterOF(of, 1);
  p.CalculerOF(1, of, true, c.debut);
  // The messages print dates as text, so a failure shows the wrong hour rather than a raw day
  // fraction.
  EXPECT_NEAR(of->DebutOF(), c.aDebutOF, Ms) << FormatDateHeureSecondes(of->DebutOF()).toStdString();
  EXPECT_NEAR(of->DebutProduction(), c.aDebutProd, Ms)
      << FormatDateHeureSecondes(of->DebutProduction()).toStdString();
  EXPECT_NEAR(of->FinProduction(), c.aFinProd, Ms)
      << FormatDateHeureSecondes(of->FinProduction()).toStdString();
  EXPECT_NEAR(of->FinOF(), c.aFinOF, Ms) << FormatDateHeureSecondes(of->FinOF()).toStdString();
}

// Set far in the past so the "nothing ends before now" rule never applies except where a case sets
// its own now.
const TDateTime tot = 40000;  // a "now" long before the examples

// Example "planifie": start 08:00, one hour of preparation puts production at 09:00. Two pieces at
// one an hour end at 11:00, and one hour of finalisation ends the order at 12:00. In
// "en_cours_pointe" the given start on day 3 is ignored. Three of five pieces are done, so the two
// left run from the 10:00 report to 12:00.
INSTANTIATE_TEST_SUITE_P(
    Etats, CalculerOF,
    ::testing::Values(
        CasCalcul{"planifie", eoPlannifie, 0, 0, 0, 0, 2, 0, H, H, tot, Jour(0, 8),
                  Jour(0, 8), Jour(0, 9), Jour(0, 11), Jour(0, 12)},
        CasCalcul{"cale_sur_le_matin", eoPlannifie, 0, 0, 0, 0, 2, 0, 0, 0, tot, Jour(0, 23),
                  Jour(1, 6), Jour(1, 6), Jour(1, 8), Jour(1, 8)},
        CasCalcul{"traverse_la_nuit", eoPlannifie, 0, 0, 0, 0, 2, 0, 0, 0, tot, Jour(0, 21),
                  Jour(0, 21), Jour(0, 21), Jour(1, 6, 59, 0, 384), Jour(1, 6, 59, 0, 384)},
        // In production with a progress report: the rest is carried from the report.
        CasCalcul{"en_cours_pointe", eoEnCours, Jour(0, 7), Jour(0, 9), 0, Jour(0, 10), 5, 3, H,
                  0, tot, Jour(3, 8), Jour(0, 7), Jour(0, 9), Jour(0, 12), Jour(0, 12)},
        // In production without a report since the start: the whole quantity.
        CasCalcul{"en_cours_sans_pointage", eoEnCours, Jour(0, 7), Jour(0, 9), 0, 0, 5, 3, 0, 0,
                  tot, Jour(3, 8), Jour(0, 7), Jour(0, 9), Jour(0, 14), Jour(0, 14)},
        // In preparation: production cannot start before the last report.
        CasCalcul{"en_preparation", eoEnPreparation, Jour(0, 7), 0, 0, Jour(0, 10), 2, 0, H, 0,
                  tot, Jour(3, 8), Jour(0, 7), Jour(0, 10), Jour(0, 12), Jour(0, 12)},
        // Nothing unfinished ends before now.
        CasCalcul{"fin_avant_maintenant", eoPlannifie, 0, 0, 0, 0, 2, 0, 0, H, Jour(1, 23),
                  Jour(0, 8), Jour(0, 8), Jour(0, 8), Jour(2, 6), Jour(2, 7)},
        // In finalisation: plain addition, never before now.
        CasCalcul{"en_finalisation", eoEnFinalisation, Jour(0, 7), Jour(0, 8), Jour(0, 21), 0, 2,
                  0, 0, 2 * H, tot, Jour(3, 8), Jour(0, 7), Jour(0, 8), Jour(0, 21), Jour(0, 23)},
        CasCalcul{"finalisation_avant_maintenant", eoEnFinalisation, Jour(0, 7), Jour(0, 8),
                  Jour(0, 21), 0, 2, 0, 0, 2 * H, Jour(2, 3), Jour(3, 8), Jour(0, 7), Jour(0, 8),
                  Jour(0, 21), Jour(2, 3)},
        CasCalcul{"termine", eoTermine, Jour(0, 7), Jour(0, 8), Jour(0, 9), 0, 2, 0, 0, H, tot,
                  Jour(3, 8), Jour(0, 7), Jour(0, 8), Jour(0, 9), 0}),
    [](const auto& info) { return std::string(info.param.nom); });

// A frozen planning leaves the dates untouched even when asked to recompute.
TEST_F(Ordonnancement, PlanningFigeNeRecalculeRien) {
  TUnOF* of = Poser(10, 1, Jour(0, 8), 2);
  p.SetPlanningFige(true);
  p.CalculerOF(10, of, true, Jour(2, 8));
  EXPECT_NEAR(of->DebutOF(), Jour(0, 8), Ms);
  // Placements still move the order between lines.
  p.PlanifierOF(of, 20, Jour(2, 8));
  EXPECT_EQ(of->CodeLigne, 20);
}

// Worked trace: a runs 08–11, so b, asked at 09:00, is pushed to 11–13. c at 15:00 follows a gap
// and stays. d has started and keeps 15:30. e, asked at 16:00, waits until d ends and runs
// 16:30–18:30. The call returns true because orders moved.
TEST_F(Ordonnancement, EnchainerLigneSansChevauchement) {
  Poser(10, 1, Jour(0, 8), 3);                        // 08:00-11:00
  TUnOF* b = Poser(10, 2, Jour(0, 9), 2);             // overlaps: pushed to 11:00
  TUnOF* c = Poser(10, 3, Jour(0, 15), 1);            // after a gap: stays
  TUnOF* d = Poser(10, 4, Jour(0, 15, 30), 1, eoEnCours);  // started: keeps its start
  d->SetDebutProduction(Jour(0, 15, 30));
  TUnOF* e = Poser(10, 5, Jour(0, 16), 2);            // behind the started one
  EXPECT_TRUE(p.EnchainerLigne(10, false));  // b and e had to move
  EXPECT_NEAR(b->DebutOF(), Jour(0, 11), Ms);
  EXPECT_NEAR(c->DebutOF(), Jour(0, 15), Ms);
  EXPECT_NEAR(d->DebutOF(), Jour(0, 15, 30), Ms);
  EXPECT_NEAR(e->DebutOF(), Jour(0, 16, 30), Ms);
  EXPECT_NEAR(e->FinOF(), Jour(0, 18, 30), Ms);

  // Packing closes the gap before c but never moves the started order.
  EXPECT_TRUE(p.EnchainerLigne(10, true));
  // Packing pulls c back to 13:00, where b ends.
  EXPECT_NEAR(c->DebutOF(), Jour(0, 13), Ms);
  EXPECT_NEAR(d->DebutOF(), Jour(0, 15, 30), Ms);
  // The waiting zone and a line without orders give false.
  EXPECT_EQ(p.EnchainerLigne(-1, true), false);
  EXPECT_EQ(p.EnchainerLigne(20, true), false);
}

// b on sub-row 1, asked at 20:00, is packed to 11:00, where a ends. It ends at 12:00, which pushes
// c from the next day to 12:00.
TEST_F(Ordonnancement, EnchainerLigneSousRangsEnParallele) {
  Poser(10, 1, Jour(0, 8), 3);
  TUnOF* b = NouvelOF(p, 2, "OF2", 1);
  b->Rang = 1;
  b->SetDebutOF(Jour(0, 20));
  p.AjouterOF(b, 10);
  TUnOF* c = Poser(10, 3, Jour(1, 8), 1);
  p.EnchainerLigne(10, true);
  // Sub-row orders follow the end reached so far and push it when they end later.
  EXPECT_NEAR(b->DebutOF(), Jour(0, 11), Ms);
  EXPECT_NEAR(c->DebutOF(), Jour(0, 12), Ms);
}

// The trace is written into a temporary directory and read back after FinTrace.
TEST_F(Placement, DeposeDansUnOFEnPlaceRepousseApresLuiAvecTrace) {
  QTemporaryDir dir;
  SetFichierTrace(dir.filePath("debug.txt"));
  DebutTrace();
  p.PlanifierOF(Poser(-1, 1, 0, 3), 10, Jour(0, 8));  // 08:00-11:00
  TUnOF* of = Poser(-1, 2, 0, 1);
  of->NumeroOF = "OF-B";
  EXPECT_EQ(p.PlanifierOF(of, 10, Jour(0, 10)), 1);
  FinTrace();
  EXPECT_NEAR(of->DebutOF(), Jour(0, 11), Ms);
  EXPECT_EQ(of->EtatOF, eoPlannifie);
  EXPECT_TRUE(of->Planifie());
  QFile f(dir.filePath("debug.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texte = QString::fromUtf8(f.readAll());
  // The first record gives the old line and start (waiting zone, 0) and the new line. The second
  // gives the requested 10:00 and the 11:00 actually kept, both with six decimals.
  EXPECT_TRUE(texte.contains(QString::fromUtf8("Déplacement : OF=OF-B : ligne -1, début 0.000000 => ligne 10, début ")));
  EXPECT_TRUE(texte.contains(QString::fromUtf8("Déplacement2 : OF=OF-B : début %1 => %2")
                                 .arg(Jour(0, 10), 0, 'f', 6)
                                 .arg(of->DebutOF(), 0, 'f', 6)));
  EXPECT_TRUE(texte.contains(QString::fromUtf8("-Début mémorisation plannif\n")));
  EXPECT_TRUE(texte.contains("Calcul fin OF = "));
  // FinTrace writes its closing line after the memorisation block ends, so the file ends with
  // both.
  EXPECT_TRUE(texte.endsWith(QString::fromUtf8("-Fin mémorisation plannif\nFin débuggage\n")));
  // The trace file name is set back so later tests do not write into the deleted directory.
  SetFichierTrace(QStringLiteral("debug.txt"));
}

// Worked trace: x is dropped at 11:00, which is taken as its production start. One hour of
// preparation after a starts it at 10:00, where a ends. Two pieces end it at 13:00, before b at
// 14:00.
TEST_F(Placement, PreparationDuPredecesseurEtOrdreDesCrochets) {
  p.preparation = H;
  TUnOF* a = Poser(10, 1, Jour(0, 8), 2);  // 08:00-10:00
  TUnOF* b = Poser(10, 2, Jour(0, 14), 1);
  TUnOF* x = Poser(-1, 3, 0, 2);
  int nbPlanif = 0, nbModif = 0;
  QString evenement;
  p.OnPlanif = [&](TPlanningMoteur*) { ++nbPlanif; };
  p.OnModifPlanning = [&](TPlanningMoteur*) { ++nbModif; };
  // The guard is raised while the handler runs, and the action handed in is apRien.
  p.OnPlanificationOF = [&](TPlanningMoteur*, TUnOF* o, int ancienne, TActionPlanif& action) {
    evenement = QStringLiteral("%1 depuis %2").arg(Num(o)).arg(ancienne);
    EXPECT_TRUE(TPlanningMoteur::GardeEvenements());
    EXPECT_EQ(action, apRien);
  };
  p.journal.clear();
  // Dropped at 11:00 (start of production): preparation after a from 10:00.
  p.PlanifierOF(x, 10, Jour(0, 11));
  EXPECT_NEAR(x->DebutOF(), Jour(0, 10), Ms);
  EXPECT_NEAR(x->DebutProduction(), Jour(0, 11), Ms);
  EXPECT_NEAR(x->FinOF(), Jour(0, 13), Ms);
  EXPECT_NEAR(b->DebutOF(), Jour(0, 14), Ms);  // no overlap: b stays
  // The order is: hooks before the move, then the predecessor, the placed order and the follower,
  // each with its own mode. The after hook comes next and the waiting zone is notified last.
  EXPECT_EQ(p.journal, (QStringList{"AvantPlanification OF3 10", "AvantChangementLigne OF3 10",
                                    "RecalculerTempsUnOF 10 OF1 1", "RecalculerTempsUnOF 10 OF3 2",
                                    "RecalculerTempsUnOF 10 OF2 0", "ApresPlanification OF3 10",
                                    "Attente.OnPlanif"}));
  EXPECT_EQ(evenement, "OF3 depuis -1");
  EXPECT_EQ(nbPlanif, 1);
  EXPECT_EQ(nbModif, 1);
  EXPECT_TRUE(p.ModifPlanning());
  // The guard is lowered once placement returns.
  EXPECT_FALSE(TPlanningMoteur::GardeEvenements());
  (void)a;
}

// Sending x back to the waiting zone clears its state and all four dates. The handler receives the
// old line and apRien, and the old line is recomputed without x.
TEST_F(Placement, RetourEnAttenteRemetEtatEtDatesAZeroEtRechaineLAncienneLigne) {
  TUnOF* a = Poser(10, 1, Jour(0, 8), 2);
  TUnOF* x = Poser(10, 2, Jour(0, 10), 2);
  TUnOF* c = Poser(10, 3, Jour(0, 12), 1);
  int ancienne = 0;
  // Set to a value other than apRien, so the check proves the handler ran and received apRien.
  TActionPlanif recu = apRecalculOF;
  p.OnDeplanificationOF = [&](TPlanningMoteur*, TUnOF*, int iAnc, TActionPlanif& action) {
    ancienne = iAnc;
    recu = action;
  };
  p.journal.clear();
  EXPECT_EQ(p.PlanifierOF(x, -1, Jour(3, 8)), 1);
  EXPECT_EQ(x->EtatOF, eoPasPlannifie);
  EXPECT_FALSE(x->Planifie());
  for (TDateTime d : {x->DebutOF(), x->DebutProduction(), x->FinProduction(), x->FinOF()})
    EXPECT_EQ(d, 0);
  EXPECT_EQ(ancienne, 10);
  EXPECT_EQ(recu, apRien);
  EXPECT_EQ(Numeros(10), (QStringList{"OF1", "OF3"}));
  EXPECT_TRUE(p.journal.contains("RecalculerTempsUnOF 10 OF1 1"));
  EXPECT_TRUE(p.journal.contains("RecalculerTempsUnOF 10 OF3 0"));
  EXPECT_EQ(p.journal.last(), "Attente.OnPlanif");
  // Chaining without packing leaves c at 12:00 instead of pulling it into x's freed slot.
  EXPECT_NEAR(c->DebutOF(), Jour(0, 12), Ms);  // chaining does not pull waiting orders back
  (void)a;
}

// A refusal returns 0 and leaves the order, the journal, the modified flag and the undo history as
// they were. A null order returns -1.
TEST_F(Placement, RefusParOnAvantPlanificationOF) {
  TUnOF* x = Poser(10, 1, Jour(0, 8), 2);
  p.OnAvantPlanificationOF = [&](TPlanningMoteur*, TUnOF*, bool& peut) { peut = false; };
  bool planifie = false;
  p.OnPlanificationOF = [&](TPlanningMoteur*, TUnOF*, int, TActionPlanif&) { planifie = true; };
  p.journal.clear();
  EXPECT_EQ(p.PlanifierOF(x, 20, Jour(1, 8)), 0);
  EXPECT_EQ(x->CodeLigne, 10);
  EXPECT_NEAR(x->DebutOF(), Jour(0, 8), Ms);
  EXPECT_TRUE(p.journal.isEmpty());
  EXPECT_FALSE(planifie);
  EXPECT_FALSE(p.ModifPlanning());
  EXPECT_FALSE(p.PeutAnnuler());
  EXPECT_EQ(p.PlanifierOF(nullptr, 20, Jour(1, 8)), -1);
  // A line that does not exist refuses the order.
  p.OnAvantPlanificationOF = nullptr;
  EXPECT_EQ(p.PlanifierOF(x, 99, Jour(1, 8)), 0);
  EXPECT_EQ(x->CodeLigne, 10);
}

// A handler that moves other orders gets no nested notification for those moves.
TEST_F(Placement, GardeDesEvenementsImbriques) {
  TUnOF* x = Poser(-1, 1, 0, 1);
  TUnOF* y = Poser(-1, 2, 0, 1);
  QStringList vus;
  p.OnAvantPlanificationOF = [&](TPlanningMoteur* s, TUnOF* o, bool&) {
    vus << "avant " + o->NumeroOF;
    if (o == x) s->PlanifierOF(y, 20, Jour(0, 8));
  };
  p.OnPlanificationOF = [&](TPlanningMoteur* s, TUnOF* o, int, TActionPlanif& action) {
    vus << "apres " + o->NumeroOF;
    o->SetQuantite(4);
    action = apRecalculOF;  // the quantity changed: chain again
  };
  p.PlanifierOF(x, 10, Jour(0, 8));
  EXPECT_EQ(vus, (QStringList{"avant OF1", "apres OF1"}));
  EXPECT_EQ(y->CodeLigne, 20);
  EXPECT_NEAR(x->FinOF(), Jour(0, 12), Ms);
}

// Read-only forbids placing unless simulation is on. Simulation asks no permission and marks
// nothing as modified.
TEST_F(Ordonnancement, SimulationEtLectureSeule) {
  p.SetLectureSeule(true);
  TUnOF* x = Poser(-1, 1, 0, 1);
  EXPECT_FALSE(p.PeutPlanifierSurLigne(x, 10, Jour(0, 8)));
  p.SetSimulation(true);
  EXPECT_TRUE(p.PeutPlanifierSurLigne(x, 10, Jour(0, 8)));
  bool demande = false;
  p.OnTestPeutCommencerPlanif = [&](TPlanningMoteur*, bool&) { demande = true; };
  EXPECT_TRUE(p.PeutCommencerPlanif());
  EXPECT_FALSE(demande);  // nothing to ask in simulation
  p.PlanifierOF(x, 10, Jour(0, 8));
  EXPECT_FALSE(p.ModifPlanning());
}

// Permission is asked until it is granted. Once granted, the modified flag is set and nobody is
// asked again. OnModifPlanning fires on setting the flag and again on clearing it.
TEST_F(Ordonnancement, PeutCommencerPlanifDemandeLeDroitUneFois) {
  int demandes = 0, modifs = 0;
  bool reponse = false;
  p.OnTestPeutCommencerPlanif = [&](TPlanningMoteur*, bool& peut) {
    ++demandes;
    peut = reponse;
  };
  p.OnModifPlanning = [&](TPlanningMoteur*) { ++modifs; };
  EXPECT_FALSE(p.PeutCommencerPlanif());
  EXPECT_FALSE(p.ModifPlanning());
  reponse = true;
  EXPECT_TRUE(p.PeutCommencerPlanif());
  EXPECT_TRUE(p.ModifPlanning());
  EXPECT_TRUE(p.PeutCommencerPlanif());  // already granted: not asked again
  EXPECT_EQ(demandes, 2);
  EXPECT_EQ(modifs, 1);
  p.SetModifPlanning(false);
  EXPECT_EQ(modifs, 2);
}

// Codes 0 to 2 have their own text and any other code gets the generic one. OnMessageErreur may
// replace the text for a given code.
TEST_F(Ordonnancement, MessageInterdiction) {
  const std::pair<int, const char*> cas[] = {
      {0, "Plannification interdite : en lecture seule"},
      {1, "Plannification interdite : cet OF est verrouillé"},
      {2, "Plannification interdite : cet OF n'est pas validé"},
      {7, "Plannification interdite"}};
  QString texte;
  for (auto [code, attendu] : cas) {
    p.MessageInterdiction(code, nullptr, texte);
    EXPECT_EQ(texte, QString::fromUtf8(attendu));
  }
  p.OnMessageErreur = [](TPlanningMoteur*, TUnOF*, int code, QString& m) {
    if (code == 1) m = QStringLiteral("OF lancé : demandez au chef d'atelier");
  };
  p.MessageInterdiction(1, nullptr, texte);
  EXPECT_EQ(texte, QStringLiteral("OF lancé : demandez au chef d'atelier"));
}

namespace horloge {
// Kept at namespace scope so a plain function pointer can read it through FixerHorloge; the hook
// is cleared at the end.
TDateTime maintenant = 0;
TDateTime Lire() { return maintenant; }
}  // namespace horloge

// Without orders the range starts two hours before now: 15:00 on day 2 gives 13:00 on day 2 to
// 13:00 on day 3. A second call with nothing new returns false.
TEST_F(Ordonnancement, CalculerPlage) {
  horloge::maintenant = Jour(2, 15);
  FixerHorloge(&horloge::Lire);
  EXPECT_FALSE(p.CalculerPlage());  // only with the automatic range
  p.SetPlageAuto(true);             // no planned order: one day from two hours before now
  EXPECT_NEAR(p.PlageDebut(), Jour(2, 13), Ms);
  EXPECT_NEAR(p.PlageFin(), Jour(3, 13), Ms);
  EXPECT_FALSE(p.CalculerPlage());
  Poser(10, 1, Jour(0, 8), 2);
  Poser(20, 2, Jour(1, 8), 3);
  EXPECT_TRUE(p.CalculerPlage());
  // The orders span 08:00 on day 0 to 11:00 on day 1, and the range adds an hour on each side.
  EXPECT_NEAR(p.PlageDebut(), Jour(0, 7), Ms);
  EXPECT_NEAR(p.PlageFin(), Jour(1, 12), Ms);
  // A short plan still shows at least one day.
  p.Vider();
  p.AjouterLigne(1, "L", 1, 2);
  p.SetPlageAuto(true);
  Poser(1, 3, Jour(0, 8), 2);
  EXPECT_TRUE(p.CalculerPlage());
  // One order from 08:00 to 10:00 would give 07:00–11:00. The one-day minimum stretches the end to
  // 07:00 the next day.
  EXPECT_NEAR(p.PlageFin(), Jour(1, 7), Ms);
  FixerHorloge(nullptr);
}

TEST_F(Ordonnancement, RetasserDepuisMaintenant) {
  p.SetMaintenant(Jour(0, 23));  // Monday night: the line opens on Tuesday 06:00
  TUnOF* a = Poser(10, 1, Jour(2, 8), 2);
  TUnOF* b = Poser(10, 2, Jour(3, 8), 2);
  TUnOF* r = Poser(10, 3, Jour(3, 12), 1);
  r->Rang = 1;
  TUnOF* c = Poser(20, 4, Jour(4, 8), 1, eoEnCours);  // started first order: stays
  c->SetDebutProduction(Jour(4, 8));
  TUnOF* d = Poser(20, 5, Jour(4, 12), 1);
  EXPECT_EQ(p.Retasser(-1, true), 1);
  EXPECT_NEAR(a->DebutOF(), Jour(1, 6), Ms);
  EXPECT_NEAR(b->DebutOF(), Jour(1, 8), Ms);
  EXPECT_NEAR(c->DebutOF(), Jour(4, 8), Ms);
  EXPECT_NEAR(d->DebutOF(), Jour(4, 9), Ms);
  EXPECT_TRUE(p.ModifPlanning());
  EXPECT_TRUE(p.PeutAnnuler());
  // Nested packing opens no group of its own.
  const int niveau = p.MemoPositions().Niveau();
  p.RetasserImbrique(-1, true);
  EXPECT_EQ(p.MemoPositions().Niveau(), niveau);
}

// Free time counts open hours between two dates minus the orders on them. From 06:00 to 14:00 that
// is 8 h less a's 2 h, so 6 h. Overnight from 20:00 only 4 open hours count. The waiting zone
// gives 0.
TEST_F(Ordonnancement, DureeLibreEtOFBloquant) {
  Poser(10, 1, Jour(0, 8), 2);                       // 08:00-10:00
  TUnOF* lance = Poser(10, 2, Jour(0, 14), 2, eoEnCours);  // 14:00-16:00, started
  lance->SetDebutProduction(Jour(0, 14));
  p.EnchainerLigne(10, false);
  EXPECT_NEAR(p.DureeLibre(10, Jour(0, 14), Jour(0, 6)), 6 * H, Ms);
  EXPECT_NEAR(p.DureeLibre(10, Jour(1, 8), Jour(0, 20)), 4 * H, Ms);  // night skipped
  EXPECT_EQ(p.DureeLibre(-1, Jour(1, 8), Jour(0, 20)), 0);
  TBaseOF* b = nullptr;
  // From 09:00 the started order at 14:00 blocks and is returned. From 15:00 nothing blocks and
  // the out parameter is reset to null.
  EXPECT_EQ(p.ChercherOFBloquant(10, b, Jour(0, 9)), obEnCours);
  EXPECT_EQ(b, lance);
  EXPECT_EQ(p.ChercherOFBloquant(10, b, Jour(0, 15)), obAucun);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(p.ChercherOFBloquant(LigneAttente, b, Jour(0, 9)), obAucun);
}

// A drop before a started order is refused with one beep and a warning naming it, and the dragged
// item is cleared. A drop after it is accepted.
TEST_F(Ordonnancement, DepotAvantUnOFEnCoursRefuse) {
  TUnOF* lance = Poser(10, 1, Jour(0, 14), 2, eoEnCours);
  lance->NumeroOF = "L-1";
  TUnOF* x = Poser(-1, 2, 0, 1);
  EXPECT_FALSE(p.PlacerOFDepose(x, 10, Jour(0, 8)));
  EXPECT_EQ(x->CodeLigne, -1);
  EXPECT_EQ(messages.NbBips(), 1);
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QString::fromUtf8("Impossible de plannifier un OF avant un OF vérrouillé "
                                          "(en cours)\r\nRemarque : OF verrouillé = L-1")});
  EXPECT_EQ(p.OFGlisse(), nullptr);
  // After it, the drop is accepted.
  EXPECT_TRUE(p.PlacerOFDepose(x, 10, Jour(0, 17)));
  EXPECT_EQ(x->CodeLigne, 10);
}

// The locked order at 14:00 leaves only two hours from 12:00 for four hours of work, so the user
// is asked. No refuses the drop and Yes places it. y needs one hour from 06:00, which fits, so
// nothing is asked.
TEST_F(Depot, AvantUnOFVerrouilleConfirmationSiLaPlaceManque) {
  TUnOF* v = Poser(10, 1, Jour(0, 14), 2, eoEnPreparation);
  v->NumeroOF = "V-1";
  TUnOF* x = Poser(-1, 2, 0, 1);
  x->SetDureeProduction(4 * H);
  const QString question = QString::fromUtf8(
      "Vous essayer de plannifier un OF avant un OF verrouillé (\"V-1\"), et l'OF verrouillé va "
      "être déplacé dans le futur. Plannifier quand même cet OF ?");
  // 12:00 to 14:00 is too short for 4 hours: asked, answered No.
  messages.RepondreNon();
  EXPECT_FALSE(p.PlacerOFDepose(x, 10, Jour(0, 12)));
  EXPECT_EQ(x->CodeLigne, -1);
  EXPECT_EQ(messages.Textes(), QStringList{question});
  // Answered Yes: placed.
  messages.RepondreOui();
  EXPECT_TRUE(p.PlacerOFDepose(x, 10, Jour(0, 12)));
  EXPECT_EQ(x->CodeLigne, 10);
  // Enough room: not asked.
  TUnOF* y = Poser(-1, 3, 0, 1);
  y->SetDureeProduction(H);
  messages.Effacer();
  EXPECT_TRUE(p.PlacerOFDepose(y, 10, Jour(0, 6)));
  EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Placement, RecalculerTempsLigne) {
  Poser(10, 1, Jour(0, 8));
  Poser(10, 2, Jour(0, 9));
  p.journal.clear();
  // Each order of the line is recomputed in line order with mode 2. The waiting zone gives false.
  EXPECT_TRUE(p.RecalculerTempsLigne(10));
  EXPECT_EQ(p.journal, (QStringList{"RecalculerTempsUnOF 10 OF1 2", "RecalculerTempsUnOF 10 OF2 2"}));
  EXPECT_FALSE(p.RecalculerTempsLigne(-1));
}


// ---- Rates and dates that no line can carry ------------------------------------------------

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The four dates of an order stand in order, as numbers, within ten years of its start.
void VerifierDatesEnOrdre(const TBaseOF* of) {
  // DateValide rejects non-numbers; the span may not exceed the calculation horizon plus a week.
  const TDateTime d[] = {of->DebutOF(), of->DebutProduction(), of->FinProduction(), of->FinOF()};
  for (TDateTime x : d) EXPECT_TRUE(DateValide(x)) << x;
  EXPECT_LE(d[0], d[1]);
  EXPECT_LE(d[1], d[2]);
  EXPECT_LE(d[2], d[3]);
  EXPECT_LE(d[3] - d[0], TCalendrier::HorizonCalcul + 7);
}

struct CasCadence {
  const char* nom;
  double cadence;
  bool bBornee;  // the production runs into the ten-year horizon, which is told once
};

class CadenceAberrante : public PlanningTest,
                         public ::testing::WithParamInterface<CasCadence> {};

// A rate of 1e-300 pieces an hour made the production last for ever and PlanifierOF never
// returned; a negative rate made the order end before it started.
TEST_P(CadenceAberrante, PlanifierOFSeTermineEtLesDatesRestentEnOrdre) {
  const CasCadence& cas = GetParam();
  TUnOF* of = Poser(LigneAttente, 1, 0, 10);
  of->DureePreparation = H;
  of->DureeFinalisation = H;
  TUnOF* suivant = Poser(10, 2, Jour(0, 12), 1);
  p.AjouterLigne(10, QStringLiteral("A"), cas.cadence, 2);
  int r = rpRefuse;
  SeTermine([&] { r = p.PlanifierOF(of, 10, Jour(0, 8)); });
  EXPECT_EQ(r, rpPlanifie);
  VerifierDatesEnOrdre(of);
  VerifierDatesEnOrdre(suivant);
  EXPECT_GE(suivant->DebutOF(), of->FinOF());
  // A tiny positive rate stops exactly at the horizon after the production start and reports that
  // once.
  if (cas.bBornee) {
    EXPECT_EQ(of->FinProduction(), of->DebutProduction() + TCalendrier::HorizonCalcul);
    EXPECT_EQ(messages.Textes(),
              QStringList{QString::fromUtf8(
                  "Erreur : calcul au-delà de dix ans dans CalculDate (ligne=\"A\") à partir du "
                  "14/12/2026 08:00 ; il s'arrête au 21/12/2036 08:00.")});
  } else {
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Textes().join('|').toStdString();
  }
}

// Only the two tiny positive rates reach the horizon. Zero, negative, infinite and NaN rates place
// the order without any message.
INSTANTIATE_TEST_SUITE_P(
    Cadences, CadenceAberrante,
    ::testing::Values(CasCadence{"infime_1e300", 1e-300, true},
                      CasCadence{"plus_petit_double", 5e-324, true},
                      CasCadence{"nulle", 0.0, false}, CasCadence{"moins_zero", -0.0, false},
                      CasCadence{"negative", -60.0, false},
                      CasCadence{"moins_infinie", -kInf, false},
                      CasCadence{"pas_un_nombre", kNaN, false},
                      CasCadence{"infinie", kInf, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// A preparation or a finalisation below nothing takes no time: the phases never run backwards.
TEST_F(Placement, PhasesNegativesNeFontPasFinirAvantLeDebut) {
  p.preparation = -0.5;
  TUnOF* premier = Poser(10, 1, Jour(0, 8), 2);
  premier->DureeFinalisation = -0.5;
  TUnOF* of = Poser(LigneAttente, 2, 0, 1);
  of->DureeFinalisation = -3;
  EXPECT_EQ(p.PlanifierOF(of, 10, Jour(0, 10)), rpPlanifie);
  VerifierDatesEnOrdre(premier);
  VerifierDatesEnOrdre(of);
  EXPECT_NEAR(of->DebutOF(), Jour(0, 10), Ms);
  EXPECT_NEAR(of->FinOF(), Jour(0, 11), Ms);
  EXPECT_TRUE(messages.Messages().isEmpty());
}

// A date that is not a date cannot place an order on a line: refused with a word, the order
// left where it was. On the waiting zone the date is not used.
TEST_F(Ordonnancement, PlanifierOFAUneDateInvalideRefuse) {
  TUnOF* enPlace = Poser(10, 1, Jour(0, 8), 2);
  TUnOF* attente = Poser(LigneAttente, 2, 0, 1);
  const TDateTime debut = enPlace->DebutOF(), fin = enPlace->FinOF();
  for (double date : {kNaN, kInf, -kInf, 1e300, -1e300, DateMax}) {
    messages.Effacer();
    EXPECT_EQ(p.PlanifierOF(attente, 20, date), rpRefuse) << date;
    EXPECT_EQ(attente->CodeLigne, LigneAttente);
    EXPECT_EQ(attente->EtatOF, eoPlannifie);  // as it was given
    EXPECT_EQ(p.PlanifierOF(enPlace, 10, date), rpRefuse) << date;
    EXPECT_EQ(enPlace->CodeLigne, 10);
    EXPECT_EQ(enPlace->DebutOF(), debut);
    EXPECT_EQ(enPlace->FinOF(), fin);
    EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Erreur).size(), 2) << date;
  }
  EXPECT_EQ(messages.Textes().first(),
            QString::fromUtf8("Plannification de l'OF \"OF2\" sur la ligne \"B\" refusée : la date "
                              "2.95847e+06 n'est pas une date valide."));
  EXPECT_FALSE(p.PeutAnnuler());
  EXPECT_EQ(p.PlanifierOF(enPlace, LigneAttente, kNaN), rpPlanifie);
  EXPECT_EQ(enPlace->CodeLigne, LigneAttente);
  EXPECT_EQ(enPlace->FinOF(), 0);
}

}  // namespace
