#pragma once
// The one application object of a test program, and its settings kept in a temporary
// folder (see reglagestemporaires.h).
#include <QApplication>

#include "../base/applicationtest.h"
#include "../data/reglagestemporaires.h"
#include "app/traductionsqt.h"

// With Qt's French translations, as the program has them.
inline QApplication& Appli() {
  static QApplication& app = []() -> QApplication& {
    QApplication& a = ApplicationTest();
    InstalleTraductionsQt(a);
    return a;
  }();
  return app;
}
