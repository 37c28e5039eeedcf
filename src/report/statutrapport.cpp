/*
 * Turns a report status into the caption ending the preview shows; a value outside the enum gives
 * an empty string.
 */
#include "report/statutrapport.h"

QString TexteStatut(TStatutRapport statut) {
  switch (statut) {
    case TStatutRapport::Pret: return QStringLiteral("(ok)");
    case TStatutRapport::EnCours: return QStringLiteral("(en cours)");
    case TStatutRapport::Fini: return QStringLiteral("(fini)");
  }
  return {};
}
