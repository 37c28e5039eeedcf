#include "base/nombre.h"

#include <cmath>

namespace Nombre {

namespace {

// ASCII digits only: QChar::isDigit would also take the digits of other scripts, which
// the conversion below does not understand.
bool EstChiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The blanks French typography puts between groups of thousands.
bool EstSeparateurMilliers(QChar c) {
  return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Walks the text once, checking its shape and writing it again in the C form that the
// conversion takes ("-1234.5e3"): the conversion never sees a blank, a comma or a word.
class TLecteur {
 public:
  explicit TLecteur(const QString& s) : FTexte(s.trimmed()) {}

  bool Lire(QByteArray& c) {
    LireSigne(c);
    int chiffres = 0;
    if (!LirePartieEntiere(c, chiffres)) return false;
    if (Est(QLatin1Char(',')) || Est(QLatin1Char('.'))) {
      c += '.';
      ++FPos;
      chiffres += LireChiffres(c);
    }
    if (chiffres == 0) return false;
    if (Est(QLatin1Char('e')) || Est(QLatin1Char('E'))) {
      c += 'e';
      ++FPos;
      LireSigne(c);
      if (LireChiffres(c) == 0) return false;
    }
    return FPos == FTexte.size();
  }

 private:
  bool Est(QChar ch) const { return FPos < FTexte.size() && FTexte[FPos] == ch; }

  void LireSigne(QByteArray& c) {
    if (Est(QLatin1Char('+')) || Est(QLatin1Char('-'))) c += FTexte[FPos++].toLatin1();
  }

  int LireChiffres(QByteArray& c) {
    int n = 0;
    for (; FPos < FTexte.size() && EstChiffre(FTexte[FPos]); ++FPos, ++n) c += FTexte[FPos].toLatin1();
    return n;
  }

  // "1 234 567": the first group has one to three digits, every later one exactly three.
  bool LirePartieEntiere(QByteArray& c, int& chiffres) {
    int groupe = LireChiffres(c);
    chiffres = groupe;
    bool bGroupes = false;
    while (FPos < FTexte.size() && EstSeparateurMilliers(FTexte[FPos])) {
      if (groupe == 0 || (bGroupes ? groupe != 3 : groupe > 3)) return false;
      bGroupes = true;
      ++FPos;
      groupe = LireChiffres(c);
      chiffres += groupe;
    }
    return !bGroupes || groupe == 3;
  }

  const QString FTexte;
  qsizetype FPos = 0;
};

}  // namespace

bool LitReel(const QString& s, double& d) {
  QByteArray c;
  if (!TLecteur(s).Lire(c)) return false;
  bool ok = false;
  const double v = c.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  d = v;
  return true;
}

}  // namespace Nombre
