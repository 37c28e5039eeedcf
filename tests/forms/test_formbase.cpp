// The base form and the window helpers under the offscreen platform, with the settings store
// in a temporary file and the message service scripted.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../base/applicationtest.h"
#include "base/erreur.h"
#include "base/reponseurscripte.h"
#include "controls/traduction.h"
#include "data/reglages.h"
#include "fb/abandon.h"
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "forms/fenetres.h"
#include "forms/formbase.h"

// Kept inside the Qt namespace macros so that, when Qt is built in a namespace, gtest finds this
// printer for QString by argument-dependent lookup and shows failing strings as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Called first in every SetUp so that an application object exists before any widget is built.
QApplication& Appli() { return ApplicationTest(); }

// The object name "FormEssai" and the label named "Etiquette" are what the language file of the
// translation test keys on ("[FormEssai]", "Etiquette.caption"). The minimum size is what a first
// opening with an empty store is expected to give.
class TFormEssai : public TFormBase {
  Q_OBJECT
 public:
  explicit TFormEssai(QWidget* xProprietaire = nullptr) : TFormBase(xProprietaire) {
    setObjectName("FormEssai");
    setMinimumSize(300, 200);
    auto* etiquette = new QLabel("Etiquette de la fiche", this);
    etiquette->setObjectName("Etiquette");
    ++NbCreees;
  }
  // Never reset between tests: tests compare it before and after an opening, so only the
  // difference counts, which tells a newly built form from a reused one.
  static inline int NbCreees = 0;
};

class TFormFixe : public TFormBase {
  Q_OBJECT
 public:
  // A fixed size makes the form non-sizeable, so on closing only its place is expected in the
  // store, not its width or height.
  explicit TFormFixe(QWidget* xProprietaire = nullptr) : TFormBase(xProprietaire) { setFixedSize(250, 150); }
};

// Every test on a store of its own.
class FormBase : public ::testing::Test {
 protected:
  // The application comes first, then the store is pointed at a file in this test's own temporary
  // folder, so no test reads a geometry saved by another. The assert stops the test if the folder
  // could not be made.
  void SetUp() override {
    Appli();
    ASSERT_TRUE(FDossier.isValid());
    Reglages().ChangeFichier(FDossier.filePath("registre.reg"));
    OuvreLocalisation("VestrelleEssai", true);
  }
  // Deleting a null pointer does nothing, so this covers tests that cleared or never filled
  // FormEssai. Events are run afterwards so pending work happens while the store still points at
  // this test's file, and the store is then moved to another file in the same folder.
  void TearDown() override {
    delete FormEssai;
    FormEssai = nullptr;
    QApplication::processEvents();
    Reglages().ChangeFichier(FDossier.filePath("fin.reg"));
  }
  // Runs the posted releases.
  static void TraiteLiberations() {
    // Deletions posted with deleteLater are not run by processEvents outside an event loop, so
    // they are sent explicitly first. Without this, a form released at closing would still exist
    // when the test checks it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }

  // Holds the store files and the test database; removed with the fixture.
  QTemporaryDir FDossier;
  // Collects the messages the code shows instead of displaying them; tests read them back with
  // Textes, optionally filtered by kind.
  TReponseurScripte FReponses;
  // Filled by the opening helpers and written back to null by them when the form is released or
  // destroyed, as the release and owner tests check.
  TFormEssai* FormEssai = nullptr;
};

TEST_F(FormBase, PlaceEtTailleRetrouveesALaReouverture) {
  AfficheFiche(FormEssai);
  FormEssai->setGeometry(140, 90, 520, 330);
  // The size is checked through geometry() but the place through pos(), the frame's corner, since
  // those are the two things the reopened form must match.
  const QRect avant = FormEssai->geometry();
  const QPoint place = FormEssai->pos();  // the frame's corner
  // Asserted because a refused close would leave nothing saved and the checks below would be
  // meaningless.
  ASSERT_TRUE(FormEssai->close());
  // Deleting and clearing the reference makes the next AfficheFiche build a new form, so the
  // geometry can only come from the store.
  delete FormEssai;
  FormEssai = nullptr;

  AfficheFiche(FormEssai);
  EXPECT_EQ(FormEssai->geometry().size(), avant.size());
  EXPECT_EQ(FormEssai->pos(), place);
  EXPECT_EQ(Reglages().LitEntier("Essai", "FormEssaiW", 0), avant.width());
}

TEST_F(FormBase, PremiereOuvertureALaTailleMinimale) {
  AfficheFiche(FormEssai);
  // With nothing stored, the form opens at the 300 x 200 minimum set by its constructor.
  EXPECT_EQ(FormEssai->size(), QSize(300, 200));
}

TEST_F(FormBase, FormeDeTailleFixeRetrouveSaPlaceSeulement) {
  TFormFixe* fixe = nullptr;
  AfficheFiche(fixe);
  fixe->move(70, 60);
  fixe->close();
  // A default of -1 distinguishes "never written" from any stored value; the hidden form still
  // reports the place it was closed at.
  EXPECT_EQ(Reglages().LitEntier("Fixe", "FormFixeX", -1), fixe->x());
  EXPECT_EQ(Reglages().LitEntier("Fixe", "FormFixeW", -1), -1) << "no size for a fixed form";
  // This form is not held by the fixture, so the test frees it itself.
  delete fixe;
}

TEST_F(FormBase, FermeeMaximiseeRevientDansSaTailleNormale) {
  AfficheFiche(FormEssai);
  FormEssai->setGeometry(100, 80, 400, 260);
  const QRect normale = FormEssai->geometry();
  FormEssai->showMaximized();
  // Lets the offscreen platform apply the maximized state before it is checked.
  QApplication::processEvents();
  ASSERT_TRUE(FormEssai->isMaximized());
  FormEssai->close();
  delete FormEssai;
  FormEssai = nullptr;

  AfficheFiche(FormEssai);
  EXPECT_FALSE(FormEssai->isMaximized());
  // The geometry set before maximizing is what comes back, not the maximized one.
  EXPECT_EQ(FormEssai->geometry(), normale);
}

TEST_F(FormBase, RefusDeFermeture) {
  AfficheFiche(FormEssai);
  bool bPeutFermer = false;
  // Captured by reference, so changing bPeutFermer below changes the answer to the next close
  // request.
  FormEssai->OnCloseQuery = [&](QObject*, bool& CanClose) { CanClose = bPeutFermer; };
  EXPECT_FALSE(FormEssai->close());
  EXPECT_TRUE(FormEssai->isVisible());
  bPeutFermer = true;
  EXPECT_TRUE(FormEssai->close());
  EXPECT_FALSE(FormEssai->isVisible());
}

TEST_F(FormBase, RefusFermetureAvertitEtArreteLaFermetureGenerale) {
  AfficheFiche(FormEssai);
  // Set beforehand so the test can see the refusal clear it.
  SetFermetureEnCours(true);
  FormEssai->OnCloseQuery = [&](QObject*, bool& CanClose) { CanClose = RefusFermeture(FormEssai); };
  EXPECT_FALSE(FormEssai->close());
  // The refusal shows one attention message and stops the general closing.
  EXPECT_FALSE(FermetureEnCours());
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{"Impossible de fermer la fenêtre pour l'instant. Validez ou annulez d'abord les "
                        "modifications apportées."});
}

TEST_F(FormBase, LibereeALaFermetureEtReferenceEffacee) {
  AfficheFiche(FormEssai);
  // With release at closing, close() clears FormEssai at once, while the widget itself only goes
  // at the posted deletion; the QPointer tracks the object apart from that reference.
  FormEssai->SetLibereALaFermeture(true);
  QPointer<TFormEssai> premiere = FormEssai;
  FormEssai->close();
  EXPECT_EQ(FormEssai, nullptr) << "cleared as soon as the release is on its way";
  TraiteLiberations();
  // Null only after the posted deletions have run.
  EXPECT_TRUE(premiere.isNull());

  const int iAvant = TFormEssai::NbCreees;
  AfficheFiche(FormEssai);
  // The reference was null, so AfficheFiche built a new form.
  EXPECT_EQ(TFormEssai::NbCreees, iAvant + 1);
  EXPECT_TRUE(FormEssai->isVisible());
}

TEST_F(FormBase, SansLiberationCacheeEtReutilisee) {
  AfficheFiche(FormEssai);
  TFormEssai* premiere = FormEssai;
  FormEssai->close();
  // Even after posted deletions have run, a form without release at closing is only hidden, and
  // the next AfficheFiche shows the same object without building one.
  TraiteLiberations();
  EXPECT_EQ(FormEssai, premiere);
  const int iAvant = TFormEssai::NbCreees;
  AfficheFiche(FormEssai);
  EXPECT_EQ(FormEssai, premiere);
  EXPECT_EQ(TFormEssai::NbCreees, iAvant);
  EXPECT_TRUE(FormEssai->isVisible());
}

TEST_F(FormBase, DetruiteParSonProprietaireReferenceEffacee) {
  auto* proprietaire = new QWidget;
  OuvreFiche(FormEssai, proprietaire);
  // The owner is the form's parent, so deleting it destroys the form, and the helper clears the
  // reference; TearDown then deletes null instead of a freed form.
  delete proprietaire;
  EXPECT_EQ(FormEssai, nullptr);
}

TEST_F(FormBase, EvenementsDeLaBaseTransmisDansLOrdreDeCreation) {
  QStringList recus;
  QObject module;
  TFormEssai a, b, sansCrochet;
  // On the heap so that a's handler can delete it in the middle of the broadcast.
  auto* c = new TFormEssai;
  a.OnIBEventAlert = [&](QObject* s, const QString& e) {
    EXPECT_EQ(s, &module);
    recus << "a:" + e;
    // Forms get the event in creation order; sansCrochet has no handler, and c, deleted by a, is
    // skipped, so only a and b are listed.
    delete c;  // a handler may free another form
  };
  b.OnIBEventAlert = [&](QObject*, const QString& e) { recus << "b:" + e; };
  c->OnIBEventAlert = [&](QObject*, const QString& e) { recus << "c:" + e; };
  TFormBase::DiffuseEvenement(&module, "SP_PLANNIFICATION");
  EXPECT_EQ(recus, (QStringList{"a:SP_PLANNIFICATION", "b:SP_PLANNIFICATION"}));
}

TEST_F(FormBase, ErreursDeShowEtActivate) {
  OuvreFiche(FormEssai);
  FormEssai->OnShow = [](QObject*) { throw EErreur("pas de données"); };
  FormEssai->OnActivate = [](QObject*) { throw EErreur("base absente"); };
  FormEssai->show();
  // On the offscreen platform activation has to be requested explicitly; processEvents delivers
  // the show and activate events whose handlers throw.
  QApplication::setActiveWindow(FormEssai);
  QApplication::processEvents();
  EXPECT_TRUE(FormEssai->isVisible()) << "the form stays open";
  const QStringList erreurs = FReponses.Textes(TReponseurScripte::TGenre::Erreur);
  // Guards the indexing below; each thrown error is caught and shown as "Erreur dans <event> :
  // \n\r<message>" while the form stays open.
  ASSERT_GE(erreurs.size(), 2);
  EXPECT_EQ(erreurs[0], "Erreur dans Show : \n\rpas de données");
  EXPECT_EQ(erreurs[1], "Erreur dans Activate : \n\rbase absente");
}

TEST_F(FormBase, TickOuvertureAuxAffichagesEtActivations) {
  OuvreFiche(FormEssai);
  // Made ten times older than the allowed age, so the check below can only pass if show() resets
  // it to now.
  FormEssai->SetTickOuverture(TickMaintenant() - 10 * TFormBase::AgeMaxTickOuverture);
  FormEssai->show();
  EXPECT_LE(TickMaintenant() - FormEssai->TickOuverture(), 1000u);
  EXPECT_FALSE(FormEssai->PasEncoreAffichee());
}

TEST_F(FormBase, AffichageModal) {
  OuvreFiche(FormEssai);
  // A zero-delay timer fires inside the modal loop; with the form as context, it is dropped if the
  // form is gone first.
  QTimer::singleShot(0, FormEssai, [this] { FormEssai->SetModalResult(mrOk); });
  // SetModalResult ends the modal run with that result and hides the form; Escape and a plain
  // close both give mrCancel.
  EXPECT_EQ(AfficheFicheModale(FormEssai), mrOk);
  EXPECT_FALSE(FormEssai->isVisible());

  QTimer::singleShot(0, FormEssai, [this] { QTest::keyClick(FormEssai, Qt::Key_Escape); });
  EXPECT_EQ(AfficheFicheModale(FormEssai), mrCancel);

  QTimer::singleShot(0, FormEssai, [this] { FormEssai->close(); });
  EXPECT_EQ(AfficheFicheModale(FormEssai), mrCancel);
}

TEST_F(FormBase, AffichageModalDUneFormeLibereeALaFermeture) {
  OuvreFiche(FormEssai);
  FormEssai->SetLibereALaFermeture(true);
  QTimer::singleShot(0, FormEssai, [this] { FormEssai->SetModalResult(mrYes); });
  EXPECT_EQ(AfficheFicheModale(FormEssai), mrYes);
  // The result is still returned even though the form is released at closing, and the reference is
  // already cleared; the posted deletion is run before TearDown.
  EXPECT_EQ(FormEssai, nullptr);
  TraiteLiberations();
}

TEST_F(FormBase, PositionVerrouilleeApresLAffichageSeulement) {
  OuvreFiche(FormEssai);
  FormEssai->SetVerrouillerPosition(true);
  FormEssai->setGeometry(50, 40, 350, 250);  // placed by code before showing
  FormEssai->show();
  QApplication::processEvents();
  // The lock keeps what code set before showing; once shown, moves and resizes are undone.
  EXPECT_EQ(FormEssai->geometry(), QRect(50, 40, 350, 250));
  FormEssai->move(200, 200);
  FormEssai->resize(600, 500);
  QApplication::processEvents();
  EXPECT_EQ(FormEssai->geometry(), QRect(50, 40, 350, 250));

  FormEssai->SetVerrouillerPosition(false);
  FormEssai->resize(600, 500);
  EXPECT_EQ(FormEssai->size(), QSize(600, 500));
  // Releasing the lock allows resizing again, and the constructor's minimum is back, so the lock
  // leaves no lasting size constraint.
  EXPECT_EQ(FormEssai->minimumSize(), QSize(300, 200));
}

// The lock fixes the size only while it holds: the form is still a sizeable one, so its
// size is saved on closing and given back at the next opening, lock or not.
TEST_F(FormBase, FormeVerrouilleeGardeSaTailleDUneOuvertureALAutre) {
  OuvreFiche(FormEssai);
  FormEssai->setGeometry(30, 20, 480, 310);
  FormEssai->SetVerrouillerPosition(true);
  FormEssai->show();
  QApplication::processEvents();
  ASSERT_TRUE(FormEssai->close());
  delete FormEssai;
  FormEssai = nullptr;
  EXPECT_EQ(Reglages().LitEntier("Essai", "FormEssaiW", -1), 480);
  EXPECT_EQ(Reglages().LitEntier("Essai", "FormEssaiH", -1), 310);

  OuvreFiche(FormEssai);
  FormEssai->SetVerrouillerPosition(true);
  FormEssai->show();
  QApplication::processEvents();
  EXPECT_EQ(FormEssai->size(), QSize(480, 310));
}

TEST_F(FormBase, JeuxOuvertsFermesALaCreation) {
  TConnexion cnx;
  cnx.SetDatabaseName(FDossier.filePath("jeux.fdb"));
  cnx.SetParams({"user_name=SYSDBA", "password=inutile", "lc_ctype=ISO8859_1"});
  // A fresh database in the temporary folder, so the queries below have something to open.
  cnx.CreateDatabase();
  TTransaction trans;
  trans.SetDefaultDatabase(&cnx);
  cnx.SetDefaultTransaction(&trans);
  // The datasets a screen's constructor left open, as a design would have them.
  struct TFormJeux : TFormBase {
    explicit TFormJeux(TConnexion* c) {
      for (TRequete* q : {a, b}) {
        q->SetDatabase(c);
        q->SetSQL("SELECT 1 FROM RDB$DATABASE");
        q->Open();
      }
    }
    // Default member initializers run before the constructor body, so both queries exist, owned by
    // the form, when the loop opens them.
    TRequete* a = new TRequete(this);
    TRequete* b = new TRequete(this);
  };
  TFormJeux fiche(&cnx);
  ASSERT_TRUE(fiche.a->Active() && fiche.b->Active());
  fiche.show();
  // Showing the form closed both datasets its constructor left open.
  EXPECT_FALSE(fiche.a->Active());
  EXPECT_FALSE(fiche.b->Active());
  fiche.close();
  // The form, declared after the connection and transaction, is destroyed before them at scope
  // end.
  cnx.Close();
}

TEST_F(FormBase, TraduiteALaCreationQuandUneLangueEstActive) {
  QTemporaryDir langues;
  QDir().mkpath(langues.path() + "/Language");
  QFile f(langues.path() + "/Language/Vestrelle.en.lang");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The language file's section is the form's object name and each key is a child's object name
  // followed by ".caption".
  f.write("[FormEssai]\nEtiquette.caption=Label in the form\n");
  f.close();
  Traduction().SetDossierLangues(langues.path() + "/Language");
  Traduction().SetNomProgramme("Vestrelle");

  OuvreFiche(FormEssai);
  // With no language set, the design text stays.
  EXPECT_EQ(FormEssai->findChild<QLabel*>("Etiquette")->text(), "Etiquette de la fiche") << "no language";
  delete FormEssai;
  FormEssai = nullptr;

  Traduction().SetLangue("en");
  OuvreFiche(FormEssai);
  // Reset right after building, so later tests run untranslated; the label keeps the text it was
  // given at construction.
  Traduction().SetLangue("");
  EXPECT_EQ(FormEssai->findChild<QLabel*>("Etiquette")->text(), "Label in the form");
}

TEST_F(FormBase, ErreurDansAuFormatGeneral) {
  AfficheErreurDans("GestionLecture", "100 % échoué (%s)");
  // The "%" and "%s" in the message come out unchanged, so the message is not used as a format
  // string.
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur),
            QStringList{"Erreur dans GestionLecture avec le message: \n\r100 % échoué (%s)"});
}

TEST_F(FormBase, EtapeProtegeeRefusSilencieux) {
  // True when the step returns, false when it throws; the error is shown under the step's name.
  EXPECT_TRUE(EtapeProtegee("Charger", [] {}));
  EXPECT_FALSE(EtapeProtegee("Charger", [] { throw EErreur("x"); }));
  EXPECT_EQ(FReponses.Textes(), QStringList{"Erreur dans Charger : \n\rx"});
}

// Whatever a step raises is shown once with the step's name, except the silent refusal;
// nothing goes past the step, nothing is dropped.
TEST_F(FormBase, EtapeProtegeeMontreToutesLesErreursUneFois) {
  const struct {
    const char* nom;
    std::function<void()> etape;
    const char* attendu;  // nullptr: nothing shown
  } cas[] = {
      {"erreur du programme", [] { throw EErreur("base fermée"); }, "Erreur dans Ouvrir : \n\rbase fermée"},
      {"exception standard", [] { throw std::runtime_error("mémoire épuisée"); },
       "Erreur dans Ouvrir : \n\rmémoire épuisée"},
      {"exception inconnue", [] { throw 42; }, "Erreur dans Ouvrir : \n\rerreur inconnue"},
      {"refus silencieux", [] { throw EAbandon(); }, nullptr},
      // An inner step showed its error: the outer one does not show it again.
      {"étape dans une étape", [] { EtapeProtegee("Lire", [] { throw EErreur("illisible"); }); },
       "Erreur dans Lire : \n\rillisible"},
  };
  for (const auto& c : cas) {
    FReponses.Effacer();
    // Messages are cleared before each case so each expectation sees only that case's output. Only
    // the nested case returns true, because the inner step catches and shows the error, and the
    // outer one sees no exception.
    const bool bResultat = EtapeProtegee("Ouvrir", c.etape);
    // The names are compared as QString because comparing the two char pointers would compare
    // addresses, not the accented text.
    EXPECT_EQ(bResultat, QString::fromUtf8(c.nom) == QString::fromUtf8("étape dans une étape")) << c.nom;
    EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur),
              c.attendu ? QStringList{QString::fromUtf8(c.attendu)} : QStringList{})
        << c.nom;
  }
}

}  // namespace

#include "test_formbase.moc"
