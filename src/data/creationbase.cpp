#include "data/creationbase.h"

#include "base/erreur.h"
#include "data/refusouverture.h"
#include "fb/erreurbase.h"
#include "fb/connexion.h"
#include "fb/lexiquesql.h"
#include "fb/requete.h"
#include "fb/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

// The scripts are compiled into the program (db/scriptsbase.qrc); a static library needs
// its resources registered by hand.
static void InitialiserRessources() {
  static const bool bFait = [] {
    Q_INIT_RESOURCE(scriptsbase);
    return true;
  }();
  (void)bFait;
}

namespace CreationBase {

namespace {

// The statement without its surrounding blanks, words separated by single blanks, in
// upper case: enough to recognise the isql commands.
QString Forme(const QString& chInstr) {
  return chInstr.simplified().toUpper();
}

bool EstDefinition(const QString& chForme) {
  static const QRegularExpression re(
      "^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE|SET GENERATOR)\\b");
  return re.match(chForme).hasMatch();
}

}  // namespace

QStringList DecouperScript(const QString& chScript) {
  QStringList instructions;
  QString terminateur = ";";
  QString courante;

  auto emettre = [&]() {
    const QString chInstr = courante.trimmed();
    courante.clear();
    if (chInstr.isEmpty()) return;
    const QString forme = Forme(chInstr);
    static const QRegularExpression reTerm("^SET TERM\\s+(\\S+)$",
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = reTerm.match(chInstr.simplified());
    if (m.hasMatch()) {
      terminateur = m.captured(1);
      return;
    }
    if (forme.startsWith("SET ") && !forme.startsWith("SET GENERATOR") &&
        !forme.startsWith("SET TRANSACTION") && !forme.startsWith("SET STATISTICS"))
      return;  // isql settings: dialect, names, bail, list...
    if (forme.startsWith("INPUT ") || forme.startsWith("CREATE DATABASE") ||
        forme.startsWith("CONNECT ") || forme == "CONNECT")
      throw EErreur("Instruction impossible dans un script du programme : " + chInstr.left(60));
    if (forme == "COMMIT WORK") {
      instructions << "COMMIT";
      return;
    }
    instructions << chInstr;
  };

  // Terminators count in code only; comments are dropped, a blank keeps the words apart.
  for (const LexiqueSql::TMorceau& m : LexiqueSql::Decouper(chScript)) {
    const QStringView texte = m.Texte(chScript);
    switch (m.genre) {
      case LexiqueSql::TGenreMorceau::CommentaireLigne:
      case LexiqueSql::TGenreMorceau::CommentaireBloc:
        courante += ' ';
        break;
      case LexiqueSql::TGenreMorceau::Chaine:
      case LexiqueSql::TGenreMorceau::NomCite:
        courante += texte;
        break;
      case LexiqueSql::TGenreMorceau::Code:
        for (qsizetype i = 0; i < texte.size();) {
          if (texte.mid(i).startsWith(terminateur)) {
            i += terminateur.size();  // before emettre(): "SET TERM" changes it
            emettre();
          } else {
            courante += texte[i++];
          }
        }
        break;
    }
  }
  emettre();
  return instructions;
}

void ExecuterScript(TConnexion& cnx, const QString& chScript) { ExecuterInstructions(cnx, DecouperScript(chScript)); }

void ExecuterInstructions(TConnexion& cnx, const QStringList& instructions) {
  TTransaction trans;
  trans.SetDefaultDatabase(&cnx);
  trans.SetParams({"read_committed", "rec_version", "wait"});
  trans.StartTransaction();
  int numero = 0;
  // Definitions may use each other before they are committed, rows may not use them:
  // a run of definitions is committed once, before the first statement that is not one
  // (one commit per definition would flush the disk a few hundred times).
  bool bDefinitionsEnAttente = false;
  try {
    for (const QString& chInstr : instructions) {
      ++numero;
      const QString forme = Forme(chInstr);
      if (forme == "COMMIT") {
        trans.CommitRetaining();
        bDefinitionsEnAttente = false;
        continue;
      }
      const bool bDefinition = EstDefinition(forme);
      if (!bDefinition && bDefinitionsEnAttente) {
        trans.CommitRetaining();
        bDefinitionsEnAttente = false;
      }
      TRequete q;
      q.SetParamCheck(false);  // ":" belongs to the PSQL bodies
      q.SetDatabase(&cnx);
      q.SetTransaction(&trans);
      q.SetSQL(chInstr);
      q.ExecSQL();
      bDefinitionsEnAttente = bDefinitionsEnAttente || bDefinition;
    }
    trans.Commit();
  } catch (const EErreur& e) {
    if (trans.InTransaction()) trans.Rollback();
    throw EErreur("Instruction " + QString::number(numero) + " : " + e.Message());
  }
}

QString LireScript(const QString& chChemin) {
  InitialiserRessources();
  QFile f(chChemin);
  if (!f.open(QIODevice::ReadOnly))
    throw EErreur("Impossible de lire le script " + chChemin + ".");
  return QString::fromUtf8(f.readAll());
}

namespace {

// A creation is done under this name beside the target and renamed once complete: a
// creation cut short (killed, power lost) never leaves a file at the target path.
QString CheminProvisoire(const QString& chChemin) { return chChemin + ".creation"; }

// Held by the process that creates the file; a lock whose process died is taken over, and
// with it the provisional file that process left.
QString CheminVerrou(const QString& chChemin) { return chChemin + ".creation.verrou"; }

// A creation of the demonstration database takes seconds; one stuck for this long is
// taken for a failure rather than waited for.
constexpr int kAttenteVerrouMs = 120000;

struct TScripts {
  QString schema, demo;
  bool bDemo;
};

// Read first: nothing is created when the scripts are missing.
TScripts LireScripts(bool bDemo) {
  return {LireScript(ScriptSchema), bDemo ? LireScript(ScriptDemo) : QString(), bDemo};
}

void Ouvrir(TConnexion& cnx, const QString& chChemin, const QStringList& params) {
  cnx.SetDatabaseName(chChemin);
  cnx.SetParams(params);
}

// Creates chChemin and fills it; on failure drops the half-made database.
void CreerEtRemplir(const QString& chChemin, const QStringList& params, const TScripts& scripts) {
  TConnexion cnx;
  Ouvrir(cnx, chChemin, params);
  try {
    cnx.CreateDatabase();
    ExecuterScript(cnx, scripts.schema);
    if (scripts.bDemo) ExecuterScript(cnx, scripts.demo);
    // Last of all, so that a database holding it ran every script to its end.
    ExecuterScript(cnx, QStringLiteral("COMMENT ON DATABASE IS '%1';").arg(QString::fromUtf8(MarqueBaseComplete)));
    cnx.Close();
  } catch (const EErreur&) {
    if (cnx.Connected()) {
      try {
        cnx.DropDatabase();
      } catch (const EErreur&) {
        cnx.Close();
      }
    }
    throw;
  }
}

enum class TSiPresente { Refuser, Garder };

// Creates the local file chChemin under its provisional name and renames it into place.
// Returns false, creating nothing, when the file is there (with Garder: made meanwhile by
// another process whose lock we waited for).
bool CreerLocale(const QString& chChemin, const QStringList& params, const TScripts& scripts,
                 TSiPresente siPresente) {
  const QString dossier = QFileInfo(chChemin).absolutePath();
  if (!QDir().mkpath(dossier)) throw EErreur("Impossible de créer le dossier " + dossier + ".");

  QLockFile verrou(CheminVerrou(chChemin));
  verrou.setStaleLockTime(0);  // stale only when its process is gone, however long it takes
  if (!verrou.tryLock(kAttenteVerrouMs))
    throw EErreur("La base " + chChemin + " est déjà en cours de création par un autre programme.");
  if (QFileInfo::exists(chChemin)) {
    if (siPresente == TSiPresente::Garder) return false;
    throw EErreur("Le fichier " + chChemin + " existe déjà.");
  }
  const QString provisoire = CheminProvisoire(chChemin);
  // Whoever wrote it held the lock and is gone: a creation cut short.
  if (QFileInfo::exists(provisoire) && !QFile::remove(provisoire))
    throw EErreur("Impossible de supprimer " + provisoire + ", reste d'une création interrompue.");
  try {
    CreerEtRemplir(provisoire, params, scripts);
    // The connection is closed: nothing of the engine points at the old name any more.
    QFile fichier(provisoire);
    if (!fichier.rename(chChemin))
      throw EErreur("Impossible de renommer " + provisoire + " en " + chChemin + " : " +
                    fichier.errorString());
  } catch (const EErreur&) {
    QFile::remove(provisoire);
    throw;
  }
  return true;
}

}  // namespace

void CreerBase(const QString& chChemin, const QStringList& params, bool bDemo) {
  try {
    const TScripts scripts = LireScripts(bDemo);
    if (EstCheminLocal(chChemin)) CreerLocale(chChemin, params, scripts, TSiPresente::Refuser);
    else CreerEtRemplir(chChemin, params, scripts);  // the server's file system is not ours
  } catch (const EErreur& e) {
    throw EErreur("Erreur dans CreerBase : " + e.Message());
  }
}

void VerifierBaseComplete(const QString& chChemin, const QStringList& params) {
  const QString conseil = QStringLiteral(
      "\nLe fichier n'a pas été ouvert. Déplacez-le ou supprimez-le : une base neuve sera créée "
      "à sa place.");
  auto refuser = [&](const QString& chRaison) {
    throw EErreur("Le fichier " + chChemin + " n'est pas une base de planification complète : " +
                  chRaison + conseil);
  };
  TConnexion cnx;
  Ouvrir(cnx, chChemin, params);
  try {
    cnx.Open();
  } catch (const EErreurBase& e) {
    // Held, refused by the rights, unreadable: it may well be the shop's plan.
    if (RefusOuverture::Cause(chChemin, e) != RefusOuverture::TCause::PasUneBase)
      throw EErreur(RefusOuverture::Message(chChemin, e));
    refuser("ce n'est pas une base de données lisible (" + e.Message() + ").");
  }
  QString marque;
  int tablesPoste = 0;
  try {
    TTransaction trans;
    trans.SetDefaultDatabase(&cnx);
    trans.SetParams({"read_committed", "rec_version", "nowait", "read"});
    TRequete q;
    q.SetDatabase(&cnx);
    q.SetTransaction(&trans);
    q.SetSQL(
        "select (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SP_POSTE'), "
        "RDB$DESCRIPTION from RDB$DATABASE");
    q.Open();
    tablesPoste = q.Fields(0).AsInteger();
    marque = q.Fields(1).AsString();
    q.Close();
    trans.Commit();
    cnx.Close();
  } catch (const EErreur& e) {
    // Opened, but not read through: nothing says that it is not ours.
    if (cnx.Connected()) cnx.Close();
    throw EErreur("La base de données " + chChemin + " n'a pas pu être lue (" + e.Message().simplified() +
                  ").\nLe fichier n'a pas été modifié.");
  }
  if (tablesPoste == 0) refuser(QStringLiteral("la table SP_POSTE n'y est pas."));
  if (marque != QString::fromUtf8(MarqueBaseComplete))
    refuser(QStringLiteral("sa création n'est pas allée jusqu'au bout."));
}

bool EstCheminLocal(const QString& chChemin) {
  // "serveur:chemin", "serveur/port:chemin": a name of two characters or more before the
  // first ":" that comes before any separator. "C:\..." is a local drive.
  const int deuxPoints = chChemin.indexOf(':');
  if (deuxPoints < 0) return true;
  const int separateur = chChemin.indexOf(QLatin1Char('\\'));
  if (separateur >= 0 && separateur < deuxPoints) return true;
  const int barre = chChemin.indexOf('/');
  if (barre == 0) return true;  // an absolute path that happens to hold a ":"
  return deuxPoints == 1;
}

bool CreerSiAbsente(const QString& chChemin, const QStringList& params, bool bDemo) {
  if (chChemin.trimmed().isEmpty() || !EstCheminLocal(chChemin)) return false;
  bool bCreee = false;
  if (!QFileInfo::exists(chChemin)) {
    try {
      bCreee = CreerLocale(chChemin, params, LireScripts(bDemo), TSiPresente::Garder);
    } catch (const EErreur& e) {
      throw EErreur("Erreur dans CreerBase : " + e.Message());
    }
  }
  if (!bCreee) VerifierBaseComplete(chChemin, params);
  return bCreee;
}

}  // namespace CreationBase

namespace CreationBase {

namespace {

int Compte(TConnexion& cnx, const QString& chSql, const QString& chNom1, const QString& chNom2 = QString()) {
  TTransaction trans;
  trans.SetDefaultDatabase(&cnx);
  trans.SetParams({"read_committed", "rec_version", "nowait", "read"});
  TRequete q;
  q.SetDatabase(&cnx);
  q.SetTransaction(&trans);
  q.SetSQL(chSql);
  q.ParamByName("N1").SetAsString(chNom1);
  if (!chNom2.isEmpty()) q.ParamByName("N2").SetAsString(chNom2);
  q.Open();
  const int n = q.Fields(0).AsInteger();
  q.Close();
  trans.Commit();
  return n;
}

bool ChampExiste(TConnexion& cnx, const QString& chRelation, const QString& chChamp) {
  return Compte(cnx,
                "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :N1 "
                "and RDB$FIELD_NAME = :N2",
                chRelation, chChamp) > 0;
}

bool ProcedureExiste(TConnexion& cnx, const QString& chProcedure) {
  return Compte(cnx, "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :N1", chProcedure) > 0;
}

// The statement of the schema that creates chObjet ("PROCEDURE SP_X"): its definition has
// one home, the schema, whether a database is made or brought up to date.
QString DefinitionDuSchema(const QStringList& schema, const QString& chObjet) {
  const QString debut = "CREATE " + chObjet.toUpper();
  for (const QString& chInstr : schema) {
    const QString forme = Forme(chInstr);
    if (!forme.startsWith(debut)) continue;
    // "PROCEDURE SP_X" is not "PROCEDURE SP_XY".
    const QChar suivant = forme.size() > debut.size() ? forme.at(debut.size()) : QChar(' ');
    if (!suivant.isLetterOrNumber() && suivant != '_' && suivant != '$') return chInstr;
  }
  throw EErreur("Le schéma du programme ne définit pas " + chObjet + ".");
}

}  // namespace

bool MettreAJour(TConnexion& cnx) {
  try {
    QStringList instructions;
    if (!ChampExiste(cnx, "SP_POSTE_PLANIFICATION", "NUM_ENREGISTREMENT"))
      // As the schema's CREATE TABLE has them.
      instructions << "ALTER TABLE SP_POSTE_PLANIFICATION ADD NUM_ENREGISTREMENT INTEGER DEFAULT 0"
                   << "ALTER TABLE SP_POSTE_PLANIFICATION ADD POSTE_ENREGISTREMENT VARCHAR(30)";
    if (!ProcedureExiste(cnx, "SP_NOTER_ENREGISTREMENT"))
      instructions << DefinitionDuSchema(DecouperScript(LireScript(ScriptSchema)),
                                         "PROCEDURE SP_NOTER_ENREGISTREMENT");
    if (instructions.isEmpty()) return false;
    ExecuterInstructions(cnx, instructions);
    return true;
  } catch (const EErreur& e) {
    throw EErreur("Erreur dans MettreAJourBase : la base " + cnx.DatabaseName() +
                  " date d'une version précédente du programme et n'a pas pu être mise à jour (" +
                  e.Message().simplified() +
                  ").\nDemandez à son administrateur de lancer une fois le programme avec le compte "
                  "propriétaire de la base.");
  }
}

}  // namespace CreationBase
