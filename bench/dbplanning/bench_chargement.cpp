// The plan read from and written to an embedded database made by the generator of large
// data sets: the whole Active := True against a bare fetch of the same views through the
// database layer in the same run (target: at most 1.5 times the bare fetch), the save of
// 2,000 modified orders (target: under 2 s), and the load of 100,000 orders on 500 lines
// (aim: under 1 s). The databases are built once and kept in the temporary folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "../applicationbanc.h"
#include "../basegeneree.h"
#include "base/datetime.h"
#include "base/messages.h"
#include "data/creationbase.h"
#include "dbplanning/dbplanningzephon.h"
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"

namespace {

const QStringList& Params = ParamsBaseGeneree();

struct TTaille {
  int nbOFs, nbLignes, nbJours;
};

QString Base(const TTaille& t) {
  return BaseGeneree(QStringLiteral("vestrelle-bench-dbplanning"),
                     QStringLiteral("plan-%1-%2-%3.fdb").arg(t.nbOFs).arg(t.nbLignes).arg(t.nbJours),
                     t.nbOFs, t.nbLignes, t.nbJours);
}

// One connection and the planning window's transaction, with the chart bound to them.
struct TPoste {
  TConnexion cnx;
  TTransaction trans;
  QObject jeux;
  std::unique_ptr<TDBPlanningZephon> planning;
  explicit TPoste(const QString& chemin) {
    cnx.SetDatabaseName(chemin);
    cnx.SetParams(Params);
    cnx.Open();
    trans.SetDefaultDatabase(&cnx);
    trans.SetParams({"read_committed", "rec_version", "nowait"});
    planning = std::make_unique<TDBPlanningZephon>();
    planning->resize(1200, 800);
    planning->CreerJeuxParDefaut(&cnx, &trans, &jeux);
    // The generated plan starts on 2027-01-04: "now" is its first day.
    planning->SetMaintenant(DateHeure::EncodeDate(2027, 1, 4));
  }
  ~TPoste() {
    planning.reset();
    cnx.Close();
  }
};

void Charger(benchmark::State& state, const TTaille& t) {
  TPoste poste(Base(t));
  for (auto _ : state) {
    state.PauseTiming();
    poste.planning->SetActive(false);
    state.ResumeTiming();
    poste.planning->SetActive(true);
  }
  if (!poste.planning->Active()) state.SkipWithError("le chargement a échoué");
  state.counters["OFs"] = poste.planning->NbOF();
  state.counters["lignes"] = poste.planning->NbLigne();
}

// What a load cannot avoid: every row of the five reads fetched and each value it uses
// taken from it, through the same database layer.
void LectureBrute(benchmark::State& state, const TTaille& t) {
  TPoste poste(Base(t));
  const TDBPlanning& p = *poste.planning;
  TJeuDonnees* jeux[] = {p.TableLignes(), p.TableCalendriers(), p.TableCalendriersSpecif(),
                         p.TableOFs()};
  double somme = 0;
  qint64 lignes = 0;
  for (auto _ : state) {
    for (TJeuDonnees* jeu : jeux) {
      poste.trans.AssurerActive();
      jeu->Open();
      jeu->FetchAll();
      for (jeu->First(); !jeu->Eof(); jeu->Next()) {
        ++lignes;
        for (int i = 0; i < jeu->FieldCount(); ++i) {
          const TChamp& f = jeu->Fields(i);
          if (f.IsNull()) continue;
          switch (f.DataType()) {
            case TTypeChamp::ftString:
            case TTypeChamp::ftFixedChar:
              somme += f.AsString().size();
              break;
            default:
              somme += f.AsDouble();
          }
        }
      }
      jeu->Close();
      poste.trans.Commit();
    }
  }
  benchmark::DoNotOptimize(somme);
  state.counters["rangées"] = benchmark::Counter(lignes, benchmark::Counter::kAvgIterations);
}

// Every order of the plan moved, then the plan written back.
void Sauvegarder(benchmark::State& state, const TTaille& t) {
  TPoste poste(Base(t));
  TDBPlanningZephon& p = *poste.planning;
  p.SetActive(true);
  int nb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    nb = 0;
    const QVector<TBaseOF*> items = p.ListeOF().Items();
    int i = 0;
    for (TBaseOF* item : items) {
      TUnOF* of = item->GetOFReel();
      if (!of || !item->IsOFReel() || of->EtatOF > eoPlannifie) continue;
      const int ligne = p.CodeLigneIndex(i++ % p.NbLigne());
      if (p.PlanifierOF(of, ligne, p.Maintenant() + 1 + (i % 50)) == rpPlanifie) ++nb;
    }
    state.ResumeTiming();
    if (!p.SauvegarderPlanning()) state.SkipWithError("la sauvegarde a échoué");
  }
  state.counters["OFs"] = nb;
}

const TTaille Moyen{10000, 200, 365};
const TTaille Sauvegarde{2000, 40, 365};
const TTaille Grand{100000, 500, 365};

// Remembers the time of each run, to print the ratio of the load to the bare fetch.
class TRapport : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Temps;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) Temps[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Nobody answers the boxes of a benchmark: their texts go to the error output.
class TMessagesBench : public IServiceMessages {
 public:
  void Attention(const QString& s) override { std::fprintf(stderr, "%s\n", qPrintable(s)); }
  void Erreur(const QString& s) override { std::fprintf(stderr, "%s\n", qPrintable(s)); }
  bool Confirmation(const QString& s) override { return false; }
  bool ErreurOuiNon(const QString& s) override {
    Erreur(s);
    return false;
  }
  void Bip() override {}
};

}  // namespace

int main(int argc, char** argv) {
  ApplicationBanc();
  TMessagesBench messages;
  InstallerServiceMessages(&messages);
  benchmark::RegisterBenchmark("Chargement/10000OF/200lignes", Charger, Moyen)
      ->Unit(benchmark::kMillisecond)->MinTime(2);
  benchmark::RegisterBenchmark("LectureBrute/10000OF/200lignes", LectureBrute, Moyen)
      ->Unit(benchmark::kMillisecond)->MinTime(2);
  benchmark::RegisterBenchmark("Sauvegarde/2000OF", Sauvegarder, Sauvegarde)
      ->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("Chargement/100000OF/500lignes", Charger, Grand)
      ->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("LectureBrute/100000OF/500lignes", LectureBrute, Grand)
      ->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::Initialize(&argc, argv);
  TRapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  auto ratio = [&](const char* charge, const char* brut) {
    const auto c = rapport.Temps.find(charge), b = rapport.Temps.find(brut);
    if (c != rapport.Temps.end() && b != rapport.Temps.end() && b->second > 0)
      std::printf("%s / %s = %.2f\n", charge, brut, c->second / b->second);
  };
  ratio("Chargement/10000OF/200lignes", "LectureBrute/10000OF/200lignes");
  ratio("Chargement/100000OF/500lignes", "LectureBrute/100000OF/500lignes");
  benchmark::Shutdown();
  InstallerServiceMessages(nullptr);
  return 0;
}
