#pragma once
// The orders screen "Gestion des OFs": the manufacturing orders of SP_OF, created here with
// their number, article, duration, due date, priority and validation; the line, the state
// and the four planned times come from the planning and the shop floor and are only shown.

#include <QVariant>

#include "screens/formgestion.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TDBCheckBox;
class TDBDateHeure;
class TDBEdit;
class TDBEditEntier;
class TDBLookupComboBox;
class TProcedureStockee;
class TDBComboValeurs;

class TFormOFs : public TFormGestion {
  Q_OBJECT
 public:
  explicit TFormOFs(QWidget* xProprietaire = nullptr);
  ~TFormOFs() override;

  // States of the order that matter here (rows of SP_ETAT_OF).
  static constexpr int EtatNonPlanifie = 0;
  static constexpr int EtatDebute = 2;     // from here on the order cannot be deleted
  static constexpr int EtatDernierEnCours = 4;  // 2..4: the article is fixed
  // New orders are validated; their operation number is 0.
  static constexpr int ValideOui = -1;
  static constexpr int ValideNon = 0;

  TJeuModifiable* DOF;  // the main dataset
  TRequete *QPoste, *QEtatOF, *QArticle;
  TSourceDonnees *DSPoste, *DSEtatOF, *DSArticle;
  TProcedureStockee* SPOFExist;

  TDBEdit* EditOF;
  TDBLookupComboBox* CBEtat;
  TDBEdit* EditAvis;
  TDBLookupComboBox* CBArticle;
  QToolButton* BtnArticle;
  TDBLookupComboBox* CBPoste;
  TDBComboValeurs* CBPriorite;
  TDBCheckBox* CBValide;
  TDBDateHeure* EditDateCreation;
  TDBDateHeure* EditDateLimite;
  TDBEditEntier* EditDuree;
  TDBEdit* EditObservation;
  QLineEdit *EditDebutOF, *EditFinOF, *EditDebutProd, *EditFinProd;
  // Shown while the four times are the open planning's, not stored yet.
  QLabel* LabelHeuresNonEnregistrees;

  // Whether an order with this number and operation exists; a failed check is shown and
  // answers "exists", so that no post goes ahead on a guess.
  bool OFExist(const QString& chOF, int iNumOperation);
  // Fills the four time boxes of the current order.
  void AffichageHeuresOF();
  // Shows the articles screen on the article of the current order.
  void BtnArticleClick();

 protected:
  bool ValidationPermise() override;
  bool SuppressionPermise() override;
  QString QuestionSuppression() const override;
  void SurNouveau() override;
  void ApresDuplication() override;
  void ApresValidation(int iCle) override;
  void ApresSuppression(int iCle) override;
  void SurAnnulation() override;
  void SurChangeEtat() override;
  void SurChangeLigne() override;
  void SurAffichage() override;
  void SurActivation() override;
  void OuvreJeux() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CreeJeux();
  void CreeColonnes();
  void CreePageModification();
  void VerrouArticle();
  int EtatCourant() const;
  void MemoriseNumero();
  void AttacheAffichageValide();

  // The number the current order had when it was read (a renamed order is checked).
  QString FNumeroLu;
};

// The screen while it exists (created at start-up, freed when closed).
extern TFormOFs* FormOFs;

// Creates the orders screen when it does not exist (start-up), without showing it.
void CreeFormOFs(QWidget* xProprietaire = nullptr);
// Shows the orders screen ("&Gestion des OFs").
void OuvreFormOFs(QWidget* xProprietaire = nullptr);
// Shows the orders screen on the order whose C_OF is iCOF, on its page "Modification" (a
// double click on an order of the planning or of the waiting list).
void OuvreFormOFsSurOF(int iCOF, QWidget* xProprietaire = nullptr);
