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
#include <QRawFont>
#include <QPainter>
#include <QString>
#include <memory>
#include <vector>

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
  // bRevenu tells a hit that came back from the old generation.
  V* Trouver(const K& k, bool* bRevenu = nullptr) {
    if (bRevenu) *bRevenu = false;
    auto it = FRecent.find(k);
    if (it != FRecent.end()) return &it->Valeur;
    auto ancien = FAncien.find(k);
    if (ancien == FAncien.end()) return nullptr;
    TEntree e = std::move(*ancien);
    FAncien.erase(ancien);
    if (bRevenu) *bRevenu = true;
    return &Inserer(k, std::move(e.Valeur), e.Poids);
  }
  // The same, leaving the entry in its generation.
  const V* Voir(const K& k) const {
    auto it = FRecent.constFind(k);
    if (it != FRecent.constEnd()) return &it->Valeur;
    auto ancien = FAncien.constFind(k);
    return ancien == FAncien.constEnd() ? nullptr : &ancien->Valeur;
  }
  V& Inserer(const K& k, V v, qint64 iPoids) {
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
// included, at the half's height and the device's pixel ratio. The bar's width is no part
// of it: the image holds the whole text and a bar shows what it has room for, so that a
// zoom or another period finds the images of the texts it already met.
struct TCleTuile {
  QString Texte;
  QRgb Fond;
  QRgb Encre;
  bool Halo;
  int Hauteur;
  int DprCentiemes;
  bool operator==(const TCleTuile&) const = default;
};
size_t qHash(const TCleTuile& k, size_t seed = 0);

// A page of bar text images in device pixels. Images of one height share a shelf, each
// right of the previous one: new texts are drawn into the page with the one painter kept on
// it, rather than each into an image and a painter of its own.
class TPageTuiles {
 public:
  static constexpr int Cote = 512;
  explicit TPageTuiles(const QSize& taille) : Image(taille, QImage::Format_RGB32) {}
  QImage Image;
  // Where an image of this size goes; false when the page has no room left for it.
  bool Placer(const QSize& taille, QPoint& coin);

 private:
  struct TEtagere {
    int Y = 0;
    int Hauteur = 0;
    int XLibre = 0;
  };
  std::vector<TEtagere> FEtageres;
  int FYLibre = 0;
};

// Where a text's image stands: its page, its pixels there, the text's width in the bar's
// pixels (a wider bar shows it whole), the columns it has room for and those drawn. Most
// bars show a few letters of their text: drawing, or keeping room for, the glyphs they do
// not show would cost most of a page never seen before, and the room of a year of texts.
struct TTuile {
  std::shared_ptr<TPageTuiles> Page;
  QRect Source;
  int Largeur = 0;
  int Capacite = 0;
  int Dessinee = 0;
};

// What a bar asking for a text would find: no image, an image not drawn as far as the bar
// shows it, or the image it copies.
enum class TEtatTuile { Absente, Partielle, Prete };

// Texts of one font at one device resolution.
class TPoliceMise {
 public:
  TPoliceMise(const QFont& police, const QPaintDevice* dev,
              qint64 iBudgetTuiles = BudgetTuiles);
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
  // The four white copies of a halo, as few glyph runs as give the same pixels.
  static QList<QGlyphRun> Halo(const QList<QGlyphRun>& glyphes);
  // The same over the half r already filled with fond, copied from the text's image: drawing
  // the glyphs once, halo included, costs several times a copy.
  void CopierDansBarre(QPainter& p, const QRect& r, const QString& s, const QColor& fond,
                       const QColor& encre, bool bHalo);
  // The image of a text in a half of iHauteur pixels, made on first use, its first
  // iColonnes columns (at least) drawn.
  const TTuile& Tuile(const QString& s, const QColor& fond, const QColor& encre, bool bHalo,
                      int iHauteur, qreal dpr, int iColonnes);
  TEtatTuile EtatTuile(const QString& s, const QColor& fond, const QColor& encre, bool bHalo,
                       int iHauteur, qreal dpr, int iColonnes) const;
  // A new paint begins: the painter left on the page being filled ends.
  void FinirPage() { FPeintrePage.reset(); }
  // Images made or drawn further because a bar found them missing or short.
  qint64 Manques() const { return FManques; }

 private:
  // Shaping a text in full (itemising, script rules, the font's tables) costs a hundred
  // times what adding up the kerned advances of its glyphs does, and gives the same glyphs
  // at the same places for the order numbers, references and dates the chart writes. Each
  // pair of neighbouring characters is checked once against the full layout; a text holding
  // a pair that shapes otherwise (a ligature, a kerning the font keeps elsewhere, a glyph of
  // another font) or a character outside printable Latin-1 is laid out in full.
  QList<QGlyphRun> MiseComplete(const QString& s) const;
  bool MiseSimple(const QString& s, TTexteMis& t);
  // b null: a lone character, ending its text.
  bool PaireSimple(QChar a, QChar b);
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
  QRawFont FBrute;
  QHash<quint32, bool> FPaires;
  qint64 FManques = 0;
  TCacheDeuxAges<QString, TTexteMis> FTextes{BudgetTextes};
  TCacheDeuxAges<TCleTuile, TTuile> FTuiles;
  // The page new images go to, and the painter kept open on it (destroyed first).
  std::shared_ptr<TPageTuiles> FPage;
  std::unique_ptr<QPainter> FPeintrePage;
  // Room for an image of this size (device pixels) in the page being filled.
  TTuile Allouer(const QSize& taille);
  // The painter of the page being filled, opened when needed.
  QPainter& PeintrePage();
  // Moves an image into the page being filled.
  void Reloger(TTuile& t);
  // Draws the columns of the image from those drawn up to iColonnes. The painter keeps no
  // transformation between two images.
  void Completer(TTuile& t, const QString& s, const QColor& fond, const QColor& encre,
                 bool bHalo, int iHauteur, qreal dpr, int iColonnes);
  // Moves an image into room for iCapacite columns, the new ones the background.
  void Agrandir(TTuile& t, const QColor& fond, qreal dpr, int iCapacite);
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
    for (TPoliceMise& m : FPolices) m.FinirPage();
  }
  // Text images made or completed for a bar, over every font.
  qint64 Manques() const;

 private:
  static constexpr std::size_t MaxPolices = 8;
  std::vector<TPoliceMise> FPolices;
  // Those of the tables dropped for want of room.
  qint64 FManquesOublies = 0;
  // The last table handed out and the device it was for: a repaint asks for the same one
  // for every text, and a device's resolution is not free to read.
  const QPaintDevice* FDernierDevice = nullptr;
  TPoliceMise* FDerniere = nullptr;
};
