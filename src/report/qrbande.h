#pragma once
// The detail band of a report: it has no controls of its own; its after-print event draws.

#include <QColor>
#include <functional>

class TQRBandeDetail {
 public:
  QColor Couleur = Qt::white;
  // Every band after the first one starts a page of its own.
  bool ForceNewPage = true;
  // Called once the band is printed (Sender, BandPrinted).
  std::function<void(TQRBandeDetail* Sender, bool BandPrinted)> AfterPrint;
};
