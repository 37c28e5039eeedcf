// The orders screen over 10,000 generated orders, offscreen: shown from nothing to its first
// screenful painted (target under 300 ms), then a click on the title "Article" sorting the
// list ascending, and another descending (under 200 ms each). Rows are read as the grid
// needs them: the counter "lignes lues" says how many the screen read.
#include "../basegeneree.h"
#include "bancecrans.h"

#include <QHeaderView>
#include <QtTest/QTest>

#include "fb/jeumodifiable.h"
#include "forms/dbgridplus.h"
#include "screens/formofs.h"

namespace {

constexpr int NbOFs = 10000;
constexpr int ColonneArticle = 3;

QString Base() {
  return BaseGeneree(QStringLiteral("vestrelle-bench-ofs"), QStringLiteral("ofs-%1.fdb").arg(NbOFs), NbOFs, 200, 30);
}

struct TApplication : TModuleBanc {
  TApplication() : TModuleBanc(Base()) {}
  ~TApplication() { delete FormOFs; }
};

TApplication& App() {
  static TApplication app;
  return app;
}

// Shown, made active (which opens the list) and painted, as the user first sees it.
void AfficheEtPeint() {
  OuvreFormOFs();
  QApplication::setActiveWindow(FormOFs);
  QCoreApplication::processEvents();
  benchmark::DoNotOptimize(FormOFs->grab());
}

void Verifie(benchmark::State& state) {
  if (!App().messages.Tous().isEmpty()) state.SkipWithError(qPrintable(App().messages.Tous().join(" | ")));
  else if (!FormOFs || !FormOFs->DOF->Active()) state.SkipWithError("la liste n'est pas ouverte");
  else state.counters["lignes lues"] = FormOFs->DOF->RecordCount();
}

void BM_AffichageOFs(benchmark::State& state) {
  App();
  for (auto _ : state) {
    AfficheEtPeint();
    state.PauseTiming();
    Verifie(state);
    delete FormOFs;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AffichageOFs)->Unit(benchmark::kMillisecond)->Iterations(10);

void ClicTitre(TDBGridPlus* g, int iColonne) {
  QHeaderView* titres = g->horizontalHeader();
  const int i = titres->logicalIndex(iColonne);
  QTest::mouseClick(titres->viewport(), Qt::LeftButton, {},
                    QPoint(titres->sectionViewportPosition(i) + titres->sectionSize(i) / 2, titres->height() / 2));
  benchmark::DoNotOptimize(g->viewport()->grab());
}

// Arg 0: ascending (the first click); arg 1: descending (the second click on the same title).
void BM_TriArticle(benchmark::State& state) {
  App();
  const bool bDescendant = state.range(0) == 1;
  if (!FormOFs) AfficheEtPeint();
  TDBGridPlus* g = FormOFs->Grille;
  for (auto _ : state) {
    state.PauseTiming();
    // From another sort, so that the measured click sorts on the article every time.
    g->TrieColonne(0, true);
    if (bDescendant) ClicTitre(g, ColonneArticle);
    state.ResumeTiming();
    ClicTitre(g, ColonneArticle);
  }
  Verifie(state);
  if (g->ColonneTri() != ColonneArticle || g->TriCroissant() == bDescendant) state.SkipWithError("tri non appliqué");
}
BENCHMARK(BM_TriArticle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return MainBanc(argc, argv,
                  "Cibles : BM_AffichageOFs < 300 ms ; BM_TriArticle/0 (croissant) et /1 (décroissant) < 200 ms.");
}
