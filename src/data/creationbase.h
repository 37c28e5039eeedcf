#pragma once
// Creating a new database file from the scripts shipped inside the program (the schema
// and the demonstration data): the embedded default database is made this way the first
// time the program starts without it.
#include <QString>
#include <QStringList>

class TConnexion;

namespace CreationBase {

// Where the scripts are found in the program's resources.
inline constexpr const char* ScriptSchema = ":/db/schema.sql";
inline constexpr const char* ScriptDemo = ":/db/demo.sql";

// Splits a script written for isql into the statements to send: ";" ends a statement
// until "SET TERM x ;" makes x the terminator (for PSQL bodies); terminators inside
// strings, quoted names and comments do not count; comments are dropped. The isql
// settings (SET TERM, SET SQL DIALECT, SET NAMES, other SET commands) are not returned;
// "COMMIT" is returned as such. A last statement without terminator is kept. Throws
// EErreur for what a program cannot run (INPUT, CREATE DATABASE, CONNECT) and, as every
// reading of SQL does (LexiqueSql), for an unterminated string, quoted name or comment.
QStringList DecouperScript(const QString& chScript);

// Runs the statements of a script on an open connection, in one transaction committed
// after each run of definitions (rows cannot use definitions not committed yet), at each
// "COMMIT" and at the end. An error rolls back what was not committed
// yet and throws it again with the statement's number in front of the server's message.
void ExecuterScript(TConnexion& cnx, const QString& chScript);

// The same for statements already split (DecouperScript).
void ExecuterInstructions(TConnexion& cnx, const QStringList& instructions);

// Brings a database made by an earlier version of the program up to what the program
// relies on now: what the schema gained since (the plan's save count and the procedure
// that counts) is added, taken from the schema itself where it defines it. Nothing is done
// to a database that has it all. True when something was added. Throws EErreur
// "Erreur dans MettreAJourBase : ..." saying what to do when the database cannot be
// changed (a user who does not own it).
bool MettreAJour(TConnexion& cnx);

// Reads a script (a file or a resource) as UTF-8. Throws EErreur when it cannot be read.
QString LireScript(const QString& chChemin);

// The description a database gets once every script has run on it: a file without it is
// a creation cut short, or not one of ours.
inline constexpr const char* MarqueBaseComplete = "Base de planification : création terminée";

// Creates the database chChemin with the connection parameters (user_name, password,
// lc_ctype...), runs the schema and, when bDemo, the demonstration data, and marks it
// complete. A local file is made under a provisional name beside chChemin
// (chChemin + ".creation", under the lock chChemin + ".creation.verrou") and renamed
// into place only once complete; a provisional file left by a creation that was killed
// is removed. An existing chChemin is refused. On failure the half-made file is dropped
// and the error thrown ("Erreur dans CreerBase : " + message).
void CreerBase(const QString& chChemin, const QStringList& params, bool bDemo = true);

// Throws EErreur, in words a user can act on, when chChemin is not a complete database
// made by CreerBase: not a database, no SP_POSTE, or no completion mark (the message then
// advises moving the file away). A file that could not be opened or read (held by another
// program, refused by the rights...) gets the message of RefusOuverture, which never
// advises deleting it. Attaches only to look and detaches before returning.
void VerifierBaseComplete(const QString& chChemin, const QStringList& params);

// True when chChemin names a file of this computer (not "serveur:chemin").
bool EstCheminLocal(const QString& chChemin);

// Creates the database when chChemin is a local path whose file does not exist yet;
// returns true when it did. An existing file is checked with VerifierBaseComplete (and
// refused when it is not complete); a server path is left alone.
bool CreerSiAbsente(const QString& chChemin, const QStringList& params, bool bDemo = true);

}  // namespace CreationBase
