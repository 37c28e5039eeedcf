// What printing the plan costs: 200 lines of 50 orders (10,000 orders), every one inside
// the printed range, calendars shown, drawn by the planning report.
//
// Targets: the report to a closed PDF file (1200 dpi) under 1 s; the preview's pages under
// 300 ms, measured twice: the report prepared and its page drawn at screen resolution, and
// the page shown by the preview window's page view. Each figure comes
// with, measured in the same run, the chart's full repaint on screen and the ratio to it; the
// PDF's size is reported too.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <memory>

#include "applicationbanc.h"
#include "dbplanning/qrplanning.h"
#include "planning/core/listeof.h"
#include "planning/core/unof.h"
#include "planning/demo/jeuplanning.h"
#include "planning/widgets/planning.h"
#include "report/conversionpapier.h"
#include "report/pageenregistree.h"
#include "report/vueapercu.h"

namespace {

// The chart, built once: filling it is not what is measured.
TPlanning& Graphique() {
  static std::unique_ptr<TPlanning> p;
  if (p) return *p;
  ApplicationBanc();
  TOptionsJeuPlanning jeu;
  jeu.NbLignes = 200;
  jeu.NbOFParLigne = 50;
  jeu.NbOFAttente = 0;
  p = std::make_unique<TPlanning>();
  RemplirJeuPlanning(*p, jeu);
  // The whole plan inside the range: from the first start to the last end.
  TDateTime debut = 1e9, fin = -1e9;
  for (const TBaseOF* item : p->ListeOF().Items())
    if (const TUnOF* of = item ? const_cast<TBaseOF*>(item)->GetOFReel() : nullptr; of && of->Planifie()) {
      debut = std::min(debut, of->DebutOF());
      fin = std::max(fin, of->FinOF());
    }
  p->SetPlageDebut(DateHeure::Int(debut));
  p->SetPlageFin(DateHeure::Int(fin) + 1);
  p->SetAfficherCalendrier(true);
  p->SetHachure(true);
  p->SetAffichageSurOFSup(aoNumeroOF);
  p->SetAffichageSurOFInf(aoRefProduit);
  p->resize(1600, 900);
  p->show();
  QApplication::processEvents();
  return *p;
}

// The chart's full repaint (both images rebuilt and drawn), in milliseconds.
double MsRepeinte(TPlanning& p) {
  constexpr int n = 20;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    p.Repeindre();
    p.repaint();
  }
  return double(t.nsecsElapsed()) / 1e6 / n;
}

void Preparer(TQRPlanning& rapport, TPlanning& p) {
  rapport.Graphique = &p;
  rapport.PlageDebutImp = p.DebutAffiche();
  rapport.PlageFinImp = p.FinAffiche();
  rapport.Prepare();
}

void Rapporter(benchmark::State& state, double dMsTotal, double dMsRepeinte, const char* cible) {
  const double dMs = dMsTotal / double(state.iterations());
  state.counters["ms"] = dMs;
  state.counters["ms_repeinte"] = dMsRepeinte;
  state.counters["ratio_repeinte"] = dMs / dMsRepeinte;
  state.SetLabel(cible);
}

// Each turn: the planning report made and prepared on the chart, then what follows it.
template <class F>
void MesurerRapport(benchmark::State& state, const char* cible, F suite) {
  TPlanning& p = Graphique();
  double dMs = 0, dMsPreparation = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    TQRPlanning rapport;
    Preparer(rapport, p);
    dMsPreparation += double(t.nsecsElapsed()) / 1e6;
    suite(rapport);
    dMs += double(t.nsecsElapsed()) / 1e6;
  }
  Rapporter(state, dMs, MsRepeinte(p), cible);
  state.counters["ms_preparation"] = dMsPreparation / double(state.iterations());
}

void BM_RapportVersPdf(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString chPdf = dossier.filePath(QStringLiteral("planning.pdf"));
  MesurerRapport(state, "cible < 1000 ms",
                 [&](TQRPlanning& rapport) { rapport.QRPrinter()->ExporterPDF(chPdf, 1200); });
  state.counters["ko_pdf"] = double(QFileInfo(chPdf).size()) / 1024.0;
}

// What the preview waits for: the pages prepared, then the page drawn at screen resolution.
void BM_PagesApercu(benchmark::State& state) {
  MesurerRapport(state, "cible < 300 ms", [](TQRPlanning& rapport) {
    QImage page = rapport.QRPrinter()->Image(1, 96);
    benchmark::DoNotOptimize(page.constBits());
  });
}

// The preview as the user sees it: the prepared page shown by the preview window's page view,
// fitted to the view.
void BM_ApercuAffiche(benchmark::State& state) {
  MesurerRapport(state, "cible < 300 ms", [](TQRPlanning& rapport) {
    TVueApercu apercu;
    apercu.Pages = [&rapport]() -> const TQRPrinter* { return rapport.QRPrinter(); };
    apercu.resize(1200, 900);
    apercu.show();
    apercu.updatePreview();
    apercu.setZoomMode(TVueApercu::TModeZoom::Page);
    QImage vue = apercu.grab().toImage();
    benchmark::DoNotOptimize(vue.constBits());
  });
}

// References: the same page drawn by the chart straight onto an image, recorded as the report
// records its pages, and recorded as a QPicture (what a ".qrp" file holds); what a recording
// adds shows in the difference. The drawing area is the report's at 96 dpi: 277 x 190 mm
// from 10 mm in.
void DessinerPage(QPainter& pp) {
  TPlanning& p = Graphique();
  p.ImprimerGANTT(&pp, 1047, p.FinAffiche(), p.DebutAffiche(), 38, 38, 718);
}

void BM_PageDirecte(benchmark::State& state) {
  for (auto _ : state) {
    QImage page(1123, 794, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter pp(&page);
    DessinerPage(pp);
  }
}

void BM_PageEnregistree(benchmark::State& state) {
  for (auto _ : state) {
    TEnregistreurPage enregistreur(QSize(1123, 794));
    QPainter pp(enregistreur.Device());
    DessinerPage(pp);
    pp.end();
    state.counters["commandes"] = enregistreur.Page().NbCommandes();
  }
}

void BM_PageQPicture(benchmark::State& state) {
  for (auto _ : state) {
    QPicture page;
    QPainter pp(&page);
    DessinerPage(pp);
    pp.end();
    state.counters["ko_page"] = double(page.size()) / 1024.0;
  }
}

}  // namespace

BENCHMARK(BM_RapportVersPdf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PagesApercu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApercuAffiche)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageDirecte)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageEnregistree)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageQPicture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
