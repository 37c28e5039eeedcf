#pragma once
// "Légende": what the chart's colours, frames, "now" line and calendar hatching mean. The
// window draws the chart's own legend (TPlanning::DessinerLegende) at every paint, so that a
// colour changed in the options shows here at once. Opened from the toolbar and from the main
// window's "Fenêtre" menu; released when closed.

#include <QPointer>
#include <QWidget>

#include "forms/formbase.h"
#include "planning/widgets/planning.h"


// The surface the legend is painted on; its height follows the entries at its width.
class TSurfaceLegende : public QWidget {
  Q_OBJECT
 public:
  explicit TSurfaceLegende(QWidget* xParent = nullptr);
  void SetPlanning(TPlanning* xPlanning);
  TPlanning* Planning() const { return FPlanning; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int iLargeur) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPointer<TPlanning> FPlanning;
};

class TFormLegende : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurInitiale = 520;

  explicit TFormLegende(QWidget* xProprietaire = nullptr);
  TSurfaceLegende* Surface = nullptr;
  // The chart whose legend is shown.
  void SetPlanning(TPlanning* xPlanning);
};

extern TFormLegende* FormLegende;

// Shows the legend of the planning window's chart (created when missing).
TFormLegende* AfficherLegende(TPlanning* xPlanning);
