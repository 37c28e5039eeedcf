// What a search costs the planner: the customer chart holding 200 lines of 50 orders
// (10,000 orders) and 200 waiting ones, on a 1600 x 900 chart with its waiting list.
//
// Targets: the value list of a criterion (order numbers, notice numbers) under 5 ms; a value
// clicked in the search window, with the chart and the waiting list repainted, within the
// chart's 16 ms. Each figure is printed with its ratio to its target ("rapport" below 1 is
// within it).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <chrono>
#include <memory>

#include "../applicationbanc.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formrecherche.h"
#include "forms/fenetres.h"
#include "planning/demo/jeuplanning.h"
#include "planning/widgets/attente.h"

namespace {

// Built once: filling 10,000 orders is not what is measured.
struct TBanc {
  std::unique_ptr<TDBPlanningZephon> Planning;
  std::unique_ptr<TAttente> Attente;
};

TBanc& Banc() {
  static std::unique_ptr<TBanc> b;
  if (b) return *b;
  ApplicationBanc();
  b = std::make_unique<TBanc>();
  b->Planning = std::make_unique<TDBPlanningZephon>();
  TDBPlanningZephon& p = *b->Planning;
  TOptionsJeuPlanning o;
  o.NbLignes = 200;
  o.NbOFParLigne = 50;
  o.NbOFAttente = 200;
  RemplirJeuPlanning(p, o);
  // Notices shared by a few orders each, as the shop's are.
  int i = 0;
  for (TBaseOF* item : p.ListeOF().Items())
    if (auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel()))
      of->NumeroAvis = QStringLiteral("AV%1").arg(5000 + (i++ * 7) % 3000);
  p.SetPlageDebut(o.Debut - 2);
  p.SetPlageFin(o.Debut + 363);
  p.SetZoom(16);
  p.resize(1600, 900);
  p.show();
  b->Attente = std::make_unique<TAttente>();
  b->Attente->resize(1600, 104);
  b->Attente->SetPlanning(&p);
  p.SetAttente(b->Attente.get());
  b->Attente->show();
  QApplication::processEvents();
  return *b;
}

// Times each pass itself, so that the ratio to the target is of the step alone.
template <class Etape>
void Mesurer(benchmark::State& state, double dCibleMs, Etape etape) {
  using Horloge = std::chrono::steady_clock;
  double totalMs = 0;
  for (auto _ : state) {
    const auto debut = Horloge::now();
    etape();
    totalMs += std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
  }
  state.counters["cible_ms"] = dCibleMs;
  state.counters["rapport"] = state.iterations() ? totalMs / double(state.iterations()) / dCibleMs : 0;
}

void BM_ListeValeursRecherche(benchmark::State& state) {
  TDBPlanningZephon& p = *Banc().Planning;
  const int critere = int(state.range(0));
  qsizetype n = 0;
  Mesurer(state, 5, [&] { n = p.ListeValeursRecherche(critere).size(); });
  state.counters["valeurs"] = double(n);
  state.SetLabel(critere == crNumeroAvis ? "N° avis, cible < 5 ms" : "N° ordre, cible < 5 ms");
}

// A value clicked in the search window: the search over every order, the chart centred on
// the order found, the chart and the waiting list painted again.
void BM_RechercheEtRepeinte(benchmark::State& state) {
  TBanc& b = Banc();
  OuvreFiche(FormRecherche);
  FormRecherche->SetPlanning(b.Planning.get());
  FormRecherche->show();
  QApplication::processEvents();
  QListWidget* valeurs = FormRecherche->LBoxRecherche;
  if (valeurs->count() < 2) {
    state.SkipWithError("pas de valeurs");
    return;
  }
  int rang = 0;
  Mesurer(state, 16, [&] {
    rang = (rang + 997) % valeurs->count();
    valeurs->setCurrentRow(rang);
    b.Planning->repaint();
    b.Attente->repaint();
  });
  FormRecherche->close();
  delete FormRecherche;
  state.SetLabel("cible < 16 ms");
}

BENCHMARK(BM_ListeValeursRecherche)->Arg(crNumeroOF)->Arg(crNumeroAvis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheEtRepeinte)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
