// "May this order be dragged, or planned here?": one answer with its reason, whatever asks
// (the chart, the waiting list, the drop), and a drop that changes the order only once it
// is placed.

#include "fixture.h"

using namespace fixture;

namespace {

// A planning whose hooks answer as the case says and count how often they are asked.
class PlanningReglable : public TPlanningMoteur {
 public:
  bool bOF = true, bLigne = true, bDeplanifier = true;
  int nbQuestionsHooks = 0;
  TDateTime preparation = 0, finalisation = 0;  // asked by a neighbour before / after

  bool PeutPlanifierOF(TUnOF*) override { return ++nbQuestionsHooks, bOF; }
  bool PeutPlanifierSurLigne(TUnOF*, int, TDateTime) override { return ++nbQuestionsHooks, bLigne; }
  bool PeutDeplanifier(TUnOF*) override { return ++nbQuestionsHooks, bDeplanifier; }
  TDateTime DureePreparationOF(TBaseOF* xPrec, TBaseOF*, int) override { return xPrec ? preparation : 0; }
  TDateTime DureeFinalisationOF(TBaseOF*, TBaseOF* xSuiv, int) override { return xSuiv ? finalisation : 0; }
};

class Interdiction : public PlanningTestDe<PlanningReglable> {};

struct CasInterdiction {
  const char* nom;
  TEtapeGlisser etape;
  int cible;              // line of the drop (LigneAttente: the waiting zone)
  bool bEnAttente;        // the order waits (else it stands on line 10)
  std::uint8_t etat;
  bool bValide;
  bool bLectureSeule, bSimulation;
  bool bOF, bLigne, bDeplanifier, bDroit;
  TInterdiction attendu;
};

constexpr bool O = true, N = false;
const CasInterdiction kCas[] = {
    // nom                         etape        cible        att etat             val LS Sim OF Lig Dep Dr
    {"GlisserPermis",              egCommencer, 10,          N, eoPlannifie,     O, N, N, O, O, O, O, inAucune},
    {"LectureSeule",               egCommencer, 10,          N, eoPlannifie,     O, O, N, O, O, O, O, inLectureSeule},
    {"LectureSeuleEnSimulation",   egCommencer, 10,          N, eoPlannifie,     O, O, O, O, O, O, O, inAucune},
    {"Verrouille",                 egCommencer, 10,          N, eoEnPreparation, O, N, N, O, O, O, O, inVerrouille},
    {"LectureSeuleAvantVerrou",    egCommencer, 10,          N, eoEnCours,       O, O, N, O, O, O, O, inLectureSeule},
    {"AttenteNonValide",           egCommencer, 10,          O, eoPasPlannifie,  N, N, N, O, O, O, O, inNonValide},
    {"PlanifieNonValideGlisse",    egCommencer, 10,          N, eoPlannifie,     N, N, N, O, O, O, O, inAucune},
    {"OFRefuseParLApplication",    egCommencer, 10,          N, eoPlannifie,     O, N, N, N, O, O, O, inOFRefuse},
    {"DroitDePlanifierRefuse",     egCommencer, 10,          N, eoPlannifie,     O, N, N, O, O, O, N, inDroitRefuse},
    {"DeposerSurLigne",            egDeposer,   20,          O, eoPasPlannifie,  O, N, N, O, O, O, N, inAucune},
    {"DeposerEnLectureSeule",      egDeposer,   20,          O, eoPasPlannifie,  O, O, N, O, O, O, O, inLectureSeule},
    {"DeposerLigneInconnue",       egDeposer,   99,          N, eoPlannifie,     O, N, N, O, O, O, O, inLigneInconnue},
    {"DeposerHorsDesLignes",       egDeposer,   LigneAucune, N, eoPlannifie,     O, N, N, O, O, O, O, inLigneInconnue},
    {"DeposerLigneRefusee",        egDeposer,   20,          N, eoPlannifie,     O, N, N, O, N, O, O, inLigneRefusee},
    {"DeposerNonValideSurLigne",   egDeposer,   20,          O, eoPasPlannifie,  N, N, N, O, O, O, O, inNonValide},
    {"RemettreEnAttente",          egDeposer,   LigneAttente, N, eoPlannifie,    N, N, N, O, O, O, O, inAucune},
    {"RemettreEnAttenteRefuse",    egDeposer,   LigneAttente, N, eoPlannifie,    O, N, N, O, O, N, O, inDeplanificationRefusee},
    {"RemettreEnAttenteLectureSeule", egDeposer, LigneAttente, N, eoPlannifie,   O, O, N, O, O, O, O, inLectureSeule},
};

class InterdictionCas : public Interdiction, public ::testing::WithParamInterface<CasInterdiction> {};

TEST_P(InterdictionCas, UneReponseNommee) {
  const CasInterdiction& c = GetParam();
  TUnOF* of = Poser(c.bEnAttente ? LigneAttente : 10, 1, c.bEnAttente ? 0 : Jour(0, 8), 1, c.etat);
  of->Valide = c.bValide;
  p.SetLectureSeule(c.bLectureSeule);
  p.SetSimulation(c.bSimulation);
  p.bOF = c.bOF;
  p.bLigne = c.bLigne;
  p.bDeplanifier = c.bDeplanifier;
  int demandesDroit = 0;
  p.OnTestPeutCommencerPlanif = [&](TPlanningMoteur*, bool& b) {
    ++demandesDroit;
    b = c.bDroit;
  };
  EXPECT_EQ(p.InterdictionGlisser(of, c.etape, c.cible, Jour(1, 8)), c.attendu);
  // The right to plan is asked only to start a drag everything else allows, and the
  // application's hooks never get a say over the plan's own rules.
  const bool bReglesDuPlan = c.attendu == inLectureSeule || c.attendu == inVerrouille ||
                             c.attendu == inNonValide;
  if (bReglesDuPlan) {
    EXPECT_EQ(p.nbQuestionsHooks, 0);
  }
  const bool bDroitAttendu = c.etape == egCommencer && !c.bSimulation &&
                             (c.attendu == inAucune || c.attendu == inDroitRefuse);
  EXPECT_EQ(demandesDroit, bDroitAttendu ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, InterdictionCas, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Interdiction, SansOF) {
  EXPECT_EQ(p.InterdictionGlisser(nullptr, egCommencer), inSansOF);
  EXPECT_EQ(p.InterdictionGlisser(nullptr, egDeposer, 10, Jour(0, 8)), inSansOF);
}

TEST_F(Interdiction, SeulesLesReglesDuPlanSontAnnoncees) {
  TUnOF* of = Poser(10, 1, Jour(0, 8));
  for (TInterdiction i : {inAucune, inSansOF, inOFRefuse, inDroitRefuse, inLigneInconnue, inLigneRefusee,
                          inDeplanificationRefusee})
    EXPECT_FALSE(p.AnnoncerInterdiction(i, of)) << int(i);
  EXPECT_TRUE(messages.Messages().isEmpty());
  EXPECT_EQ(messages.NbBips(), 0);
  EXPECT_TRUE(p.AnnoncerInterdiction(inNonValide, of));
  EXPECT_EQ(messages.NbBips(), 1);
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QString::fromUtf8("Plannification interdite : cet OF n'est pas validé")});
}

TEST_F(Interdiction, UnDepotSurUnPlanEnLectureSeuleNeChangeRien) {
  TUnOF* of = Poser(LigneAttente, 1, 0);
  p.SetLectureSeule(true);
  EXPECT_FALSE(p.PlacerOFDepose(of, 10, Jour(0, 8)));
  EXPECT_EQ(of->CodeLigne, LigneAttente);
  EXPECT_EQ(of->EtatOF, eoPlannifie);  // as it was posed
  EXPECT_FALSE(p.ModifPlanning());
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QStringLiteral("Plannification interdite : en lecture seule")});
  EXPECT_EQ(p.OFGlisse(), nullptr);
}

TEST_F(Interdiction, LeDepotDonneALOFLesPhasesDeSesVoisinsSeulementSIlEstPose) {
  p.preparation = 0.5 * H;
  p.finalisation = 0.25 * H;
  Poser(10, 1, Jour(0, 8), 2);                                // 08:00-10:00
  TUnOF* lance = Poser(10, 2, Jour(0, 14), 2, eoEnCours);     // started at 14:00
  lance->SetDebutProduction(Jour(0, 14));
  p.EnchainerLigne(10, false);
  TUnOF* x = Poser(LigneAttente, 3, 0);
  x->DureePreparation = 7;
  x->DureeFinalisation = 9;

  const TPlanningMoteur::TPhasesALaDate phases = p.PhasesALaDate(x, 10, Jour(0, 11));
  EXPECT_DOUBLE_EQ(phases.Preparation, 0.5 * H);
  EXPECT_DOUBLE_EQ(phases.Finalisation, 0.25 * H);
  ASSERT_NE(phases.Precedent, nullptr);
  EXPECT_EQ(phases.Precedent->GetOFReel()->CleOF, 1);
  EXPECT_EQ(x->DureePreparation, 7);  // asking changes nothing

  // Refused (an order in production after the date): the order keeps its phases.
  EXPECT_FALSE(p.PlacerOFDepose(x, 10, Jour(0, 11)));
  EXPECT_EQ(x->DureePreparation, 7);
  EXPECT_EQ(x->DureeFinalisation, 9);
  // Placed after it: it takes what its new neighbours ask for.
  EXPECT_TRUE(p.PlacerOFDepose(x, 10, Jour(0, 17)));
  EXPECT_EQ(x->CodeLigne, 10);
  EXPECT_DOUBLE_EQ(x->DureePreparation, 0.5 * H);
  EXPECT_DOUBLE_EQ(x->DureeFinalisation, 0);  // nothing after it there
}

}  // namespace
