/*
 * Keeps every item of the planning, orders and their ghosts, in one owning list indexed by an
 * internal code, and files each into the ordered list of its line or of the waiting zone. Ajouter
 * registers an item and files it through ChangerLigne, which also builds the ghosts an order
 * spreads over the following lines. Retirer and RetirerVirtuels undo both the registration and the
 * filing, and delete what they remove. The FMiseAJour flag, raised by TMiseAJour for the span of
 * Ajouter and Retirer, makes ChangerLigne treat the item as filed nowhere yet. Line lists are
 * sorted by start date, and the waiting zone by the comparison the planning supplies.
 */
#include "planning/core/listeof.h"

#include <algorithm>

#include "planning/core/planningmoteur.h"

namespace {

// Line order: by start, equal starts by sub-row; empty entries last.
bool AvantDansLigne(const TBaseOF* a, const TBaseOF* b) {
  // A null entry sorts after any real one. The result is true only when a is set and b is null, so
  // two nulls compare equal and stay in place.
  if (!a || !b) return a && !b;
  const TDateTime da = a->DebutOF(), db = b->DebutOF();
  if (da != db) return da < db;
  // Equal starts fall back to the Rang of the underlying order, and an entry without an order
  // counts as rank 0. Because stable_sort is used, entries with the same rank as well keep their
  // present order.
  const TUnOF* oa = a->GetOFReel();
  const TUnOF* ob = b->GetOFReel();
  return (oa ? oa->Rang : 0) < (ob ? ob->Rang : 0);
}

// The flag that marks a first filing while an item is registered or removed.
class TMiseAJour {
 public:
  // Raises the flag for its own lifetime and lowers it on exit, even when an exception leaves. The
  // destructor always sets false; it does not restore the earlier value.
  explicit TMiseAJour(bool& b) : FFlag(b) { FFlag = true; }
  ~TMiseAJour() { FFlag = false; }

 private:
  bool& FFlag;
};

}  // namespace

TListeOF::TListeOF(TPlanningMoteur* xPlanning) : FPlanning(xPlanning) {}

// Deletes every registered item, orders and ghosts alike. It then clears the planning's drag and
// link pointers, which could still name one of them.
TListeOF::~TListeOF() {
  qDeleteAll(FItems);
  if (FPlanning) {
    FPlanning->FOFLiaisons = nullptr;
    FPlanning->FOFGlisse = nullptr;
  }
}

TOFOrdonne* TListeOF::Ordre(int iCodeLigne) const {
  // The waiting zone is a member and not in the code map. The const_cast gives callers the same
  // writable access they get for a line.
  if (iCodeLigne == LigneAttente) return const_cast<TOFOrdonne*>(&FAttente);
  return FLignesParCode.value(iCodeLigne, nullptr);
}

int TListeOF::CodeLigneRang(int i) const {
  // Gives -1 for an index out of range.
  return (i >= 0 && i < NbLigne()) ? FLignes[i]->Code : -1;
}

void TListeOF::AjouterLigne(int iCodeLigne) {
  // A code that is already known keeps its existing list, so a second add changes nothing.
  if (FLignesParCode.contains(iCodeLigne)) return;
  FLignes.push_back(std::make_unique<TOFOrdonne>(iCodeLigne));
  FLignesParCode.insert(iCodeLigne, FLignes.back().get());
}

void TListeOF::SupprimerLigne(int iCodeLigne) {
  TOFOrdonne* ordre = FLignesParCode.value(iCodeLigne, nullptr);
  if (!ordre) return;
  // The items of a removed line must not point at a line that no longer exists: ghosts
  // standing there go away, orders go back to the waiting zone.
  const TOFOrdonne copie = *ordre;
  for (TBaseOF* item : copie) {
    // An entry of the copy may already be gone: moving an order deletes its ghosts, and one of
    // them may come later in the copy.
    if (!item || !FItems.contains(item)) continue;
    if (item->IsOFReel())
      ChangerLigne(item, LigneAttente);
    else
      Retirer(item, true);
  }
  FLignesParCode.remove(iCodeLigne);
  FLignes.erase(std::find_if(FLignes.begin(), FLignes.end(),
                             [ordre](const auto& p) { return p.get() == ordre; }));
}

void TListeOF::Enregistrer(TBaseOF* xOF) {
  FItems.append(xOF);
  // Internal codes come from a counter that only grows and is not reset by ViderOF, so within one
  // list a code is never handed out twice.
  xOF->FCodeInterne = FCodeSuivant++;
  FParCode.insert(xOF->FCodeInterne, xOF);
  // FNbVirtuels counts ghosts, so that RetirerVirtuels and ChangerLigne can skip their scans when
  // there are none.
  if (!xOF->IsOFReel()) ++FNbVirtuels;
}

void TListeOF::Ajouter(TBaseOF* xOF, int iCodeLigne) {
  if (!xOF) return;
  // Both codes are set before filing. ChangerLigne, running under the update flag, then files the
  // order on iCodeLigne without taking it out of any list.
  xOF->CodeLigne = iCodeLigne;
  xOF->PlanifLigne = iCodeLigne;
  TMiseAJour maj(FMiseAJour);
  Enregistrer(xOF);
  // A ghost added directly is only registered and goes into no line list.
  if (xOF->IsOFReel()) ChangerLigne(xOF, iCodeLigne);
}

void TListeOF::RetirerDeSonOrdre(TBaseOF* xOF) {
  // A negative code means the waiting zone. An unknown line code removes nothing.
  TOFOrdonne* ordre = xOF->CodeLigne < 0 ? &FAttente : FLignesParCode.value(xOF->CodeLigne, nullptr);
  if (ordre) ordre->removeOne(xOF);
}

void TListeOF::ChangerLigne(TBaseOF* xOF, int iCode) {
  if (!xOF) return;
  TUnOF* of = xOF->GetOFReel();
  // Moving a ghost moves its order (which brings its ghosts along).
  if (!xOF->IsOFReel()) {
    // A ghost without an order cannot be moved.
    if (!of) return;
    xOF = of;
  }
  // Under the update flag the item is filed even when its code already equals iCode, since it
  // stands in no list yet. Outside the flag, only a real change of line takes this branch.
  if (FMiseAJour || iCode != xOF->CodeLigne) {
    if (!FMiseAJour) {
      // The planning is told first. The order's ghosts are then deleted and the item leaves its
      // old list; the ghosts are rebuilt below for the new line.
      FPlanning->AvantChangementLigne(xOF, iCode);
      if (of) RetirerVirtuels(of);
      RetirerDeSonOrdre(xOF);
    }
    // The waiting zone, or a line that does not exist: the item waits rather than pointing
    // at nothing.
    TOFOrdonne* ordre = iCode < 0 ? nullptr : FLignesParCode.value(iCode, nullptr);
    if (!ordre) {
      xOF->CodeLigne = LigneAttente;
      xOF->PlanifLigne = LigneAttente;
      // An order sent to the waiting zone is no longer planned, and its ghosts, deleted above, are
      // not recreated.
      if (of && xOF->IsOFReel()) of->FPlanifie = false;
      FAttente.append(xOF);
      TrierAttente();
      return;
    }
    xOF->CodeLigne = iCode;
    xOF->PlanifLigne = iCode;
    if (of && xOF->IsOFReel()) of->FPlanifie = true;
    ordre->append(xOF);
    // During preparation, lines are filled in bulk without sorting; SetPreparation(false) sorts
    // each of them once.
    if (!FPlanning->Preparation()) TrierLigne(*ordre);
    // Ghosts on the following lines, wrapping from the last line to the first.
    if (of && xOF->IsOFReel() && of->NbLignesSup > 0 && NbLigne() > 0) {
      // rang ends on the line of iCode. Ghosts go on the NbLignesSup lines after it in FLignes
      // order, wrapping at the end. Example: with lines A, B and C, an order on C with NbLignesSup
      // 2 gets ghosts on A and B. With NbLignesSup 3, C itself gets a ghost too.
      int rang = 0;
      while (rang < NbLigne() && FLignes[rang]->Code != iCode) ++rang;
      for (int k = 0; k < of->NbLignesSup; ++k) {
        rang = (rang + 1) % NbLigne();
        TOFOrdonne* autre = FLignes[rang].get();
        TUnOFVirtuel* v = FPlanning->CreerOFVirtuel();
        v->OF = of;
        v->CodeLigne = autre->Code;
        v->PlanifLigne = autre->Code;
        Enregistrer(v);
        autre->append(v);
        TrierLigne(*autre);
      }
    }
    return;
  }
  // Same line: only the order changes.
  FPlanning->AvantChangementLigne(xOF, iCode);
  if (iCode == LigneAttente) {
    TrierAttente();
    return;
  }
  if (TOFOrdonne* ordre = FLignesParCode.value(iCode, nullptr)) TrierLigne(*ordre);
  // Ghosts share their order's dates, so the lines they stand on are sorted again as well.
  // FNbVirtuels spares this scan when there are no ghosts.
  if (FNbVirtuels > 0 && of) {
    for (TBaseOF* item : FItems)
      if (!item->IsOFReel() && item->GetOFReel() == of) TrierLigne(item->CodeLigne);
  }
}

void TListeOF::RetirerVirtuels(const TUnOF* xOF) {
  if (FNbVirtuels == 0 || !xOF) return;
  // The scan runs backwards so that removeAt keeps the indexes still to visit valid.
  for (int i = FItems.size() - 1; i >= 0; --i) {
    TBaseOF* item = FItems[i];
    if (item->IsOFReel() || item->GetOFReel() != xOF) continue;
    RetirerDeSonOrdre(item);
    FItems.removeAt(i);
    // The ghost is taken off its line, unregistered and deleted; the order itself is left
    // untouched.
    FParCode.remove(item->CodeInterne());
    --FNbVirtuels;
    delete item;
  }
}

void TListeOF::Retirer(TBaseOF* xOF, bool bDetruire) {
  // Items not registered here are ignored, so a second call for the same item does nothing.
  if (!xOF || !FItems.contains(xOF)) return;
  TMiseAJour maj(FMiseAJour);
  if (xOF->CodeLigne < 0) {
    FAttente.removeOne(xOF);
  } else {
    // Removing an order from a line also deletes its ghosts, whatever bDetruire says.
    if (xOF->IsOFReel()) RetirerVirtuels(xOF->GetOFReel());
    RetirerDeSonOrdre(xOF);
  }
  FItems.removeOne(xOF);
  FParCode.remove(xOF->CodeInterne());
  if (!xOF->IsOFReel()) --FNbVirtuels;
  // The planning's drag and link pointers are cleared when they name this item, whether or not it
  // is deleted.
  if (FPlanning->FOFGlisse == xOF) FPlanning->FOFGlisse = nullptr;
  if (FPlanning->FOFLiaisons == xOF) FPlanning->FOFLiaisons = nullptr;
  if (bDetruire) delete xOF;
}

// Deletes every item but keeps the lines and their lists, which are left empty.
void TListeOF::ViderOF() {
  FPlanning->FOFGlisse = nullptr;
  FPlanning->FOFLiaisons = nullptr;
  qDeleteAll(FItems);
  FItems.clear();
  FParCode.clear();
  FNbVirtuels = 0;
  FAttente.clear();
  for (auto& l : FLignes) l->clear();
}

TUnOF* TListeOF::OFParCodeInterne(int iCodeInterne) const {
  TBaseOF* item = FParCode.value(iCodeInterne, nullptr);
  // A ghost's code gives its order.
  return item ? item->GetOFReel() : nullptr;
}

TBaseOF* TListeOF::ChercherOF(int iCleOF) const {
  for (TBaseOF* item : FItems) {
    const TUnOF* of = item->GetOFReel();
    // The first registered item whose order carries the key is returned; a ghost answers for its
    // order as well.
    if (of && of->CleOF == iCleOF) return item;
  }
  return nullptr;
}

TBaseOF* TListeOF::OFALaDate(int iCodeLigne, int iRang, const TBaseOF* xExclu,
                             TDateTime dtDate) const {
  // An item matches only when it covers dtDate, both ends included, and its order has rank iRang.
  // The first match in line order wins.
  if (iCodeLigne < 0) return nullptr;
  const TOFOrdonne* ordre = Ordre(iCodeLigne);
  if (!ordre) return nullptr;
  for (TBaseOF* item : *ordre) {
    if (!item || item == xExclu) continue;
    const TUnOF* of = item->GetOFReel();
    if (item->DebutOF() <= dtDate && dtDate <= item->FinOF() && of && of->Rang == iRang)
      return item;
  }
  return nullptr;
}

TBaseOF* TListeOF::OFAvantDate(int iCodeLigne, const TBaseOF* xExclu, TDateTime dtDate,
                               TBaseOF*& xSuivant) const {
  if (iCodeLigne < 0) return nullptr;
  const TOFOrdonne* ordre = Ordre(iCodeLigne);
  // For a negative code, xSuivant is left as the caller passed it.
  xSuivant = nullptr;
  if (!ordre) return nullptr;
  TBaseOF* resultat = nullptr;
  const int n = ordre->size();
  int i = 0;
  // The scan keeps the last item starting at or before dtDate. It stops at the first item that
  // covers the date or starts after it. Example: with items [1,2] and [3,4] and date 2.5, the
  // first is kept and the scan breaks on the second, which becomes the next item.
  for (; i < n; ++i) {
    TBaseOF* item = ordre->at(i);
    if (!item || item == xExclu) continue;
    if (item->DebutOF() > dtDate) break;
    resultat = item;
    if (item->FinOF() >= dtDate) break;  // covers the date
  }
  if (i >= n) return resultat;  // the scan passed the end: no next item
  // i stands on the item that stopped the scan. It is skipped when it is the result, because it
  // covers the date, and the excluded item is stepped over once.
  int j = i;
  if (ordre->at(j) == resultat) ++j;
  if (j < n && ordre->at(j) == xExclu) ++j;
  xSuivant = j < n ? ordre->at(j) : nullptr;
  return resultat;
}

void TListeOF::EtendueLigne(int iCodeLigne, TDateTime& dtDebut, TDateTime& dtFin) const {
  // Both dates are -1 when the line is unknown or empty; CalculerPlage skips values that are not
  // above 0.
  dtDebut = -1.0;
  dtFin = -1.0;
  if (iCodeLigne < 0) return;
  const TOFOrdonne* ordre = Ordre(iCodeLigne);
  if (!ordre) return;
  bool premier = true;
  for (const TBaseOF* item : *ordre) {
    if (!item) continue;
    if (premier || item->DebutOF() < dtDebut) dtDebut = item->DebutOF();
    if (premier || item->FinOF() > dtFin) dtFin = item->FinOF();
    premier = false;
  }
}

int TListeOF::ProchainRang(int iCodeLigne) const {
  // A negative code gives rank 0. Otherwise the result is one above the highest rank on the line,
  // so an empty line gives 1.
  if (iCodeLigne < 0) return 0;
  const TOFOrdonne* ordre = Ordre(iCodeLigne);
  int rangMax = 0;
  if (ordre)
    for (const TBaseOF* item : *ordre)
      if (item && item->GetOFReel()) rangMax = std::max(rangMax, item->GetOFReel()->Rang);
  return rangMax + 1;
}

void TListeOF::SetTriAttente(int iTri) {
  // Setting the same key again does not sort.
  if (iTri == FTriAttente) return;
  FTriAttente = iTri;
  TrierAttente();
}

void TListeOF::TrierAttente() {
  // A negative key leaves the waiting zone in the order items arrived.
  if (FTriAttente < 0 || FAttente.size() < 2) return;
  TriRapide(0, FAttente.size() - 1);
}

// Quicksort with the middle element as pivot and Hoare's partition; recursion on the left
// part, iteration on the right part.
void TListeOF::TriRapide(int iGauche, int iDroite) {
  while (iGauche < iDroite) {
    int i = iGauche, j = iDroite;
    // The pivot is held as a pointer, so the swaps below cannot change what it compares against.
    TBaseOF* pivot = FAttente[(iGauche + iDroite) / 2];
    do {
      while (FPlanning->ComparerAttente(FAttente[i], pivot) < 0) ++i;
      while (FPlanning->ComparerAttente(FAttente[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(FAttente[i], FAttente[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (iGauche < j) TriRapide(iGauche, j);
    iGauche = i;
  }
}

void TListeOF::TrierLigne(TOFOrdonne& ordre) {
  // Items that AvantDansLigne finds equal keep their present order.
  std::stable_sort(ordre.begin(), ordre.end(), AvantDansLigne);
}

void TListeOF::TrierLigne(int iCodeLigne) {
  if (iCodeLigne < 0) return;
  if (TOFOrdonne* ordre = FLignesParCode.value(iCodeLigne, nullptr)) TrierLigne(*ordre);
}
