/*
 * Builds and shows a step's error text, taking the message from an EErreur when the exception is
 * one.
 */
#include "base/etape.h"

#include "base/erreur.h"
#include "base/messages.h"

QString MessageErreur(const std::exception& e) {
  if (const auto* err = dynamic_cast<const EErreur*>(&e)) return err->Message();
  return QString::fromUtf8(e.what());
}

QString TexteErreurEtape(const QString& chEtape, const QString& chMessage) {
  // With chEtape "Import" and the message "x" this gives "Erreur dans Import : ", then a line
  // break pair, then "x".
  return QStringLiteral("Erreur dans ") + chEtape + QStringLiteral(" : \n\r") + chMessage;
}

void SignalerErreurEtape(const QString& chEtape, const std::exception& e) {
  MsgErreur(TexteErreurEtape(chEtape, MessageErreur(e)));
}

void SignalerErreurInconnue(const QString& chEtape) {
  MsgErreur(TexteErreurEtape(chEtape, QStringLiteral("erreur inconnue")));
}
