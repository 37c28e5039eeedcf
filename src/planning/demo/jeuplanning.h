#pragma once
// A plan built in memory with the shape of the factory that vestrelle_generateur writes
// for the database: lines "Ligne n" working two shifts (05:00-13:00, 13:00-21:00) Monday to
// Friday, one line in five on a day shift (08:00-16:00); the calendar states of the
// generator (open, closed, holiday, maintenance, reduced rate) with their colours and
// hatching motifs; the French holidays closed on every line; maintenance periods; orders
// of 30 minutes to 10 hours, a few in progress, about one in seven not validated, and a
// waiting list. The demonstration program and the painting benchmarks fill their charts
// with it; the same options always give the same plan.

#include <cstdint>

#include "base/datetime.h"

class TPlanningMoteur;

struct TOptionsJeuPlanning {
  std::uint64_t Graine = 1;
  int NbLignes = 12;
  int NbOFParLigne = 20;   // planned orders, chained on each line
  int NbOFAttente = 40;    // orders in the waiting list
  int NbJours = 365;       // span of the holidays and maintenance periods
  TDateTime Debut = DateHeure::EncodeDate(2027, 1, 4);  // a Monday
};

// Fills an empty planning: lines, calendars, orders. "Now" is set to the start at 06:00
// and the planning leaves preparation mode with every line chained.
void RemplirJeuPlanning(TPlanningMoteur& p, const TOptionsJeuPlanning& o);
