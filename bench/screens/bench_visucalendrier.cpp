// The week view redrawn week after week (target: under 30 ms a week), on a database whose
// team schedule is generated here: three teams round the clock every day and a year of
// special days, one a week, each with its own shifts, so that the procedure takes both of
// its roads. The drawing alone is measured too, on the shifts of one week.
#include "../basegeneree.h"
#include "bancecrans.h"
#include "screens/formvisucalendrier.h"

namespace {

constexpr int NbSemaines = 52;
constexpr int PremierCodeParticulier = 8;

// Sunday 4 January 2026 starts the year of special days.
TDateTime PremierDimanche() { return DateHeure::EncodeDate(2026, 1, 4); }

// The script of the team schedule: day codes 1 to 7 and one special code a week, each with
// three shifts of eight hours; a special day's second team starts a minute late, so that
// every week also draws its markers.
QString ScriptEquipes() {
  QStringList sql;
  auto equipes = [&sql](int iCode, const char* chDebut2) {
    sql << QStringLiteral("INSERT INTO SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE) VALUES (%1, 1, '00:00', '08:00');").arg(iCode)
        << QStringLiteral("INSERT INTO SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE) VALUES (%1, 2, '%2', '16:00');").arg(iCode).arg(chDebut2)
        << QStringLiteral("INSERT INTO SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE) VALUES (%1, 3, '16:00', '00:00');").arg(iCode);
  };
  for (int j = 1; j <= 7; ++j) equipes(j, "08:00");
  for (int s = 0; s < NbSemaines; ++s) {
    const int iCode = PremierCodeParticulier + s;
    const QDate jour = DateHeure::VersQDate(PremierDimanche() + 7 * s + 3);  // a Wednesday
    sql << QStringLiteral("INSERT INTO SP_JOURNEE (C_JOUR, LIB_JOUR) VALUES (%1, 'Part. %2');").arg(iCode).arg(s + 1);
    equipes(iCode, "08:01");
    sql << QStringLiteral("INSERT INTO SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) VALUES (%1, '%2');")
               .arg(iCode)
               .arg(jour.toString(Qt::ISODate));
  }
  return sql.join(QLatin1Char('\n'));
}

// The generated database, made once per run.
QString Base() {
  static QTemporaryDir dossier;
  static const QString base = [] {
    const QString chemin = dossier.filePath(QStringLiteral("semaines.fdb"));
    CreeBaseRemplie(chemin, ScriptEquipes());
    return chemin;
  }();
  return base;
}

struct TApplication : TModuleBanc {
  TApplication() : TModuleBanc(Base()) {}
  ~TApplication() { delete FormVisuCalendrier; }
};

TApplication& App() {
  static TApplication app;
  return app;
}

// The open window moved to the next week, as "Semaine suivante" does: the week's shifts
// read, drawn, marked, and the area painted.
void BM_RedessinSemaine(benchmark::State& state) {
  App();
  DateHeure::FixerHorloge([] { return PremierDimanche() + 1; });
  OuvreFormVisuCalendrier();
  TFormVisuCalendrier* f = FormVisuCalendrier;
  int iSemaine = 0;
  const qsizetype iAvertissementsAvant = App().messages.Avertissements.size();
  for (auto _ : state) {
    iSemaine = (iSemaine + 1) % NbSemaines;
    f->SetDate(PremierDimanche() + 7 * iSemaine + 1);
    f->ImageCalendrier()->repaint();
  }
  DateHeure::FixerHorloge(nullptr);
  if (!App().messages.Erreurs.isEmpty()) state.SkipWithError(qPrintable(App().messages.Erreurs.join(" | ")));
  else if (f->Instants().size() != 2) state.SkipWithError("les repères de la semaine manquent");
  state.counters["avertissements"] = double(App().messages.Avertissements.size() - iAvertissementsAvant);
}

// The drawing alone, on one week of 21 shifts with a gap.
void BM_DessinSemaine(benchmark::State& state) {
  QList<TPlageEquipe> plages;
  for (int j = 0; j < 7; ++j)
    for (int e = 0; e < 3; ++e)
      plages.append({PremierDimanche() + j + e / 3.0, PremierDimanche() + j + (e + 1) / 3.0, e + 1});
  plages[10].dtDebut += DateHeure::UneMinute;
  QImage image(TFormVisuCalendrier::LargeurDessin, TFormVisuCalendrier::HauteurDessin, QImage::Format_RGB32);
  const QFont police;
  for (auto _ : state) benchmark::DoNotOptimize(DessinerSemaine(image, PremierDimanche(), plages, police));
}

BENCHMARK(BM_RedessinSemaine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DessinSemaine)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  return MainBanc(argc, argv, "Cible : une semaine redessinée (lecture, dessin, repères, peinture) sous 30 ms.");
}
