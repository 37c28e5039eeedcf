#pragma once
// The period window "Période du planning": the first and last day of an explicit displayed
// period ("Autre période" of the toolbar). It is created on first use and kept; each opening
// fills it from the chart. OK is refused, with a warning and the typed texts kept, while a
// day cannot be read or the period breaks the rule of PeriodePlanning::Refus (the last day
// before the first, days out of the planning's years, a span beyond ten years).

#include <QLineEdit>

#include "base/datetime.h"
#include "forms/formbase.h"

class QFrame;
class QLabel;
class QToolButton;
class TCadreValiderAnnuler;
class TMonCalendrier;

// A day typed as "dd/mm/yyyy" or picked in a drop-down calendar. A date with a time of day is
// shown as its day.
class TDateEditJour : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr const char* Format = "dd/MM/yyyy";

  explicit TDateEditJour(QWidget* xParent = nullptr);

  // The day typed (00:00); false when the text is empty or no day.
  bool LitJour(TDateTime& dtJour) const;
  void SetDate(TDateTime dt);

  QToolButton* BoutonDeroulant() const { return FBouton; }
  QFrame* Deroulant() const { return FDeroulant; }
  TMonCalendrier* Calendrier() const { return FCalendrier; }
  // Opens the calendar on the day typed (today when none).
  void Derouler();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* xObjet, QEvent* e) override;

 private:
  void ChoisirJour();

  QToolButton* FBouton;
  QFrame* FDeroulant;
  TMonCalendrier* FCalendrier;
};

class TFormPeriodePlanning : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurClient = 329, HauteurClient = 150;

  explicit TFormPeriodePlanning(QWidget* xProprietaire = nullptr);
  ~TFormPeriodePlanning() override;

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TDateEditJour *DateEditDateDebut = nullptr, *DateEditDateFin = nullptr;
  TCadreValiderAnnuler* CadreValiderAnnuler1 = nullptr;

  // Fills both fields (each shows its day).
  void Remplir(TDateTime dtDebut, TDateTime dtFin);
  // The two days read back after an OK.
  bool LitPeriode(TDateTime& dtPremier, TDateTime& dtDernier) const;

  void CadreValiderAnnuler1BtnValiderClick();
  void CadreValiderAnnuler1BtnAnnulerClick();
};

// The application's period window (created on first use, kept).
extern TFormPeriodePlanning* FormPeriodePlanning;

// "Autre période" of the toolbar: the window filled with the chart's period and shown
// modally; true on OK with the first and last day chosen.
bool ChoisirPeriodePlanning(TDateTime& dtPremier, TDateTime& dtDernier);
