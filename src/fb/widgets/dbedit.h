#pragma once
// A one-line data-aware edit box: shows the field's text (its display text while the row
// is only browsed and the box has not the focus, its edit text otherwise), starts an edit
// at the first key that changes the text, and writes the text into the field before a post
// or when the focus leaves it. Keys it does not use (Enter, Escape) go on to the form.

#include <QLineEdit>

#include "fb/widgets/lienchamp.h"

class TDBEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TDBEdit(QWidget* xParent = nullptr);

  TSourceDonnees* DataSource() const { return FLien->DataSource(); }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  const QString& DataField() const { return FLien->DataField(); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }
  TChamp* Field() const { return FLien->Field(); }
  TLienChamp* Lien() const { return FLien; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  // Keys this box lets through once an edit could start; the integer box narrows them.
  virtual bool ToucheAcceptee(const QKeyEvent* e) const;

 private:
  void Afficher();
  void Ecrire();
  static bool ChangeLeTexte(const QKeyEvent* e);

  TLienChamp* FLien;
};
