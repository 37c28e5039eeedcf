#pragma once
// What the application tests read of the planning windows once start-up has opened them.
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"

inline TDBPlanningZephon* Planning() { return FormPlanning->DBPlanning1; }

// The planning is loaded and its three windows are on screen.
inline bool PlanningAffiche() {
  return FormPlanning && FormPlanning->isVisible() && Planning()->Active() && FormAttente &&
         FormAttente->isVisible() && FormToolBar && FormToolBar->isVisible();
}

// A waiting manufacturing order of the demonstration (not a trial order), as the list shows it.
inline TUnOfZephon* OFEnAttente() {
  for (TBaseOF* item : Planning()->ListeOF().Attente()) {
    auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel());
    if (of && !of->EstEssai && of->EtatOF == eoPasPlannifie) return of;
  }
  return nullptr;
}
