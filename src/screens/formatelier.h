#pragma once
// The workshops screen: the workshops the lines belong to.

#include "screens/formreferentiel.h"

class TDBEdit;

class TFormAtelier : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormAtelier(QWidget* xProprietaire = nullptr);

  TDBEdit* EditLibelle;
  TDBEdit* EditCode;

 protected:
  // Its own writes come back through the "SP_ATELIER" event like anyone else's: the list is
  // read again from what the database holds.
  bool MarqueSesEcritures() const override { return false; }
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormAtelier* FormAtelier;

// Shows the workshops screen, creating it when needed; with a workshop key (iAtelier > 0) on
// that workshop's page "Modification".
void OuvreFormAtelier(int iAtelier = 0, QWidget* xProprietaire = nullptr);
