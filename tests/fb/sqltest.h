#pragma once
// One statement in a transaction of its own, committed: how the tests of every layer read a
// value or change the database beside the program, as another workstation would.
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"

#include <QStringList>
#include <QVariant>

// First column of the first row; null when there is no row.
inline QVariant ValeurSql(TConnexion& cnx, const QString& sql) {
  TTransaction t;
  t.SetDefaultDatabase(&cnx);
  TRequete q;
  q.SetDatabase(&cnx);
  q.SetTransaction(&t);
  q.SetSQL(sql);
  q.Open();
  const QVariant v = q.IsEmpty() || q.Fields(0).IsNull() ? QVariant() : q.Fields(0).Value();
  q.Close();
  t.Commit();
  return v;
}

// ValeurSql through a connection of its own on chBase, opened for the statement alone: what
// another workstation reads.
inline QVariant ValeurAilleurs(const QString& chBase, const QStringList& params, const QString& sql) {
  TConnexion cnx;
  cnx.SetDatabaseName(chBase);
  cnx.SetParams(params);
  cnx.Open();
  const QVariant v = ValeurSql(cnx, sql);
  cnx.Close();
  return v;
}

inline void ExecuterSql(TConnexion& cnx, const QString& sql) {
  TTransaction t;
  t.SetDefaultDatabase(&cnx);
  TRequete q;
  q.SetDatabase(&cnx);
  q.SetTransaction(&t);
  q.SetSQL(sql);
  q.ExecSQL();
  t.Commit();
}
