/*
 * Decides whether orders are late and measures how late they are. FinApresDelai compares an
 * order's end with its due date. EnRetard adds that the order is planned and not yet finished.
 * HeuresDeRetard turns the overrun into hours through the line's calendar. The count and the list
 * walk the plan's orders through PourChaqueOF, so each order is seen once. The list is sorted by
 * hours late, then due date, then order number.
 */
#include "planning/core/retard.h"

#include <algorithm>

#include "planning/core/planningmoteur.h"
#include "planning/core/unof.h"

namespace Retard {

namespace {
constexpr double HeuresParJour = 24.0;

// Every order of the plan once (ghosts show an order on further lines: they are skipped).
template <class F>
void PourChaqueOF(const TPlanningMoteur& xPlanning, F f) {
  for (TBaseOF* item : xPlanning.ListeOF().Items())
    if (item && item->IsOFReel()) f(*item->GetOFReel());
}
}  // namespace

bool FinApresDelai(const TUnOF& xOF) {
  // An order whose start is 0 or less is never late, whatever its end says.
  return xOF.DebutOF() > 0 && xOF.FinOF() > xOF.DateAuPlusTard;
}

bool EnRetard(const TUnOF& xOF) {
  return xOF.Planifie() && xOF.EtatOF < eoTermine && FinApresDelai(xOF);
}

double HeuresDeRetard(const TPlanningMoteur& xPlanning, const TUnOF& xOF) {
  if (!FinApresDelai(xOF)) return 0;
  const TUneLigne* ligne = xPlanning.Ligne(xOF.CodeLigne);
  // Without a line, the raw difference in days is used: an end 1.5 days after the due date gives
  // 1.5 × 24 = 36 hours.
  const double jours = ligne ? ligne->Calendrier().DureeTravail(xOF.DateAuPlusTard, xOF.FinOF())
                             : xOF.FinOF() - xOF.DateAuPlusTard;
  return jours * HeuresParJour;
}

int NbOFEnRetard(const TPlanningMoteur& xPlanning) {
  int n = 0;
  // The bool adds 1 for each late order and 0 otherwise.
  PourChaqueOF(xPlanning, [&n](TUnOF& of) { n += EnRetard(of); });
  return n;
}

std::vector<TOFEnRetard> OFsEnRetard(const TPlanningMoteur& xPlanning) {
  std::vector<TOFEnRetard> liste;
  PourChaqueOF(xPlanning, [&](TUnOF& of) {
    if (EnRetard(of)) liste.push_back({&of, HeuresDeRetard(xPlanning, of)});
  });
  // The stable sort keeps the list order among exact ties. The due date and number keys make the
  // result the same from one call to the next.
  std::stable_sort(liste.begin(), liste.end(), [](const TOFEnRetard& a, const TOFEnRetard& b) {
    if (a.Heures != b.Heures) return a.Heures > b.Heures;
    if (a.OF->DateAuPlusTard != b.OF->DateAuPlusTard)
      return a.OF->DateAuPlusTard < b.OF->DateAuPlusTard;
    return a.OF->NumeroOF < b.OF->NumeroOF;
  });
  return liste;
}

}  // namespace Retard
