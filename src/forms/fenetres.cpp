#include "forms/fenetres.h"

#include <QApplication>

#include "base/erreur.h"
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

void AfficheErreurDans(const QString& chOu, const QString& chMessage) {
  // Filled in order, piece by piece, so that a "%s" inside the message stays as it is.
  const QStringList morceaux =
      TexteRessource(QStringLiteral("[glob01]Erreur dans %s avec le message: \n\r%s"))
          .split(QStringLiteral("%s"));
  const QString valeurs[] = {chOu, chMessage};
  QString chTexte = morceaux.value(0);
  for (qsizetype i = 1; i < morceaux.size(); ++i)
    chTexte += (i <= 2 ? valeurs[i - 1] : QString()) + morceaux[i];
  MsgErreur(chTexte);
}

bool EtapeProtegee(const QString& chEtape, const std::function<void()>& etape) {
  try {
    etape();
    return true;
  } catch (const EAbandon&) {
    return false;
  } catch (const EErreur& e) {
    MsgErreur(QStringLiteral("Erreur dans ") + chEtape + QStringLiteral(" : \n\r") + e.Message());
    return false;
  }
}
