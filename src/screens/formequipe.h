#pragma once
// The teams screen: the shifts of each day code (start and end times), keyed by the day,
// the team code and the start time, all typed by the user.

#include <QVariantList>

#include "screens/formreferentiel.h"

class TDBEdit;
class TDBLookupComboBox;
class TRequete;

class TFormEquipe : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormEquipe(QWidget* xProprietaire = nullptr);

  TRequete* QJournee;
  TDBLookupComboBox* LookupJour;
  TDBEdit* EditJour;
  TDBEdit* EditCode;
  TDBEdit* EditDebut;
  TDBEdit* EditFin;
  TDBEdit* EditLibelle;

  // A start or end time was typed since the edit began.
  bool HeuresTouchees() const { return FHeuresTouchees; }

 protected:
  bool ValidationPermise() override;
  void AvantEdition() override;
  void AppliqueDroits() override;
  void OuvreJeux() override;

 private:
  bool FHeuresTouchees = false;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormEquipe* FormEquipe;

// Shows the teams screen, creating it when needed.
void OuvreFormEquipe(QWidget* xProprietaire = nullptr);
