#pragma once
// The special calendar of a line: dated periods, each putting the line in a state from a
// date and time to another, overriding its weekly calendar while they last. A period just
// added can be copied onto other lines in the same step.

#include <QString>

#include "screens/formcalendrierposte.h"

class QFrame;
class QListWidget;
class QPushButton;
class TComboDateHeure;
class TProcedureStockee;
class TRequete;

class TFormCalendrierSpecif : public TFormCalendrierPoste {
  Q_OBJECT
 public:
  // The second argument of the copy procedure: the target line's periods lying inside the
  // copied one are replaced, so that copying twice leaves one copy.
  static constexpr int ModeRemplacement = -1;

  explicit TFormCalendrierSpecif(QWidget* xProprietaire = nullptr);

  TRequete* QPoste;
  TProcedureStockee* SPDupliqueAutreMachine;
  TComboDateHeure* EditDebut;
  TComboDateHeure* EditFin;
  // The copy panel, shown while a period is added or duplicated.
  QFrame* PanelCopie;
  QListWidget* ListePostes;
  QPushButton* BtnToutes;
  QPushButton* BtnAucune;

  // The period last validated (copied onto the checked lines after its post).
  int CleDerniereValidation() const { return FCleValidee; }
  // The line of a copy-list entry ("12=Presse").
  static int PosteEntree(const QString& chEntree);

 protected:
  bool ValidationPermise() override;
  QString QuestionSuppression() const override;
  void SurNouveau() override;
  void ApresDuplication() override;
  void ApresValidation(int iCle) override;
  void SurAnnulation() override;
  void SurChangeLigne() override;
  void SurAffichage() override;
  void OuvreJeux() override;
  // The screen's own posts are followed by the refresh their event brings; only the copies
  // onto other lines are marked as its own writes.
  bool MarqueSesEcritures() const override { return false; }

 private:
  void RemplirPostes();
  // A period added or duplicated: on the screen's line, the copy offered with no line checked.
  void PreparePeriodeNouvelle();
  void MontreCopie(bool bVisible);
  void CocheTout(bool bCoche);
  // The checked lines other than the screen's own, in list order.
  QList<int> PostesCoches() const;
  // Copies the period onto every line or onto none; false (the failing line named) when one
  // copy failed.
  bool CopiePeriode(const QList<int>& postes);
  void ProposeCopie();
  void DateModifiee(TComboDateHeure* xBoite);
  void AfficheDates();

  int FCleValidee = 0;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormCalendrierSpecif* FormCalendrierSpecif;

// Shows the special calendar of line iPoste, creating the screen when needed. A line not
// saved yet (number 0) beeps and the screen keeps the line and the caption it had.
void OuvreFormCalendrierSpecif(int iPoste, const QString& chNomPoste,
                               QWidget* xProprietaire = nullptr);
