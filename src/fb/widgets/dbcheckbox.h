#pragma once
// A data-aware check box: checked when the field holds its "checked" value (true for a
// boolean field, non-zero for a number unless told otherwise). A click starts the edit and
// writes the field at once; a click that cannot start an edit leaves the box as it was.

#include <QCheckBox>
#include <QVariant>

#include "fb/widgets/lienchamp.h"

class TDBCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TDBCheckBox(QWidget* xParent = nullptr);

  TSourceDonnees* DataSource() const { return FLien->DataSource(); }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  const QString& DataField() const { return FLien->DataField(); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }
  TChamp* Field() const { return FLien->Field(); }

  // Values written for each state; invalid: true/false for a boolean field, 1/0 otherwise.
  // A text field needs them ("O"/"N"...).
  void SetValeurs(const QVariant& vCochee, const QVariant& vDecochee);

 protected:
  void nextCheckState() override;

 private:
  void Afficher();
  QVariant Valeur(bool bCochee) const;

  TLienChamp* FLien;
  QVariant FCochee, FDecochee;
};
