#pragma once
// The one application object of a test program that shows widgets, made on first use,
// before any widget (a test program has one QApplication for all its tests).
#include <QApplication>

inline QApplication& ApplicationTest() {
  static int argc = 1;
  static char nom[] = "test";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
  return *qobject_cast<QApplication*>(QCoreApplication::instance());
}
