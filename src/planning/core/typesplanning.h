#pragma once
#include <QString>
#include <cstdint>

// State of an order, as the shop floor reports it.
enum TEtatOF : std::uint8_t {
  eoPasPlannifie = 0,
  eoPlannifie = 1,
  eoEnPreparation = 2,
  eoEnCours = 3,
  eoEnFinalisation = 4,
  eoTermine = 5,
  eoTermineSupprime = 6,
};

// Text shown for a state (tooltips, bar labels); every value from 5 up reads "terminé".
QString TexteEtatOF(std::uint8_t etat);

// Which production rate an order's duration is computed from.
enum TTypeCadence : std::uint8_t { tcCadenceLigne = 0, tcCadenceOF = 1 };

// Answer of the placement events: nothing more to do, or chain the line again.
enum TActionPlanif : std::uint8_t { apRien = 0, apRecalculOF = 1 };

// Line code of the waiting zone: the orders that stand on no line.
constexpr int LigneAttente = -1;

// Results of PlanifierOF: no order given, placement refused, order placed.
enum TResultatPlanif : int { rpSansOF = -1, rpRefuse = 0, rpPlanifie = 1 };

// What ChercherOFBloquant finds after a date: nothing, an order in production, an order
// locked (the engine tells the two apart only when a subclass does).
enum TOFBloquant : int { obAucun = 0, obEnCours = 1, obVerrouille = 2 };

// Which order RecalculerTempsUnOF recomputes after a move: the one after the moved order,
// the one before it, or the moved order itself.
enum TModeRecalcul : int { mrSuivant = 0, mrPrecedent = 1, mrDeplace = 2 };

// Line code of "no line": the pointer is over no line of the chart.
constexpr int LigneAucune = -2;

// The one answer to "may this order be dragged, or planned here?" (InterdictionGlisser):
// allowed, or the reason why not. The first three are also the codes of MessageInterdiction
// and are told to the user; the others are refusals whose author already had its say (the
// application's hooks, the planning right) or that the pointer shows by itself.
enum TInterdiction : int {
  inAucune = -1,                 // allowed
  inLectureSeule = 0,            // the plan is read-only and not in simulation
  inVerrouille = 1,              // the order is locked (started on the shop floor)
  inNonValide = 2,               // a waiting order that is not validated stays waiting
  inSansOF = 3,                  // no order to move
  inOFRefuse = 4,                // PeutPlanifierOF refused the order
  inDroitRefuse = 5,             // this workstation was not given the right to plan
  inLigneInconnue = 6,           // over no line, or a line that does not exist
  inLigneRefusee = 7,            // PeutPlanifierSurLigne refused the line or the date
  inDeplanificationRefusee = 8,  // PeutDeplanifier refused the waiting zone
};

// True for the refusals the user is told about (with a beep and MessageInterdiction's text).
constexpr bool InterdictionAnnoncee(TInterdiction i) {
  return i == inLectureSeule || i == inVerrouille || i == inNonValide;
}

// The moment of a drag the question is asked at: its start, or the place it would drop.
enum TEtapeGlisser : std::uint8_t { egCommencer = 0, egDeposer = 1 };
