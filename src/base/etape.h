#pragma once
// The one way a step's error reaches the user: shown once, in an error box, naming the step
// ("Erreur dans <step> : " and a line break before the message). A step either shows its
// error this way or passes it on to its caller; it never drops it. The window layer's
// EtapeProtegee runs a step under this rule.

#include <QString>
#include <exception>

// The text of any exception: the program's own message for an EErreur (database errors
// included), what() read as UTF-8 otherwise.
QString MessageErreur(const std::exception& e);
// "Erreur dans " + the step + " : " + "\n\r" + the message.
QString TexteErreurEtape(const QString& chEtape, const QString& chMessage);
// Shows a step's error in an error box.
void SignalerErreurEtape(const QString& chEtape, const std::exception& e);
// Shows an error that is not an exception of ours (nothing tells what it was).
void SignalerErreurInconnue(const QString& chEtape);
