#pragma once
// The trial orders screen "Gestion des OFs d'essai": production trials of SP_ESSAI, planned
// on the lines like orders. Their keys come from the orders' generator, so that an order and
// a trial never share a key on the chart; the article is free text.

#include "screens/formgestion.h"

class QLabel;
class QLineEdit;
class TDBEdit;
class TDBEditEntier;
class TDBLookupComboBox;
class TProcedureStockee;

class TFormOFEssai : public TFormGestion {
  Q_OBJECT
 public:
  explicit TFormOFEssai(QWidget* xProprietaire = nullptr);

  static constexpr int EtatDebute = 2;  // from here on the trial cannot be deleted

  TJeuModifiable* DOFEssai;  // the main dataset
  TRequete *QPoste, *QEtatOF;
  TSourceDonnees *DSPoste, *DSEtatOF;
  TProcedureStockee* SPEssaiExist;

  TDBEdit* EditEssai;
  TDBLookupComboBox* CBEtat;
  TDBEdit* EditArticle;
  TDBLookupComboBox* CBPoste;
  TDBEditEntier* EditDuree;
  TDBEdit* EditObservation;
  QLineEdit *EditDebut, *EditFin;
  // Shown while the two times are the open planning's, not stored yet.
  QLabel* LabelHeuresNonEnregistrees;

  bool EssaiExist(const QString& chEssai);
  void AffichageHeuresOF();

 protected:
  bool ValidationPermise() override;
  bool SuppressionPermise() override;
  QString QuestionSuppression() const override;
  void ApresDuplication() override;
  void ApresValidation(int iCle) override { RechargeSurPlanning(iCle); }
  void ApresSuppression(int iCle) override { RechargeSurPlanning(iCle); }
  void SurChangeEtat() override;
  void SurChangeLigne() override;
  void SurActivation() override { AffichageHeuresOF(); }

 private:
  void CreeJeux();
  void CreePageModification();

  // The number the current trial had when it was read (a renamed trial is checked).
  QString FNumeroLu;
};

extern TFormOFEssai* FormOFEssai;

// Shows the trial orders screen ("Gestion des &essais").
void OuvreFormOFEssai(QWidget* xProprietaire = nullptr);
// Shows it on the trial whose C_ESSAI is iCEssai, on its page "Modification" (a double click
// on a trial of the planning).
void OuvreFormOFEssaiSurEssai(int iCEssai, QWidget* xProprietaire = nullptr);
