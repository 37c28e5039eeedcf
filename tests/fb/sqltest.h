#pragma once
// One statement in a transaction of its own, committed: how the tests of every layer read a
// value or change the database beside the program, as another workstation would.
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"

#include <QVariant>

// First column of the first row.
inline QVariant ValeurSql(TConnexion& cnx, const QString& sql) {
  TTransaction t;
  t.SetDefaultDatabase(&cnx);
  TRequete q;
  q.SetDatabase(&cnx);
  q.SetTransaction(&t);
  q.SetSQL(sql);
  q.Open();
  const QVariant v = q.Fields(0).Value();
  q.Close();
  t.Commit();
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
