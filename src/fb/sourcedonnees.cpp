/*
 * Ties a data source to one dataset and relays that dataset's events as signals while enabled;
 * changing the dataset or the enabled flag re-emits state, dataset and whole-row signals so linked
 * controls redisplay.
 */
#include "fb/sourcedonnees.h"

#include "fb/abandon.h"

TSourceDonnees::~TSourceDonnees() {
  if (FJeu) FJeu->RetirerSource(this);
}

void TSourceDonnees::SetDataSet(TJeuDonnees* jeu) {
  if (jeu == FJeu) return;
  // Leaving the old dataset before joining the new one means no dataset keeps notifying a source
  // that moved away.
  if (FJeu) FJeu->RetirerSource(this);
  FJeu = jeu;
  if (jeu) jeu->AjouterSource(this);
  emit StateChange();
  emit DataSetChange();
  emit DataChange(nullptr);
}

void TSourceDonnees::SetEnabled(bool b) {
  if (b == FActif) return;
  FActif = b;
  emit StateChange();
  emit DataSetChange();
  emit DataChange(nullptr);
}

bool TSourceDonnees::Edit() {
  if (!FJeu || !FJeu->Active()) return false;
  if (FJeu->EnEdition()) return true;
  if (!FAutoEdit) return false;
  try {
    FJeu->Edit();
  } catch (const EAbandon&) {
    return false;
  }
  // Edit can return without reaching edit state and without throwing, so the state is checked
  // again.
  return FJeu->EnEdition();
}

void TSourceDonnees::Recevoir(TEvenementJeu e, TChamp* f) {
  // While disabled, events are dropped; SetEnabled(true) then re-emits everything so controls
  // catch up.
  if (!FActif) return;
  switch (e) {
    case TEvenementJeu::deUpdateState: emit StateChange(); break;
    case TEvenementJeu::deDataSetChange: emit DataSetChange(); emit DataChange(nullptr); break;
    case TEvenementJeu::deDataSetScroll: emit Scroll(); emit DataChange(nullptr); break;
    case TEvenementJeu::deRecordChange: emit DataChange(nullptr); break;
    case TEvenementJeu::deFieldChange: emit DataChange(f); break;
    case TEvenementJeu::deUpdateRecord: emit UpdateData(); break;
  }
}
