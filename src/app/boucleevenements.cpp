/*
 * Any EAbandon that escapes a handler ends its own event, reported as handled.
 */
#include "app/boucleevenements.h"

#include "fb/abandon.h"

bool TApplicationVestrelle::notify(QObject* xReceveur, QEvent* e) {
  try {
    return QApplication::notify(xReceveur, e);
  } catch (const EAbandon&) {
    return true;
  }
}
