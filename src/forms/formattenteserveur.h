#pragma once
// The small window shown while a call waits on a database server that does not answer
// (see fb/attenteserveur.h): it says so in French, keeps the other windows from the user
// (application-modal) while they still repaint, and offers to give the operation up when that
// is safe. It closes by itself when the call ends.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAttenteServeur : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAttenteServeur(bool bAbandonPossible, QWidget* xParent = nullptr);

  // Fills the database layer's hooks with this window: the application calls it once.
  static void Installer();
  // The window shown now, if any.
  static TFormAttenteServeur* Courante();

  static QString TexteAttente();
  static QString TexteAbandonImpossible();

  QPushButton* BoutonAbandonner() const { return FAbandonner; }

 public slots:
  // Escape and the window's close button give up, as the button does, when that is safe.
  void reject() override;

 private:
  void Abandonner();

  QLabel* FTexte = nullptr;
  QPushButton* FAbandonner = nullptr;
};
