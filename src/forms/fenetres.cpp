#include "forms/fenetres.h"

#include <QApplication>

#include "base/erreur.h"
#include "base/etape.h"
#include "controls/traduction.h"
#include "fb/abandon.h"

namespace {

QPointer<QWidget>& Principale() {
  static QPointer<QWidget> fenetre;
  return fenetre;
}

bool& FlagFermeture() {
  static bool bFermeture = false;
  return bFermeture;
}

}  // namespace

void SetFenetrePrincipale(QWidget* xFenetre) { Principale() = xFenetre; }
QWidget* FenetrePrincipale() { return Principale().data(); }
bool FermetureEnCours() { return FlagFermeture(); }
void SetFermetureEnCours(bool b) { FlagFermeture() = b; }

bool RefusFermeture(QWidget* xFiche) {
  MsgAttention(TexteRessource(QStringLiteral(
      "Impossible de fermer la fenêtre pour l'instant. Validez ou annulez d'abord les "
      "modifications apportées.")));
  if (xFiche && QApplication::activeWindow() != xFiche->window()) {
    // Bringing it forward is a courtesy: a window that cannot take the focus still refuses.
    xFiche->raise();
    xFiche->activateWindow();
  }
  SetFermetureEnCours(false);
  return false;
}

bool EtapeProtegee(const QString& chEtape, const std::function<void()>& etape) {
  try {
    etape();
    return true;
  } catch (const EAbandon&) {
    // A refusal that needs no message, or an error its author already showed.
    return false;
  } catch (const std::exception& e) {
    SignalerErreurEtape(chEtape, e);
    return false;
  } catch (...) {
    SignalerErreurInconnue(chEtape);
    return false;
  }
}
