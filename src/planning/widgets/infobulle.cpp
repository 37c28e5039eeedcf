/*
 * Runs one tooltip window from one repeating timer. Armer hides the tooltip, records the order and
 * starts the wait. Each timer tick in Tic either shows the tooltip at the pointer and restarts the
 * timer for the display time, or stops the timer and hides the tooltip. AfficherA sizes the window
 * to the displayed text and places it beside the pointer, within the screen, but only while a
 * registered chart or list lies under the pointer. A pointer move onto the tooltip, or a change of
 * focus window, hides it.
 */
#include "planning/widgets/infobulle.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "base/messages.h"
#include "base/tcolor.h"
#include "base/widgets/couleurs.h"
#include "planning/widgets/ofaffichage.h"


TInfoBulle::TInfoBulle() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  setFont(QFont(QStringLiteral("MS Serif"), 8));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, VersQColor(clInfoBk));
  pal.setColor(QPalette::WindowText, VersQColor(clInfoText));
  setPalette(pal);
  setAutoFillBackground(true);
  resize(Largeur, Hauteur);
  // Left repeating: the same timer serves both the wait and the display phase, each start setting
  // the interval of the next tick, and Tic stops it once a phase ends.
  FMinuterie.setSingleShot(false);
  connect(&FMinuterie, &QTimer::timeout, this, [this] { Tic(); });
  // A tooltip belongs to the window the pointer stopped in: once another window is
  // activated (a dialog, the period window, another program) it would float over it until
  // the pointer moved again.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { Cacher(); });
}

void TInfoBulle::SetTexte(const QString& chTexte) {
  FTexte = chTexte;
  if (isVisible()) update();
}

void TInfoBulle::Armer(int iCodeInterne, const QString& chLegende) {
  Cacher();
  IgnoreTestParent = false;
  if (iCodeInterne == AucunOF) return;
  FOFEnAttente = iCodeInterne;
  FLegende.clear();
  FPhase = TPhase::Attente;
  FMinuterie.start(DelaiAffichage);
  FLegende = chLegende;
}

void TInfoBulle::Cacher() {
  FMinuterie.stop();
  if (isVisible()) {
    hide();
    FOFEnAttente = AucunOF;
  }
}

void TInfoBulle::Tic() {
  if (FPhase == TPhase::Attente && FOFEnAttente != AucunOF) {
    FPhase = TPhase::Affichee;
    FOFEnAttente = AucunOF;
    const QPoint curseur = QCursor::pos();
    // Still at the place it was shown from: the pointer did not really stop over an order.
    if (pos() == curseur) {
      // Back to Attente with no order pending, so the next tick, one second later, takes the
      // hiding branch.
      FPhase = TPhase::Attente;
      return;
    }
    AfficherA(curseur);
    // The tick after this, DureeAffichage later, finds phase Affichee and hides the tooltip.
    if (isVisible()) FMinuterie.start(DureeAffichage);
    return;
  }
  FOFEnAttente = AucunOF;
  FPhase = TPhase::Aucune;
  FMinuterie.stop();
  if (isVisible()) hide();
}

QString TInfoBulle::TexteAffiche() const {
  if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
    return FLegende + QStringLiteral("\n\r") + FTexte;
  return FTexte;
}

void TInfoBulle::AfficherA(const QPoint& ptEcran) {
  IgnoreTestParent = false;
  const QFontMetrics fm(font());
  const QRect mesure =
      fm.boundingRect(QRect(0, 0, Largeur, Hauteur), Qt::AlignLeft | Qt::AlignTop,
                      LignesAffichees(TexteAffiche()));
  // Margins around the text, which paintEvent draws 2 pixels in from the top-left corner.
  Largeur = mesure.width() + 8;
  Hauteur = mesure.height() + 5;

  const QScreen* ecran = QGuiApplication::screenAt(ptEcran);
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  // With no screen at all, a very large area keeps the tooltip below and to the right of the
  // pointer.
  const QRect zone = ecran ? ecran->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
  int gauche = ptEcran.x() + 5;
  // Moved to the pointer's other side when it would pass the screen edge: at x 1900 on a 1920-wide
  // screen, a 108-wide tooltip starts at 1900 - 108 - 5 = 1787.
  if (gauche + Largeur > zone.right() + 1) gauche = ptEcran.x() - Largeur - 5;
  gauche = std::max(gauche, 5);
  int haut = ptEcran.y() + 5;
  if (haut + Hauteur > zone.bottom() + 1) haut = ptEcran.y() - Hauteur - 5;
  if (haut < 10) haut = 10;

  // Shown only over a chart or a waiting list: the pointer may have left it meanwhile.
  if (!SourisExiste() || !Souris().CibleSous(ptEcran)) {
    Cacher();
    return;
  }
  setGeometry(gauche, haut, Largeur, Hauteur);
  show();
  raise();
}

void TInfoBulle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
             LignesAffichees(TexteAffiche()));
}

void TInfoBulle::mouseMoveEvent(QMouseEvent*) { Cacher(); }

void TInfoBulle::enterEvent(QEnterEvent*) { Cacher(); }

QString TexteDuree(TDateTime dtDuree, bool bJours) {
  if (!DateHeure::DateAffichable(dtDuree)) return QString();
  // Whole minutes of the duration, read as a time of day would be (seconds dropped).
  const qint64 ms = std::llround(dtDuree * 86400000.0);
  qint64 jours = ms / 86400000;
  qint64 heures = (ms % 86400000) / 3600000;
  const qint64 minutes = (ms % 3600000) / 60000;
  QString s;
  if (bJours) {
    if (jours >= 2)
      s = QString::number(jours) + QStringLiteral(" jours, ");
    else if (jours == 1)
      s = QStringLiteral("1 jour, ");
  } else {
    heures += jours * 24;
  }
  if (heures != 0) s += QString::number(heures) + QStringLiteral(" h ");
  // After days or hours, minutes under ten are padded to two digits and left out when zero, so
  // exactly 3 h reads "3 h ".
  if (minutes <= 9 && !s.isEmpty()) {
    if (minutes > 0) s += QStringLiteral("0") + QString::number(minutes) + QStringLiteral(" mn");
  } else {
    s += QString::number(minutes) + QStringLiteral(" mn");
  }
  return s;
}
