/*
 * Prepares and runs one SQL statement for TInstruction. Preparer translates named parameters,
 * prepares the text within a transaction and keeps the server's declared input metadata, the
 * output metadata and its Colonne records. Ouvrir and Executer throw unless a preparation has
 * succeeded. On each run, ConstruireEntree rebuilds the input metadata and buffer from the values
 * actually given, creating blobs where needed, and the statement is then opened as a cursor or
 * executed. Liberer releases all of it and is called by Preparer, so a statement can be prepared
 * again in place.
 */
#include "fb/instruction_p.h"

#include "fb/connexion.h"
#include "fb/transaction.h"

#include <cstring>

using namespace Firebird;
using namespace fbi;

// The previous statement is released first, so no old statement is kept whether or not this
// preparation succeeds.
void TInstruction::Preparer(TTransaction* t, const QString& chSql, bool bParams) {
  Liberer();
  if (!FConnexion || !FConnexion->Connected()) throw EErreur(QStringLiteral("La connexion n'est pas ouverte."));
  if (!t) throw EErreur(QStringLiteral("Aucune transaction associée."));
  if (chSql.trimmed().isEmpty()) throw EErreur(QStringLiteral("Texte SQL vide."));
  t->AssurerActive();
  // The encoding follows the connection, and the SQL text itself is encoded with it.
  FCodage.bUtf8 = FConnexion->TexteUtf8();
  QString sql = chSql;
  if (bParams) sql = TraduireParametres(chSql, FNoms);
  else FNoms.clear();
  const QByteArray texte = FCodage.Encode(sql);
  // The original text, with its named parameters, is kept for error messages.
  FSql = chSql;
  Appel("Prepare", [&] {
    Statut st;
    FInstr = FConnexion->Attachement()->prepare(&st, t->Handle(), LongueurClient(texte.size(), "texte SQL"),
                                                texte.constData(), DialecteSql,
                                                IStatement::PREPARE_PREFETCH_METADATA);
    FType = FInstr->getType(&st);
    FMetaEntreeDecl = FInstr->getInputMetadata(&st);
    FMetaSortie = FInstr->getOutputMetadata(&st);
    FColonnes = LireColonnes(FMetaSortie);
    FTailleSortie = FMetaSortie->getMessageLength(&st);
    // The server's count of ? markers must equal the number of names found, or names and values
    // would pair up wrongly.
    if (FMetaEntreeDecl->getCount(&st) != static_cast<unsigned>(FNoms.size()))
      throw EErreur(QStringLiteral("Paramètres incohérents dans : %1").arg(chSql));
  }, chSql);
  // Marks statements whose rows carry blob ids.
  FAvecBlobs = false;
  for (const Colonne& c : FColonnes)
    if (c.type == SQL_BLOB) FAvecBlobs = true;
}

void TInstruction::LibererEntree() {
  if (FMetaEntree) FMetaEntree->release();
  FMetaEntree = nullptr;
}

void TInstruction::Liberer() {
  LibererEntree();
  if (FMetaEntreeDecl) FMetaEntreeDecl->release();
  if (FMetaSortie) FMetaSortie->release();
  FMetaEntreeDecl = FMetaSortie = nullptr;
  if (FInstr) {
    // If free fails, for example on a lost connection, release drops the client's copy instead and
    // the failure is not reported.
    HorsInterface("Free", [&] {
      Statut st;
      try {
        FInstr->free(&st);
      } catch (const FbException&) {
        FInstr->release();  // connection lost: only the client's copy remains
      }
    });
    FInstr = nullptr;
  }
  FColonnes.clear();
  FTailleSortie = 0;
  FSql.clear();
}

bool TInstruction::EstSelection() const {
  return FType == isc_info_sql_stmt_select || FType == isc_info_sql_stmt_select_for_upd;
}

// Each parameter is typed from its own value rather than from the server's guess, so the server
// converts it to the column type. The first pass declares types through a builder started from the
// declared metadata; the second fills a zeroed buffer at the offsets of the built metadata. A
// missing entry (fewer values than markers) is sent as NULL.
void TInstruction::ConstruireEntree(TTransaction* t, const std::vector<const TParametre*>& entrees) {
  LibererEntree();
  Statut st;
  IMetadataBuilder* b = FMetaEntreeDecl->getBuilder(&st);
  const unsigned n = FMetaEntreeDecl->getCount(&st);
  std::vector<QByteArray> textes(n);
  try {
    for (unsigned i = 0; i < n; ++i) {
      const TParametre* p = i < entrees.size() ? entrees[i] : nullptr;
      const unsigned typeDecl = FMetaEntreeDecl->getType(&st, i) & ~1u;
      if (!p || p->IsNull() || typeDecl == SQL_BLOB) {
        // Keep the declared type (a blob is created from the value), always nullable.
        b->setType(&st, i, typeDecl | 1);
        continue;
      }  // a blob is created from the value below
      switch (p->Type()) {
        case TTypeValeur::Entier:
          b->setType(&st, i, SQL_INT64 + 1); b->setScale(&st, i, 0); b->setLength(&st, i, 8);
          break;
        case TTypeValeur::Reel:
          b->setType(&st, i, SQL_DOUBLE + 1); b->setScale(&st, i, 0); b->setLength(&st, i, 8);
          break;
        case TTypeValeur::Date: b->setType(&st, i, SQL_TYPE_DATE + 1); b->setLength(&st, i, 4); break;
        case TTypeValeur::Heure: b->setType(&st, i, SQL_TYPE_TIME + 1); b->setLength(&st, i, 4); break;
        case TTypeValeur::DateHeure: b->setType(&st, i, SQL_TIMESTAMP + 1); b->setLength(&st, i, 8); break;
        case TTypeValeur::Booleen:
          // The value keeps the declared type when the column is BOOLEAN; otherwise it goes as an
          // integer 0 or 1.
          if (typeDecl == SQL_BOOLEAN) break;
          b->setType(&st, i, SQL_INT64 + 1); b->setScale(&st, i, 0); b->setLength(&st, i, 8);
          break;
        case TTypeValeur::Texte:
        case TTypeValeur::Binaire: {
          const bool bTexte = p->Type() == TTypeValeur::Texte;
          // Texts are encoded once here and reused by the second pass.
          textes[i] = bTexte ? FCodage.Encode(p->AsString()) : p->Value().toByteArray();
          const unsigned jeu = bTexte ? FCodage.JeuCaracteres() : JeuOctets;
          // Example: a 40000-byte text exceeds OctetsMaxVarchar and becomes a blob, of text
          // subtype for a text, carrying the connection's character set.
          if (textes[i].size() > OctetsMaxVarchar) {
            // Too long for any column: a blob reaches the server whole and it refuses
            // the value against its column, as it does a shorter text.
            b->setType(&st, i, SQL_BLOB + 1);
            b->setSubType(&st, i, bTexte ? SousTypeBlobTexte : 0);
            b->setCharSet(&st, i, jeu);
            b->setLength(&st, i, sizeof(ISC_QUAD));
            break;
          }
          b->setType(&st, i, SQL_VARYING + 1);
          b->setSubType(&st, i, 0);
          b->setScale(&st, i, 0);
          b->setCharSet(&st, i, jeu);
          // An empty text is declared with length 1 while its count stays 0; the length goes
          // through LongueurClient.
          b->setLength(&st, i, LongueurClient(qMax<qsizetype>(1, textes[i].size()), "texte"));
          break;
        }
        case TTypeValeur::Nul: break;
      }
    }
    FMetaEntree = b->getMetadata(&st);
  } catch (...) {
    b->release();
    throw;
  }
  // The builder is released on both paths, after getMetadata succeeds or fails.
  b->release();
  const unsigned taille = FMetaEntree->getMessageLength(&st);
  // Zero-filled and sized from the built metadata, not from the declared one.
  FTamponEntree = QByteArray(static_cast<qsizetype>(taille), '\0');
  auto* buf = reinterpret_cast<unsigned char*>(FTamponEntree.data());
  for (unsigned i = 0; i < n; ++i) {
    const TParametre* p = i < entrees.size() ? entrees[i] : nullptr;
    auto* nul = reinterpret_cast<short*>(buf + FMetaEntree->getNullOffset(&st, i));
    unsigned char* v = buf + FMetaEntree->getOffset(&st, i);
    const unsigned type = FMetaEntree->getType(&st, i) & ~1u;
    // NULL or missing: the indicator is set to -1 and the value bytes stay zero.
    if (!p || p->IsNull()) { *nul = -1; continue; }
    *nul = 0;
    switch (type) {
      case SQL_INT64: *reinterpret_cast<qint64*>(v) = p->Type() == TTypeValeur::Booleen ? (p->AsBoolean() ? 1 : 0) : p->AsLargeInt(); break;
      case SQL_DOUBLE: *reinterpret_cast<double*>(v) = p->AsDouble(); break;
      case SQL_TYPE_DATE: *reinterpret_cast<ISC_DATE*>(v) = VersIscDate(p->AsDouble()); break;
      case SQL_TYPE_TIME: *reinterpret_cast<ISC_TIME*>(v) = VersIscTime(p->AsDouble()); break;
      case SQL_TIMESTAMP: {
        auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(v);
        ts->timestamp_date = VersIscDate(p->AsDouble());
        ts->timestamp_time = VersIscTime(p->AsDouble());
        break;
      }
      case SQL_BOOLEAN: *v = p->AsBoolean() ? 1 : 0; break;
      case SQL_VARYING: {
        const QByteArray& t = textes[i];
        Q_ASSERT(t.size() <= OctetsMaxVarchar);  // its length fits the 16 bits of the message
        *reinterpret_cast<quint16*>(v) = static_cast<quint16>(t.size());
        std::memcpy(v + 2, t.constData(), t.size());
        break;
      }
      // textes[i] is non-null only for a text too long for VARCHAR, which was encoded in the first
      // pass; a declared blob's value is encoded here. The blob is created in the same transaction
      // and its id is written into the slot.
      case SQL_BLOB: {
        // Already encoded when it was too long for a text, else declared a blob.
        const QByteArray data = !textes[i].isNull()                      ? textes[i]
                                : p->Type() == TTypeValeur::Binaire ? p->Value().toByteArray()
                                                                     : FCodage.Encode(p->AsString());
        *reinterpret_cast<ISC_QUAD*>(v) = CreerBlob(FConnexion->Attachement(), t->Handle(), data);
        break;
      }
      default:
        // Names the parameter by its position in FNoms; an unnamed position gives an empty name.
        throw EErreur(QStringLiteral("Paramètre %1 : type non géré").arg(FNoms.value(int(i))));
    }
  }
}

IResultSet* TInstruction::Ouvrir(TTransaction* t, const std::vector<const TParametre*>& entrees,
                                 const char* chOperation) {
  if (!FInstr) throw EErreur(QStringLiteral("Instruction non préparée."));
  t->AssurerActive();
  // The input is built inside Appel, so a failure there, including the creation of a blob, is
  // reported under chOperation with the statement text. The caller receives the open cursor.
  return Appel(chOperation, [&] {
    ConstruireEntree(t, entrees);
    Statut st;
    return FInstr->openCursor(&st, t->Handle(), FMetaEntree, FTamponEntree.data(), FMetaSortie, 0);
  }, FSql);
}

qint64 TInstruction::Executer(TTransaction* t, const std::vector<const TParametre*>& entrees,
                              unsigned char* sortie, const char* chOperation) {
  if (!FInstr) throw EErreur(QStringLiteral("Instruction non préparée."));
  t->AssurerActive();
  return Appel(chOperation, [&]() -> qint64 {
    ConstruireEntree(t, entrees);
    Statut st;
    if (EstSelection()) {
      // A selection run for its first row (a selectable procedure, for example).
      IResultSet* rs = FInstr->openCursor(&st, t->Handle(), FMetaEntree, FTamponEntree.data(), FMetaSortie, 0);
      QByteArray poubelle;
      // Without a caller buffer, the row goes into a scratch buffer of the output message's size.
      if (!sortie) { poubelle = QByteArray(qsizetype(FTailleSortie), '\0'); sortie = reinterpret_cast<unsigned char*>(poubelle.data()); }
      try {
        // When there is no row, every column's null indicator is set, so the caller reads NULLs.
        if (rs->fetchNext(&st, sortie) != IStatus::RESULT_OK) {
          for (const Colonne& c : FColonnes) *reinterpret_cast<short*>(sortie + c.offsetNull) = -1;
        }
        rs->close(&st);
      } catch (...) {
        rs->release();
        throw;
      }
      // A selection reports no count of affected rows.
      return -1;
    }
    QByteArray poubelle;
    if (!sortie && !FColonnes.empty()) {
      poubelle = QByteArray(qsizetype(FTailleSortie), '\0');
      sortie = reinterpret_cast<unsigned char*>(poubelle.data());
    }
    // The output message is passed only when the statement returns columns, such as a procedure's
    // outputs.
    FInstr->execute(&st, t->Handle(), FMetaEntree, FTamponEntree.data(),
                    FColonnes.empty() ? nullptr : FMetaSortie, sortie);
    // Only inserts, updates and deletes report a count of affected records; everything else
    // returns -1.
    if (FType == isc_info_sql_stmt_insert || FType == isc_info_sql_stmt_update ||
        FType == isc_info_sql_stmt_delete)
      return static_cast<qint64>(FInstr->getAffectedRecords(&st));
    return -1;
  }, FSql);
}
