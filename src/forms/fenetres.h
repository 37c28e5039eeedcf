#pragma once
// Opening windows on demand, the standard message boxes (MsgAttention, MsgErreur and
// MsgConfirmation of base/messages.h) and the error reports of the steps a user starts.
//
// A window is held by a program variable (`TFormClient* FormClient = nullptr;`) that
// OuvreFiche fills and that a form released on close clears, so that the next AfficheFiche
// creates it again.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>

#include "base/messages.h"
#include "data/outilsjeux.h"  // AfficheErreurDans, the general error format
#include "forms/formbase.h"

class EErreur;

// The main window, as the windows of this layer see it: the application registers it.
void SetFenetrePrincipale(QWidget* xFenetre);
QWidget* FenetrePrincipale();
// The main window's close-everything loop runs while this flag is set; a screen that
// refuses to close clears it, which stops the loop.
bool FermetureEnCours();
void SetFermetureEnCours(bool b);

// Makes sure the form held by xVariable exists: creates it when the variable holds none.
// The variable of a base form is recorded in it (VariableFiche). Creation errors propagate.
// Returns true when the form was created by this call.
template <class F>
bool OuvreFiche(F*& xVariable, QWidget* xProprietaire = nullptr) {
  static_assert(std::is_base_of_v<QWidget, F>, "OuvreFiche opens windows");
  if (xVariable) return false;
  xVariable = new F(xProprietaire);
  if constexpr (std::is_base_of_v<TFormBase, F>) {
    xVariable->SetVariableFiche(xVariable);
    xVariable->TermineCreation();
  }
  return true;
}

// OuvreFiche, then shows the form without waiting and brings it to the front.
template <class F>
F* AfficheFiche(F*& xVariable, QWidget* xProprietaire = nullptr) {
  OuvreFiche(xVariable, xProprietaire);
  if (xVariable->isMinimized()) xVariable->showNormal();
  xVariable->show();
  xVariable->raise();
  xVariable->activateWindow();
  return xVariable;
}

// OuvreFiche, then shows the form modally; returns its modal result.
template <class F>
int AfficheFicheModale(F*& xVariable, QWidget* xProprietaire = nullptr) {
  static_assert(std::is_base_of_v<TFormBase, F>, "a modal showing needs a base form");
  OuvreFiche(xVariable, xProprietaire);
  return xVariable->AfficheModale();
}

// The answer of a screen's close request while its record is being edited: warns, brings
// the screen to the front, stops the main window's closing loop; always false.
bool RefusFermeture(QWidget* xFiche);

// Runs a step the user started; any error ends it with "Erreur dans <step> : \n\r<message>"
// in an error box (base/etape.h), once, and the result is false. A silent refusal (EAbandon)
// ends it quietly. Nothing a step raises goes further, nor is dropped.
bool EtapeProtegee(const QString& chEtape, const std::function<void()>& etape);
