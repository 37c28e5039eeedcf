// The sortable grid over 10,000 generated rows, under the offscreen platform: the first
// page shown after the dataset opens, and a click on a title sorting the whole set (the
// statement re-run with its new ORDER BY, then the first page painted). Targets: first
// page under 150 ms, sort under 200 ms; each benchmark prints its mean against its target.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "../applicationbanc.h"
#include "fb/connexion.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "forms/dbgridplus.h"

namespace {

constexpr int NbLignes = 10000;
constexpr double CiblePremierePageMs = 150;
constexpr double CibleTriMs = 200;

QTemporaryDir* gDir = nullptr;
TConnexion* gCnx = nullptr;
TTransaction* gTrans = nullptr;

void Preparer() {
  gDir = new QTemporaryDir;
  gCnx = new TConnexion;
  gCnx->SetDatabaseName(gDir->filePath("bench.fdb"));
  gCnx->SetParams({"user_name=SYSDBA", "password=x", "lc_ctype=ISO8859_1"});
  gCnx->CreateDatabase();
  gTrans = new TTransaction;
  gTrans->SetDefaultDatabase(gCnx);
  gTrans->SetParams({"read_committed", "rec_version", "nowait"});
  gCnx->SetDefaultTransaction(gTrans);
  const QStringList sqls = {
      "CREATE TABLE SP_OF (C_OF INTEGER NOT NULL PRIMARY KEY, LIBELLE VARCHAR(40), QUANTITE INTEGER, "
      "CADENCE DOUBLE PRECISION, DEBUT TIMESTAMP, ETAT SMALLINT, CLIENT VARCHAR(30))",
      // Pseudo-random labels and clients, so that a sort really reorders the rows.
      QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE H INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
              "H = MOD(I * 7919, 10007); "
              "INSERT INTO SP_OF VALUES (:I, 'Ordre ' || :H || ' lot ' || MOD(:I, 97), MOD(:H, 977) * 10, "
              ":H / 7.0, DATEADD(:H MINUTE TO TIMESTAMP '2027-01-04 06:00'), MOD(:I, 6), 'Client ' || MOD(:H, 50)); "
              "I = I + 1; END END").arg(NbLignes)};
  for (const QString& s : sqls) {
    TTransaction t;
    t.SetDefaultDatabase(gCnx);
    t.StartTransaction();
    TRequete q;
    q.SetParamCheck(false);
    q.SetDatabase(gCnx);
    q.SetTransaction(&t);
    q.SetSQL(s);
    q.ExecSQL();
    t.Commit();
  }
}

struct Ecran {
  TJeuModifiable jeu;
  TSourceDonnees source;
  TDBGridPlus grille;
  Ecran() {
    jeu.SetDatabase(gCnx);
    jeu.SetSelectSQL("SELECT C_OF, LIBELLE, QUANTITE, CADENCE, DEBUT, ETAT, CLIENT FROM SP_OF ORDER BY C_OF");
    source.SetDataSet(&jeu);
    grille.SetDataSource(&source);
    grille.resize(900, 600);
    grille.show();
    (void)QTest::qWaitForWindowExposed(&grille);
  }
  // Everything the user sees drawn: events handled, the rows and titles painted.
  void Afficher() {
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(grille.viewport()->grab());
    benchmark::DoNotOptimize(grille.horizontalHeader()->grab());
  }
};

void Rapport(benchmark::State& state, double totalMs, double cibleMs) {
  const double moyenne = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.counters["moyenne_ms"] = moyenne;
  state.counters["cible_ms"] = cibleMs;
  state.counters["ratio_cible"] = moyenne / cibleMs;
}

void BM_PremierePage(benchmark::State& state) {
  Ecran e;
  double total = 0;
  for (auto _ : state) {
    e.jeu.Close();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    e.jeu.Open();
    e.Afficher();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    total += ms;
    state.SetIterationTime(ms / 1000);
  }
  if (e.grille.model()->rowCount() < 20) state.SkipWithError("la première page n'est pas affichée");
  Rapport(state, total, CiblePremierePageMs);
}
BENCHMARK(BM_PremierePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TriParClicTitre(benchmark::State& state) {
  Ecran e;
  e.jeu.Open();
  e.Afficher();
  QHeaderView* h = e.grille.horizontalHeader();
  double total = 0;
  int k = 0;
  for (auto _ : state) {
    // Label then client, each click sorting all the rows by another column.
    const int l = h->logicalIndex(k++ % 2 == 0 ? 1 : 6);
    const QPoint pt(h->sectionViewportPosition(l) + h->sectionSize(l) / 2, h->height() / 2);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, pt);
    e.Afficher();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    total += ms;
    state.SetIterationTime(ms / 1000);
    if (!e.jeu.SelectSQL().contains("ORDER BY " + e.grille.ChampColonne(e.grille.ColonneTri()))) {
      state.SkipWithError("le clic n'a pas trié");
      break;
    }
  }
  Rapport(state, total, CibleTriMs);
}
BENCHMARK(BM_TriParClicTitre)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  ApplicationBanc();
  Preparer();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gCnx->Close();
  delete gTrans;
  delete gCnx;
  delete gDir;
  return 0;
}
