#pragma once
// The plan exported from the command line, with no window and no display:
//   vestrelle --exporter-planning fichier.pdf|.png|.xlsx|.csv [--du JJ/MM/AAAA --au JJ/MM/AAAA]
// The plan is read (never written, no planning right asked) from the database the program
// uses, with the display settings of the planning and its toolbar, and drawn through the
// planning report (a spreadsheet lists every order of the plan, one row each); without
// --du/--au the period is the toolbar's stored one, at zoom 1.

#include <QString>
#include <QStringList>

#include "base/datetime.h"

class QTextStream;

enum class TFormatExport { PDF, PNG, XLSX, CSV };

struct TDemandeExport {
  QString Fichier;
  TFormatExport Format = TFormatExport::PDF;
  bool bPeriode = false;  // --du and --au given
  TDateTime Du = 0;       // first day, 00:00
  TDateTime Au = 0;       // last day, 00:00
};

// Whether the command line asks for an export (the program then runs nothing else).
bool ExportDemande(const QStringList& parametres);
// The request of the command line; an EErreur with the one line to show on any fault.
TDemandeExport LireDemandeExport(const QStringList& parametres);

// The whole export; the process's exit code. Faults are written to erreurs as one French
// line each, and leave no file behind. chCheminBaseDefaut: the embedded database used when no
// "Alias" is set (beside the executable when empty).
int ExporterPlanning(const QStringList& parametres, QTextStream& erreurs,
                     const QString& chCheminBaseDefaut = {});

// When the command line asks for an export: the offscreen platform, so that no display is
// needed, and the library's notices kept off the error output. Called before the
// application object is made.
void PreparerPlateformeExport(int argc, char* argv[]);
