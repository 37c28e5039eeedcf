/*
 * Shows a field as a check box through a TLienChamp: data changes redisplay it, and UpdateData
 * writes the value matching the box's state.
 */
#include "fb/widgets/dbcheckbox.h"

#include "fb/champ.h"

TDBCheckBox::TDBCheckBox(QWidget* xParent) : QCheckBox(xParent), FLien(new TLienChamp(this)) {
  FLien->OnDataChange = [this] { Afficher(); };
  FLien->OnUpdateData = [this] { FLien->Field()->SetValue(Valeur(isChecked())); };
  Afficher();
}

void TDBCheckBox::SetValeurs(const QVariant& vCochee, const QVariant& vDecochee) {
  FCochee = vCochee;
  FDecochee = vDecochee;
  Afficher();
}

QVariant TDBCheckBox::Valeur(bool bCochee) const {
  const QVariant& v = bCochee ? FCochee : FDecochee;
  if (v.isValid()) return v;
  TChamp* f = FLien->Field();
  if (f && f->DataType() == TTypeChamp::ftBoolean) return bCochee;
  return bCochee ? 1 : 0;
}

void TDBCheckBox::nextCheckState() {
  // The edit starts first. Its notifications may call Afficher and reset the box to the field's
  // value, which the toggle then changes.
  if (!FLien->Edit()) return;
  QCheckBox::nextCheckState();
  FLien->EcritChoix();
}

void TDBCheckBox::Afficher() {
  TChamp* f = FLien->Field();
  bool bCochee = false;
  // A missing or null field shows unchecked.
  if (f && !f->IsNull()) {
    const QVariant v = f->Value();
    // With a checked value given, the match is textual and case-insensitive, so "o" matches "O";
    // any other value shows unchecked.
    if (FCochee.isValid()) bCochee = v.toString().compare(FCochee.toString(), Qt::CaseInsensitive) == 0;
    else bCochee = f->EstNumerique() ? f->AsDouble() != 0 : f->AsBoolean();
  }
  setChecked(bCochee);
}
