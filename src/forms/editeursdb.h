#pragma once
// Data-aware editors that need the controls layer: the integer box and the date/time box.

#include "controls/dateheure.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/lienchamp.h"

class TDBEditEntier : public TDBEdit {
  Q_OBJECT
 public:
  explicit TDBEditEntier(QWidget* xParent = nullptr) : TDBEdit(xParent) {}

  int Valeur() const;
  // Through the box's text, as if typed: starts the edit; nothing when none can start.
  void SetValeur(int i);

 protected:
  bool ToucheAcceptee(const QKeyEvent* e) const override;
};

// The date/time box over a date field: shows the field (empty for null), and a date chosen
// in its pop-up or typed in it starts the edit and goes into the field at once. OnModif is
// its own.
class TDBDateHeure : public TComboDateHeure {
  Q_OBJECT
 public:
  explicit TDBDateHeure(QWidget* xParent = nullptr);

  TSourceDonnees* DataSource() const { return FLien->DataSource(); }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  const QString& DataField() const { return FLien->DataField(); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }
  TChamp* Field() const { return FLien->Field(); }

 protected:
  // A typed date starts the edit of the row; refused, the box shows the field again.
  bool DebutSaisie() override;

 private:
  void Afficher();
  void Choisie();

  TLienChamp* FLien;
};
