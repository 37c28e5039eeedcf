#pragma once
// The weekly calendar of a line: its change points, each saying that from a weekday and a
// time on the line is in a state, until the next row's weekday and time, repeated every
// week.

#include <QString>

#include "base/datetime.h"
#include "screens/formcalendrierposte.h"

class QLineEdit;
class TDBLookupComboBox;
class TRequete;

// The time of day typed as "hh:nn" (hours on one or two digits); a text that is no time of
// day (blank, an hour above 23, minutes above 59) gives midnight, which is what is stored.
TDateTime HeureSaisie(const QString& chTexte);
// The time of day of dt in the screen's format ("hh:nn").
QString TexteHeure(TDateTime dt);

class TFormCalendrier : public TFormCalendrierPoste {
  Q_OBJECT
 public:
  explicit TFormCalendrier(QWidget* xProprietaire = nullptr);

  TRequete* QJournee;
  TDBLookupComboBox* CbJournee;
  QLineEdit* EditHeure;

 protected:
  bool ValidationPermise() override;
  QString QuestionSuppression() const override;
  void SurNouveau() override;
  void ApresDuplication() override;
  void ApresValidation(int iCle) override;
  void SurAnnulation() override;
  void SurChangeLigne() override;
  void OuvreJeux() override;
  bool CloseQuery() override;
  bool RafraichissementUtile() override;
  void FormateChamps() override;
  QString OrdreLignes(const QString& chChamp, bool bDescendant) const override;

 private:
  void AfficheHeure();
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormCalendrier* FormCalendrier;

// Shows the weekly calendar of line iPoste, creating the screen when needed. A line not
// saved yet (number 0) beeps and the screen keeps the line and the caption it had.
void OuvreFormCalendrier(int iPoste, const QString& chNomPoste, QWidget* xProprietaire = nullptr);
