// The shop's set-up as its administrator runs it, on a private loopback server: the server
// made by scripts/serveur-atelier.sh, two workstations that are two processes of the
// application joined to it by "--base hôte:chemin --utilisateur U" (the password from the
// environment, as an installation script gives it), which plan in turn with the mouse; then
// the nightly backup taken while both run, which closes them, and its restore, which gives
// back the same plan.
//
// The workstations are this very program started again with ATELIER_POSTE set: the test
// AtelierPoste.Joue then plays one workstation, and is skipped otherwise. They follow each
// other through files of the shared folder and through the database's own events.
#include <sys/stat.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/demarrage.h"
#include "app/formpatienter.h"
#include "app/lignecommande.h"
#include "app/rattachementposte.h"
#include "appli.h"
#include "base/datetime.h"
#include "base/messages.h"
#include "base/reponseurscripte.h"
#include "data/connexionbase.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/planning_geometrie.h"
#include "planningaffiche.h"

namespace {

// What the parent hands to each workstation through its environment.
const char* const VarPoste = "ATELIER_POSTE";          // "A" or "B"
const char* const VarDossier = "ATELIER_DOSSIER";      // the shared folder
const char* const VarBase = "ATELIER_BASE";            // hôte:chemin, as the server printed it
const char* const VarUtilisateur = "ATELIER_UTILISATEUR";

// The marks the workstations leave in the shared folder, each holding an order's key.
const QString MarquePlanifie = QStringLiteral("%1.planifie");  // this workstation saved a plan
const QString MarqueFini = QStringLiteral("%1.fini");          // and saw the other's

// A plan announced less than this long after this workstation's own save is taken for the
// echo of that save (the data module's margin), so the second waits it out before saving.
constexpr int MargeEchoMs = (Tdm5::MargeSauvegardePropreSecondes + 1) * 1000;

QString Lit(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

void Ecrit(const QString& chemin, const QString& texte) {
  QFile f(chemin + ".tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texte.toUtf8());
  f.close();
  ASSERT_TRUE(QFile::rename(chemin + ".tmp", chemin));
}

// ---- One workstation ---------------------------------------------------------------------

class TPoste {
 public:
  TPoste() : FNom(qEnvironmentVariable(VarPoste)), FDossier(qEnvironmentVariable(VarDossier)) {}

  int Executer() {
    Appli();
    // Each workstation is a user of its own: its settings store in its own folder.
    QDir(FDossier).mkpath(FNom);
    Reglages().ChangeFichier(FDossier.filePath(FNom + "/config/registre.reg"));
    InstallerServiceMessages(&FReponses);
    TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi"), Switch::Base,
                          qEnvironmentVariable(VarBase), Switch::Utilisateur, qEnvironmentVariable(VarUtilisateur)});
    demarrage.DossierProgramme = FDossier.filePath(FNom);
    demarrage.NomPoste = QStringLiteral("POSTE-") + FNom;
    demarrage.BoucleMessages = [this] {
      Scenario();
      // Open until the backup's announcement closes the application.
      QTimer::singleShot(400000, qApp, [] { QCoreApplication::exit(3); });
      return QApplication::exec();
    };
    const int iCode = demarrage.Executer();
    InstallerServiceMessages(nullptr);
    return iCode;
  }

 private:
  QString Autre() const { return FNom == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"); }
  QString Marque(const QString& modele, const QString& poste) const { return FDossier.filePath(modele.arg(poste)); }

  static TUnOF* OFAffiche(int cle) {
    TBaseOF* item = Planning()->ListeOF().ChercherOF(cle);
    return item ? item->GetOFReel() : nullptr;
  }
  static bool SurUneLigne(int cle) {
    const TUnOF* of = OFAffiche(cle);
    return of && of->CodeLigne >= 0;
  }

  // Drags the first waiting order with the mouse onto the middle of the first line, then
  // validates from the toolbar ("Oui": the planning stays open); its key.
  int PlaceEtValide() {
    TUnOfZephon* of = OFEnAttente();
    EXPECT_NE(of, nullptr) << "no waiting order";
    if (!of) return -1;
    const int cle = of->CleOF;
    TAttente* liste = FormAttente->Attente1;
    int x = 0, y = 0;
    liste->PositionOF(of, x, y);
    const QPoint de(x + TFormAttente::TailleOF / 2, y + TFormAttente::TailleOF / 2);
    TDBPlanningZephon* p = Planning();
    const TUneLigne* ligne = p->LigneIndex(0);
    const QPoint vers((p->LargeurNomMachine() + p->width()) / 2,
                      PlanningDim::HauteurEntete + int(ligne->Haut + p->HauteurRang() / 2));
    const QPoint versListe = liste->mapFromGlobal(p->mapToGlobal(vers));
    QTest::mousePress(liste, Qt::LeftButton, {}, de);
    QTest::mouseMove(liste, de + QPoint(4, 4));
    QTest::mouseMove(liste, versListe + QPoint(0, -20));
    QTest::mouseMove(liste, versListe);
    const auto dureeDemandee = ValideDureeQuandDemandee();
    QTest::mouseRelease(liste, Qt::LeftButton, {}, versListe);
    EXPECT_EQ(of->CodeLigne, ligne->Code) << FReponses.Textes().join('|').toStdString();
    EXPECT_TRUE(FormPlanning->PlanningModifie());

    CliqueQuandVisible(QStringLiteral("&Oui"), 10000);
    QTest::mouseClick(FormToolBar->BtnFermer, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return !FormPlanning->PlanningModifie(); }, 30000));
    EXPECT_TRUE(FormPlanning->isVisible());
    return cle;
  }

  void Scenario() {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 120000)) << FReponses.Textes().join('|').toStdString();
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
    // Nothing saved here yet: a plan announced right after the start-up must reach it.
    dm5->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);

    if (FNom == QLatin1String("B")) {
      // B follows A's plan, then plans in its turn.
      const QString marqueA = Marque(MarquePlanifie, Autre());
      ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marqueA); }, 300000));
      const int cleA = Lit(marqueA).toInt();
      ASSERT_TRUE(QTest::qWaitFor([&] { return SurUneLigne(cleA); }, 60000))
          << "A's order never reached B's plan " << FReponses.Textes().join('|').toStdString();
      const QDateTime sauvegardeA = QFileInfo(marqueA).lastModified();
      QTest::qWaitFor([&] { return sauvegardeA.msecsTo(QDateTime::currentDateTime()) > MargeEchoMs; }, MargeEchoMs + 1000);
    }
    const int cle = PlaceEtValide();
    ASSERT_GT(cle, 0);
    ASSERT_NO_FATAL_FAILURE(Ecrit(Marque(MarquePlanifie, FNom), QString::number(cle)));

    if (FNom == QLatin1String("A")) {
      // A sees B's plan come.
      const QString marqueB = Marque(MarquePlanifie, Autre());
      ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marqueB); }, 300000));
      const int cleB = Lit(marqueB).toInt();
      ASSERT_TRUE(QTest::qWaitFor([&] { return SurUneLigne(cleB); }, 60000))
          << "B's order never reached A's plan " << FReponses.Textes().join('|').toStdString();
      EXPECT_TRUE(SurUneLigne(cle));
    }
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Ecrit(Marque(MarqueFini, FNom), QStringLiteral("ok")));
  }

  QString FNom;
  QDir FDossier;
  TReponseurScripte FReponses;
};

TEST(AtelierPoste, Joue) {
  if (!qEnvironmentVariableIsSet(VarPoste)) GTEST_SKIP() << "one workstation of Atelier.*, started by it";
  TPoste poste;
  EXPECT_EQ(poste.Executer(), csNormal);
}

// ---- The administrator's side ------------------------------------------------------------

struct TResultat {
  int Code = -1;
  QString Sortie;
};

// A script of scripts/ run to its end with env; its exit code and its two outputs together.
TResultat Script(const QString& nom, const QStringList& args, const QProcessEnvironment& env, int iDelaiMs = 600000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("bash"), QStringList{QStringLiteral(VESTRELLE_SCRIPTS "/") + nom} + args);
  p.closeWriteChannel();
  if (!p.waitForFinished(iDelaiMs)) {
    p.kill();
    p.waitForFinished();
  }
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString Ligne(const QString& texte, const QString& etiquette) {
  const QRegularExpression re(QStringLiteral("^%1 : (.+)$").arg(QRegularExpression::escape(etiquette)),
                              QRegularExpression::MultilineOption);
  return re.match(texte).captured(1).trimmed();
}

class Atelier : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    ASSERT_TRUE(FDossier.isValid());
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("VESTRELLE_SERVEUR_DOSSIER"), FDossier.filePath(QStringLiteral("serveur")));
    FEnv.insert(QStringLiteral("VESTRELLE_JOURNAL"), FDossier.filePath(QStringLiteral("journal")));
    FEnv.insert(QStringLiteral("VESTRELLE_ATTENTE_POSTES"), QStringLiteral("120"));
  }
  void TearDown() override {
    for (auto& p : FPostes)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished();
      }
    QProcess::execute(QStringLiteral("bash"), {QStringLiteral(VESTRELLE_SCRIPTS "/firebird-server.sh"), QStringLiteral("stop"),
                                               FDossier.filePath(QStringLiteral("serveur"))});
  }

  QProcess& LancePoste(const QString& nom) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = FEnv;
    env.insert(VarPoste, nom);
    env.insert(VarDossier, FDossier.path());
    env.insert(VarBase, FBase);
    env.insert(VarUtilisateur, FUtilisateur);
    env.insert(Rattachement::VariableMotDePasse, FMotDePasse);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardOutputFile(FDossier.filePath(nom + ".log"));
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AtelierPoste.Joue")});
    EXPECT_TRUE(p->waitForStarted());
    FPostes.push_back(std::move(p));
    return *FPostes.back();
  }

  std::string Journaux() const {
    return ("--- A ---\n" + Lit(FDossier.filePath("A.log")) + "\n--- B ---\n" + Lit(FDossier.filePath("B.log")))
        .toStdString();
  }

  // Every order's and trial order's state, line and dates, as the workstations' user reads
  // them through the server.
  QStringList Plan() {
    QStringList lignes;
    TConnexion cnx;
    cnx.SetDatabaseName(FBase);
    cnx.SetParams(ConnexionBase::ParametresConnexion("user_name=" + FUtilisateur + "|password=" + FMotDePasse));
    cnx.Open();
    {
      TTransaction t;
      t.SetDefaultDatabase(&cnx);
      for (const char* sql : {"SELECT C_OF, C_ETAT_OF, N_POSTE, DHD_OF, DHD_PROD, DHF_PROD, DHF_OF FROM SP_OF ORDER BY C_OF",
                              "SELECT C_ESSAI, C_ETAT_OF, N_POSTE, DHD_ESSAI, DHF_ESSAI FROM SP_ESSAI ORDER BY C_ESSAI"}) {
        TRequete q;
        q.SetDatabase(&cnx);
        q.SetTransaction(&t);
        q.SetSQL(QString::fromLatin1(sql));
        q.Open();
        for (; !q.Eof(); q.Next()) {
          QStringList champs;
          for (int i = 0; i < q.FieldCount(); ++i) champs << q.Fields(i).AsString();
          lignes << champs.join('|');
        }
        q.Close();
      }
      t.Commit();
    }
    cnx.Close();
    return lignes;
  }

  void Execute(const QString& sql) {
    TConnexion cnx;
    cnx.SetDatabaseName(FBase);
    cnx.SetParams(ConnexionBase::ParametresConnexion("user_name=" + FUtilisateur + "|password=" + FMotDePasse));
    cnx.Open();
    {
      TTransaction t;
      t.SetDefaultDatabase(&cnx);
      TRequete q;
      q.SetDatabase(&cnx);
      q.SetTransaction(&t);
      q.SetSQL(sql);
      q.ExecSQL();
      t.Commit();
    }
    cnx.Close();
  }

  QTemporaryDir FDossier;
  QProcessEnvironment FEnv;
  QString FBase, FUtilisateur, FMotDePasse;
  std::vector<std::unique_ptr<QProcess>> FPostes;
};

TEST_F(Atelier, DeuxPostesRattachesPlanifientLaSauvegardeLesFermeEtSaRestaurationRendLeMemePlan) {
  // The server, as the administrator makes it: what each workstation needs is printed.
  const TResultat serveur = Script(QStringLiteral("serveur-atelier.sh"), {QStringLiteral("--demo")}, FEnv);
  ASSERT_EQ(serveur.Code, 0) << serveur.Sortie.toStdString();
  FBase = Ligne(serveur.Sortie, QStringLiteral("Base"));
  FUtilisateur = Ligne(serveur.Sortie, QStringLiteral("Utilisateur"));
  FMotDePasse = Ligne(serveur.Sortie, QStringLiteral("Mot de passe"));
  ASSERT_FALSE(FBase.isEmpty() || FUtilisateur.isEmpty() || FMotDePasse.isEmpty()) << serveur.Sortie.toStdString();
  EXPECT_NE(FUtilisateur.toUpper(), QStringLiteral("SYSDBA"));

  // Two workstations joined by the command line, planning in turn.
  QProcess& a = LancePoste(QStringLiteral("A"));
  QProcess& b = LancePoste(QStringLiteral("B"));
  const auto fini = [&](const QString& nom) { return QFileInfo::exists(FDossier.filePath(MarqueFini.arg(nom))); };
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return (fini("A") && fini("B")) || a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning;
  }, 600000));
  ASSERT_TRUE(fini("A") && fini("B")) << Journaux();

  // Each joined workstation keeps the database, its user and its password in a settings
  // store that only its owner reads.
  for (const QString nom : {QStringLiteral("A"), QStringLiteral("B")}) {
    const QString store = FDossier.filePath(nom + "/config/registre.reg");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &st), 0) << store.toStdString();
    EXPECT_EQ(st.st_mode & 0777, 0600u) << nom.toStdString();
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    const QString contenu = octets.startsWith("\xFF\xFE")
                                ? QString::fromUtf16(reinterpret_cast<const char16_t*>(octets.constData() + 2),
                                                     (octets.size() - 2) / 2)
                                : QString::fromUtf8(octets);
    EXPECT_TRUE(contenu.contains(FBase)) << nom.toStdString();
    EXPECT_TRUE(contenu.contains("user_name=" + FUtilisateur + "|password=" + FMotDePasse)) << nom.toStdString();
  }

  const QStringList plan = Plan();
  const int cleA = Lit(FDossier.filePath(MarquePlanifie.arg("A"))).toInt();
  const int cleB = Lit(FDossier.filePath(MarquePlanifie.arg("B"))).toInt();
  for (const int cle : {cleA, cleB}) {
    const QStringList ligne = plan.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(cle)));
    ASSERT_EQ(ligne.size(), 1) << cle;
    EXPECT_FALSE(ligne.first().section('|', 2, 2).isEmpty()) << "order " << cle << " is on no line";
  }

  // The backup, while both run, closes them both.
  const QString destination = FDossier.filePath(QStringLiteral("sauvegardes"));
  ASSERT_TRUE(QDir().mkpath(destination));
  const TResultat sauvegarde = Script(QStringLiteral("sauvegarde.sh"), {destination}, FEnv);
  ASSERT_EQ(sauvegarde.Code, 0) << sauvegarde.Sortie.toStdString();
  EXPECT_FALSE(sauvegarde.Sortie.contains(QStringLiteral("encore connecté"))) << sauvegarde.Sortie.toStdString();
  for (QProcess* p : {&a, &b}) {
    EXPECT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(60000)) << Journaux();
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << Journaux();
  }
  const QStringList sauvegardes = QDir(destination).entryList({QStringLiteral("vestrelle-*.fbk")}, QDir::Files);
  ASSERT_EQ(sauvegardes.size(), 1) << sauvegardes.join(' ').toStdString();
  EXPECT_TRUE(Lit(FDossier.filePath(QStringLiteral("journal"))).contains(QStringLiteral("réussie et vérifiée")));

  // The plan changed after the backup; its restore gives back the plan that was saved.
  Execute(QStringLiteral("UPDATE SP_OF SET DHD_OF = DHD_OF + 1, DHF_OF = DHF_OF + 1 WHERE N_POSTE IS NOT NULL"));
  ASSERT_NE(Plan(), plan);
  const TResultat restauration =
      Script(QStringLiteral("restauration.sh"), {QDir(destination).filePath(sauvegardes.first())}, FEnv);
  ASSERT_EQ(restauration.Code, 0) << restauration.Sortie.toStdString();
  EXPECT_EQ(Plan(), plan);
}

}  // namespace
