#pragma once
// Texts of the chart laid out once and drawn many times. Shaping a text costs far more than
// drawing its glyphs, and the same order numbers, product references, day names and dates
// come back on every repaint and every scroll step.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

// The glyphs of one text, baseline at y = 0, and its advance as QFontMetrics gives it.
struct TTexteMis {
  QString Chaine;
  QList<QGlyphRun> Glyphes;
  int Avance = 0;
  // The glyphs placed left of dLimite (pixels from the start): a bar a few pixels wide
  // shows two letters of a long reference, and blitting the clipped rest costs as much as
  // the visible part.
  QList<QGlyphRun> Avant(qreal dLimite) const;
};

// A cache that forgets what was not asked for lately: entries live in a recent and an old
// generation; when the recent one outgrows half the budget it becomes the old one and the
// former old one is dropped. A hit in the old generation moves back to the recent one.
template <typename K, typename V>
class TCacheDeuxAges {
 public:
  explicit TCacheDeuxAges(qint64 iBudget) : FBudget(iBudget) {}
  const V* Trouver(const K& k) {
    auto it = FRecent.constFind(k);
    if (it != FRecent.constEnd()) return &it->Valeur;
    auto ancien = FAncien.find(k);
    if (ancien == FAncien.end()) return nullptr;
    TEntree e = std::move(*ancien);
    FAncien.erase(ancien);
    return &Inserer(k, std::move(e.Valeur), e.Poids);
  }
  const V& Inserer(const K& k, V v, qint64 iPoids) {
    if (FPoidsRecent + iPoids > FBudget / 2) {
      FAncien = std::move(FRecent);
      FRecent.clear();
      FPoidsRecent = 0;
    }
    FPoidsRecent += iPoids;
    return FRecent.insert(k, TEntree{std::move(v), iPoids})->Valeur;
  }

 private:
  struct TEntree {
    V Valeur;
    qint64 Poids = 0;
  };
  qint64 FBudget;
  qint64 FPoidsRecent = 0;
  QHash<K, TEntree> FRecent;
  QHash<K, TEntree> FAncien;
};

// A bar text as it stands in its half of the bar: over its background colour, halo
// included, at the half's height and the device's pixel ratio.
struct TCleTuile {
  QString Texte;
  QRgb Fond;
  QRgb Encre;
  bool Halo;
  int Largeur;
  int Hauteur;
  int DprCentiemes;
  bool operator==(const TCleTuile&) const = default;
};
size_t qHash(const TCleTuile& k, size_t seed = 0);

// Texts of one font at one device resolution.
class TPoliceMise {
 public:
  TPoliceMise(const QFont& police, const QPaintDevice* dev);
  // The font as asked for, before the device resolved it.
  const QFont& Cle() const { return FCle; }
  int Resolution() const { return FResolution; }
  int Ascent() const { return FAscent; }
  int Hauteur() const { return FHauteur; }
  // Pixels a glyph may reach left of its position (its most negative left bearing, at least
  // one for rounding).
  int DebordGauche() const { return FDebordGauche; }
  const TTexteMis& Texte(const QString& s);
  // Draws the text with its baseline starting at (x, y), as QPainter::drawText(x, y, s).
  void Ecrire(QPainter& p, int x, int y, const QString& s);
  void Ecrire(QPainter& p, int x, int y, const TTexteMis& t);
  void Ecrire(QPainter& p, int x, int y, const QList<QGlyphRun>& glyphes);
  // A picture keeps glyph runs without their characters: a page recorded for the report
  // would reach a PDF as shapes that no reader finds as text. The string is written there.
  static bool EnregistrementPage(const QPainter& p);
  void EcrireChaine(QPainter& p, int x, int y, const QString& s);
  // A text written in a bar's half r (already filled and clipped): starting one pixel in,
  // centred vertically, with a white halo when asked.
  void EcrireDansBarre(QPainter& p, const QRect& r, const QString& s, const QColor& encre,
                       bool bHalo);
  // The same drawn once over its background into an image of the half's size (no wider
  // than the text needs), and kept: copying it costs a fraction of drawing the glyphs five
  // times.
  const QImage& Tuile(const QString& s, const QColor& fond, const QColor& encre, bool bHalo,
                      const QSize& taille, qreal dpr);

 private:
  // A chart scrolled over a year meets every text of its orders; what it has not shown
  // lately is forgotten rather than growing with the plan. Budgets in bytes.
  static constexpr qint64 BudgetTextes = 32 << 20;
  static constexpr qint64 BudgetTuiles = 64 << 20;
  QFont FCle;
  QFont FPolice;
  int FResolution;
  int FAscent;
  int FHauteur;
  int FDebordGauche;
  int FDebordDroit;
  TCacheDeuxAges<QString, TTexteMis> FTextes{BudgetTextes};
  TCacheDeuxAges<TCleTuile, QImage> FTuiles{BudgetTuiles};
};

class TCacheTextes {
 public:
  // Tables are handed out by reference: the vector never grows past its first block.
  TCacheTextes() { FPolices.reserve(MaxPolices); }
  // The table of a font, made on first use (a handful: normal, bold, each device resolution).
  TPoliceMise& Police(const QFont& police, const QPaintDevice* dev);
  // A new paint begins: a device met before may be another one at the same address.
  void NouvellePeinture() {
    FDernierDevice = nullptr;
    FDerniere = nullptr;
  }

 private:
  static constexpr std::size_t MaxPolices = 8;
  std::vector<TPoliceMise> FPolices;
  // The last table handed out and the device it was for: a repaint asks for the same one
  // for every text, and a device's resolution is not free to read.
  const QPaintDevice* FDernierDevice = nullptr;
  TPoliceMise* FDerniere = nullptr;
};
