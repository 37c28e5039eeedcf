// The special days screen on a fresh database, driven as a user would: a day chosen by its
// name and a date from the calendar, the required boxes, a code already used refused before
// the database is asked, a changed code kept, an unknown code refused by the database.

#include "ecranstest.h"

#include <QPushButton>

#include "controls/dateheure.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/cadreboutons.h"
#include "forms/editeursdb.h"
#include "screens/formjourparticulier.h"

using TGenre = TReponseurScripte::TGenre;

namespace {

const char* const kCodePris =
    "Ce code jour est déjà utilisé par un autre jour particulier : choisissez-en un autre avant d'enregistrer.";

class JourParticulier : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    Executer("insert into SP_JOURNEE (C_JOUR, LIB_JOUR) values (8, 'Pont')");
    Executer("insert into SP_JOURNEE (C_JOUR, LIB_JOUR) values (9, 'Inventaire')");
    Executer("insert into SP_JOURNEE (C_JOUR, LIB_JOUR) values (10, 'Fermeture')");
    Executer("insert into SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) values (8, '2026-05-15')");
    Executer("insert into SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) values (9, '2026-12-24')");
  }
  TFormJourParticulier* Ouvre() {
    OuvreFormJourParticulier();
    EXPECT_NE(FormJourParticulier, nullptr);
    Activer(FormJourParticulier);
    EXPECT_TRUE(FormJourParticulier->Jeu->Active());
    return FormJourParticulier;
  }

  // A date chosen in the box's calendar and validated.
  static void ChoisirDate(TDBDateHeure* b, TDateTime dt) {
    Cliquer(b->BoutonDeroulant());
    ASSERT_TRUE(b->PopupOuvert());
    b->Popup()->Panneau()->SetDate(dt);
    Cliquer(b->Popup()->Panneau()->BoutonValider());
    ASSERT_FALSE(b->PopupOuvert());
  }

  int NbJours(const QString& chCondition = "1 = 1") {
    return Valeur("select count(*) from SP_JOUR_PARTICULIER where " + chCondition).toInt();
  }
};

}  // namespace

TEST_F(JourParticulier, AjoutParLeNomDuJourEtLeCalendrier) {
  TFormJourParticulier* f = Ouvre();
  EXPECT_EQ(f->windowTitle(), "Equipe : jours particuliers");
  EXPECT_EQ(f->PageCtrl->tabText(TFormGestion::pgListe), "Liste des jours particuliers");
  EXPECT_EQ(f->Jeu->RecordCount(), 2);
  CliquerBarre(*f->DBGestion, ibAjouter);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->PageCtrl->currentIndex(), TFormGestion::pgModification);
  Choisir(f->LookupJour, "Fermeture");
  EXPECT_EQ(f->EditJour->text(), "10");
  EXPECT_EQ(f->EditDate->Popup()->windowTitle(), "Sélectionner une date");
  ChoisirDate(f->EditDate, DateHeure::EncodeDate(2026, 8, 14));
  Touche(f->EditJour, Qt::Key_Return);
  ASSERT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty());
  EXPECT_EQ(NbJours("C_JOUR = 10 and DATE_JOUR = '2026-08-14'"), 1);
  EXPECT_EQ(f->Jeu->RecordCount(), 3);
}

TEST_F(JourParticulier, TousLesChampsObligatoires) {
  TFormJourParticulier* f = Ouvre();
  struct TCas {
    const char* code;
    bool bDate;
  } const cas[] = {{"", true}, {"10", false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.code);
    FReponses.Effacer();
    CliquerBarre(*f->DBGestion, ibAjouter);
    if (*c.code) Taper(f->EditJour, c.code);
    if (c.bDate) ChoisirDate(f->EditDate, DateHeure::EncodeDate(2026, 8, 14));
    Touche(f->EditJour, Qt::Key_Return);
    EXPECT_EQ(FReponses.Textes(TGenre::Attention), QStringList{"Tous les champs sont obligatoire."});
    EXPECT_EQ(f->DBGestion->Etat(), teAjout);
    EXPECT_EQ(f->EditJour->text(), c.code);
    CliquerBarre(*f->DBGestion, ibAnnuler);
  }
  EXPECT_EQ(NbJours(), 2);
}

// A code another special day holds is refused with our warning, before the database is
// asked: no error box, what was typed is kept.
TEST_F(JourParticulier, CodeDejaUtiliseRefuseAvantLEnregistrement) {
  TFormJourParticulier* f = Ouvre();
  CliquerBarre(*f->DBGestion, ibAjouter);
  Taper(f->EditJour, "8");
  ChoisirDate(f->EditDate, DateHeure::EncodeDate(2026, 8, 14));
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(), QStringList{QString::fromUtf8(kCodePris)});
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditJour->text(), "8");
  CliquerBarre(*f->DBGestion, ibAnnuler);

  // Duplicating keeps the code: refused the same way until it is changed.
  FReponses.Effacer();
  ASSERT_TRUE(f->Jeu->Locate("C_JOUR", 9));
  CliquerBarre(*f->DBGestion, ibDupliquer);
  ASSERT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditJour->text(), "9");
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(), QStringList{QString::fromUtf8(kCodePris)});
  Taper(f->EditJour, "10");
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(NbJours("C_JOUR = 10 and DATE_JOUR = '2026-12-24'"), 1);

  // An existing day moved onto a code in use is refused too; saved on its own code it is not.
  FReponses.Effacer();
  ASSERT_TRUE(f->Jeu->Locate("C_JOUR", 9));
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditJour, "8");
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(), QStringList{QString::fromUtf8(kCodePris)});
  EXPECT_EQ(f->DBGestion->Etat(), teModif);
  Taper(f->EditJour, "9");
  ChoisirDate(f->EditDate, DateHeure::EncodeDate(2026, 12, 31));
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(NbJours("C_JOUR = 9 and DATE_JOUR = '2026-12-31'"), 1);
  EXPECT_EQ(NbJours(), 3);
}

// The code of an existing day is written with its date: a changed code is not dropped.
TEST_F(JourParticulier, CodeModifieEnregistre) {
  TFormJourParticulier* f = Ouvre();
  ASSERT_TRUE(f->Jeu->Locate("C_JOUR", 9));
  AllerPage(f->PageCtrl, TFormGestion::pgModification);
  Taper(f->EditJour, "10");
  Touche(f->EditJour, Qt::Key_Return);
  ASSERT_EQ(f->DBGestion->Etat(), teDeplacement) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(NbJours("C_JOUR = 10 and DATE_JOUR = '2026-12-24'"), 1);
  EXPECT_EQ(NbJours("C_JOUR = 9"), 0);
  EXPECT_EQ(NbJours(), 2);
}

// A code the schedule does not know: the database refuses, the row stays with what was
// typed; "Oui" tries again, "Non" leaves it to be corrected.
TEST_F(JourParticulier, CodeInconnuRefuseParLaBase) {
  TFormJourParticulier* f = Ouvre();
  CliquerBarre(*f->DBGestion, ibAjouter);
  Taper(f->EditJour, "42");
  ChoisirDate(f->EditDate, DateHeure::EncodeDate(2026, 8, 14));
  FReponses.RepondreOui();
  FReponses.RepondreNon();
  Touche(f->EditJour, Qt::Key_Return);
  const QStringList erreurs = FReponses.Textes(TGenre::ErreurOuiNon);
  ASSERT_EQ(erreurs.size(), 2);
  EXPECT_EQ(FReponses.Textes().size(), 2);
  for (const QString& e : erreurs) {
    EXPECT_TRUE(e.startsWith("L'enregistrement à échoué.")) << e.toStdString();
    EXPECT_TRUE(e.contains("FK_SP_JOUR_PARTICULIER_JOUR")) << e.toStdString();
  }
  EXPECT_EQ(f->DBGestion->Etat(), teAjout);
  EXPECT_EQ(f->EditJour->text(), "42");
  EXPECT_EQ(f->EditDate->DateHeure(), DateHeure::EncodeDate(2026, 8, 14));
  Taper(f->EditJour, "10");
  Touche(f->EditJour, Qt::Key_Return);
  EXPECT_EQ(f->DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(NbJours("C_JOUR = 10 and DATE_JOUR = '2026-08-14'"), 1);
}

// Only "Fermer" at the bottom, off while a row is edited; the deletion asks its question.
TEST_F(JourParticulier, FermerSeulEtSuppression) {
  TFormJourParticulier* f = Ouvre();
  auto* cadre = f->findChild<TCadre2Btn*>();
  ASSERT_NE(cadre, nullptr);
  EXPECT_FALSE(cadre->BtnImprimer()->isVisible());
  EXPECT_TRUE(f->BtnFermer()->isVisible());
  EXPECT_EQ(f->BtnFermer()->toolTip(), "Fermer la fenêtre");
  EXPECT_TRUE(f->BtnFermer()->isEnabled());
  CliquerBarre(*f->DBGestion, ibAjouter);
  EXPECT_FALSE(f->BtnFermer()->isEnabled());
  EXPECT_FALSE(cadre->BtnImprimer()->isVisible());
  CliquerBarre(*f->DBGestion, ibAnnuler);
  EXPECT_TRUE(f->BtnFermer()->isEnabled());

  ASSERT_TRUE(f->Jeu->Locate("C_JOUR", 8));
  FReponses.RepondreNon();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TGenre::Confirmation),
            QStringList{"Etes-vous sûr de vouloir supprimer ce jour particulier ?"});
  EXPECT_EQ(NbJours(), 2);
  FReponses.RepondreOui();
  CliquerBarre(*f->DBGestion, ibSupprimer);
  EXPECT_EQ(NbJours("C_JOUR = 8"), 0);

  Cliquer(f->BtnFermer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormJourParticulier, nullptr);
}

// Day names and special days written elsewhere reach the screen through their events.
TEST_F(JourParticulier, Evenements) {
  TFormJourParticulier* f = Ouvre();
  Executer("insert into SP_JOURNEE (C_JOUR, LIB_JOUR) values (11, 'Greve')");
  Executer("insert into SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) values (10, '2026-07-14')");
  LaisserPasser();
  EXPECT_GE(f->LookupJour->findText("Greve"), 0);
  EXPECT_EQ(f->Jeu->RecordCount(), 3);
}
