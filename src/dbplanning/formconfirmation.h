#pragma once
// The question asked when the planner validates with unsaved changes: save and stay, save
// and close the planning, or go back to it.

#include "forms/formbase.h"

class QPushButton;

// The "Oui, + fermer" answer, after the standard results.
constexpr int mrAll = 8;

class TFormConfirmation : public TFormBase {
  Q_OBJECT
 public:
  explicit TFormConfirmation(QWidget* xProprietaire = nullptr);

  QPushButton* BtnOui = nullptr;        // mrYes
  QPushButton* BtnOuiFermer = nullptr;  // mrAll
  QPushButton* BtnAnnuler = nullptr;    // mrNo

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};
