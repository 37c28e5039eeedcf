// Late orders: which ones, how many, and their delay in working hours of their line.

#include "fixture.h"
#include "planning/core/retard.h"

using namespace fixture;

namespace {

using RetardOF = PlanningTest;
// Crossing a slot boundary costs the calendar walk a step of about a minute.
constexpr double Minute = 1.0 / 60;

// An order of three hours from a Monday 20:00 runs 20:00-22:00, then Tuesday 06:00-07:00.
// Each case has a week of its own on line A.
TEST_F(RetardOF, QuelsOFSontEnRetard) {
  constexpr double Aucun = -1;  // no due date
  struct Cas {
    const char* nom;
    double delaiApresDebut;  // hours after the Monday 20:00 start, or Aucun
    std::uint8_t etat;
    bool poser;
    bool finApresDelai, enRetard;
  };
  const Cas cas[] = {
      {"due before its end", 1, eoPlannifie, true, true, true},
      {"due at its very end", 11, eoPlannifie, true, false, false},
      {"no due date", Aucun, eoPlannifie, true, false, false},
      {"started, still late", 1, eoEnCours, true, true, true},
      {"finished: kept for the record", 1, eoTermine, true, true, false},
      {"waiting: no dates yet", 1, eoPasPlannifie, false, false, false},
  };
  int semaine = 0;
  for (const Cas& c : cas) {
    const TDateTime debut = Jour(7 * semaine, 20);
    TUnOF* of = NouvelOF(p, semaine + 1, "X", 3);
    ++semaine;
    of->DateAuPlusTard = c.delaiApresDebut == Aucun ? SansLimite : debut + c.delaiApresDebut * H;
    if (c.poser) {
      of->EtatOF = eoPlannifie;
      of->SetDebutOF(debut);
      p.AjouterOF(of, 10);
      ASSERT_NEAR(of->FinOF(), debut + 11 * H, Minute * H) << c.nom;
      // The shop floor moves it on afterwards.
      of->EtatOF = c.etat;
    } else {
      of->EtatOF = c.etat;
      p.AjouterOF(of, LigneAttente);
    }
    EXPECT_EQ(Retard::FinApresDelai(*of), c.finApresDelai) << c.nom;
    EXPECT_EQ(Retard::EnRetard(*of), c.enRetard) << c.nom;
  }
  EXPECT_EQ(Retard::NbOFEnRetard(p), 2);
}

TEST_F(RetardOF, RetardEnHeuresDeTravailDeLaLigne) {
  TUnOF* of = Poser(10, 1, Jour(0, 20), 3);
  of->DateAuPlusTard = Jour(0, 21);
  // 21:00-22:00 on Monday and 06:00-07:00 on Tuesday: the night does not count.
  EXPECT_NEAR(Retard::HeuresDeRetard(p, *of), 2.0, Minute);
  of->DateAuPlusTard = Jour(1, 8);
  EXPECT_EQ(Retard::HeuresDeRetard(p, *of), 0.0) << "not late";
}

TEST_F(RetardOF, ListeDuPlusEnRetardAuMoins) {
  TUnOF* un = Poser(10, 1, Jour(0, 8), 2);   // ends Monday 10:00
  TUnOF* deux = Poser(20, 2, Jour(0, 8), 4);  // ends Monday 12:00
  TUnOF* trois = Poser(30, 3, Jour(0, 8), 2);
  TUnOF* clos = Poser(30, 4, Jour(0, 12), 2, eoTermine);
  un->DateAuPlusTard = Jour(0, 9);     // one hour late
  deux->DateAuPlusTard = Jour(0, 9);   // three hours late
  trois->DateAuPlusTard = Jour(0, 11);  // on time
  clos->DateAuPlusTard = Jour(0, 9);
  const std::vector<Retard::TOFEnRetard> liste = Retard::OFsEnRetard(p);
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0].OF, deux);
  EXPECT_NEAR(liste[0].Heures, 3.0, Minute);
  EXPECT_EQ(liste[1].OF, un);
  EXPECT_NEAR(liste[1].Heures, 1.0, Minute);
}

}  // namespace
