/*
 * Shows loading progress. Avancer moves the gauge, then asks TRegleRafraichissement::Decider
 * whether to repaint the whole window, only the gauge, or nothing. RafraichirTout repaints and
 * restarts the timer that Decider measures its delay from. Two counters record how many repaints
 * of each kind happened.
 */
#include "dbplanning/formchargeplanning.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/majauge.h"

TRegleRafraichissement::TAction TRegleRafraichissement::Decider(int iAncienne, int iNouvelle,
                                                                int iTotal, qint64 iEcouleMs) {
  // The delay is checked first: once 200 ms have passed, a full repaint wins even without crossing
  // a quarter mark.
  if (iEcouleMs >= DelaiMs) return raFenetre;
  const int quart = iTotal / 4;
  // A total under 4 gives a quarter of 0, so there are no marks and no gauge repaints.
  if (quart <= 0) return raRien;
  for (int k = 1; k <= 3; ++k) {
    const int marque = k * quart;
    // With a total of 100 the marks are 25, 50 and 75. A move from 24 to 30 crosses 25 and gives
    // raJauge; 30 to 40 crosses none and gives raRien; 20 to 80 crosses several but still gives a
    // single raJauge.
    if (iAncienne < marque && iNouvelle >= marque) return raJauge;
  }
  return raRien;
}

TFormChargePlanning::TFormChargePlanning(QWidget* xParent)
    : QWidget(xParent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormChargePlanning"));
  setWindowTitle(QStringLiteral("Planning"));
  QFont f = font();
  f.setBold(true);
  setFont(f);
  auto* disposition = new QVBoxLayout(this);
  auto* titre = new QLabel(QStringLiteral("Préparation du planning ..."), this);
  titre->setAlignment(Qt::AlignCenter);
  FLabelQuoi = new QLabel(this);
  FLabelQuoi->setObjectName(QStringLiteral("LabelQuoi"));
  FLabelQuoi->setTextFormat(Qt::PlainText);  // it names lines as their users typed them
  FLabelQuoi->setAlignment(Qt::AlignCenter);
  FJauge = new TMaJauge(this);
  FJauge->setObjectName(QStringLiteral("Jauge"));
  FJauge->SetCouleurDebut(8404992);
  FJauge->SetCouleurFin(16744703);
  FJauge->SetMax(100);
  FJauge->setMinimumHeight(16);
  disposition->addWidget(titre);
  disposition->addWidget(FLabelQuoi);
  disposition->addWidget(FJauge);
  resize(320, 100);
  // The timer starts at construction, so the first delay counts from creation.
  FDernierRafraichissement.start();
}

void TFormChargePlanning::showEvent(QShowEvent* e) {
  // Each showing starts blank, and the gauge stays hidden until the first Avancer with a position
  // of 0 or more.
  FLabelQuoi->clear();
  FJauge->hide();
  if (const QScreen* ecran = screen()) {
    const QRect zone = ecran->availableGeometry();
    // Centres the window on the screen area left free by task bars.
    move(zone.center() - rect().center());
  }
  QWidget::showEvent(e);
}

void TFormChargePlanning::Avancer(int iPosition, int iTotal) {
  if (iPosition < 0) {
    FJauge->hide();
    return;
  }
  // A total of 0 or less leaves the gauge untouched rather than setting a maximum of 0.
  if (iTotal <= 0) return;
  // The old position must be read before SetPosition, so that Decider sees the move.
  const int ancienne = FJauge->Position();
  FJauge->show();
  if (FJauge->Max() != iTotal) FJauge->SetMax(iTotal);
  FJauge->SetPosition(iPosition);
  switch (TRegleRafraichissement::Decider(ancienne, iPosition, iTotal,
                                          FDernierRafraichissement.elapsed())) {
    case TRegleRafraichissement::raFenetre:
      RafraichirTout();
      break;
    case TRegleRafraichissement::raJauge:
      ++FNbJauge;
      if (FJauge->isVisible()) FJauge->repaint();
      break;
    case TRegleRafraichissement::raRien:
      break;
  }
}

void TFormChargePlanning::RafraichirTout() {
  ++FNbFenetre;
  if (isVisible()) repaint();
  FDernierRafraichissement.restart();
}
