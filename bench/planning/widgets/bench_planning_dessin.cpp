// What the chart costs on screen: a 1600 x 900 chart with its calendars hatched, holding
// 200 lines of 50 orders (10,000 orders), then a whole factory's year of 100,000 orders on
// 500 lines. Painting must cost what is visible, not what is loaded: the two sizes should
// give about the same figures.
//
// Targets: full repaint (both images rebuilt and drawn) under 16 ms; a scroll by one page
// under 8 ms (a horizontal wheel step too); one drag-over step (preview dates computed, drag
// image laid out) under 2 ms. Bar texts are laid out and drawn once, then copied: the warm
// figures are those of a chart already shown. The cold cases (BM_Froid) measure what a
// planner meets the first time, each repetition from texts never laid out: a page never
// shown, the first paint after a load, a zoom in and out, a change of period; each under
// 16 ms. A frame meeting many new texts shows its bars and calendars and leaves the texts to
// the steps of the event loop after it and to the frame they end with: the figures are that
// first frame, and the longest of the steps after it (CPU ms, counter etape_max_ms, each under
// 16 ms too). Those steps also make the neighbouring pages' texts: the next page, once they
// are done, is the last case. Run them with --benchmark_repetitions=5 for a minimum and a
// median.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

#include "../../applicationbanc.h"
#include "planning/demo/jeuplanning.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/ofaffichage.h"
#include "planning/widgets/planning.h"

namespace {

// One chart per size, built once: filling 100,000 orders is not what is measured.
struct TBanc {
  TOptionsJeuPlanning Jeu;
  std::unique_ptr<TPlanning> Planning;
};

std::map<std::pair<int, int>, std::unique_ptr<TBanc>> gBancs;

TBanc& Banc(int nbLignes, int nbOFParLigne) {
  auto& b = gBancs[{nbLignes, nbOFParLigne}];
  if (b) return *b;
  ApplicationBanc();
  b = std::make_unique<TBanc>();
  b->Jeu.NbLignes = nbLignes;
  b->Jeu.NbOFParLigne = nbOFParLigne;
  b->Jeu.NbOFAttente = 0;
  b->Planning = std::make_unique<TPlanning>();
  TPlanning& p = *b->Planning;
  RemplirJeuPlanning(p, b->Jeu);
  p.SetPlageDebut(b->Jeu.Debut - 2);
  p.SetPlageFin(b->Jeu.Debut + 363);
  p.SetZoom(16);  // about three weeks on screen
  p.SetAfficherCalendrier(true);
  p.SetHachure(true);
  p.SetAffichageSurOFSup(aoNumeroOF);
  p.SetAffichageSurOFInf(aoRefProduit);
  p.resize(1600, 900);
  p.show();
  QApplication::processEvents();
  return *b;
}

// The thread's processor time, which other programs on a busy machine do not stretch.
double TempsCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The warm cases measure a chart whose texts are all made: each frame writes every text it
// meets rather than leaving the new ones to the event loop, which these loops never run.
class TTextesDEmblee {
 public:
  explicit TTextesDEmblee(TPlanning& p) : FPlanning(p), FAvant(p.TextesNeufsParImage()) {
    p.SetTextesNeufsParImage(-1);
  }
  ~TTextesDEmblee() { FPlanning.SetTextesNeufsParImage(FAvant); }

 private:
  TPlanning& FPlanning;
  int FAvant;
};

void Etiqueter(benchmark::State& state, const TPlanning& p, const char* cible) {
  state.SetLabel(std::string(cible) + ", " + std::to_string(p.NbOF()) + " OF");
}

void BM_RepeinteComplete(benchmark::State& state) {
  TPlanning& p = *Banc(int(state.range(0)), int(state.range(1))).Planning;
  TTextesDEmblee dEmblee(p);
  for (auto _ : state) {
    p.Repeindre();
    p.repaint();
  }
  Etiqueter(state, p, "cible < 16 ms");
}

// Down by one page of sub-rows, back to the top after the last page.
void BM_DefilementPage(benchmark::State& state) {
  TPlanning& p = *Banc(int(state.range(0)), int(state.range(1))).Planning;
  TTextesDEmblee dEmblee(p);
  TMonScrollBar* barre = p.BarreVerticale();
  const int page = std::max(p.RangsVisibles(), 1);
  for (auto _ : state) {
    const int suivante = barre->Position() + page;
    barre->SetPosition(suivante > barre->Max() ? 0 : suivante);
    p.repaint();
  }
  barre->SetPosition(0);
  Etiqueter(state, p, "cible < 8 ms");
}

// Along the time axis by one Ctrl-wheel notch (50 pixels), back to the start after the end:
// the image moves and only the uncovered strip and the bars held at the left edge are drawn.
void BM_DefilementHorizontal(benchmark::State& state) {
  TPlanning& p = *Banc(int(state.range(0)), int(state.range(1))).Planning;
  TTextesDEmblee dEmblee(p);
  TMonScrollBar* barre = p.BarreHorizontale();
  constexpr int Cran = 50;
  p.repaint();
  for (auto _ : state) {
    const int suivante = barre->Position() + Cran;
    barre->SetPosition(suivante > barre->Max() ? 0 : suivante);
    p.repaint();
  }
  barre->SetPosition(0);
  Etiqueter(state, p, "cible < 8 ms");
}

// The image crosses a line of the chart: each step is the chart's drag-over at a new
// point, which computes the preview dates over the line's calendar and lays the image out.
void BM_SurvolGlisser(benchmark::State& state) {
  TPlanning& p = *Banc(int(state.range(0)), int(state.range(1))).Planning;
  p.BarreVerticale()->SetPosition(0);
  TSouris& souris = Souris();
  TOFAffichage* image = souris.Image;
  TUnOF* of = p.OFLigne(2, 10) ? p.OFLigne(2, 10)->GetOFReel() : nullptr;
  if (!of) {
    state.SkipWithError("pas d'OF à glisser");
    return;
  }
  image->SetPlanning(&p);
  image->Attacher(&p);
  image->SetOFPointe(of);
  souris.Etat = TEtatSouris::Glisse;
  const int y = PlanningDim::HauteurEntete + int(p.LigneIndex(0)->Haut) + 5;
  const int debut = p.LargeurNomMachine() + 20, fin = p.width() - 40;
  int x = debut;
  long acceptes = 0;
  for (auto _ : state) {
    acceptes += p.DragOver(image, x, y);
    x = x + 7 > fin ? debut : x + 7;
  }
  image->SetOFPointe(nullptr);
  // A refused step lays nothing out: measuring those would flatter the figure.
  if (acceptes < long(state.iterations())) state.SkipWithError("survol refusé");
  souris.Etat = TEtatSouris::Repos;
  Etiqueter(state, p, "cible < 2 ms");
}

// What the full repaint spends its time on: the same repaint without the bar texts, then
// also without the calendars.
void BM_RepeinteDecomposee(benchmark::State& state) {
  TPlanning& p = *Banc(200, 50).Planning;
  TTextesDEmblee dEmblee(p);
  const bool textes = state.range(0) >= 1, calendriers = state.range(0) >= 2;
  p.SetAffichageSurOFSup(textes ? aoNumeroOF : aoRien);
  p.SetAffichageSurOFInf(textes ? aoRefProduit : aoRien);
  p.SetAfficherCalendrier(calendriers);
  for (auto _ : state) {
    p.Repeindre();
    p.repaint();
  }
  p.SetAffichageSurOFSup(aoNumeroOF);
  p.SetAffichageSurOFInf(aoRefProduit);
  p.SetAfficherCalendrier(true);
  state.SetLabel(std::string(textes ? "avec textes" : "sans textes") +
                 (calendriers ? ", avec calendriers" : ", sans calendriers"));
}

// The marks of late orders and the closed time inside the bars, off then on, in alternation
// so that both see the same load of the machine: a full repaint (mode 0) or a Ctrl-wheel
// notch (mode 1). Each step is timed on the thread's processor clock, which other programs on a
// busy machine do not stretch. "rapport" is the time with the marks over the time without;
// the target is to stay within 10 %.
void BM_MarquesDesBarres(benchmark::State& state) {
  TPlanning& p = *Banc(int(state.range(0)), int(state.range(1))).Planning;
  const bool defilement = state.range(2) == 1;
  TMonScrollBar* barre = p.BarreHorizontale();
  constexpr int Cran = 50;
  TTextesDEmblee dEmblee(p);
  const auto horloge = TempsCpuMs;
  double sans = 0, avec = 0;
  auto mesurer = [&](bool marques) {
    p.SetTempsFermeDansOF(marques);
    p.SetMarqueurRetard(marques);
    p.repaint();  // the switch itself repaints everything: not what is measured
    const double debut = horloge();
    if (defilement) {
      const int suivante = barre->Position() + Cran;
      barre->SetPosition(suivante > barre->Max() ? 0 : suivante);
    } else {
      p.Repeindre();
    }
    p.repaint();
    return horloge() - debut;
  };
  for (auto _ : state) {
    sans += mesurer(false);
    avec += mesurer(true);
  }
  const double n = double(state.iterations());
  state.counters["ms_sans"] = sans / n;
  state.counters["ms_avec"] = avec / n;
  state.counters["rapport"] = sans > 0 ? avec / sans : 0;
  barre->SetPosition(0);
  p.SetTempsFermeDansOF(true);
  p.SetMarqueurRetard(true);
  state.SetLabel(std::string(defilement ? "défilement" : "repeinte") + ", " +
                 std::to_string(p.NbOF()) + " OF, cible rapport < 1.10");
}

// What a cold case sets up (not measured) and then does (measured) before painting.
enum TCasFroid {
  cfPageJamaisVue,     // the next page down, the first one shown from texts forgotten
  cfApresChargement,   // the plan loaded again, texts forgotten
  cfZoomAvant,         // 16 to 32, texts known at 16
  cfZoomArriere,       // 32 to 16, texts known at 32
  cfPeriode,           // a week later, texts known for the first weeks
  cfPageVoisine,       // the next page down, after the steps that follow the first one shown
};

const char* NomCasFroid(int iCas) {
  switch (iCas) {
    case cfPageJamaisVue: return "page jamais vue";
    case cfApresChargement: return "premier affichage après chargement";
    case cfZoomAvant: return "zoom avant";
    case cfZoomArriere: return "zoom arrière";
    case cfPeriode: return "changement de période";
    default: return "page voisine préparée";
  }
}

void RemettreEtat(TBanc& b) {
  TPlanning& p = *b.Planning;
  p.SetPlageDebut(b.Jeu.Debut - 2);
  p.SetPlageFin(b.Jeu.Debut + 363);
  p.SetZoom(16);
  p.BarreVerticale()->SetPosition(0);
  p.SetPosScrollBarHor(0);
}

// Runs the steps the frame left to the event loop (its texts, the frame that writes them,
// the neighbours' texts) one at a time; the CPU time of the longest.
double EtapesApresImage(TPlanning& p, int& iEtapes) {
  double plusLongue = 0;
  for (iEtapes = 0; iEtapes < 100000 && p.PreparationTextesEnCours(); ++iEtapes) {
    const double t0 = TempsCpuMs();
    QApplication::processEvents();
    plusLongue = std::max(plusLongue, TempsCpuMs() - t0);
  }
  return plusLongue;
}

// One measured step per iteration: the state before it is set up afresh from texts
// forgotten, so that every iteration is a first time.
void BM_Froid(benchmark::State& state) {
  TBanc& b = Banc(int(state.range(0)), int(state.range(1)));
  TPlanning& p = *b.Planning;
  const int cas = int(state.range(2));
  // The chart's own number of new texts a frame writes at once.
  const int neufsParImage = p.TextesNeufsParImage();
  double etapeMax = 0;
  int etapes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemettreEtat(b);
    if (cas == cfZoomArriere) p.SetZoom(32);
    if (cas == cfApresChargement) {
      p.Vider();
      RemplirJeuPlanning(p, b.Jeu);
    }
    p.OublierTextes();
    if (cas != cfApresChargement) {
      // The view before the step is shown whole, and nothing made between frames yet.
      p.SetTextesNeufsParImage(-1);
      p.Repeindre();
      p.repaint();
      p.SetTextesNeufsParImage(neufsParImage);
      if (cas == cfPageVoisine) EtapesApresImage(p, etapes);
    }
    state.ResumeTiming();
    switch (cas) {
      case cfPageJamaisVue:
      case cfPageVoisine:
        p.BarreVerticale()->SetPosition(std::max(p.RangsVisibles(), 1));
        break;
      case cfZoomAvant:
        p.SetZoom(32);
        break;
      case cfZoomArriere:
        p.SetZoom(16);
        break;
      case cfPeriode:
        p.SetPlageDebut(b.Jeu.Debut + 5);
        p.SetPlageFin(b.Jeu.Debut + 5 + 363);
        break;
      default:
        break;
    }
    p.repaint();
    state.PauseTiming();
    etapeMax = std::max(etapeMax, EtapesApresImage(p, etapes));
    state.ResumeTiming();
  }
  state.counters["etape_max_ms"] = etapeMax;
  state.counters["etapes"] = etapes;
  RemettreEtat(b);
  p.repaint();
  EtapesApresImage(p, etapes);
  Etiqueter(state, p, (std::string(NomCasFroid(cas)) + ", cible < 16 ms").c_str());
}

void CasFroids(benchmark::internal::Benchmark* b) {
  for (int cas = cfPageJamaisVue; cas <= cfPageVoisine; ++cas)
    b->Args({200, 50, cas})->Args({500, 200, cas});
  // Each iteration is a first time; a repetition is one of them.
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}

void Tailles(benchmark::internal::Benchmark* b) {
  b->Args({200, 50})->Args({500, 200})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RepeinteComplete)->Apply(Tailles);
BENCHMARK(BM_DefilementPage)->Apply(Tailles);
BENCHMARK(BM_DefilementHorizontal)->Apply(Tailles);
BENCHMARK(BM_SurvolGlisser)->Apply(Tailles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarquesDesBarres)
    ->Args({200, 50, 0})->Args({500, 200, 0})->Args({200, 50, 1})->Args({500, 200, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Froid)->Apply(CasFroids);
BENCHMARK(BM_RepeinteDecomposee)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The charts go before the application they were made in.
  gBancs.clear();
  benchmark::Shutdown();
  return 0;
}
