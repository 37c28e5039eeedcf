#pragma once
// The clients screen: the clients of the articles, with the colour of their orders on the
// chart. Deleting a client only marks it inactive.

#include "screens/formreferentiel.h"

class QToolButton;
class TDBEdit;
class TDBEditCouleur;

class TFormClient : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormClient(QWidget* xProprietaire = nullptr);

  TDBEdit* EditNom;
  TDBEditCouleur* EditCouleur;
  QToolButton* BtnCouleur;
  TDBEdit* EditGroupe;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormClient* FormClient;

// Shows the clients screen, creating it when needed; with a client key (iClient > 0) on
// that client's page "Modification".
void OuvreFormClient(int iClient = 0, QWidget* xProprietaire = nullptr);
