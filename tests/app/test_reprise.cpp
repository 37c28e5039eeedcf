// Plan changes of a program ended by a terminate signal: a real process holds the planning
// right with two orders moved and unsaved when it gets SIGTERM. The shared database keeps
// the plan as it was, the right is free, and the changes wait in the user's data folder.
// Another connection then moves one of the two orders; the next start offers the changes
// back, names that order, and on "Oui" shows the other one moved, not saved, while the one
// changed elsewhere stays as the database has it.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "../data/dm5test.h"
#include "app/demarrage.h"
#include "appli.h"
#include "data/dm5.h"
#include "data/emplacements.h"
#include "planningaffiche.h"

namespace {

class ReprisePlanning : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
    // The user's data folder of this test alone.
    qputenv("XDG_DATA_HOME", Chemin(QStringLiteral("donnees")).toLocal8Bit());
  }
  void TearDown() override {
    if (FEnfant.state() != QProcess::NotRunning) {
      FEnfant.kill();
      FEnfant.waitForFinished(10000);
    }
    qunsetenv("XDG_DATA_HOME");
    Dm5Test::TearDown();
  }

  int Compte(const QString& chBase, const QString& chCondition) {
    TConnexion cnx;
    cnx.SetDatabaseName(chBase);
    cnx.SetParams(ParamsDefaut());
    cnx.Open();
    const int n = Valeur(cnx, QStringLiteral("SELECT COUNT(*) FROM SP_OF WHERE ") + chCondition).toInt();
    cnx.Close();
    return n;
  }

  static TUnOF* OFAffiche(int cle) {
    TBaseOF* item = Planning()->ListeOF().ChercherOF(cle);
    return item ? item->GetOFReel() : nullptr;
  }

  QProcess FEnfant;
};

TEST_F(ReprisePlanning, UnsavedChangesOfAStoppedProgramAreOfferedBackAtTheNextStart) {
  const QString base = CopieBase();
  Reglages().EcritTexte(QString(), QStringLiteral("Alias"), base);
  const QString fichierCles = Chemin(QStringLiteral("cles.txt"));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VESTRELLE_REGISTRE"), FFichier);
  FEnfant.setProcessEnvironment(env);
  FEnfant.setWorkingDirectory(Chemin(QString()));
  FEnfant.setProcessChannelMode(QProcess::ForwardedChannels);
  FEnfant.start(QStringLiteral(VESTRELLE_REPRISE_ENFANT), {fichierCles, QCoreApplication::applicationName()});
  ASSERT_TRUE(FEnfant.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QFileInfo(fichierCles).size() > 0 || FEnfant.state() == QProcess::NotRunning; }, 90000));
  ASSERT_EQ(FEnfant.state(), QProcess::Running) << "the program ended before its changes: " << FEnfant.exitCode();
  QFile f(fichierCles);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList cles = QString::fromLatin1(f.readAll()).split(' ');
  ASSERT_EQ(cles.size(), 2);
  const int gardee = cles[0].toInt(), changeeAilleurs = cles[1].toInt();
  const QString lesDeux = QStringLiteral("C_OF IN (%1, %2)").arg(gardee).arg(changeeAilleurs);
  ASSERT_EQ(Compte(base, "N_POSTE IS NOT NULL AND " + lesDeux), 2);

  ASSERT_EQ(::kill(static_cast<pid_t>(FEnfant.processId()), SIGTERM), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FEnfant.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(FEnfant.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FEnfant.exitCode(), 0);

  // Nothing of the half-made plan in the shared database; the right free; the changes kept.
  EXPECT_EQ(Compte(base, "N_POSTE IS NOT NULL AND " + lesDeux), 2);
  const QString reprise = Emplacements::CheminReprise();
  EXPECT_TRUE(QFileInfo::exists(reprise)) << reprise.toStdString();
  {
    TConnexion cnx;
    cnx.SetDatabaseName(base);
    cnx.SetParams(ParamsDefaut());
    cnx.Open();
    EXPECT_TRUE(Valeur(cnx, QStringLiteral("SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1")).isNull());
    // Meanwhile another connection moves one of the two orders two days later.
    Executer(cnx, QStringLiteral("UPDATE SP_OF SET DHD_OF = DHD_OF + 2, DHD_PROD = DHD_PROD + 2, "
                                 "DHF_PROD = DHF_PROD + 2, DHF_OF = DHF_OF + 2 WHERE C_OF = %1")
                      .arg(changeeAilleurs));
    cnx.Close();
  }

  // The next start: the planner puts the changes back.
  FReponses.RepondreOui();
  TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
  demarrage.DossierProgramme = Chemin(QStringLiteral("programme"));
  demarrage.CheminBaseDefaut = Chemin(QStringLiteral("programme/Dorvanel.gdb"));
  demarrage.BoucleMessages = [&] {
    [&] {
      ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 60000)) << FReponses.Textes().join('|').toStdString();
      const QStringList questions = FReponses.Textes(TReponseurScripte::TGenre::Confirmation);
      ASSERT_EQ(questions.size(), 1) << FReponses.Textes().join('|').toStdString();
      const TUnOF* ofGardee = OFAffiche(gardee);
      const TUnOF* ofAilleurs = OFAffiche(changeeAilleurs);
      ASSERT_TRUE(ofGardee && ofAilleurs);
      const auto nom = [](const TUnOF* of) { return of->NumeroOF + '-' + QString::number(of->NumeroOperation); };
      EXPECT_TRUE(questions[0].contains(QStringLiteral("(2 OF)"))) << questions[0].toStdString();
      EXPECT_TRUE(questions[0].contains(nom(ofAilleurs))) << questions[0].toStdString();
      EXPECT_FALSE(questions[0].contains(nom(ofGardee))) << questions[0].toStdString();
      EXPECT_EQ(FReponses.NbReponsesRestantes(), 0);
      // The kept change is on the plan, to be saved; the other order is as the database has it.
      EXPECT_EQ(ofGardee->CodeLigne, LigneAttente);
      EXPECT_NE(ofAilleurs->CodeLigne, LigneAttente);
      EXPECT_TRUE(FormPlanning->PlanningModifie());
      EXPECT_EQ(dm5->PostePlanificateur(), dm5->NomPoste());
      EXPECT_FALSE(QFileInfo::exists(reprise));
      EXPECT_EQ(Compte(base, "N_POSTE IS NOT NULL AND " + lesDeux), 2);
    }();
    dm5->IBEventsEventAlert(QStringLiteral("SP_SAUVEGARDE"));
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    return 0;
  };
  EXPECT_EQ(demarrage.Executer(), csNormal);
}

}  // namespace
