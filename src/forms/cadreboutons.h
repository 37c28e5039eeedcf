#pragma once
// The bottom button frames of the screens and dialogs: 29 pixels high, their buttons placed
// on the right by a button row.

#include <QFrame>

#include "controls/btnimprimerfleche.h"

class QPushButton;
class TAlignBoutonsDlg;

class TCadreBoutons : public QFrame {
  Q_OBJECT
 public:
  static constexpr int Hauteur = 29;
  TAlignBoutonsDlg* Rangee() const { return FRangee; }

 protected:
  TCadreBoutons(QWidget* xParent, int iLargeurBouton, int iMarge);
  QPushButton* Bouton(const QString& chCaption, const QString& chHint);
  void resizeEvent(QResizeEvent* e) override;

 private:
  TAlignBoutonsDlg* FRangee;
};

// "Imprimer" and "Fermer": the list screens.
class TCadre2Btn : public TCadreBoutons {
  Q_OBJECT
 public:
  explicit TCadre2Btn(QWidget* xParent = nullptr);

  TBtnImprimerFleche* BtnImprimer() const { return FImprimer; }
  QPushButton* BtnFermer() const { return FFermer; }
  // Called at every state change of the screen's record bar: false while it edits. The
  // print button shows only once its OnClickMenu is assigned.
  void Active(bool bActif);
  void MnuImpressionClick() { FImprimer->SetImpressionDirecte(true); }
  void MnuApercuClick() { FImprimer->SetImpressionDirecte(false); }

 private:
  TBtnImprimerFleche* FImprimer;
  QPushButton* FFermer;
};

// "Valider" and "Annuler": the dialogs (accept and reject when the window is a dialog).
class TCadreValiderAnnuler : public TCadreBoutons {
  Q_OBJECT
 public:
  explicit TCadreValiderAnnuler(QWidget* xParent = nullptr);
  QPushButton* BtnValider() const { return FValider; }
  QPushButton* BtnAnnuler() const { return FAnnuler; }

 private:
  QPushButton* FValider;
  QPushButton* FAnnuler;
};

// "Fermer" alone.
class TCadreRetour : public TCadreBoutons {
  Q_OBJECT
 public:
  explicit TCadreRetour(QWidget* xParent = nullptr);
  QPushButton* BtnFermer() const { return FFermer; }

 private:
  QPushButton* FFermer;
};
