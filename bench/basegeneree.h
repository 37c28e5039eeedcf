#pragma once
// The generated databases of the benchmarks: the schema and a data set from the generator,
// built once in a folder of the temporary directory and kept for later runs. A database is
// built under a provisional name and renamed once complete, so that an interrupted build is
// never taken for a database. Programs that use BaseGeneree define GENERATEUR (the
// generator's path).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>

#include "base/erreur.h"
#include "data/creationbase.h"
#include "fb/connexion.h"

inline const QStringList& ParamsBaseGeneree() {
  static const QStringList params = {"user_name=SYSDBA", "password=inutile", "lc_ctype=ISO8859_1"};
  return params;
}

// A database created at chChemin from the schema, then filled by chScript.
inline void CreeBaseRemplie(const QString& chChemin, const QString& chScript) {
  CreationBase::CreerBase(chChemin, ParamsBaseGeneree(), false);
  TConnexion cnx;
  cnx.SetDatabaseName(chChemin);
  cnx.SetParams(ParamsBaseGeneree());
  cnx.Open();
  CreationBase::ExecuterScript(cnx, chScript);
  cnx.Close();
}

#ifdef GENERATEUR
// The database chNom of the folder chDossier (below the temporary directory), made from the
// generator's output for these sizes (seed 42) when it does not exist yet.
inline QString BaseGeneree(const QString& chDossier, const QString& chNom, int nbOFs, int nbLignes, int nbJours) {
  const QString dossier = QDir::temp().filePath(chDossier);
  QDir().mkpath(dossier);
  const QString chemin = dossier + QLatin1Char('/') + chNom;
  if (QFile::exists(chemin)) return chemin;
  const QString provisoire = chemin + QStringLiteral(".tmp");
  QFile::remove(provisoire);
  QFile::remove(provisoire + QStringLiteral(".creation"));
  std::fprintf(stderr, "Construction de %s...\n", qPrintable(chemin));
  QProcess gen;
  gen.start(QStringLiteral(GENERATEUR),
            {"--graine", "42", "--ofs", QString::number(nbOFs), "--lignes", QString::number(nbLignes),
             "--jours", QString::number(nbJours)});
  if (!gen.waitForFinished(600000) || gen.exitCode() != 0) throw EErreur("générateur en échec");
  CreeBaseRemplie(provisoire, QString::fromUtf8(gen.readAllStandardOutput()));
  QFile::rename(provisoire, chemin);
  return chemin;
}
#endif
