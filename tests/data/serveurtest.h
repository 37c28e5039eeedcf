#pragma once
// A database of the test's own on the loopback server that the CTest fixture "dm_serveur"
// starts (tests/data/CMakeLists.txt): the fixture's script leaves the server's port and the
// administrator's password in its folder, which the programs find through DM_SERVEUR_DIR.
// Every test program of two workstations makes its database here and drops it here, so that
// a test that failed half-way leaves no file that the next run would refuse to create.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/erreur.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "data/reglages.h"
#include "fb/connexion.h"

class TBaseServeur {
 public:
  // The folder of the fixture's server (its port, its password, its data/ folder).
  static QString Dossier() { return qEnvironmentVariable("DM_SERVEUR_DIR", DM_SERVEUR_DIR); }

  // Made afresh from the program's scripts as data/<chNom>.gdb, with the demonstration data
  // when bDemo. A fatal failure when no server runs: the program was started outside ctest,
  // so call it under ASSERT_NO_FATAL_FAILURE.
  void Creer(const QString& chNom, bool bDemo) {
    const QString dossier = Dossier();
    const QString port = LireFichier(dossier + "/port");
    FMotDePasse = LireFichier(dossier + "/password");
    ASSERT_FALSE(port.isEmpty()) << "no server in " << dossier.toStdString() << ": run through ctest";
    const QString fichier = QDir(dossier).absoluteFilePath("data/" + chNom + ".gdb");
    QFile::remove(fichier);
    FAlias = "127.0.0.1/" + port + ":" + fichier;
    CreationBase::CreerBase(FAlias, Params(), bDemo);
  }

  // Dropped whatever the test left in it; a drop that fails (no server, nothing made) is no
  // failure of the test that ran.
  void Supprimer() {
    if (FAlias.isEmpty()) return;
    try {
      TConnexion cnx;
      Connecter(cnx);
      cnx.DropDatabase();
    } catch (const EErreur&) {
    }
    FAlias.clear();
  }

  // cnx opened on the database as the administrator.
  void Connecter(TConnexion& cnx) const {
    cnx.SetDatabaseName(FAlias);
    cnx.SetParams(Params());
    cnx.Open();
  }

  // Where a workstation reads the database and the server's password: the settings
  // "Alias" and "Parametres" of the current store.
  void EcrireReglages() const {
    Reglages().EcritTexte(QString(), QStringLiteral("Alias"), FAlias);
    Reglages().EcritTexte(QString(), QStringLiteral("Parametres"), ParametresReglage());
  }
  // The value of "Parametres" that gives the server's password.
  QString ParametresReglage() const { return "user_name=|password=" + FMotDePasse; }

  QStringList Params() const { return ConnexionBase::ParametresConnexion("password=" + FMotDePasse); }
  const QString& Alias() const { return FAlias; }

 private:
  static QString LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
  }

  QString FAlias, FMotDePasse;
};
