/*
 * Builds a reproducible demo plan from a seed. A single TTirage draws every random value in a
 * fixed sequence, so the same options give the same lines, calendars and orders.
 * RemplirJeuPlanning first draws the client and responsable colour tables. Then, for each line, it
 * adds the weekly calendar, the holidays, random maintenance or reduced-rate periods, and the
 * line's orders. Waiting orders come last. Every insert happens in preparation mode, and the lines
 * are chained only after that mode is left.
 */
#include "planning/demo/jeuplanning.h"

#include <QString>
#include <random>
#include <vector>

#include "planning/core/planningmoteur.h"

namespace {

using namespace DateHeure;

// The calendar states of the generator: code, efficiency, colour, hatching motif.
struct TEtatCalendrier {
  std::uint8_t Code, Efficacite;
  TColor Couleur;
  std::uint8_t Motif;
};
constexpr TEtatCalendrier kOuvert{1, 100, 12648447, 1};
constexpr TEtatCalendrier kFerme{2, 0, 12632256, 8};
constexpr TEtatCalendrier kFerie{3, 0, 8421631, 4};
constexpr TEtatCalendrier kMaintenance{4, 0, 4235519, 6};
constexpr TEtatCalendrier kCadenceReduite{5, 50, 6349055, 2};

constexpr int kNbClients = 40;
constexpr int kNbResponsables = 12;
constexpr int kNbArticles = 400;
// Orders are counted in minutes at a line rate of 60 pieces an hour: one piece a minute.
constexpr double kCadenceHoraire = 60;
constexpr std::uint8_t kParHeure = 2;

// Uniform draws from the 64-bit Mersenne twister (fixed by the C++ standard, unlike the
// standard distributions), as the generator draws them.
class TTirage {
 public:
  explicit TTirage(std::uint64_t graine) : FMoteur(graine) {}
  // Both bounds are included: Entre(0, 99) has 100 outcomes, so Chance(85) is true for draws 0 to
  // 84.
  long Entre(long a, long b) { return a + long(FMoteur() % std::uint64_t(b - a + 1)); }
  bool Chance(int pourcent) { return Entre(0, 99) < pourcent; }

 private:
  std::mt19937_64 FMoteur;
};

void AjouterSemaine(TPlanningMoteur& p, int code, bool bJournee) {
  // A day-shift line is open 08:00 to 16:00; the others are open 05:00 to 21:00, which covers both
  // shifts.
  const double ouverture = bJournee ? 8 * UneHeure : 5 * UneHeure;
  const double fermeture = bJournee ? 16 * UneHeure : 21 * UneHeure;
  // Each of the five day codes 2 to 6 gets an open state from the opening hour and a closed state
  // from the closing hour.
  for (std::uint8_t jour = 2; jour <= 6; ++jour) {
    p.AjouterCalendrier(code, jour, ouverture, kOuvert.Efficacite, kOuvert.Couleur,
                        kOuvert.Motif, kOuvert.Code);
    p.AjouterCalendrier(code, jour, fermeture, kFerme.Efficacite, kFerme.Couleur, kFerme.Motif,
                        kFerme.Code);
  }
}

void AjouterPeriode(TPlanningMoteur& p, int code, TDateTime debut, TDateTime fin,
                    const TEtatCalendrier& e) {
  p.AjouterCalendrierParticulier(code, e.Efficacite, debut, fin, e.Couleur, e.Motif, e.Code);
}

// Checks each of the nbJours days from debut against the fixed month and day list; the result is
// in date order.
std::vector<TDateTime> JoursFeries(TDateTime debut, int nbJours) {
  std::vector<TDateTime> feries;
  for (int i = 0; i < nbJours; ++i) {
    const QDate d = VersQDate(debut + i);
    const int m = d.month(), j = d.day();
    if ((m == 1 && j == 1) || (m == 5 && (j == 1 || j == 8)) || (m == 7 && j == 14) ||
        (m == 8 && j == 15) || (m == 11 && (j == 1 || j == 11)) || (m == 12 && j == 25))
      feries.push_back(debut + i);
  }
  return feries;
}

struct TReferences {
  std::vector<TColor> CouleurClient, CouleurResponsable;
  std::vector<int> ClientArticle, ResponsableArticle;
};

TReferences TirerReferences(TTirage& t) {
  TReferences r;
  // Colours are drawn from 0 to 0xFFFFFF. Each article then gets one client and one responsable,
  // so all orders of an article share the same two colours.
  for (int i = 0; i < kNbClients; ++i) r.CouleurClient.push_back(TColor(t.Entre(0, 0xFFFFFF)));
  for (int i = 0; i < kNbResponsables; ++i)
    r.CouleurResponsable.push_back(TColor(t.Entre(0, 0xFFFFFF)));
  for (int i = 0; i < kNbArticles; ++i) {
    r.ClientArticle.push_back(int(t.Entre(0, kNbClients - 1)));
    r.ResponsableArticle.push_back(int(t.Entre(0, kNbResponsables - 1)));
  }
  return r;
}

TUnOF* TirerOF(TPlanningMoteur& p, TTirage& t, const TReferences& r, int cle,
               const TOptionsJeuPlanning& o) {
  TUnOF* of = p.CreerOF();
  const int article = int(t.Entre(0, kNbArticles - 1));
  const int client = r.ClientArticle[article];
  of->CleOF = cle;
  of->NumeroOF = QStringLiteral("O%1").arg(1000000 + cle);
  of->RefProduit = QStringLiteral("A%1").arg(10001 + article);
  of->IDProduit = QStringLiteral("Article %1").arg(article + 1);
  of->RefClient = QStringLiteral("C%1").arg(client + 1);
  of->LibClient = QStringLiteral("Client %1").arg(client + 1);
  of->Couleur1 = r.CouleurClient[client];
  of->Couleur2 = r.CouleurResponsable[r.ResponsableArticle[article]];
  // Quantities are multiples of 30, from 30 to 600. At one piece a minute, that is 30 minutes to
  // 10 hours.
  of->SetQuantite(int(30 * t.Entre(1, 20)));
  // The due date falls 1 to NbJours days after the start, at 16:00 when Debut is a date at
  // midnight.
  of->DateAuPlusTard = o.Debut + t.Entre(1, o.NbJours) + 16 * UneHeure;
  of->Valide = t.Chance(85);
  return of;
}

}  // namespace

void RemplirJeuPlanning(TPlanningMoteur& p, const TOptionsJeuPlanning& o) {
  TTirage t(o.Graine);
  const TReferences refs = TirerReferences(t);
  const std::vector<TDateTime> feries = JoursFeries(o.Debut, o.NbJours);
  const TDateTime maintenant = o.Debut + 6 * UneHeure;

  p.SetPreparation(true);
  p.SetMaintenant(maintenant);
  int cle = 1;
  for (int code = 1; code <= o.NbLignes; ++code) {
    p.AjouterLigne(code, QStringLiteral("Ligne %1").arg(code), kCadenceHoraire, kParHeure);
    AjouterSemaine(p, code, code % 5 == 0);
    for (TDateTime jour : feries) AjouterPeriode(p, code, jour, jour + 1, kFerie);
    // NbJours * 2 / 30 periods are added per line: 24 for 365 days.
    for (int k = 0; k < o.NbJours * 2 / 30; ++k) {
      // Each period starts on a random day, on the hour between 05:00 and 17:00, and lasts 2 to 16
      // hours; 70 in 100 are maintenance.
      const TDateTime debut = o.Debut + t.Entre(0, o.NbJours - 1) + t.Entre(5, 17) * UneHeure;
      const TDateTime fin = debut + t.Entre(2, 16) * UneHeure;
      AjouterPeriode(p, code, debut, fin, t.Chance(70) ? kMaintenance : kCadenceReduite);
    }
    // One line in four has its first order running since before "now".
    for (int i = 0; i < o.NbOFParLigne; ++i) {
      TUnOF* of = TirerOF(p, t, refs, cle++, o);
      const bool bEnCours = i == 0 && code % 4 == 1;
      of->EtatOF = bEnCours ? eoEnCours : eoPlannifie;
      // An order in progress is always valid, whatever Chance(85) drew.
      of->Valide = of->Valide || bEnCours;
      // The running order started 1 to 4 hours before now and has a third of its quantity done.
      // The others start just after now, 0.01 apart in list order.
      of->SetDebutOF(bEnCours ? maintenant - t.Entre(1, 4) * UneHeure : maintenant + i * 0.01);
      if (bEnCours) of->QtRealise = of->Quantite() / 3;
      p.AjouterOF(of, code);
    }
  }
  for (int i = 0; i < o.NbOFAttente; ++i) {
    TUnOF* of = TirerOF(p, t, refs, cle++, o);
    of->EtatOF = eoPasPlannifie;
    // -1 is the waiting zone code, LigneAttente.
    p.AjouterOF(of, -1);
  }
  p.SetPreparation(false);
  // Chaining runs once preparation mode is off and every order of every line is in place.
  for (int code = 1; code <= o.NbLignes; ++code) p.EnchainerLigne(code, false);
}
