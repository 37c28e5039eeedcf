#include "fb/widgets/dbedit.h"

#include <QKeyEvent>

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/champ.h"

TDBEdit::TDBEdit(QWidget* xParent) : QLineEdit(xParent), FLien(new TLienChamp(this)) {
  FLien->OnDataChange = [this] { Afficher(); };
  FLien->OnUpdateData = [this] { Ecrire(); };
  connect(this, &QLineEdit::textEdited, FLien, &TLienChamp::Modified);
  Afficher();
}

bool TDBEdit::ChangeLeTexte(const QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
      e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Delete) ||
      e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord))
    return true;
  if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
  const QString t = e->text();
  return !t.isEmpty() && t.at(0).isPrint();
}

bool TDBEdit::ToucheAcceptee(const QKeyEvent*) const { return true; }

void TDBEdit::keyPressEvent(QKeyEvent* e) {
  if (ChangeLeTexte(e)) {
    // The edit starts before the key is applied: its notifications redisplay the row, and
    // the key then changes what is shown.
    if (!ToucheAcceptee(e) || !FLien->Edit()) {
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent* e) {
  if (!e->commitString().isEmpty() && !FLien->Edit()) {
    e->accept();
    return;
  }
  QLineEdit::inputMethodEvent(e);
}

void TDBEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (!FLien->IsModified()) Afficher();
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
  try {
    FLien->UpdateRecord();
  } catch (const EErreur& err) {
    // The value cannot go into the field: the user sees why and corrects it here.
    MsgErreur(err.Message());
    selectAll();
    setFocus();
    return;
  }
  QLineEdit::focusOutEvent(e);
  if (!FLien->IsModified()) Afficher();
}

void TDBEdit::Afficher() {
  TChamp* f = FLien->Field();
  setReadOnly(!f || !FLien->CanModify());
  // Setting the length sets the text again, losing the selection: only when it changes.
  const int iLongueur = f && f->EstTexte() && f->Size() > 0 ? f->Size() : 32767;
  if (iLongueur != maxLength()) setMaxLength(iLongueur);
  if (!f) {
    setText(QString());
    return;
  }
  const bool bSaisie = hasFocus() || FLien->Editing();
  const QString s = bSaisie ? f->Text() : f->DisplayText();
  if (s != text()) setText(s);
}

void TDBEdit::Ecrire() {
  TChamp* f = FLien->Field();
  f->SetAsString(text());
}
