// A planner's session ended by a terminate signal, for test_reprise: the program's own
// start-up on the database its settings name, ending on the terminate signals as the program
// does. Once the planning shows, two planned orders of two lines are sent to the waiting
// list as "Déplanifier" does (the planning right taken first), their keys are written to the
// file named first on the command line, and the message loop runs until the signal comes.
// The second argument is the application name, so that the user's data folder is the test's.
#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTest>

#include "app/boucleevenements.h"
#include "app/demarrage.h"
#include "app/traductionsqt.h"
#include "base/reponseurscripte.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"

namespace {

TDBPlanningZephon* Planning() { return FormPlanning->DBPlanning1; }
bool PlanningAffiche() { return FormPlanning && FormPlanning->isVisible() && Planning()->Active(); }

QStringList DeplanifierDeuxOFs() {
  TDBPlanningZephon* p = Planning();
  QStringList cles;
  QSet<int> lignes;
  QList<TUnOF*> choisis;
  for (TBaseOF* item : p->ListeOF().Items()) {
    auto* of = item->IsOFReel() ? dynamic_cast<TUnOfZephon*>(item->GetOFReel()) : nullptr;
    if (of && !of->EstEssai && of->CodeLigne >= 0 && of->EtatOF == eoPlannifie && !lignes.contains(of->CodeLigne) &&
        choisis.size() < 2) {
      lignes << of->CodeLigne;
      choisis << of;
    }
  }
  for (TUnOF* of : choisis)
    if (p->PeutCommencerPlanif() && p->PlanifierOF(of, LigneAttente, 0) == rpPlanifie) cles << QString::number(of->CleOF);
  return cles;
}

}  // namespace

int main(int argc, char* argv[]) {
  TApplicationVestrelle app(argc, argv);
  if (argc < 3) return 3;
  const QString fichierCles = QString::fromLocal8Bit(argv[1]);
  QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
  InstalleTraductionsQt(app);
  // No dialog may hold a process that nobody watches.
  TReponseurScripte reponses;
  TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
  demarrage.ArretSurSignal = true;
  demarrage.BoucleMessages = [&] {
    if (!QTest::qWaitFor(&PlanningAffiche, 60000)) return 4;
    const QStringList cles = DeplanifierDeuxOFs();
    QFile f(fichierCles);
    if (cles.size() != 2 || !f.open(QIODevice::WriteOnly)) return 5;
    f.write(cles.join(' ').toLatin1());
    f.close();
    return QApplication::exec();
  };
  return demarrage.Executer();
}
