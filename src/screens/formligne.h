#pragma once
// The lines screen ("Gestion du personnel"): the lines of the chart, people or
// workstations, their workshop and rate, and the way to each line's calendars.

#include "screens/formreferentiel.h"

class QPushButton;
class TChamp;
class TDBEdit;
class TDBLookupComboBox;
class TRequete;

class TFormLigne : public TFormReferentiel {
  Q_OBJECT
 public:
  // The state of a line added here.
  static constexpr int EtatNouvelleLigne = 2000;

  explicit TFormLigne(QWidget* xProprietaire = nullptr);
  ~TFormLigne() override;

  TRequete* QAtelier;
  TDBEdit* EditNom;
  TDBLookupComboBox* LookupAtelier;
  QPushButton* BtnCalendrier;
  QPushButton* BtnCalSpecifique;

 protected:
  bool ValidationPermise() override;
  bool SuppressionPermise() override;
  void SurAffichage() override;
  void SurChangeEtat() override { ActiveCalendriers(); }
  void SurChangeLigne() override { ActiveCalendriers(); }
  void AppliqueDroits() override;
  void OuvreJeux() override;

 private:
  // Lines may be added, renamed and deleted here (setting "ModifLignes").
  static bool ModifLignes();
  void AppliqueModifLignes();
  void ActiveCalendriers();
  void InstalleCadence();

  bool FModifLignes = false;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormLigne* FormLigne;

// Shows the lines screen, creating it when needed; with a line number (iPoste > 0) on that
// line's page "Modification" when the line exists.
void OuvreFormLigne(int iPoste = 0, QWidget* xProprietaire = nullptr);

// The rate shown for a cycle time in seconds: "?" below 0, "0" for none, cycles per hour
// with one decimal otherwise; Text holds the cycle time as the field gives it. A field
// without a value shows nothing.
void TexteCadence(TChamp& Sender, QString& Text, bool DisplayText);
