#pragma once
// Paper positions (tenths of a millimetre from the sheet's top-left corner) to the
// coordinates of a device whose origin may sit past the unprintable edge of the sheet.

#include <QPointF>

// Millimetres in an inch: paper sizes are in millimetres, resolutions in dots per inch.
inline constexpr double MmParPouce = 25.4;

class QPaintDevice;
class QPrinter;

class TConversionPapier {
 public:
  // dpiX, dpiY: the device's resolution; xBordMm: where the device's origin lies on the
  // sheet (the unprintable edge), in millimetres.
  TConversionPapier(double dpiX, double dpiY, QPointF xBordMm = {});
  // A plain device (image, picture, PDF writer): its origin is the sheet's corner.
  static TConversionPapier Pour(const QPaintDevice& xDevice);
  // A printer: its origin is the printable area's corner unless it prints the full page.
  static TConversionPapier Pour(const QPrinter& xPrinter);

  int Horizontal(int iDixiemesMm) const;  // across
  int Vertical(int iDixiemesMm) const;    // down
  double DpiX() const { return FDpiX; }
  double DpiY() const { return FDpiY; }
  QPointF BordMm() const { return FBordMm; }

 private:
  double FDpiX, FDpiY;
  QPointF FBordMm;
};
