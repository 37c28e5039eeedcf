#pragma once
// Helpers of the controls' tests: one application for the process, shown widgets, waiting.

#include <QApplication>
#include <QColor>
#include <QTest>
#include <functional>
#include "../base/applicationtest.h"

inline QApplication& Appli() { return ApplicationTest(); }

// Shows a top-level widget and waits until it can receive mouse events.
inline bool Montrer(QWidget& w) {
  w.show();
  return QTest::qWaitForWindowExposed(&w);
}

// A colour brought to the 8 bits per channel of a rendered image.
inline QColor Rvb(const QColor& c) { return QColor(c.rgb()); }
