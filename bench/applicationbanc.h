#pragma once
// The one application of a benchmark that shows widgets: offscreen unless the caller chose a
// platform (QT_QPA_PLATFORM), made on first use and never destroyed, so that the charts and
// screens a benchmark keeps between runs may outlive main's locals.

#include <QApplication>

inline QApplication& ApplicationBanc() {
  static int argc = 1;
  static char nom[] = "vestrelle_banc";
  static char* argv[] = {nom, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
