/*
 * Checks an explicit period against three rules in turn: each day within the allowed years, the
 * end not before the start, and at most NbJoursMax days counted inclusively. It returns the
 * message of the first rule broken, or an empty string.
 */
#include "dbplanning/periodeplanning.h"

#include <cmath>

namespace PeriodePlanning {

namespace {
// Any day count, even one no calendar names, written for a message.
QString TexteJour(TDateTime dt) {
  const QDate d = DateHeure::VersQDate(dt);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString::number(dt);
}
}  // namespace

TDateTime PremierJourPermis() { return DateHeure::EncodeDate(1900, 1, 1); }
TDateTime DernierJourPermis() { return DateHeure::EncodeDate(2999, 12, 31); }

QString Refus(TDateTime dtPremier, TDateTime dtDernier) {
  for (const TDateTime jour : {dtPremier, dtDernier})
    if (!(jour >= PremierJourPermis() && jour < DernierJourPermis() + 1))
      return QStringLiteral("La date du %1 est hors des dates du planning : choisissez un jour entre le %2 et le %3.")
          .arg(TexteJour(jour), TexteJour(PremierJourPermis()), TexteJour(DernierJourPermis()));
  if (dtDernier < dtPremier)
    return QStringLiteral("La date de fin (%1) précède la date de début (%2).")
        .arg(TexteJour(dtDernier), TexteJour(dtPremier));
  // Counts both ends: the same day given twice counts as 1 day.
  if (DateHeure::Int(dtDernier) - DateHeure::Int(dtPremier) + 1 > NbJoursMax)
    return QStringLiteral("La période du %1 au %2 dépasse dix ans (%3 jours) : choisissez une période plus courte.")
        .arg(TexteJour(dtPremier), TexteJour(dtDernier))
        .arg(NbJoursMax);
  return {};
}

}  // namespace PeriodePlanning
