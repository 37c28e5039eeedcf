/*
 * Records every message the program shows and answers its questions from a scripted queue,
 * installing itself as the message service for its lifetime.
 */
#include "base/reponseurscripte.h"

TReponseurScripte::TReponseurScripte() : FPrecedent(InstallerServiceMessages(this)) {}

// Puts back the service that was installed before, so nested responders must be destroyed in
// reverse order of creation.
TReponseurScripte::~TReponseurScripte() { InstallerServiceMessages(FPrecedent); }

QStringList TReponseurScripte::Textes() const {
  QStringList l;
  for (const auto& m : FMessages) l << m.Texte;
  return l;
}

QStringList TReponseurScripte::Textes(TGenre genre) const {
  QStringList l;
  for (const auto& m : FMessages)
    if (m.Genre == genre) l << m.Texte;
  return l;
}

void TReponseurScripte::Effacer() {
  // The queued answers are kept.
  FMessages.clear();
  FNbBips = 0;
  FQuestionsImprevues = 0;
}

void TReponseurScripte::Attention(const QString& chTexte) {
  FMessages.append({TGenre::Attention, chTexte});
}

void TReponseurScripte::Erreur(const QString& chTexte) {
  FMessages.append({TGenre::Erreur, chTexte});
}

bool TReponseurScripte::Confirmation(const QString& chTexte) { return Question(TGenre::Confirmation, chTexte); }

bool TReponseurScripte::ErreurOuiNon(const QString& chTexte) { return Question(TGenre::ErreurOuiNon, chTexte); }

bool TReponseurScripte::Question(TGenre genre, const QString& chTexte) {
  FMessages.append({genre, chTexte});
  // With no answer left, the question counts as unexpected and is answered No.
  if (FReponses.isEmpty()) {
    ++FQuestionsImprevues;
    return false;
  }
  return FReponses.takeFirst();
}
