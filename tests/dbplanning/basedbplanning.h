#pragma once
// A database made from the program's schema, shared by the tests of a suite, with small
// plans of their own written into it, and charts bound to it as the planning window binds
// them (one connection, one read-committed transaction).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../fb/basetest.h"
#include "base/datetime.h"
#include "data/creationbase.h"
#include "dbplanning/dbplanningzephon.h"
#include "fenetrestest.h"

// The chart as the window has it, except that the test says whether the application is
// the active one (the progress window only shows then).
template <class TBase>
class TPlanningSousTest : public TBase {
 public:
  bool bApplicationActive = false;
  using TBase::FPlanStockeNonRepris;

 protected:
  bool ApplicationActive() const override { return bApplicationActive; }
};
using TDBPlanningTest = TPlanningSousTest<TDBPlanning>;
using TZephonTest = TPlanningSousTest<TDBPlanningZephon>;

// 2030-01-07 is a Monday; every fixture date is taken from it.
inline TDateTime Lundi() { return DateHeure::EncodeDate(2030, 1, 7); }
inline QString Horodatage(TDateTime dt) {
  return QStringLiteral("'") + DateHeure::VersQDateTime(dt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
         QStringLiteral("'");
}

class BaseDBPlanning : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ApplicationGraphique();
    FDir = new QTemporaryDir;
    FCheminBase = FDir->filePath("planning.fdb");
    CreationBase::CreerBase(FCheminBase, ParamsTest(), false);
  }
  static void TearDownTestSuite() {
    delete FDir;
    FDir = nullptr;
  }

  void SetUp() override {
    Connecter(FCnx, FTrans);
    // Two lines open all week long (state 1), nothing else.
    Executer(FCnx, {
        "DELETE FROM SP_OF", "DELETE FROM SP_ESSAI", "DELETE FROM SP_CAL_PART_POSTE",
        "DELETE FROM SP_CAL_POSTE", "DELETE FROM SP_POSTE", "DELETE FROM SP_ETAT_CAL",
        "INSERT INTO SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
        "VALUES (1, 'Ouvert', 100, 65280, 0)",
        "INSERT INTO SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
        "VALUES (2, 'Fermé', 0, 255, 3)",
        "INSERT INTO SP_POSTE (N_POSTE, LIB_POSTE, CAD_INST) VALUES (1, 'Alice', 60)",
        "INSERT INTO SP_POSTE (N_POSTE, LIB_POSTE, CAD_INST) VALUES (2, 'Bruno', 36)",
        "INSERT INTO SP_CAL_POSTE (C_CAL_POSTE, N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT) "
        "VALUES (1, 1, 1, 1, '00:00')",
        "INSERT INTO SP_CAL_POSTE (C_CAL_POSTE, N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT) "
        "VALUES (2, 2, 1, 1, '00:00')",
    });
  }
  void TearDown() override {
    FPlanning.reset();
    FJeux.reset();
    if (FCnx.Connected()) FCnx.Close();
  }

  static void Connecter(TConnexion& cnx, TTransaction& trans) {
    cnx.SetDatabaseName(FCheminBase);
    cnx.SetParams(ParamsTest());
    cnx.Open();
    trans.SetDefaultDatabase(&cnx);
    trans.SetParams({"read_committed", "rec_version", "nowait"});
    cnx.SetDefaultTransaction(&trans);
  }

  // An order of SP_OF; iLigne 0 leaves N_POSTE null.
  void AjouterOF(int cle, const char* numero, int iLigne, int etat, TDateTime debut,
                 TDateTime fin, int duree = 60, const char* avis = "AV1") {
    const QString ligne = iLigne > 0 ? QString::number(iLigne) : QStringLiteral("NULL");
    const QString d = debut > 0 ? Horodatage(debut) : QStringLiteral("NULL");
    const QString f = fin > 0 ? Horodatage(fin) : QStringLiteral("NULL");
    Executer(FCnx, {QStringLiteral("INSERT INTO SP_OF (C_OF, N_OF, C_ETAT_OF, N_POSTE, DUREE_MN, "
                                   "DHD_OF, DHD_PROD, DHF_PROD, DHF_OF, VALIDE, N_AVIS) VALUES "
                                   "(%1, '%2', %3, %4, %5, %6, %6, %7, %7, -1, '%8')")
                        .arg(cle).arg(QLatin1String(numero)).arg(etat).arg(ligne).arg(duree)
                        .arg(d, f, QLatin1String(avis))});
  }

  template <class T = TDBPlanningTest>
  T* Creer() {
    FJeux = std::make_unique<QObject>();
    auto* p = new T;
    FPlanning.reset(p);
    p->resize(800, 400);
    p->CreerJeuxParDefaut(&FCnx, &FTrans, FJeux.get());
    p->SetMaintenant(Lundi());
    return p;
  }

  // One value read by a connection of its own (what another workstation sees).
  static QVariant ValeurAilleurs(const QString& sql) { return ::ValeurAilleurs(FCheminBase, ParamsTest(), sql); }

  static inline QTemporaryDir* FDir = nullptr;
  static inline QString FCheminBase;
  TConnexion FCnx;
  TTransaction FTrans;
  std::unique_ptr<QObject> FJeux;
  std::unique_ptr<TPlanning> FPlanning;
};
