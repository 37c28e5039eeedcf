/*
 * Specialises the database chart for a form whose rows are people and whose order quantities are
 * minutes of work. ChargerComplementOF fills each order's customer fields from the orders view.
 * AvantRechargement refreshes the row rates before a reload. RechargerUnOF applies one row of the
 * update view to an order already on the chart. On saving, PreparerSauvegardeOF passes a planner's
 * changed duration to SP_PLANIFIER, and EmpreinteOF adds the same value to the order's
 * fingerprint. FCouleurEssai is shared by loading, recolouring, the legend and the colour list, so
 * trial orders look the same everywhere.
 */
#include "dbplanning/dbplanningzephon.h"

#include <algorithm>

#include "base/datetime.h"
#include "base/etape.h"
#include "base/messages.h"
#include "fb/jeudonnees.h"
#include "fb/procedurestockee.h"
#include "fb/transaction.h"
#include "planning/widgets/ofaffichage.h"

namespace {

// Positions of the orders view beyond the 15 the database chart reads.
enum TColonneComplement : int {
  // Position 15 has no name here and is not read by this file.
  ccCadence = 14, ccDelai = 16, ccNumeroAvis = 17, ccNumeroSerie = 18, ccPriorite = 19,
  ccDateCreation = 20, ccCodeProduit = 21, ccIDProduit = 22, ccArticleModifie = 23,
  ccRefProduit = 24, ccCodeResponsable = 25, ccResponsable = 26, ccCodeClient = 27,
  ccRefClient = 28, ccLibClient = 29, ccGroupe = 30, ccEssai = 31,
};

// Positions of the order-update view (SP_VUEOF_PLANNING_BIS_MAJ).
enum TColonneMaj : int {
  // Read by RechargerUnOF from TableOFsMAJ, one updated order per row.
  cmCle = 0, cmNumero = 1, cmOperation = 2, cmQuantite = 3, cmLigne = 4, cmValide = 5,
  cmDebutOF = 6, cmDebutProd = 7, cmFinProd = 8, cmFinOF = 9, cmPointage = 10,
  cmRealise = 11, cmEtat = 12,
};

// The duration a planner may give an order, at least.
constexpr int DureeMinimale = 5;
// Position of the changed duration among the parameters of SP_PLANIFIER (IRESULT first).
constexpr int ParamDureeModifiee = 7;
constexpr int LongueurProduitInfoBulle = 60;

// A null field reads as 0, so a missing priority or code loads as 0.
int Entier(const TJeuDonnees& jeu, int i) {
  return jeu.Fields(i).IsNull() ? 0 : jeu.Fields(i).AsInteger();
}
double Reel(const TJeuDonnees& jeu, int i) {
  return jeu.Fields(i).IsNull() ? 0 : jeu.Fields(i).AsDouble();
}
// Unlike Entier and Reel, no null test is made here.
QString Texte(const TJeuDonnees& jeu, int i) { return jeu.Fields(i).AsString(); }

// Null for a null item, or when its real order is not a TUnOfZephon; callers test for null before
// use.
TUnOfZephon* Zephon(TBaseOF* Item) {
  return Item ? dynamic_cast<TUnOfZephon*>(Item->GetOFReel()) : nullptr;
}

QString Date(TDateTime dt) { return DateHeure::FormatDateHeureSecondes(dt); }

}  // namespace

// ---- Person and order -----------------------------------------------------------------------

TDateTime TUneLigneZephon::DureeProductionLigne(const TUnOF* xOF, int iQuantite) const {
  // Divides the minutes by 1440, the minutes in a day, so 90 gives 0.0625. Neither the row's rate
  // nor xOF plays any part.
  return iQuantite / 1440.0;
}

void TUnOfZephon::ModifierDuree(int Value) {
  // A duration of 3 is raised to 5 before anything is stored.
  if (Value < DureeMinimale) Value = DureeMinimale;
  SetQuantite(Value);
  // The flag is only ever set here, never cleared: a later change back to the first value still
  // counts as a change.
  if (Value != Duree) DureeModifiee = true;
  Duree = Value;
}

// ---- The chart ------------------------------------------------------------------------------

TDBPlanningZephon::TDBPlanningZephon(QWidget* xParent) : TDBPlanning(xParent) {
  SetEcritLumiere(false);
  SetEcritGras(false);
}

void TDBPlanningZephon::CouleursDesOF(std::vector<TColor>& vCouleurs) const {
  TDBPlanning::CouleursDesOF(vCouleurs);
  // The trial colour goes last, after the base class's colours.
  vCouleurs.push_back(FCouleurEssai);
}

void TDBPlanningZephon::SetCouleurEssai(TColor c) {
  // An unchanged colour returns early and avoids a repaint.
  if (c == FCouleurEssai) return;
  FCouleurEssai = c;
  // Only what holds trial orders is repainted: the chart if one of them sits on a row, the waiting
  // list if one has a negative CodeLigne.
  bool surLigne = false, enAttente = false;
  for (TBaseOF* item : ListeOF().Items()) {
    if (!item || !item->IsOFReel()) continue;
    TUnOfZephon* of = Zephon(item);
    if (!of || !of->EstEssai) continue;
    of->Couleur1 = c;
    of->Couleur2 = c;
    of->SetCouleurCadreOF(clNone);
    (of->CodeLigne >= 0 ? surLigne : enAttente) = true;
  }
  if (surLigne) Repeindre();
  if (enAttente) AttenteRepeindre();
}

TUneLigne* TDBPlanningZephon::CreerLigne() { return new TUneLigneZephon(this); }

TUnOF* TDBPlanningZephon::CreerOF() { return new TUnOfZephon; }

QStringList& TDBPlanningZephon::ListeValeursRecherche(int Critere) {
  // For the notice criterion the base is asked with crAucun only to obtain the shared list, which
  // is then cleared and refilled with the notice number of each real order.
  QStringList& liste = TDBPlanning::ListeValeursRecherche(Critere == crNumeroAvis ? crAucun
                                                                                  : Critere);
  if (Critere != crNumeroAvis) return liste;
  liste.clear();
  for (TBaseOF* item : ListeOF().Items())
    if (item && item->IsOFReel())
      if (const TUnOfZephon* of = Zephon(item)) liste << of->NumeroAvis;
  TrierValeursRecherche(liste);
  return liste;
}

void TDBPlanningZephon::ListeAffichageSurOF(QStringList& Liste) {
  // The numbers match TAffichageSurOFZephon, which TexteChoisi switches on.
  Liste = {QStringLiteral("0=Rien"), QStringLiteral("1=N° ordre"), QStringLiteral("2=N° d'avis"),
           QStringLiteral("3=Référence article"), QStringLiteral("4=Désignation article"),
           QStringLiteral("5=Client")};
}

// Empty for a null item, for azRien or an unknown choice, and for a notice number on an order that
// is not a TUnOfZephon.
QString TDBPlanningZephon::TexteChoisi(TBaseOF* Item, int iChoix) const {
  const TUnOF* of = Item ? Item->GetOFReel() : nullptr;
  if (!of) return {};
  switch (iChoix) {
    case azNumeroOF: return of->NumeroOF;
    case azNumeroAvis: {
      const auto* z = dynamic_cast<const TUnOfZephon*>(of);
      return z ? z->NumeroAvis : QString();
    }
    case azIDProduit: return of->IDProduit;
    case azRefProduit: return of->RefProduit;
    case azLibClient: return of->LibClient;
    default: return {};
  }
}

void TDBPlanningZephon::TexteSurOFSup(TBaseOF* Item, QString& S) {
  S = TexteChoisi(Item, AffichageSurOFSup());
}

void TDBPlanningZephon::TexteSurOFInf(TBaseOF* Item, QString& S) {
  S = TexteChoisi(Item, AffichageSurOFInf());
}

bool TDBPlanningZephon::TestRecherche(TBaseOF* Item, int Critere, const QString& Texte) {
  // A notice number matches only on exact, whole-string equality.
  if (Critere != crNumeroAvis) return TDBPlanning::TestRecherche(Item, Critere, Texte);
  const TUnOfZephon* of = Zephon(Item);
  return of && of->NumeroAvis == Texte;
}

std::vector<TEntreeLegende> TDBPlanningZephon::EntreesLegende() {
  std::vector<TEntreeLegende> entrees = TDBPlanning::EntreesLegende();
  // Drawn as the production sample is, in the trials' colour.
  const auto production = std::find_if(entrees.begin(), entrees.end(), [](const TEntreeLegende& e) {
    return e.Libelle.startsWith(QLatin1String("Production"));
  });
  // With no entry beginning "Production", no trial entry is added.
  if (production == entrees.end()) return entrees;
  // Placed just after the production sample, with both colours set to the trial colour.
  entrees.insert(production + 1, {QStringLiteral("OF d'essai"), EchantillonBarre(TGenreEchantillon::Normal, 0, 1,
                                                                                 FCouleurEssai, FCouleurEssai)});
  return entrees;
}

TColor TDBPlanningZephon::CouleurCadre(TBaseOF* Item) {
  const TUnOF* of = Item ? Item->GetOFReel() : nullptr;
  // Only orders in state eoPasPlannifie get a frame; all others get clNone.
  if (!of || of->EtatOF != eoPasPlannifie) return clNone;
  // The order being dragged shows its place without a frame.
  if (SourisExiste() && Souris().Image) {
    const TUnOF* pointe = Souris().Image->OFPointe();
    // Orders are compared by CleOF, not by address, so a copy of the dragged order also loses its
    // frame.
    if (pointe && pointe->CleOF == of->CleOF) return clNone;
  }
  return TUnOfZephon::CouleurCadreGris;
}

QStringList& TDBPlanningZephon::RechercheSur() {
  // Rebuilt from the base list on each call. Entries 1 and 2 are replaced only when they exist,
  // and 99 is crNumeroAvis. The member holds the list so that the returned reference outlives the
  // call.
  FRechercheSurZephon = TDBPlanning::RechercheSur();
  if (FRechercheSurZephon.size() > 1) FRechercheSurZephon[1] = QStringLiteral("4=N° ordre");
  if (FRechercheSurZephon.size() > 2) FRechercheSurZephon[2] = QStringLiteral("5=Article");
  FRechercheSurZephon << QStringLiteral("99=N° avis");
  return FRechercheSurZephon;
}

QString TDBPlanningZephon::NomLigneOF(const TUnOF* xOF) const {
  const TUneLigne* ligne = xOF->CodeLigne >= 0 ? Ligne(xOF->CodeLigne) : nullptr;
  // A negative CodeLigne, or a code with no row, counts as unplanned.
  if (!ligne) return QStringLiteral("non planifié");
  QString nom;
  ligne->NomAffiche(nom);
  return nom;
}

// iOption is not used. An order that is not a TUnOfZephon leaves S empty.
void TDBPlanningZephon::InfoBulle(TUnOF* xOF, int iOption, QString& S) {
  S.clear();
  const TUnOfZephon* of = Zephon(xOF);
  if (!of) return;
  const QString lf = QStringLiteral("\n\r");
  const QString crlf = QStringLiteral("\r\n");
  // Start is "théorique" until preparation begins, and end until the order is finished. The state
  // line appears only past eoPlannifie.
  const QString w1 = of->EtatOF < eoEnPreparation ? QStringLiteral("théorique") : QStringLiteral("réel");
  const QString w2 = of->EtatOF < eoTermine ? QStringLiteral("théorique") : QStringLiteral("réel");
  const QString etat =
      of->EtatOF > eoPlannifie ? QStringLiteral("Etat : ") + TexteEtatOF(of->EtatOF) + lf : QString();
  const QString duree = QStringLiteral("Durée : ") + QString::number(of->Duree) + QStringLiteral(" mn");
  const QString ligne = NomLigneOF(of);
  if (of->EstEssai) {
    QString produit = of->RefProduit;
    // A 75-character reference shows as its first 60 characters followed by "...".
    if (produit.size() > LongueurProduitInfoBulle)
      produit = produit.left(LongueurProduitInfoBulle) + QStringLiteral("...");
    S = QStringLiteral("Numéro d'essai : ") + of->NumeroOF + lf + QStringLiteral("Produit : ") +
        produit + lf + duree + lf + QStringLiteral("----") + crlf + QStringLiteral("Ligne : ") +
        ligne + lf + etat + QStringLiteral("Début ") + w1 + QStringLiteral(" : ") +
        Date(of->DebutOF()) + lf + QStringLiteral("Fin ") + w2 + QStringLiteral(" : ") +
        Date(of->FinOF());
    return;
  }
  S = QStringLiteral("N° ordre : ") + of->NumeroOF + crlf +
      QStringLiteral("N° avis : ") + of->NumeroAvis + crlf +
      QStringLiteral("Priorité : ") + QString::number(of->Priorite) + crlf +
      QStringLiteral("Article ré : ") + of->IDProduit + crlf +
      QStringLiteral("N° série : ") + of->NumeroSerie + crlf +
      QStringLiteral("Désignation : ") + of->RefProduit + crlf +
      QStringLiteral("Client : ") + of->LibClient + crlf +
      QStringLiteral("Groupe : ") + of->Groupe + crlf +
      duree + lf +
      QStringLiteral("Délai : ") + Date(of->DateAuPlusTard) + crlf +
      QStringLiteral("Article modifié : ") + of->ArticleModifie + crlf +
      QStringLiteral("Responsable : ") + of->Responsable + crlf +
      QStringLiteral("----") + crlf +
      QStringLiteral("Personnel : ") + ligne + lf + etat +
      QStringLiteral("Début %1 OF").arg(w1) + QStringLiteral(" : ") + Date(of->DebutOF()) + lf +
      QStringLiteral("Fin %1 OF").arg(w2) + QStringLiteral(" : ") + Date(of->FinOF());
}

// Returns 0 when the order, its row or its place in the row's order cannot be found, or when an
// exception is raised. Otherwise it returns bit flags: 1 if the preparation time shrank, 2 if the
// finalisation time grew, 3 for both.
int TDBPlanningZephon::RecalculerTempsUnOF(int iCodeLigne, TUnOF* xOF, int iMode) {
  if (!xOF) return 0;
  const TOFOrdonne* ordre = ListeOF().Ordre(iCodeLigne);
  TUneLigne* ligne = Ligne(iCodeLigne);
  if (!ordre || !ligne) return 0;
  const auto pos = std::find_if(ordre->begin(), ordre->end(),
                                [xOF](TBaseOF* it) { return it && it->GetOFReel() == xOF; });
  if (pos == ordre->end()) return 0;
  const int i = static_cast<int>(pos - ordre->begin());
  const TDateTime preparationAvant = xOF->DureePreparation;
  const TDateTime finalisationAvant = xOF->DureeFinalisation;
  try {
    // An order alone on its row has no neighbour to prepare from or finalise towards, so both
    // times drop to 0 and its start moves to its production start.
    if (ordre->size() == 1) {
      if (xOF->EtatOF < eoEnPreparation) {
        xOF->DureePreparation = 0;
        xOF->SetDebutOF(xOF->DebutProduction());
      }
      if (xOF->EtatOF < eoEnFinalisation) xOF->DureeFinalisation = 0;
    } else {
      // Times are recomputed only for orders that have not yet reached the phase concerned.
      // Preparation depends on the previous order and finalisation on the next, each only in the
      // matching modes. In this class DureePreparationOF and DureeFinalisationOF both return 0.
      if (xOF->EtatOF < eoEnPreparation && (iMode == mrSuivant || iMode == mrDeplace)) {
        xOF->DureePreparation = i == 0 ? 0 : DureePreparationOF(ordre->at(i - 1), xOF, iCodeLigne);
        // The start is moved back by the preparation time along the row's calendar, not by plain
        // arithmetic.
        xOF->SetDebutOF(
            ligne->Calendrier().CalculDate(xOF->DebutProduction(), -xOF->DureePreparation));
      }
      if (xOF->EtatOF < eoEnFinalisation && (iMode == mrPrecedent || iMode == mrDeplace)) {
        xOF->DureeFinalisation = i == ordre->size() - 1
                                     ? 0
                                     : DureeFinalisationOF(xOF, ordre->at(i + 1), iCodeLigne);
      }
    }
  } catch (const std::exception& e) {
    MsgErreur(QStringLiteral("Erreur dans RecalculerTempsUnOF (OF=") + xOF->NumeroOF +
              QStringLiteral(") avec le message : ") + MessageErreur(e));
    return 0;
  }
  int resultat = 0;
  if (xOF->DureePreparation < preparationAvant) resultat += 1;
  if (xOF->DureeFinalisation > finalisationAvant) resultat += 2;
  return resultat;
}

void TDBPlanningZephon::CopierOF(const TUnOF* Source, TUnOF*& Dest) {
  if (!Source) return;
  // A null Dest receives a new order from CreerOF, which the caller then holds through the
  // reference.
  if (!Dest) Dest = CreerOF();
  // Only the place and the look of the order: the engine's other fields stay as they are.
  CopierPlaceEtAspectOF(*Source, *Dest);
  // The frame is set to grey after the copy, whatever the source had.
  Dest->SetCouleurCadreOF(TUnOfZephon::CouleurCadreGris);
  auto* d = dynamic_cast<TUnOfZephon*>(Dest);
  const auto* s = dynamic_cast<const TUnOfZephon*>(Source);
  // The form's own fields are copied only when both orders are TUnOfZephon.
  if (!d || !s) return;
  d->EstEssai = s->EstEssai;
  d->Duree = s->Duree;
  d->NumeroAvis = s->NumeroAvis;
  d->NumeroSerie = s->NumeroSerie;
  d->Priorite = s->Priorite;
  d->DateCreation = s->DateCreation;
  d->ArticleModifie = s->ArticleModifie;
  d->CodeResponsable = s->CodeResponsable;
  d->Responsable = s->Responsable;
  d->CodeClient = s->CodeClient;
  d->Groupe = s->Groupe;
  d->DureeModifiee = s->DureeModifiee;
}

// ---- Database -------------------------------------------------------------------------------

void TDBPlanningZephon::ChargerComplementOF(TUnOF* xOF) {
  // Reads the row TableOFs is currently on, so the caller must be positioned on the order's row.
  // Duree is taken from Quantite, so the quantity must already be loaded.
  auto* of = dynamic_cast<TUnOfZephon*>(xOF);
  if (!of || !TableOFs()) return;
  const TJeuDonnees& jeu = *TableOFs();
  of->CodeProduit = Entier(jeu, ccCodeProduit);
  of->IDProduit = Texte(jeu, ccIDProduit);
  of->RefProduit = Texte(jeu, ccRefProduit);
  of->CadenceOF = Reel(jeu, ccCadence);
  of->TypeFrequenceOF = 1;
  of->RefClient = Texte(jeu, ccRefClient);
  of->LibClient = Texte(jeu, ccLibClient);
  of->Duree = of->Quantite();
  of->NumeroAvis = Texte(jeu, ccNumeroAvis);
  of->NumeroSerie = Texte(jeu, ccNumeroSerie);
  of->Priorite = Entier(jeu, ccPriorite);
  of->DateCreation = Reel(jeu, ccDateCreation);
  of->ArticleModifie = Texte(jeu, ccArticleModifie);
  of->CodeResponsable = Entier(jeu, ccCodeResponsable);
  of->Responsable = Texte(jeu, ccResponsable);
  of->CodeClient = Entier(jeu, ccCodeClient);
  of->Groupe = Texte(jeu, ccGroupe);
  of->EstEssai = Entier(jeu, ccEssai) != 0;
  // A trial order takes the trial colour with no frame, and its clocking date is set to its start.
  if (of->EstEssai) {
    of->Duree = of->Quantite();
    of->Couleur1 = FCouleurEssai;
    of->Couleur2 = FCouleurEssai;
    of->SetCouleurCadreOF(clNone);
    of->SetDatePointage(of->DebutOF());
  }
  // An empty delay leaves DateAuPlusTard as it was, instead of writing 0.
  if (!Texte(jeu, ccDelai).isEmpty()) of->DateAuPlusTard = Reel(jeu, ccDelai);
}

void TDBPlanningZephon::AvantRechargement() {
  // Column 0 of the rows table is the row code and column 2 its rate. Codes with no row on the
  // chart are skipped.
  TJeuDonnees* jeu = TableLignes();
  if (!jeu) return;
  // The transaction is made active before opening, and committed afterwards only if it is still in
  // progress.
  if (TTransaction* t = jeu->Transaction()) t->AssurerActive();
  jeu->Open();
  for (jeu->First(); !jeu->Eof(); jeu->Next())
    if (TUneLigne* ligne = Ligne(Entier(*jeu, 0))) ligne->Cadence = Reel(*jeu, 2);
  jeu->Close();
  if (TTransaction* t = jeu->Transaction(); t && t->InTransaction()) t->Commit();
}

void TDBPlanningZephon::RechargerUnOF() {
  const TJeuDonnees& jeu = *TableOFsMAJ();
  // Rows with a start of 0, or on a person unknown to the chart, change nothing; neither does an
  // unknown key.
  if (Reel(jeu, cmDebutOF) == 0 || !Ligne(Entier(jeu, cmLigne))) return;
  TBaseOF* item = ChercherOF(Entier(jeu, cmCle));
  TUnOF* of = item ? item->GetOFReel() : nullptr;
  if (!of) return;
  const int etat = Entier(jeu, cmEtat);
  // A negative state is clamped to 0 before it is narrowed.
  of->EtatOF = static_cast<std::uint8_t>(etat < 0 ? 0 : etat);
  if (of->EtatOF == eoTermineSupprime) {
    // The link, slide and mouse references are cleared before removal, so none of them keeps
    // pointing at the removed order.
    if (OFLiaisons() == of) SetOFLiaisons(nullptr);
    if (OFGlisse() == of) SetOFGlisse(nullptr);
    if (SourisExiste() && Souris().Image && Souris().Image->OFPointe() == of)
      Souris().Image->SetOFPointe(nullptr);
    // Read before removal. The waiting list's scrolling is recomputed only when the order lay
    // there.
    const bool enAttente = of->CodeLigne < 0;
    ListeOF().RetirerVirtuels(of);
    ListeOF().Retirer(of, true);
    if (enAttente) AttenteCalculerDefilement();
    return;
  }
  of->SetQuantite(Entier(jeu, cmQuantite));
  of->NumeroOF = Texte(jeu, cmNumero);
  of->NumeroOperation = Entier(jeu, cmOperation);
  of->SetDebutOF(Reel(jeu, cmDebutOF));
  of->SetDebutProduction(Reel(jeu, cmDebutProd));
  of->SetFinProduction(Reel(jeu, cmFinProd));
  of->SetFinOF(Reel(jeu, cmFinOF));
  // The clocking date comes either from now or from the view, depending on FTypeDatePointage.
  of->SetDatePointage(FTypeDatePointage == dpDateMaintenant ? Maintenant()
                                                            : Reel(jeu, cmPointage));
  // An order in preparation with no clocking date is clocked at its start.
  if (of->DatePointage() <= 0 && of->EtatOF == eoEnPreparation) of->SetDatePointage(of->DebutOF());
  of->QtRealise = Entier(jeu, cmRealise);
  of->Valide = Entier(jeu, cmValide) != 0;
  of->SetCouleurCadreOF(of->Valide ? clNone : 0xFF0000);
}

void TDBPlanningZephon::PreparerSauvegardeOF(TUnOF* xOF) {
  TProcedureStockee* proc = ProcPlannifier();
  // Nothing is set when the procedure has no parameter at that position.
  if (!proc || proc->ParamCount() <= ParamDureeModifiee) return;
  const auto* of = dynamic_cast<const TUnOfZephon*>(xOF);
  // 0 stands for "unchanged": a duration changed to 45 sends 45, while an untouched order sends 0.
  proc->Params()[ParamDureeModifiee].SetAsInteger(of && of->DureeModifiee ? of->Duree : 0);
}

QVector<double> TDBPlanningZephon::EmpreinteOF(const TUnOF* xOF) const {
  QVector<double> empreinte = TDBPlanning::EmpreinteOF(xOF);
  // Appends the same value PreparerSauvegardeOF sends, so changing an order's duration changes its
  // fingerprint.
  if (const auto* of = dynamic_cast<const TUnOfZephon*>(xOF)) empreinte << (of->DureeModifiee ? of->Duree : 0);
  return empreinte;
}
