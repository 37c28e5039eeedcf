#pragma once
// The planning window on a copy of the demonstration database, as the application opens it:
// the application's data module connected as POSTE-A, settings of their own and every
// message answered by the test (Dm5Test). Each fixture opens the satellite windows it needs.
#include <QTest>

#include "../base/lienstest.h"
#include "../data/dm5test.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formplanning.h"
#include "fenetrestest.h"
#include "forms/fenetres.h"

class PlanningDemoTest : public Dm5Test {
 protected:
  void SetUp() override {
    ApplicationGraphique();
    Dm5Test::SetUp();
    FChemin = CopieBase(QStringLiteral("Dorvanel.gdb"));
    FDm = Connecte(FChemin, QStringLiteral("POSTE-A"));
    ASSERT_TRUE(FDm->EstConnecte());
  }
  // The windows go first, in the fixture's own TearDown: they hold the module's datasets.
  void TearDown() override {
    FDm.reset();
    Dm5Test::TearDown();
  }

  // The planning window (created already) shown and opened, its waiting list shown below it.
  void OuvrirPlanning(int iLargeurAttente) {
    FormPlanning->setGeometry(0, 100, 1000, 500);
    FormPlanning->show();
    FormPlanning->OuvrirPlanning();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPlanning));
    ASSERT_TRUE(FormAttente && FormAttente->isVisible());
    FormAttente->setGeometry(0, 620, iLargeurAttente, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormAttente));
  }
  static TDBPlanningZephon* Planning() { return FormPlanning->DBPlanning1; }

  // A connection of its own on the copy, as another workstation has.
  void OuvrirAilleurs(TConnexion& cnx) const {
    cnx.SetDatabaseName(FChemin);
    cnx.SetParams(ParamsDefaut());
    cnx.Open();
  }
  // Statements run by another connection, each committed.
  void ExecuterAilleurs(const QStringList& sqls) const {
    TConnexion cnx;
    OuvrirAilleurs(cnx);
    for (const QString& sql : sqls) ExecuterSql(cnx, sql);
    cnx.Close();
  }

  QString FChemin;
  std::unique_ptr<Tdm5> FDm;
  // The planning window's links: empty around each test.
  TLiensTest<TLiensPlanning> FLiens{LiensPlanning};
};
