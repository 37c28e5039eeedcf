#pragma once
// Fixed at build time: the product's names, the files it looks for beside the executable,
// and the timings of the splash window.
#include <QString>

namespace Application {

inline const QString Titre = QStringLiteral("Vestrelle-Demo");
// When not empty the title becomes Titre + " - " + SuffixeTitre.
inline const QString SuffixeTitre;
// Sub-key of the settings location.
inline const QString ProduitReglages = QStringLiteral("VestrelleDemo");
// Default settings shipped beside the executable; its "-init.reg" twin overwrites.
inline const QString FichierImportReg = QStringLiteral("Vestrelle.reg");
// Appended to the version label.
inline const QString SuffixeVersion;

// The splash stays at least this long after its chronometer was last restarted.
inline constexpr int SecondesMiniPatienter = 2;
inline constexpr int DureeFonduMs = 256;
// A splash pushed behind another window comes back to the front after this long.
inline constexpr int DelaiPremierPlanMs = 3000;

// The title actually given to the application and its main window.
inline QString TitreComplet() {
  return SuffixeTitre.isEmpty() ? Titre : Titre + QStringLiteral(" - ") + SuffixeTitre;
}

}  // namespace Application
