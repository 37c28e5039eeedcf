#pragma once
// The one reading of SQL text that tells code from what only looks like code: strings,
// quoted names and comments. Naming the ":NOM" parameters of a statement and splitting a
// script into statements both go through it, so a ":" or a ";" inside a string means the
// same to both, and a text one of them refuses the other refuses too.
// Plain Qt: nothing here needs the client library.
#include <QString>
#include <QStringView>
#include <vector>

namespace LexiqueSql {

enum class TGenreMorceau {
  Code,              // everything else, where parameters and terminators live
  Chaine,            // 'it''s', quotes included
  NomCite,           // "Nom ; bizarre", quotes included
  CommentaireLigne,  // -- up to and with the end of line (or the end of the text)
  CommentaireBloc,   // /* ... */
};

struct TMorceau {
  TGenreMorceau genre;
  qsizetype debut;
  qsizetype longueur;
  QStringView Texte(QStringView sql) const { return sql.mid(debut, longueur); }
};

// Cuts sql into consecutive pieces covering it whole: runs of code alternate with
// strings, quoted names and comments (a doubled quote stays inside its string or name).
// Throws EErreur, naming the line, for a string, a quoted name or a block comment that
// never ends: the server would read the rest of the text differently from us.
std::vector<TMorceau> Decouper(QStringView sql);

}  // namespace LexiqueSql
