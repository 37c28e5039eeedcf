#pragma once
#include <QString>
#include <QStringList>

// The command-line switches of the program.
namespace Switch {
inline const QString Multi = QStringLiteral("/multi");          // no single-instance check
inline const QString Redemarrer = QStringLiteral("/redemarrer"); // same, for a restart
inline const QString Debug = QStringLiteral("/debug");           // trace, splash not on top
// The plan exported to a file, with no window: "--exporter-planning fichier [--du date --au date]".
inline const QString ExporterPlanning = QStringLiteral("--exporter-planning");
inline const QString Du = QStringLiteral("--du");
inline const QString Au = QStringLiteral("--au");
// The workstation joined to the shop's server: "--base hôte:chemin --utilisateur U".
inline const QString Base = QStringLiteral("--base");
inline const QString Utilisateur = QStringLiteral("--utilisateur");
}  // namespace Switch

// True when one of the parameters (the program name excluded) is chSwitch as a whole word,
// whatever its case: "/MULTI" counts, "/multi2" and "-multi" do not.
bool ParametrePresent(const QStringList& parametres, const QString& chSwitch);

// The parameter that follows chSwitch (matched as ParametrePresent does); empty when the
// switch is absent or the last parameter.
QString ValeurParametre(const QStringList& parametres, const QString& chSwitch);
