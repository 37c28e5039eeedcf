/*
 * Scripted colour dialog: installed while it lives, the previous one restored after, each opening
 * answered from the queue.
 */
#include "data/dialoguecouleurscripte.h"

TDialogueCouleurScripte::TDialogueCouleurScripte() : FPrecedent(InstallerDialogueCouleur(this)) {}

TDialogueCouleurScripte::~TDialogueCouleurScripte() { InstallerDialogueCouleur(FPrecedent); }

bool TDialogueCouleurScripte::Choisir(TColor iInitiale, TColor& iCouleur) {
  FInitiales.append(iInitiale);
  if (FReponses.isEmpty()) {
    ++FImprevues;
    return false;
  }
  const std::optional<TColor> reponse = FReponses.takeFirst();
  // A queued cancel returns false without touching iCouleur, and is not counted as unexpected.
  if (!reponse) return false;
  iCouleur = *reponse;
  return true;
}
