#pragma once
// Why a database file could not be opened, told in words a planner can act on. Only a file
// that was read and found not to be a database may be replaced by a new one; a file held
// by another program, refused by the system's rights or unreadable for any other reason may
// be the shop's plan: it is never touched, and nothing advises deleting it.

#include <QString>

class EErreurBase;

namespace RefusOuverture {

enum class TCause {
  PasUneBase,  // read, and not a database at all
  Occupee,     // held by a program that does not share the file
  Droits,      // the user may not read and write it
  Autre,       // anything else (disk, version of the engine...)
};

// The cause of the engine's refusal to open the local file chChemin.
TCause Cause(const QString& chChemin, const EErreurBase& e);

// The message for a refusal whose cause is not PasUneBase: what happened, that the file was
// left as it is, and what to do. Empty for PasUneBase.
QString Message(const QString& chChemin, const EErreurBase& e);

// For a file of this computer held by another program or refused by the rights, Message();
// empty otherwise (a server's refusal, a file that is not a database, another failure),
// which the caller words its own way.
QString MessageFichierInaccessible(const QString& chBase, const EErreurBase& e);

}  // namespace RefusOuverture
