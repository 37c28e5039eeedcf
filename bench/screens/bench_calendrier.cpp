// A line's special calendar on a generated database of 200 lines with a year of special
// periods: the screen opened on a line from nothing (creation, showing, loading), and the
// open screen switched to another line (target: under 100 ms each); the weekly calendar
// switched likewise for comparison. The database is built once and kept in the temporary
// folder.
#include "../basegeneree.h"
#include "bancecrans.h"
#include "fb/jeumodifiable.h"
#include "screens/formcalendrier.h"
#include "screens/formcalendrierspecif.h"

namespace {

constexpr int NbLignes = 200;
constexpr int NbJours = 365;

QString Base() {
  return BaseGeneree(QStringLiteral("vestrelle-bench-calendrier"),
                     QStringLiteral("calendrier-%1-%2.fdb").arg(NbLignes).arg(NbJours), 100, NbLignes, NbJours);
}

struct TApplication : TModuleBanc {
  TApplication() : TModuleBanc(Base()) {}
  ~TApplication() {
    delete FormCalendrierSpecif;
    delete FormCalendrier;
  }
};

TApplication& App() {
  static TApplication app;
  return app;
}

void Verifie(benchmark::State& state, TJeuModifiable* jeu) {
  if (!App().messages.Tous().isEmpty()) state.SkipWithError(qPrintable(App().messages.Tous().join(" | ")));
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

// The open screen switched from line to line, as the lines screen does.
template <class F>
void ChangementPoste(benchmark::State& state, F*& xFiche, void (*ouvre)(int, const QString&, QWidget*)) {
  App();
  ouvre(1, QStringLiteral("Ligne"), nullptr);
  int iPoste = 1;
  for (auto _ : state) {
    iPoste = iPoste % NbLignes + 1;
    ouvre(iPoste, QStringLiteral("Ligne"), nullptr);
  }
  Verifie(state, xFiche ? xFiche->Jeu : nullptr);
  delete xFiche;
  xFiche = nullptr;
}

void BM_ChangementPosteSpecif(benchmark::State& state) {
  ChangementPoste(state, FormCalendrierSpecif, &OuvreFormCalendrierSpecif);
}

void BM_ChangementPosteHebdo(benchmark::State& state) {
  ChangementPoste(state, FormCalendrier, &OuvreFormCalendrier);
}

BENCHMARK(BM_OuvertureCalendrierSpecif)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ChangementPosteSpecif)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ChangementPosteHebdo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return MainBanc(argc, argv, "Cible : ouverture et changement de poste sous 100 ms chacun.");
}
