/*
 * Connects a control to one named field of a data source and relays the source's signals: data and
 * state changes redisplay the control, and an update request writes its pending value. FModifie
 * marks a value the control holds but the field lacks. FEcriture marks a write in progress, so the
 * field change it causes is not shown back.
 */
#include "fb/widgets/lienchamp.h"

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/champ.h"

void TLienChamp::SetDataSource(TSourceDonnees* xSource) {
  // Rebinding the same source keeps the existing connections instead of doubling them.
  if (xSource == FSource) return;
  for (const auto& c : FLiens) disconnect(c);
  FLiens.clear();
  FSource = xSource;
  if (xSource) {
    FLiens << connect(xSource, &TSourceDonnees::DataChange, this, &TLienChamp::DonneesChangees);
    // A null field makes DonneesChangees redisplay whatever field is bound.
    FLiens << connect(xSource, &TSourceDonnees::StateChange, this, [this] { DonneesChangees(nullptr); });
    FLiens << connect(xSource, &TSourceDonnees::UpdateData, this, &TLienChamp::Ecrire);
    FLiens << connect(xSource, &QObject::destroyed, this, [this] { Afficher(); });
  }
  Afficher();
}

void TLienChamp::SetDataField(const QString& chNom) {
  FNomChamp = chNom;
  Afficher();
}

TChamp* TLienChamp::Field() const {
  if (!FSource || !FSource->Enabled() || FNomChamp.isEmpty()) return nullptr;
  TJeuDonnees* jeu = FSource->DataSet();
  return jeu && jeu->Active() ? jeu->FindField(FNomChamp) : nullptr;
}

bool TLienChamp::CanModify() const {
  TChamp* f = Field();
  return f && !f->ReadOnly() && f->DataSet()->CanModify();
}

bool TLienChamp::Edit() {
  if (!CanModify()) return false;
  try {
    return FSource->Edit();
  } catch (const EErreur& err) {
    // Called from the control's key, mouse and choice handlers: nothing may leave them.
    MsgErreur(err.Message());
    return false;
  }
}

void TLienChamp::UpdateRecord() {
  if (FModifie && Editing()) Ecrire();
}

void TLienChamp::EcritChoix() {
  Modified();
  try {
    UpdateRecord();
  } catch (const EErreur& err) {
    MsgErreur(err.Message());
    Afficher();
  }
}

void TLienChamp::DonneesChangees(TChamp* f) {
  // Our own write comes back as a field change: the control already shows it.
  if (FEcriture) return;
  if (f && f != Field()) return;
  Afficher();
}

void TLienChamp::Afficher() {
  // Showing the field's value drops any pending control value.
  FModifie = false;
  if (OnDataChange) OnDataChange();
}

void TLienChamp::Ecrire() {
  if (!FModifie || !Field() || !OnUpdateData) return;
  FEcriture = true;
  try {
    OnUpdateData();
  } catch (...) {
    // The flag is cleared before rethrowing so that later field changes are shown again; FModifie
    // stays set, so the value can be written on a retry.
    FEcriture = false;
    throw;
  }
  FEcriture = false;
  FModifie = false;
}
