#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/datetime.h"

using namespace DateHeure;

TEST(DateHeure, OrigineEtJourDeLaSemaine) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(JourSemaine(0.0), 7);                       // a Saturday
  EXPECT_EQ(JourSemaine(EncodeDate(2026, 12, 13)), 1);  // Sunday
  EXPECT_EQ(JourSemaine(EncodeDate(2026, 12, 14) + 0.99), 2);
  EXPECT_EQ(JourSemaine(EncodeDate(2026, 12, 19)), 7);
}

TEST(DateHeure, IntEtFrac) {
  EXPECT_EQ(Int(45000.75), 45000.0);
  EXPECT_DOUBLE_EQ(Frac(45000.75), 0.75);
}

// Before day 0 a date is its day's midnight plus a time running forwards, as the encoders
// build it: the day is rounded down, never towards zero, and every helper agrees.
TEST(DateHeure, DatesAutourEtAvantLeJourZero) {
  struct Cas {
    int a, m, j, h, mn;
    double jour;  // the day count of the date's midnight
  } cas[] = {
      {1899, 12, 30, 0, 0, 0},     {1899, 12, 30, 6, 0, 0},   {1899, 12, 29, 18, 0, -1},
      {1899, 12, 29, 0, 0, -1},    {1899, 12, 29, 23, 59, -1}, {1899, 12, 25, 6, 0, -5},
      {1899, 12, 31, 12, 0, 1},    {1834, 6, 2, 20, 0, -23952}, {1834, 6, 3, 7, 30, -23951},
      {1, 1, 1, 13, 0, DateMin},   {2026, 12, 14, 22, 0, 46370},
  };
  for (const Cas& c : cas) {
    const TDateTime dt = EncodeDateHeure(c.a, c.m, c.j, c.h, c.mn);
    const QDate date(c.a, c.m, c.j);
    const QString nom = date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" %1:%2").arg(c.h).arg(c.mn);
    EXPECT_EQ(Int(dt), c.jour) << nom.toStdString();
    EXPECT_NEAR(Frac(dt), EncodeTime(c.h, c.mn), 1e-9) << nom.toStdString();
    EXPECT_GE(Frac(dt), 0.0) << nom.toStdString();
    EXPECT_EQ(VersQDate(dt), date) << nom.toStdString();
    EXPECT_EQ(VersQDateTime(dt), QDateTime(date, QTime(c.h, c.mn))) << nom.toStdString();
    EXPECT_NEAR(DepuisQDateTime(QDateTime(date, QTime(c.h, c.mn))), dt, 1e-9) << nom.toStdString();
    // QDate counts Monday 1 ... Sunday 7; ours Sunday 1 ... Saturday 7.
    EXPECT_EQ(JourSemaine(dt), date.dayOfWeek() % 7 + 1) << nom.toStdString();
  }
  // -1.25 is 28/12/1899 at 18:00: 1.25 days before day 0, as the arithmetic counts.
  EXPECT_EQ(Int(-1.25), -2.0);
  EXPECT_DOUBLE_EQ(Frac(-1.25), 0.75);
  EXPECT_EQ(VersQDateTime(-1.25), QDateTime(QDate(1899, 12, 28), QTime(18, 0)));
}

TEST(DateHeure, AllerRetourQDateTime) {
  const TDateTime d = EncodeDateHeure(2026, 12, 15, 7, 59, 0, 384);
  const QDateTime q = VersQDateTime(d);
  EXPECT_EQ(q.date(), QDate(2026, 12, 15));
  EXPECT_EQ(q.time(), QTime(7, 59, 0, 384));
  EXPECT_NEAR(DepuisQDateTime(q), d, 1e-9);
  // A value a hair below 08:00 reads as 08:00, not 07:59:59.
  EXPECT_EQ(VersQDateTime(EncodeDateHeure(2026, 12, 15, 8, 0) - 1e-12).time(), QTime(8, 0));
}

TEST(DateHeure, FormatsCourtsEtDatesVides) {
  const TDateTime d = EncodeDateHeure(2009, 12, 31, 22, 5);
  EXPECT_EQ(FormatDate(d), "31/12/2009");
  EXPECT_EQ(FormatDateHeure(d), "31/12/2009 22:05");
  EXPECT_EQ(FormatHeure(d), "22:05");
  for (TDateTime vide : {0.0, -3.0, 999999.0, 1000000.5}) {
    EXPECT_TRUE(FormatDate(vide).isEmpty()) << vide;
    EXPECT_TRUE(FormatDateHeure(vide).isEmpty()) << vide;
  }
}

TEST(DateHeure, NomsFrancais) {
  EXPECT_EQ(NomJour(1), "dimanche");
  EXPECT_EQ(NomJour(2), "lundi");
  EXPECT_EQ(NomJourMajuscule(4), "Mercredi");
  EXPECT_EQ(NomJourMajuscule(8), "");
  EXPECT_EQ(NomMois(2), QString::fromUtf8("février"));
  EXPECT_EQ(NomMois(12), QString::fromUtf8("décembre"));
  EXPECT_TRUE(NomMois(13).isEmpty());
}

namespace {
TDateTime HorlogeFixe() { return 46000.5; }
}  // namespace

TEST(DateHeure, HorlogeRemplacable) {
  FixerHorloge(&HorlogeFixe);
  EXPECT_EQ(Maintenant(), 46000.5);
  EXPECT_EQ(Aujourdhui(), 46000.0);
  FixerHorloge(nullptr);
  EXPECT_GT(Maintenant(), 46000.0);  // the real clock is well past 2025
}

// Day counts at or beyond the range, or not numbers at all, have no day of the week: the
// conversion to an integer would be undefined, so they are refused.
TEST(DateHeure, DatesHorsPlageSansJourNiQDate) {
  EXPECT_EQ(EncodeDate(1, 1, 1), DateMin);
  EXPECT_EQ(EncodeDate(9999, 12, 31) + 1, DateMax);
  EXPECT_EQ(JourSemaine(DateMin), 2);  // 01/01/0001 was a Monday
  EXPECT_EQ(JourSemaine(DateMax - 0.5), 6);  // 31/12/9999 was a Friday
  EXPECT_EQ(VersQDate(DateMax - 0.5), QDate(9999, 12, 31));
  const double grands[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300,
                           std::numeric_limits<double>::max(), DateMax, DateMin - 1e-6, 1e19};
  for (double d : grands) {
    EXPECT_FALSE(DateValide(d)) << d;
    EXPECT_EQ(JourSemaine(d), JourInconnu) << d;
    EXPECT_FALSE(VersQDate(d).isValid()) << d;
    EXPECT_FALSE(VersQDateTime(d).isValid()) << d;
    EXPECT_TRUE(FormatDateHeure(d).isEmpty()) << d;
  }
}

// Tables of dates elsewhere are filled by static initialisers: the origin must already hold.
const TDateTime kNoelStatique = EncodeDate(2026, 12, 25);
TEST(DateHeure, OrigineDisponibleAvantLesInitialisations) {
  EXPECT_EQ(kNoelStatique, 46381.0);
  EXPECT_EQ(VersQDate(0), QDate(1899, 12, 30));
}
