#pragma once
// Database errors: the server's SQL code, its error code (the first code of the status,
// for example 335544665 for a duplicate primary key) and the message, as the client
// library formats it. The message is what the user is shown; the operation and the
// statement that failed are kept beside it for the debug trace and the developer. For a lost
// connection the engine's English words ("Error reading data from the connection.") tell the
// user nothing: the message then says in French what happened and what to do, and the
// engine's own text stays in MessageMoteur() and Detail().

#include "base/erreur.h"

#include <QList>

class EErreurBase : public EErreur {
 public:
  EErreurBase(QString chMessage, int iSqlCode, qint64 iCodeErreur, QList<qint64> codes = {},
              QString chOperation = {}, QString chSql = {}, QString chMessageMoteur = {})
      : EErreur(std::move(chMessage)), FSqlCode(iSqlCode), FCodeErreur(iCodeErreur),
        FCodes(std::move(codes)), FOperation(std::move(chOperation)), FSql(std::move(chSql)),
        FMessageMoteur(chMessageMoteur.isEmpty() ? Message() : std::move(chMessageMoteur)) {}

  // The text of a lost connection, for the user.
  static QString TexteConnexionPerdue();

  int SqlCode() const { return FSqlCode; }
  qint64 CodeErreur() const { return FCodeErreur; }
  // Every error code of the status, in order (the first one is CodeErreur()).
  const QList<qint64>& Codes() const { return FCodes; }
  bool ContientCode(qint64 iCode) const { return FCodes.contains(iCode); }
  // The connection to the server was lost (network error, server shut down).
  bool ConnexionPerdue() const;

  // What was being done when the server refused: "Attach", "Prepare", "Open", "ExecSQL",
  // "Commit"... (the name of the call the program made).
  const QString& Operation() const { return FOperation; }
  // The statement that failed, as the program wrote it (named parameters included); empty
  // for the operations that run none (attach, commit...).
  const QString& Sql() const { return FSql; }
  // The message as the client library formatted it.
  const QString& MessageMoteur() const { return FMessageMoteur; }
  // One line for the debug trace: operation, statement, codes and the engine's message.
  QString Detail() const;

 private:
  int FSqlCode;
  qint64 FCodeErreur;
  QList<qint64> FCodes;
  QString FOperation;
  QString FSql;
  QString FMessageMoteur;
};

// Codes the program tests by name.
namespace CodesErreurBase {
constexpr qint64 CleEnDouble = 335544665;      // primary or unique key violation
constexpr qint64 IndexEnDouble = 335544349;    // duplicate value in a unique index
constexpr qint64 ErreurES = 335544344;         // file missing or unreadable
constexpr qint64 LoginRefuse = 335544472;      // wrong user name or password
constexpr qint64 ErreurReseau = 335544721;     // server unreachable
constexpr qint64 ConnexionPerdue = 335544741;  // connection lost
constexpr qint64 ArretServeur = 335544528;     // database shut down
constexpr qint64 ConflitVerrou = 335544345;    // lock conflict on no wait transaction
constexpr qint64 MiseAJourConflit = 335544336; // deadlock / update conflict
constexpr qint64 LectureReseau = 335544726;    // error reading from the connection
constexpr qint64 EcritureReseau = 335544727;   // error writing to the connection
constexpr qint64 LiaisonRompue = 335544648;    // connection lost to the server's pipe
constexpr qint64 AttachementArrete = 335544856;  // attachment shut down by the server
constexpr qint64 AttachementInvalide = 335544324;  // no active connection behind the handle
constexpr qint64 DepassementArithmetique = 335544321;  // numeric overflow or string truncation
constexpr qint64 TexteTronque = 335544914;     // string right truncation
constexpr qint64 BlobTronque = 335544915;      // blob too long for the string it becomes
// Opening a database file.
constexpr qint64 PasUneBase = 335544323;       // file is not a valid database
constexpr qint64 OuvertureFichier = 335544734; // the system refused to open the file
constexpr qint64 DroitEcriture = 335544352;    // no permission for read-write access
constexpr qint64 DejaOuverte = 335545107;      // held by an engine that does not share it
}  // namespace CodesErreurBase
