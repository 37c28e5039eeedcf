#pragma once
// Texts of the chart laid out once and drawn many times. Shaping a text costs far more than
// drawing its glyphs, and the same order numbers, product references, day names and dates
// come back on every repaint and every scroll step.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

// The glyphs of one text, baseline at y = 0, and its advance as QFontMetrics gives it.
struct TTexteMis {
  QList<QGlyphRun> Glyphes;
  int Avance = 0;
  // The glyphs placed left of dLimite (pixels from the start): a bar a few pixels wide
  // shows two letters of a long reference, and blitting the clipped rest costs as much as
  // the visible part.
  QList<QGlyphRun> Avant(qreal dLimite) const;
};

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

 private:
  // A chart scrolled over a year meets every text of its orders; the table starts again
  // rather than growing with the plan.
  static constexpr int MaxTextes = 8192;
  QFont FCle;
  QFont FPolice;
  int FResolution;
  int FAscent;
  int FHauteur;
  int FDebordGauche;
  QHash<QString, TTexteMis> FTextes;
};

class TCacheTextes {
 public:
  // Tables are handed out by reference: the vector never grows past its first block.
  TCacheTextes() { FPolices.reserve(MaxPolices); }
  // The table of a font, made on first use (a handful: normal, bold, each device resolution).
  TPoliceMise& Police(const QFont& police, const QPaintDevice* dev);

 private:
  static constexpr std::size_t MaxPolices = 8;
  std::vector<TPoliceMise> FPolices;
};
