#pragma once
// The explicit period of the chart, from a first to a last whole day: what the period window,
// the toolbar's stored settings and the command-line export accept. The chart draws its time
// scale only for dates it can name, and a span of centuries would leave its columns without
// labels and its pages without use; so the days stay within the planning's years and the span
// within ten years.

#include <QString>

#include "base/datetime.h"

namespace PeriodePlanning {

// The first and last days a period may hold (01/01/1900 and 31/12/2999).
TDateTime PremierJourPermis();
TDateTime DernierJourPermis();
// The longest period, in days from the first day to the last one included.
constexpr int NbJoursMax = 3660;

// Why the period from dtPremier to dtDernier (whole days) is refused, as one French sentence
// that says what to do; empty when it is accepted.
QString Refus(TDateTime dtPremier, TDateTime dtDernier);

}  // namespace PeriodePlanning
