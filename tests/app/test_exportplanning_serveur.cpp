// The export beside a running application: the database reached through the loopback
// server's alias, while another connection (the application) holds it.
#include <gtest/gtest.h>

#include "../data/serveurtest.h"
#include "../report/outilspdf.h"
#include "test_exportplanning_base.h"

namespace {

class ExportPlanningServeur : public BaseExportPlanning {
 protected:
  void SetUp() override {
    BaseExportPlanning::SetUp();
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(QStringLiteral("exportplanning"), true));
  }
  void TearDown() override {
    FBase.Supprimer();
    BaseExportPlanning::TearDown();
  }

  TBaseServeur FBase;
};

TEST_F(ExportPlanningServeur, ExporteAcoteDeLApplication) {
  EcrireReglages(FBase.Alias(), 1, 0, 0, FBase.ParametresReglage());
  TConnexion application;
  FBase.Connecter(application);
  const QString chPdf = Sortie(QStringLiteral("plan.pdf"));
  const TResultat r = Lancer({"--exporter-planning", chPdf});
  application.Close();
  ASSERT_EQ(r.iCode, 0) << r.Erreurs.join('\n').toStdString();
  EXPECT_TRUE(r.Erreurs.isEmpty()) << r.Erreurs.join('\n').toStdString();
  EXPECT_EQ(NbPagesPdf(chPdf), 1);
  EXPECT_TRUE(TextePdf(chPdf).contains(QStringLiteral("Alice Moreau")));
}

}  // namespace
