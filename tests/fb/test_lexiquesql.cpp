// The one reading of SQL text behind parameter names (here) and script splitting (tests of
// the data layer): strings, quoted names and comments are not code.
#include "base/erreur.h"
#include "fb/lexiquesql.h"
#include "fb/requete.h"

#include <gtest/gtest.h>

#include <ostream>

using LexiqueSql::TGenreMorceau;

namespace {

const char* Nom(TGenreMorceau g) {
  switch (g) {
    case TGenreMorceau::Code: return "code";
    case TGenreMorceau::Chaine: return "chaîne";
    case TGenreMorceau::NomCite: return "nom";
    case TGenreMorceau::CommentaireLigne: return "--";
    case TGenreMorceau::CommentaireBloc: return "/**/";
  }
  // Reached only for a value outside the five enumerators; it keeps the function returning a value
  // on every path.
  return "?";
}

// "genre[texte]" for each piece, so that a failure shows where the cut went wrong.
QStringList Morceaux(const QString& sql) {
  QStringList res;
  // Each piece's text is taken back out of sql itself. Joining the pieces in order therefore gives
  // back the input, and a wrong cut shows up as a wrong bracketed text.
  for (const LexiqueSql::TMorceau& m : LexiqueSql::Decouper(sql))
    res << QString::fromUtf8(Nom(m.genre)) + "[" + m.Texte(sql).toString() + "]";
  return res;
}

// Parameter names are read through TRequete::SetSQL, so these cases check the lexer as query
// parameters use it rather than by calling it directly.
QStringList NomsParametres(const QString& sql) {
  TRequete q;
  q.SetSQL(sql);
  return q.Params().Names();
}

}  // namespace

// Declared inside Qt's namespace so gtest finds it by argument-dependent lookup and prints a
// failing QString as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

TEST(LexiqueSql, MorceauxDuTexte) {
  struct Cas {
    const char* sql;
    QStringList attendu;
  };
  // Covers doubled quotes as escapes, separators and comment markers inside strings, a line
  // comment that keeps its closing newline, one that runs to the end of the text, and a lone '-',
  // '/' or '*' staying code.
  const Cas cas[] = {
      {"", {}},
      {"select 1", {"code[select 1]"}},
      {"x = 'l''a;b' and y", {"code[x = ]", "chaîne['l''a;b']", "code[ and y]"}},
      {"''''", {"chaîne['''']"}},
      {"\"A\"\"B\".c", {"nom[\"A\"\"B\"]", "code[.c]"}},
      {"'a'\"b\"", {"chaîne['a']", "nom[\"b\"]"}},
      {"a -- c ' \" /*\nb", {"code[a ]", "--[-- c ' \" /*\n]", "code[b]"}},
      {"a --fin", {"code[a ]", "--[--fin]"}},
      {"a /* ' -- \n */b", {"code[a ]", "/**/[/* ' -- \n */]", "code[b]"}},
      {"/**/", {"/**/[/**/]"}},
      {"'--' || '/*'", {"chaîne['--']", "code[ || ]", "chaîne['/*']"}},
      {"a - -b / *c", {"code[a - -b / *c]"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Morceaux(QString::fromUtf8(c.sql)), c.attendu) << c.sql;
}

TEST(LexiqueSql, CeQuiNeFinitPasEstRefuseEnNommantLaLigne) {
  struct Cas {
    const char* sql;
    const char* debutMessage;
  };
  const Cas cas[] = {
      {"select 'abc from t", "Chaîne non terminée à la ligne 1"},
      {"select 'it''s", "Chaîne non terminée à la ligne 1"},
      {"select 1\nfrom \"T", "Nom entre guillemets non terminé à la ligne 2"},
      {"select 1 /* fin\n\n", "Commentaire non terminé à la ligne 1"},
      {"select 1 /*/", "Commentaire non terminé"},
      {"'", "Chaîne non terminée"},
  };
  for (const Cas& c : cas) {
    try {
      LexiqueSql::Decouper(QString::fromUtf8(c.sql));
      // Reached only if Decouper returns normally, which none of these inputs may do.
      ADD_FAILURE() << c.sql << " devait être refusé";
    } catch (const EErreur& e) {
      EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.debutMessage)))
          << c.sql << " -> " << e.Message().toStdString();
    }
  }
}

TEST(NomsDeParametres, SeulementDansLeCode) {
  struct Cas {
    const char* sql;
    QStringList attendu;
  };
  // Bare names come back upper-cased, while quoted names keep their case with doubled quotes
  // collapsed. A colon followed by a space or a quote starts no parameter, and one name given
  // twice in any case yields one entry.
  const Cas cas[] = {
      {"select * from T where A = :a and B = :Nom_2$", {"A", "NOM_2$"}},
      {"insert into T values (:x, ':pas_un', \":pas_deux\", :y)", {"X", "Y"}},
      {"select :a -- :pas_un\n, :b /* :pas_deux */ from T", {"A", "B"}},
      {"select :\"Cité\", :\"Avec\"\"Guillemet\" from T", {QString::fromUtf8("Cité"), "Avec\"Guillemet"}},
      {"select 'it''s :pas_un', :c from T", {"C"}},
      {"select a from T where b = ':' || :d", {"D"}},
      {"select : a, x:'y' from T", {}},
      {"select :a, :A from T", {"A"}},  // one parameter, given twice
  };
  for (const Cas& c : cas) EXPECT_EQ(NomsParametres(QString::fromUtf8(c.sql)), c.attendu) << c.sql;
}

// Each statement opens a string, a quoted name or a comment and never closes it, so reading the
// parameter names must throw rather than stop quietly.
TEST(NomsDeParametres, ChaineOuCommentaireSansFinRefuse) {
  // Until now the names were read past an open string and the server got the rest.
  for (const char* sql : {"select * from T where A = 'abc", "select :a from \"T", "select :a /* fin"})
    EXPECT_THROW(NomsParametres(QString::fromUtf8(sql)), EErreur) << sql;
}
