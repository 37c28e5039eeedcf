#pragma once
// Colour dialog for tests: answers from a queue (a colour, or a cancel) and records the colour
// each opening started from. It installs itself while it lives. An opening with an empty
// queue is cancelled and counted, so that a test can tell it was unexpected.

#include <QList>
#include <optional>

#include "data/reglagesfenetres.h"

class TDialogueCouleurScripte : public IDialogueCouleur {
 public:
  TDialogueCouleurScripte();
  ~TDialogueCouleurScripte() override;
  TDialogueCouleurScripte(const TDialogueCouleurScripte&) = delete;
  TDialogueCouleurScripte& operator=(const TDialogueCouleurScripte&) = delete;

  void Choisir(TColor iCouleur) { FReponses.append(iCouleur); }
  void Annuler() { FReponses.append(std::nullopt); }

  // The colour of each opening, in order.
  const QList<TColor>& Initiales() const { return FInitiales; }
  int NbOuverturesImprevues() const { return FImprevues; }

  bool Choisir(TColor iInitiale, TColor& iCouleur) override;

 private:
  IDialogueCouleur* FPrecedent;
  QList<std::optional<TColor>> FReponses;
  QList<TColor> FInitiales;
  int FImprevues = 0;
};
