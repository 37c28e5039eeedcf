// Carrying working durations over a line's calendar.

#include <cmath>
#include <limits>

#include "fixture.h"

using namespace fixture;

namespace {

struct CasCalcul {
  const char* nom;
  TDateTime debut;
  double duree;
  TDateTime attendu;
};

class CalculDateSemaine : public ::testing::TestWithParam<CasCalcul> {};

TEST_P(CalculDateSemaine, DonneLInstantAttendu) {
  TReponseurScripte messages;
  TCalendrier c;
  SemaineDeuxEquipes(c);
  const CasCalcul& cas = GetParam();
  EXPECT_NEAR(c.CalculDate(cas.debut, cas.duree), cas.attendu, Ms)
      << FormatDateHeureSecondes(c.CalculDate(cas.debut, cas.duree)).toStdString();
  EXPECT_TRUE(messages.Messages().isEmpty());
}

// Each crossing of a boundary after the first loses 0.00069 day (59.616 s) forwards.
INSTANTIATE_TEST_SUITE_P(
    LundiAuVendredi6h22h, CalculDateSemaine,
    ::testing::Values(
        CasCalcul{"lundi20h_plus4h", Jour(0, 20), 4 * H, Jour(1, 7, 59, 0, 384)},
        CasCalcul{"vendredi20h_plus4h", Jour(4, 20), 4 * H, Jour(7, 7, 59, 0, 384)},
        CasCalcul{"lundi23h_cale", Jour(0, 23), 0, Jour(1, 6)},
        CasCalcul{"dans_creneau_inchange", Jour(1, 9, 30), 0, Jour(1, 9, 30)},
        CasCalcul{"samedi_cale_lundi", Jour(5, 11), 0, Jour(7, 6)},
        CasCalcul{"dimanche_cale_lundi", Jour(6, 3), 0, Jour(7, 6)},
        CasCalcul{"meme_creneau", Jour(1, 8), 2 * H, Jour(1, 10)},
        CasCalcul{"mardi8h_moins4h", Jour(1, 8), -4 * H, Jour(0, 20)},
        CasCalcul{"lundi8h_moins4h_vendredi", Jour(7, 8), -4 * H, Jour(4, 20)},
        CasCalcul{"recul_dans_creneau", Jour(1, 12), -2 * H, Jour(1, 10)}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Calendrier, FinCreneauDuWeekEndEstLundi6h) {
  TCalendrier c;
  SemaineDeuxEquipes(c);
  for (TDateTime d : {Jour(5, 10), Jour(6, 23), Jour(4, 22)}) {
    bool bPeriode = false;
    int eff = -1;
    TDateTime debut = 0;
    const int idx = c.CreneauA(d, bPeriode, eff, debut);
    EXPECT_EQ(idx, 9) << FormatDateHeure(d).toStdString();  // the Friday 22:00 slot
    EXPECT_EQ(eff, 0);
    EXPECT_NEAR(c.FinCreneau(idx, bPeriode, d), Jour(7, 6), Ms);
  }
}

TEST(Calendrier, SansCreneauNiPeriodeArithmetiqueSimple) {
  TReponseurScripte messages;
  TCalendrier c;
  for (double duree : {0.0, 0.25, -0.25, 3.5, -3.5}) {
    EXPECT_DOUBLE_EQ(c.CalculDate(Jour(0, 20), duree), Jour(0, 20) + duree) << duree;
  }
  bool bPeriode = true;
  int eff = 0;
  TDateTime debut = 0;
  EXPECT_EQ(c.CreneauA(Jour(2, 3), bPeriode, eff, debut), -1);
  EXPECT_EQ(eff, 100);
  EXPECT_FALSE(bPeriode);
  EXPECT_NEAR(c.DureeTravail(Jour(0, 0), Jour(1, 0)), 1.0, Ms);
  EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(Calendrier, PeriodeFermeeCoupeLeCreneau) {
  TCalendrier c;
  SemaineDeuxEquipes(c);
  c.AjouterPeriode({Jour(1, 10), Jour(1, 12), 0, clRed, 3, 4});
  // One hour before the period, the period skipped, one hour after it.
  EXPECT_NEAR(c.CalculDate(Jour(1, 9), 2 * H), Jour(1, 12, 59, 0, 384), Ms);
  EXPECT_NEAR(c.DureeTravail(Jour(1, 9), Jour(1, 13)), 2 * H, Ms);
  bool bPeriode = false;
  int eff = -1;
  TDateTime debut = 0;
  const int idx = c.CreneauA(Jour(1, 11), bPeriode, eff, debut);
  EXPECT_TRUE(bPeriode);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(eff, 0);
  EXPECT_NEAR(debut, Jour(1, 10), Ms);
  int etat = 0;
  std::uint8_t motif = 0;
  TColor couleur = 0;
  ASSERT_TRUE(c.InfoCreneau(idx, true, etat, motif, couleur));
  EXPECT_EQ(couleur, clRed);
  EXPECT_EQ(motif, 3);
  EXPECT_EQ(etat, 4);
  // After the period the slot in force only starts at the period's end.
  c.CreneauA(Jour(1, 12, 30), bPeriode, eff, debut);
  EXPECT_FALSE(bPeriode);
  EXPECT_NEAR(debut, Jour(1, 12), Ms);
}

TEST(Calendrier, PeriodeOuvreeUnSamedi) {
  TCalendrier c;
  SemaineDeuxEquipes(c);
  c.AjouterPeriode({Jour(5, 8), Jour(5, 12), 100, clGreen, 0, 5});
  // Friday 21:00 + 2 h: one hour on Friday, then Saturday from 08:00.
  EXPECT_NEAR(c.CalculDate(Jour(4, 21), 2 * H), Jour(5, 9) - TCalendrier::PasFrontiere, Ms);
  EXPECT_NEAR(c.DureeTravail(Jour(4, 21), Jour(7, 7)), 6 * H, Ms);
}

TEST(Calendrier, DureeTravail) {
  TCalendrier c;
  SemaineDeuxEquipes(c);
  EXPECT_NEAR(c.DureeTravail(Jour(0, 20), Jour(1, 8)), 4 * H, Ms);
  EXPECT_NEAR(c.DureeTravail(Jour(4, 20), Jour(7, 8)), 4 * H, Ms);
  EXPECT_NEAR(c.DureeTravail(Jour(0, 6), Jour(7, 6)), 5 * 16 * H, Ms);
  EXPECT_EQ(c.DureeTravail(Jour(1, 8), Jour(0, 20)), 0.0);
}

// The same working week before 1900, across day 0 and in year 1: slots are found in the
// right day and at the right time of day whatever the sign of the day count.
TEST(Calendrier, SemaineAvantLeJourZeroCommeApres) {
  TReponseurScripte messages;
  TCalendrier c;
  SemaineDeuxEquipes(c);
  for (const QDate lundi : {QDate(1834, 6, 2), QDate(1899, 12, 25), QDate(1899, 12, 18), QDate(1, 1, 1),
                            QDate(1900, 1, 1)}) {
    const TDateTime L = DepuisQDate(lundi);
    const std::string nom = lundi.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    ASSERT_EQ(JourSemaine(L), 2) << nom;
    EXPECT_NEAR(c.DureeTravail(L + 6 * H, L + 7 + 6 * H), 5 * 16 * H, Ms) << nom;
    EXPECT_NEAR(c.DureeTravail(L + 20 * H, L + 1 + 8 * H), 4 * H, Ms) << nom;
    EXPECT_NEAR(c.CalculDate(L + 20 * H, 4 * H), L + 1 + EncodeTime(7, 59, 0, 384), Ms) << nom;
    EXPECT_NEAR(c.CalculDate(L + 1 + 8 * H, -4 * H), L + 20 * H, Ms) << nom;
    EXPECT_NEAR(c.CalculDate(L + 5 + 11 * H, 0), L + 7 + 6 * H, Ms) << nom;
    EXPECT_NEAR(c.CalculDate(L + 4 + 20 * H, 4 * H), L + 7 + EncodeTime(7, 59, 0, 384), Ms) << nom;
  }
  EXPECT_EQ(messages.Textes(), QStringList());
  EXPECT_EQ(c.NbEchecs, 0);
}

TEST(Calendrier, ChercherCreneauEtPeriode) {
  TCalendrier c;
  bool trouve = true;
  EXPECT_EQ(c.ChercherCreneau(2, 0.5, trouve), -3);
  EXPECT_FALSE(trouve);
  EXPECT_EQ(c.ChercherPeriode(Jour(0, 0), trouve), -3);
  SemaineDeuxEquipes(c);
  EXPECT_EQ(c.ChercherCreneau(2, 5 * H, trouve), 0);  // before Monday 06:00
  EXPECT_FALSE(trouve);
  EXPECT_EQ(c.ChercherCreneau(3, 23 * H, trouve), 3);  // Tuesday 22:00
  EXPECT_TRUE(trouve);
  c.AjouterPeriode({Jour(1, 0), Jour(1, 2), 0, 0, 0, 0});
  c.AjouterPeriode({Jour(2, 0), Jour(2, 2), 0, 0, 0, 0});
  EXPECT_EQ(c.ChercherPeriode(Jour(1, 1), trouve), 0);
  EXPECT_TRUE(trouve);
  EXPECT_EQ(c.ChercherPeriode(Jour(1, 5), trouve), 0);  // after the first, before the second
  EXPECT_FALSE(trouve);
  EXPECT_EQ(c.ChercherPeriode(Jour(0, 5), trouve), -3);
  EXPECT_FALSE(trouve);
}

TEST(Calendrier, FinCreneauDUnePeriodeDisparueBipeEtDonneMinuitSuivant) {
  TReponseurScripte messages;
  TCalendrier c;
  SemaineDeuxEquipes(c);
  bool bPeriode = true;
  EXPECT_EQ(c.FinCreneau(4, bPeriode, Jour(1, 9)), Jour(2, 0));
  EXPECT_FALSE(bPeriode);
  EXPECT_EQ(messages.NbBips(), 1);
}

// A week whose every slot is closed: the computation gives up, says so once per failure,
// and from the third failure on the calendar is ignored without a word.
TEST(Calendrier, SemaineToujoursFermeeAbandonneEtFinitParIgnorerLeCalendrier) {
  TReponseurScripte messages;
  TCalendrier c;
  c.NomLigne = QStringLiteral("Presse 1");
  for (int jour = 1; jour <= 7; ++jour) c.AjouterCreneau({static_cast<std::uint8_t>(jour), 0, 0, 0, 0, 0});

  EXPECT_NEAR(c.CalculDate(Jour(0, 8), 2 * H), Jour(0, 10), Ms);
  EXPECT_NEAR(c.CalculDate(Jour(0, 8), -2 * H), Jour(0, 6), Ms);
  EXPECT_EQ(c.NbEchecs, 2);
  EXPECT_NEAR(c.CalculDate(Jour(0, 8), H), Jour(0, 9), Ms);
  EXPECT_EQ(c.NbEchecs, 3);
  EXPECT_NEAR(c.CalculDate(Jour(0, 8), H), Jour(0, 9), Ms);  // silently now
  EXPECT_NEAR(c.DureeTravail(Jour(0, 8), Jour(0, 10)), 2 * H, Ms);
  EXPECT_EQ(messages.Textes(),
            (QStringList{
                QString::fromUtf8("Erreur : boucle 1 sans fin dans CalculDate (ligne=\"Presse 1\")"),
                QString::fromUtf8("Erreur : boucle 2 sans fin dans CalculDate (ligne=\"Presse 1\")"),
                QString::fromUtf8("Erreur : boucle 1 sans fin dans CalculDate (ligne=\"Presse 1\")"),
                QString::fromUtf8("Le calendrier de la ligne \"Presse 1\" est ignoré.")}));

  // Reloading a slot gives the calendar a new chance.
  c.AjouterCreneau({2, 6 * H, 100, 0, 0, 0}, 1);
  EXPECT_EQ(c.NbEchecs, 0);
}

// Bad calendars never hang: unsorted slots, dates at the ends of the range.
TEST(Calendrier, DonneesAberrantesSeTerminent) {
  TReponseurScripte messages;
  TCalendrier desordre;
  desordre.AjouterCreneau({6, 22 * H, 0, 0, 0, 0});
  desordre.AjouterCreneau({2, 6 * H, 100, 0, 0, 0});
  desordre.AjouterCreneau({4, 12 * H, 0, 0, 0, 0});
  desordre.AjouterCreneau({3, 1 * H, 100, 0, 0, 0});
  for (TDateTime d : {Jour(0, 8), Jour(2, 13), Jour(5, 3)}) {
    for (double duree : {0.0, 4 * H, -4 * H, 10.0}) {
      const TDateTime r = desordre.CalculDate(d, duree);
      EXPECT_TRUE(std::isfinite(r));
    }
    EXPECT_GE(desordre.DureeTravail(d, d + 3), 0.0);
  }
  TCalendrier c;
  SemaineDeuxEquipes(c);
  EXPECT_NEAR(c.CalculDate(0, 0), 2 + 6 * H, Ms);  // 30/12/1899 was a Saturday
  EXPECT_TRUE(std::isfinite(c.CalculDate(DateHeure::SansLimite, 4 * H)));
  EXPECT_TRUE(std::isfinite(c.CalculDate(DateHeure::SansLimite, -4 * H)));
}


// ---- Data that no calendar can carry -------------------------------------------------------

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kMaxDouble = std::numeric_limits<double>::max();

QString Ligne(const char* chTexte) { return QString::fromUtf8(chTexte); }

struct CasBorne {
  const char* nom;
  TDateTime debut;
  double duree;
  TDateTime attendu;
  const char* debutMessage;  // what the single message shown begins with
};

class CalculDateBorne : public ::testing::TestWithParam<CasBorne> {};

// A duration beyond ten years ends ten years on; a duration that is not a number, or a start
// that is not a date, gives the start back (within the range of dates).
TEST_P(CalculDateBorne, SeTermineEtLeDitUneFois) {
  TReponseurScripte messages;
  TCalendrier c;
  c.NomLigne = QStringLiteral("Four");
  SemaineDeuxEquipes(c);
  const CasBorne& cas = GetParam();
  TDateTime r = 0, r2 = 0;
  SeTermine([&] {
    r = c.CalculDate(cas.debut, cas.duree);
    r2 = c.CalculDate(cas.debut, cas.duree);
  });
  EXPECT_EQ(r, cas.attendu) << r;
  EXPECT_EQ(r2, r);
  ASSERT_EQ(messages.Textes().size(), 1) << messages.Textes().join('|').toStdString();
  EXPECT_TRUE(messages.Textes().first().startsWith(Ligne(cas.debutMessage)))
      << messages.Textes().first().toStdString();
  EXPECT_EQ(c.NbEchecs, 0);  // bad data is no fault of the calendar
}

const TDateTime kLundi8h = Jour(0, 8);
const TDateTime kDerniere = std::nextafter(DateMax, 0.0);
constexpr const char* kHorizon = "Erreur : calcul au-delà de dix ans dans CalculDate (ligne=\"Four\")";
constexpr const char* kInvalide = "Erreur : date ou durée invalide dans CalculDate (ligne=\"Four\")";

INSTANTIATE_TEST_SUITE_P(
    DonneesExtremes, CalculDateBorne,
    ::testing::Values(
        CasBorne{"duree_1e300", kLundi8h, 1e300, kLundi8h + 3660, kHorizon},
        CasBorne{"duree_plus_grand_double", kLundi8h, kMaxDouble, kLundi8h + 3660, kHorizon},
        CasBorne{"duree_infinie", kLundi8h, kInf, kLundi8h + 3660, kHorizon},
        CasBorne{"duree_1e9_jours", kLundi8h, 1e9, kLundi8h + 3660, kHorizon},
        CasBorne{"duree_3000_jours_ouvres", kLundi8h, 3000, kLundi8h + 3660, kHorizon},
        CasBorne{"recul_1e300", kLundi8h, -1e300, kLundi8h - 3660, kHorizon},
        CasBorne{"recul_infini", kLundi8h, -kInf, kLundi8h - 3660, kHorizon},
        CasBorne{"duree_nan", kLundi8h, kNaN, kLundi8h, kInvalide},
        CasBorne{"debut_nan", kNaN, 4 * H, 0, kInvalide},
        CasBorne{"debut_infini", kInf, 4 * H, kDerniere, kInvalide},
        CasBorne{"debut_1e300", 1e300, 0, kDerniere, kInvalide},
        CasBorne{"debut_moins_infini", -kInf, -4 * H, DateMin, kInvalide},
        CasBorne{"fin_des_dates", kDerniere - 1, 30, kDerniere,
                 "Erreur : calcul au-delà de dix ans"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Calendrier, SansCreneauLaDureeEstAussiBornee) {
  TReponseurScripte messages;
  TCalendrier c;
  EXPECT_EQ(c.CalculDate(kLundi8h, 3659), kLundi8h + 3659);  // within ten years: plain sum
  EXPECT_TRUE(messages.Messages().isEmpty());
  EXPECT_EQ(c.CalculDate(kLundi8h, 1e300), kLundi8h + 3660);
  EXPECT_EQ(c.CalculDate(kLundi8h, -1e300), kLundi8h - 3660);
  EXPECT_EQ(messages.Textes().size(), 1);
}

// The working time up to a date beyond ten years is counted over ten years; a date that is
// not a number counts nothing. Either way the message names DureeTravail.
TEST(Calendrier, DureeTravailBorneeADixAns) {
  TReponseurScripte messages;
  TCalendrier c;
  c.NomLigne = QStringLiteral("Four");
  SemaineDeuxEquipes(c);
  const double dixAns = c.DureeTravail(kLundi8h, kLundi8h + 3660);
  EXPECT_TRUE(messages.Messages().isEmpty());
  EXPECT_NEAR(dixAns, 3660 / 7.0 * 5 * 16 * H, 2);
  for (double fin : {1e9, 1e300, kMaxDouble, kInf}) {
    double d = -1;
    SeTermine([&] { d = c.DureeTravail(kLundi8h, kLundi8h + fin); });
    EXPECT_EQ(d, dixAns) << fin;
  }
  double nan = -1;
  SeTermine([&] { nan = c.DureeTravail(kNaN, kLundi8h); });
  EXPECT_EQ(nan, 0.0);
  EXPECT_EQ(c.DureeTravail(kLundi8h, kNaN), 0.0);
  EXPECT_EQ(messages.Textes(),
            (QStringList{Ligne("Erreur : calcul au-delà de dix ans dans DureeTravail "
                               "(ligne=\"Four\") à partir du 14/12/2026 08:00 ; il s'arrête au "
                               "21/12/2036 08:00."),
                         Ligne("Erreur : date invalide dans DureeTravail (ligne=\"Four\") : du "
                               "nan au 14/12/2026 08:00 ; la durée est comptée nulle.")}));
}

// Each fault of the data is told once per loading of the calendar, not once per order that
// meets it; the next loading tells it again.
TEST(Calendrier, DefautDeDonneeSignaleUneFoisParChargement) {
  TReponseurScripte messages;
  TCalendrier c;
  SemaineDeuxEquipes(c);
  for (int i = 0; i < 5; ++i) c.CalculDate(kLundi8h + i, 1e300);
  EXPECT_EQ(messages.Textes().size(), 1);
  c.ViderCreneaux();
  SemaineDeuxEquipes(c);
  c.CalculDate(kLundi8h, 1e300);
  EXPECT_EQ(messages.Textes().size(), 2);
}

// Every day closed: fifty crossings reach the end exactly as the guard runs out. The count
// is complete, so no loop is reported; one day more and the guard gives up before the end.
TEST(Calendrier, GardeEpuiseeSurLePasQuiAtteintLaFin) {
  TReponseurScripte messages;
  TCalendrier c;
  c.NomLigne = QStringLiteral("Four");
  for (int jour = 1; jour <= 7; ++jour)
    c.AjouterCreneau({static_cast<std::uint8_t>(jour), 0, 0, 0, 0, 0});
  const TDateTime dimanche = Jour(-1, 0);
  EXPECT_EQ(c.DureeTravail(dimanche, dimanche + TCalendrier::GardeBoucle), 0.0);
  EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Textes().join('|').toStdString();
  EXPECT_EQ(c.DureeTravail(dimanche, dimanche + TCalendrier::GardeBoucle + 0.5), 0.0);
  EXPECT_EQ(messages.Textes(),
            QStringList{Ligne("Erreur : boucle 1 sans fin dans DureeTravail (ligne=\"Four\")")});
  EXPECT_EQ(c.NbEchecs, 0);
}

struct CasCreneauRefuse {
  const char* nom;
  std::uint8_t jour;
  double heure;
};

class CreneauRefuse : public ::testing::TestWithParam<CasCreneauRefuse> {};

// A slot with no place in the week is refused when it is loaded, with one message; the
// rest of the week computes as if it had never been given.
TEST_P(CreneauRefuse, LaSemaineResteCelleDesBonsCreneaux) {
  TReponseurScripte messages;
  TCalendrier normal, c;
  SemaineDeuxEquipes(normal);
  c.NomLigne = QStringLiteral("Four");
  const CasCreneauRefuse& cas = GetParam();
  c.AjouterCreneau({3, 12 * H, 0, 0, 0, 0});
  c.ViderCreneaux();
  EXPECT_FALSE(c.AjouterCreneau({cas.jour, cas.heure, 100, 0, 0, 0}));
  SemaineDeuxEquipes(c);
  EXPECT_FALSE(c.AjouterCreneau({cas.jour, cas.heure, 0, 0, 0, 0}, 3));
  EXPECT_EQ(c.Creneaux.size(), 10);
  double d = -1, attendu = normal.DureeTravail(kLundi8h, kLundi8h + 365);
  SeTermine([&] { d = c.DureeTravail(kLundi8h, kLundi8h + 365); });
  EXPECT_EQ(d, attendu);
  EXPECT_EQ(c.CalculDate(Jour(0, 20), 4 * H), normal.CalculDate(Jour(0, 20), 4 * H));
  ASSERT_EQ(messages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
  EXPECT_TRUE(messages.Textes().first().startsWith(
      Ligne("Chargement du calendrier de la ligne \"Four\" : créneau refusé (jour ")))
      << messages.Textes().first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    HorsSemaine, CreneauRefuse,
    ::testing::Values(CasCreneauRefuse{"jour0", 0, 8 * H}, CasCreneauRefuse{"jour8", 8, 8 * H},
                      CasCreneauRefuse{"jour255", 255, 0}, CasCreneauRefuse{"heure_nan", 3, kNaN},
                      CasCreneauRefuse{"heure_infinie", 3, kInf},
                      CasCreneauRefuse{"heure_negative", 3, -0.25},
                      CasCreneauRefuse{"heure_24h", 3, 1.0}),
    [](const auto& info) { return std::string(info.param.nom); });

// A normal week given in reverse (or shuffled) is put in order: it works 16 hours a day five
// days a week, never more days than the year holds.
TEST(Calendrier, CreneauxDansLeDesordreRangesALaPlace) {
  TReponseurScripte messages;
  TCalendrier ordre, inverse;
  SemaineDeuxEquipes(ordre);
  for (int jour = 6; jour >= 2; --jour) {
    inverse.AjouterCreneau({static_cast<std::uint8_t>(jour), 22 * H, 0, clGray, 8, 2});
    inverse.AjouterCreneau({static_cast<std::uint8_t>(jour), 6 * H, 100, clWhite, 0, 1});
  }
  ASSERT_EQ(inverse.Creneaux.size(), ordre.Creneaux.size());
  for (int i = 0; i < ordre.Creneaux.size(); ++i) {
    EXPECT_EQ(inverse.Creneaux[i].C_JOUR, ordre.Creneaux[i].C_JOUR) << i;
    EXPECT_EQ(inverse.Creneaux[i].H_DEBUT, ordre.Creneaux[i].H_DEBUT) << i;
    EXPECT_EQ(inverse.Creneaux[i].EFFICACITE, ordre.Creneaux[i].EFFICACITE) << i;
  }
  const double an = inverse.DureeTravail(kLundi8h, kLundi8h + 365);
  EXPECT_EQ(an, ordre.DureeTravail(kLundi8h, kLundi8h + 365));
  EXPECT_LT(an, 365 * 16 * H);
  EXPECT_TRUE(messages.Messages().isEmpty());
}

// The index of an insertion is kept when it keeps the week in order: the wrap slot of Sunday
// 00:00 goes in front of a Sunday 00:00 row already there, as the database layer means it.
TEST(Calendrier, IndexDInsertionGardeSIlRespecteLOrdre) {
  TCalendrier c;
  c.AjouterCreneau({1, 0, 100, clRed, 0, 7});
  c.AjouterCreneau({2, 6 * H, 100, 0, 0, 0});
  c.AjouterCreneau({1, 0, 0, clBlue, 0, 9}, 0);  // at its place: kept in front
  c.AjouterCreneau({7, 12 * H, 0, clGreen, 0, 0}, 0);  // not at its place: goes last
  ASSERT_EQ(c.Creneaux.size(), 4);
  EXPECT_EQ(c.Creneaux[0].COULEUR, clBlue);
  EXPECT_EQ(c.Creneaux[1].COULEUR, clRed);
  EXPECT_EQ(c.Creneaux[3].COULEUR, clGreen);
}

struct CasPeriodeRefusee {
  const char* nom;
  TDateTime debut, fin;
};

class PeriodeRefusee : public ::testing::TestWithParam<CasPeriodeRefusee> {};

TEST_P(PeriodeRefusee, RefuseeAuChargement) {
  TReponseurScripte messages;
  TCalendrier c;
  c.NomLigne = QStringLiteral("Four");
  SemaineDeuxEquipes(c);
  EXPECT_FALSE(c.AjouterPeriode({GetParam().debut, GetParam().fin, 100, 0, 0, 0}));
  EXPECT_TRUE(c.Periodes.isEmpty());
  EXPECT_NEAR(c.DureeTravail(Jour(0, 20), Jour(1, 8)), 4 * H, Ms);
  ASSERT_EQ(messages.Textes().size(), 1);
  EXPECT_TRUE(messages.Textes().first().startsWith(Ligne(
      "Chargement du calendrier de la ligne \"Four\" : période particulière refusée (du ")));
}

INSTANTIATE_TEST_SUITE_P(
    DatesImpossibles, PeriodeRefusee,
    ::testing::Values(CasPeriodeRefusee{"fin_nan", Jour(1, 10), kNaN},
                      CasPeriodeRefusee{"debut_nan", kNaN, Jour(1, 10)},
                      CasPeriodeRefusee{"fin_avant_debut", Jour(1, 12), Jour(1, 10)},
                      CasPeriodeRefusee{"vide", Jour(1, 9), Jour(1, 9)},
                      CasPeriodeRefusee{"fin_infinie", Jour(1, 10), kInf},
                      CasPeriodeRefusee{"debut_1e300", -1e300, Jour(1, 10)}),
    [](const auto& info) { return std::string(info.param.nom); });

// Periods given out of order are looked up as if given in order.
TEST(Calendrier, PeriodesDansLeDesordreRangees) {
  TCalendrier c;
  SemaineDeuxEquipes(c);
  c.AjouterPeriode({Jour(2, 10), Jour(2, 12), 0, clRed, 0, 0});
  c.AjouterPeriode({Jour(1, 10), Jour(1, 12), 0, clRed, 0, 0});
  ASSERT_EQ(c.Periodes.size(), 2);
  EXPECT_EQ(c.Periodes[0].DH_DEBUT, Jour(1, 10));
  EXPECT_NEAR(c.CalculDate(Jour(1, 9), 2 * H), Jour(1, 12, 59, 0, 384), 2 * TCalendrier::PasFrontiere);
  EXPECT_NEAR(c.DureeTravail(Jour(1, 6), Jour(3, 6)), 2 * 16 * H - 4 * H, Ms);
}

}  // namespace
