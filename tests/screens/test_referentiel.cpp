// The master-data screens (clients, responsible persons, articles, workshops, teams) on a
// fresh database, driven as a user would: clicks on the bar and the buttons, typing, Enter.

#include "ecranstest.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include "base/widgets/couleurs.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "screens/boitecouleur.h"
#include "screens/formarticle.h"
#include "screens/formatelier.h"
#include "screens/formclient.h"
#include "screens/formequipe.h"
#include "screens/formresponsable.h"

using TGenre = TReponseurScripte::TGenre;

class Referentiel : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    Executer("insert into SP_CLIENT (C_CLIENT, REF_CLIENT, LIB_CLIENT, COULEUR1) values (1, 'CL1', 'Duval', 255)");
    Executer("insert into SP_CLIENT (C_CLIENT, REF_CLIENT, LIB_CLIENT, COULEUR1) values (2, 'CL2', 'Martin', 65280)");
    Executer("insert into SP_RESPONSABLE (C_RESPONSABLE, REF_RESPONSABLE, LIB_RESPONSABLE) values (1, 'RB', 'Robert')");
    Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE, C_CLIENT, C_RESPONSABLE) "
             "values (1, 'ART1', 'Bouchon', 2, 1)");
    Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Injection')");
    Executer("insert into SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE, LIB_EQUIPE) "
             "values (2, 1, '06:00', '14:00', 'Matin')");
    // The generators start past the rows written above.
    Executer("alter sequence GEN_SP_CLIENT restart with 10");
    Executer("alter sequence GEN_SP_ATELIER restart with 10");
  }

  template <class F>
  F* Ouvrir(F*& xFiche, const std::function<void()>& ouvrir) {
    ouvrir();
    EXPECT_NE(xFiche, nullptr);
    Activer(xFiche);
    // The rows written by the set-up come back as events: they are handled before the user acts.
    LaisserPasser();
    EXPECT_TRUE(xFiche->Jeu->Active());
    return xFiche;
  }

  // Runs xAction on the colour dialog once it shows.
  static void QuandCouleur(std::function<void(QColorDialog*)> xAction) {
    auto* minuterie = new QTimer;
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, xAction] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible()) {
          minuterie->stop();
          minuterie->deleteLater();
          xAction(d);
          return;
        }
    });
    minuterie->start();
  }
};

// Every screen refuses a post with its own warning while a required box is empty, and the
// row stays in insert with what was typed; the deletion question is the screen's, and No
// keeps the row.
struct TCasEcran {
  const char* Nom;
  std::function<TFormReferentiel*()> Ouvrir;
  // The box typed into before validating (not enough to be complete).
  std::function<QLineEdit*(TFormReferentiel*)> BoiteTapee;
  const char* Attention;
  const char* Question;
  const char* Compte;  // rows of the table
};

TEST_F(Referentiel, ChampObligatoireEtQuestionDeSuppressionParEcran) {
  const QList<TCasEcran> cas{
      {"clients", [] { OuvreFormClient(); return static_cast<TFormReferentiel*>(FormClient); },
       [](TFormReferentiel* f) { return static_cast<QLineEdit*>(static_cast<TFormClient*>(f)->EditGroupe); },
       "Le nom du client est obligatoire.", "Etes-vous sûr de vouloir supprimer ct article ?",
       "select count(*) from SP_CLIENT where ACTIF = -1"},
      {"responsables", [] { OuvreFormResponsable(); return static_cast<TFormReferentiel*>(FormResponsable); },
       [](TFormReferentiel* f) { return static_cast<QLineEdit*>(static_cast<TFormResponsable*>(f)->EditReference); },
       "La référence et le libellé sont obligatoires.", "Etes-vous sûr de vouloir supprimer ct article ?",
       "select count(*) from SP_RESPONSABLE"},
      {"articles", [] { OuvreFormArticle(); return static_cast<TFormReferentiel*>(FormArticle); },
       [](TFormReferentiel* f) { return static_cast<QLineEdit*>(static_cast<TFormArticle*>(f)->EditDesignation); },
       "La référence est obligatoire.", "Etes-vous sûr de vouloir supprimer cet article ?",
       "select count(*) from SP_ARTICLE"},
      {"ateliers", [] { OuvreFormAtelier(); return static_cast<TFormReferentiel*>(FormAtelier); },
       [](TFormReferentiel*) { return static_cast<QLineEdit*>(nullptr); }, "Le libellé est obligatoire.",
       "Attention : la suppression de cet atelier entraine la suppression des lignes associées.\n\r"
       "Etes-vous sûr de vouloir supprimer cet atelier ?",
       "select count(*) from SP_ATELIER"},
      {"équipes", [] { OuvreFormEquipe(); return static_cast<TFormReferentiel*>(FormEquipe); },
       [](TFormReferentiel* f) { return static_cast<QLineEdit*>(static_cast<TFormEquipe*>(f)->EditLibelle); },
       "Tous les champs sont obligatoire.", "Etes-vous sûr de vouloir supprimer cette équipe ?",
       "select count(*) from SP_EQUIPE"},
  };
  for (const TCasEcran& c : cas) {
    SCOPED_TRACE(c.Nom);
    FReponses.Effacer();
    TFormReferentiel* f = c.Ouvrir();
    ASSERT_NE(f, nullptr);
    Activer(f);
    LaisserPasser();
    const int iAvant = Valeur(c.Compte).toInt();
    CliquerBarre(*f->DBGestion, ibAjouter);
    ASSERT_EQ(f->DBGestion->Etat(), teAjout);
    if (QLineEdit* e = c.BoiteTapee(f)) Taper(e, "saisi");
    Touche(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Return);
    EXPECT_EQ(FReponses.Textes(TGenre::Attention), QStringList{c.Attention});
    EXPECT_EQ(f->DBGestion->Etat(), teAjout);
    if (QLineEdit* e = c.BoiteTapee(f)) {
      EXPECT_EQ(e->text(), "saisi");
    }
    CliquerBarre(*f->DBGestion, ibAnnuler);
    ASSERT_EQ(f->DBGestion->Etat(), teDeplacement);

    FReponses.RepondreNon();
    CliquerBarre(*f->DBGestion, ibSupprimer);
    EXPECT_EQ(FReponses.Textes(TGenre::Confirmation), QStringList{c.Question});
    EXPECT_EQ(Valeur(c.Compte).toInt(), iAvant);
    EXPECT_EQ(f->Jeu->RecordCount(), iAvant);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Acceptance: a client deleted with Oui is only made inactive, leaves the list and the
// articles' client box; the article's jump button opens its client on "Modification".
TEST_F(Referentiel, ClientSupprimeQuitteLesListesEtBoutonDeSaut) {
  TFormClient* fc = Ouvrir(FormClient, [] { OuvreFormClient(); });
  ASSERT_TRUE(fc->Jeu->Locate("C_CLIENT", 1));
  FReponses.RepondreOui();
  CliquerBarre(*fc->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TGenre::Confirmation), QStringList{"Etes-vous sûr de vouloir supprimer ct article ?"});
  EXPECT_EQ(Valeur("select ACTIF from SP_CLIENT where C_CLIENT = 1").toInt(), 0);
  EXPECT_EQ(fc->Jeu->RecordCount(), 1);
  EXPECT_FALSE(fc->Jeu->Locate("C_CLIENT", 1));
  fc->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormClient, nullptr);

  TFormArticle* fa = Ouvrir(FormArticle, [] { OuvreFormArticle(); });
  EXPECT_EQ(fa->LookupClient->findText("Duval"), -1);
  ASSERT_GE(fa->LookupClient->findText("Martin"), 0);
  AllerPage(fa->PageCtrl, TFormGestion::pgModification);
  EXPECT_EQ(fa->LookupClient->currentText(), "Martin");
  Cliquer(fa->BtnClient);
  ASSERT_NE(FormClient, nullptr);
  EXPECT_TRUE(FormClient->isVisible());
  EXPECT_EQ(FormClient->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(FormClient->Jeu->FieldByName("C_CLIENT").AsInteger(), 2);
  EXPECT_EQ(FormClient->EditNom->text(), "Martin");
  // The responsible person's button does the same on its screen.
  Cliquer(fa->BtnResponsable);
  ASSERT_NE(FormResponsable, nullptr);
  EXPECT_EQ(FormResponsable->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(FormResponsable->EditReference->text(), "RB");
}

// The orders screen's jump: an article opened by its key shows on its page "Modification";
// an unknown key leaves the list.
TEST_F(Referentiel, ArticleOuvertSurSaCle) {
  OuvreFormArticle(1);
  ASSERT_NE(FormArticle, nullptr);
  EXPECT_EQ(FormArticle->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(FormArticle->EditReference->text(), "ART1");
  EXPECT_EQ(FormArticle->LookupResponsable->currentText(), "RB");
  OuvreFormArticle(99);
  EXPECT_EQ(FormArticle->PageCtrl->currentIndex(), TFormGestion::pgListe);
}

// Opened by its key while the main window is locked, the screen is read-only before any
// activation: the jump must not offer "Modifier" on the row it shows.
TEST_F(Referentiel, ArticleOuvertSurSaCleEnModeVerrouille) {
  LiensEcrans().ModeVerrouille = [] { return true; };
  OuvreFormArticle(1);
  ASSERT_NE(FormArticle, nullptr);
  EXPECT_EQ(FormArticle->EditReference->text(), "ART1");
  EXPECT_TRUE(FormArticle->DBGestion->LectureSeule());
  EXPECT_FALSE(FormArticle->DBGestion->Bouton(ibModifier)->isEnabled());
}

// An article needs a reference only: no client, no responsible person is fine; its key
// comes from the generator and only the screen's columns are written.
TEST_F(Referentiel, ArticleSansClientNiResponsableAccepte) {
  Executer("alter sequence GEN_SP_ARTICLE restart with 40");
  TFormArticle* fa = Ouvrir(FormArticle, [] { OuvreFormArticle(); });
  CliquerBarre(*fa->DBGestion, ibAjouter);
  Taper(fa->EditReference, "ART2");
  Touche(fa->EditReference, Qt::Key_Return);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select C_ARTICLE from SP_ARTICLE where REF_ARTICLE = 'ART2'").toInt(), 41);
  EXPECT_EQ(Valeur("select ACTIF from SP_ARTICLE where REF_ARTICLE = 'ART2'").toInt(), -1);
  EXPECT_TRUE(Valeur("select C_CLIENT from SP_ARTICLE where REF_ARTICLE = 'ART2'").isNull());
}

// An article's client chosen in its box is saved; a client added on another workstation
// reaches the box through the event.
TEST_F(Referentiel, ClientChoisiEtListeSuitLesEvenements) {
  TFormArticle* fa = Ouvrir(FormArticle, [] { OuvreFormArticle(); });
  AllerPage(fa->PageCtrl, TFormGestion::pgModification);
  Executer("insert into SP_CLIENT (C_CLIENT, LIB_CLIENT) values (3, 'Bernard')");
  ASSERT_TRUE(AttendreQue([&] { return fa->LookupClient->findText("Bernard") >= 0; }));
  Choisir(fa->LookupClient, "Duval");
  EXPECT_EQ(fa->DBGestion->Etat(), teModif);
  Touche(fa->LookupClient, Qt::Key_Return);
  EXPECT_EQ(fa->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select C_CLIENT from SP_ARTICLE where C_ARTICLE = 1").toInt(), 1);
}

// The colour box shows a plain swatch of its colour; the colour button, used while
// browsing, starts a modification and writes the chosen colour.
TEST_F(Referentiel, BoiteCouleurEtBoutonCouleur) {
  TFormClient* fc = Ouvrir(FormClient, [] { OuvreFormClient(); });
  ASSERT_TRUE(fc->DBGestion->Recherche("C_CLIENT", 1, 0));
  AllerPage(fc->PageCtrl, TFormGestion::pgModification);
  EXPECT_EQ(fc->EditCouleur->text(), "255");
  const QImage image = fc->EditCouleur->grab().toImage();
  // Inside the frame, every pixel is red: the number is painted in the background's colour.
  const QRect interieur = fc->EditCouleur->rect().adjusted(4, 4, -4, -4);
  int iAutres = 0;
  for (int y = interieur.top(); y <= interieur.bottom(); ++y)
    for (int x = interieur.left(); x <= interieur.right(); ++x)
      if (image.pixelColor(x, y) != QColor(255, 0, 0)) ++iAutres;
  EXPECT_EQ(iAutres, 0);

  ASSERT_EQ(fc->DBGestion->Etat(), teDeplacement);
  QuandCouleur([](QColorDialog* d) {
    d->setCurrentColor(QColor(0, 0, 255));
    QAbstractButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  Cliquer(fc->BtnCouleur);
  EXPECT_EQ(fc->DBGestion->Etat(), teModif);
  EXPECT_EQ(fc->EditCouleur->text(), QString::number(RGBCouleur(0, 0, 255)));
  Touche(fc->EditNom, Qt::Key_Return);
  EXPECT_EQ(Valeur("select COULEUR1 from SP_CLIENT where C_CLIENT = 1").toInt(), RGBCouleur(0, 0, 255));

  // Cancelling the dialog changes nothing.
  QuandCouleur([](QColorDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  Cliquer(fc->BtnCouleur);
  EXPECT_EQ(fc->DBGestion->Etat(), teDeplacement);
}

// A text the field cannot take is refused with a warning naming the box (not the database
// box, whose retry could only fail again); the row stays in edit with what was typed.
TEST_F(Referentiel, SaisieIlisibleRefuseeEnNommantLaBoite) {
  TFormResponsable* fr = Ouvrir(FormResponsable, [] { OuvreFormResponsable(); });
  AllerPage(fr->PageCtrl, TFormGestion::pgModification);
  const struct {
    QLineEdit* Boite;
    const char* Texte;
    const char* Message;
  } cas[] = {
      {fr->EditCouleur, "rouge", "Couleur : 'rouge' n'est pas un nombre valide"},
      {fr->EditNom, "Ωmega", "Responsable : le caractère « Ω » ne peut pas être enregistré"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    FReponses.Effacer();
    Taper(c.Boite, QString());
    // Typed one key at a time, as a keyboard gives characters beyond ASCII.
    for (const QChar car : QString::fromUtf8(c.Texte)) {
      QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(car));
      QApplication::sendEvent(c.Boite, &appui);
    }
    Touche(c.Boite, Qt::Key_Return);
    EXPECT_EQ(FReponses.Textes(), QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(fr->DBGestion->Etat(), teModif);
    EXPECT_EQ(c.Boite->text(), QString::fromUtf8(c.Texte));
    EXPECT_TRUE(c.Boite->hasFocus());
    CliquerBarre(*fr->DBGestion, ibAnnuler);
  }
  EXPECT_EQ(Valeur("select LIB_RESPONSABLE from SP_RESPONSABLE where C_RESPONSABLE = 1").toString(), "Robert");
}

// Workshops: the code box never takes input, the code comes from the generator; deleting a
// workshop that lines still use is refused by the database with its detail, the row kept.
TEST_F(Referentiel, AtelierCodeGenereEtSuppressionRefusee) {
  TFormAtelier* fa = Ouvrir(FormAtelier, [] { OuvreFormAtelier(); });
  EXPECT_FALSE(fa->EditCode->isEnabled());
  CliquerBarre(*fa->DBGestion, ibAjouter);
  Taper(fa->EditLibelle, "Montage");
  Touche(fa->EditLibelle, Qt::Key_Return);
  EXPECT_EQ(Valeur("select C_ATELIER from SP_ATELIER where LIB_ATELIER = 'Montage'").toInt(), 11);
  EXPECT_EQ(fa->EditCode->text(), "11");
  // Its own post is not marked: the "SP_ATELIER" event it raises reads the list again.
  EXPECT_FALSE(fa->EcriturePropre());

  Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE, C_ATELIER) values (1, 'Presse 1', 11)");
  FReponses.RepondreOui();   // the question
  FReponses.RepondreNon();   // no retry
  CliquerBarre(*fa->DBGestion, ibSupprimer);
  // The question, then the error box (error icon, Oui and Non).
  const QStringList questions = FReponses.Textes();
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(FReponses.Textes(TGenre::ErreurOuiNon), QStringList{questions[1]});
  EXPECT_TRUE(questions[1].startsWith("La suppression a échoué.")) << questions[1].toStdString();
  EXPECT_TRUE(questions[1].contains("FK_SP_POSTE_ATELIER")) << questions[1].toStdString();
  EXPECT_EQ(Valeur("select count(*) from SP_ATELIER where C_ATELIER = 11").toInt(), 1);
  EXPECT_EQ(fa->Jeu->FieldByName("C_ATELIER").AsInteger(), 11);
}

class Equipes : public Referentiel {
 protected:
  void SetUp() override {
    Referentiel::SetUp();
    f = Ouvrir(FormEquipe, [] { OuvreFormEquipe(); });
    AllerPage(f->PageCtrl, TFormGestion::pgModification);
  }
  TFormEquipe* f = nullptr;
  const QString Question = QStringLiteral(
      "Attention : si vous modifiez les heures des équipes déja existante, les rapports risques de ne plus "
      "fonctionner. Il est préférable de créer une nouvelle équipe.\n\rVoulez-vous qua&nd même valider la "
      "modification ?");
};

// Acceptance: a start time changed, Valider, Non: still editing with the typed time.
TEST_F(Equipes, HeureModifieeDemandeEtNonGardeLaSaisie) {
  EXPECT_EQ(f->LookupJour->currentText(), "Lundi");
  Taper(f->EditDebut, "07:00");
  FReponses.RepondreNon();
  Touche(f->EditDebut, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(TGenre::Confirmation), QStringList{Question});
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_EQ(f->EditDebut->text(), "07:00");
  EXPECT_EQ(Valeur("select count(*) from SP_EQUIPE where HD_EQUIPE = '06:00'").toInt(), 1);
  // Oui goes on to the save.
  FReponses.RepondreOui();
  Touche(f->EditDebut, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select count(*) from SP_EQUIPE where HD_EQUIPE = '07:00'").toInt(), 1);
}

TEST_F(Equipes, LibelleSeulNeDemandeRien) {
  Taper(f->EditLibelle, "Aube");
  Touche(f->EditLibelle, Qt::Key_Return);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select LIB_EQUIPE from SP_EQUIPE where C_JOUR = 2").toString(), "Aube");
}

// The hours question comes before the required-fields check: an emptied end box still
// asks first, and Oui then gives the required-fields warning.
TEST_F(Equipes, QuestionDesHeuresAvantLesChampsObligatoires) {
  Taper(f->EditFin, "");
  FReponses.RepondreOui();
  Touche(f->EditFin, Qt::Key_Return);
  ASSERT_EQ(FReponses.Messages().size(), 2);
  EXPECT_EQ(FReponses.Messages()[0].Texte, Question);
  EXPECT_EQ(FReponses.Messages()[1].Texte, "Tous les champs sont obligatoire.");
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
}

// Mend: a duplicated team keeping its source's key is refused before posting with our own
// warning (the database's box offered a retry that could never succeed); a new start time
// saves it.
TEST_F(Equipes, DuplicationSurUneCleExistanteRefuseeAvantLEnregistrement) {
  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditDebut->text(), f->Jeu->FieldByName("HD_EQUIPE").Text());
  Touche(f->EditLibelle, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(TGenre::Confirmation), QStringList{});
  ASSERT_EQ(FReponses.Textes(TGenre::Attention).size(), 1);
  EXPECT_TRUE(FReponses.Textes(TGenre::Attention)[0].startsWith("Une équipe de ce jour porte déjà ce code"));
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  Taper(f->EditDebut, "14:00");
  Touche(f->EditDebut, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select count(*) from SP_EQUIPE where C_JOUR = 2 and C_EQUIPE = 1").toInt(), 2);
  EXPECT_EQ(Valeur("select LIB_EQUIPE from SP_EQUIPE where HD_EQUIPE = '14:00'").toString(), "Matin");
}

// A team moved onto another team's key is refused the same way.
TEST_F(Equipes, CleDUneAutreEquipeRefusee) {
  Executer("insert into SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE, LIB_EQUIPE) "
           "values (3, 1, '06:00', '14:00', 'Mardi matin')");
  LaisserPasser();
  ASSERT_TRUE(f->Jeu->Locate("C_JOUR", 2));
  Taper(f->EditJour, "3");
  Touche(f->EditJour, Qt::Key_Return);
  ASSERT_EQ(FReponses.Textes(TGenre::Attention).size(), 1);
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_EQ(Valeur("select count(*) from SP_EQUIPE where C_JOUR = 2").toInt(), 1);
}

// A time that cannot be read is refused naming its box; the row stays in edit.
TEST_F(Equipes, HeureIlisibleRefuseeEnNommantLaBoite) {
  Taper(f->EditLibelle, "Soir");
  Taper(f->EditFin, "25h");
  Touche(f->EditFin, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  EXPECT_EQ(FReponses.Textes(), QStringList{"Fin début : '25h' n'est pas une date valide"});
  EXPECT_EQ(Valeur("select LIB_EQUIPE from SP_EQUIPE where C_JOUR = 2").toString(), "Matin");
}
