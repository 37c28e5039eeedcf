#pragma once
// "Quantité produite": the time produced on one order, declared from the planning window.
// The time added and the total declared follow each other as the user types into either.
// The caller reads the minutes to add and frees the dialog.

#include "forms/formbase.h"

class QLineEdit;
class TCadreValiderAnnuler;
class TEditEntier;

class TFormQuantite : public TFormBase {
  Q_OBJECT
 public:
  // iQteLancee: the order's planned time; iQteRealisee: the time already declared (minutes).
  TFormQuantite(const QString& chOF, int iQteLancee, int iQteRealisee, QWidget* xProprietaire = nullptr);

  QLineEdit *EditOF, *EditQteLancee, *EditQuantite;
  TEditEntier *EditAjouter, *EditTotal;
  TCadreValiderAnnuler* Cadre;

  // The minutes to add, set by "Valider".
  int Resultat() const { return FResultat; }

 private:
  void AjouterChange();
  void TotalChange();

  int FQteRealisee;
  int FResultat = 0;
};

// Shows the dialog modally; true on "Valider", with iAjout the minutes to add.
bool SaisirQuantiteProduite(const QString& chOF, int iQteLancee, int iQteRealisee, int& iAjout,
                            QWidget* xProprietaire = nullptr);
