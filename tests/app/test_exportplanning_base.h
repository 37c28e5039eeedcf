#pragma once
// The program run as a user runs the export: no display, a settings store of its own that
// says which database to open, and the error output read line by line.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "app/constantes.h"
#include "appli.h"
#include "base/datetime.h"
#include "data/reglages.h"

struct TResultat {
  int iCode = -1;
  QStringList Erreurs;  // lines of the error output
};

class BaseExportPlanning : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    ASSERT_TRUE(FSortie.isValid());
    FStore = FSortie.filePath(QStringLiteral("registre.reg"));
  }
  void TearDown() override { Reglages().ChangeFichier(FSortie.filePath(QStringLiteral("fin.reg"))); }

  // The store the program will read: the database to open, its credentials, and the
  // toolbar's period.
  void EcrireReglages(const QString& chBase, int iPeriode = 1, TDateTime dtDebut = 0, TDateTime dtFin = 0,
                      const QString& chParametres = {}) {
    Reglages().ChangeFichier(FStore);
    OuvreLocalisation(Application::ProduitReglages, false);
    EcritTexte(QString(), QStringLiteral("Alias"), chBase);
    if (!chParametres.isEmpty()) EcritTexte(QString(), QStringLiteral("Parametres"), chParametres);
    EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), iPeriode);
    if (iPeriode < 0) {
      EcritDate(QStringLiteral("Init"), QStringLiteral("PeriodeDebut"), dtDebut);
      EcritDate(QStringLiteral("Init"), QStringLiteral("PeriodeFin"), dtFin);
    }
  }

  // The program, with no display at all.
  TResultat Lancer(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(nom));
    env.insert(QStringLiteral("VESTRELLE_REGISTRE"), FStore);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FSortie.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(FSortie.path());
    p.start(QStringLiteral(VESTRELLE_PROGRAMME), arguments);
    TResultat r;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.iCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.Erreurs = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
  }

  QString Sortie(const QString& chNom) const { return FSortie.filePath(chNom); }
  QStringList FichiersSortie() const {
    return QDir(FSortie.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.png")}, QDir::Files);
  }

  QTemporaryDir FSortie;
  QString FStore;
};
