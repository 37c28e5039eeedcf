#pragma once
// What the weekly and the special calendar screens of a line share: the line they show, the
// loading of its rows sorted by the database on the clicked column, the caption naming the
// line, the button that copies another line's calendar, the keys that start an edit while
// browsing, and the planning refresh after a calendar changed.

#include <QString>

#include "screens/formdupliquecalendrier.h"
#include "screens/formgestion.h"

class QToolButton;
class TDBEdit;
class TDBLookupComboBox;
class TRequete;

class TFormCalendrierPoste : public TFormGestion {
  Q_OBJECT
 public:
  // The line shown; 0 before the first line was given.
  int NumPoste() const { return FNumPoste; }
  // Shows the rows of line iPoste. A line not saved yet (0) cannot have a calendar: a beep,
  // and the screen keeps the line and the caption it had.
  void OuvrePoste(int iPoste, const QString& chNomPoste);
  // Reads the current line's rows again, sorted on the list's sort column.
  void ChargePoste();

  QToolButton* BtnCalendrierMachine() const { return FBtnCalendrierMachine; }

  // What both layers edit the same way: the state of the row, from the list of states, and
  // the remark. Each screen puts them on its page.
  TRequete* QEtatCalendrier;
  TDBLookupComboBox* CbEtat;
  TDBEdit* EditObservation;

 protected:
  TFormCalendrierPoste(TTypeCalendrier eType, const QString& chTitre, QWidget* xProprietaire);

  // The order of the rows for a sort on the field chChamp (empty: no sort column chosen),
  // what follows " ORDER BY " (empty: the database's order). By default the field itself.
  virtual QString OrdreLignes(const QString& chChamp, bool bDescendant) const;
  // The select statement without filter nor order.
  void DefinitSelection(const QString& chSql) { FSelection = chSql; }
  // Controls in which, while browsing, a key starts a modification.
  void SuitTouches(const QList<QWidget*>& controles);
  // A control changed while browsing: the current row goes into modification, when the bar
  // allows it.
  void ModifieEnConsultation();
  // The planning follows a calendar change (see RafraichirPlanningCalendrier); the weekly
  // screen only when the line has more than one row.
  virtual bool RafraichissementUtile() { return true; }
  void RafraichitPlanning();
  // The line holds at least iNb rows (fetching further when needed).
  bool AuMoinsLignes(int iNb);

  // The fields were made again by an opening of the main dataset: their display formats.
  virtual void FormateChamps() {}
  // A period or row is only ever written for a saved line.
  bool PostePermis();

  void AppliqueDroits() override;
  void SurAffichage() override;
  void SurActivation() override;
  void SurChangeEtat() override;
  void ApresSuppression(int iCle) override;

  bool eventFilter(QObject* xObjet, QEvent* e) override;

 private:
  void MajBoutonCopie();
  void BtnCalendrierMachineClick();

  const TTypeCalendrier FType;
  const QString FTitre;
  QString FSelection;
  int FNumPoste = 0;
  QToolButton* FBtnCalendrierMachine;
};
