#pragma once
// The window that replaces a line's whole weekly or special calendar by a copy of another
// line's. A plain modal dialog, not a data screen: created on first use and kept; the
// opening screen sets the kind and the target line anew each time.
//
// Its transaction does not wait on locks: a calendar being edited elsewhere makes the copy
// fail at once with the database's message, and the window stays open for another try.

#include "forms/formbase.h"

class QComboBox;
class QLabel;
class TCadreValiderAnnuler;
class TProcedureStockee;
class TRequete;
class TTransaction;

enum class TTypeCalendrier { tcHebdomadaire, tcSpecifique };

class TFormDupliqueCalendrier : public TFormBase {
  Q_OBJECT
 public:
  // The answer of a copy procedure that changed nothing (a line vanished meanwhile).
  static constexpr int ResultatRefus = -1;

  explicit TFormDupliqueCalendrier(QWidget* xProprietaire = nullptr);
  ~TFormDupliqueCalendrier() override;

  TTypeCalendrier TypeCalendrier() const { return FType; }
  void SetTypeCalendrier(TTypeCalendrier t) { FType = t; }
  int PosteCible() const { return FPosteCible; }
  void SetPosteCible(int i) { FPosteCible = i; }

  QComboBox* CbPoste() const { return FCbPoste; }
  TCadreValiderAnnuler* Cadre() const { return FCadre; }
  TTransaction* IBTrans() const { return FTrans; }

  // The source line of the selected entry, 0 when none is selected.
  int PosteSource() const;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void FormShow();
  void RemplirPostes();
  void BtnValiderClick();
  // Runs the copy procedure of the kind; false (the message shown) when it failed or copied
  // nothing.
  bool Copier(int iSource);

  TTypeCalendrier FType = TTypeCalendrier::tcHebdomadaire;
  int FPosteCible = 0;
  TTransaction* FTrans;
  TRequete* FQPoste;
  TProcedureStockee* FSPDuplique;
  QComboBox* FCbPoste;
  TCadreValiderAnnuler* FCadre;
};

// The window while it exists (kept between uses).
extern TFormDupliqueCalendrier* FormDupliqueCalendrier;

// Opens the copy window modally for the target line iPosteCible; true when the user
// validated a copy that was made (the caller then refreshes its list).
bool DupliqueCalendrier(TTypeCalendrier eType, int iPosteCible, QWidget* xProprietaire = nullptr);
