/*
 * Makes Qt's standard texts and the default locale French at start-up.
 */
#include "app/traductionsqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalleTraductionsQt(QCoreApplication& app) {
  auto* traducteur = new QTranslator(&app);
  if (!traducteur->load(QStringLiteral("qtbase_fr"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // On failure nothing is installed and the default locale is left unchanged.
    delete traducteur;
    return false;
  }
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  return QCoreApplication::installTranslator(traducteur);
}
