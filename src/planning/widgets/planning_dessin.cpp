// Painting of the chart: the time scale, the line bands with their calendars, the order bars,
// the markers and links, on the screen images or on a printer's page.
#include <QApplication>
#include <QBackingStore>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/widgets/couleurs.h"
#include "planning/core/retard.h"
#include "planning/core/unof.h"
#include "planning/widgets/marquesbarre.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_preparation_p.h"
#include "planning/widgets/planning_textes_p.h"
#include "planning/widgets/planning_vue_p.h"

using namespace PlanningDim;

namespace {
constexpr int NbMotifs = 21;
constexpr int EtatMax = NbMotifs - 1;
constexpr int CoteMotif = 8;
constexpr int MaxGraduations = 300;
// Past this many slots the line is not worth walking further (a calendar of one-minute
// slots over years); the rest of the band stays unpainted rather than freezing the screen.
constexpr int MaxCreneauxLigne = 20000;
constexpr TColor CouleurLien = 18432;
constexpr TColor CouleurBasClient = 12632256;
constexpr int MotifNonPeint = 1;
// Columns drawn again beside the strip a scroll uncovers: a bar's frame stands up to two
// pixels inside its clamped end, and its glyphs a pixel beyond their advance.
constexpr int MargeBandeDecalee = 4;

bool PixelDuMotif(int iMotif, int X, int Y) {
  switch (iMotif) {
    case 2:
      return Y % 4 == 0;
    case 3:
      return X % 4 == 0;
    case 4:
      return X % 4 == Y % 4;
    case 5:
      return 3 - X % 4 == Y % 4;
    case 6:
      return X % 4 == 0 || Y % 4 == 0;
    case 7:
      return X % 4 == Y % 4 || (X + Y) % 4 == 0;
    case 8:
      return X % 2 == Y % 2;
    default:
      return true;
  }
}

QImage ImageMotif(int iMotif, const QColor& cMotif, const QColor& cFond) {
  QImage img(CoteMotif, CoteMotif, QImage::Format_RGB32);
  for (int y = 0; y < CoteMotif; ++y)
    for (int x = 0; x < CoteMotif; ++x)
      img.setPixel(x, y, (PixelDuMotif(iMotif, x, y) ? cMotif : cFond).rgb());
  return img;
}

QString NomJourLong(TDateTime dt) { return DateHeure::NomJourMajuscule(DateHeure::JourSemaine(dt)); }

// Windows-style rectangle: right and bottom excluded.
QRect Rect(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
}  // namespace

TColor TPlanning::Eclaircir(TColor c) {
  const TColor rgb = EstCouleurSysteme(c) ? DepuisQColor(VersQColor(c)) : c;
  auto eclaircir = [](int v) { return v + (256 - v) / 2; };
  return RGBCouleur(std::min(255, eclaircir(RougeDe(rgb))), std::min(255, eclaircir(VertDe(rgb))),
                    std::min(255, eclaircir(BleuDe(rgb))));
}

TColor TPlanning::CouleurContraste(TColor Couleur, bool bNoir) {
  if (bNoir) return clBlack;
  const TColor rgb = EstCouleurSysteme(Couleur) ? DepuisQColor(QCouleur(Couleur)) : Couleur;
  return RGBCouleur((RougeDe(rgb) + 128) % 256, (VertDe(rgb) + 128) % 256,
                    (BleuDe(rgb) + 128) % 256);
}

// ---- Texts laid out once ---------------------------------------------------------------------

TPoliceMise::TPoliceMise(const QFont& police, const QPaintDevice* dev, qint64 iBudgetTuiles)
    : FCle(police),
      // The painter resolves its font against the device it draws on; so do the layouts.
      FPolice(dev ? QFont(police, const_cast<QPaintDevice*>(dev)) : police),
      FResolution(dev ? dev->logicalDpiY() : 0),
      FBrute(QRawFont::fromFont(FPolice)),
      FTuiles(iBudgetTuiles) {
  const QFontMetrics fm(FPolice);
  FAscent = fm.ascent();
  FHauteur = fm.height();
  FDebordGauche = 1 + std::max(0, -fm.minLeftBearing());
  FDebordDroit = 1 + std::max(0, -fm.minRightBearing());
}

QList<QGlyphRun> TTexteMis::Avant(qreal dLimite) const {
  QList<QGlyphRun> r;
  for (const QGlyphRun& run : Glyphes) {
    const QList<QPointF> positions = run.positions();
    const QList<quint32> indexes = run.glyphIndexes();
    qsizetype n = 0;
    for (const QPointF& pt : positions) n += pt.x() < dLimite;
    if (n == positions.size()) {
      r << run;
    } else if (n > 0) {
      QList<QPointF> gardees;
      QList<quint32> indexesGardes;
      gardees.reserve(n);
      indexesGardes.reserve(n);
      for (qsizetype i = 0; i < positions.size(); ++i) {
        if (positions[i].x() >= dLimite) continue;
        gardees << positions[i];
        indexesGardes << indexes[i];
      }
      QGlyphRun coupe(run);
      coupe.setGlyphIndexes(indexesGardes);
      coupe.setPositions(gardees);
      r << coupe;
    }
  }
  return r;
}

QList<QGlyphRun> TPoliceMise::MiseComplete(const QString& s) const {
  QTextLayout mise(s, FPolice);
  QTextOption options;
  options.setWrapMode(QTextOption::NoWrap);
  mise.setTextOption(options);
  mise.beginLayout();
  QTextLine ligne = mise.createLine();
  if (!ligne.isValid()) {
    mise.endLayout();
    return {};
  }
  ligne.setPosition(QPointF(0, 0));
  mise.endLayout();
  // Glyphs come placed below the line's top; the baseline goes to y = 0.
  const qreal ascent = ligne.ascent();
  QList<QGlyphRun> glyphes = mise.glyphRuns();
  for (QGlyphRun& run : glyphes) {
    QList<QPointF> positions = run.positions();
    for (QPointF& pt : positions) pt.ry() -= ascent;
    run.setPositions(positions);
  }
  return glyphes;
}

namespace {
// Characters that shape alone: printable Latin-1, no soft hyphen, no non-breaking space.
bool CaractereSimple(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x20 && u <= 0x7E) || (u >= 0xA1 && u <= 0xFF && u != 0xAD);
}

// Glyph positions as kerned advances add them up, from 0; the total in dFin.
QList<QPointF> PositionsAvances(const QList<QPointF>& avances, qreal& dFin) {
  QList<QPointF> positions;
  positions.reserve(avances.size());
  dFin = 0;
  for (const QPointF& a : avances) {
    positions << QPointF(dFin, 0);
    dFin += a.x();
  }
  return positions;
}
}  // namespace

bool TPoliceMise::PaireSimple(QChar a, QChar b) {
  const quint32 cle = (quint32(a.unicode()) << 16) | b.unicode();
  const auto connue = FPaires.constFind(cle);
  if (connue != FPaires.constEnd()) return *connue;
  const QChar caracteres[] = {a, b};
  const QString texte(caracteres, b.isNull() ? 1 : 2);
  const QList<quint32> indexes = FBrute.glyphIndexesForString(texte);
  qreal fin = 0;
  const QList<QPointF> positions =
      PositionsAvances(FBrute.advancesForGlyphIndexes(indexes, QRawFont::KernedAdvances), fin);
  const QList<QGlyphRun> complete = MiseComplete(texte);
  bool simple = complete.size() == 1 && complete.first().rawFont() == FBrute &&
                complete.first().glyphIndexes() == indexes &&
                complete.first().positions() == positions;
  // Alone, a character ends its text: its advance is the text's width.
  if (simple && b.isNull()) simple = QFontMetricsF(FPolice).horizontalAdvance(texte) == fin;
  FPaires.insert(cle, simple);
  return simple;
}

bool TPoliceMise::MiseSimple(const QString& s, TTexteMis& t) {
  // Spaces at either end are left to the full layout, which treats them on its own.
  if (s.isEmpty() || !FBrute.isValid() || s.front() == u' ' || s.back() == u' ') return false;
  for (QChar c : s)
    if (!CaractereSimple(c)) return false;
  const QList<quint32> indexes = FBrute.glyphIndexesForString(s);
  if (indexes.size() != s.size() || indexes.contains(0)) return false;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (!PaireSimple(s[i], i + 1 < s.size() ? s[i + 1] : QChar())) return false;
  qreal fin = 0;
  QGlyphRun run;
  run.setRawFont(FBrute);
  run.setGlyphIndexes(indexes);
  run.setPositions(
      PositionsAvances(FBrute.advancesForGlyphIndexes(indexes, QRawFont::KernedAdvances), fin));
  t.Glyphes = {run};
  // As QFontMetrics rounds the width of the same glyphs.
  t.Avance = qRound(fin);
  return true;
}

const TTexteMis& TPoliceMise::Texte(const QString& s) {
  if (const TTexteMis* t = FTextes.Trouver(s)) return *t;
  TTexteMis t;
  t.Chaine = s;
  if (!MiseSimple(s, t)) {
    t.Glyphes = MiseComplete(s);
    t.Avance = QFontMetrics(FPolice).horizontalAdvance(s);
  }
  qint64 poids = sizeof(TTexteMis) + 2 * s.size();
  for (const QGlyphRun& run : t.Glyphes)
    poids += sizeof(QGlyphRun) + run.glyphIndexes().size() * (sizeof(quint32) + sizeof(QPointF));
  return FTextes.Inserer(s, std::move(t), poids);
}

void TPoliceMise::Ecrire(QPainter& p, int x, int y, const QList<QGlyphRun>& glyphes) {
  for (const QGlyphRun& run : glyphes) p.drawGlyphRun(QPointF(x, y), run);
}

bool TPoliceMise::EnregistrementPage(const QPainter& p) {
  return p.device() && p.device()->devType() == QInternal::Picture;
}

void TPoliceMise::EcrireChaine(QPainter& p, int x, int y, const QString& s) {
  p.save();
  p.setFont(FCle);
  p.drawText(x, y, s);
  p.restore();
}

void TPoliceMise::Ecrire(QPainter& p, int x, int y, const TTexteMis& t) {
  if (EnregistrementPage(p))
    EcrireChaine(p, x, y, t.Chaine);
  else
    Ecrire(p, x, y, t.Glyphes);
}

void TPoliceMise::Ecrire(QPainter& p, int x, int y, const QString& s) {
  if (!s.isEmpty()) Ecrire(p, x, y, Texte(s));
}

namespace {
constexpr QPoint DecalagesHalo[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
}

QList<QGlyphRun> TPoliceMise::Halo(const QList<QGlyphRun>& glyphes) {
  // Glyphs are blended one after the other within a run as across runs: one run of the four
  // copies, in the order they would be drawn, gives the same pixels for a quarter of the
  // calls. Runs of several fonts would interleave differently: those stay apart.
  QList<QGlyphRun> r;
  if (glyphes.size() != 1) {
    for (const QPoint& d : DecalagesHalo)
      for (QGlyphRun run : glyphes) {
        QList<QPointF> positions = run.positions();
        for (QPointF& pt : positions) pt += d;
        run.setPositions(positions);
        r << run;
      }
    return r;
  }
  const QGlyphRun& run = glyphes.first();
  const QList<QPointF> positions = run.positions();
  const QList<quint32> indexes = run.glyphIndexes();
  QList<QPointF> toutes;
  QList<quint32> indexesTous;
  toutes.reserve(4 * positions.size());
  indexesTous.reserve(4 * indexes.size());
  for (const QPoint& d : DecalagesHalo) {
    for (const QPointF& pt : positions) toutes << pt + d;
    indexesTous << indexes;
  }
  QGlyphRun halo(run);
  halo.setGlyphIndexes(indexesTous);
  halo.setPositions(toutes);
  return {halo};
}

void TPoliceMise::EcrireDansBarre(QPainter& p, const QRect& r, const QString& s,
                                  const QColor& encre, bool bHalo) {
  const int x = r.left() + 1;
  const int y = r.top() + (r.height() - FHauteur) / 2 + FAscent;
  if (EnregistrementPage(p)) {
    // The bar's clip cuts the text short on the page.
    if (bHalo) {
      p.setPen(Qt::white);
      for (const QPoint& d : DecalagesHalo) EcrireChaine(p, x + d.x(), y + d.y(), s);
    }
    p.setPen(encre);
    EcrireChaine(p, x, y, s);
    return;
  }
  // The halo reaches one pixel further right than the text.
  const QList<QGlyphRun> glyphes = Texte(s).Avant(r.right() + 1 - x + 1 + FDebordGauche);
  if (glyphes.isEmpty()) return;
  if (bHalo) {
    p.setPen(Qt::white);
    Ecrire(p, x, y, Halo(glyphes));
  }
  p.setPen(encre);
  Ecrire(p, x, y, glyphes);
}

size_t qHash(const TCleTuile& k, size_t seed) {
  return qHashMulti(seed, k.Texte, k.Fond, k.Encre, k.Halo, k.Hauteur, k.DprCentiemes);
}

bool TPageTuiles::Placer(const QSize& taille, QPoint& coin) {
  if (taille.width() > Image.width()) return false;
  for (TEtagere& e : FEtageres) {
    if (e.Hauteur != taille.height() || e.XLibre + taille.width() > Image.width()) continue;
    coin = QPoint(e.XLibre, e.Y);
    e.XLibre += taille.width();
    return true;
  }
  if (FYLibre + taille.height() > Image.height()) return false;
  FEtageres.push_back({FYLibre, taille.height(), taille.width()});
  coin = QPoint(0, FYLibre);
  FYLibre += taille.height();
  return true;
}

TTuile TPoliceMise::Allouer(const QSize& taille) {
  QPoint coin;
  if (!FPage || !FPage->Placer(taille, coin)) {
    FinirPage();
    // A text longer than a page gets a page of its own.
    FPage = std::make_shared<TPageTuiles>(taille.expandedTo(QSize(TPageTuiles::Cote, TPageTuiles::Cote)));
    FPage->Placer(taille, coin);
  }
  return TTuile{FPage, QRect(coin, taille)};
}

QPainter& TPoliceMise::PeintrePage() {
  if (!FPeintrePage) FPeintrePage = std::make_unique<QPainter>(&FPage->Image);
  return *FPeintrePage;
}

namespace {
// Fills device pixels of an RGB32 image without a painter's state changes.
void Remplir(QImage& image, const QRect& r, QRgb couleur) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(ligne + r.left(), ligne + r.right() + 1, couleur);
  }
}

// A few columns more than asked: a bar a little wider (the next zoom step, a longer order)
// finds them drawn.
int ColonnesADessiner(int iColonnes) {
  constexpr int Marge = 8;
  return (iColonnes + Marge - 1) / Marge * Marge;
}
}  // namespace

void TPoliceMise::Reloger(TTuile& t) {
  TTuile copie = Allouer(t.Source.size());
  QPainter& p = PeintrePage();
  p.setClipping(false);
  p.drawImage(copie.Source.topLeft(), t.Page->Image, t.Source);
  copie.Largeur = t.Largeur;
  copie.Capacite = t.Capacite;
  copie.Dessinee = t.Dessinee;
  t = std::move(copie);
}

void TPoliceMise::Agrandir(TTuile& t, const QColor& fond, qreal dpr, int iCapacite) {
  TTuile grande = Allouer(QSize(qRound(iCapacite * dpr), t.Source.height()));
  Remplir(grande.Page->Image, grande.Source, fond.rgb());
  QPainter& p = PeintrePage();
  p.setClipping(false);
  p.drawImage(grande.Source.topLeft(), t.Page->Image, t.Source);
  grande.Largeur = t.Largeur;
  grande.Capacite = iCapacite;
  grande.Dessinee = t.Dessinee;
  t = std::move(grande);
}

void TPoliceMise::Completer(TTuile& t, const QString& s, const QColor& fond,
                            const QColor& encre, bool bHalo, int iHauteur, qreal dpr,
                            int iColonnes) {
  const int fin = std::min(t.Largeur, ColonnesADessiner(iColonnes));
  // Grown by half again at least: a zoom widens every bar step by step.
  if (fin > t.Capacite)
    Agrandir(t, fond, dpr, std::min(t.Largeur, std::max(fin, t.Capacite * 3 / 2)));
  else if (t.Page != FPage)
    Reloger(t);
  QPainter& p = PeintrePage();
  // Only the new columns (device pixels of the page, still the background): the glyphs
  // reaching into them land as a whole drawing would put them.
  p.setClipRect(QRect(QPoint(t.Source.left() + qRound(t.Dessinee * dpr), t.Source.top()),
                      QPoint(t.Source.left() + qRound(fin * dpr) - 1, t.Source.bottom())));
  if (dpr == 1) {
    EcrireDansBarre(p, QRect(t.Source.topLeft(), QSize(fin, iHauteur)), s, encre, bHalo);
  } else {
    // Drawn as into an image of its own at the device's ratio, moved by whole device pixels.
    p.setTransform(QTransform(dpr, 0, 0, dpr, t.Source.left(), t.Source.top()));
    EcrireDansBarre(p, QRect(0, 0, fin, iHauteur), s, encre, bHalo);
    p.resetTransform();
  }
  t.Dessinee = fin;
}

const TTuile& TPoliceMise::Tuile(const QString& s, const QColor& fond, const QColor& encre,
                                 bool bHalo, int iHauteur, qreal dpr, int iColonnes) {
  const TCleTuile cle{s, fond.rgb(), encre.rgb(), bHalo, iHauteur, qRound(dpr * 100)};
  bool bRevenu = false;
  TTuile* t = FTuiles.Trouver(cle, &bRevenu);
  const int avant = t ? t->Dessinee : -1;
  if (t) {
    // Back from the old generation: copied into the current page, so that the old pages
    // go when their generation does rather than each held by a text still in use.
    if (bRevenu && t->Page != FPage) Reloger(*t);
  } else {
    // Every pixel the text and its halo can touch, as far as the bar asks: the image grows
    // when a wider bar asks for more.
    const int largeur = std::max(1, Texte(s).Avance + 2 + FDebordDroit + FDebordGauche);
    const int capacite = std::min(largeur, ColonnesADessiner(iColonnes));
    TTuile nouvelle = Allouer(QSize(qRound(capacite * dpr), qRound(iHauteur * dpr)));
    nouvelle.Largeur = largeur;
    nouvelle.Capacite = capacite;
    Remplir(nouvelle.Page->Image, nouvelle.Source, fond.rgb());
    const qint64 poids = qint64(nouvelle.Source.width()) * nouvelle.Source.height() * 4 +
                         sizeof(TCleTuile) + 2 * s.size();
    t = &FTuiles.Inserer(cle, std::move(nouvelle), poids);
  }
  const int colonnes = std::min(t->Largeur, iColonnes);
  if (colonnes > t->Dessinee) Completer(*t, s, fond, encre, bHalo, iHauteur, dpr, colonnes);
  if (t->Dessinee != avant) ++FManques;
  return *t;
}

TEtatTuile TPoliceMise::EtatTuile(const QString& s, const QColor& fond, const QColor& encre,
                                  bool bHalo, int iHauteur, qreal dpr, int iColonnes) const {
  const TTuile* t =
      FTuiles.Voir(TCleTuile{s, fond.rgb(), encre.rgb(), bHalo, iHauteur, qRound(dpr * 100)});
  if (!t) return TEtatTuile::Absente;
  return t->Dessinee >= std::min(t->Largeur, iColonnes) ? TEtatTuile::Prete
                                                        : TEtatTuile::Partielle;
}

void TPoliceMise::CopierDansBarre(QPainter& p, const QRect& r, const QString& s,
                                  const QColor& fond, const QColor& encre, bool bHalo) {
  const qreal dpr = p.device()->devicePixelRatioF();
  const TTuile& t = Tuile(s, fond, encre, bHalo, r.height(), dpr, r.width());
  QRect source = t.Source;
  source.setWidth(qRound(std::min(r.width(), t.Largeur) * dpr));
  // At ratio 1 the plain copy of a part of the page (the common screen) spares the checks
  // of a scaled drawing.
  if (dpr == 1)
    p.drawImage(r.topLeft(), t.Page->Image, source);
  else
    p.drawImage(QRectF(QPointF(r.topLeft()), QSizeF(source.size()) / dpr), t.Page->Image,
                source);
}

TPoliceMise& TCacheTextes::Police(const QFont& police, const QPaintDevice* dev) {
  if (FDerniere && dev == FDernierDevice && FDerniere->Cle() == police) return *FDerniere;
  const int resolution = dev ? dev->logicalDpiY() : 0;
  FDernierDevice = dev;
  for (TPoliceMise& m : FPolices)
    if (m.Resolution() == resolution && m.Cle() == police) return *(FDerniere = &m);
  if (FPolices.size() >= MaxPolices) {
    FManquesOublies = Manques();
    FPolices.clear();
  }
  FPolices.emplace_back(police, dev);
  return *(FDerniere = &FPolices.back());
}

qint64 TCacheTextes::Manques() const {
  qint64 n = FManquesOublies;
  for (const TPoliceMise& m : FPolices) n += m.Manques();
  return n;
}

// ---- Hatching -----------------------------------------------------------------------------------

bool TPlanning::MotifDefini(int Etat) const {
  const int e = std::clamp(Etat, 0, EtatMax);
  return FMotifs[e].Passe.height() == CoteMotif;
}

void TPlanning::DefinirMotifCalendrier(int Etat, int Motif, TColor Couleur) {
  const int e = std::clamp(Etat, 0, EtatMax);
  if (MotifDefini(e)) return;
  TMotifCalendrier& m = FMotifs[e];
  // The bar phases (state 0) hatch over their own colours, calendars over past and future.
  const TColor fondPasse = e == 0 ? FCouleurFinalisation : FCouleurPasse;
  const TColor fondFutur = e == 0 ? FCouleurPreparation : FCouleurFutur;
  m.Passe = ImageMotif(Motif, QCouleur(Couleur), QCouleur(fondPasse));
  m.Futur = ImageMotif(Motif, QCouleur(Couleur), QCouleur(fondFutur));
  // Made once: a brush made from an image per slot costs more than the fill.
  m.BrossePasse = QBrush(m.Passe);
  m.BrosseFutur = QBrush(m.Futur);
  m.Couleur = Couleur;
  m.Motif = static_cast<std::uint8_t>(Motif);
}

void TPlanning::OublierMotifsCalendrier() {
  for (int e = 1; e < NbMotifs; ++e) {
    FMotifs[e].Passe = QImage(CoteMotif, 1, QImage::Format_RGB32);
    FMotifs[e].Futur = QImage(CoteMotif, 1, QImage::Format_RGB32);
  }
  RepeindreTout();
}

const QFont& TPlanning::PoliceOF() {
  if (!(FPoliceOFBase == font()) || FPoliceOF.bold() != FEcritGras) {
    FPoliceOFBase = font();
    FPoliceOF = FPoliceOFBase;
    FPoliceOF.setBold(FEcritGras);
  }
  return FPoliceOF;
}

void TPlanning::OublierTextes() {
  FTextes = std::make_unique<TCacheTextes>();
  // The neighbouring pages' texts went with the rest: the next frame asks for them again.
  FPreparation->AnnulerVoisines();
}

TPoliceMise& TPlanning::PoliceMise(QPainter& p) {
  return FTextes->Police(p.font(), p.device());
}

QBrush TPlanning::BrosseMotif(int iEtat, bool bFutur, std::uint8_t iMotif, TColor cSecours) {
  const int e = std::clamp(iEtat, 0, EtatMax);
  // A state nobody defined yet takes the look of the first slot that shows it.
  if (!MotifDefini(e)) DefinirMotifCalendrier(e, iMotif, cSecours);
  const TMotifCalendrier& m = FMotifs[e];
  if (Vue().bHachure) return bFutur ? m.BrosseFutur : m.BrossePasse;
  return QBrush(QCouleur(Eclaircir(m.Couleur)));
}

// ---- Paint --------------------------------------------------------------------------------------

void TPlanning::PreparerImages(qreal dpr) {
  const int bord = Bord();
  const int largeur = std::max(1, width() - LargeurBarreVerticale - bord);
  const int hauteur = std::max(1, height() - HauteurBas - bord - HauteurEntete);
  auto dimensionner = [&](QImage& img, int w, int h) {
    const QSize taille(qRound(w * dpr), qRound(h * dpr));
    if (img.size() == taille && img.devicePixelRatio() == dpr) return;
    img = QImage(taille, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    FRepeinteComplete = true;
  };
  dimensionner(FImageEntete, largeur, HauteurEntete);
  dimensionner(FImageGraphique, largeur, hauteur);
}

void TPlanning::paintEvent(QPaintEvent* e) {
  if (FEchelle.iLargeur == 0) FGardes.Signaler(QStringLiteral("iLargeur=0"));
  CalculerLargeurs();
  FTextes->NouvellePeinture();
  QPainter p(this);
  // The images follow the device the chart lands on: the screen, or an image of another
  // density when the chart is rendered elsewhere.
  const QPaintDevice* cible = p.paintEngine() ? p.paintEngine()->paintDevice() : p.device();
  PreparerImages(cible ? cible->devicePixelRatioF() : devicePixelRatioF());
  const bool toutRedessiner = FRepeinteComplete || e->rect().height() >= FHauteurClient;
  // Only the chart's own window may show a frame without some of its texts: an image
  // rendered elsewhere (a capture, a print) is the only one its reader gets.
  QBackingStore* ecranFenetre = backingStore();
  const bool ecran = ecranFenetre && cible == ecranFenetre->paintDevice();
  bool imageComplete = false;
  DebutImageTextes(ecran);
  if (toutRedessiner) {
    if (!FRepeinteComplete && DecalageSeulement()) {
      DecalerImages();
    } else {
      RedessinerImages();
      imageComplete = true;
    }
  }
  FinImageTextes(ecran && toutRedessiner, imageComplete);
  p.drawImage(0, 0, FImageEntete);
  p.drawImage(0, HauteurEntete, FImageGraphique);
  if (!toutRedessiner) DessinerMarqueur(p);
  if (FBordure == bsSingle) DessinerCadre3D(p);
  FRepeinteComplete = false;
}

TVueDessin TPlanning::VueEcran() const {
  TVueDessin v;
  v.Echelle = FEchelle;
  v.Intervalle = FIntervalle;
  v.HauteurRang = FDisposition.HauteurRang;
  v.HauteurLignes = FHauteurClient - HauteurEntete - HauteurBas;
  v.PosLigneMaintenant = FPosLigneMaintenant;
  v.bHachure = FHachure;
  return v;
}

TVueDessin& TPlanning::Vue() {
  if (FVue) return *FVue;
  if (!FVueHorsDessin) FVueHorsDessin = std::make_unique<TVueDessin>();
  *FVueHorsDessin = VueEcran();
  return *FVueHorsDessin;
}

void TPlanning::RedessinerImages() {
  TVueDessin vue = VueEcran();
  TPorteeVue portee(this, vue);
  {
    QPainter pe(&FImageEntete);
    DessinerEntete(pe);
    FPosLigneMaintenant = vue.PosLigneMaintenant;
  }
  QPainter pg(&FImageGraphique);
  DessinerLignes(pg, true);
  if (FDessinerLiaison && OFLiaisons()) {
    FCanvas = &pg;
    DessinerLiaisons(OFLiaisons());
    FCanvas = nullptr;
  }
  FDecalageImages = FEchelle.iDecalage;
}

bool TPlanning::DecalageEnAttente() const {
  return !FImageGraphique.isNull() && FDecalageImages != FEchelle.iDecalage;
}

// Only the horizontal scroll moved since the images were drawn, by less than the time area,
// by whole device pixels, and no link (drawn over everything, clamped to the edges) is shown.
bool TPlanning::DecalageSeulement() const {
  if (!DecalageEnAttente() || (FDessinerLiaison && OFLiaisons()))
    return false;
  const int delta = FEchelle.iDecalage - FDecalageImages;
  const int largeurTemps = FEchelle.XDroite() - (FEchelle.X0() + 1);
  const qreal decalagePixels = delta * FImageGraphique.devicePixelRatio();
  return std::abs(delta) + MargeBandeDecalee < largeurTemps &&
         decalagePixels == std::trunc(decalagePixels);
}

// A horizontal scroll: the time area of the chart image moves by the scroll step and only
// what cannot have moved with it is drawn again, with the same steps as a whole repaint: the
// strip uncovered at one end, and on each line the bars cut by the left edge (they keep their
// text and frame at the edge rather than sliding out). The header is drawn again whole.
void TPlanning::DecalerImages() {
  const int delta = FEchelle.iDecalage - FDecalageImages;
  const int x0 = FEchelle.X0() + 1;  // first column of the time area
  const int xDroite = FEchelle.XDroite();
  const qreal dpr = FImageGraphique.devicePixelRatio();
  TVueDessin vue = VueEcran();
  TPorteeVue portee(this, vue);
  {
    QPainter pe(&FImageEntete);
    DessinerEntete(pe);
    FPosLigneMaintenant = vue.PosLigneMaintenant;
  }
  // Pixels move left for a positive delta (later dates come into view).
  const int n = qRound((xDroite - x0 - std::abs(delta)) * dpr);
  const int depuis = qRound((delta > 0 ? x0 + delta : x0) * dpr);
  const int vers = qRound((delta > 0 ? x0 : x0 - delta) * dpr);
  const int octets = 4;  // Format_RGB32
  for (int y = 0; y < FImageGraphique.height(); ++y) {
    uchar* ligne = FImageGraphique.scanLine(y);
    std::memmove(ligne + vers * octets, ligne + depuis * octets, std::size_t(n) * octets);
  }
  const QRect bande = delta > 0 ? QRect(QPoint(xDroite - delta - MargeBandeDecalee, 0),
                                        QPoint(xDroite, FHauteurClient))
                                : QRect(QPoint(x0, 0),
                                        QPoint(x0 - delta + MargeBandeDecalee, FHauteurClient));
  QRegion zone(bande);
  // The column of the name cells' separator takes the past or future colour beside a line
  // thinner than it (on a denser screen): that depends on where "now" stands.
  zone += QRect(x0 - 1, 0, 1, FHauteurClient);
  // A bar starting left of this column is drawn from the edge in one view or the other.
  const int xCoupe = x0 + 1 + std::max(0, -delta);
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  for (int i = 0; i < nb; ++i) {
    const TUneLigne* l = LigneIndex(i);
    if (l->Haut > FHauteurClient) break;
    const TOFOrdonne* ordre = ListeOF().Ordre(l->Code);
    if (!ordre) continue;
    int xFin = 0;
    // Walked whole: an order in progress may start its production before its own start.
    for (const TBaseOF* item : *ordre) {
      if (!item) continue;
      const TDateTime debut = std::min(item->DebutOF(), item->DebutProduction());
      if (DateToX(debut) > xCoupe) continue;
      xFin = std::max({xFin, DateToXBorne(item->FinOF()), DateToXBorne(item->FinProduction())});
    }
    if (xFin <= x0) continue;
    const int haut = static_cast<int>(l->Haut);
    const int bas = static_cast<int>(NbRangsLigne(l) * FDisposition.HauteurRang + l->Haut);
    zone += QRect(QPoint(x0, haut), QPoint(xFin + 1, bas));
  }
  QPainter pg(&FImageGraphique);
  DessinerLignes(pg, true, zone);
  FDecalageImages = FEchelle.iDecalage;
}

void TPlanning::DessinerMarqueur(QPainter& p) {
  if (FDateMarqueur == 0 || FDateMarqueur < PlageDebut() || FDateMarqueur > PlageFin()) return;
  const int x = DateToXBorne(FDateMarqueur);
  const QPoint pts[3] = {{x, HauteurEntete}, {x - 3, HauteurEntete - 6}, {x + 3, HauteurEntete - 6}};
  p.setPen(QCouleur(clBlue));
  p.setBrush(QCouleur(clBlue));
  p.drawPolygon(pts, 3);
}

void TPlanning::MarqueurDepot(TDateTime dtDate) {
  auto invalider = [this](TDateTime d) {
    if (d == 0 || d < PlageDebut() || d > PlageFin()) return;
    const int x = DateToXBorne(d);
    update(QRect(x - 5, HauteurEntete - 10, 11, 11));
  };
  if (dtDate != FDateMarqueur) {
    invalider(FDateMarqueur);
    invalider(dtDate);
  }
  FDateMarqueur = dtDate;
}

void TPlanning::DessinerCadre3D(QPainter& p) {
  const int w = width() - 1, h = height() - 1;
  p.setPen(QCouleur(clBtnShadow));
  p.drawLine(0, 0, w, 0);
  p.drawLine(0, 0, 0, h);
  p.setPen(QCouleur(clBtnHighlight));
  p.drawLine(w, 0, w, h);
  p.drawLine(0, h, w, h);
}

// ---- Time scale ---------------------------------------------------------------------------------

void TPlanning::DessinerEntete(QPainter& p) {
  TVueDessin& v = Vue();
  const TEchelleTemps& echelle = v.Echelle;
  const auto Ry = [&v](double y) { return v.Ry(y); };
  const int largeur = v.bImpression ? echelle.LargeurClient : FImageEntete.width() / FImageEntete.devicePixelRatio();
  p.fillRect(QRect(0, 0, largeur, Ry(HauteurEntete)),
             QCouleur(v.bImpression ? clWhite : clBtnFace));
  p.setFont(font());
  p.setPen(Qt::black);
  TPoliceMise& police = PoliceMise(p);

  const double dtI = v.Intervalle.dtInterval2Dates;
  const double dtPlageV = echelle.dtPlage;
  const TDateTime debut = echelle.DebutAffiche();
  bool bGraduer = true;
  if (dtI <= 0) {
    FGardes.Signaler(QStringLiteral("dtInterval2Dates=0"));
    bGraduer = false;
  }
  if (dtPlageV <= 0) {
    FGardes.Signaler(QStringLiteral("dtPlage=0"));
    bGraduer = false;
  }
  const double pxParJour = bGraduer ? echelle.iLargeur / dtPlageV : 0;
  const int x0 = echelle.R(Bord() + FLargeurNomMachine);
  if (bGraduer) {
    const double F = DateHeure::Frac(debut);
    const double k = std::nearbyint(F / dtI);
    double decalage = k < 0 ? F + k * dtI : F - k * dtI;
    if (dtI >= 2) {
      // Columns of several days line up on day 0 of the date system.
      const double reste = DateHeure::Frac((debut - decalage) / dtI) * dtI;
      if (reste > 0) decalage += reste;
    }
    const TDateTime premiere = debut - decalage;
    const double pxPremiere = x0 - decalage * pxParJour;
    const double pasTemps = dtI / 2;
    const double pasPixels = pxParJour * dtI / 2;
    std::vector<std::pair<int, TDateTime>> etiquetees;
    for (int i = 0; i < MaxGraduations; ++i) {
      const TDateTime d = premiere + i * pasTemps;
      if (d > debut + dtPlageV) break;
      const int x = ArrondiPixel(pxPremiere + i * pasPixels);
      if (i % 2 == 1) {
        p.drawLine(x, Ry(45), x, Ry(48));
        continue;
      }
      etiquetees.emplace_back(x, d);
      p.drawLine(x, Ry(42), x, Ry(48));
    }
    DessinerLibellesEchelle(p, police, etiquetees, pxParJour * dtI);
  }
  p.drawLine(0, Ry(47), largeur, Ry(47));
  v.PosLigneMaintenant = x0 + ArrondiPixel((Maintenant() - debut) * pxParJour);
  if (v.PosLigneMaintenant > FLargeurNomMachine && v.PosLigneMaintenant < echelle.LargeurClient) {
    p.setPen(QCouleur(clRed));
    p.drawLine(v.PosLigneMaintenant, 0, v.PosLigneMaintenant, Ry(HauteurEntete));
  }
}

namespace {
// Forms of the three rows of a time-scale label, preferred first, shortest last.
QStringList FormesLibelle(int iRangee, TDateTime d, bool bInfoSemaine) {
  switch (iRangee) {
    case 0: {
      const int jour = DateHeure::JourSemaine(d);
      QString court = DateHeure::NomJourCourt(jour);
      if (!court.isEmpty()) court[0] = court[0].toUpper();
      const QString longue = NomJourLong(d);
      if (!bInfoSemaine) return {longue, court};
      const QString semaine = QStringLiteral(" (S%1)").arg(DateHeure::VersQDate(d).weekNumber());
      return {longue + semaine, court + semaine, longue, court};
    }
    case 1: {
      const QString date = DateHeure::FormatDate(d);
      return {date, date.left(5)};  // dd/MM/yyyy, then dd/MM
    }
    default:
      return {DateHeure::FormatHeure(d)};
  }
}
}  // namespace

void TPlanning::DessinerLibellesEchelle(QPainter& p, TPoliceMise& police,
                                        const std::vector<std::pair<int, TDateTime>>& vTicks,
                                        double dColonne) {
  constexpr int NbRangees = 3;
  const int ys[NbRangees] = {5, 17, 29};
  for (int r = 0; r < NbRangees; ++r) {
    // One form for the whole row, the widest of its labels deciding: centred labels that
    // each leave a gap to a column's width never reach their neighbours.
    std::vector<QStringList> formes;
    formes.reserve(vTicks.size());
    std::vector<int> largeursMax;
    for (const auto& tick : vTicks) {
      formes.push_back(FormesLibelle(r, tick.second, FInfoSemaine));
      const QStringList& f = formes.back();
      if (largeursMax.size() < static_cast<std::size_t>(f.size())) largeursMax.resize(f.size(), 0);
      for (int k = 0; k < f.size(); ++k)
        largeursMax[k] = std::max(largeursMax[k], police.Texte(f[k]).Avance);
    }
    // A single label has the whole band.
    const int forme = vTicks.size() < 2 ? 0 : FormeLibelleQuiTient(largeursMax, dColonne);
    if (forme < 0) continue;
    for (std::size_t i = 0; i < vTicks.size(); ++i) {
      const TTexteMis& texte = police.Texte(formes[i].value(forme));
      police.Ecrire(p, vTicks[i].first - texte.Avance / 2, Vue().Ry(ys[r]) + police.Ascent(), texte);
    }
  }
}

// ---- Line bands ---------------------------------------------------------------------------------

void TPlanning::DessinerLignes(QPainter& p, bool bArreterEnBas, const QRegion& vZone) {
  const TVueDessin& v = Vue();
  const QRect zone = v.bImpression
                         ? QRect(0, 0, v.Echelle.LargeurClient, v.HauteurLignes)
                         : QRect(QPoint(0, 0), FImageGraphique.deviceIndependentSize().toSize());
  p.save();
  FZoneDessin = vZone;
  if (!vZone.isEmpty()) p.setClipRegion(vZone, Qt::IntersectClip);
  // Hatching is anchored on the dates, not on the window: it scrolls with the bars, and a
  // scrolled image matches one drawn afresh.
  if (!v.bImpression) p.setBrushOrigin(-v.Echelle.iDecalage, 0);
  p.fillRect(zone, QCouleur(v.bImpression ? clWhite : clBtnFace));
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  const int hauteurGraphique = zone.height();
  for (int i = 0; i < nb; ++i) {
    if (bArreterEnBas && v.Haut(i, LigneIndex(i)) > hauteurGraphique) break;
    if (i + 1 < nb && v.Haut(i + 1, LigneIndex(i + 1)) <= 0) continue;
    DessinerLigne(p, i);
  }
  if (!FEraseBkgnd && !v.bImpression) {
    p.setPen(QCouleur(CouleurBasClient));
    p.drawLine(FLargeurNomMachine + 1, hauteurGraphique - 1, v.Echelle.XDroite(),
               hauteurGraphique - 1);
  }
  FZoneDessin = QRegion();
  p.restore();
}

void TPlanning::Decouper(QPainter& p, const QRect& r) {
  p.setClipRect(r);
  if (!FZoneDessin.isEmpty()) p.setClipRegion(FZoneDessin, Qt::IntersectClip);
}

void TPlanning::DessinerLigne(QPainter& p, int iIndex) {
  TUneLigne* l = LigneIndex(iIndex);
  if (!l) return;
  const TVueDessin& v = Vue();
  const double dHaut = v.Haut(iIndex, l);
  const int haut = static_cast<int>(dHaut);
  const int bas = static_cast<int>(NbRangsLigne(l) * v.HauteurRang + dHaut) - 1;
  if (bas < haut) return;
  const int x0 = v.Echelle.X0();
  const int xDroite = v.Echelle.XDroite();
  const int xMaintenant = std::clamp(v.PosLigneMaintenant, x0, std::max(x0, xDroite));
  p.save();
  Decouper(p, Rect(0, haut, xDroite + 1, bas + 1));
  if (!v.bImpression) {
    p.fillRect(Rect(x0, haut, xMaintenant, bas + 1), QCouleur(FCouleurPasse));
    p.fillRect(Rect(xMaintenant, haut, xDroite, bas + 1), QCouleur(FCouleurFutur));
  } else {
    p.fillRect(Rect(x0, haut, xDroite, bas + 1), Qt::white);
  }
  const QRect cellule = Rect(0, haut, x0, bas + 1);
  p.fillRect(cellule, QCouleur(iIndex % 2 == 0 ? FCouleurLignePaire : FCouleurLigneImpaire));
  p.save();
  Decouper(p, cellule);
  p.setPen(QCouleur(clBlue));
  p.setFont(PoliceNomsLignes());
  DessinerNomLigne(p, cellule, l, cellule.left() + RetraitNomLigne, haut + (bas - haut) / 2 - 5);
  p.restore();

  p.setPen(QCouleur(FCouleurSeparationDroite));
  p.drawLine(x0, haut, x0, bas);
  p.setPen(QCouleur(FCouleurSeparation));
  p.drawLine(0, bas, xDroite, bas);

  Decouper(p, Rect(x0 + 1, haut, xDroite, bas));
  FZoneBarres = Rect(x0 + 1, haut, xDroite, bas);
  const TOFOrdonne* ordre = ListeOF().Ordre(l->Code);
  const bool bBarres = ordre && !ordre->isEmpty();
  FCreneauxVus.clear();
  FTempsFermesVus.clear();
  if (FAfficherCalendrier || (FTempsFermeDansOF && bBarres)) ReleverCreneaux(l);
  if (FOFSurCalendrier) {
    if (FAfficherCalendrier) DessinerCalendrierLigne(p, l, haut, bas);
    DessinerOFsLigne(p, l, dHaut);
  } else {
    DessinerOFsLigne(p, l, dHaut);
    if (FAfficherCalendrier) DessinerCalendrierLigne(p, l, haut, bas);
  }
  Decouper(p, Rect(0, haut, xDroite + 1, bas + 1));
  if (!v.bImpression && v.PosLigneMaintenant > x0 && v.PosLigneMaintenant < xDroite) {
    p.setPen(QCouleur(clRed));
    p.drawLine(v.PosLigneMaintenant, haut, v.PosLigneMaintenant, bas);
  }
  p.restore();
}

QFont TPlanning::PoliceNomsLignes() const { return QApplication::font(); }

int TPlanning::LargeurNomsLignes() const {
  const QFontMetrics fm(PoliceNomsLignes(), this);
  int iLargeur = 0;
  for (int i = 0; i < NbLigne(); ++i) {
    QString nom;
    LigneIndex(i)->NomAffiche(nom);
    iLargeur = std::max(iLargeur, fm.horizontalAdvance(nom));
  }
  // The indent on the left, the same space and the separator on the right.
  return iLargeur + 2 * RetraitNomLigne + 1;
}

void TPlanning::DessinerNomLigne(QPainter& Canvas, const QRect& Rect, TUneLigne* Ligne, int X,
                                 int Y) {
  QString nom;
  Ligne->NomAffiche(nom);
  TPoliceMise& police = PoliceMise(Canvas);
  police.Ecrire(Canvas, X, Y + police.Ascent(), nom);
}

void TPlanning::ReleverCreneaux(TUneLigne* xLigne) {
  FCreneauxVus.clear();
  FTempsFermesVus.clear();
  TCalendrier& cal = xLigne->Calendrier();
  if (cal.NbEchecs > TCalendrier::LimiteEchecs) return;
  const TVueDessin& v = Vue();
  const TEchelleTemps& echelle = v.Echelle;
  const TDateTime plageFin = v.bImpression ? echelle.PlageFin : PlageFin();
  // Slots left of the visible start all fall on the left edge: start where the view starts.
  const TDateTime finVisible = std::min(plageFin, echelle.FinAffiche());
  TDateTime d = std::max(echelle.PlageDebut, echelle.DebutAffiche());
  for (int n = 0; n < MaxCreneauxLigne && d < finVisible; ++n) {
    bool bPeriode = false;
    int efficacite = 0;
    TDateTime debut = d;
    // Without weekly slots the time between special periods reports motif 1: not painted.
    const int idx = cal.CreneauA(d, bPeriode, efficacite, debut);
    const bool periode = idx >= 0 && bPeriode;
    TDateTime fin = cal.FinCreneau(idx, bPeriode, d);
    if (fin <= debut) fin = DateHeure::Int(debut) + 1;
    if (fin > plageFin) fin = plageFin;
    TCreneauVu c;
    c.x1 = echelle.DateToXBorne(debut);
    c.x2 = echelle.DateToXBorne(fin);
    c.motif = MotifNonPeint;
    if (c.x1 != c.x2) {
      c.peint = cal.InfoCreneau(idx, bPeriode, c.etat, c.motif, c.couleur) &&
                c.motif != MotifNonPeint;
      c.etat = std::clamp(c.etat, 0, EtatMax);
      c.ferme = efficacite == 0;
      c.periode = periode;
      FCreneauxVus.push_back(c);
      if (c.ferme || c.periode) {
        TCreneauVu* dernier = FTempsFermesVus.empty() ? nullptr : &FTempsFermesVus.back();
        if (dernier && dernier->x2 == c.x1 && dernier->ferme == c.ferme &&
            dernier->periode == c.periode && (!c.periode || dernier->couleur == c.couleur))
          dernier->x2 = c.x2;
        else
          FTempsFermesVus.push_back(c);
      }
    }
    if (fin >= plageFin) break;
    // A slot that ends where it began would hold the walk in place.
    d = std::max(fin, d) + TCalendrier::PasFrontiere;
  }
}

void TPlanning::DessinerCalendrierLigne(QPainter& p, TUneLigne* xLigne, int iHaut, int iBas) {
  const int xMaintenant = Vue().PosLigneMaintenant;
  // Neighbouring slots of one state and side of "now" (the weekly shifts of a closed
  // weekend, a run of holidays) are filled as one span.
  struct TPlage {
    int x1 = 0, x2 = 0, etat = -1;
    bool futur = false;
    QBrush brosse;
  } plage;
  auto vider = [&] {
    if (plage.etat >= 0) p.fillRect(Rect(plage.x1, iHaut, plage.x2, iBas + 1), plage.brosse);
    plage.etat = -1;
  };
  auto remplir = [&](int x1, int x2, int etat, bool futur, std::uint8_t motif, TColor couleur) {
    if (plage.etat == etat && plage.futur == futur && plage.x2 == x1) {
      plage.x2 = x2;
      return;
    }
    vider();
    plage = {x1, x2, etat, futur, BrosseMotif(etat, futur, motif, couleur)};
  };
  for (const TCreneauVu& c : FCreneauxVus) {
    if (!c.peint) continue;
    if (c.x1 < xMaintenant) remplir(c.x1, std::min(c.x2, xMaintenant), c.etat, false, c.motif, c.couleur);
    if (c.x2 > xMaintenant) remplir(std::max(c.x1, xMaintenant), c.x2, c.etat, true, c.motif, c.couleur);
  }
  vider();
}

// ---- Order bars ---------------------------------------------------------------------------------

bool TPlanning::OFMasque(TBaseOF* Item) {
  return OFGlisse() && Item && Item->GetOFReel() == OFGlisse()->GetOFReel();
}

void TPlanning::DessinerOFsLigne(QPainter& p, TUneLigne* xLigne, double dHaut) {
  const TOFOrdonne* ordre = ListeOF().Ordre(xLigne->Code);
  if (!ordre || ordre->isEmpty()) return;
  const TEchelleTemps& echelle = Vue().Echelle;
  const TDateTime debutVisible = echelle.DebutAffiche();
  const TDateTime finVisible = echelle.FinAffiche();
  // Items are kept in start order: find the first one starting in view, then step back
  // over the items that started earlier but still reach into it. Within one sub-row items
  // follow each other, so one item per sub-row ending before the view ends the walk back.
  auto it = std::lower_bound(ordre->begin(), ordre->end(), debutVisible,
                             [](const TBaseOF* a, TDateTime d) { return a && a->DebutOF() < d; });
  int premier = static_cast<int>(it - ordre->begin());
  const int nbRangs = NbRangsLigne(xLigne);
  QSet<int> rangsFinis;
  for (int i = premier - 1; i >= 0 && rangsFinis.size() < nbRangs; --i) {
    const TBaseOF* item = ordre->at(i);
    premier = i;
    const TUnOF* of = item ? item->GetOFReel() : nullptr;
    if (of && item->FinOF() < debutVisible) rangsFinis.insert(of->Rang);
  }
  const double h = Vue().HauteurRang;
  const int xGauche = echelle.X0();
  struct TRetardVu {
    int xF, Y, H;
  };
  std::vector<TRetardVu> retards;
  for (int i = premier; i < ordre->size(); ++i) {
    TBaseOF* item = ordre->at(i);
    if (!item) break;  // nil entries sort last
    if (item->DebutOF() > finVisible) break;
    if (OFMasque(item)) continue;
    const int xD = echelle.DateToXBorne(item->DebutOF());
    const int xF = echelle.DateToXBorne(item->FinOF());
    if (xD >= echelle.LargeurClient || xF <= xGauche) continue;
    const int xP = echelle.DateToXBorne(item->DebutProduction());
    const int xQ = echelle.DateToXBorne(item->FinProduction());
    const TUnOF* of = item->GetOFReel();
    const int rang = of ? of->Rang : 0;
    const int Y = static_cast<int>(rang * h + dHaut);
    const int H = static_cast<int>(h);
    if (!DessinerOF(p, item, Y, H, xD, xP, xQ, xF)) continue;
    if (FTempsFermeDansOF) DessinerTempsFermeOF(p, Y, H, xD, xP, xQ, xF);
    if (FMarqueurRetard && of && Retard::EnRetard(*of)) retards.push_back({xF, Y, H});
  }
  // Over every bar of the line: a marker wider than its bar may reach the next one.
  for (const TRetardVu& r : retards) DessinerMarqueurRetardOF(p, r.xF, r.Y, r.H);
}

void TPlanning::DessinerTempsFermeOF(QPainter& p, int Y, int H, int xD, int xP, int xQ, int xF) {
  if (FTempsFermesVus.empty()) return;
  // An order in progress may have started its production before its own start.
  const int xDebut = std::min(xD, xP), xFin = std::max(xF, xQ);
  // The first span ending after the bar's start; spans follow each other in time.
  auto it = std::partition_point(FTempsFermesVus.begin(), FTempsFermesVus.end(),
                                 [xDebut](const TCreneauVu& c) { return c.x2 <= xDebut; });
  if (it == FTempsFermesVus.end() || it->x1 >= xFin) return;
  // The bar's zones as DessinerOF fills them; production covers the preparation's last column.
  const int Q = H / 4, B = FBordureOF;
  const bool bProduction = xP <= xQ - 1;
  QRect zones[3];
  int nbZones = 0;
  if (xD < xP) zones[nbZones++] = Rect(xD, Y + Q, bProduction ? xP : xP + 1, Y + H - Q);
  if (bProduction) zones[nbZones++] = Rect(xP, Y + B + 1, xQ, Y + H - 2 * B - 2);
  if (xQ - 1 < xF - 1) zones[nbZones++] = Rect(xQ, Y + Q, xF, Y + H - Q);
  // On the chart's own image the lightening is written straight into its pixels, within the
  // part being drawn: the painter's blending costs several times more, and repaints and
  // scrolls take this same way, so that a scrolled image still matches a fresh one.
  const bool bDirect = !Vue().bImpression && p.device() == &FImageGraphique &&
                       p.worldTransform().isIdentity();
  for (; it != FTempsFermesVus.end() && it->x1 < xFin; ++it) {
    const QRect span = Rect(std::max(it->x1, xDebut), Y, std::min(it->x2, xFin), Y + H);
    const QColor cPeriode = it->periode ? QCouleur(it->couleur) : QColor();
    for (int z = 0; z < nbZones; ++z) {
      const QRect r = zones[z].intersected(span);
      if (r.isEmpty()) continue;
      if (bDirect && it->ferme) {
        EclaircirImage(r);
        MarquesBarre::DessinerTempsFerme(p, r, false, it->periode, cPeriode);
      } else {
        MarquesBarre::DessinerTempsFerme(p, r, it->ferme, it->periode, cPeriode);
      }
    }
  }
}

void TPlanning::EclaircirImage(const QRect& r) {
  auto eclaircir = [this](const QRect& zone) {
    const qreal dpr = FImageGraphique.devicePixelRatio();
    const QRect px = QRect(QPoint(qRound(zone.left() * dpr), qRound(zone.top() * dpr)),
                           QPoint(qRound((zone.right() + 1) * dpr) - 1,
                                  qRound((zone.bottom() + 1) * dpr) - 1))
                         .intersected(FImageGraphique.rect());
    for (int y = px.top(); y <= px.bottom(); ++y) {
      // Written in place: the painter drawing on the image holds its pixels, a copy would
      // leave it drawing elsewhere.
      auto* ligne = reinterpret_cast<QRgb*>(const_cast<uchar*>(FImageGraphique.constScanLine(y)));
      for (int x = px.left(); x <= px.right(); ++x)
        ligne[x] = 0xFF808080u | ((ligne[x] >> 1) & 0x7F7F7Fu);
    }
  };
  const QRect dansLaLigne = r.intersected(FZoneBarres);
  if (FZoneDessin.isEmpty()) {
    eclaircir(dansLaLigne);
    return;
  }
  for (const QRect& z : FZoneDessin) eclaircir(dansLaLigne.intersected(z));
}

void TPlanning::DessinerMarqueurRetardOF(QPainter& p, int xF, int Y, int H) {
  MarquesBarre::DessinerMarqueurRetard(p, xF, Y, MarquesBarre::HauteurMarqueur(H, Vue().EchelleY),
                                       Vue().Echelle.R(MarquesBarre::DemiLargeurMarqueur),
                                       QCouleur(CouleurMarqueurRetard()));
}

bool TPlanning::DessinerOF(QPainter& p, TBaseOF* Item, int Y, int H, int xD, int xP, int xQ,
                           int xF) {
  TUnOF* of = Item ? Item->GetOFReel() : nullptr;
  if (!of) return false;
  const int Q = H / 4;
  bool bRemplir = false;
  bool bCadre = true;
  TColor cRemplissage = 0;
  const bool bHachure = Vue().bHachure;
  if (!Vue().bEchantillon && !OFCorrespond(Item)) {
    if (!FGriserAutresOF) return false;
    bRemplir = true;
    bCadre = false;
    cRemplissage = FCouleurGrise;
  } else if (of->EtatOF >= eoTermine) {
    bRemplir = true;
    cRemplissage = RechercheActive() && !Vue().bEchantillon ? clRed : FCouleurClos;
    bCadre = FCadreOFSoldeEnCouleur;
  }
  p.save();
  p.setFont(PoliceOF());
  const int haut = Y + Q, bas = Y + H - Q;
  const int xQp = xQ - 1, xFp = xF - 1;
  if (xD < xP) {
    const QBrush b = bRemplir ? QBrush(QCouleur(cRemplissage))
                     : bHachure ? FMotifs[0].BrosseFutur
                                : QBrush(QCouleur(Eclaircir(FCouleurPreparation)));
    p.fillRect(Rect(xD, haut, xP + 1, bas), b);
  }
  if (xP <= xQp) DessinerZoneProduction(p, Item, Y, H, xP, xQ, bRemplir, cRemplissage, bCadre);
  if (xQp < xFp) {
    const QBrush b = bRemplir ? QBrush(QCouleur(cRemplissage))
                     : bHachure ? FMotifs[0].BrossePasse
                                : QBrush(QCouleur(Eclaircir(FCouleurFinalisation)));
    p.fillRect(Rect(xQ, haut, xF, bas), b);
  }
  p.restore();
  return true;
}

void TPlanning::DessinerZoneProduction(QPainter& p, TBaseOF* Item, int Y, int H, int xP, int xQ,
                                       bool bRemplir, TColor cRemplissage, bool bCadre) {
  TUnOF* of = Item->GetOFReel();
  const bool bClos = of->EtatOF >= eoTermine;
  const int B = FBordureOF;
  int t = Y + B + 1, b = Y + H - 2 * B - 2, l = xP, r = xQ;
  // Frame colour and count (0, 1 or 2 rectangles).
  TColor cCadre = clNone;
  int nbCadres = 0;
  if (bCadre) {
    const TColor c = bClos ? CouleurCadreClos(Item) : CouleurCadre(Item);
    if (c != clNone) {
      cCadre = c;
      nbCadres = 1;
    } else if (bClos || bRemplir) {
      nbCadres = 0;
    } else if (of->DateAuPlusTot > of->DebutOF()) {
      cCadre = FCouleurOFAvance;
      nbCadres = 2;
    } else if (of->DateAuPlusTard >= of->FinOF()) {
      cCadre = FCouleurCadreOFs;
      nbCadres = cCadre == clNone ? 0 : 1;
    } else {
      cCadre = FCouleurOFRetard;
      nbCadres = 2;
    }
  }
  const bool bRetrecitGauche = xP > FLargeurNomMachine + 1;
  const bool bRetrecitDroite = xQ < Vue().Echelle.XDroite();
  for (int k = 0; k < nbCadres && r > l && b > t; ++k) {
    p.setPen(QCouleur(cCadre));
    p.setBrush(Qt::NoBrush);
    p.drawLine(l, t, r - 1, t);
    p.drawLine(l, b - 1, r - 1, b - 1);
    if (bRetrecitGauche) p.drawLine(l, t, l, b - 1);
    if (bRetrecitDroite) p.drawLine(r - 1, t, r - 1, b - 1);
    ++t;
    --b;
    if (bRetrecitGauche) ++l;
    if (bRetrecitDroite) --r;
  }
  if (r <= l) return;
  const int milieu = Y + H / 2;
  // Lower half, then the upper half over it.
  const TColor c2 = bRemplir ? cRemplissage : of->Couleur2;
  const QRect bas = Rect(l, milieu - 1, r, b);
  // A legend's sample shows the colours, not some order's text.
  const bool bTextes = !Vue().bEchantillon;
  if (FAffichageSurOFInf == aoRien || !bTextes) {
    p.fillRect(bas, QCouleur(c2));
  } else {
    QString S;
    TexteSurOFInf(Item, S);
    EcrireTexte(p, bas, S, c2);
  }
  const TColor c1 = bRemplir ? cRemplissage : of->Couleur1;
  const QRect haut = Rect(l, t, r, milieu);
  if (FAffichageSurOFSup == aoRien || !bTextes) {
    p.fillRect(haut, QCouleur(c1));
  } else {
    QString S;
    TexteSurOFSup(Item, S);
    EcrireTexte(p, haut, S, c1);
    DessinerOFSupplement(p, haut, Item);
  }
}

// ---- Legend swatches ------------------------------------------------------------------------------

namespace {
// A plain bar within a swatch: the middle half of its height, inset by a pixel each side.
QRect BarreEchantillon(const QRect& r) {
  return QRect(r.left() + 1, r.top() + r.height() / 4, std::max(1, r.width() - 2),
               std::max(1, r.height() / 2));
}
constexpr TColor CouleurBarreEchantillon = 8421504;  // grey: no order's colour in particular
}  // namespace

void TPlanning::DessinerEchantillonRetard(QPainter& p, const QRect& r) {
  // The bar leaves room right of its end for the marker's half.
  const int demi = MarquesBarre::DemiLargeurMarqueur;
  QRect barre = BarreEchantillon(r);
  barre.setRight(std::max(barre.left(), r.right() - demi - 1));
  p.save();
  p.setClipRect(r);
  p.fillRect(barre, QCouleur(CouleurBarreEchantillon));
  MarquesBarre::DessinerMarqueurRetard(p, barre.right() + 1, r.top(),
                                       MarquesBarre::HauteurMarqueur(r.height()), demi,
                                       QCouleur(CouleurMarqueurRetard()));
  p.restore();
}

void TPlanning::DessinerEchantillonTempsFerme(QPainter& p, const QRect& r) {
  const QRect barre = BarreEchantillon(r);
  QRect ferme = barre;
  ferme.setLeft(barre.left() + barre.width() / 3);
  ferme.setWidth(std::max(1, barre.width() / 3));
  p.save();
  p.fillRect(barre, QCouleur(CouleurBarreEchantillon));
  MarquesBarre::DessinerTempsFerme(p, ferme, true, false, QColor());
  p.restore();
}

void TPlanning::DessinerEchantillonPeriode(QPainter& p, const QRect& r, TColor cPeriode) {
  const QRect barre = BarreEchantillon(r);
  QRect periode = barre;
  periode.setLeft(barre.left() + barre.width() / 3);
  periode.setWidth(std::max(1, barre.width() / 3));
  p.save();
  p.fillRect(barre, QCouleur(CouleurBarreEchantillon));
  MarquesBarre::DessinerTempsFerme(p, periode, true, true, QCouleur(cPeriode));
  p.restore();
}

void TPlanning::EcrireTexte(QPainter& p, const QRect& r, const QString& S, TColor cFond) {
  const QColor fond = QCouleur(cFond);
  p.fillRect(r, fond);
  if (S.isEmpty() || r.isEmpty()) return;
  TPoliceMise& police = PoliceMise(p);
  const QColor encre = QCouleur(CouleurContraste(cFond, FEcritLumiere));
  // The text over its background is the same wherever the bar stands, as long as the
  // painter only moves by whole pixels; a page printed at another scale draws it itself.
  const QTransform& m = p.worldTransform();
  const bool bCopiable = !Vue().bImpression && m.type() <= QTransform::TxTranslate &&
                         m.dx() == std::trunc(m.dx()) && m.dy() == std::trunc(m.dy());
  if (bCopiable) {
    if (TexteDiffere(p, police, r, S, fond, encre)) return;
    police.CopierDansBarre(p, r, S, fond, encre, FEcritLumiere);
    return;
  }
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  police.EcrireDansBarre(p, r, S, encre, FEcritLumiere);
  p.restore();
}

namespace {
QString TexteChoisi(TBaseOF* Item, int iChoix, const QString& chAvant) {
  if (!Item || !Item->IsOFReel()) return QString();
  const TUnOF* of = Item->GetOFReel();
  switch (iChoix) {
    case aoRien:
      return QString();
    case aoNumeroOF:
      return of->NumeroOF;
    case aoRefProduit:
      return of->RefProduit;
    case aoEtatOF:
      return TexteEtatOF(of->EtatOF);
    case aoQuantite:
      return QString::number(of->Quantite());
    default:
      return chAvant;
  }
}
}  // namespace

void TPlanning::TexteSurOFSup(TBaseOF* Item, QString& S) {
  S = TexteChoisi(Item, FAffichageSurOFSup, S);
}

void TPlanning::TexteSurOFInf(TBaseOF* Item, QString& S) {
  S = TexteChoisi(Item, FAffichageSurOFInf, S);
}

void TPlanning::ListeAffichageSurOF(QStringList& Liste) {
  Liste = {QStringLiteral("0=Rien"), QStringLiteral("1=Numéro d'OF"),
           QStringLiteral("2=Réf. produit"), QStringLiteral("3=Etat OF"),
           QStringLiteral("4=Quantité")};
}

// ---- Links --------------------------------------------------------------------------------------

bool TPlanning::DessinerLiaisons(TBaseOF* Item) {
  if (!FCanvas || !Item) return false;
  TUnOF* depart = Item->GetOFReel();
  if (!depart) return false;
  QPainter& p = *FCanvas;
  const TVueDessin& v = Vue();
  // Middle of an order's sub-row, or nothing when its line is not on screen.
  auto centre = [this, &v](TUnOF* of, int& y) {
    const int idx = IndexLigne(of->CodeLigne);
    if (!of->Planifie() || idx < 0 || idx >= NbLignesAffichees()) return false;
    y = static_cast<int>(v.Haut(idx, LigneIndex(idx)) + (of->Rang + 0.5) * v.HauteurRang);
    return true;
  };
  auto lien = [&](TUnOF* a, TUnOF* b) {
    int y1 = 0, y2 = 0;
    if (!centre(a, y1) || !centre(b, y2)) return;
    const int x1 = v.Echelle.DateToXBorne(a->FinProduction());
    const int x2 = v.Echelle.DateToXBorne(b->DebutProduction());
    QVector<QPoint> chemin{{x1, y1}, {x1 + 4, y1}};
    if (x2 - 4 >= x1 + 4) {
      chemin << QPoint(x1 + 4, y2) << QPoint(x2 + 4, y2);
    } else {
      const int demi = static_cast<int>(v.HauteurRang / 2);
      const int yDetour = y1 <= y2 ? y1 + demi : y1 - demi;
      chemin << QPoint(x1 + 4, yDetour) << QPoint(x2 - 4, yDetour) << QPoint(x2 - 4, y2)
             << QPoint(x2 + 4, y2);
    }
    const QPoint bout = chemin.last();
    for (int passe = 0; passe < 2; ++passe) {
      p.setPen(QCouleur(passe == 0 ? clBlack : CouleurLien));
      const QPoint d(passe, passe);
      for (int i = 1; i < chemin.size(); ++i) p.drawLine(chemin[i - 1] + d, chemin[i] + d);
      const QPoint f = bout + d;
      p.drawLine(f + QPoint(-5, -3), f);
      p.drawLine(f + QPoint(-5, 3), f);
      p.drawLine(f + QPoint(-2, 0), f);
    }
  };
  // Chains are followed both ways; an order met twice ends a chain (a cycle of links).
  QSet<TUnOF*> vus{depart};
  for (bool bSuivant : {true, false}) {
    TUnOF* courant = depart;
    while (TUnOF* autre = OFLie(courant, bSuivant, true)) {
      if (vus.contains(autre)) break;
      vus.insert(autre);
      if (bSuivant)
        lien(courant, autre);
      else
        lien(autre, courant);
      courant = autre;
    }
  }
  return true;
}

// ---- Printing -----------------------------------------------------------------------------------

void TPlanning::ImprimerGANTT(QPainter* Canvas, int Largeur, TDateTime dtPlageFin,
                              TDateTime dtPlageDebut, int YOrigine, int XOrigine, int Hauteur) {
  if (!Canvas || !Canvas->device()) return;
  TVueDessin vue = VuePage(Canvas->device(), Largeur, Hauteur, dtPlageDebut, dtPlageFin);
  std::vector<double> hauts;
  vue.Hauts = &hauts;
  // Every line fits the page: rows as high as the page allows, down to one pixel.
  std::vector<int> rangs;
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  rangs.reserve(std::max(0, nb));
  for (int i = 0; i < nb; ++i) rangs.push_back(NbRangsLigne(LigneIndex(i)));
  TDisposition disposition = CalculerDisposition(rangs, vue.HauteurLignes, 1, true, 0, 0);
  hauts = std::move(disposition.Hauts);
  vue.HauteurRang = disposition.HauteurRang;

  TPorteeVue portee(this, vue);
  FTextes->NouvellePeinture();
  // The painter and the links' canvas are given back as they were, errors included.
  struct TRetour {
    QPainter* canvas;
    QPainter*& lien;
    QPainter* lienAvant;
    ~TRetour() {
      lien = lienAvant;
      canvas->restore();
    }
  } retour{Canvas, FCanvas, FCanvas};
  Canvas->save();
  Canvas->translate(XOrigine, YOrigine);
  DessinerEntete(*Canvas);
  Canvas->translate(0, vue.Ry(HauteurEntete));
  Canvas->setClipRect(QRect(0, 0, Largeur, std::max(0, vue.HauteurLignes)));
  FCanvas = Canvas;
  DessinerLignes(*Canvas, false);
  if (FDessinerLiaison && OFLiaisons()) DessinerLiaisons(OFLiaisons());
}

// The page's own view: the range spread over the drawing's width (the zoom and the scroll
// of the screen play no part), scaled to the device's dots, no hatching.
TVueDessin TPlanning::VuePage(const QPaintDevice* xDevice, int Largeur, int Hauteur,
                              TDateTime dtPlageDebut, TDateTime dtPlageFin) const {
  TVueDessin v;
  v.bImpression = true;
  v.bHachure = false;
  v.EchelleY = xDevice->logicalDpiY() / 96.0;
  TEchelleTemps& e = v.Echelle;
  e.Gardes = &FGardes;
  e.EchelleX = xDevice->logicalDpiX() / 96.0;
  e.LargeurNomMachine = FLargeurNomMachine;
  e.LargeurClient = Largeur;
  e.iDecalage = 0;
  e.iLargeur = Largeur - e.R(FLargeurNomMachine + LargeurBarreVerticale);
  e.PlageDebut = dtPlageDebut;
  e.PlageFin = dtPlageFin;
  e.dtPlage = dtPlageFin - dtPlageDebut;
  v.Intervalle = CalculerIntervalle(e.iLargeur, e.dtPlage, e.R(EspaceMiniLibelle),
                                    &FGardes);
  v.HauteurLignes = Hauteur - v.Ry(HauteurEntete);
  v.PosLigneMaintenant = FPosLigneMaintenant;
  return v;
}
