// The splash window on the real timers: its minimum time and fade, the shadows of its
// labels, its gauge from one start-up to the next, its picture, and the default settings
// it imports from beside the executable.
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/formpatienter.h"
#include "app/version.h"
#include "appli.h"
#include "base/reponseurscripte.h"
#include "controls/majauge.h"

namespace {

class Patienter : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
  }
  void TearDown() override {
    delete FormPatienter;
    TReglagesTemporaires::TearDown();
  }
  // A splash shown as the start-up shows it, importing from the test's own folder.
  TFormPatienter* Affiche() {
    auto* s = new TFormPatienter();
    s->SetDossierProgramme(Chemin(QStringLiteral("programme")));
    s->show();
    s->Activation();
    return s;
  }
  static QLabel* Label(const QString& nom) { return FormPatienter->findChild<QLabel*>(nom); }
};

// The connection completes 0.5 s before the end of the start-up: the splash stays 2 s from
// the connection, then fades over 256 ms and is gone.
TEST_F(Patienter, TempsMinimumPuisFondu) {
  Affiche();
  QElapsedTimer depuisConnexion;
  FormPatienter->RelanceChrono();
  depuisConnexion.start();
  QTest::qWait(500);
  FormPatienter->Termine(2, true);
  EXPECT_TRUE(FormPatienter->Jauge()->isHidden());
  EXPECT_EQ(Label(QStringLiteral("StatusBar"))->text(), QString());

  struct Echantillon {
    qint64 ms;
    qreal opacite;
  };
  QList<Echantillon> echantillons;
  QTimer releve;
  QObject::connect(&releve, &QTimer::timeout, [&] {
    if (FormPatienter) echantillons.append({depuisConnexion.elapsed(), FormPatienter->windowOpacity()});
  });
  releve.start(2);
  ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 8000));
  const qint64 iFin = depuisConnexion.elapsed();
  releve.stop();

  EXPECT_GE(iFin, 2000 + 200);
  EXPECT_LT(iFin, 6000);  // generous: a loaded machine
  qreal precedente = 1.0;
  qint64 iDernierOpaque = 0;
  for (const Echantillon& e : echantillons) {
    if (e.ms < 2000) EXPECT_EQ(e.opacite, 1.0) << "faded before the minimum time, at " << e.ms;
    EXPECT_LE(e.opacite, precedente + 1e-9) << "opacity went up at " << e.ms;
    precedente = e.opacite;
    if (e.opacite == 1.0) iDernierOpaque = e.ms;
  }
  // A closing without fade would follow the last opaque sample at once; a busy machine can
  // only make the fade look longer.
  EXPECT_GE(iFin - iDernierOpaque, 200) << "no fade seen";
}

TEST_F(Patienter, SansFonduEtImmediat) {
  Affiche();
  FormPatienter->Termine(0, true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormPatienter, nullptr);

  Affiche();
  QElapsedTimer t;
  t.start();
  FormPatienter->Termine(1, false);
  ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 5000));
  EXPECT_GE(t.elapsed(), 900);
}

TEST_F(Patienter, LabelsEtLeursOmbres) {
  Affiche();
  FormPatienter->Statut(QStringLiteral("Connection base de données ..."));
  FormPatienter->Erreur(QStringLiteral("Erreur : interbase non démarré."));
  for (const QString nom : {QStringLiteral("StatusBar"), QStringLiteral("LabelErreur"),
                            QStringLiteral("LabelVersion"), QStringLiteral("LabelCopyright")}) {
    SCOPED_TRACE(nom.toStdString());
    QLabel* texte = Label(nom);
    QLabel* ombre = Label(nom + QStringLiteral("Ombre"));
    ASSERT_TRUE(texte && ombre);
    EXPECT_EQ(ombre->text(), texte->text());
    EXPECT_FALSE(texte->text().isEmpty());
    const QPoint decalage = ombre->pos() - texte->pos();
    EXPECT_TRUE(decalage.x() >= 1 && decalage.x() <= 2 && decalage.y() == decalage.x());
    EXPECT_EQ(ombre->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
  }
  EXPECT_EQ(Label(QStringLiteral("LabelErreur"))->palette().color(QPalette::WindowText), QColor(Qt::red));
  FormPatienter->Erreur(QString());
  EXPECT_TRUE(Label(QStringLiteral("LabelErreur"))->isHidden());
  EXPECT_TRUE(Label(QStringLiteral("LabelErreurOmbre"))->isHidden());

  // The version appears with the connection.
  EXPECT_TRUE(Label(QStringLiteral("LabelVersion"))->isHidden());
  EXPECT_EQ(Label(QStringLiteral("LabelVersion"))->text(),
            QStringLiteral("Version ") + TexteVersion(VersionProgramme()));
  FormPatienter->AfficheVersion();
  EXPECT_FALSE(Label(QStringLiteral("LabelVersion"))->isHidden());
  EXPECT_FALSE(Label(QStringLiteral("LabelVersionOmbre"))->isHidden());
}

TEST_F(Patienter, ImageDessineeEtNomDansLImage) {
  Affiche();
  EXPECT_EQ(FormPatienter->size(), QSize(389, 298));
  FormPatienter->Statut(QStringLiteral("Initialisation du programme ..."));
  const QImage image = FormPatienter->grab().toImage();
  // The picture carries the name: the labels step aside.
  EXPECT_TRUE(Label(QStringLiteral("LabelNom"))->isHidden());
  // A bar of the small chart in the picture (green, first row).
  const QColor barre = image.pixelColor(QPoint(30 + 8 + 30, 98 + 6 + 8) * image.devicePixelRatio());
  EXPECT_LT(qAbs(barre.red() - 0x4f) + qAbs(barre.green() - 0x9d) + qAbs(barre.blue() - 0x69), 30);
  // The step text is drawn over it: dark pixels in its band.
  int iSombres = 0;
  for (int x = 56; x < 56 + 265; ++x)
    for (int y = 240; y < 256; ++y)
      if (image.pixelColor(QPoint(x, y) * image.devicePixelRatio()).lightness() < 100) ++iSombres;
  EXPECT_GT(iSombres, 20);
  // To look at it: VESTRELLE_CAPTURES=<folder>.
  if (const QString dossier = qEnvironmentVariable("VESTRELLE_CAPTURES"); !dossier.isEmpty())
    image.save(QDir(dossier).filePath(QStringLiteral("patienter.png")));
}

TEST_F(Patienter, JaugeEtNombreDEtapes) {
  // First start-up: no count, no gauge.
  Affiche();
  EXPECT_TRUE(FormPatienter->Jauge()->isHidden());
  for (int i = 0; i < 3; ++i) FormPatienter->Etape(QStringLiteral("étape"));
  FormPatienter->Avance(4);
  EXPECT_EQ(FormPatienter->NombreEtapes(), 7);
  // Not complete: nothing recorded.
  delete FormPatienter;
  EXPECT_EQ(Reglages().LitEntier(QStringLiteral("Patienter"), -1), 0);

  Affiche();
  for (int i = 0; i < 7; ++i) FormPatienter->Etape(QStringLiteral("étape"));
  FormPatienter->SetDemarrageTermine(true);
  delete FormPatienter;
  EXPECT_EQ(Reglages().LitEntier(QStringLiteral("Patienter"), -1), 7);

  Affiche();
  EXPECT_FALSE(FormPatienter->Jauge()->isHidden());
  EXPECT_EQ(FormPatienter->Jauge()->Max(), 7);
  EXPECT_EQ(FormPatienter->Jauge()->Position(), 0);
}

// "Vestrelle-init.reg" imposes its values, then "Vestrelle.reg" adds only what is missing.
TEST_F(Patienter, ReglagesParDefautDansLOrdre) {
  const QByteArray cle = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo]\r\n";
  QDir().mkpath(Chemin(QStringLiteral("programme")));
  EcritFichier(QStringLiteral("programme/Vestrelle-init.reg"),
               cle + "\"Impose\"=\"init\"\r\n\"Commun\"=\"init\"\r\n");
  EcritFichier(QStringLiteral("programme/Vestrelle.reg"),
               cle + "\"Impose\"=\"reg\"\r\n\"Commun\"=\"reg\"\r\n\"Defaut\"=\"reg\"\r\n"
                     "\"Utilisateur\"=\"reg\"\r\n");
  Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), true);
  EcritTexte(QStringLiteral("Impose"), QStringLiteral("utilisateur"));
  EcritTexte(QStringLiteral("Utilisateur"), QStringLiteral("utilisateur"));

  Affiche();
  const auto lit = [](const char* nom) { return LitTexte(QString::fromLatin1(nom), QStringLiteral("?")); };
  EXPECT_EQ(lit("Impose"), QStringLiteral("init"));
  EXPECT_EQ(lit("Commun"), QStringLiteral("init"));
  EXPECT_EQ(lit("Defaut"), QStringLiteral("reg"));
  EXPECT_EQ(lit("Utilisateur"), QStringLiteral("utilisateur"));
  EXPECT_TRUE(Label(QStringLiteral("LabelErreur"))->isHidden());
}

TEST_F(Patienter, FichierParDefautFautifSignale) {
  QDir().mkpath(Chemin(QStringLiteral("programme")));
  EcritFichier(QStringLiteral("programme/Vestrelle.reg"), "ceci n'est pas un export\r\n");
  Affiche();
  QLabel* erreur = Label(QStringLiteral("LabelErreur"));
  EXPECT_FALSE(erreur->isHidden());
  EXPECT_TRUE(erreur->text().contains(QStringLiteral("Vestrelle.reg"))) << erreur->text().toStdString();
}

}  // namespace
