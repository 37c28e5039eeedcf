#pragma once
// The plan as a spreadsheet: one row per order, the planned lines in the chart's order and
// each line's orders by rank, then the waiting list. Ghosts of an order on further lines are
// not rows of their own: the order is listed once, on its line.

#include "report/tableur.h"

class TPlanningMoteur;

TTableau TableauPlanning(const TPlanningMoteur& planning);
