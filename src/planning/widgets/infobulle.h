#pragma once
// The tooltip of the chart and the waiting list: armed for one order, shown one second after
// the pointer stopped over it, hidden after thirty seconds or as soon as the pointer reaches it.

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "base/datetime.h"

class TInfoBulle : public QWidget {
  Q_OBJECT
 public:
  static constexpr int DelaiAffichage = 1000;   // ms before showing
  static constexpr int DureeAffichage = 30000;  // ms shown

  enum class TPhase { Aucune = 0, Attente = 1, Affichee = 2 };
  static constexpr int AucunOF = -1;

  TInfoBulle();

  // Size of the last tooltip shown.
  int Largeur = 200;
  int Hauteur = 200;
  // Cleared each time a tooltip is armed or shown; nothing else reads it.
  bool IgnoreTestParent = false;

  const QString& Texte() const { return FTexte; }
  // A new text does not resize a shown tooltip: the next showing measures it.
  void SetTexte(const QString& chTexte);
  const QString& Legende() const { return FLegende; }
  TPhase Phase() const { return FPhase; }
  // CodeInterne of the order whose tooltip is pending (AucunOF when none).
  int OFEnAttente() const { return FOFEnAttente; }
  // Where the pointer was when the tooltip was last armed.
  QPoint DernierePosition() const { return FDernierePosition; }
  void SetDernierePosition(const QPoint& pt) { FDernierePosition = pt; }

  // Hides, then (unless the identifier is AucunOF) waits DelaiAffichage before showing.
  void Armer(int iCodeInterne, const QString& chLegende);
  void Cacher();

  // The timer of the current phase (tests read its interval).
  const QTimer& Minuterie() const { return FMinuterie; }

  // The text actually drawn: the caption first while Ctrl is held.
  QString TexteAffiche() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;

 private:
  void Tic();
  void AfficherA(const QPoint& ptEcran);

  QTimer FMinuterie;
  TPhase FPhase = TPhase::Aucune;
  int FOFEnAttente = AucunOF;
  QString FTexte;
  QString FLegende;
  QPoint FDernierePosition{-1, -1};
};

// Duration in words for the tooltip: "2 jours, 3 h 05 mn"; with bJours False the days are
// counted in the hours. Empty for a duration of 0 or less, or of 999999 days or more.
QString TexteDuree(TDateTime dtDuree, bool bJours);
