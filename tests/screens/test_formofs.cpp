// The orders screen on a fresh database, as a planner uses it: typing into its boxes, Enter
// and Escape, the record bar's buttons, questions answered Oui or Non, while another
// workstation reads and changes the same orders.

#include "ecranstest.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>

#include "fb/widgets/dbcheckbox.h"

#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"
#include "forms/editeursdb.h"
#include "base/trace.h"
#include "report/qrprinter.h"
#include "report/quickrep.h"
#include "screens/formofs.h"

namespace {
const QString MsgIncomplet = QString::fromUtf8("Le numéro, l'article et la quantité sont obligatoire.");
const QString MsgExiste = QString::fromUtf8("Le numéro d'OF spécifié existe déja.");
const QString MsgDebute = QString::fromUtf8("Il est interdit de supprimer un OF débuté.");
const QString MsgQuestion = QString::fromUtf8("Etes-vous sûr de vouloir supprimer cet OF ?");
const QString MsgFermer = QString::fromUtf8(
    "Impossible de fermer la fenêtre pour l'instant. Validez ou annulez d'abord les modifications apportées.");
const QString Article1 = QStringLiteral("A100  Boîtier");
const QString MsgRefusModif = QString::fromUtf8("Vous n'avez pas la permission de modifier des enregistrements.");
}  // namespace

class FormOFsTest : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    Executer("insert into SP_ATELIER (C_ATELIER, LIB_ATELIER) values (1, 'Montage')");
    Executer("insert into SP_POSTE (N_POSTE, LIB_POSTE, C_ATELIER) values (1, 'Durand', 1)");
    Executer(QString::fromUtf8("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE) values (1, 'A100', 'Boîtier')"));
    Executer("insert into SP_ARTICLE (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE) values (2, 'B200', 'Capot')");
  }

  // An order written by another workstation.
  void OrdreExistant(int iCle, const QString& chNumero, int iEtat = 0, const QString& chSuite = {}) {
    Executer(QStringLiteral("insert into SP_OF (C_OF, N_OF, C_ARTICLE, DUREE_MN, C_ETAT_OF, VALIDE%1) "
                            "values (%2, '%3', 1, 60, %4, -1%5)")
                 .arg(chSuite.isEmpty() ? QString() : QStringLiteral(", N_POSTE, DHD_OF, DHD_PROD, DHF_PROD, DHF_OF"))
                 .arg(iCle)
                 .arg(chNumero)
                 .arg(iEtat)
                 .arg(chSuite));
  }

  TFormOFs& Ouvrir() {
    OuvreFormOFs();
    EXPECT_TRUE(FormOFs);
    Activer(FormOFs);
    EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
    return *FormOFs;
  }

  void AllerSur(TFormOFs& f, int iCle) {
    AllerPage(f.PageCtrl, TFormGestion::pgListe);
    ASSERT_TRUE(f.DOF->Locate("C_OF", iCle));
    AllerPage(f.PageCtrl, TFormGestion::pgModification);
  }

  QStringList Attentions() const { return FReponses.Textes(TReponseurScripte::TGenre::Attention); }
};

// Acceptance, as a new user would: an order added and read back elsewhere, its duplicate
// refused until renamed, the window kept open over an edit.
TEST_F(FormOFsTest, AjoutDuplicationEtFermetureRefusee) {
  TFormOFs& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  CliquerBarre(b, ibAjouter);
  ASSERT_EQ(b.Etat(), teAjout);
  EXPECT_EQ(f.PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_TRUE(f.CBValide->isChecked());
  Taper(f.EditOF, "OF1001");
  Choisir(f.CBArticle, Article1);
  Taper(f.EditDuree, "90");
  Touche(f.EditDuree, Qt::Key_Return);
  ASSERT_EQ(b.Etat(), teDeplacement) << Attentions().join(" | ").toStdString();
  EXPECT_TRUE(FReponses.Messages().isEmpty());
  EXPECT_EQ(Valeur("select count(*) from SP_OF where N_OF = 'OF1001' and C_ARTICLE = 1 and DUREE_MN = 90 "
                   "and VALIDE = -1 and C_ETAT_OF = 0 and N_OPERATION = 0").toInt(), 1);
  const int iCle = Valeur("select C_OF from SP_OF where N_OF = 'OF1001'").toInt();
  EXPECT_EQ(f.DOF->FieldByName("C_OF").AsInteger(), iCle);

  // The copy keeps the number: refused, still being added, what was typed kept.
  CliquerBarre(b, ibDupliquer);
  ASSERT_EQ(b.Etat(), teAjout);
  EXPECT_EQ(f.EditOF->text(), "OF1001");
  Taper(f.EditObservation, "copie");
  Touche(f.EditObservation, Qt::Key_Return);
  EXPECT_EQ(Attentions(), QStringList{MsgExiste});
  EXPECT_EQ(b.Etat(), teAjout);
  EXPECT_EQ(f.EditObservation->text(), "copie");

  // Closing now is refused.
  f.close();
  EXPECT_TRUE(FormOFs && FormOFs->isVisible());
  EXPECT_EQ(Attentions().last(), MsgFermer);
  EXPECT_FALSE(f.Cadre->BtnFermer()->isEnabled());

  Taper(f.EditOF, "OF1002");
  Touche(f.EditOF, Qt::Key_Return);
  ASSERT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select count(*) from SP_OF where N_OF = 'OF1002' and C_ARTICLE = 1 and DUREE_MN = 90 "
                   "and C_ETAT_OF = 0 and OBSERVATION = 'copie' and C_OF <> " + QString::number(iCle)).toInt(), 1);
  EXPECT_TRUE(f.Cadre->BtnFermer()->isEnabled());
  Cliquer(f.Cadre->BtnFermer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormOFs, nullptr);
}

// Each missing or unusable value: the warning, the row still being added, the input kept.
TEST_F(FormOFsTest, ChampObligatoireManquant) {
  struct Cas {
    const char* numero;
    bool bArticle;
    const char* duree;
  };
  const Cas cas[] = {{"", true, "90"}, {"OF7", false, "90"}, {"OF7", true, ""}, {"OF7", true, "0"}, {"   ", true, "5"}};
  TFormOFs& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.numero) + "/" + (c.bArticle ? "article" : "-") + "/" + c.duree);
    CliquerBarre(b, ibAjouter);
    Taper(f.EditOF, c.numero);
    if (c.bArticle) Choisir(f.CBArticle, Article1);
    Taper(f.EditDuree, c.duree);
    Taper(f.EditObservation, "garde");
    FReponses.Effacer();
    Touche(f.EditObservation, Qt::Key_Return);
    EXPECT_EQ(Attentions(), QStringList{MsgIncomplet});
    EXPECT_EQ(b.Etat(), teAjout);
    EXPECT_EQ(f.EditObservation->text(), "garde");
    EXPECT_EQ(f.EditOF->text(), c.numero);
    Touche(f.EditObservation, Qt::Key_Escape);
    ASSERT_FALSE(b.EnModification());
  }
  EXPECT_EQ(Valeur("select count(*) from SP_OF").toInt(), 0);
}

// Renaming an order to a number another order of the same operation has is refused like an
// add; keeping its own number (trailing blanks aside) is not a clash with itself.
TEST_F(FormOFsTest, RenommageSurNumeroPrisRefuse) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  TFormOFs& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  AllerSur(f, 2);
  Taper(f.EditOF, "OF1 ");
  Touche(f.EditOF, Qt::Key_Return);
  EXPECT_EQ(Attentions(), QStringList{MsgExiste});
  EXPECT_EQ(b.Etat(), teModif);
  EXPECT_EQ(Valeur("select N_OF from SP_OF where C_OF = 2").toString(), "OF2");

  Taper(f.EditOF, "OF2 ");
  Taper(f.EditObservation, "revu");
  Touche(f.EditObservation, Qt::Key_Return);
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select OBSERVATION from SP_OF where C_OF = 2").toString(), "revu");
  EXPECT_EQ(Attentions().size(), 1);
}

// Deletion: the question, Non keeps the order, Oui deletes it; an order the shop floor
// started after the list was read is refused on the database's state, without a question.
TEST_F(FormOFsTest, SuppressionSelonEtatEnBase) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  TFormOFs& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  AllerSur(f, 1);
  FReponses.RepondreNon();
  CliquerBarre(b, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Confirmation), QStringList{MsgQuestion});
  EXPECT_EQ(Valeur("select count(*) from SP_OF where C_OF = 1").toInt(), 1);
  EXPECT_EQ(f.DOF->FieldByName("C_OF").AsInteger(), 1);

  // Started elsewhere; the list still says state 0.
  Executer("update SP_OF set C_ETAT_OF = 2 where C_OF = 1");
  FReponses.Effacer();
  ASSERT_EQ(f.DOF->FieldByName("C_ETAT_OF").AsInteger(), 0);
  CliquerBarre(b, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(), QStringList{MsgDebute});
  EXPECT_EQ(Valeur("select count(*) from SP_OF where C_OF = 1").toInt(), 1);

  AllerSur(f, 2);
  FReponses.Effacer();
  FReponses.RepondreOui();
  CliquerBarre(b, ibSupprimer);
  EXPECT_EQ(FReponses.Textes(), QStringList{MsgQuestion});
  EXPECT_EQ(Valeur("select count(*) from SP_OF where C_OF = 2").toInt(), 0);
}

// The plan saved elsewhere stays when the remark is edited here: the screen writes back only
// what it edits.
TEST_F(FormOFsTest, ModificationGardeLePlanEcritAilleurs) {
  OrdreExistant(1, "OF1");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  Executer("update SP_OF set C_ETAT_OF = 1, N_POSTE = 1, DHD_OF = '2026-03-02 08:00', DHD_PROD = '2026-03-02 09:00', "
           "DHF_PROD = '2026-03-02 11:00', DHF_OF = '2026-03-02 12:00' where C_OF = 1");
  Taper(f.EditObservation, "urgent");
  Touche(f.EditObservation, Qt::Key_Return);
  ASSERT_EQ(f.DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select OBSERVATION || '/' || C_ETAT_OF || '/' || N_POSTE || '/' || "
                   "cast(DHD_OF as varchar(30)) || '/' || cast(DHF_OF as varchar(30)) from SP_OF where C_OF = 1")
                .toString(),
            "urgent/1/1/2026-03-02 08:00:00.0000/2026-03-02 12:00:00.0000");
}

// The article box by state: locked while the order is under way (2 to 4).
TEST_F(FormOFsTest, ArticleVerrouilleSelonEtat) {
  const bool attendu[] = {true, true, false, false, false, true, true};
  for (int e = 0; e <= 6; ++e) OrdreExistant(10 + e, QStringLiteral("OF%1").arg(e), e);
  TFormOFs& f = Ouvrir();
  for (int e = 0; e <= 6; ++e) {
    AllerSur(f, 10 + e);
    EXPECT_EQ(f.CBArticle->isEnabled(), attendu[e]) << "state " << e;
  }
}

// An order under way whose article was made inactive: the box is empty and locked, and the
// order can still be saved.
TEST_F(FormOFsTest, ArticleInactifSurOFEnCours) {
  OrdreExistant(1, "OF1", 3);
  Executer("update SP_ARTICLE set ACTIF = 0 where C_ARTICLE = 1");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  EXPECT_FALSE(f.CBArticle->isEnabled());
  EXPECT_TRUE(f.CBArticle->currentText().isEmpty());
  Taper(f.EditObservation, "suite");
  Touche(f.EditObservation, Qt::Key_Return);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur("select OBSERVATION || '/' || C_ARTICLE from SP_OF where C_OF = 1").toString(), "suite/1");
}

// The planned times: from the chart when the planning is visible, from the row otherwise
// (only for a planned order), empty when the chart holds the order nowhere on a line.
TEST_F(FormOFsTest, AffichageHeuresOF) {
  OrdreExistant(1, "OF1", 1, ", 1, '2026-03-02 08:00', '2026-03-02 09:00', '2026-03-02 11:00', '2026-03-02 12:00'");
  OrdreExistant(2, "OF2", 0);
  OrdreExistant(3, "OF3", 1, ", 1, '2026-03-03 08:00', null, null, null");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  EXPECT_EQ(f.EditDebutOF->text(), "02/03/2026 08:00:00");
  EXPECT_EQ(f.EditDebutProd->text(), "02/03/2026 09:00:00");
  EXPECT_EQ(f.EditFinProd->text(), "02/03/2026 11:00:00");
  EXPECT_EQ(f.EditFinOF->text(), "02/03/2026 12:00:00");
  AllerSur(f, 2);
  EXPECT_TRUE(f.EditDebutOF->text().isEmpty());
  // A planned order whose row holds only some of its times shows the others empty.
  AllerSur(f, 3);
  EXPECT_EQ(f.EditDebutOF->text(), "03/03/2026 08:00:00");
  EXPECT_EQ(f.EditDebutProd->text(), "");
  EXPECT_EQ(f.EditFinOF->text(), "");

  bool bVisible = true;
  LiensEcrans().PlanningVisible = [&] { return bVisible; };
  LiensEcrans().HeuresPlanning = [](int iCle, THeuresPlanning& h) {
    if (iCle != 2) return false;
    h.Debut = DateHeure::EncodeDateHeure(2026, 4, 1, 7, 30);
    h.DebutProduction = DateHeure::EncodeDateHeure(2026, 4, 1, 8, 0);
    h.FinProduction = 0;
    h.Fin = DateHeure::EncodeDateHeure(2026, 4, 1, 10, 15);
    return true;
  };
  AllerSur(f, 2);
  EXPECT_EQ(f.EditDebutOF->text(), "01/04/2026 07:30:00");
  EXPECT_EQ(f.EditDebutProd->text(), "01/04/2026 08:00:00");
  EXPECT_EQ(f.EditFinProd->text(), "");
  EXPECT_EQ(f.EditFinOF->text(), "01/04/2026 10:15:00");
  EXPECT_TRUE(f.LabelHeuresNonEnregistrees->isVisibleTo(f.PageModif));  // the chart's, not stored
  // Not on the chart (finished, or not loaded by the planning): its stored times, as the
  // list shows them.
  AllerSur(f, 1);
  EXPECT_EQ(f.EditDebutOF->text(), "02/03/2026 08:00:00");
  EXPECT_EQ(f.EditFinOF->text(), "02/03/2026 12:00:00");
  EXPECT_FALSE(f.LabelHeuresNonEnregistrees->isVisibleTo(f.PageModif));
  // On the chart at its stored times: nothing to say.
  LiensEcrans().HeuresPlanning = [](int iCle, THeuresPlanning& h) {
    h.Debut = DateHeure::EncodeDateHeure(2026, 3, 2, 8, 0);
    h.DebutProduction = DateHeure::EncodeDateHeure(2026, 3, 2, 9, 0);
    h.FinProduction = DateHeure::EncodeDateHeure(2026, 3, 2, 11, 0);
    h.Fin = DateHeure::EncodeDateHeure(2026, 3, 2, 12, 0);
    return iCle == 1;
  };
  AllerSur(f, 2);
  AllerSur(f, 1);
  EXPECT_EQ(f.EditDebutOF->text(), "02/03/2026 08:00:00");
  EXPECT_FALSE(f.LabelHeuresNonEnregistrees->isVisibleTo(f.PageModif));
}

// With the planning visible, a saved or deleted order is reloaded on the chart at once.
TEST_F(FormOFsTest, RechargementDuPlanningApresValidationEtSuppression) {
  OrdreExistant(1, "OF1");
  QList<int> recharges;
  LiensEcrans().PlanningVisible = [] { return true; };
  LiensEcrans().RechargerOF = [&](int iCle) { recharges << iCle; };
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  Taper(f.EditDuree, "45");
  Touche(f.EditDuree, Qt::Key_Return);
  EXPECT_EQ(recharges, QList<int>{1});
  FReponses.RepondreOui();
  CliquerBarre(*f.DBGestion, ibSupprimer);
  EXPECT_EQ(recharges, (QList<int>{1, 1}));
  EXPECT_EQ(Valeur("select count(*) from SP_OF").toInt(), 0);
}

// Another workstation's change refreshes the list on the same row, but never over an edit.
TEST_F(FormOFsTest, EvenementDUnAutrePoste) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 2);
  Executer("update SP_OF set OBSERVATION = 'vu ailleurs' where C_OF = 2");
  ASSERT_TRUE(AttendreQue([&] { return f.EditObservation->text() == "vu ailleurs"; }));
  EXPECT_EQ(f.DOF->FieldByName("C_OF").AsInteger(), 2);

  Taper(f.EditDuree, "33");
  ASSERT_EQ(f.DBGestion->Etat(), teModif);
  Executer("update SP_OF set OBSERVATION = 'encore' where C_OF = 2");
  LaisserPasser(500);
  EXPECT_EQ(f.DBGestion->Etat(), teModif);
  EXPECT_EQ(f.EditDuree->text(), "33");
  EXPECT_EQ(f.EditObservation->text(), "vu ailleurs");
}

// The screen's own post raises "SP_OF" too: the flag set before the write keeps it from
// refreshing its own list, and the event clears it.
TEST_F(FormOFsTest, EcriturePropreEffaceeParLEvenement) {
  OrdreExistant(1, "OF1");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  Taper(f.EditDuree, "50");
  Touche(f.EditDuree, Qt::Key_Return);
  EXPECT_TRUE(f.EcriturePropre());
  ASSERT_TRUE(AttendreQue([&] { return !f.EcriturePropre(); }));
}

// Locked mode makes the screen read-only at its next activation.
TEST_F(FormOFsTest, ModeVerrouilleEnLectureSeule) {
  OrdreExistant(1, "OF1");
  bool bVerrou = true;
  LiensEcrans().ModeVerrouille = [&] { return bVerrou; };
  TFormOFs& f = Ouvrir();
  EXPECT_TRUE(f.DBGestion->LectureSeule());
  EXPECT_FALSE(f.DBGestion->Bouton(ibAjouter)->isEnabled());
  bVerrou = false;
  QWidget autre;
  Activer(&autre);
  Activer(&f);
  EXPECT_FALSE(f.DBGestion->LectureSeule());
  EXPECT_TRUE(f.DBGestion->Bouton(ibAjouter)->isEnabled());
}

// Opened on one order from the planning: that order, on its page "Modification".
TEST_F(FormOFsTest, OuvertureSurUnOF) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  OuvreFormOFsSurOF(2);
  ASSERT_TRUE(FormOFs);
  EXPECT_EQ(FormOFs->DOF->FieldByName("N_OF").AsString(), "OF2");
  EXPECT_EQ(FormOFs->PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(FormOFs->EditOF->text(), "OF2");
}

// The list's column widths survive the screen.
TEST_F(FormOFsTest, DispositionDeLaListeGardee) {
  TFormOFs& f = Ouvrir();
  ASSERT_EQ(f.windowTitle(), "Gestion des OFs");
  EXPECT_EQ(f.Grille->TitreColonne(3), "Article");
  f.Grille->SetLargeurColonne(3, 222);
  Cliquer(f.Cadre->BtnFermer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(FormOFs, nullptr);
  TFormOFs& g = Ouvrir();
  EXPECT_EQ(g.Grille->LargeurColonne(3), 222);
}

// "Imprimer" prints the list as shown: the visible columns in their order, the rows in the
// grid's sort.
TEST_F(FormOFsTest, ImpressionDeLaListeCommeAffichee) {
  OrdreExistant(1, "OF-B");
  OrdreExistant(2, "OF-C");
  OrdreExistant(3, "OF-A");
  Executer("update SP_OF set N_AVIS = 'AVIS-CACHE' where C_OF = 2");
  TFormOFs& f = Ouvrir();
  EXPECT_TRUE(f.Cadre->BtnImprimer()->isVisible());
  f.Grille->SetColonneVisible(1, false);  // "Avis"
  f.Grille->TrieColonne(0, false);        // "Ordre", descending
  std::unique_ptr<TQuickRep> rapport(f.CreeRapportListe());
  rapport->Prepare();
  ASSERT_EQ(rapport->QRPrinter()->PageCount(), 1);
  const QString pdf = Chemin("liste.pdf");
  {
    QPdfWriter ecrivain(pdf);
    ecrivain.setPageLayout(rapport->Page);
    rapport->QRPrinter()->Imprimer(ecrivain);
  }
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texte = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texte.contains("Gestion des OFs")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("Ordre")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("Article")) << texte.toStdString();
  EXPECT_FALSE(texte.contains("Avis")) << texte.toStdString();
  EXPECT_FALSE(texte.contains("AVIS-CACHE")) << texte.toStdString();
  const qsizetype c = texte.indexOf("OF-C"), b = texte.indexOf("OF-B"), a = texte.indexOf("OF-A");
  EXPECT_TRUE(c >= 0 && c < b && b < a) << texte.toStdString();
}

// The user's rights on SP_OF, read at each activation: without the insert and delete rights
// the bar offers neither adding, duplicating nor deleting.
TEST_F(FormOFsTest, DroitsSurLaTable) {
  OrdreExistant(1, "OF1");
  Executer("insert into SP_DROIT (NOM_UTIL, NOM_RELATION, B_INSERT, B_DELETE) values ('', 'SP_OF', 0, 0)");
  TFormOFs& f = Ouvrir();
  EXPECT_FALSE(f.DBGestion->AjoutPossible());
  EXPECT_FALSE(f.DBGestion->SupprPossible());
  EXPECT_TRUE(f.DBGestion->ModifPossible());
  EXPECT_FALSE(f.DBGestion->Bouton(ibAjouter)->isEnabled());
  EXPECT_FALSE(f.DBGestion->Bouton(ibSupprimer)->isEnabled());
  EXPECT_TRUE(f.DBGestion->Bouton(ibModifier)->isEnabled());
}

// At the screen's default size every date shows whole (the due date's first digit too), a
// date can be typed in its box as well as chosen, and a text that is no date is refused
// with the box named. The list, in a wide window, fits its columns to their titles and
// values.
TEST_F(FormOFsTest, DatesEntieresTapeesEtColonnesAjustees) {
  Executer("update SP_POSTE set LIB_POSTE = 'Hugo Fontaine-Delacroix' where N_POSTE = 1");
  OrdreExistant(1, "OF-24001", 1,
                ", 1, '2026-12-28 08:00', '2026-12-28 09:00', '2026-12-28 11:00', '2026-12-28 16:45:30'");
  Executer("update SP_OF set DATE_LIMITE = '2026-12-24 00:00', DATE_CREATION = '2026-11-30' where C_OF = 1");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  const auto entiere = [](QLineEdit* e) {
    // The cursor at the end, as a set or typed text leaves it: the first character must
    // still show at the left edge.
    e->setCursorPosition(int(e->text().size()));
    const QRect zone = e->contentsRect();
    return e->cursorPositionAt(QPoint(zone.left() + 3, zone.center().y())) == 0;
  };
  EXPECT_EQ(f.EditDateLimite->text(), "24/12/2026 00:00");
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{f.EditDateLimite, f.EditDateCreation, f.EditDebutOF, f.EditFinOF,
                                                        f.EditDebutProd, f.EditFinProd}) {
    EXPECT_FALSE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_GE(e->width(), LargeurPourTexte(e, e->text())) << e->objectName().toStdString();
    EXPECT_TRUE(entiere(e)) << e->objectName().toStdString() << " " << e->text().toStdString();
  }
  f.grab().save(Chemin("ofs_modification.png"));

  // Typed, checked, and saved by Enter as any box of the row.
  Taper(f.EditDateLimite, "31/12/2026 16:00");
  Touche(f.EditDateLimite, Qt::Key_Return);
  EXPECT_EQ(f.DBGestion->Etat(), teDeplacement);
  EXPECT_EQ(Valeur("select cast(DATE_LIMITE as varchar(24)) from SP_OF where C_OF = 1").toString().left(16),
            "2026-12-31 16:00");
  EXPECT_TRUE(Attentions().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  Taper(f.EditDateCreation, "30/02/2026");
  Touche(f.EditDateCreation, Qt::Key_Return);
  ASSERT_EQ(Attentions().size(), 1);
  EXPECT_TRUE(Attentions().first().startsWith(QString::fromUtf8("Date création : \"30/02/2026\""))) << Attentions().first().toStdString();
  EXPECT_EQ(f.EditDateCreation->text(), "30/11/2026 00:00");
  EXPECT_EQ(Valeur("select cast(DATE_CREATION as varchar(10)) from SP_OF where C_OF = 1").toString(), "2026-11-30");

  // The list in a wide window: no title, no value cut.
  f.resize(1400, 600);
  AllerPage(f.PageCtrl, TFormGestion::pgListe);
  QCoreApplication::processEvents();
  QAbstractItemModel* m = f.Grille->model();
  const QFontMetrics fmTitre = f.Grille->horizontalHeader()->fontMetrics();
  const QFontMetrics fm = f.Grille->fontMetrics();
  for (int c = 0; c < f.Grille->NbColonnes(); ++c) {
    const int iLargeur = f.Grille->LargeurColonne(c);
    const QString titre = f.Grille->TitreColonne(c);
    EXPECT_GE(iLargeur, fmTitre.horizontalAdvance(titre) + 16) << titre.toStdString();
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString texte = m->index(r, f.Grille->IdColonne(c)).data().toString();
      EXPECT_GE(iLargeur, fm.horizontalAdvance(texte) + 6) << titre.toStdString() << " " << texte.toStdString();
    }
  }
  EXPECT_EQ(m->index(0, f.Grille->IdColonne(2)).data().toString(), "Hugo Fontaine-Delacroix");
  f.grab().save(Chemin("ofs_liste.png"));
}

// A keystroke the bar refuses stays a refusal, in locked mode as without the right to modify:
// a beep and the message, nothing changed in the boxes or in the database, and the screen
// goes on working (an exception leaving a box's handler would fail the test at that key).
TEST_F(FormOFsTest, SaisieRefuseeSansDroitDeModifier) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
  };
  const Cas cas[] = {
      {"mode verrouillé", [] { LiensEcrans().ModeVerrouille = [] { return true; }; }},
      {"sans droit de modifier",
       [&] { Executer("insert into SP_DROIT (NOM_UTIL, NOM_RELATION, B_UPDATE) values ('', 'SP_OF', 0)"); }},
  };
  const QString chEnBase = "select N_OF || '/' || coalesce(N_AVIS, '') || '/' || DUREE_MN || '/' || "
                           "coalesce(OBSERVATION, '') || '/' || coalesce(PRIORITE, '') || '/' || VALIDE || '/' || "
                           "C_ARTICLE from SP_OF where C_OF = 1";
  const QString chAvant = Valeur(chEnBase).toString();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FReponses.Effacer();
    c.preparer();
    TFormOFs& f = Ouvrir();
    AllerSur(f, 1);
    for (QLineEdit* e : {static_cast<QLineEdit*>(f.EditOF), static_cast<QLineEdit*>(f.EditAvis),
                         static_cast<QLineEdit*>(f.EditDuree), static_cast<QLineEdit*>(f.EditObservation)}) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_End);
      QTest::keyClicks(e, "7");
      QTest::keyClick(e, Qt::Key_Backspace);
    }
    auto* priorite = f.findChild<QComboBox*>("CBPriorite");
    ASSERT_TRUE(priorite);
    const QString chPriorite = priorite->currentText();
    priorite->setFocus();
    QTest::keyClick(priorite, Qt::Key_Down);
    f.CBArticle->setFocus();
    QTest::keyClick(f.CBArticle, Qt::Key_Down);
    QTest::keyClick(f.CBArticle, Qt::Key_Delete);
    QTest::mouseClick(f.CBValide, Qt::LeftButton, {}, QPoint(8, f.CBValide->height() / 2));
    QTest::keyClick(f.CBValide, Qt::Key_Space);

    EXPECT_GE(FReponses.NbBips(), 9);
    EXPECT_EQ(FReponses.Textes(), QStringList(FReponses.NbBips(), MsgRefusModif));
    EXPECT_EQ(f.DOF->State(), TEtatJeu::dsBrowse);
    EXPECT_EQ(f.DBGestion->Etat(), teDeplacement);
    EXPECT_EQ(f.EditOF->text(), "OF1");
    EXPECT_EQ(f.EditAvis->text(), "");
    EXPECT_EQ(f.EditDuree->text(), "60");
    EXPECT_EQ(f.EditObservation->text(), "");
    EXPECT_EQ(priorite->currentText(), chPriorite);
    EXPECT_EQ(f.CBArticle->currentText(), Article1);
    EXPECT_TRUE(f.CBValide->isChecked());
    EXPECT_EQ(Valeur(chEnBase).toString(), chAvant);

    // The screen goes on: the next order, then closing.
    QCoreApplication::processEvents();
    ASSERT_TRUE(FormOFs && f.isVisible());
    CliquerBarre(*f.DBGestion, ibSuivant);
    EXPECT_EQ(f.EditOF->text(), "OF2");
    Cliquer(f.Cadre->BtnFermer());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormOFs, nullptr);
    FLiens.Vider();
    Executer("delete from SP_DROIT");
  }
}

// The state and the line belong to the planning: their boxes stay disabled while browsing,
// editing, after a post or a cancel and on every row; so does the article box of an order
// under way.
TEST_F(FormOFsTest, BoitesDuPlanningToujoursGrisees) {
  OrdreExistant(1, "OF1", 1, ", 1, '2026-03-02 08:00', '2026-03-02 09:00', '2026-03-02 11:00', '2026-03-02 12:00'");
  OrdreExistant(2, "OF2", 3, ", 1, '2026-03-03 08:00', '2026-03-03 09:00', '2026-03-03 11:00', '2026-03-03 12:00'");
  TFormOFs& f = Ouvrir();
  TDBGestion2& b = *f.DBGestion;
  auto verifier = [&](const char* chMoment) {
    SCOPED_TRACE(chMoment);
    EXPECT_FALSE(f.CBEtat->isEnabled());
    EXPECT_FALSE(f.CBPoste->isEnabled());
    EXPECT_EQ(f.CBArticle->isEnabled(), f.DOF->FieldByName("C_ETAT_OF").AsInteger() < 2);
  };
  verifier("liste");
  AllerSur(f, 1);
  EXPECT_EQ(f.CBPoste->currentText(), "Durand");
  verifier("consultation");
  Taper(f.EditObservation, "vu");
  ASSERT_EQ(b.Etat(), teModif);
  verifier("modification");
  Touche(f.EditObservation, Qt::Key_Return);
  ASSERT_EQ(b.Etat(), teDeplacement);
  verifier("après validation");
  CliquerBarre(b, ibSuivant);
  ASSERT_EQ(f.EditOF->text(), "OF2");
  verifier("OF en cours");
  Taper(f.EditObservation, "suite");
  verifier("OF en cours modifié");
  Touche(f.EditObservation, Qt::Key_Escape);
  ASSERT_EQ(b.Etat(), teDeplacement);
  verifier("après annulation");
  CliquerBarre(b, ibPremier);
  verifier("retour au premier");
  CliquerBarre(b, ibAjouter);
  verifier("ajout");
  Touche(f.EditOF, Qt::Key_Escape);
  CliquerBarre(b, ibRaffraichir);
  verifier("rafraîchi");
  // Nothing the user does on them reaches the row.
  QTest::mouseClick(f.CBPoste, Qt::LeftButton, {}, f.CBPoste->rect().center());
  QTest::keyClick(f.CBEtat, Qt::Key_Down);
  EXPECT_EQ(f.DOF->State(), TEtatJeu::dsBrowse);
  EXPECT_EQ(Valeur("select C_ETAT_OF || '/' || N_POSTE || '/' || OBSERVATION from SP_OF where C_OF = 1").toString(),
            "1/1/vu");
}

// Opened from the planning on another order while one is being typed: the row being typed is
// neither left nor posted unchecked; the screen stays on it, still in edit.
TEST_F(FormOFsTest, OuvertureSurUnOFPendantUneSaisie) {
  OrdreExistant(1, "OF1");
  OrdreExistant(2, "OF2");
  TFormOFs& f = Ouvrir();
  AllerSur(f, 1);
  Taper(f.EditOF, "");
  Taper(f.EditObservation, "en cours");
  ASSERT_EQ(f.DBGestion->Etat(), teModif);
  FReponses.Effacer();
  OuvreFormOFsSurOF(2);
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(f.DBGestion->Etat(), teModif);
  EXPECT_EQ(f.PageCtrl->currentIndex(), TFormGestion::pgModification);
  EXPECT_EQ(f.DOF->FieldByName("C_OF").AsInteger(), 1);
  EXPECT_EQ(f.EditObservation->text(), "en cours");
  EXPECT_EQ(Valeur("select N_OF || '/' || coalesce(OBSERVATION, '') from SP_OF where C_OF = 1").toString(), "OF1/");
  // Validated, it goes through the screen's checks.
  Touche(f.EditObservation, Qt::Key_Return);
  EXPECT_EQ(FReponses.Textes(), QStringList{MsgIncomplet});
}
