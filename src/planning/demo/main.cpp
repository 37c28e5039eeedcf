// Demonstration of the planning controls before the application exists: a chart and its
// waiting list filled with a plan built like the generator's factory. Orders can be dragged
// between the lines and the list; the zoom buttons, the wheel and the tooltips work.
//
//   vestrelle_demo_planning [--lignes N] [--ofs N] [--attente N] [--graine N]
//                           [--zoom N] [--capture FICHIER.png]
//
// With --capture the window is drawn once, written as a PNG image, and the program ends
// (also under QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QImage>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "base/messages.h"
#include "base/widgets/messagesdialogue.h"
#include "planning/demo/jeuplanning.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/planning.h"

namespace {

struct TOptionsDemo {
  TOptionsJeuPlanning Jeu;
  QString Capture;
  int Zoom = 4;
};

bool LireEntier(const QString& texte, int min, int max, int& valeur) {
  bool ok = false;
  const int v = texte.toInt(&ok);
  if (!ok || v < min || v > max) return false;
  valeur = v;
  return true;
}

bool LireOptions(const QStringList& args, TOptionsDemo& o) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& nom = args[i];
    if (i + 1 >= args.size()) return false;
    const QString valeur = args[++i];
    int v = 0;
    if (nom == QLatin1String("--capture")) o.Capture = valeur;
    else if (nom == QLatin1String("--lignes") && LireEntier(valeur, 1, 100000, v)) o.Jeu.NbLignes = v;
    else if (nom == QLatin1String("--ofs") && LireEntier(valeur, 0, 100000, v)) o.Jeu.NbOFParLigne = v;
    else if (nom == QLatin1String("--attente") && LireEntier(valeur, 0, 1000000, v)) o.Jeu.NbOFAttente = v;
    else if (nom == QLatin1String("--graine") && LireEntier(valeur, 0, 1 << 30, v)) o.Jeu.Graine = v;
    else if (nom == QLatin1String("--zoom") && LireEntier(valeur, 1, 4096, v)) o.Zoom = v;
    else return false;
  }
  return true;
}

// A chart showing the first fortnight of the plan, its calendars hatched, the order number
// above and the product reference below each bar.
void Configurer(TPlanning& p, const TOptionsJeuPlanning& jeu, int iZoom) {
  p.SetPlageDebut(jeu.Debut - 2);
  p.SetPlageFin(jeu.Debut + 40);
  p.SetZoom(iZoom);
  p.SetAfficherCalendrier(true);
  p.SetAffichageSurOFSup(aoNumeroOF);
  p.SetAffichageSurOFInf(aoRefProduit);
  p.SetInfoSemaine(true);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TOptionsDemo o;
  if (!LireOptions(app.arguments(), o)) {
    std::fprintf(stderr,
                 "usage : vestrelle_demo_planning [--lignes N] [--ofs N] [--attente N] "
                 "[--graine N] [--zoom N] [--capture FICHIER.png]\n");
    return 2;
  }
  TServiceMessagesDialogue dialogues;
  if (o.Capture.isEmpty()) InstallerServiceMessages(&dialogues);

  QWidget fenetre;
  fenetre.setWindowTitle(QString::fromUtf8("Vestrelle — démonstration du planning"));
  auto* separateur = new QSplitter(Qt::Vertical);
  auto* planning = new TPlanning;
  auto* attente = new TAttente;
  separateur->addWidget(planning);
  separateur->addWidget(attente);
  separateur->setStretchFactor(0, 5);
  separateur->setStretchFactor(1, 1);
  auto* disposition = new QVBoxLayout(&fenetre);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(separateur);
  attente->SetPlanning(planning);

  RemplirJeuPlanning(*planning, o.Jeu);
  Configurer(*planning, o.Jeu, o.Zoom);
  fenetre.resize(1280, 800);
  separateur->setSizes({680, 120});
  fenetre.show();

  if (o.Capture.isEmpty()) return app.exec();

  int code = 0;
  QTimer::singleShot(0, &app, [&] {
    const QImage image = fenetre.grab().toImage();
    if (!image.save(o.Capture, "PNG")) {
      std::fprintf(stderr, "impossible d'écrire la capture %s\n", qPrintable(o.Capture));
      code = 1;
    }
    app.quit();
  });
  app.exec();
  return code;
}
