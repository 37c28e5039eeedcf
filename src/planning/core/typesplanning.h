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

// Reasons of a refused drag given to MessageInterdiction.
enum TInterdiction : int { inLectureSeule = 0, inVerrouille = 1, inNonValide = 2 };
