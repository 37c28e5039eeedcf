/*
 * Applies access rights to a record-management bar and reloads datasets through their bar.
 * AppliqueDroitsFiche first puts back the bar's design-time actions and buttons, which are cached
 * on its first call. It then takes away what the screen's rights deny, clears the matching
 * statements of a closed updatable dataset and sets the print buttons of a frame. DroitsSurGestion
 * narrows a bar from the rights on a relation instead, without the cache. RafraichitSiBesoin
 * refreshes through the bar found on the dataset's window, or else reopens the dataset on its
 * first field's value.
 */
#include "forms/outilsgestion.h"

#include <QHash>
#include <QPointer>

#include "base/messages.h"
#include "controls/btnimprimerfleche.h"
#include "data/outilsjeux.h"
#include "fb/jeumodifiable.h"
#include "forms/dbgestion2.h"

namespace {

// What a bar allowed before the first rights were applied to it.
struct TReglagesConception {
  TActionsPossibles actions;
  TTouchesVisibles touches;
};

// A function-local static, so the map exists from its first use; it is keyed by the bar's address
// and holds one entry per bar.
QHash<const TDBGestion2*, TReglagesConception>& CopiesConception() {
  static QHash<const TDBGestion2*, TReglagesConception> copies;
  return copies;
}

// Restoring on every later call makes rights start from the design-time set instead of piling up.
// For example, a first call without dfSuppression removes delete, and a later call with
// dfSuppression gets delete back.
void RestaureOuRetientConception(TDBGestion2* xBarre) {
  auto& copies = CopiesConception();
  const auto it = copies.constFind(xBarre);
  if (it != copies.constEnd()) {
    // Actions first: the bar hides the buttons of an action it does not allow.
    xBarre->SetActionsPossibles(it->actions);
    xBarre->SetTouchesVisibles(it->touches);
    return;
  }
  // Called before any narrowing in AppliqueDroitsFiche, so what is stored here is the bar's
  // design-time set.
  copies.insert(xBarre, {xBarre->ActionsPossibles(), xBarre->TouchesVisibles()});
  // A later bar may be created at the same address.
  QObject::connect(xBarre, &QObject::destroyed, [xBarre] { CopiesConception().remove(xBarre); });
}

// A closed updatable dataset loses the statements of the operations the screen may not do.
void RetireInstructions(TJeuDonnees* xJeu, int iDroits) {
  // A null dataset, or one that is not a TJeuModifiable, fails the cast and is left alone; an open
  // one keeps its statements.
  auto* jeu = qobject_cast<TJeuModifiable*>(xJeu);
  if (!jeu || jeu->Active()) return;
  if (!(iDroits & dfAjout)) jeu->SetInsertSQL(QString());
  if (!(iDroits & dfModification)) jeu->SetModifySQL(QString());
  if (!(iDroits & dfSuppression)) jeu->SetDeleteSQL(QString());
}

void AppliqueImpression(QWidget* xCadre, bool bImpression) {
  if (!xCadre) return;
  // findChildren searches the whole tree under the frame, so nested print buttons are reached too.
  for (TBtnImprimerFleche* b : xCadre->findChildren<TBtnImprimerFleche*>()) b->SetEnabledBoutons(bImpression);
}

}  // namespace

// Each widget child is tested itself before its own children are searched; non-widget children are
// skipped and the first match wins.
TDBGestion2* BarreDuJeu(QWidget* xFiche, const TJeuDonnees* xJeu) {
  if (!xFiche || !xJeu) return nullptr;
  for (QObject* enfant : xFiche->children()) {
    auto* controle = qobject_cast<QWidget*>(enfant);
    if (!controle) continue;
    if (auto* barre = qobject_cast<TDBGestion2*>(controle); barre && barre->DataSet() == xJeu) return barre;
    if (TDBGestion2* trouvee = BarreDuJeu(controle, xJeu)) return trouvee;
  }
  return nullptr;
}

void RafraichitSiBesoin(TJeuDonnees* xJeu, bool bForce) {
  if (!xJeu || !xJeu->Active() || xJeu->EnEdition()) return;
  // The search covers the whole window, not only the dataset's parent. A dataset whose parent is
  // not a widget, or that has no bar, is reopened instead.
  if (auto* fiche = qobject_cast<QWidget*>(xJeu->parent())) {
    if (TDBGestion2* barre = BarreDuJeu(fiche->window(), xJeu)) {
      RafraichitGestion(barre, bForce);
      return;
    }
  }
  RouvreSurPremierChamp(xJeu);
}

void RafraichitGestion(TDBGestion2* xBarre, bool bForce) {
  if (!xBarre) return;
  TJeuDonnees* jeu = xBarre->DataSet();
  if (!jeu || !jeu->Active() || jeu->EnEdition()) return;
  xBarre->Rafraichir(false);
}

void DroitsSurGestion(TDBGestion2* xBarre, const QString& chRelation) {
  if (!xBarre) return;
  if (!xBarre->DataSet()) {
    // "[bdd01]"
    MsgErreur(QStringLiteral("ERREUR : dataset non assigné dans DBGestion '%1'").arg(xBarre->objectName()));
    return;
  }
  // A read-only bar has no actions left to remove, so the rights are not read for it.
  if (!xBarre->LectureSeule()) {
    TDroitsRelation droits;
    if (GestionLecture(chRelation, droits)) {
      // Duplicating inserts a row, so it goes with the add right.
      if (!droits.bInsert) {
        xBarre->SetAjoutPossible(false);
        xBarre->SetDuplicationPossible(false);
      }
      if (!droits.bDelete) xBarre->SetSupprPossible(false);
      if (!droits.bUpdate) xBarre->SetModifPossible(false);
    }
  }
  // Reached whether or not GestionLecture succeeded, as long as the bar has a dataset.
  xBarre->SetModifAuto(TDBGestion2::ModifAutoForcee);
}

bool AppliqueDroitsFiche(QWidget* xFiche, TDBGestion2* xBarre, QWidget* xCadreBoutons) {
  if (!xBarre) return false;
  TJeuDonnees* jeu = xBarre->DataSet();
  // Returns before the cache or the bar is touched, so an edit in progress never loses its
  // buttons.
  if (jeu && jeu->EnEdition()) return false;
  // A null form is looked up with an empty name.
  const int iDroits = DroitsFiche(xFiche ? xFiche->objectName() : QString());
  RestaureOuRetientConception(xBarre);
  if (!(iDroits & dfAjout)) {
    xBarre->SetAjoutPossible(false);
    xBarre->SetDuplicationPossible(false);
  }
  if (!(iDroits & dfSuppression)) xBarre->SetSupprPossible(false);
  if (!(iDroits & dfModification)) xBarre->SetModifPossible(false);
  RetireInstructions(jeu, iDroits);
  AppliqueImpression(xCadreBoutons, (iDroits & dfImpression) != 0);
  return (iDroits & dfLecture) != 0;
}
