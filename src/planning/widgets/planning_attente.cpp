// The chart's side of its waiting list: the engine's waiting-zone hooks reach the list here.
#include "planning/widgets/attente.h"
#include "planning/widgets/planning.h"

TAttente* TPlanning::Attente() const { return FAttente; }

void TPlanning::SetAttente(TAttente* x) {
  if (x == FAttente) return;
  TAttente* ancienne = FAttente;
  FAttente = x;
  if (ancienne && ancienne->Planning() == this) ancienne->OublierPlanning();
  if (x && x->Planning() != this) x->SetPlanning(this);
}

void TPlanning::AttenteCalculerDefilement() {
  if (FAttente) FAttente->CalculerDefilement();
}

void TPlanning::AttenteRepeindre() {
  if (FAttente) FAttente->update();
}

void TPlanning::AttenteOnPlanif() {
  // An order entering or leaving the waiting zone, or a plan loaded: the dates changed.
  SignalerChangementDates();
  if (FAttente && FAttente->OnPlanif) FAttente->OnPlanif(FAttente);
}

void TPlanning::AttenteAllerSurRecherche() {
  if (FAttente) FAttente->AllerSurRecherche();
}

// The numbers are the orders the engine knows (ComparerAttente): each ends on the order
// number, then the key.
void TPlanning::ListeTriAttente(QStringList& Liste) {
  Liste = {QStringLiteral("0=Numéro d'OF"), QStringLiteral("1=Réf. produit"),
           QStringLiteral("2=Quantité")};
}
