/*
 * Runs a stored procedure by name. Prepare checks that the procedure exists and reads its declared
 * parameters. It then builds and prepares an EXECUTE PROCEDURE or SELECT statement that passes one
 * :name per input. ExecProc binds the inputs by name and copies the output row into the first
 * parameters. The connection lists this object among its clients, and a new connection or a new
 * procedure name drops the prepared statement.
 */
#include "fb/procedurestockee.h"

#include "fb/instruction_p.h"
#include "fb/transaction.h"

using namespace fbi;

TProcedureStockee::TProcedureStockee(QObject* parent) : QObject(parent) {}

TProcedureStockee::~TProcedureStockee() {
  // The statement is released before the object leaves the connection's clients.
  FInstr.reset();
  if (FConnexion) FConnexion->RetirerClient(this);
}

void TProcedureStockee::SetDatabase(TConnexion* c) {
  if (c == FConnexion) return;
  // A statement prepared on the old connection cannot run on the new one, so it is dropped first.
  Unprepare();
  if (FConnexion) FConnexion->RetirerClient(this);
  FConnexion = c;
  if (c) c->AjouterClient(this);
}

TTransaction* TProcedureStockee::Transaction() const {
  // An explicit transaction comes first; otherwise the connection's default transaction is used,
  // or null when there is no connection.
  if (FTransaction) return FTransaction;
  return FConnexion ? FConnexion->DefaultTransaction() : nullptr;
}

void TProcedureStockee::SetTransaction(TTransaction* t) {
  FTransaction = t;
  // A transaction given before any connection also sets the connection, to the transaction's
  // default database.
  if (t && !FConnexion) SetDatabase(t->DefaultDatabase());
}

void TProcedureStockee::SetStoredProcName(const QString& chNom) {
  if (chNom == FNom) return;
  Unprepare();
  FNom = chNom;
  // The old procedure's parameters are cleared, and the next Prepare declares the new ones.
  FParams.Vider();
}

bool TProcedureStockee::Prepared() const { return FInstr && FInstr->Prete(); }

void TProcedureStockee::Unprepare() {
  FInstr.reset();
}

void TProcedureStockee::Prepare() {
  if (Prepared()) return;
  if (!FConnexion || !FConnexion->Connected())
    throw EErreur(QStringLiteral("%1 : la base de données n'est pas connectée.").arg(FNom));
  TTransaction* t = Transaction();
  if (!t) throw EErreur(QStringLiteral("%1 : aucune transaction associée.").arg(FNom));
  // The name is trimmed and uppercased before the lookup, because the system tables store unquoted
  // names in uppercase.
  const QString nom = FNom.trimmed().toUpper();
  if (nom.isEmpty()) throw EErreur(QStringLiteral("Procédure stockée non indiquée."));

  // Declared parameters, outputs (type 1) first, then inputs, in declaration order.
  TParametre pNom(QStringLiteral("NOM"));
  pNom.SetAsString(nom);
  TInstruction existe(FConnexion);
  existe.Preparer(t, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NOM "
                                    "AND RDB$PACKAGE_NAME IS NULL"));
  QByteArray sortie(qsizetype(existe.TailleSortie()), '\0');
  existe.Executer(t, {&pNom}, reinterpret_cast<unsigned char*>(sortie.data()), "Prepare");
  if (LireValeur(reinterpret_cast<const unsigned char*>(sortie.constData()), existe.Colonnes()[0], existe.Codage()).toLongLong() == 0)
    throw EErreur(QStringLiteral("Procédure stockée inexistante : %1").arg(FNom));

  TInstruction decl(FConnexion);
  decl.Preparer(t, QStringLiteral(
      "SELECT TRIM(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE FROM RDB$PROCEDURE_PARAMETERS "
      "WHERE RDB$PROCEDURE_NAME = :NOM AND RDB$PACKAGE_NAME IS NULL "
      "ORDER BY RDB$PARAMETER_TYPE DESC, RDB$PARAMETER_NUMBER"));
  QStringList sorties, entrees;
  Appel("Prepare", [&] {
    Firebird::IResultSet* rs = decl.Ouvrir(t, {&pNom}, "Prepare");
    QByteArray ligne(qsizetype(decl.TailleSortie()), '\0');
    auto* buf = reinterpret_cast<unsigned char*>(ligne.data());
    Statut st;
    try {
      while (rs->fetchNext(&st, buf) == Firebird::IStatus::RESULT_OK) {
        const QString n = LireValeur(buf, decl.Colonnes()[0], decl.Codage()).toString();
        // Type 1 marks an output, and any other type is taken as an input.
        if (LireValeur(buf, decl.Colonnes()[1], decl.Codage()).toInt() == 1) sorties << n;
        else entrees << n;
      }
      rs->close(&st);
    } catch (...) {
      // On an error the result set is released before the exception leaves the lambda.
      rs->release();
      throw;
    }
  }, decl.Sql());

  // Outputs come first, so output i of the statement lands in FParams[i] in ExecProc.
  FParams.Definir(sorties + entrees);
  FNbSorties = int(sorties.size());
  FEntrees = entrees;
  QString args;
  if (!entrees.isEmpty()) {
    QStringList l;
    for (const QString& e : entrees) l << ':' + e;
    args = '(' + l.join(QStringLiteral(", ")) + ')';
  }
  // A procedure with outputs is called with SELECT, and one without with EXECUTE PROCEDURE. For
  // example, P with input A and output R gives SELECT * FROM P(:A);
  FTexte = (sorties.isEmpty() ? QStringLiteral("EXECUTE PROCEDURE ") : QStringLiteral("SELECT * FROM ")) +
           nom + args + QLatin1Char(';');
  auto instr = std::make_unique<TInstruction>(FConnexion);
  instr->Preparer(t, FTexte);
  FInstr = std::move(instr);
}

void TProcedureStockee::ExecProc() {
  Prepare();
  std::vector<const TParametre*> entrees;
  // Each input name of the prepared statement is looked up in FParams.
  for (const QString& n : FInstr->NomsEntree()) entrees.push_back(FParams.FindParam(n));
  QByteArray sortie(qsizetype(FInstr->TailleSortie()), '\0');
  auto* buf = reinterpret_cast<unsigned char*>(sortie.data());
  // No output buffer is passed when the procedure has no outputs.
  FInstr->Executer(Transaction(), entrees, FNbSorties > 0 ? buf : nullptr, "ExecProc");
  const auto& cols = FInstr->Colonnes();
  for (int i = 0; i < FNbSorties && i < int(cols.size()); ++i) {
    const Colonne& c = cols[i];
    TTypeValeur t = TTypeValeur::Texte;
    switch (c.type) {
      case SQL_SHORT: case SQL_LONG: case SQL_INT64:
        // A negative scale means a fixed-point decimal, which is read as a real; a scale of 0
        // gives an integer.
        t = c.echelle < 0 ? TTypeValeur::Reel : TTypeValeur::Entier; break;
      case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: t = TTypeValeur::Reel; break;
      case SQL_TYPE_DATE: t = TTypeValeur::Date; break;
      case SQL_TYPE_TIME: t = TTypeValeur::Heure; break;
      case SQL_TIMESTAMP: t = TTypeValeur::DateHeure; break;
      case SQL_BOOLEAN: t = TTypeValeur::Booleen; break;
      // Other types, strings among them, stay Texte.
      default: break;
    }
    FParams[i].FixerSortie(t, LireValeur(buf, c, FInstr->Codage()));
  }
}
