#pragma once
// A workstation joined to the shop's database server in one step:
//   vestrelle --base hôte:chemin --utilisateur U
// or the same through the settings "Base" and "Utilisateur", which the default-settings files
// beside the executable can carry to every workstation. The password is asked (never taken
// from the command line, where other users of the computer would see it), the connection is
// checked once with the usual connection messages, and only then are "Alias" and
// "Parametres" written. The settings store that keeps the password is readable by its owner
// only.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IEcranDemarrage;

namespace Rattachement {
// Settings of the base key naming the server's database and its user.
inline constexpr const char* ReglageBase = "Base";
inline constexpr const char* ReglageUtilisateur = "Utilisateur";
// The password, for installations run by a script (read from the environment, which only the
// user's own processes see).
inline constexpr const char* VariableMotDePasse = "VESTRELLE_MOT_DE_PASSE";
}  // namespace Rattachement

struct TDemandeRattachement {
  QString Base;         // hôte:chemin
  QString Utilisateur;  // the server's database user
};

// The join asked: the command line's --base and --utilisateur; otherwise "Base" and
// "Utilisateur" when both are set and the workstation is not joined to them yet (another
// "Alias", another user, or no password in "Parametres"). An EErreur when the command line
// gives only one of the two.
std::optional<TDemandeRattachement> DemandeRattachement(const QStringList& parametres);

// Gives the password of the request's user; nothing when the user cancels.
using TDemandeMotDePasse = std::function<std::optional<QString>(const TDemandeRattachement&)>;
// The environment's VESTRELLE_MOT_DE_PASSE when set, otherwise a password dialog.
std::optional<QString> DemandeMotDePasseParDefaut(const TDemandeRattachement& demande);

// Connects once to the request's database with its user and chMotDePasse, showing the usual
// connection message on a failure; on success writes "Alias" and "Parametres" (user_name and
// password). The settings are left as they were when it fails. True when joined.
bool RattachePoste(const TDemandeRattachement& demande, const QString& chMotDePasse,
                   IEcranDemarrage* xSplash);

// The whole step of the start-up: nothing to do (true) when no join is asked; otherwise the
// password through demandeMotDePasse, then RattachePoste. False when the join failed or was
// cancelled (the user has been told).
bool RattachementDemarrage(const QStringList& parametres, const TDemandeMotDePasse& demandeMotDePasse,
                           IEcranDemarrage* xSplash);
