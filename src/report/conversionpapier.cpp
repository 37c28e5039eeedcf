/*
 * Converts a sheet position in tenths of a millimetre to device coordinates: the device's origin
 * offset is subtracted, then the result is scaled by dots per inch over 254 tenths per inch and
 * rounded. Only a printer not printing the full page gets an offset, taken from its page and paper
 * rectangles.
 */
#include "report/conversionpapier.h"

#include <QPaintDevice>
#include <QPrinter>
#include <cmath>

namespace {
constexpr double DixiemesParPouce = 254.0;
}

TConversionPapier::TConversionPapier(double dpiX, double dpiY, QPointF xBordMm)
    : FDpiX(dpiX), FDpiY(dpiY), FBordMm(xBordMm) {}

TConversionPapier TConversionPapier::Pour(const QPaintDevice& xDevice) {
  return TConversionPapier(xDevice.logicalDpiX(), xDevice.logicalDpiY());
}

TConversionPapier TConversionPapier::Pour(const QPrinter& xPrinter) {
  const QRectF page = xPrinter.pageRect(QPrinter::Millimeter);
  const QRectF papier = xPrinter.paperRect(QPrinter::Millimeter);
  // The printable area's top-left minus the paper's top-left is where the printer's origin lies on
  // the sheet.
  const QPointF bord = xPrinter.fullPage() ? QPointF() : page.topLeft() - papier.topLeft();
  return TConversionPapier(xPrinter.logicalDpiX(), xPrinter.logicalDpiY(), bord);
}

int TConversionPapier::Horizontal(int iDixiemesMm) const {
  // At 300 dpi with a 5 mm edge, 1000 tenths gives (1000 - 50) * 300 / 254 = 1122.05, rounded to
  // 1122.
  return int(std::lround((iDixiemesMm - FBordMm.x() * 10.0) * FDpiX / DixiemesParPouce));
}

int TConversionPapier::Vertical(int iDixiemesMm) const {
  return int(std::lround((iDixiemesMm - FBordMm.y() * 10.0) * FDpiY / DixiemesParPouce));
}
