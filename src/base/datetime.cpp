/*
 * Converts between day-count dates and Qt dates, splits them into day and time, formats them in
 * French and gives a replaceable clock. Every conversion and format first checks the value against
 * the valid or displayable range, so out-of-range, NaN or infinite values give invalid or empty
 * results rather than an undefined conversion to an integer. Maintenant reads the clock set by
 * FixerHorloge when there is one.
 */
#include "base/datetime.h"

#include <cmath>

namespace DateHeure {

namespace {
// 30/12/1899, built at compile time: tables of dates in other files are filled before this
// file's own initialisers would run.
constexpr QDate kOrigine = QDate::fromJulianDay(2415019);
// Null until FixerHorloge installs a test clock; Maintenant and Aujourdhui then read it instead of
// the system time.
THorloge gHorloge = nullptr;
}  // namespace

bool DateValide(TDateTime dt) { return dt >= DateMin && dt < DateMax; }  // false for NaN

double Int(TDateTime dt) { return std::floor(dt); }

double Frac(TDateTime dt) { return dt - std::floor(dt); }

int JourSemaine(TDateTime dt) {
  // Outside the range the conversion to an integer below would be undefined.
  if (!DateValide(dt)) return JourInconnu;
  // Day 0 (30/12/1899) was a Saturday.
  const long long n = static_cast<long long>(Int(dt));
  // The double modulo keeps the result in 0..6 for days before day 0: n = 0 gives 7 (Saturday),
  // and n = -1 gives 6 (Friday).
  return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

TDateTime EncodeDate(int iAnnee, int iMois, int iJour) {
  return static_cast<TDateTime>(kOrigine.daysTo(QDate(iAnnee, iMois, iJour)));
}

TDateTime EncodeTime(int iHeure, int iMinute, int iSeconde, int iMilli) {
  // Milliseconds over the 86400000 of a day: 08:30 gives 30600000 / 86400000 ≈ 0.354167.
  return (iHeure * 3600000.0 + iMinute * 60000.0 + iSeconde * 1000.0 + iMilli) / 86400000.0;
}

TDateTime EncodeDateHeure(int iAnnee, int iMois, int iJour, int iHeure, int iMinute,
                          int iSeconde, int iMilli) {
  return EncodeDate(iAnnee, iMois, iJour) + EncodeTime(iHeure, iMinute, iSeconde, iMilli);
}

QDate VersQDate(TDateTime dt) {
  if (!DateValide(dt)) return QDate();
  return kOrigine.addDays(static_cast<qint64>(Int(dt)));
}

TDateTime DepuisQDate(const QDate& d) { return static_cast<TDateTime>(kOrigine.daysTo(d)); }

QDateTime VersQDateTime(TDateTime dt) {
  if (!DateValide(dt)) return QDateTime();
  // Round to the millisecond first so that 07:59:59.9999 shows as 08:00 and not 07:59.
  const double ms = std::round(dt * 86400000.0);
  // Days are taken from the rounded milliseconds so that the time part stays within one day: -1.25
  // gives ms = -108000000, jours = -2 and msJour = 64800000, which is 18:00.
  const double jours = Int(ms / 86400000.0);
  const int msJour = static_cast<int>(ms - jours * 86400000.0);
  return QDateTime(kOrigine.addDays(static_cast<qint64>(jours)),
                   QTime::fromMSecsSinceStartOfDay(msJour));
}

TDateTime DepuisQDateTime(const QDateTime& dt) {
  return kOrigine.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

TDateTime Maintenant() {
  if (gHorloge) return gHorloge();
  return DepuisQDateTime(QDateTime::currentDateTime());
}

TDateTime Aujourdhui() { return Int(Maintenant()); }

void FixerHorloge(THorloge horloge) { gHorloge = horloge; }

// NaN fails both tests; the displayable range lies inside the valid one, so the formats below
// never get an invalid QDateTime.
bool DateAffichable(TDateTime dt) { return dt > 0 && dt < SansLimite; }

QString FormatDate(TDateTime dt) {
  return DateAffichable(dt) ? VersQDateTime(dt).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString FormatDateHeure(TDateTime dt) {
  return DateAffichable(dt) ? VersQDateTime(dt).toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                            : QString();
}

QString FormatDateHeureSecondes(TDateTime dt) {
  return DateAffichable(dt) ? VersQDateTime(dt).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                            : QString();
}

QString FormatHeure(TDateTime dt) {
  return DateAffichable(dt) ? VersQDateTime(dt).toString(QStringLiteral("hh:mm")) : QString();
}

QString NomJour(int iJour) {
  static const char* const noms[] = {"dimanche", "lundi",    "mardi", "mercredi",
                                     "jeudi",    "vendredi", "samedi"};
  // Numbers outside 1..7, such as JourInconnu, give an empty text.
  return (iJour >= 1 && iJour <= 7) ? QString::fromUtf8(noms[iJour - 1]) : QString();
}

QString NomJourMajuscule(int iJour) {
  QString s = NomJour(iJour);
  // The empty test keeps an invalid day number from indexing an empty string.
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

QString NomJourCourt(int iJour) {
  static const char* const noms[] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
  return (iJour >= 1 && iJour <= 7) ? QString::fromUtf8(noms[iJour - 1]) : QString();
}

QString NomMois(int iMois) {
  static const char* const noms[] = {"janvier", "février", "mars",      "avril",
                                     "mai",     "juin",    "juillet",   "août",
                                     "septembre", "octobre", "novembre", "décembre"};
  // Same guard as for the days: 0 or 13 gives an empty text.
  return (iMois >= 1 && iMois <= 12) ? QString::fromUtf8(noms[iMois - 1]) : QString();
}

QString NomMoisCourt(int iMois) {
  static const char* const noms[] = {"janv.", "févr.", "mars", "avr.", "mai",  "juin",
                                     "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
  return (iMois >= 1 && iMois <= 12) ? QString::fromUtf8(noms[iMois - 1]) : QString();
}

}  // namespace DateHeure
