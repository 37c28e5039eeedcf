#pragma once
// The preview surface: one page of the prepared pages on a grey desk, at a chosen zoom or
// fitted to the view. It replays the pages the report recorded (nothing is recorded again for
// the screen) and keeps the page drawn at the current zoom, so that scrolling and repaints
// cost a copy of it.

#include <QScrollArea>
#include <functional>

class TQRPrinter;

class TVueApercu : public QScrollArea {
  Q_OBJECT
 public:
  enum class TModeZoom { Libre, Page, Largeur };
  // White around the page, in screen pixels, when it is fitted to the view.
  static constexpr int MargePage = 10;

  explicit TVueApercu(QWidget* xParent = nullptr);
  ~TVueApercu() override;

  // The pages shown, asked each time the view is brought up to date (none: an empty desk).
  std::function<const TQRPrinter*()> Pages;

  // Takes the pages as they are now: their count, sheet and drawing.
  void updatePreview();
  int pageCount() const { return FNbPages; }
  int currentPage() const { return FPage; }
  void setCurrentPage(int iPage);
  // 1 shows the sheet at its real size on the screen.
  double zoomFactor() const { return FZoom; }
  void setZoomFactor(double dZoom);
  TModeZoom zoomMode() const { return FMode; }
  void setZoomMode(TModeZoom mode);

 signals:
  // The page, the page count or the zoom changed.
  void previewChanged();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  class TFeuille;
  TFeuille* FFeuille;
  int FNbPages = 0;
  int FPage = 0;
  double FZoom = 1.0;
  TModeZoom FMode = TModeZoom::Libre;

  const TQRPrinter* PagesAffichees() const;
  QSizeF TailleFeuilleZoom1() const;
  void Ajuster();
};
