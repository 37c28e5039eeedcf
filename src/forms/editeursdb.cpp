/*
 * Implements the data-aware integer box and date/time box. The date/time box shows its field
 * through Afficher on each data change and writes it back in OnUpdateData. A chosen date starts
 * the edit, marks the link modified and posts the record at once.
 */
#include "forms/editeursdb.h"

#include <QKeyEvent>
#include <QToolButton>

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/champ.h"
#include "forms/editeurs.h"

int TDBEditEntier::Valeur() const { return ValeurEntiere(text()); }

void TDBEditEntier::SetValeur(int i) {
  // When no edit can start, the text is left untouched.
  if (!Lien()->Edit()) return;
  setText(QString::number(i));
  Lien()->Modified();
}

bool TDBEditEntier::ToucheAcceptee(const QKeyEvent* e) const {
  const QString t = e->text();
  // Backspace is accepted here because this filter passes no other control character.
  if (e->key() == Qt::Key_Backspace) return true;
  // A paste is refused because its text would skip the per-character filter.
  if (t.size() != 1) return !e->matches(QKeySequence::Paste);  // Delete and the like
  return ToucheEntierAcceptee(t.at(0), cursorPosition(), false);
}

TDBDateHeure::TDBDateHeure(QWidget* xParent) : TComboDateHeure(xParent), FLien(new TLienChamp(this)) {
  FLien->OnDataChange = [this] { Afficher(); };
  FLien->OnUpdateData = [this] {
    // A date of 0 stands for an empty box and clears the field.
    if (DateHeure() == 0) FLien->Field()->Clear();
    else FLien->Field()->SetAsDateTime(DateHeure());
  };
  OnModif = [this](TComboDateHeure*) { Choisie(); };
  Afficher();
}

void TDBDateHeure::Afficher() {
  TChamp* f = FLien->Field();
  SetDateHeure(f && !f->IsNull() ? f->AsDateTime() : 0);
  BoutonDeroulant()->setEnabled(FLien->CanModify());
  setReadOnly(!FLien->CanModify());
}

bool TDBDateHeure::DebutSaisie() {
  if (FLien->Edit()) return true;
  Afficher();
  return false;
}

void TDBDateHeure::Choisie() {
  const TDateTime dt = DateHeure();
  // Starting the edit shows the field again: the chosen date comes back after it.
  if (!FLien->Edit()) {
    Afficher();
    return;
  }
  SetDateHeure(dt);
  FLien->Modified();
  try {
    FLien->UpdateRecord();
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
    Afficher();
  }
}
