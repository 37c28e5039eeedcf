/*
 * Drives the planning of orders on production lines: it owns the lines and the item list, and
 * turns a placement into dates computed over each line's calendar. PlanifierOF opens a group in
 * the move memory, checks the target and asks the application through its event. DeplacerOF then
 * files the item again, recomputes the neighbours it left and found, chains the line and notifies.
 * EnchainerLigne walks a line in order, starting each order after the end of the one before. Undo
 * replays the last memory group through PlanifierOF with FRestaurePosition set, which keeps the
 * replay out of the memory and out of most events.
 */
#include "planning/core/planningmoteur.h"

#include <algorithm>
#include <cmath>

#include "base/erreur.h"
#include "base/messages.h"
#include "base/trace.h"

namespace {

// One flag for every planning: the placement events never fire inside each other.
bool gGardeEvenements = false;

// Raises the shared flag while an application event runs. A placement started from inside that
// event then does not fire OnAvantPlanificationOF or OnPlanificationOF again. The flag is lowered
// on exit, even when an exception leaves.
class TGarde {
 public:
  TGarde() { gGardeEvenements = true; }
  ~TGarde() { gGardeEvenements = false; }
};

// A phase lasts no less than nothing and no longer than the plan looks ahead; a duration
// that is not a number goes on to the calendar, which refuses it aloud.
TDateTime DureePhase(TDateTime dtDuree) {
  if (std::isnan(dtDuree)) return dtDuree;
  // Example: -0.5 gives 0, 5000 gives HorizonCalcul (3660), and 0.25 stays 0.25.
  return std::clamp(dtDuree, 0.0, TCalendrier::HorizonCalcul);
}

QByteArray Numero(const TBaseOF* item) {
  const TUnOF* of = item ? item->GetOFReel() : nullptr;
  // Gives an empty byte array for a null item or one with no order, so the trace format always
  // receives a string.
  return of ? of->NumeroOF.toUtf8() : QByteArray();
}

}  // namespace

bool TPlanningMoteur::GardeEvenements() { return gGardeEvenements; }

TPlanningMoteur::TPlanningMoteur()
    : FListeOF(std::make_unique<TListeOF>(this)), FMemo(this) {
  FMaintenant = DateHeure::Maintenant();
  // The visible range starts at now rounded to the nearest whole day and spans one day.
  FPlageDebut = std::round(FMaintenant);
  FPlageFin = FPlageDebut + 1;
  FPreparation = false;
}

TPlanningMoteur::~TPlanningMoteur() {
  // The item list goes first, while the lines it refers to still exist. Its destructor also clears
  // FOFLiaisons and FOFGlisse through this planning.
  FListeOF.reset();
  FLignes.clear();
}

// ---- Model ----------------------------------------------------------------------------------

int TPlanningMoteur::NbOFPlanifies() const {
  return FListeOF->NbOF() - FListeOF->Attente().size();
}

TUneLigne* TPlanningMoteur::Ligne(int iCode) const { return FLignesParCode.value(iCode, nullptr); }

TUneLigne* TPlanningMoteur::LigneIndex(int iIndex) const {
  return (iIndex >= 0 && iIndex < NbLigne()) ? FLignes[iIndex].get() : nullptr;
}

void TPlanningMoteur::ReordonnerLignes(const std::vector<TUneLigne*>& vOrdre) {
  // Anything but a permutation of our lines leaves them as they were.
  if (static_cast<int>(vOrdre.size()) != NbLigne()) return;
  // Records each line's current index, so vOrdre can be checked and then moved out of FLignes.
  QHash<TUneLigne*, int> places;
  for (int i = 0; i < NbLigne(); ++i) places.insert(FLignes[i].get(), i);
  for (TUneLigne* l : vOrdre)
    if (!places.contains(l)) return;
  std::vector<std::unique_ptr<TUneLigne>> lignes;
  lignes.reserve(FLignes.size());
  for (TUneLigne* l : vOrdre) {
    auto& p = FLignes[places.value(l)];
    if (!p) return;  // a line named twice: the owners are still all in FLignes or lignes
    lignes.push_back(std::move(p));
  }
  // Only the vector's order changes. FLignesParCode still finds each line by code, and the item
  // list keeps its own order of lines.
  FLignes = std::move(lignes);
}

int TPlanningMoteur::IndexLigne(int iCode) const {
  for (int i = 0; i < NbLigne(); ++i)
    if (FLignes[i]->Code == iCode) return i;
  return -1;
}

int TPlanningMoteur::CodeLigneIndex(int iIndex) const {
  const TUneLigne* l = LigneIndex(iIndex);
  return l ? l->Code : -1;
}

void TPlanningMoteur::LibelleLigne(int iCode, QString& S) const {
  S.clear();
  if (const TUneLigne* l = Ligne(iCode)) l->NomAffiche(S);
}

void TPlanningMoteur::NomLigneIndex(int iIndex, QString& S) const {
  S.clear();
  if (const TUneLigne* l = LigneIndex(iIndex)) l->NomAffiche(S);
}

// An existing code is updated in place: its position stays, and only its rate, unit, name and
// cadence mode change. A new code gets a line from CreerLigne, inserted at iIndex or appended when
// iIndex is out of range. Its Ordre is then its 1-based place; the Ordre of other lines is not
// shifted.
TUneLigne* TPlanningMoteur::AjouterLigne(int iCode, const QString& chNom, double dCadence,
                                         std::uint8_t iTypeFrequence, int iIndex) {
  TUneLigne* l = Ligne(iCode);
  if (!l) {
    l = CreerLigne();
    l->Code = iCode;
    std::unique_ptr<TUneLigne> p(l);
    if (iIndex < 0 || iIndex >= NbLigne()) {
      FLignes.push_back(std::move(p));
      l->Ordre = NbLigne();
    } else {
      FLignes.insert(FLignes.begin() + iIndex, std::move(p));
      l->Ordre = iIndex + 1;
    }
    FLignesParCode.insert(iCode, l);
    // The item list opens its own list for the code, so items can be filed there.
    FListeOF->AjouterLigne(iCode);
  }
  l->Cadence = dCadence;
  l->TypeFrequence = iTypeFrequence;
  l->Code = iCode;
  l->Nom = chNom;
  l->Calendrier().NomLigne = chNom;
  // New and updated lines alike take the planning-wide cadence mode.
  l->ModeCadence = FTypeCadence;
  if (FAfficherLigneVide) FNbLignesAffichees = NbLigne();
  RafraichirDisposition();
  return l;
}

void TPlanningMoteur::SupprimerLigne(int iCode) {
  const int idx = IndexLigne(iCode);
  if (idx < 0)
    throw EErreur(QString::fromUtf8("Ligne avec code \"%1\" non trouvée").arg(iCode));
  // Orders on the line go back to the waiting zone and ghosts standing there are deleted, all
  // before the line is destroyed.
  FListeOF->SupprimerLigne(iCode);
  FLignesParCode.remove(iCode);
  FLignes.erase(FLignes.begin() + idx);
  // The displayed count is set to the line count when empty lines are shown, or when it would
  // exceed that count.
  if (FAfficherLigneVide || NbLigne() < FNbLignesAffichees) FNbLignesAffichees = NbLigne();
  RafraichirBarresDefilement();
}

void TPlanningMoteur::AjouterOF(TUnOF* xOF, int iCodeLigne) {
  if (!xOF) return;
  FListeOF->Ajouter(xOF, iCodeLigne);
  // Ajouter sends the order to waiting when the code is negative or unknown; a waiting order
  // carries no dates.
  if (xOF->CodeLigne < 0) {
    xOF->SetDebutOF(0);
    xOF->SetDebutProduction(0);
    xOF->SetFinProduction(0);
    xOF->SetFinOF(0);
    AttenteCalculerDefilement();
    if (!FPreparation) AttenteRepeindre();
  } else {
    // During preparation the start is taken as given rather than snapped to the calendar, and no
    // repaint is done.
    CalculerOF(xOF->CodeLigne, xOF, !FPreparation, xOF->DebutOF());
    if (!FPreparation) RepeindreLigne(xOF->CodeLigne);
  }
}

TBaseOF* TPlanningMoteur::OFLigne(int iCodeLigne, int iIndex, bool bPrecedentSiRang) const {
  // Codes below LigneAttente are rejected; the waiting zone itself is accepted.
  if (iCodeLigne < LigneAttente) return nullptr;
  const TOFOrdonne* ordre = FListeOF->Ordre(iCodeLigne);
  if (!ordre || iIndex < 0 || iIndex >= ordre->size()) return nullptr;
  TBaseOF* item = ordre->at(iIndex);
  // With bPrecedentSiRang, an order of rank above 0 gives the item before it instead.
  if (bPrecedentSiRang && item && iIndex > 0) {
    const TUnOF* of = item->GetOFReel();
    if (of && of->Rang > 0) return ordre->at(iIndex - 1);
  }
  return item;
}

int TPlanningMoteur::NbOFLigne(int iCodeLigne) const {
  if (iCodeLigne < LigneAttente) return 0;
  const TOFOrdonne* ordre = FListeOF->Ordre(iCodeLigne);
  return ordre ? ordre->size() : 0;
}

void TPlanningMoteur::Vider() {
  try {
    // Preparation stays on while clearing, so nothing is sorted or repainted item by item. It is
    // lowered directly, not through SetPreparation, so no final sort or repaint follows.
    SetPreparation(true);
    FOFLiaisons = nullptr;
    OublierOFImageGlisser();
    // Items first, so that removing the lines has nothing left to move.
    FListeOF->ViderOF();
    while (NbLigne() > 0) SupprimerLigne(FLignes.back()->Code);
    FNbLignesAffichees = 0;
    FMemo.ViderMemoire();
    FPreparation = false;
    FSimulation = false;
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
  } catch (const std::exception& e) {
    MsgErreur(QString::fromUtf8(e.what()));
  }
}

void TPlanningMoteur::AjouterCalendrier(int iCodeLigne, std::uint8_t iJour, TDateTime dtHeure,
                                        std::uint8_t iEfficacite, TColor iCouleur,
                                        std::uint8_t iMotif, std::uint8_t iEtat, int iIndex) {
  TUneLigne* l = Ligne(iCodeLigne);
  // A slot for an unknown line is dropped without a message; the calendar may still refuse the
  // slot itself.
  if (!l) return;
  TCreneau c;
  c.C_JOUR = iJour;
  c.H_DEBUT = dtHeure;
  c.EFFICACITE = iEfficacite;
  c.COULEUR = iCouleur;
  c.MOTIF = iMotif;
  c.C_ETAT_CAL = iEtat;
  l->Calendrier().AjouterCreneau(c, iIndex);
}

void TPlanningMoteur::AjouterCalendrierParticulier(int iCodeLigne, std::uint8_t iEfficacite,
                                                   TDateTime dtDebut, TDateTime dtFin,
                                                   TColor iCouleur, std::uint8_t iMotif,
                                                   std::uint8_t iEtat) {
  TUneLigne* l = Ligne(iCodeLigne);
  if (!l) return;
  TPeriode p;
  p.DH_DEBUT = dtDebut;
  p.DH_FIN = dtFin;
  p.EFFICACITE = iEfficacite;
  p.COULEUR = iCouleur;
  p.MOTIF = iMotif;
  p.C_ETAT_CAL = iEtat;
  l->Calendrier().AjouterPeriode(p);
}

void TPlanningMoteur::ViderCalendrier(int iCodeLigne) {
  if (TUneLigne* l = Ligne(iCodeLigne)) l->Calendrier().ViderCreneaux();
}

void TPlanningMoteur::ViderCalendrierParticulier(int iCodeLigne) {
  if (TUneLigne* l = Ligne(iCodeLigne)) l->Calendrier().ViderPeriodes();
}

int TPlanningMoteur::NbCreneauxLigne(int iCodeLigne) const {
  const TUneLigne* l = Ligne(iCodeLigne);
  // -1 tells an unknown line apart from a line with no slots.
  return l ? l->Calendrier().Creneaux.size() : -1;
}

// The line created here is owned by FLignes once AjouterLigne stores it.
TUneLigne* TPlanningMoteur::CreerLigne() { return new TUneLigne(this); }

TUnOF* TPlanningMoteur::CreerOF() { return new TUnOF; }

TUnOFVirtuel* TPlanningMoteur::CreerOFVirtuel() { return new TUnOFVirtuel; }

// What places an order and how it looks on the chart: the part of a copy that every
// planning variant makes, whatever else it carries over.
void TPlanningMoteur::CopierPlaceEtAspectOF(const TUnOF& Source, TUnOF& Dest) {
  Dest.CleOF = Source.CleOF;
  Dest.SetDebutOF(Source.DebutOF());
  Dest.SetDebutProduction(Source.DebutProduction());
  Dest.SetFinProduction(Source.FinProduction());
  Dest.SetFinOF(Source.FinOF());
  Dest.SetQuantite(Source.Quantite());
  Dest.DureePreparation = Source.DureePreparation;
  Dest.DureeFinalisation = Source.DureeFinalisation;
  Dest.CadenceOF = Source.CadenceOF;
  Dest.TypeFrequenceOF = Source.TypeFrequenceOF;
  Dest.NbLignesSup = Source.NbLignesSup;
  Dest.DateAuPlusTard = Source.DateAuPlusTard;
  Dest.DateAuPlusTot = Source.DateAuPlusTot;
  Dest.Couleur2 = Source.Couleur2;
  Dest.Couleur1 = Source.Couleur1;
  Dest.NumeroOF = Source.NumeroOF;
  Dest.RefProduit = Source.RefProduit;
}

void TPlanningMoteur::CopierOF(const TUnOF* Source, TUnOF*& Dest) {
  if (!Source) return;
  // A null Dest receives a new order from CreerOF, which this method does not keep; a null Source
  // changes nothing.
  if (!Dest) Dest = CreerOF();
  CopierPlaceEtAspectOF(*Source, *Dest);
  Dest->PlanifLigne = Source->PlanifLigne;
  Dest->NumeroOperation = Source->NumeroOperation;
  Dest->CodeProduit = Source->CodeProduit;
  Dest->CodeGroupeLigne = Source->CodeGroupeLigne;
  Dest->IDProduit = Source->IDProduit;
  Dest->RefClient = Source->RefClient;
  Dest->LibClient = Source->LibClient;
  Dest->Valide = Source->Valide;
  Dest->SetCouleurCadreOF(Source->CouleurCadreOF());
  Dest->QtRealise = Source->QtRealise;
}

// ---- Properties -----------------------------------------------------------------------------

void TPlanningMoteur::SetTypeCadence(TTypeCadence t) {
  if (t == FTypeCadence) return;
  FTypeCadence = t;
  // Every line follows the planning's mode, which DureeProductionLigne reads on each line.
  for (auto& l : FLignes) l->ModeCadence = t;
}

void TPlanningMoteur::SetMaintenant(TDateTime dt) {
  FMaintenant = dt;
  RafraichirEchelle();
  RafraichirDisposition();
}

void TPlanningMoteur::SetPlageDebut(TDateTime dt) {
  FPlageDebut = dt;
  RafraichirEchelle();
}

void TPlanningMoteur::SetPlageFin(TDateTime dt) {
  FPlageFin = dt;
  RafraichirEchelle();
  Repeindre();
}

void TPlanningMoteur::SetPlageAuto(bool b) {
  if (b == FPlageAuto) return;
  FPlageAuto = b;
  if (b) CalculerPlage();
}

void TPlanningMoteur::SetPreparation(bool b) {
  if (b == FPreparation) return;
  FPreparation = b;
  if (!b) {
    // Lines filled in bulk were not kept in order: put each one in order once.
    for (int i = 0; i < FListeOF->NbLigne(); ++i)
      FListeOF->TrierLigne(FListeOF->CodeLigneRang(i));
    // Then the range, the layout, the waiting-zone scrolling and the paint, each once for the
    // whole batch.
    CalculerPlage();
    RafraichirDisposition();
    AttenteCalculerDefilement();
    Repeindre();
  }
}

void TPlanningMoteur::SetModifPlanning(bool b) {
  if (b == FModifPlanning) return;
  // In simulation the flag stays false and the event never fires, so simulated moves are not
  // reported as changes.
  if (FSimulation) {
    FModifPlanning = false;
    return;
  }
  FModifPlanning = b;
  if (OnModifPlanning) OnModifPlanning(this);
}

void TPlanningMoteur::SetAfficherLigneVide(bool b) {
  FAfficherLigneVide = b;
  if (b) FNbLignesAffichees = NbLigne();
  RafraichirDisposition();
}

// ---- Scheduling -----------------------------------------------------------------------------

void TPlanningMoteur::CalculerOF(int iCodeLigne, TBaseOF* Item, bool bCalendrier,
                                 TDateTime dtDebut) {
  // A frozen planning, an item without an order or an unknown line changes nothing.
  if (FPlanningFige || !Item) return;
  TUnOF* of = Item->GetOFReel();
  TUneLigne* ligne = Ligne(iCodeLigne);
  if (!of || !ligne) return;
  TCalendrier& cal = ligne->Calendrier();
  const TDateTime m = FMaintenant;
  const int etat = of->EtatOF;
  Item->CodeLigne = iCodeLigne;

  // The order's state decides what is recomputed. Before preparation all four dates are. In
  // preparation the start is kept. In progress both starts are kept. In finalisation only the end
  // is recomputed, from the end of production and in plain days.
  if (etat < eoEnPreparation) Item->SetDebutOF(bCalendrier ? cal.CalculDate(dtDebut, 0) : dtDebut);
  if (etat < eoEnCours) {
    TDateTime dp = cal.CalculDate(Item->DebutOF(), DureePhase(of->DureePreparation));
    // Preparation cannot end before a recorded report date.
    if (etat == eoEnPreparation && dp < of->DatePointage()) dp = of->DatePointage();
    Item->SetDebutProduction(dp);
  }
  if (etat < eoEnFinalisation) {
    if (etat >= eoEnPreparation && of->DatePointage() >= Item->DebutProduction()) {
      // Started with a progress report: what remains is carried from the report.
      const TDateTime reste =
          DureePhase(ligne->DureeProductionLigne(of, Item->Quantite() - of->QtRealise));
      // The end is carried with the remaining duration, then the stored duration is reset to the
      // full quantity. Example: 100 ordered, 40 done, 100 per day: 0.6 day is carried from the
      // report date, and 1.0 is stored.
      Item->SetDureeProduction(reste);
      Item->SetFinProduction(cal.CalculDate(of->DatePointage(), reste));
      Item->SetDureeProduction(ligne->DureeProductionLigne(of, Item->Quantite()));
    } else {
      const TDateTime duree = ligne->DureeProductionLigne(of, Item->Quantite());
      Item->SetDureeProduction(duree);
      Item->SetFinProduction(cal.CalculDate(Item->DebutProduction(), DureePhase(duree)));
    }
    // Neither end may lie in the past: a date before now moves to the first working instant from
    // now.
    if (Item->FinProduction() < m) Item->SetFinProduction(cal.CalculDate(m, 0));
    Item->SetFinOF(cal.CalculDate(Item->FinProduction(), DureePhase(of->DureeFinalisation)));
    if (Item->FinOF() < m) Item->SetFinOF(cal.CalculDate(m, 0));
    EcrireTraceFormat("Calcul fin OF = %f", Item->FinOF());
  } else if (etat == eoEnFinalisation) {
    // The finalisation is added in plain days, not over the calendar. A result before now, or one
    // that is not a number, becomes now.
    TDateTime fin = Item->FinProduction() + DureePhase(of->DureeFinalisation);
    if (!(fin >= m)) fin = m;
    Item->SetFinOF(fin);
  }
  ligne->ApresCalculOF(Item, bCalendrier, dtDebut);
}

void TPlanningMoteur::RecalculerOF(int iCodeLigne, TBaseOF* Item, TDateTime dtDebut) {
  if (!Item) return;
  CalculerOF(iCodeLigne, Item, true, dtDebut);
  RepeindreLigne(iCodeLigne);
}

void TPlanningMoteur::Enregistrer(TBaseOF* Item, int iLigneAvant, TDateTime dtDebutAvant,
                                  int iLigneApres) {
  FMemo.Enregistrer(Item->CodeInterne(), iLigneAvant, dtDebutAvant, iLigneApres);
}

void TPlanningMoteur::NoterRepositionnement(const char* chFormat, TBaseOF* Item, int iCodeLigne,
                                            TDateTime dtDebutAvant) {
  // A move is recorded only while the memory records and only when the start actually changed.
  if (!FMemo.Enregistrement() || Item->DebutOF() == dtDebutAvant) return;
  Enregistrer(Item, iCodeLigne, dtDebutAvant, iCodeLigne);
  EcrireTraceFormat(chFormat, Numero(Item).constData(), dtDebutAvant, Item->DebutOF());
}

// Chains a line from its first item, starting each order from the end of the one before. The
// result tells whether any packable order was pulled.
bool TPlanningMoteur::EnchainerLigne(int iCodeLigne, bool bRetasser) {
  if (iCodeLigne < 0) return false;
  TBaseOF* p = OFLigne(iCodeLigne, 0);
  if (!p || !p->GetOFReel()) return false;
  TDateTime d0 = p->DebutOF();
  TUnOF* po = p->GetOFReel();
  // The first order's preparation is recomputed without a predecessor. The order is then computed
  // from its production start less that preparation, so that production keeps its start.
  po->DureePreparation = DureePhase(DureePreparationOF(nullptr, p, iCodeLigne));
  CalculerOF(iCodeLigne, p, true, p->DebutProduction() - po->DureePreparation);
  NoterRepositionnement("Déplacement1 : OF=%s : début %f => %f", p, iCodeLigne, d0);
  const int n = NbOFLigne(iCodeLigne) - 1;
  // A line of one item gives false once that item is recomputed.
  if (n <= 0) return false;
  TDateTime f = p->FinOF();
  const TDateTime m = FMaintenant;
  bool bDeplace = false;
  for (int i = 1; i <= n; ++i) {
    TBaseOF* g = OFLigne(iCodeLigne, i);
    TBaseOF* r = OFLigne(iCodeLigne, i - 1);
    TUnOF* go = g ? g->GetOFReel() : nullptr;
    if (!go) continue;
    go->DureePreparation = DureePhase(DureePreparationOF(r, g, iCodeLigne));
    // No order is chained to start before now.
    if (f < m) f = m;
    // A ranked order starts at f, but f only moves forward when that order ends later. Following
    // orders therefore start no earlier than the latest end seen so far.
    if (go->Rang != 0) {
      CalculerOF(iCodeLigne, g, true, f);
      if (g->FinOF() > f) f = g->FinOF();
    } else if (go->Retassable() && (g->DebutOF() < f || bRetasser)) {
      d0 = g->DebutOF();
      CalculerOF(iCodeLigne, g, true, f);
      NoterRepositionnement("Déplacement2 : OF=%s : début %f => %f", g, iCodeLigne, d0);
      f = g->FinOF();
      bDeplace = true;
    } else {
      d0 = g->DebutOF();
      CalculerOF(iCodeLigne, g, true, g->DebutOF());
      NoterRepositionnement("Déplacement3 : OF=%s : début %f => %f", g, iCodeLigne, d0);
      f = g->FinOF();
    }
  }
  return bDeplace;
}

TPlanningMoteur::TVoisins TPlanningMoteur::Voisins(int iCodeLigne, const TBaseOF* Item) const {
  TVoisins v;
  const TOFOrdonne* ordre = iCodeLigne < 0 ? nullptr : FListeOF->Ordre(iCodeLigne);
  if (!ordre) return v;
  const int i = ordre->indexOf(const_cast<TBaseOF*>(Item));
  if (i < 0) return v;
  if (i > 0) v.Prec = ordre->at(i - 1);
  if (i + 1 < ordre->size()) v.Suiv = ordre->at(i + 1);
  return v;
}

// Stops recording, and drops the current level when no record carries it, so an action that moved
// nothing leaves no empty step to undo.
void TPlanningMoteur::FermerGroupe() {
  FMemo.Arreter();
  const auto& pos = FMemo.Positions();
  if (FMemo.Niveau() > 0 && (pos.isEmpty() || pos.last().Niveau != FMemo.Niveau()))
    FMemo.AbandonnerNiveau(FMemo.Niveau());
}

int TPlanningMoteur::PlanifierOF(TBaseOF* Item, int iCodeLigne, TDateTime dtDate) {
  // A ghost stands for its order: placing it places the order.
  if (Item && !Item->IsOFReel() && Item->GetOFReel()) Item = Item->GetOFReel();
  // During undo nothing is memorised, so the replay does not record itself.
  const bool bMemoriser = !FRestaurePosition;
  if (bMemoriser) {
    EcrireTrace(QString::fromUtf8("-Début mémorisation plannif"));
    FMemo.Commencer();
  }
  auto fermer = [&]() {
    if (bMemoriser) {
      EcrireTrace(QString::fromUtf8("-Fin mémorisation plannif"));
      FermerGroupe();
    }
  };
  const int l = iCodeLigne < 0 ? LigneAttente : iCodeLigne;
  int iResultat = rpSansOF;
  if (Item) {
    // rpRefuse is for an unknown line or an invalid date; rpSansOF is for a call without an item.
    if (!PlacementPossible(Item, l, dtDate)) {
      iResultat = rpRefuse;
    } else if (!AvantPlanificationAcceptee(Item->GetOFReel())) {
      // Refused by the application: the order stays where it was and nothing follows.
      Repeindre();
      fermer();
      return rpRefuse;
    } else {
      DeplacerOF(Item, l, dtDate);
      iResultat = rpPlanifie;
    }
  }
  fermer();
  if (OnChangementAffichage) OnChangementAffichage(this);
  return iResultat;
}

bool TPlanningMoteur::PlacementPossible(TBaseOF* Item, int iCodeLigne, TDateTime dtDate) const {
  if (iCodeLigne == LigneAttente) return true;  // the date is not used there
  if (!Ligne(iCodeLigne)) return false;
  if (DateHeure::DateValide(dtDate)) return true;
  MsgErreur(QString::fromUtf8("Plannification de l'OF \"%1\" sur la ligne \"%2\" refusée : la date "
                              "%3 n'est pas une date valide.")
                .arg(Item->GetOFReel()->NumeroOF, Ligne(iCodeLigne)->Nom, QString::number(dtDate)));
  return false;
}

bool TPlanningMoteur::AvantPlanificationAcceptee(TUnOF* xOF) {
  bool bPeutPlanifier = true;
  // Skipped during undo and inside another placement event; with no handler, the placement is
  // accepted.
  if (!FRestaurePosition && OnAvantPlanificationOF && !gGardeEvenements) {
    TGarde garde;
    OnAvantPlanificationOF(this, xOF, bPeutPlanifier);
  }
  return bPeutPlanifier;
}

void TPlanningMoteur::DeplacerOF(TBaseOF* Item, int iLigne, TDateTime dtDate) {
  TUnOF* of = Item->GetOFReel();
  MettreEtatPlanif(of, iLigne);
  OublierOFImageGlisser();
  const int iAncienne = Item->CodeLigne < 0 ? LigneAttente : Item->CodeLigne;
  const TDateTime dtDebutAvant = Item->DebutOF();
  if (!FRestaurePosition) AvantPlanification(Item, iLigne);
  // The old neighbours are read before the item is filed again and the new ones after, because
  // ClasserSurLigne changes both lists.
  const TVoisins anciens = Voisins(iAncienne, Item);
  ClasserSurLigne(Item, iAncienne, dtDebutAvant, iLigne, dtDate);
  const TVoisins nouveaux = Voisins(iLigne, Item);
  QuitterLigne(iAncienne, iLigne, anciens);
  EffacerMarqueDepot();
  if (iLigne == LigneAttente)
    RemettreEnAttente(Item, iAncienne, dtDate);
  else
    RecalculerSurLigne(Item, iLigne, dtDate, nouveaux);
  SetModifPlanning(true);
  if (!FRestaurePosition) NotifierPlanification(of, iAncienne, iLigne);
}

void TPlanningMoteur::MettreEtatPlanif(TUnOF* xOF, int iLigne) {
  // Waiting resets the state to not planned. Placing only raises not planned to planned, so an
  // order already under way keeps its state.
  if (iLigne == LigneAttente)
    xOF->EtatOF = eoPasPlannifie;
  else if (xOF->EtatOF == eoPasPlannifie)
    xOF->EtatOF = eoPlannifie;
}

void TPlanningMoteur::ClasserSurLigne(TBaseOF* Item, int iAncienne, TDateTime dtDebutAvant,
                                      int iLigne, TDateTime dtDate) {
  // The date is the start of production of an order not started; the preparation is taken
  // off once the predecessor on the new line is known.
  const TUnOF* of = Item->GetOFReel();
  if (of->EtatOF < eoEnPreparation) Item->SetDebutOF(dtDate);
  if (of->EtatOF < eoEnCours) Item->SetDebutProduction(Item->DebutOF());
  FListeOF->ChangerLigne(Item, iLigne);
  if (FMemo.Enregistrement()) {
    Enregistrer(Item, iAncienne, dtDebutAvant, iLigne);
    if (iAncienne == iLigne)
      EcrireTraceFormat("Déplacement : OF=%s : début %f => %f", Numero(Item).constData(),
                        dtDebutAvant, Item->DebutOF());
    else
      EcrireTraceFormat("Déplacement : OF=%s : ligne %d, début %f => ligne %d, début %f",
                        Numero(Item).constData(), iAncienne, dtDebutAvant, iLigne, Item->DebutOF());
  }
  // The waiting-zone scrolling is recomputed whenever that zone gains or loses an item.
  if (iLigne == LigneAttente || iAncienne == LigneAttente) AttenteCalculerDefilement();
}

// Leaving the waiting zone only repaints it. Leaving a line recomputes both former neighbours; a
// move within the same line stops there, and RecalculerSurLigne chains that line.
void TPlanningMoteur::QuitterLigne(int iAncienne, int iLigne, const TVoisins& anciens) {
  if (iAncienne == LigneAttente) {
    AttenteRepeindre();
    return;
  }
  if (anciens.Prec) RecalculerTempsUnOF(iAncienne, anciens.Prec->GetOFReel(), mrPrecedent);
  if (anciens.Suiv) RecalculerTempsUnOF(iAncienne, anciens.Suiv->GetOFReel(), mrSuivant);
  if (iLigne != iAncienne) {
    // The gap left behind closes up.
    if (anciens.Prec || anciens.Suiv) EnchainerLigne(iAncienne, false);
    RepeindreLigne(iAncienne);
  }
}

void TPlanningMoteur::RemettreEnAttente(TBaseOF* Item, int iAncienne, TDateTime dtDate) {
  Item->SetDebutOF(0);
  Item->SetDebutProduction(0);
  Item->SetFinProduction(0);
  Item->SetFinOF(0);
  ApresPlanification(Item, LigneAttente, dtDate);
  if (iAncienne != LigneAttente) AttenteRepeindre();
}

void TPlanningMoteur::RecalculerSurLigne(TBaseOF* Item, int iLigne, TDateTime dtDate,
                                         const TVoisins& voisins) {
  TUnOF* of = Item->GetOFReel();
  if (of->EtatOF < eoEnPreparation)
    Item->SetDebutOF(dtDate - DureePhase(DureePreparationOF(voisins.Prec, Item, iLigne)));
  if (voisins.Prec) RecalculerTempsUnOF(iLigne, voisins.Prec->GetOFReel(), mrPrecedent);
  RecalculerTempsUnOF(iLigne, of, mrDeplace);
  if (voisins.Suiv) RecalculerTempsUnOF(iLigne, voisins.Suiv->GetOFReel(), mrSuivant);
  ApresPlanification(Item, iLigne, dtDate);
  if (!FRestaurePosition) {
    // During undo the line is not chained here; AnnulerDerniereModif chains once, at the end.
    EnchainerLigne(iLigne, false);
    RepeindreLigne(iLigne);
  }
}

void TPlanningMoteur::NotifierPlanification(TUnOF* xOF, int iAncienne, int iLigne) {
  // OnPlanif fires unless the order goes from waiting to waiting.
  if (iAncienne == LigneAttente || iLigne == LigneAttente) AttenteOnPlanif();
  if (iAncienne != LigneAttente || iLigne != LigneAttente) {
    if (OnPlanif) OnPlanif(this);
  }
  TActionPlanif action = apRien;
  if (iLigne == LigneAttente) {
    // Unplanning fires even inside another event; the guard applies only to the planning event.
    if (OnDeplanificationOF) OnDeplanificationOF(this, xOF, iAncienne, action);
    if (action == apRecalculOF) RafraichirDisposition();
  } else if (OnPlanificationOF && !gGardeEvenements) {
    {
      TGarde garde;
      OnPlanificationOF(this, xOF, iAncienne, action);
    }
    // An answer of apRecalculOF from the handler chains and repaints the target line.
    if (action == apRecalculOF) {
      EnchainerLigne(iLigne, false);
      RepeindreLigne(iLigne);
    }
  }
  Repeindre();
}

int TPlanningMoteur::RetasserLignes(int iLigne, bool bDepuisMaintenant) {
  // iLigne is an index into FLignes. A negative value packs every line; an index past the last
  // line packs none.
  const int premier = iLigne < 0 ? 0 : iLigne;
  const int dernier = iLigne < 0 ? NbLigne() - 1 : std::min(iLigne, NbLigne() - 1);
  for (int i = premier; i <= dernier; ++i) {
    const int code = FLignes[i]->Code;
    TBaseOF* p = OFLigne(code, 0);
    if (!p) continue;
    TUnOF* po = p->GetOFReel();
    if (bDepuisMaintenant && po && po->Retassable()) {
      // The first order restarts from now; the chaining below carries it over the calendar.
      // Its former start is recorded first, or undo could not give it back.
      if (FMemo.Enregistrement() && p->DebutOF() != FMaintenant)
        Enregistrer(p, code, p->DebutOF(), code);
      // Production start is set to now plus the current preparation; EnchainerLigne then
      // recomputes both dates over the calendar.
      p->SetDebutProduction(FMaintenant + po->DureePreparation);
      p->SetDebutOF(FMaintenant);
    }
    const bool bDeplace = EnchainerLigne(code, true);
    // The change flag only rises: a line where nothing moved does not lower it.
    SetModifPlanning(bDeplace || FModifPlanning);
  }
  if (FPlageAuto) CalculerPlage();
  Repeindre();
  return 1;
}

int TPlanningMoteur::Retasser(int iLigne, bool bDepuisMaintenant) {
  FMemo.Commencer();
  EcrireTrace(QString::fromUtf8("-Début mémorisation plannif (retassage)"));
  RetasserLignes(iLigne, bDepuisMaintenant);
  FermerGroupe();
  EcrireTrace(QString::fromUtf8("-Fin mémorisation plannif (retassage)"));
  return 1;
}

// Packs without opening a memory group of its own, for use inside an action that already opened
// one.
int TPlanningMoteur::RetasserImbrique(int iLigne, bool bDepuisMaintenant) {
  return RetasserLignes(iLigne, bDepuisMaintenant);
}

bool TPlanningMoteur::RecalculerTempsLigne(int iCodeLigne) {
  if (iCodeLigne < 0) return false;
  const TOFOrdonne* ordre = FListeOF->Ordre(iCodeLigne);
  if (!ordre) return false;
  // Works on a copy of the list, so changes made to the line's list during recalculation do not
  // affect the walk.
  const TOFOrdonne copie = *ordre;
  for (TBaseOF* item : copie)
    if (item && item->GetOFReel()) RecalculerTempsUnOF(iCodeLigne, item->GetOFReel(), mrDeplace);
  return true;
}

bool TPlanningMoteur::CalculerPlage() {
  if (!FPlageAuto) return false;
  TDateTime debut = DateHeure::SansLimite;
  TDateTime fin = -1.0;
  for (const auto& l : FLignes) {
    TDateTime d, f;
    FListeOF->EtendueLigne(l->Code, d, f);
    // Lines without items report -1 and are skipped by the tests above 0.
    if (d > 0 && d < debut) debut = d;
    if (f > 0 && f > fin) fin = f;
  }
  // The range never reaches further than HorizonCalcul days from today.
  const TDateTime plafond = DateHeure::Aujourdhui() + TCalendrier::HorizonCalcul;
  if (fin > plafond) fin = plafond;
  const TDateTime ancienDebut = FPlageDebut, ancienneFin = FPlageFin;
  TDateTime nouvelleFin;
  if (debut < DateHeure::SansLimite && fin > 0) {
    // An hour of margin on each side, and at least a day in all. Example: items from 10.5 to 10.8
    // give 10.4583 to 11.4583. Items from 10 to 15 give 9.9583 to 15.0417.
    FPlageDebut = debut - 1.0 / 24;
    nouvelleFin = (fin - 1 >= FPlageDebut) ? fin + 1.0 / 24 : FPlageDebut + 1;
  } else {
    // An empty plan shows one day, starting two hours before now.
    FPlageDebut = DateHeure::Maintenant() - 1.0 / 12;
    nouvelleFin = FPlageDebut + 1;
  }
  SetPlageFin(nouvelleFin);
  return FPlageDebut != ancienDebut || FPlageFin != ancienneFin;
}

// Gives the working time from dtDebut to dtFin, less the working time taken by items overlapping
// that window. The dragged order is left out, since it is the one being placed. The loop stops at
// the first item starting at or after dtFin, since the line is sorted by start.
double TPlanningMoteur::DureeLibre(int iCodeLigne, TDateTime dtFin, TDateTime dtDebut) const {
  if (iCodeLigne < 0) return 0;
  const TUneLigne* ligne = Ligne(iCodeLigne);
  const TOFOrdonne* ordre = FListeOF->Ordre(iCodeLigne);
  if (!ligne || !ordre) return 0;
  const TCalendrier& cal = ligne->Calendrier();
  double t = cal.DureeTravail(dtDebut, dtFin);
  const TUnOF* glisse = FOFGlisse ? FOFGlisse->GetOFReel() : nullptr;
  for (const TBaseOF* item : *ordre) {
    if (!item) continue;
    if (item->DebutOF() >= dtFin) break;
    if (glisse && item->GetOFReel() == glisse) continue;
    if (item->FinOF() > dtDebut) {
      t -= cal.DureeTravail(std::max(dtDebut, item->DebutOF()), std::min(dtFin, item->FinOF()));
      // Once nothing is left the scan stops, and the result may be below 0.
      if (t <= 0) break;
    }
  }
  return t;
}

int TPlanningMoteur::ChercherOFBloquant(int iCodeLigne, TBaseOF*& Item, TDateTime dtDate) const {
  Item = nullptr;
  if (iCodeLigne < 0) return obAucun;
  const TOFOrdonne* ordre = FListeOF->Ordre(iCodeLigne);
  if (!ordre) return obAucun;
  for (TBaseOF* x : *ordre) {
    // Only items starting after dtDate count, and the first one in progress or locked decides the
    // answer.
    if (!x || x->DebutOF() <= dtDate) continue;
    const TUnOF* of = x->GetOFReel();
    if (!of) continue;
    if (of->EnCours()) {
      Item = x;
      return obEnCours;
    }
    if (of->Verrouille()) {
      Item = x;
      return obVerrouille;
    }
  }
  return obAucun;
}

bool TPlanningMoteur::PlacerOFDepose(TBaseOF* Item, int iCodeLigne, TDateTime dtDate) {
  if (!Item) return false;
  TUnOF* of = Item->GetOFReel();
  const TInterdiction interdiction = InterdictionGlisser(of, egDeposer, iCodeLigne, dtDate);
  if (interdiction != inAucune) {
    if (TraceActive())
      EcrireTrace(QStringLiteral("PlacerOFDepose : refusé (interdiction %1)").arg(int(interdiction)));
    AnnoncerInterdiction(interdiction, of);
    RefuserDepot(Item);
    return false;
  }
  FOFGlisse = Item;
  // The phases depend on the neighbours at the drop date: the preparation follows the item before,
  // and the finalisation precedes the item after.
  const TPhasesALaDate phases = PhasesALaDate(of, iCodeLigne, dtDate);
  TBaseOF* bloquant = nullptr;
  const int r = ChercherOFBloquant(iCodeLigne, bloquant, dtDate);
  bool bAccepte = true;
  if (r == obEnCours) {
    bAccepte = false;
    MessageBip(QString::fromUtf8("Impossible de plannifier un OF avant un OF vérrouillé (en cours)\r\n"
                                 "Remarque : OF verrouillé = %1")
                   .arg(bloquant->GetOFReel()->NumeroOF));
  } else if (r == obVerrouille && bloquant) {
    // Production plus finalisation must fit in the free working time before the locked order;
    // otherwise the user confirms that it will be pushed later. Preparation is not counted here.
    if (of->DureeProduction() + phases.Finalisation > DureeLibre(iCodeLigne, bloquant->DebutOF(), dtDate))
      bAccepte = MsgConfirmation(
          QString::fromUtf8("Vous essayer de plannifier un OF avant un OF verrouillé (\"%1\"), et "
                            "l'OF verrouillé va être déplacé dans le futur. Plannifier quand même "
                            "cet OF ?")
              .arg(bloquant->GetOFReel()->NumeroOF));
  }
  if (!bAccepte) {
    RefuserDepot(Item);
    return false;
  }
  // Only now does the order change: the drag showed these phases on its preview alone.
  of->DureePreparation = phases.Preparation;
  of->DureeFinalisation = phases.Finalisation;
  PlanifierOF(Item, iCodeLigne, dtDate);
  OublierOFImageGlisser();
  if (FPlageAuto) CalculerPlage();
  return true;
}

void TPlanningMoteur::RefuserDepot(TBaseOF* Item) {
  OublierOFImageGlisser();
  if (Item->CodeLigne >= 0)
    RepeindreLigne(Item->CodeLigne);
  else
    AttenteRepeindre();
}

TInterdiction TPlanningMoteur::InterdictionGlisser(TUnOF* xOF, TEtapeGlisser iEtape, int iCodeLigne,
                                                   TDateTime dtDate) {
  // Checks go from the most general to the most specific, and the first that fails gives the
  // reason.
  if (!xOF) return inSansOF;
  if (FLectureSeule && !FSimulation) return inLectureSeule;
  if (xOF->Verrouille()) return inVerrouille;
  const bool bEnAttente = xOF->CodeLigne < 0;
  const bool bVersAttente = iEtape == egDeposer && iCodeLigne == LigneAttente;
  // A waiting order may go back to waiting even when it is not validated, but leaving the waiting
  // zone needs validation.
  if (bEnAttente && !bVersAttente && !xOF->Valide) return inNonValide;
  if (iEtape == egCommencer) {
    if (!PeutPlanifierOF(xOF)) return inOFRefuse;
    // Last: it may ask the database for the right to plan, and take it.
    if (!PeutCommencerPlanif()) return inDroitRefuse;
    return inAucune;
  }
  if (bVersAttente) return PeutDeplanifier(xOF) ? inAucune : inDeplanificationRefusee;
  if (!Ligne(iCodeLigne)) return inLigneInconnue;
  if (!PeutPlanifierSurLigne(xOF, iCodeLigne, dtDate)) return inLigneRefusee;
  return inAucune;
}

bool TPlanningMoteur::AnnoncerInterdiction(TInterdiction iRaison, TUnOF* xOF) {
  // InterdictionAnnoncee decides whether this reason is shown at all.
  if (!InterdictionAnnoncee(iRaison)) return false;
  QString message;
  MessageInterdiction(iRaison, xOF, message);
  MessageBip(message);
  return true;
}

TPlanningMoteur::TPhasesALaDate TPlanningMoteur::PhasesALaDate(TUnOF* xOF, int iCodeLigne,
                                                                TDateTime dtDate) {
  TPhasesALaDate phases;
  if (!xOF || iCodeLigne < 0) return phases;
  TBaseOF* suivant = nullptr;
  phases.Precedent = FListeOF->OFAvantDate(iCodeLigne, xOF, dtDate, suivant);
  // The lookup gives the same item as both when there is nothing after it.
  if (phases.Precedent == suivant) suivant = nullptr;
  phases.Preparation = DureePreparationOF(phases.Precedent, xOF, iCodeLigne);
  phases.Finalisation = DureeFinalisationOF(xOF, suivant, iCodeLigne);
  return phases;
}

bool TPlanningMoteur::PeutCommencerPlanif() {
  bool bPeutPlanifier = true;
  // Asked only while no change is yet under way and outside simulation; once FModifPlanning is
  // true, there is no further check.
  if (!FModifPlanning && !FSimulation) {
    if (OnTestPeutCommencerPlanif) OnTestPeutCommencerPlanif(this, bPeutPlanifier);
    if (bPeutPlanifier) SetModifPlanning(true);
  }
  return bPeutPlanifier;
}

void TPlanningMoteur::MessageInterdiction(int iCode, TUnOF* xOF, QString& chMessage) {
  switch (iCode) {
    case inLectureSeule: chMessage = QStringLiteral("Plannification interdite : en lecture seule"); break;
    case inVerrouille: chMessage = QString::fromUtf8("Plannification interdite : cet OF est verrouillé"); break;
    case inNonValide: chMessage = QString::fromUtf8("Plannification interdite : cet OF n'est pas validé"); break;
    default: chMessage = QStringLiteral("Plannification interdite"); break;
  }
  // The handler receives the default text and may replace it.
  if (OnMessageErreur) OnMessageErreur(this, xOF, iCode, chMessage);
}

bool TPlanningMoteur::PeutPlanifierSurLigne(TUnOF* xOF, int iCodeLigne, TDateTime dtDate) {
  // This base rule depends only on read-only mode and simulation, whatever the order, line or
  // date.
  return !FLectureSeule || FSimulation;
}

TColor TPlanningMoteur::CouleurCadre(TBaseOF* Item) {
  return Item ? Item->CouleurCadreOF() : clNone;
}

TColor TPlanningMoteur::CouleurCadreClos(TBaseOF* Item) {
  return Item ? Item->CouleurCadreOFClos() : clNone;
}

int TPlanningMoteur::ComparerAttente(TBaseOF* A, TBaseOF* B) {
  const bool ra = A && A->IsOFReel();
  const bool rb = B && B->IsOFReel();
  // Ghosts and null entries sort after real orders and compare equal among themselves.
  if (!ra || !rb) {
    if (!ra && !rb) return 0;
    return ra ? -1 : 1;
  }
  const TUnOF* oa = A->GetOFReel();
  const TUnOF* ob = B->GetOFReel();
  auto signe = [](auto x, auto y) { return (x > y) - (x < y); };
  int c = 0;
  // Key 0 sorts by number. Key 1 sorts by product reference, then number. Key 2 sorts by quantity,
  // then number. Any other key uses only CleOF, which also breaks the remaining ties for every
  // key.
  switch (TriAttente()) {
    case 0: c = QString::compare(oa->NumeroOF, ob->NumeroOF); break;
    case 1:
      c = QString::compare(oa->RefProduit, ob->RefProduit);
      if (c == 0) c = QString::compare(oa->NumeroOF, ob->NumeroOF);
      break;
    case 2:
      c = signe(A->Quantite(), B->Quantite());
      if (c == 0) c = QString::compare(oa->NumeroOF, ob->NumeroOF);
      break;
    default: break;
  }
  if (c == 0) c = signe(oa->CleOF, ob->CleOF);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Undo -----------------------------------------------------------------------------------

bool TPlanningMoteur::AnnulerDerniereModif() {
  if (!PeutAnnuler()) return false;
  QString description;
  FMemo.Decrire(description);
  if (!MsgConfirmation(QString::fromUtf8("Dernier déplacement :\n\r%1\n\r\n\rAnnuler les dernières "
                                         "modifications (%2) ?")
                           .arg(description, QString::number(FMemo.Niveau()))))
    return false;
  bool bResultat = false;
  // FRestaurePosition is set for the whole replay and lowered on both ways out.
  FRestaurePosition = true;
  try {
    const int niveau = FMemo.Niveau();
    TMemoPosition pos;
    bool bPris = false;
    int ligneAvant = LigneAttente;
    // Each record of the last level is taken off in turn, and its order is put back on its former
    // line at its former start. A record whose order no longer exists is only dropped.
    while (FMemo.Depiler(niveau, true, pos)) {
      bResultat = true;
      bPris = true;
      ligneAvant = pos.LigneAvant;
      if (TUnOF* of = FListeOF->OFParCodeInterne(pos.CodeInterne)) {
        PlanifierOF(of, pos.LigneAvant, pos.DebutAvant);
        // The order is recomputed from the recorded start itself, because RecalculerSurLigne had
        // moved the start back by the preparation.
        if (pos.LigneAvant >= 0) CalculerOF(pos.LigneAvant, of, true, pos.DebutAvant);
      }
    }
    // Only the line of the last record taken is chained; a waiting line makes EnchainerLigne
    // return at once.
    if (bPris) EnchainerLigne(ligneAvant, false);
    // Any records left at that level are dropped.
    FMemo.AbandonnerNiveau(niveau);
    AttenteOnPlanif();
    if (OnPlanif) OnPlanif(this);
    AttenteRepeindre();
    Repeindre();
    FRestaurePosition = false;
  } catch (...) {
    AttenteRepeindre();
    Repeindre();
    FRestaurePosition = false;
    throw;
  }
  return bResultat;
}
