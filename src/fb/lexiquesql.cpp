/*
 * Splits SQL text into code, quoted strings, quoted names and comments in a single scan from left
 * to right. Decouper walks the text, FinCitation finds where a quoted run ends, and Commence tests
 * for a two-character opener. NonTermine reports a run that never closes, with its line number and
 * the text that follows.
 */
#include "fb/lexiquesql.h"

#include "base/erreur.h"

namespace LexiqueSql {

namespace {

// chQuoi: "Chaîne non terminée"... The line and the first words let the writer find it.
[[noreturn]] void NonTermine(QStringView sql, qsizetype debut, const char* chQuoi) {
  // The line number is one plus the newlines before debut: an opener on the third line has two
  // newlines before it, which gives 3.
  const qsizetype ligne = sql.left(debut).count(QLatin1Char('\n')) + 1;
  throw EErreur(QStringLiteral("%1 à la ligne %2 : %3")
                    .arg(QString::fromUtf8(chQuoi))
                    .arg(ligne)
                    .arg(sql.mid(debut, 40).toString().simplified()));
}

// End (one past the closing quote) of the string or name opened at debut.
qsizetype FinCitation(QStringView sql, qsizetype debut) {
  const QChar guillemet = sql[debut];
  for (qsizetype j = debut + 1; j < sql.size(); ++j) {
    if (sql[j] != guillemet) continue;
    // In 'it''s' the quote after "it" is followed by another one, so j skips both, and the string
    // ends only at the final quote.
    if (j + 1 < sql.size() && sql[j + 1] == guillemet) {
      ++j;  // doubled: part of the text
      continue;
    }
    return j + 1;
  }
  NonTermine(sql, debut, guillemet == QLatin1Char('\'') ? "Chaîne non terminée"
                                                 : "Nom entre guillemets non terminé");
}

bool Commence(QStringView sql, qsizetype i, const char (&debut)[3]) {
  // Checking i + 1 first makes a lone '-' or '/' at the end of the text plain code.
  return i + 1 < sql.size() && sql[i] == QLatin1Char(debut[0]) && sql[i + 1] == QLatin1Char(debut[1]);
}

}  // namespace

std::vector<TMorceau> Decouper(QStringView sql) {
  std::vector<TMorceau> morceaux;
  qsizetype debutCode = 0;
  auto ajouter = [&](TGenreMorceau genre, qsizetype debut, qsizetype fin) {
    // The code between the previous special piece and this one becomes its own piece, so the
    // pieces cover the text without gaps.
    if (debut > debutCode) morceaux.push_back({TGenreMorceau::Code, debutCode, debut - debutCode});
    morceaux.push_back({genre, debut, fin - debut});
    debutCode = fin;
  };
  for (qsizetype i = 0; i < sql.size();) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype fin = FinCitation(sql, i);
      ajouter(c == QLatin1Char('\'') ? TGenreMorceau::Chaine : TGenreMorceau::NomCite, i, fin);
      i = fin;
    } else if (Commence(sql, i, "--")) {
      const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i + 2);
      // The line comment includes its newline; when no newline follows, it runs to the end of the
      // text.
      const qsizetype fin = nl < 0 ? sql.size() : nl + 1;
      ajouter(TGenreMorceau::CommentaireLigne, i, fin);
      i = fin;
    } else if (Commence(sql, i, "/*")) {
      const qsizetype etoile = sql.indexOf(QLatin1String("*/"), i + 2);
      if (etoile < 0) NonTermine(sql, i, "Commentaire non terminé");
      ajouter(TGenreMorceau::CommentaireBloc, i, etoile + 2);
      i = etoile + 2;
    } else {
      // Any other character, ':' and ';' included, stays in the current run of code.
      ++i;
    }
  }
  // Code after the last special piece, or the whole text when there is none, is closed here.
  if (sql.size() > debutCode)
    morceaux.push_back({TGenreMorceau::Code, debutCode, sql.size() - debutCode});
  return morceaux;
}

}  // namespace LexiqueSql
