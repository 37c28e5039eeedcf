/*
 * Shows one recorded page inside a scroll area. TVueApercu tracks the page number, page count and
 * zoom, and sizes an inner TFeuille widget to the sheet at that zoom. TFeuille replays the page
 * from the Pages callback at the screen's logical resolution times the zoom. It caches the result
 * in an image while the page, size and zoom stay the same. updatePreview, setCurrentPage and the
 * zoom setters change the state, call Oublier or Ajuster, and emit previewChanged; resizeEvent
 * refits the fitting modes.
 */
#include "report/vueapercu.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "report/conversionpapier.h"
#include "report/qrprinter.h"

namespace {
constexpr double ZoomMini = 0.01;
// Beyond this many pixels the page is not kept drawn: it is replayed for each exposed part.
constexpr qint64 MaxPixelsGardes = 12'000'000;
}  // namespace

// The sheet itself: the page replayed at the view's zoom, kept as an image while neither the
// page nor the zoom changes.
class TVueApercu::TFeuille final : public QWidget {
 public:
  explicit TFeuille(TVueApercu* vue) : QWidget(vue), FVue(vue) {
    // Every paint covers its whole exposed area, with white or with the image, so Qt need not
    // clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void Oublier() {
    FImage = QImage();
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    if (qint64(width() * dpr) * qint64(height() * dpr) > MaxPixelsGardes) {
      FImage = QImage();
      p.fillRect(e->rect(), Qt::white);
      p.setClipRect(e->rect());
      Dessiner(p);
      return;
    }
    // The cache is rebuilt when it is missing, when the widget's size changed or when the zoom
    // changed; a page change arrives through Oublier.
    if (FImage.isNull() || FImage.deviceIndependentSize() != QSizeF(size()) || FZoomImage != FVue->zoomFactor()) {
      FZoomImage = FVue->zoomFactor();
      FImage = QImage(size() * dpr, QImage::Format_RGB32);
      FImage.setDevicePixelRatio(dpr);
      // Fonts sized in points are resolved as on the screen.
      const int iPointsParMetre = int(std::lround(logicalDpiY() / MmParPouce * 1000));
      FImage.setDotsPerMeterX(iPointsParMetre);
      FImage.setDotsPerMeterY(iPointsParMetre);
      FImage.fill(Qt::white);
      QPainter pi(&FImage);
      Dessiner(pi);
    }
    // The source rectangle is scaled by the device ratio because the image is held in physical
    // pixels.
    p.drawImage(e->rect(), FImage, QRectF(QPointF(e->rect().topLeft()) * dpr, QSizeF(e->rect().size()) * dpr));
  }

 private:
  TVueApercu* FVue;
  QImage FImage;
  double FZoomImage = 0;

  void Dessiner(QPainter& p) const {
    const TQRPrinter* pages = FVue->PagesAffichees();
    if (!pages) return;
    // Logical dpi times zoom, so zoom 1 draws the sheet at its real size; e.g. 96 dpi at zoom 0.5
    // draws at 48.
    const double dpi = logicalDpiY() * FVue->zoomFactor();
    pages->DessinerPage(p, FVue->currentPage(), TConversionPapier(dpi, dpi));
  }
};

TVueApercu::TVueApercu(QWidget* xParent) : QScrollArea(xParent), FFeuille(new TFeuille(this)) {
  setBackgroundRole(QPalette::Dark);
  setAlignment(Qt::AlignCenter);
  // The sheet keeps its zoomed size, and the scroll area adds bars instead of stretching it.
  setWidgetResizable(false);
  setWidget(FFeuille);
  FFeuille->hide();
}

TVueApercu::~TVueApercu() = default;

const TQRPrinter* TVueApercu::PagesAffichees() const { return Pages ? Pages() : nullptr; }

QSizeF TVueApercu::TailleFeuilleZoom1() const {
  const TQRPrinter* pages = PagesAffichees();
  if (!pages) return {};
  const QSizeF mm = pages->Page().fullRect(QPageLayout::Millimeter).size();
  return mm * (logicalDpiY() / MmParPouce);
}

void TVueApercu::updatePreview() {
  const TQRPrinter* pages = PagesAffichees();
  FNbPages = pages ? pages->PageCount() : 0;
  // Keeps the page in range, e.g. page 5 of a list now 3 long becomes 3, and a first update moves
  // from 0 to 1.
  FPage = FNbPages == 0 ? 0 : std::clamp(FPage, 1, FNbPages);
  FFeuille->setVisible(FNbPages > 0);
  // Forgotten even when the page number holds, since the pages themselves may have changed.
  FFeuille->Oublier();
  Ajuster();
  emit previewChanged();
}

void TVueApercu::setCurrentPage(int iPage) {
  if (FNbPages == 0) return;
  iPage = std::clamp(iPage, 1, FNbPages);
  if (iPage == FPage) return;
  FPage = iPage;
  FFeuille->Oublier();
  emit previewChanged();
}

void TVueApercu::setZoomFactor(double dZoom) {
  FZoom = std::max(ZoomMini, dZoom);
  // Setting a zoom leaves any fitting mode.
  FMode = TModeZoom::Libre;
  Ajuster();
  emit previewChanged();
}

void TVueApercu::setZoomMode(TModeZoom mode) {
  FMode = mode;
  Ajuster();
  emit previewChanged();
}

void TVueApercu::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  if (FMode == TModeZoom::Libre) return;
  const double dAvant = FZoom;
  Ajuster();
  if (FZoom != dAvant) emit previewChanged();
}

// The zoom of a fitting mode, then the sheet's size at the zoom.
void TVueApercu::Ajuster() {
  const QSizeF feuille = TailleFeuilleZoom1();
  // With no pages, nothing is resized and the zoom is kept.
  if (feuille.isEmpty()) return;
  if (FMode != TModeZoom::Libre) {
    const QSize vue = maximumViewportSize();
    const double dHauteur = vue.height() - 2 * MargePage;
    // Example: an 820×600 viewport and a sheet of 800×1130 pixels at zoom 1. Fitting the width
    // gives (820-20)/800 = 1.0. Page mode takes the height's smaller 580/1130 ≈ 0.51. Width mode
    // sees 1130 > 580 and takes (800 − bar width)/800, because maximumViewportSize leaves out the
    // scroll bars.
    double dZoom = (vue.width() - 2 * MargePage) / feuille.width();
    if (FMode == TModeZoom::Page)
      dZoom = std::min(dZoom, dHauteur / feuille.height());
    else if (feuille.height() * dZoom > dHauteur)  // the page scrolls: its bar takes room
      dZoom = (vue.width() - 2 * MargePage - verticalScrollBar()->sizeHint().width()) / feuille.width();
    FZoom = std::max(ZoomMini, dZoom);
  }
  const QSize taille(int(std::lround(feuille.width() * FZoom)), int(std::lround(feuille.height() * FZoom)));
  if (taille != FFeuille->size()) FFeuille->resize(taille);
  FFeuille->update();
}
