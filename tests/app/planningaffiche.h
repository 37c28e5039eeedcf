#pragma once
// What the application tests read of the planning windows once start-up has opened them.
#include <QApplication>
#include <QStringList>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include <gtest/gtest.h>

#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "forms/cadreboutons.h"
#include "screens/formduree.h"

// Clicks, once it shows within iDelaiMs, the button captioned chTexte of whatever window
// holds it; a button that never shows fails the test with the visible windows' buttons.
inline void CliqueQuandVisible(const QString& chTexte, int iDelaiMs = 5000) {
  QTimer::singleShot(0, [chTexte, iDelaiMs] {
    QPushButton* bouton = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        for (QPushButton* b : w->findChildren<QPushButton*>())
          if (b->isVisible() && b->text() == chTexte) bouton = b;
      return bouton != nullptr;
    }, iDelaiMs)) << chTexte.toStdString() << [] {
      QStringList l;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
          l << QString::fromLatin1(w->metaObject()->className());
          for (QPushButton* b : w->findChildren<QPushButton*>()) l << "  " + b->text();
        }
      return l.join('\n').toStdString();
    }();
    if (bouton) QTest::mouseClick(bouton, Qt::LeftButton);
  });
}

inline TDBPlanningZephon* Planning() { return FormPlanning->DBPlanning1; }

// The planning is loaded and its three windows are on screen.
inline bool PlanningAffiche() {
  return FormPlanning && FormPlanning->isVisible() && Planning()->Active() && FormAttente &&
         FormAttente->isVisible() && FormToolBar && FormToolBar->isVisible();
}

// A waiting manufacturing order of the demonstration (not a trial order), as the list shows it.
inline TUnOfZephon* OFEnAttente() {
  for (TBaseOF* item : Planning()->ListeOF().Attente()) {
    auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel());
    if (of && !of->EstEssai && of->EtatOF == eoPasPlannifie) return of;
  }
  return nullptr;
}

// An order dropped on a line asks for its theoretical time in a modal dialog: answered with
// its "Valider", by the mouse, as soon as it shows within iDelaiMs. The flag tells whether
// it was asked.
inline std::shared_ptr<bool> ValideDureeQuandDemandee(int iDelaiMs = 5000) {
  auto demandee = std::make_shared<bool>(false);
  auto* minuterie = new QTimer;
  auto restant = std::make_shared<int>(iDelaiMs / 20);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, demandee, restant] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<TFormDuree*>(w);
      if (!d || !d->isVisible()) continue;
      *demandee = true;
      minuterie->stop();
      minuterie->deleteLater();
      QTest::mouseClick(d->Cadre->BtnValider(), Qt::LeftButton);
      return;
    }
    if (--*restant <= 0) {
      minuterie->stop();
      minuterie->deleteLater();
    }
  });
  minuterie->start(20);
  return demandee;
}
