#pragma once
// The one application object of a test program, and its settings kept in a temporary
// folder (see reglagestemporaires.h).
#include <QApplication>

#include "../data/reglagestemporaires.h"
#include "app/traductionsqt.h"

inline QApplication& Appli() {
  static int argc = 1;
  static char nom[] = "test_app";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    InstalleTraductionsQt(*a);
    return a;
  }();
  return *app;
}
