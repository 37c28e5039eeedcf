#pragma once
// The responsible persons screen: who answers for each article, with the colour of their
// orders on the chart.

#include "screens/formreferentiel.h"

class QToolButton;
class TDBEdit;
class TDBEditCouleur;

class TFormResponsable : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormResponsable(QWidget* xProprietaire = nullptr);

  TDBEdit* EditReference;
  TDBEdit* EditNom;
  TDBEditCouleur* EditCouleur;
  QToolButton* BtnCouleur;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormResponsable* FormResponsable;

// Shows the responsible persons screen, creating it when needed; with a key
// (iResponsable > 0) on that person's page "Modification".
void OuvreFormResponsable(int iResponsable = 0, QWidget* xProprietaire = nullptr);
