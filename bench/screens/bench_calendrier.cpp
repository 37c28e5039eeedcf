// A line's special calendar on a generated database of 200 lines with a year of special
// periods: the screen opened on a line from nothing (creation, showing, loading), and the
// open screen switched to another line (target: under 100 ms each); the weekly calendar
// switched likewise for comparison. The database is built once and kept in the temporary
// folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/erreur.h"
#include "base/messages.h"
#include "data/creationbase.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "fb/connexion.h"
#include "fb/jeumodifiable.h"
#include "screens/formcalendrier.h"
#include "screens/formcalendrierspecif.h"

namespace {

const QStringList Params = {"user_name=SYSDBA", "password=inutile", "lc_ctype=ISO8859_1"};
constexpr int NbLignes = 200;
constexpr int NbJours = 365;

// Schema and generated data, built under a provisional name and renamed once complete.
QString Base() {
  const QString dossier = QDir::temp().filePath(QStringLiteral("vestrelle-bench-calendrier"));
  QDir().mkpath(dossier);
  const QString chemin = QStringLiteral("%1/calendrier-%2-%3.fdb").arg(dossier).arg(NbLignes).arg(NbJours);
  if (QFile::exists(chemin)) return chemin;
  const QString provisoire = chemin + QStringLiteral(".tmp");
  QFile::remove(provisoire);
  std::fprintf(stderr, "Construction de %s...\n", qPrintable(chemin));
  CreationBase::CreerBase(provisoire, Params, false);
  QProcess gen;
  gen.start(QStringLiteral(GENERATEUR), {"--graine", "42", "--ofs", "100", "--lignes", QString::number(NbLignes),
                                         "--jours", QString::number(NbJours)});
  if (!gen.waitForFinished(600000) || gen.exitCode() != 0) throw EErreur("générateur en échec");
  TConnexion cnx;
  cnx.SetDatabaseName(provisoire);
  cnx.SetParams(Params);
  cnx.Open();
  CreationBase::ExecuterScript(cnx, QString::fromUtf8(gen.readAllStandardOutput()));
  cnx.Close();
  QFile::rename(provisoire, chemin);
  return chemin;
}

// Messages would stop a measure: they are counted instead.
class TSansMessages : public IServiceMessages {
 public:
  void Attention(const QString& ch) override { Erreurs << ch; }
  void Erreur(const QString& ch) override { Erreurs << ch; }
  bool Confirmation(const QString&) override { return true; }
  void Bip() override {}
  QStringList Erreurs;
};

// The application's data module on the generated database, settings in a private folder.
struct TApplication {
  QTemporaryDir dossier;
  TSansMessages messages;
  std::unique_ptr<Tdm5> dm;
  TApplication() {
    InstallerServiceMessages(&messages);
    Reglages().ChangeFichier(dossier.filePath(QStringLiteral("registre.reg")));
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), false);
    Reglages().EcritTexte(QString(), QStringLiteral("Alias"), Base());
    dm = std::make_unique<Tdm5>();
    dm->SetNomPoste(QStringLiteral("BANC"));
    dm->dm5Create(nullptr);
    if (!dm->EstConnecte()) throw EErreur("connexion impossible : " + messages.Erreurs.join(" | "));
  }
  ~TApplication() {
    delete FormCalendrierSpecif;
    delete FormCalendrier;
    dm.reset();
    InstallerServiceMessages(nullptr);
  }
};

TApplication& App() {
  static TApplication app;
  return app;
}

void Verifie(benchmark::State& state, TJeuModifiable* jeu) {
  if (!App().messages.Erreurs.isEmpty()) state.SkipWithError(qPrintable(App().messages.Erreurs.join(" | ")));
  else if (!jeu || !jeu->Active()) state.SkipWithError("la liste n'est pas ouverte");
  else state.counters["lignes liste"] = jeu->RecordCount();
}

// The special calendar opened on a line by the lines screen, the screen not existing yet.
void BM_OuvertureCalendrierSpecif(benchmark::State& state) {
  App();
  int iPoste = 1;
  for (auto _ : state) {
    OuvreFormCalendrierSpecif(iPoste, QStringLiteral("Ligne"));
    state.PauseTiming();
    Verifie(state, FormCalendrierSpecif ? FormCalendrierSpecif->Jeu : nullptr);
    delete FormCalendrierSpecif;
    FormCalendrierSpecif = nullptr;
    iPoste = iPoste % NbLignes + 1;
    state.ResumeTiming();
  }
}

// The open special calendar switched to another line.
void BM_ChangementPosteSpecif(benchmark::State& state) {
  App();
  OuvreFormCalendrierSpecif(1, QStringLiteral("Ligne"));
  int iPoste = 1;
  for (auto _ : state) {
    iPoste = iPoste % NbLignes + 1;
    OuvreFormCalendrierSpecif(iPoste, QStringLiteral("Ligne"));
  }
  Verifie(state, FormCalendrierSpecif ? FormCalendrierSpecif->Jeu : nullptr);
  delete FormCalendrierSpecif;
  FormCalendrierSpecif = nullptr;
}

void BM_ChangementPosteHebdo(benchmark::State& state) {
  App();
  OuvreFormCalendrier(1, QStringLiteral("Ligne"));
  int iPoste = 1;
  for (auto _ : state) {
    iPoste = iPoste % NbLignes + 1;
    OuvreFormCalendrier(iPoste, QStringLiteral("Ligne"));
  }
  Verifie(state, FormCalendrier ? FormCalendrier->Jeu : nullptr);
  delete FormCalendrier;
  FormCalendrier = nullptr;
}

BENCHMARK(BM_OuvertureCalendrierSpecif)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ChangementPosteSpecif)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ChangementPosteHebdo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "Cible : ouverture et changement de poste sous 100 ms chacun.\n");
  benchmark::Shutdown();
  return 0;
}
