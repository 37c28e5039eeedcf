#pragma once
// What the data module tests share: settings in a temporary store, the message service
// replaced by a recorder, a splash that writes down what it is told, and a demonstration
// database made once per run and copied for each test.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "base/reponseurscripte.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "data/dm5.h"
#include "data/ecrandemarrage.h"
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "reglagestemporaires.h"
#include "../fb/sqltest.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

inline QCoreApplication* ApplicationDm() {
  static int argc = 1;
  static char nom[] = "test_dm5";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

// Runs the event loop until cond holds or ms elapse.
inline bool AttendreQue(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return cond();
}

class TSplashEnregistre : public IEcranDemarrage {
 public:
  void Statut(const QString& ch) override { Journal << "Statut:" + ch; }
  void Erreur(const QString& ch) override { Journal << "Erreur:" + ch; }
  void Etape(const QString& ch) override { Journal << "Etape:" + ch; }
  void Avance(int i) override { Journal << "Avance:" + QString::number(i); }
  void AfficheVersion() override { Journal << "AfficheVersion"; }
  void RelanceChrono() override { Journal << "RelanceChrono"; }
  QStringList Journal;
};

class Dm5Test : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    ApplicationDm();
    TReglagesTemporaires::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), false);
    InstallerServiceMessages(&FReponses);
  }
  void TearDown() override {
    InstallerServiceMessages(nullptr);
    TReglagesTemporaires::TearDown();
  }

  static QStringList ParamsDefaut() { return ConnexionBase::ParametresConnexion(QString()); }

  // The demonstration database, made once per run of the program.
  static QString BaseModele() {
    static QTemporaryDir dossier;
    static const QString chemin = [] {
      const QString c = dossier.filePath(QStringLiteral("modele.gdb"));
      CreationBase::CreerBase(c, ParamsDefaut(), true);
      return c;
    }();
    return chemin;
  }
  // A copy of the demonstration database of the test's own.
  QString CopieBase(const QString& chNom = QStringLiteral("plan.gdb")) {
    const QString chemin = Chemin(chNom);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    EXPECT_TRUE(QFile::copy(BaseModele(), chemin));
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    return chemin;
  }

  // A data module on the database chAlias (through the setting), nothing created anywhere.
  std::unique_ptr<Tdm5> Module(const QString& chAlias, const QString& chPoste) {
    Reglages().EcritTexte(QString(), QStringLiteral("Alias"), chAlias);
    auto dm = std::make_unique<Tdm5>();
    dm->SetCheminBaseDefaut(Chemin(QStringLiteral("programme/Dorvanel.gdb")));
    dm->SetNomPoste(chPoste);
    return dm;
  }
  std::unique_ptr<Tdm5> Connecte(const QString& chAlias, const QString& chPoste) {
    auto dm = Module(chAlias, chPoste);
    dm->dm5Create(nullptr);
    EXPECT_TRUE(dm->EstConnecte()) << FReponses.Textes().join(" | ").toStdString();
    return dm;
  }

  // First column of the first row, read in a transaction of its own.
  static QVariant Valeur(TConnexion& cnx, const QString& sql) { return ValeurSql(cnx, sql); }
  static void Executer(TConnexion& cnx, const QString& sql) { ExecuterSql(cnx, sql); }

  TReponseurScripte FReponses;
};

// The hooks of a data module, counted and logged in the order they ran.
struct TCrochets {
  QStringList Journal;
  QStringList Evenements;
  int Rechargements = 0, Fermetures = 0, MajPoste = 0, Couleurs = 0;
  bool bModifie = false;

  void Brancher(Tdm5& dm) {
    dm.OnDiffuserEvenement = [this](QObject*, const QString& e) {
      Evenements << e;
      Journal << "fiches:" + e;
    };
    dm.OnRechargerPlanning = [this] {
      ++Rechargements;
      Journal << "recharger";
    };
    dm.OnPlanningModifie = [this] { return bModifie; };
    dm.OnFermerApplication = [this] {
      ++Fermetures;
      Journal << "fermer";
    };
    dm.OnMajPostePlanif = [this] {
      ++MajPoste;
      Journal << "majposte";
    };
    dm.OnChargerCouleursGrille = [this] { ++Couleurs; };
  }
};
