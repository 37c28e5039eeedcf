#pragma once
// What every test of the planning windows needs, whatever its data: the one application of
// the program (windows need a QApplication, made before any other), and a menu entry clicked
// as a user clicks it.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "../base/applicationtest.h"

inline QApplication* ApplicationGraphique() { return &ApplicationTest(); }

// The menu pops up (unless it shows already), the entry is clicked.
inline void CliquerEntree(QMenu* menu, QAction* entree) {
  if (!menu->isVisible()) menu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const QRect r = menu->actionGeometry(entree);
  ASSERT_TRUE(r.isValid()) << entree->text().toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
}
