#pragma once
// What the benchmarks of the data screens share: messages counted instead of shown (a box
// would stop a measure), the application's data module on a given database with settings in
// a private folder, and a main that prints the target after the figures.

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "../applicationbanc.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "data/reglages.h"

class TMessagesBanc : public IServiceMessages {
 public:
  void Attention(const QString& ch) override { Avertissements << ch; }
  void Erreur(const QString& ch) override { Erreurs << ch; }
  bool Confirmation(const QString&) override { return true; }
  // A failure is counted, never retried: a retry would measure the failure again.
  bool ErreurOuiNon(const QString& ch) override {
    Erreurs << ch;
    return false;
  }
  void Bip() override {}
  QStringList Tous() const { return Avertissements + Erreurs; }
  QStringList Avertissements, Erreurs;
};

// Screens still open must be deleted before this goes (a derived destructor does it).
struct TModuleBanc {
  QTemporaryDir dossier;
  TMessagesBanc messages;
  std::unique_ptr<Tdm5> dm;
  explicit TModuleBanc(const QString& chBase) {
    InstallerServiceMessages(&messages);
    Reglages().ChangeFichier(dossier.filePath(QStringLiteral("registre.reg")));
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), false);
    Reglages().EcritTexte(QString(), QStringLiteral("Alias"), chBase);
    dm = std::make_unique<Tdm5>();
    dm->SetNomPoste(QStringLiteral("BANC"));
    dm->dm5Create(nullptr);
    if (!dm->EstConnecte()) throw EErreur("connexion impossible : " + messages.Tous().join(" | "));
  }
  ~TModuleBanc() {
    dm.reset();
    InstallerServiceMessages(nullptr);
  }
};

inline int MainBanc(int argc, char** argv, const char* chCible) {
  ApplicationBanc();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "%s\n", chCible);
  benchmark::Shutdown();
  return 0;
}
