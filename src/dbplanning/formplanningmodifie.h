#pragma once
// The notice that another workstation saved the plan and that this one reloaded it: it
// beeps, stays on top for a moment, then closes and frees itself.

#include "forms/formbase.h"

class QTimer;

class TFormPlanningModifie : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int DureeAffichageMs = 2500;

  explicit TFormPlanningModifie(QWidget* xProprietaire = nullptr);

  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The notice while it is shown.
extern TFormPlanningModifie* FormPlanningModifie;
