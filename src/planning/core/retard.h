#pragma once
// Late orders: which orders end after their due date, how many there are, and by how many
// working hours of their line each one is late. The chart marks them, the toolbar counts
// and lists them; both ask here.

#include <vector>

#include "base/datetime.h"

class TPlanningMoteur;
class TUnOF;

namespace Retard {

// A placed order that ends after its due date (the search's "OF en retard").
bool FinApresDelai(const TUnOF& xOF);
// A late order the planner can still act on: one that ends after its due date and is not
// finished yet (a finished order keeps its dates for the record only).
bool EnRetard(const TUnOF& xOF);
// The working time of the order's line between its due date and its end, in hours; 0 for an
// order that is not late. An order on a line without calendar counts calendar hours.
double HeuresDeRetard(const TPlanningMoteur& xPlanning, const TUnOF& xOF);

// One late order as the toolbar lists it.
struct TOFEnRetard {
  TUnOF* OF = nullptr;
  double Heures = 0;
};

// Number of late orders of the plan.
int NbOFEnRetard(const TPlanningMoteur& xPlanning);
// The late orders, the latest first (most working hours late), then by due date and number.
std::vector<TOFEnRetard> OFsEnRetard(const TPlanningMoteur& xPlanning);

}  // namespace Retard
