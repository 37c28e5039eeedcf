// The planning windows as a planner finds them: the real program on a virtual screen of its
// own, with a window manager (frames and title bars add to every window) and without one,
// at 1280x800 and 1600x900. It starts on a new settings store, writes the places of its
// windows once they have settled (VESTRELLE_RELEVE_FENETRES), quits through "&Quitter" and
// "&Oui", and starts again. At both starts every window lies whole on the screen's work area
// and none covers another; the second start finds every window where the first left it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/constantes.h"
#include "appli.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "data/reglages.h"

namespace {

// The four windows the arrangement places, as the program names them.
const QStringList Fenetres = {QStringLiteral("FormPrincipale"), QStringLiteral("FormPlanning"),
                              QStringLiteral("FormAttente"), QStringLiteral("FormToolBar")};
// The three whose places the settings keep, by the sub-key and value prefix of each.
const QList<std::pair<QString, QString>> PlacesGardees = {
    {QStringLiteral("Planning"), QStringLiteral("FormPlanning")},
    {QStringLiteral("Attente"), QStringLiteral("FormAttente")},
    {QStringLiteral("ToolBar"), QStringLiteral("FormToolBar")}};

constexpr int kDelaiServeurMs = 20000;
constexpr int kDelaiProgrammeMs = 120000;

QRect Rectangle(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

std::string Texte(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A process of this test, ended with the test.
struct TProcessus {
  std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
  ~TProcessus() {
    if (p->state() == QProcess::NotRunning) return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
      p->kill();
      p->waitForFinished();
    }
  }
};

// An X server of the test's own (the first free display), optionally with openbox managing
// its windows.
class TEcranVirtuel {
 public:
  bool Demarre(const QSize& taille, bool bGestionnaire, const QString& chDossier) {
    // "-displayfd 1": the server picks a free display and writes its number on its output.
    FServeur.p->start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(taille.width()).arg(taille.height()),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!FServeur.p->waitForStarted(kDelaiServeurMs)) return false;
    QByteArray numero;
    if (!QTest::qWaitFor([&] {
          numero += FServeur.p->readAllStandardOutput();
          return numero.contains('\n');
        }, kDelaiServeurMs))
      return false;
    FDisplay = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());
    if (!bGestionnaire) return true;

    // openbox runs its start-up command once it manages the screen.
    const QString pret = QDir(chDossier).filePath(QStringLiteral("openbox-pret"));
    QProcessEnvironment env = Environnement(chDossier);
    FGestionnaire.p->setProcessEnvironment(env);
    FGestionnaire.p->start(QStringLiteral("openbox"),
                           {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                            QStringLiteral("touch ") + pret});
    return FGestionnaire.p->waitForStarted(kDelaiServeurMs) &&
           QTest::qWaitFor([&] { return QFile::exists(pret); }, kDelaiServeurMs);
  }

  // The environment of a program shown on this screen, its configuration kept in chDossier.
  QProcessEnvironment Environnement(const QString& chDossier) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(chDossier).filePath(QStringLiteral("config")));
    return env;
  }

 private:
  TProcessus FServeur, FGestionnaire;
  QString FDisplay;
};

struct TCas {
  QSize Ecran;
  bool bGestionnaire;
};

std::string NomCas(const ::testing::TestParamInfo<TCas>& info) {
  return QStringLiteral("%1x%2_%3")
      .arg(info.param.Ecran.width())
      .arg(info.param.Ecran.height())
      .arg(info.param.bGestionnaire ? QStringLiteral("openbox") : QStringLiteral("sans_gestionnaire"))
      .toStdString();
}

class ArrangementFenetres : public ::testing::TestWithParam<TCas> {
 protected:
  static void SetUpTestSuite() {
    Appli();
    FBaseDossier = new QTemporaryDir;
    FBase = FBaseDossier->filePath(QStringLiteral("demo.fdb"));
    CreationBase::CreerBase(FBase, ConnexionBase::ParametresConnexion(QString()), true);
  }
  static void TearDownTestSuite() {
    delete FBaseDossier;
    FBaseDossier = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    for (const char* programme : {"Xvfb", "openbox"})
      ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(programme)).isEmpty())
          << programme << " is missing: scripts/install-deps.sh installs it";
    // A new user: nothing stored but the database to open.
    FStore = FDossier.filePath(QStringLiteral("registre.reg"));
    Reglages().ChangeFichier(FStore);
    OuvreLocalisation(Application::ProduitReglages, true);
    EcritTexte(QString(), QStringLiteral("Alias"), FBase);
  }
  void TearDown() override { Reglages().ChangeFichier(FDossier.filePath(QStringLiteral("fin.reg"))); }

  // One run of the program up to its quit; the places it wrote.
  QJsonObject Lance(TEcranVirtuel& ecran, const QString& chReleve) {
    const QString fichier = FDossier.filePath(chReleve);
    QProcessEnvironment env = ecran.Environnement(FDossier.path());
    env.insert(QStringLiteral("VESTRELLE_REGISTRE"), FStore);
    env.insert(QStringLiteral("VESTRELLE_RELEVE_FENETRES"), fichier);
    TProcessus programme;
    programme.p->setProcessEnvironment(env);
    programme.p->setWorkingDirectory(FDossier.path());
    programme.p->setProcessChannelMode(QProcess::ForwardedChannels);
    programme.p->start(QStringLiteral(VESTRELLE_PROGRAMME), {QStringLiteral("/multi")});
    const bool bFini = programme.p->waitForFinished(kDelaiProgrammeMs);
    EXPECT_TRUE(bFini) << "the program did not quit";
    if (bFini) {
      EXPECT_EQ(programme.p->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(programme.p->exitCode(), 0);
    }
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "no places written: " << fichier.toStdString();
      return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
  }

  // Every window shown, whole on the work area, covering no other.
  static void VerifieDisposition(const QJsonObject& releve, const char* chQuand) {
    SCOPED_TRACE(chQuand);
    const QRect travail = Rectangle(releve[QStringLiteral("travail")]);
    ASSERT_TRUE(travail.isValid());
    const QJsonObject fenetres = releve[QStringLiteral("fenetres")].toObject();
    for (const QString& nom : Fenetres) {
      const QJsonObject f = fenetres[nom].toObject();
      EXPECT_TRUE(f[QStringLiteral("visible")].toBool()) << nom.toStdString();
      const QRect cadre = Rectangle(f[QStringLiteral("cadre")]);
      EXPECT_TRUE(travail.contains(cadre))
          << nom.toStdString() << " " << Texte(cadre) << " outside the work area " << Texte(travail);
    }
    for (qsizetype i = 0; i < Fenetres.size(); ++i)
      for (qsizetype j = i + 1; j < Fenetres.size(); ++j) {
        const QRect a = Rectangle(fenetres[Fenetres[i]].toObject()[QStringLiteral("cadre")]);
        const QRect b = Rectangle(fenetres[Fenetres[j]].toObject()[QStringLiteral("cadre")]);
        EXPECT_FALSE(a.intersects(b)) << Fenetres[i].toStdString() << " " << Texte(a) << " covers "
                                      << Fenetres[j].toStdString() << " " << Texte(b);
      }
  }

  // The place and size of each planning window, as the settings keep them for the next start.
  void VerifiePlacesGardees() {
    Reglages().ChangeFichier(FStore);
    OuvreLocalisation(Application::ProduitReglages, true);
    for (const auto& [sousCle, prefixe] : PlacesGardees) {
      const QString cle = TReglages::CleStore(Reglages().CheminBase() + QLatin1Char('\\') + sousCle);
      for (const char* valeur : {"X", "Y"})
        EXPECT_TRUE(Reglages().Registre().LitValeur(cle, prefixe + QLatin1String(valeur)).has_value())
            << (prefixe + QLatin1String(valeur)).toStdString() << " not kept";
    }
  }

  static inline QTemporaryDir* FBaseDossier = nullptr;
  static inline QString FBase;
  QTemporaryDir FDossier;
  QString FStore;
};

TEST_P(ArrangementFenetres, PremierEtSecondDemarrage) {
  TEcranVirtuel ecran;
  ASSERT_TRUE(ecran.Demarre(GetParam().Ecran, GetParam().bGestionnaire, FDossier.path()));

  const QJsonObject premier = Lance(ecran, QStringLiteral("premier.json"));
  ASSERT_FALSE(premier.isEmpty());
  EXPECT_EQ(Rectangle(premier[QStringLiteral("ecran")]).size(), GetParam().Ecran);
  VerifieDisposition(premier, "first start");
  VerifiePlacesGardees();

  const QJsonObject second = Lance(ecran, QStringLiteral("second.json"));
  ASSERT_FALSE(second.isEmpty());
  VerifieDisposition(second, "second start");
  // Each window where the first start left it, with its size.
  const QJsonObject avant = premier[QStringLiteral("fenetres")].toObject();
  const QJsonObject apres = second[QStringLiteral("fenetres")].toObject();
  for (const QString& nom : Fenetres)
    EXPECT_EQ(Texte(Rectangle(apres[nom].toObject()[QStringLiteral("cadre")])),
              Texte(Rectangle(avant[nom].toObject()[QStringLiteral("cadre")])))
        << nom.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ecrans, ArrangementFenetres,
                         ::testing::Values(TCas{{1280, 800}, true}, TCas{{1600, 900}, true},
                                           TCas{{1280, 800}, false}, TCas{{1600, 900}, false}),
                         NomCas);

}  // namespace
