#include "report/pageenregistree.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>

#include "report/conversionpapier.h"

struct TPageEnregistree::TRejeu {
  QPainter& p;
  // Recording pixels to the device's coordinates, under the page's own transforms.
  QTransform Base;
  // A font sized in points is resolved by the painter at the device's resolution, on top
  // of the base's scale: its size is brought back to the recording resolution.
  double EchellePoints;

  QFont Police(QFont f) const {
    if (f.pixelSize() <= 0 && EchellePoints != 1.0) f.setPointSizeF(f.pointSizeF() * EchellePoints);
    return f;
  }
};

// ---- Recording --------------------------------------------------------------------------------

namespace {

using TCommande = TPageEnregistree::TCommande;
using TRejeu = TPageEnregistree::TRejeu;

// ---- What a page may hold ---------------------------------------------------------------------
// A page read back from a file holds whatever the file says: a path element of a type no path
// has, a coordinate that is not a number, a pen dashed in steps of nothing, a font a mile
// high. Replayed, such a call never returns or aborts the painter. Each call is checked as it
// is recorded and one that fails is not kept: the page is marked invalid and its file refused.

// Far beyond any sheet (at the recording resolution a kilometre is under 4e6 pixels).
constexpr double LimiteCoordonnee = 1.0e7;
// The largest image or font a page draws (pixels).
constexpr int LimiteImage = 16384;
constexpr double LimitePolice = 5000;
// The shortest dash pattern, in pen widths: a dash of nothing would be drawn for ever.
constexpr double MotifMini = 0.01;

bool Nombre(double v) { return std::isfinite(v) && std::abs(v) <= LimiteCoordonnee; }
bool PointValide(const QPointF& p) { return Nombre(p.x()) && Nombre(p.y()); }
bool RectValide(const QRectF& r) { return Nombre(r.x()) && Nombre(r.y()) && Nombre(r.width()) && Nombre(r.height()); }
bool LigneValide(const QLineF& l) { return PointValide(l.p1()) && PointValide(l.p2()); }

bool TransformValide(const QTransform& t) {
  for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
    if (!Nombre(v)) return false;
  return true;
}

// Elements of the four kinds only, a curve followed by its two control points, finite.
bool CheminValide(const QPainterPath& chemin) {
  const int n = chemin.elementCount();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = chemin.elementAt(i);
    if (!Nombre(e.x) || !Nombre(e.y)) return false;
    switch (e.type) {
      case QPainterPath::MoveToElement:
      case QPainterPath::LineToElement:
        break;
      case QPainterPath::CurveToElement:
        if (i + 2 >= n || chemin.elementAt(i + 1).type != QPainterPath::CurveToDataElement ||
            chemin.elementAt(i + 2).type != QPainterPath::CurveToDataElement)
          return false;
        break;
      case QPainterPath::CurveToDataElement:
        if (i < 1 || (chemin.elementAt(i - 1).type != QPainterPath::CurveToElement &&
                      (i < 2 || chemin.elementAt(i - 2).type != QPainterPath::CurveToElement)))
          return false;
        break;
      default:
        return false;
    }
  }
  return n == 0 || chemin.elementAt(0).type == QPainterPath::MoveToElement;
}

bool ImageValide(QSize taille) { return taille.width() <= LimiteImage && taille.height() <= LimiteImage; }

bool BrosseValide(const QBrush& b) {
  if (!TransformValide(b.transform())) return false;
  if (const QGradient* g = b.gradient()) {
    for (const QGradientStop& arret : g->stops())
      if (!(arret.first >= 0 && arret.first <= 1)) return false;
    switch (g->type()) {
      case QGradient::LinearGradient: {
        const auto* l = static_cast<const QLinearGradient*>(g);
        if (!PointValide(l->start()) || !PointValide(l->finalStop())) return false;
        break;
      }
      case QGradient::RadialGradient: {
        const auto* r = static_cast<const QRadialGradient*>(g);
        if (!PointValide(r->center()) || !PointValide(r->focalPoint()) || !Nombre(r->radius()) ||
            !Nombre(r->focalRadius()))
          return false;
        break;
      }
      case QGradient::ConicalGradient: {
        const auto* c = static_cast<const QConicalGradient*>(g);
        if (!PointValide(c->center()) || !Nombre(c->angle())) return false;
        break;
      }
      default:
        break;
    }
  }
  if (b.style() == Qt::TexturePattern && !ImageValide(b.textureImage().size())) return false;
  return true;
}

bool PenValide(const QPen& pen) {
  if (!(pen.widthF() >= 0 && pen.widthF() <= LimiteCoordonnee) || !Nombre(pen.miterLimit()) ||
      !Nombre(pen.dashOffset()) || !BrosseValide(pen.brush()))
    return false;
  if (pen.style() == Qt::CustomDashLine) {
    double somme = 0;
    for (double v : pen.dashPattern()) {
      if (!(v >= 0 && v <= LimiteCoordonnee)) return false;
      somme += v;
    }
    if (somme < MotifMini) return false;
  }
  return true;
}

bool PoliceValide(const QFont& f) {
  if (f.pixelSize() > LimitePolice) return false;
  if (f.pixelSize() <= 0 && !(f.pointSizeF() > 0 && f.pointSizeF() <= LimitePolice)) return false;
  return Nombre(f.letterSpacing()) && Nombre(f.wordSpacing());
}

// Takes every painter call as it comes (all features claimed, so the painter emulates
// nothing) and keeps it as a call to make again on the replaying painter.
class TMoteurEnregistrement final : public QPaintEngine {
 public:
  TMoteurEnregistrement() : QPaintEngine(QPaintEngine::AllFeatures) {}
  std::vector<TCommande> Commandes;
  // False once a call was refused (and left out).
  bool Valide = true;

  bool begin(QPaintDevice*) override {
    FPen.reset();
    FBrush.reset();
    FPolice.reset();
    FTransform.reset();
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& s) override;

  void drawPath(const QPainterPath& chemin) override {
    if (Verifier(CheminValide(chemin))) Ajouter([chemin](TRejeu& r) { r.p.drawPath(chemin); });
  }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
    if (!Verifier(std::all_of(points, points + n, PointValide))) return;
    QPolygonF poly(points, points + n);
    switch (mode) {
      case PolylineMode: Ajouter([poly](TRejeu& r) { r.p.drawPolyline(poly); }); break;
      case WindingMode: Ajouter([poly](TRejeu& r) { r.p.drawPolygon(poly, Qt::WindingFill); }); break;
      case ConvexMode: Ajouter([poly](TRejeu& r) { r.p.drawConvexPolygon(poly); }); break;
      case OddEvenMode: Ajouter([poly](TRejeu& r) { r.p.drawPolygon(poly, Qt::OddEvenFill); }); break;
    }
  }
  void drawRects(const QRectF* rects, int n) override {
    if (!Verifier(std::all_of(rects, rects + n, RectValide))) return;
    AjouterListe(rects, n, [](QPainter& p, const QRectF& rect) { p.drawRect(rect); },
                 [](QPainter& p, const QRectF* liste, int k) { p.drawRects(liste, k); });
  }
  void drawLines(const QLineF* lignes, int n) override {
    if (!Verifier(std::all_of(lignes, lignes + n, LigneValide))) return;
    AjouterListe(lignes, n, [](QPainter& p, const QLineF& ligne) { p.drawLine(ligne); },
                 [](QPainter& p, const QLineF* liste, int k) { p.drawLines(liste, k); });
  }
  void drawEllipse(const QRectF& rect) override {
    if (Verifier(RectValide(rect))) Ajouter([rect](TRejeu& r) { r.p.drawEllipse(rect); });
  }
  void drawPoints(const QPointF* points, int n) override {
    if (!Verifier(std::all_of(points, points + n, PointValide))) return;
    AjouterListe(points, n, [](QPainter& p, const QPointF& point) { p.drawPoint(point); },
                 [](QPainter& p, const QPointF* liste, int k) { p.drawPoints(liste, k); });
  }
  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    if (Verifier(RectValide(rect) && RectValide(source) && ImageValide(pixmap.size())))
      Ajouter([rect, pixmap, source](TRejeu& r) { r.p.drawPixmap(rect, pixmap, source); });
  }
  void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& origine) override {
    if (Verifier(RectValide(rect) && PointValide(origine) && ImageValide(pixmap.size()) && !pixmap.isNull()))
      Ajouter([rect, pixmap, origine](TRejeu& r) { r.p.drawTiledPixmap(rect, pixmap, origine); });
  }
  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override {
    if (Verifier(RectValide(rect) && RectValide(source) && ImageValide(image.size())))
      Ajouter([rect, image, source, flags](TRejeu& r) { r.p.drawImage(rect, image, source, flags); });
  }
  // Text stays text, so that a PDF made from the page can be searched and copied.
  void drawTextItem(const QPointF& pos, const QTextItem& item) override {
    if (Verifier(PointValide(pos))) Ajouter([pos, texte = item.text()](TRejeu& r) { r.p.drawText(pos, texte); });
  }

 private:
  // What the replaying painter holds, so that a state set again unchanged costs nothing.
  std::optional<QPen> FPen;
  std::optional<QBrush> FBrush;
  std::optional<QFont> FPolice;
  std::optional<QTransform> FTransform;

  // Notes a refused call; returns bOk.
  bool Verifier(bool bOk) {
    if (!bOk) Valide = false;
    return bOk;
  }
  template <class F>
  void Ajouter(F&& f) {
    Commandes.emplace_back(std::forward<F>(f));
  }
  // Most calls draw one item: it is kept by itself rather than in a list of its own.
  template <class T, class Un, class Plusieurs>
  void AjouterListe(const T* items, int n, Un un, Plusieurs plusieurs) {
    if (n == 1)
      Ajouter([item = items[0], un](TRejeu& r) { un(r.p, item); });
    else
      Ajouter([liste = std::vector<T>(items, items + n), plusieurs](TRejeu& r) {
        plusieurs(r.p, liste.data(), int(liste.size()));
      });
  }
  void EnregistrerClip(const QPaintEngineState& s);
};

void TMoteurEnregistrement::updateState(const QPaintEngineState& s) {
  const QPaintEngine::DirtyFlags d = s.state();
  // A state that could not be replayed leaves the page invalid; the painter keeps the last
  // good one.
  if (((d & DirtyPen) && !PenValide(s.pen())) || ((d & DirtyBrush) && !BrosseValide(s.brush())) ||
      ((d & DirtyBrushOrigin) && !PointValide(s.brushOrigin())) ||
      ((d & DirtyFont) && !PoliceValide(s.font())) ||
      ((d & DirtyBackground) && !BrosseValide(s.backgroundBrush())) ||
      ((d & DirtyTransform) && !TransformValide(s.transform())) ||
      ((d & DirtyClipPath) && !CheminValide(s.clipPath())) ||
      ((d & DirtyOpacity) && !std::isfinite(s.opacity()))) {
    Valide = false;
    return;
  }
  // The order of the painter's own state changes: the transform before the clip it
  // applies to.
  if ((d & DirtyPen) && FPen != s.pen()) {
    FPen = s.pen();
    Ajouter([pen = s.pen()](TRejeu& r) { r.p.setPen(pen); });
  }
  if ((d & DirtyBrush) && FBrush != s.brush()) {
    FBrush = s.brush();
    Ajouter([brush = s.brush()](TRejeu& r) { r.p.setBrush(brush); });
  }
  if (d & DirtyBrushOrigin) Ajouter([o = s.brushOrigin()](TRejeu& r) { r.p.setBrushOrigin(o); });
  if ((d & DirtyFont) && FPolice != s.font()) {
    FPolice = s.font();
    Ajouter([police = s.font()](TRejeu& r) { r.p.setFont(r.Police(police)); });
  }
  if (d & DirtyBackground) Ajouter([b = s.backgroundBrush()](TRejeu& r) { r.p.setBackground(b); });
  if (d & DirtyBackgroundMode) Ajouter([m = s.backgroundMode()](TRejeu& r) { r.p.setBackgroundMode(m); });
  if ((d & DirtyTransform) && FTransform != s.transform()) {
    FTransform = s.transform();
    Ajouter([t = s.transform()](TRejeu& r) { r.p.setTransform(t * r.Base); });
  }
  if (d & (DirtyClipRegion | DirtyClipPath)) EnregistrerClip(s);
  if (d & DirtyClipEnabled) Ajouter([b = s.isClipEnabled()](TRejeu& r) { r.p.setClipping(b); });
  if (d & DirtyHints)
    Ajouter([h = s.renderHints()](TRejeu& r) {
      r.p.setRenderHints(~h, false);
      r.p.setRenderHints(h, true);
    });
  if (d & DirtyCompositionMode) Ajouter([m = s.compositionMode()](TRejeu& r) { r.p.setCompositionMode(m); });
  if (d & DirtyOpacity) Ajouter([o = s.opacity()](TRejeu& r) { r.p.setOpacity(o); });
}

// A clip is set under the transform the painter hands over with it (a restore giving back
// its clips sends each with the transform it was set under).
void TMoteurEnregistrement::EnregistrerClip(const QPaintEngineState& s) {
  const Qt::ClipOperation op = s.clipOperation();
  if (s.state() & DirtyClipPath)
    Ajouter([chemin = s.clipPath(), op](TRejeu& r) { r.p.setClipPath(chemin, op); });
  else
    Ajouter([zone = s.clipRegion(), op](TRejeu& r) { r.p.setClipRegion(zone, op); });
}

}  // namespace

class TEnregistreurPage::TDevice final : public QPaintDevice {
 public:
  explicit TDevice(QSize taille) : FTaille(taille) {}
  ~TDevice() override = default;
  // The chart writes its texts as strings on a recorded page, as it does on a QPicture.
  int devType() const override { return QInternal::Picture; }
  QPaintEngine* paintEngine() const override { return &FMoteur; }
  TMoteurEnregistrement& Moteur() const { return FMoteur; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    const int iDpi = ResolutionEnregistrement();
    switch (m) {
      case PdmWidth: return FTaille.width();
      case PdmHeight: return FTaille.height();
      case PdmWidthMM: return int(std::lround(FTaille.width() * MmParPouce / iDpi));
      case PdmHeightMM: return int(std::lround(FTaille.height() * MmParPouce / iDpi));
      case PdmNumColors: return 0xffffff;
      case PdmDepth: return 24;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return iDpi;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }

 private:
  QSize FTaille;
  mutable TMoteurEnregistrement FMoteur;
};

TEnregistreurPage::TEnregistreurPage(QSize xTaillePixels) : FDevice(std::make_unique<TDevice>(xTaillePixels)) {}
TEnregistreurPage::~TEnregistreurPage() = default;

QPaintDevice* TEnregistreurPage::Device() const { return FDevice.get(); }

int TEnregistreurPage::ResolutionEnregistrement() {
  // The resolution QPicture records at, so that a page read back from a ".qrp" file and a
  // page drawn here are laid out alike.
  static const int iDpi = QPicture().logicalDpiX();
  return iDpi;
}

TPageEnregistree TEnregistreurPage::Page() {
  TPageEnregistree page;
  auto& commandes = FDevice->Moteur().Commandes;
  commandes.shrink_to_fit();
  page.FCommandes = std::make_shared<const std::vector<TCommande>>(std::move(commandes));
  page.FValide = FDevice->Moteur().Valide;
  commandes.clear();
  return page;
}

// ---- Replay -------------------------------------------------------------------------------------

void TPageEnregistree::Rejouer(QPainter& p, const TConversionPapier& xConversion) const {
  if (!FCommandes) return;
  const double dpi = TEnregistreurPage::ResolutionEnregistrement();
  const QPaintDevice* device = p.device();
  p.save();
  p.translate(-xConversion.BordMm().x() * xConversion.DpiX() / MmParPouce,
              -xConversion.BordMm().y() * xConversion.DpiY() / MmParPouce);
  p.scale(xConversion.DpiX() / dpi, xConversion.DpiY() / dpi);
  TRejeu rejeu{p, p.transform(), dpi / device->logicalDpiY()};
  // The page starts from a new painter's state, as it was drawn, whatever the device's
  // painter holds.
  p.setPen(QPen());
  p.setBrush(QBrush());
  p.setBrushOrigin(QPointF());
  p.setFont(rejeu.Police(QFont()));
  p.setBackground(Qt::white);
  p.setBackgroundMode(Qt::TransparentMode);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(1.0);
  for (const TCommande& c : *FCommandes) c(rejeu);
  p.restore();
}

QPicture TPageEnregistree::VersPicture() const {
  QPicture picture;
  QPainter p(&picture);
  const int iDpi = TEnregistreurPage::ResolutionEnregistrement();
  Rejouer(p, TConversionPapier(iDpi, iDpi));
  p.end();
  return picture;
}

TPageEnregistree TPageEnregistree::DepuisPicture(const QPicture& picture) {
  const QRect cadre = picture.boundingRect();
  TEnregistreurPage enregistreur(QSize(std::max(1, cadre.right() + 1), std::max(1, cadre.bottom() + 1)));
  QPainter p(enregistreur.Device());
  p.drawPicture(0, 0, picture);
  p.end();
  return enregistreur.Page();
}
