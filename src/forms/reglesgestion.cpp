/*
 * Keeps a bar's rules in two flag sets, the actions the dataset may do and the buttons shown, so
 * that a removed action also hides its buttons. It also keeps a snapshot of both sets taken on
 * entering read-only, the kind of edit in progress and a retry count for locked posts. EtatDuJeu
 * and EtatEffectif turn a dataset's flags into a state; BoutonsActifs and Fleches turn that state
 * into enabled buttons. A post is framed by DebutPost, then ReprendrePost on failure or FinPost on
 * success.
 */
#include "forms/reglesgestion.h"

const QString TReglesGestion::RefusAjout =
    QStringLiteral("Vous n'avez pas la permission de créer des enregistrements.");
const QString TReglesGestion::RefusModif =
    QStringLiteral("Vous n'avez pas la permission de modifier des enregistrements.");
const QString TReglesGestion::RefusSuppression =
    QStringLiteral("Vous n'avez pas la permission de supprimer des enregistrements.");
const QString TReglesGestion::RefusModifAuto = QStringLiteral(
    "Pour modifier les données, cliquez sur le bouton Modifier.\r\n"
    "Pour ajouter des données, cliquez sur le bouton Ajouter.");

// ---- Rights and visible buttons ---------------------------------------------------------

void TReglesGestion::SetActionsPossibles(TActionsPossibles a) {
  // Re-applying the current buttons hides those of the removed actions. A button hidden this way
  // is not shown again when its action is given back, which is why callers set the buttons after
  // the actions.
  FActions = a;
  SetTouchesVisibles(FTouches);
}

void TReglesGestion::SetTouchesVisibles(TTouchesVisibles t) {
  FTouches = t;
  // Without apAjout the duplicate button goes too, since a duplication is an insert.
  if (!FActions.testFlag(apAjout)) FTouches &= ~TTouchesVisibles(tvAjout | tvDuplication);
  if (!FActions.testFlag(apModification)) FTouches &= ~TTouchesVisibles(tvModification);
  if (!FActions.testFlag(apSuppression)) FTouches &= ~TTouchesVisibles(tvSuppression);
}

void TReglesGestion::ChangerTouches(TTouchesVisibles t, bool b) {
  if (b) FTouches |= t;
  else FTouches &= ~t;
}

void TReglesGestion::SetAjoutPossible(bool b) {
  FActions.setFlag(apAjout, b);
  ChangerTouches(tvAjout, b);
}

void TReglesGestion::SetModifPossible(bool b) {
  FActions.setFlag(apModification, b);
  // The duplicate button is shown or hidden with the modify one; DuplicationPossible still also
  // needs apAjout.
  ChangerTouches(tvModification | tvDuplication, b);
}

void TReglesGestion::SetSupprPossible(bool b) {
  FActions.setFlag(apSuppression, b);
  ChangerTouches(tvSuppression, b);
}

bool TReglesGestion::SetLectureSeule(bool b, bool bEnModification) {
  if (bEnModification) return false;
  // Already read-only means no action left, which includes a bar whose rights removed every
  // action; no snapshot is taken then.
  if (b && LectureSeule()) return false;
  if (b) {
    // The set of before is kept only once: rights changed while read-only do not replace it.
    if (!FCopieDroits) FCopieDroits = std::make_pair(FActions, FTouches);
    // Only the four editing buttons are hidden; the arrows, validate/cancel and refresh keep their
    // visibility.
    FTouches &= ~TTouchesVisibles(tvAjout | tvModification | tvSuppression | tvDuplication);
    FActions = {};
  } else if (FCopieDroits) {
    FActions = FCopieDroits->first;
    FTouches = FCopieDroits->second;
    FCopieDroits.reset();
  }
  return true;
}

// ---- States -----------------------------------------------------------------------------

TTypeEtat TReglesGestion::EtatDuJeu(const TEtatDonnees& d) {
  if (!d.bActif) return teGrise;
  if (d.bInsertion) return teAjout;
  if (d.bEdition) return teModif;
  if (d.bVide) return teVide;
  return teDeplacement;
}

TTypeEtat TReglesGestion::EtatEffectif(TTypeEtat etat, const TEtatDonnees& d) {
  if (!d.bActif) return teGrise;
  // A dataset at both ends at once is shown as empty, unless a row is being modified or added.
  if (etat != teModif && etat != teAjout && d.bDebut && d.bFin) return teVide;
  return etat;
}

std::array<bool, NbBoutonsGestion> TReglesGestion::BoutonsActifs(TTypeEtat s) const {
  // Value-initialised to all false, so a read-only bar only gets the refresh button below.
  std::array<bool, NbBoutonsGestion> actifs{};
  if (!LectureSeule()) {
    switch (s) {
      case teVide:
        actifs[ibAjouter] = FTouches.testFlag(tvAjout);
        break;
      case teDeplacement:
        actifs[ibAjouter] = FTouches.testFlag(tvAjout);
        actifs[ibSupprimer] = FTouches.testFlag(tvSuppression);
        actifs[ibModifier] = true;
        actifs[ibDupliquer] = DuplicationPossible();
        break;
      case teModif:
      case teAjout:
        actifs[ibValider] = actifs[ibAnnuler] = true;
        break;
      case teGrise:
      case teSuppression:
        break;
    }
  }
  // Set outside the read-only test: a read-only bar can still refresh when empty or browsing.
  actifs[ibRaffraichir] = s == teVide || s == teDeplacement;
  return actifs;
}

std::pair<bool, bool> TReglesGestion::Fleches(const TEtatDonnees& d, TTypeEtat etat, bool bTousGriserSiModif) {
  if (!d.bActif) return {false, false};
  // The arrows only count as browsing when no insert or edit is under way and the bar shows
  // teDeplacement.
  const bool bNavigation = !d.bInsertion && !d.bEdition && etat == teDeplacement;
  if (bTousGriserSiModif && !bNavigation) return {false, false};
  return {!d.bDebut, !d.bFin};
}

// ---- The edit in progress ---------------------------------------------------------------

void TReglesGestion::DemandeDuplication(bool b) {
  // Anything other than a duplication turns a pending one into a plain insert, and modifications
  // and inserts are left as they are. So after a duplicated row is posted, Edition is edAjout and
  // ModeInsertion stays true.
  if (b) FEdition = TEdition::edDuplication;
  else if (FEdition == TEdition::edDuplication) FEdition = TEdition::edAjout;
}

void TReglesGestion::DebutInsertion() {
  // An insert that follows DemandeDuplication(true) stays a duplication.
  if (FEdition != TEdition::edDuplication) FEdition = TEdition::edAjout;
}

void TReglesGestion::DebutModification() { FEdition = TEdition::edModification; }

void TReglesGestion::FinEdition() { DemandeDuplication(false); }

// ---- Refusals ---------------------------------------------------------------------------

std::optional<QString> TReglesGestion::RefusInsertion() const {
  if (!FActions.testFlag(apAjout)) return RefusAjout;
  return std::nullopt;
}

std::optional<QString> TReglesGestion::RefusEdition() const {
  if (!FActions.testFlag(apModification)) return RefusModif;
  return std::nullopt;
}

std::optional<QString> TReglesGestion::RefusModificationAuto(bool bParBouton, bool bModifAuto) {
  if (!bParBouton && !bModifAuto) return RefusModifAuto;
  return std::nullopt;
}

std::optional<QString> TReglesGestion::RefusEffacement() const {
  if (!FActions.testFlag(apSuppression)) return RefusSuppression;
  return std::nullopt;
}

// ---- A post that meets a lock -----------------------------------------------------------

void TReglesGestion::DebutPost() { FNbRepetitions = 0; }

bool TReglesGestion::ReprendrePost(bool bVerrou, bool bRepeterPost, bool bSurRepeter) {
  // FNbRepetitions goes from 0 to 1 to 2 over two retries. On the third failure the test fails and
  // FinPost runs, so a post is retried at most twice, with its checks off.
  if (bRepeterPost && FNbRepetitions < 2 && bVerrou && bSurRepeter) {
    FControlesPost = false;
    ++FNbRepetitions;
    return true;
  }
  // Any failure that is not retried resets the count and turns the checks back on for the next
  // post.
  FinPost();
  return false;
}

void TReglesGestion::FinPost() {
  FControlesPost = true;
  FNbRepetitions = 0;
}
