// The program's entry point: "/multi" and "/redemarrer" skip the single-instance check,
// "/debug" writes the trace "debug.txt" and keeps the splash from staying on top.
#include <QApplication>

#include "app/demarrage.h"
#include "app/traductionsqt.h"
#include "base/messages.h"
#include "base/widgets/messagesdialogue.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  InstalleTraductionsQt(app);
  TServiceMessagesDialogue dialogues;
  InstallerServiceMessages(&dialogues);
  int iCode;
  {
    TDemarrage demarrage(QApplication::arguments());
    iCode = demarrage.Executer();
  }
  InstallerServiceMessages(nullptr);
  return iCode;
}
