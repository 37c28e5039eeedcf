#pragma once
// The calendar states screen: the states that line calendars refer to, each with a label,
// whether the line works in it, and how the chart draws it (colour and fill pattern).

#include <QStringList>

#include "screens/formreferentiel.h"

class QComboBox;
class QToolButton;
class TDBCheckBox;
class TDBEdit;
class TDBEditCouleur;

// The fill patterns of the states, by their index in MOTIF.
const QStringList& NomsMotifs();
// The texts of a state's pattern and efficiency as the list shows them.
QString TexteMotif(const QVariant& vMotif);
QString TexteOuvert(const QVariant& vEfficacite);

class TFormEtatCalendrier : public TFormReferentiel {
  Q_OBJECT
 public:
  // The efficiency of an open state; any other value is shown closed.
  static constexpr int EfficaciteOuvert = 100;
  static constexpr int EfficaciteFerme = 0;

  explicit TFormEtatCalendrier(QWidget* xProprietaire = nullptr);

  TDBEdit* EditLibelle;
  QComboBox* CBMotif;
  TDBCheckBox* CBOuvert;
  TDBEditCouleur* EditCouleur;
  QToolButton* BtnCouleur;

 protected:
  void AppliqueDroits() override;
  void SurNouveau() override;
  void ApresValidation(int iCle) override;
  void SurActivation() override;

 private:
  void InstalleTextes();
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormEtatCalendrier* FormEtatCalendrier;

// Shows the calendar states screen, creating it when needed.
void OuvreFormEtatCalendrier(QWidget* xProprietaire = nullptr);
