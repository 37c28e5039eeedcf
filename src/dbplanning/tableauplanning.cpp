/*
 * Builds the plan as a table named "Planning". TableauPlanning walks the engine's lines by index,
 * finds each line's ordered list by its code, and has AjouteLigne turn each real order in it into
 * one row. It then appends the waiting list under "Attente". Cellule fills each row column by
 * column, taking the order's field for that column and formatting dates through Date. The column
 * enum and ColonnesPlan must therefore stay in the same order.
 */
#include "dbplanning/tableauplanning.h"

#include "base/datetime.h"
#include "planning/core/listeof.h"
#include "planning/core/ofordonne.h"
#include "planning/core/planningmoteur.h"
#include "planning/core/retard.h"
#include "planning/core/unof.h"

namespace {

// The columns, in their order.
enum TColonnePlan { cpLigne, cpNumero, cpArticle, cpClient, cpDebut, cpDebutProduction, cpFinProduction, cpFin,
                    cpDelai, cpEtat, cpRetard, cpNombreColonnes };

// Headers and kinds, indexed by TColonnePlan. Date-kind cells carry the raw date next to their
// text (see Date).
std::vector<TColonneTableur> ColonnesPlan() {
  std::vector<TColonneTableur> c(cpNombreColonnes);
  c[cpLigne] = {QStringLiteral("Ligne"), TGenreColonne::Texte};
  c[cpNumero] = {QStringLiteral("N° OF"), TGenreColonne::Texte};
  c[cpArticle] = {QStringLiteral("Article"), TGenreColonne::Texte};
  c[cpClient] = {QStringLiteral("Client"), TGenreColonne::Texte};
  c[cpDebut] = {QStringLiteral("Début préparation"), TGenreColonne::Date};
  c[cpDebutProduction] = {QStringLiteral("Début production"), TGenreColonne::Date};
  c[cpFinProduction] = {QStringLiteral("Fin production"), TGenreColonne::Date};
  c[cpFin] = {QStringLiteral("Fin finalisation"), TGenreColonne::Date};
  c[cpDelai] = {QStringLiteral("Délai"), TGenreColonne::Date};
  c[cpEtat] = {QStringLiteral("Etat"), TGenreColonne::Texte};
  c[cpRetard] = {QStringLiteral("En retard"), TGenreColonne::Texte};
  return c;
}

TCelluleTableur Texte(const QString& ch) { return {ch, std::nullopt}; }

// A date as the chart's tooltips show it; no date (an order never placed, a due date of
// "no limit") is an empty cell.
TCelluleTableur Date(TDateTime dt, bool bPresente) {
  // An order that is not placed and a date that cannot be displayed both give an empty cell, with
  // neither text nor value.
  if (!bPresente || !DateHeure::DateAffichable(dt)) return {};
  return {DateHeure::FormatDateHeure(dt), dt};
}

TCelluleTableur Cellule(const TUnOF& of, const QString& chLigne, TColonnePlan colonne) {
  // An order counts as placed when its start is after zero. An unplaced order leaves all four
  // planned-date columns empty.
  const bool place = of.DebutOF() > 0;
  switch (colonne) {
    case cpLigne: return Texte(chLigne);
    case cpNumero: return Texte(of.NumeroOF);
    case cpArticle: return Texte(of.RefProduit);
    case cpClient: return Texte(of.LibClient);
    case cpDebut: return Date(of.DebutOF(), place);
    case cpDebutProduction: return Date(of.DebutProduction(), place);
    case cpFinProduction: return Date(of.FinProduction(), place);
    case cpFin: return Date(of.FinOF(), place);
    // The due date is shown only when it is below SansLimite, the value that stands for no limit.
    case cpDelai: return Date(of.DateAuPlusTard, of.DateAuPlusTard < DateHeure::SansLimite);
    case cpEtat: return Texte(TexteEtatOF(of.EtatOF));
    case cpRetard: return Texte(Retard::EnRetard(of) ? QStringLiteral("Oui") : QStringLiteral("Non"));
    // Not a real column: it only sizes the row, and reaching it gives an empty cell.
    case cpNombreColonnes: break;
  }
  return {};
}

void AjouteLigne(TTableau& tableau, const TOFOrdonne& ordre, const QString& chLigne) {
  for (const TBaseOF* item : ordre) {
    // Null items and items that are not real orders are skipped, so an order appearing on several
    // lines gets only the row of its own line.
    if (!item || !item->IsOFReel()) continue;
    const TUnOF* of = item->GetOFReel();
    std::vector<TCelluleTableur> ligne(cpNombreColonnes);
    for (int c = 0; c < cpNombreColonnes; ++c) ligne[size_t(c)] = Cellule(*of, chLigne, TColonnePlan(c));
    tableau.Lignes.push_back(std::move(ligne));
  }
}

}  // namespace

TTableau TableauPlanning(const TPlanningMoteur& planning) {
  TTableau tableau;
  tableau.Nom = QStringLiteral("Planning");
  tableau.Colonnes = ColonnesPlan();
  const TListeOF& liste = planning.ListeOF();
  for (int i = 0; i < planning.NbLigne(); ++i) {
    QString nom;
    planning.NomLigneIndex(i, nom);
    // The name is taken by index and the list by code. A line with no list for its code adds no
    // rows.
    if (const TOFOrdonne* ordre = liste.Ordre(planning.CodeLigneIndex(i))) AjouteLigne(tableau, *ordre, nom);
  }
  // The waiting list always comes last, with "Attente" in the line column.
  AjouteLigne(tableau, liste.Attente(), QStringLiteral("Attente"));
  return tableau;
}
