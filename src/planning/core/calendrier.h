#pragma once
#include <QString>
#include <QVector>
#include <cstdint>

#include "base/datetime.h"
#include "base/tcolor.h"

// A weekly slot: from its day and time until the next slot of the week (the last slot of
// the week lasts until the first slot of the following week).
struct TCreneau {
  std::uint8_t C_JOUR = 1;  // 1 = Sunday ... 7 = Saturday
  double H_DEBUT = 0;       // time of day, fraction of a day
  std::uint8_t EFFICACITE = 100;  // 0 = the line does not work
  TColor COULEUR = 0;
  std::uint8_t MOTIF = 0;
  std::uint8_t C_ETAT_CAL = 0;
};

// A dated special period: while in force it replaces the weekly slots.
struct TPeriode {
  TDateTime DH_DEBUT = 0;
  TDateTime DH_FIN = 0;
  std::uint8_t EFFICACITE = 0;
  TColor COULEUR = 0;
  std::uint8_t MOTIF = 0;
  std::uint8_t C_ETAT_CAL = 0;
};

// The working calendar of one line. Working durations are carried over it: non-working
// time (efficiency 0) is skipped, working time is consumed. The efficiency only tells
// whether a slot works; it does not stretch durations.
//
// Slots are kept in ascending (day, time) order and periods in ascending start order, in
// whatever order they are added; what cannot be placed in a week or on a time line (a day
// outside 1 to 7, a time that is not within a day, a period without valid dates or not ending
// after it starts) is refused when it is added. No computation looks further than ten years
// from its start, so that no data, however wrong, can keep it running.
class TCalendrier {
 public:
  // After a boundary is reached the next slot is looked up this far past it.
  static constexpr double PasFrontiere = 0.00069;
  // Slot crossings allowed in a row without consuming working time.
  static constexpr int GardeBoucle = 50;
  // From the third failed computation on, the calendar is ignored.
  static constexpr int LimiteEchecs = 2;
  static constexpr int EfficaciteDefaut = 100;
  static constexpr double HorizonOuvert = 3650;
  // How far the plan ever looks from a date, in days: a duration that would carry a date
  // further is bounded there.
  static constexpr double HorizonCalcul = 3660;

  QVector<TCreneau> Creneaux;
  QVector<TPeriode> Periodes;
  QString NomLigne;
  std::int16_t NbEchecs = 0;

  // Adding a slot or a period gives a calendar switched off by failures a new chance.
  // A slot goes to its place in the week: at iIndex when that keeps the week in order (the
  // wrap slot of Sunday 00:00 is inserted first), else after the slots of the same day and
  // time. A slot or a period that cannot be placed is refused with a message, once per
  // loading of the calendar; the result tells whether it was added.
  bool AjouterCreneau(const TCreneau& c, int iIndex = -1);
  bool AjouterPeriode(const TPeriode& p);
  // Emptying the slots or the periods starts a new loading: its faults are reported again.
  void ViderCreneaux();
  void ViderPeriodes();

  int ChercherCreneau(int iJour, double dHeure, bool& bTrouve) const;
  int ChercherPeriode(TDateTime dt, bool& bTrouve) const;
  int CreneauA(TDateTime dt, bool& bPeriode, int& iEfficacite, TDateTime& dtDebutCreneau) const;
  TDateTime FinCreneau(int iIndex, bool& bPeriode, TDateTime dt) const;
  bool InfoCreneau(int iIndex, bool bPeriode, int& iEtat, std::uint8_t& iMotif,
                   TColor& iCouleur) const;

  // The date reached from dtDebut after a working duration (days, negative = backwards).
  // A duration of 0 snaps a date to the next working instant. A start that is not a valid
  // date or a duration that is not a number is refused (the start is given back, brought
  // into the range of dates); a duration that would go past ten years ends there.
  TDateTime CalculDate(TDateTime dtDebut, TDateTime dtDuree);
  // Working time between two dates, in days; 0 for dates that are not valid, and counted
  // over ten years at most.
  double DureeTravail(TDateTime dtDebut, TDateTime dtFin) const;

 private:
  // Faults of the data, each told to the user once per loading of the calendar: a line of a
  // thousand orders would otherwise raise a thousand boxes while it is chained.
  enum TDefaut : unsigned {
    dfCreneau = 1u << 0,
    dfPeriode = 1u << 1,
    dfDonneeCalcul = 1u << 2,
    dfHorizon = 1u << 3,
  };
  void SignalerDefaut(TDefaut defaut, const QString& chMessage) const;
  QString TexteBoucleSansFin(int iBoucle, const char* chFonction) const;
  // A computation that cannot go on: it tells the user and counts the failure.
  void Echec(const QString& chMessage);
  TDateTime CalculDateAvant(TDateTime dtDebut, double dDuree);
  TDateTime CalculDateArriere(TDateTime dtDebut, double dDuree);
  // A computation stopped at the horizon: it tells the user and gives the limit.
  TDateTime AuBoutDeLHorizon(const char* chFonction, TDateTime dtDebut, TDateTime dtLimite) const;

  mutable unsigned FDefautsSignales = 0;
};
