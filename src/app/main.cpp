// The program's entry point: "/multi" and "/redemarrer" skip the single-instance check,
// "/debug" writes the trace "debug.txt" and keeps the splash from staying on top;
// "--exporter-planning" writes the plan to a file and ends, with no window;
// "--base hôte:chemin --utilisateur U" joins this workstation to the shop's server first.
#include <QApplication>
#include <QTextStream>

#include "app/boucleevenements.h"
#include "app/demarrage.h"
#include "app/exportplanning.h"
#include "app/traductionsqt.h"
#include "base/messages.h"
#include "base/widgets/messagesdialogue.h"
#include "forms/formattenteserveur.h"

int main(int argc, char* argv[]) {
  PreparerPlateformeExport(argc, argv);
  TApplicationVestrelle app(argc, argv);
  InstalleTraductionsQt(app);
  if (ExportDemande(QApplication::arguments())) {
    QTextStream erreurs(stderr);
    return ExporterPlanning(QApplication::arguments(), erreurs);
  }
  TServiceMessagesDialogue dialogues;
  InstallerServiceMessages(&dialogues);
  // A server that stops answering shows as a wait the user can read and give up.
  TFormAttenteServeur::Installer();
  int iCode;
  {
    TDemarrage demarrage(QApplication::arguments());
    demarrage.ArretSurSignal = true;
    iCode = demarrage.Executer();
  }
  InstallerServiceMessages(nullptr);
  return iCode;
}
