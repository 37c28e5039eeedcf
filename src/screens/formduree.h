#pragma once
// The theoretical time of an order being placed on a line, asked by the planning window
// right after the placement. At least 10 minutes; on "Valider" the new time goes to the
// order through the setter the caller gives. The dialog frees itself when closed.

#include <functional>

#include "forms/formbase.h"

class QLineEdit;
class TCadreValiderAnnuler;
class TEditEntier;

class TFormDuree : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int DureeMini = 10;  // minutes

  TFormDuree(const QString& chOF, int iDuree, std::function<void(int iDuree)> fixerDuree,
             QWidget* xProprietaire = nullptr);

  QLineEdit* EditOF;
  TEditEntier* EditAjouter;
  TCadreValiderAnnuler* Cadre;

 private:
  void Valider();

  std::function<void(int)> FFixerDuree;
};

// Shows the dialog modally; true when the user validated a time (already handed to
// fixerDuree), false on "Annuler".
bool SaisirDureeTheorique(const QString& chOF, int iDuree, const std::function<void(int iDuree)>& fixerDuree,
                          QWidget* xProprietaire = nullptr);
