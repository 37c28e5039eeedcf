#pragma once
// Reaching the database at start-up: where it is (the "Alias" setting, else the embedded
// file of the program's data folder), with which credentials, and the three connection attempts
// with one message per kind of failure. Used by the data module only.

#include <QString>
#include <QStringList>
#include <functional>

#include "data/reglagesdecrits.h"

class EErreurBase;
class IEcranDemarrage;
class TConnexion;

namespace ConnexionBase {

// The embedded database a first start-up creates and uses.
inline constexpr const char* NomBaseDefaut = "Dorvanel.gdb";
// Built-in credentials; non-empty user_name/password in "Parametres" replace them.
inline constexpr const char* UtilisateurDefaut = "SYSDBA";
inline constexpr const char* MotDePasseDefaut = "zozudodez";
inline constexpr const char* JeuCaracteres = "ISO8859_1";
// Setting holding the replacement credentials, as "user_name=...|password=...".
inline constexpr const char* ReglageParametres = ReglagesBase::Parametres.Cle;
inline constexpr const char* ParametresDefaut = ReglagesBase::Parametres.Defaut;
inline constexpr const char* ReglageAlias = ReglagesBase::Alias.Cle;
// At most this many attempts when retrying is allowed.
inline constexpr int NbTentatives = 3;

// NomBaseDefaut in the program's data folder: beside the executable of a copy run where it
// was built, in the user's data folder for an installed copy (Emplacements).
QString CheminBaseDefaut();

// The connection parameters: the built-in user, character set and password, with the
// non-empty user_name and password of chParametres (the "Parametres" setting) in their
// place. Other names in chParametres are ignored.
QStringList ParametresConnexion(const QString& chParametres);

// The message shown for a server's refusal to connect, chosen by the low byte of its error
// code (wrong password, missing file, unreachable server, engine not running...).
QString MessageRefusServeur(const EErreurBase& e);

// The message for a refusal to open chBase: for a local file held by another program or
// refused by the rights, the message that says so (RefusOuverture); otherwise
// MessageRefusServeur.
QString MessageRefusConnexion(const QString& chBase, const EErreurBase& e);

// What a connection attempt ran into.
enum class TIssueTentative {
  Connecte,        // open
  RefusServeur,    // the server refused: message, then the next attempt
  Erreur,          // an error of the program: message, no further attempt
  ErreurInconnue,  // not an error object at all: message, no further attempt
};

}  // namespace ConnexionBase

// The database path: the "Alias" setting (base key); when it is empty, chDefaut, which is
// then written to "Alias".
QString AliasBase(const QString& chDefaut);

// Closes the connection, points it at AliasBase(chDefaut) and sets its parameters
// (credentials from "Parametres", created with its default when missing; chRole as
// sql_role_name when given). Any error: a beep and false.
bool PrepareBase(TConnexion& base, const QString& chDefaut, const QString& chRole = {});

// When the connection points at the embedded default file chDefaut, creates that file with
// the demonstration data if it does not exist, and refuses a file there that is not a
// complete database. Shows the error ("Erreur.\n\rValeur retournée : ...") and returns false
// when it cannot; true otherwise (also for every other path, left to ConnecteBase).
bool AssureBaseDefaut(TConnexion& base, const QString& chDefaut, IEcranDemarrage* xSplash);

// Receives the user name and password after a successful open.
using TSurConnexion = std::function<void(const QString& chUtilisateur, const QString& chMotDePasse)>;

// Opens the connection: up to NbTentatives attempts when bReessayer, one otherwise. A
// server's refusal shows its message and tries again; any other error shows its message and
// stops. The step texts go to xSplash when given.
bool ConnecteBase(TConnexion& base, IEcranDemarrage* xSplash, bool bReessayer,
                  const TSurConnexion& surConnexion = {});
