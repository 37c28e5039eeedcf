// A transaction as a scope: what a normal end keeps, what an exception undoes, and what
// each way of ending leaves running.

#include "basetest.h"

#include "fb/procedurestockee.h"

#include <stdexcept>

namespace {

class Portee : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Sql({"CREATE TABLE POSTE (NOM VARCHAR(30) NOT NULL PRIMARY KEY)",
         "CREATE PROCEDURE AJOUTER (CHNOM VARCHAR(30)) AS "
         "BEGIN INSERT INTO POSTE VALUES (:CHNOM); END"});
  }
  void Ecrire(const QString& chNom) {
    TRequete q;
    q.SetDatabase(&FCnx);
    q.SetTransaction(&FTrans);
    q.SetSQL(QStringLiteral("INSERT INTO POSTE VALUES ('%1')").arg(chNom));
    q.ExecSQL();
  }
  // Committed rows, as another workstation reads them.
  int NbLus(const QString& chNom) {
    return Valeur(QStringLiteral("SELECT COUNT(*) FROM POSTE WHERE NOM = '%1'").arg(chNom)).toInt();
  }
};

struct CasPortee {
  const char* nom;
  TPorteeTransaction::TFinPortee fin;
  bool bDejaActive;   // the transaction runs, with a write of its owner, before the scope
  bool bEchec;        // the scope ends by an exception
  bool bDedansGarde;  // the scope's write is committed
  bool bActiveApres;  // the transaction still runs after the scope
  bool bAvantGarde;   // the owner's earlier write survives (committed by the owner after)
};

constexpr bool O = true, N = false;
const CasPortee kCas[] = {
    // nom                        fin                              déjà échec gardé active avant
    {"TerminerReussi",            TPorteeTransaction::pfTerminer, N, N, O, N, N},
    {"TerminerEchoue",            TPorteeTransaction::pfTerminer, N, O, N, N, N},
    {"TerminerDejaActiveReussi",  TPorteeTransaction::pfTerminer, O, N, O, N, O},
    {"TerminerDejaActiveEchoue",  TPorteeTransaction::pfTerminer, O, O, N, N, N},
    {"RetenirReussi",             TPorteeTransaction::pfRetenir,  N, N, O, O, N},
    {"RetenirEchoue",             TPorteeTransaction::pfRetenir,  O, O, N, O, N},
    {"EmpruntDejaActiveReussi",   TPorteeTransaction::pfEmprunt,  O, N, O, O, O},
    // Left to its owner: the failed statement itself wrote nothing.
    {"EmpruntDejaActiveEchoue",   TPorteeTransaction::pfEmprunt,  O, O, O, O, O},
    {"EmpruntDemarreEchoue",      TPorteeTransaction::pfEmprunt,  N, O, N, N, N},
};

class PorteeCas : public Portee, public ::testing::WithParamInterface<CasPortee> {};

TEST_P(PorteeCas, GardeOuDefaitEtLaisseLaTransactionCommeDit) {
  const CasPortee& c = GetParam();
  if (c.bDejaActive) {
    FTrans.StartTransaction();
    Ecrire(QStringLiteral("AVANT"));
  }
  bool bPropagee = false;
  try {
    TPorteeTransaction portee(&FTrans, c.fin);
    Ecrire(QStringLiteral("DEDANS"));
    if (c.bEchec) throw std::runtime_error("échec du pas");
  } catch (const std::runtime_error&) {
    bPropagee = true;
  }
  EXPECT_EQ(bPropagee, c.bEchec);  // the scope never swallows the error
  EXPECT_EQ(FTrans.InTransaction(), c.bActiveApres);
  if (FTrans.InTransaction()) FTrans.Commit();  // the owner ends its transaction
  EXPECT_EQ(NbLus(QStringLiteral("DEDANS")), c.bDedansGarde ? 1 : 0);
  EXPECT_EQ(NbLus(QStringLiteral("AVANT")), c.bAvantGarde ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, PorteeCas, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Portee, SansTransactionLaPorteeRefuseDeCommencer) {
  try {
    TPorteeTransaction portee(nullptr);
    FAIL() << "a scope without a transaction was opened";
  } catch (const EErreur& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("aucune transaction associée."));
  }
}

TEST_F(Portee, ValiderEtAnnulerTerminentTout) {
  {
    TPorteeTransaction portee(&FTrans);
    Ecrire(QStringLiteral("A"));
    portee.Valider();
    EXPECT_FALSE(FTrans.InTransaction());
  }
  EXPECT_EQ(NbLus(QStringLiteral("A")), 1);
  {
    TPorteeTransaction portee(&FTrans);
    Ecrire(QStringLiteral("B"));
    portee.Annuler();  // a refusal that returns early
  }
  EXPECT_EQ(NbLus(QStringLiteral("B")), 0);
  EXPECT_FALSE(FTrans.InTransaction());
}

// A scope opened while another error is already on its way (a cleanup step) still commits
// its own work when it ends normally.
TEST_F(Portee, UnePorteeOuverteDansUnNettoyageValideQuandMeme) {
  struct Nettoyage {
    std::function<void()> etape;
    ~Nettoyage() { etape(); }
  };
  try {
    Nettoyage n{[this] {
      TPorteeTransaction portee(&FTrans);
      Ecrire(QStringLiteral("NETTOYAGE"));
    }};
    throw std::runtime_error("autre erreur");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(NbLus(QStringLiteral("NETTOYAGE")), 1);
}

TEST_F(Portee, UneProcedureQuiEchoueEstDefaiteEtDepreparee) {
  Sql({"INSERT INTO POSTE VALUES ('DOUBLON')"});
  TProcedureStockee sp;
  sp.SetDatabase(&FCnx);
  sp.SetTransaction(&FTrans);
  sp.SetStoredProcName(QStringLiteral("AJOUTER"));
  auto ajouter = [&](const QStringList& noms) {
    TPorteeTransaction portee(&FTrans);
    TPreparationProcedure preparation(sp);
    for (const QString& nom : noms) {
      sp.ParamByName(QStringLiteral("CHNOM")).SetAsString(nom);
      sp.ExecProc();
    }
  };
  // The second call breaks the key: the first one's row goes with it.
  EXPECT_THROW(ajouter({QStringLiteral("UN"), QStringLiteral("DOUBLON")}), EErreurBase);
  EXPECT_EQ(NbLus(QStringLiteral("UN")), 0);
  EXPECT_FALSE(sp.Prepared());
  EXPECT_FALSE(FTrans.InTransaction());
  ajouter({QStringLiteral("DEUX")});
  EXPECT_EQ(NbLus(QStringLiteral("DEUX")), 1);
  EXPECT_FALSE(sp.Prepared());
}

}  // namespace
