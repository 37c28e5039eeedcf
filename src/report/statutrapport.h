#pragma once
// Where a report's page list stands. The values are those the preview shows and that a saved
// file keeps: 0 ready, 1 generating, 2 finished.

#include <QString>

enum class TStatutRapport { Pret = 0, EnCours = 1, Fini = 2 };

// "(ok)", "(en cours)" or "(fini)", as the preview's caption ends.
QString TexteStatut(TStatutRapport statut);
