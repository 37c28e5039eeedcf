#include "app/relevefenetres.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"

namespace {

// How often the windows are looked at, and how many looks in a row must find every frame
// where it was before the places count as settled (the window manager frames and moves
// windows a while after they are shown).
constexpr int kIntervalleMs = 200;
constexpr int kReleveStables = 5;
// Beyond this the places are written as they are, settled or not.
constexpr int kRelevesMax = 100;

QJsonArray Rectangle(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool PlanningPret() {
  return !FormPatienter && FormPrincipale && FormPrincipale->isVisible() && FormPlanning &&
         FormPlanning->isVisible() && FormPlanning->DBPlanning1->Active() && FormAttente &&
         FormAttente->isVisible() && FormToolBar && FormToolBar->isVisible();
}

QList<QWidget*> Fenetres() { return {FormPrincipale, FormPlanning, FormAttente, FormToolBar}; }

QList<QRect> Cadres() {
  QList<QRect> cadres;
  for (QWidget* w : Fenetres()) cadres << w->frameGeometry() << w->geometry();
  return cadres;
}

void Ecrit(const QString& chFichier) {
  QFile f(chFichier);
  if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(ReleveFenetres()).toJson()) < 0)
    qWarning("Relevé des fenêtres impossible : %s", qPrintable(chFichier));
}

// "&Quitter", then "&Oui" in the quit dialog once it shows: the user's way out.
void Quitte() {
  auto* oui = new QTimer(qApp);
  oui->setInterval(kIntervalleMs);
  QObject::connect(oui, &QTimer::timeout, oui, [oui] {
    if (!FormQuitter || !FormQuitter->isVisible()) return;
    oui->stop();
    oui->deleteLater();
    FormQuitter->BtnOui()->click();
  });
  oui->start();
  QMetaObject::invokeMethod(FormPrincipale->ActQuitter, &QAction::trigger, Qt::QueuedConnection);
}

}  // namespace

QJsonObject ReleveFenetres() {
  QJsonObject fenetres;
  for (QWidget* w : Fenetres()) {
    if (!w) continue;
    fenetres.insert(w->objectName(), QJsonObject{{QStringLiteral("cadre"), Rectangle(w->frameGeometry())},
                                                 {QStringLiteral("client"), Rectangle(w->geometry())},
                                                 {QStringLiteral("visible"), w->isVisible()}});
  }
  const QScreen* ecran = QGuiApplication::primaryScreen();
  return {{QStringLiteral("ecran"), Rectangle(ecran->geometry())},
          {QStringLiteral("travail"), Rectangle(ecran->availableGeometry())},
          {QStringLiteral("fenetres"), fenetres}};
}

void PrepareReleveFenetres(const QString& chFichier) {
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(kIntervalleMs);
  auto precedents = std::make_shared<QList<QRect>>();
  auto stables = std::make_shared<int>(0);
  auto releves = std::make_shared<int>(0);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [=] {
    if (!PlanningPret()) return;
    const QList<QRect> cadres = Cadres();
    *stables = cadres == *precedents ? *stables + 1 : 0;
    *precedents = cadres;
    if (*stables < kReleveStables && ++*releves < kRelevesMax) return;
    minuterie->stop();
    minuterie->deleteLater();
    Ecrit(chFichier);
    Quitte();
  });
  minuterie->start();
}
