/*
 * Binds a plain-text box to one field through its field link. The link's display callback shows
 * the field's text and makes the box read-only when the field cannot be written; its write
 * callback stores the text with SetAsString. Every change first asks the link to start an edit,
 * and losing the focus writes the pending text.
 */
#include "fb/widgets/dbmemo.h"

#include <QKeyEvent>

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/champ.h"

TDBMemo::TDBMemo(QWidget* xParent) : QPlainTextEdit(xParent), FLien(new TLienChamp(this)) {
  FLien->OnDataChange = [this] { Afficher(); };
  FLien->OnUpdateData = [this] { FLien->Field()->SetAsString(toPlainText()); };
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // Text put in by Afficher is the field's own, so only the user's changes mark the link
    // modified.
    if (!FAffichage) FLien->Modified();
  });
  Afficher();
}

void TDBMemo::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool bChange = (!t.isEmpty() && (t.at(0).isPrint() || t.at(0) == '\r' || t.at(0) == '\t')) ||
                       e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
                       e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
                       e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
  // A refused edit swallows the key, so the text stays the field's.
  if (bChange && !FLien->Edit()) {
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TDBMemo::insertFromMimeData(const QMimeData* source) {
  if (FLien->Edit()) QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::focusOutEvent(QFocusEvent* e) {
  try {
    FLien->UpdateRecord();
  } catch (const EErreur& err) {
    MsgErreur(err.Message());
    // The focus comes back so that the refused value can be corrected before leaving.
    setFocus();
    return;
  }
  QPlainTextEdit::focusOutEvent(e);
}

void TDBMemo::Afficher() {
  TChamp* f = FLien->Field();
  setReadOnly(!f || !FLien->CanModify());
  const QString s = f ? f->Text() : QString();
  // Equal text is not set again, which keeps the cursor and the undo history.
  if (s == toPlainText()) return;
  FAffichage = true;
  setPlainText(s);
  FAffichage = false;
}
