#pragma once
// The small window that shows a plan being read or saved: what is being done and how far.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class TMaJauge;

// When a move of the gauge repaints what: the whole window at most every 200 ms, in
// between only the gauge, and only as it crosses a quarter of the total, so that reading
// thousands of rows never waits on painting.
class TRegleRafraichissement {
 public:
  static constexpr qint64 DelaiMs = 200;
  enum TAction { raRien, raJauge, raFenetre };
  // iAncienne and iNouvelle: gauge positions before and after; iEcouleMs: time since the
  // last whole-window repaint.
  static TAction Decider(int iAncienne, int iNouvelle, int iTotal, qint64 iEcouleMs);
};

class TFormChargePlanning : public QWidget {
  Q_OBJECT
 public:
  explicit TFormChargePlanning(QWidget* xParent = nullptr);

  QLabel* LabelQuoi() const { return FLabelQuoi; }
  TMaJauge* Jauge() const { return FJauge; }

  // Position below 0 hides the gauge; a total above 0 shows it with that maximum.
  void Avancer(int iPosition, int iTotal);
  // Repaints the whole window now and remembers when.
  void RafraichirTout();
  // Repaints counted since creation (tests follow the refresh rule with them).
  int NbRafraichissementsFenetre() const { return FNbFenetre; }
  int NbRafraichissementsJauge() const { return FNbJauge; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLabel* FLabelQuoi;
  TMaJauge* FJauge;
  QElapsedTimer FDernierRafraichissement;
  int FNbFenetre = 0;
  int FNbJauge = 0;
};
