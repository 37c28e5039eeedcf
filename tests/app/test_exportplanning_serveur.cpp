// The export beside a running application: the database reached through the loopback
// server's alias, while another connection (the application) holds it.
#include <gtest/gtest.h>

#include <QFile>

#include "../report/outilspdf.h"
#include "base/erreur.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "fb/connexion.h"
#include "test_exportplanning_base.h"

namespace {

QString LireFichier(const QString& chChemin) {
  QFile f(chChemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

class ExportPlanningServeur : public BaseExportPlanning {
 protected:
  void SetUp() override {
    BaseExportPlanning::SetUp();
    const QString serveur = qEnvironmentVariable("DM_SERVEUR_DIR", DM_SERVEUR_DIR);
    const QString port = LireFichier(serveur + "/port");
    FMotDePasse = LireFichier(serveur + "/password");
    ASSERT_FALSE(port.isEmpty()) << "no server in " << serveur.toStdString() << ": run through ctest";
    const QString fichier = QDir(serveur).absoluteFilePath(QStringLiteral("data/exportplanning.gdb"));
    QFile::remove(fichier);
    FAlias = "127.0.0.1/" + port + ":" + fichier;
    CreationBase::CreerBase(FAlias, Params(), true);
  }
  void TearDown() override {
    try {
      TConnexion cnx;
      cnx.SetDatabaseName(FAlias);
      cnx.SetParams(Params());
      cnx.Open();
      cnx.DropDatabase();
    } catch (const EErreur&) {
    }
    BaseExportPlanning::TearDown();
  }
  QStringList Params() const { return ConnexionBase::ParametresConnexion("password=" + FMotDePasse); }

  QString FMotDePasse, FAlias;
};

TEST_F(ExportPlanningServeur, ExporteAcoteDeLApplication) {
  EcrireReglages(FAlias, 1, 0, 0, "user_name=|password=" + FMotDePasse);
  TConnexion application;
  application.SetDatabaseName(FAlias);
  application.SetParams(Params());
  application.Open();
  const QString chPdf = Sortie(QStringLiteral("plan.pdf"));
  const TResultat r = Lancer({"--exporter-planning", chPdf});
  application.Close();
  ASSERT_EQ(r.iCode, 0) << r.Erreurs.join('\n').toStdString();
  EXPECT_TRUE(r.Erreurs.isEmpty()) << r.Erreurs.join('\n').toStdString();
  EXPECT_EQ(NbPagesPdf(chPdf), 1);
  EXPECT_TRUE(TextePdf(chPdf).contains(QStringLiteral("Alice Moreau")));
}

}  // namespace
