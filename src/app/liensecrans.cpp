/*
 * Fills the hooks in LiensEcrans() and LiensPlanning with lambdas that reach the planning window
 * and the data screens, empties them again, and checks at start-up that every hook is set. Hooks
 * about the chart act only while FormPlanning exists and is visible; otherwise they do nothing or
 * answer false. InscritLiensEcrans has to run before VerifieLiens, which throws for every empty
 * hook that LiensManquants names. DesinscritLiensEcrans assigns a default TLiensEcrans and nulls
 * the planning hooks.
 */
#include "app/liensecrans.h"

#include "base/erreur.h"
#include "data/dm5.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "planning/core/unof.h"
#include "screens/formduree.h"
#include "screens/formgestion.h"
#include "screens/formligne.h"
#include "screens/formofessai.h"
#include "screens/formofs.h"
#include "screens/formquantite.h"

namespace {

// A hidden planning window counts as absent, so every hook below that goes through this does
// nothing while the chart is not on screen.
TDBPlanningZephon* PlanningVisible() {
  return FormPlanning && FormPlanning->isVisible() ? FormPlanning->DBPlanning1 : nullptr;
}

// The order of the chart with this key, when the chart holds it on a line.
TUnOF* OFSurLigne(int iCle) {
  TDBPlanningZephon* planning = PlanningVisible();
  TBaseOF* item = planning ? planning->ChercherOF(iCle) : nullptr;
  TUnOF* of = item ? item->GetOFReel() : nullptr;
  // An order with a negative CodeLigne is not on a line, so it counts as missing and
  // HeuresPlanning answers false for it.
  return of && of->CodeLigne >= 0 ? of : nullptr;
}

}  // namespace

void InscritLiensEcrans(std::function<bool()> modeVerrouille) {
  TLiensEcrans& ecrans = LiensEcrans();
  ecrans.ModeVerrouille = std::move(modeVerrouille);
  ecrans.PlanningVisible = [] { return PlanningVisible() != nullptr; };
  ecrans.RechargerOF = [](int iCle) {
    if (TDBPlanningZephon* planning = PlanningVisible()) planning->ChargerOFs(iCle);
  };
  ecrans.HeuresPlanning = [](int iCle, THeuresPlanning& heures) {
    const TUnOF* of = OFSurLigne(iCle);
    if (!of) return false;
    heures.Debut = of->DebutOF();
    heures.DebutProduction = of->DebutProduction();
    heures.FinProduction = of->FinProduction();
    heures.Fin = of->FinOF();
    return true;
  };
  // Unlike the other hooks, this one asks the window even while it is hidden.
  ecrans.PlanningModifie = [] { return FormPlanning && FormPlanning->PlanningModifie(); };
  ecrans.RechargerPlanning = [] {
    if (PlanningVisible()) FormPlanning->Recharger();
  };

  // A double click on an order opens its screen on it: trials and orders have their own.
  LiensPlanning.EditerOF = [](TUnOF* xOF) {
    // Only a TUnOfZephon can be a trial. Any other non-null order opens the orders screen, and a
    // null order opens nothing.
    const auto* of = dynamic_cast<const TUnOfZephon*>(xOF);
    if (of && of->EstEssai)
      OuvreFormOFEssaiSurEssai(of->CleOF);
    else if (xOF)
      OuvreFormOFsSurOF(xOF->CleOF);
  };
  LiensPlanning.EditerLigne = [](int iCodeLigne) { OuvreFormLigne(iCodeLigne); };
  LiensPlanning.SaisirQuantite = [](TUnOF* xOF, int& iQuantite) {
    // False for a null order; otherwise the dialog's answer, with the current quantity and the
    // quantity already produced passed to it.
    return xOF && SaisirQuantiteProduite(xOF->NumeroOF, xOF->Quantite(), xOF->QtRealise, iQuantite);
  };
  LiensPlanning.SaisirDuree = [](TUnOF* xOF) {
    // The new duration reaches the order only through this callback, when the dialog calls it. A
    // non-Zephon order gives false.
    auto* of = dynamic_cast<TUnOfZephon*>(xOF);
    return of && SaisirDureeTheorique(of->NumeroOF, of->Duree,
                                      [of](int iDuree) { of->ModifierDuree(iDuree); });
  };
}

void DesinscritLiensEcrans() {
  LiensEcrans() = TLiensEcrans();
  LiensPlanning.EditerOF = nullptr;
  LiensPlanning.EditerLigne = nullptr;
  LiensPlanning.SaisirQuantite = nullptr;
  LiensPlanning.SaisirDuree = nullptr;
}

QStringList LiensManquants() {
  QStringList manquants;
  // Each hook whose std::function is empty adds its name to the list.
  const auto noterSiVide = [&manquants](const char* chNom, const auto& lien) {
    if (!lien) manquants << QString::fromLatin1(chNom);
  };
  LiensPlanning.PourChaqueLien(noterSiVide);
  LiensEcrans().PourChaqueLien(noterSiVide);
  // The toolbar and the data module add their hooks only while they exist.
  if (FormToolBar) FormToolBar->PourChaqueLien(noterSiVide);
  if (dm5) dm5->PourChaqueLien(noterSiVide);
  return manquants;
}

void VerifieLiens() {
  const QStringList manquants = LiensManquants();
  if (!manquants.isEmpty())
    throw EErreur(QStringLiteral("Liens entre fen\u00EAtres non \u00E9tablis au d\u00E9marrage : ") +
                  manquants.join(QStringLiteral(", ")));
}
