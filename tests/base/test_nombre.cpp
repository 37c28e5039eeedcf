// The one reader of numbers written as text.
#include <gtest/gtest.h>

#include "base/nombre.h"

#include <cmath>
#include <limits>

namespace {

// A text that LitReel must accept and the double it must then write.
struct CasLu {
  const char* texte;
  double attendu;
};

// A text that LitReel must refuse, with the reason printed next to any failure.
struct CasRefuse {
  const char* texte;
  const char* pourquoi;
};

}  // namespace

TEST(LitReel, LitLesEcrituresFrancaisesEtC) {
  // Accepted cases include a comma or a point as the decimal mark and blanks around the number,
  // including the no-break space. They also cover a bare leading or trailing mark, exponents in
  // either case, and thousands groups split by a space, no-break space or narrow no-break space.
  // The limits of double are included: "4,9e-324" is the smallest subnormal and must be kept.
  const CasLu cas[] = {
      {"12,5", 12.5},         {"12.5", 12.5},        {"  12,5\t", 12.5},
      {"\u00A012,5\u00A0", 12.5},                    {"-3", -3},
      {"+0,5", 0.5},          {",5", 0.5},           {"5,", 5},
      {"0", 0},               {"-0,0", 0},           {"007", 7},
      {"1e3", 1000},          {"1,5E-3", 0.0015},    {"2.5e+2", 250},
      {"1 234,5", 1234.5},    {"1\u00A0234\u00A0567", 1234567},
      {"-12\u202F345,25", -12345.25},                {"999 999", 999999},
      {"1,7976931348623157e308", std::numeric_limits<double>::max()},
      {"4,9e-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const CasLu& c : cas) {
    // -999 matches no expected value, so a success that never writes d fails the equality check.
    double d = -999;
    EXPECT_TRUE(Nombre::LitReel(QString::fromUtf8(c.texte), d)) << c.texte;
    EXPECT_DOUBLE_EQ(d, c.attendu) << c.texte;
  }
}

TEST(LitReel, RefuseCeQuiNEstPasUnNombreFini) {
  // "1e-400" is refused while "4,9e-324" is accepted: a value that rounds to zero is an error, not
  // 0.
  const CasRefuse cas[] = {
      {"", "vide"},
      {"   ", "blanc"},
      {"-", "signe seul"},
      {",", "séparateur seul"},
      {"+,e5", "ni chiffre avant ni après la virgule"},
      {"1,2,3", "deux séparateurs décimaux"},
      {"1.234,5", "le point n'est pas un séparateur de milliers"},
      {"1,234.5", "ni la virgule"},
      {"12 34", "groupe de deux chiffres"},
      {"1234 567", "premier groupe de quatre chiffres"},
      {"1  234", "deux blancs"},
      {"1 234 ,5", "blanc avant la virgule"},
      {"1,234 5", "blanc dans la partie décimale"},
      {"- 5", "blanc après le signe"},
      {"1e", "exposant sans chiffres"},
      {"1e+", "exposant sans chiffres après son signe"},
      {"e5", "exposant sans nombre"},
      {"nan", "pas un nombre"},
      {"NaN", "pas un nombre"},
      {"inf", "infini"},
      {"-infinity", "infini"},
      {"1e400", "trop grand pour un double"},
      {"-1e309", "trop grand pour un double"},
      {"1e-400", "trop petit pour être distingué de zéro"},
      {"0x10", "hexadécimal"},
      {"12,5 €", "unité après le nombre"},
      {"12abc", "lettres après le nombre"},
      {"1 2", "deux nombres"},
      {"--5", "deux signes"},
      {"\u0661\u0662", "chiffres d'une autre écriture"},
      {"１２", "chiffres pleine chasse"},
  };
  for (const CasRefuse& c : cas) {
    // 42 must survive every refusal, so LitReel may write its output only on success, never
    // partly.
    double d = 42;
    EXPECT_FALSE(Nombre::LitReel(QString::fromUtf8(c.texte), d)) << c.texte << " : " << c.pourquoi;
    EXPECT_EQ(d, 42) << c.texte << " : la valeur ne doit pas changer";
  }
}
