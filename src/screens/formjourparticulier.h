#pragma once
// The special days screen: a day code of the team schedule tied to the date on which its
// shifts replace those of the weekday. The day code is the key, typed or chosen by name.

#include "screens/formreferentiel.h"

class QPushButton;
class TDBDateHeure;
class TDBEdit;
class TDBLookupComboBox;
class TRequete;

class TFormJourParticulier : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormJourParticulier(QWidget* xProprietaire = nullptr);

  TRequete* QJournee;
  TDBLookupComboBox* LookupJour;
  TDBEdit* EditJour;
  TDBDateHeure* EditDate;

  QPushButton* BtnFermer() const;

 protected:
  bool ValidationPermise() override;
  void SurNouveau() override;
  void AppliqueDroits() override;
  void OuvreJeux() override;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormJourParticulier* FormJourParticulier;

// Shows the special days screen, creating it when needed.
void OuvreFormJourParticulier(QWidget* xProprietaire = nullptr);
