// A sample data screen built as the real ones are: a base form with a record-management bar,
// a list page and an edit page of data-aware edits over a small real table, driven with real
// mouse clicks and key presses.

#include "basegestion.h"

#include "controls/pagectrlplus.h"
#include "data/reglages.h"
#include "fb/sourcedonnees.h"
#include "fb/widgets/dbedit.h"
#include "forms/dbgridplus.h"
#include "forms/formbase.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

class TFormArticles : public TFormBase {
 public:
  explicit TFormArticles(TJeuDonnees& jeu) {
    setObjectName("FormArticles");
    FSource.SetDataSet(&jeu);
    auto* disposition = new QVBoxLayout(this);
    Barre = new TDBGestion2(this);
    Barre->SetAppliquer(true);
    Barre->SetDataSet(&jeu);
    disposition->addWidget(Barre);
    Pages = new TPageCtrlPlus(this);
    Liste = new TDBGridPlus;
    Liste->setObjectName("GridArticles");
    Liste->SetDataSource(&FSource);
    Pages->addTab(Liste, "Liste");
    auto* fiche = new QWidget;
    auto* champs = new QVBoxLayout(fiche);
    EditId = new TDBEdit(fiche);
    EditId->SetDataSource(&FSource);
    EditId->SetDataField("ID");
    EditNom = new TDBEdit(fiche);
    EditNom->SetDataSource(&FSource);
    EditNom->SetDataField("NOM");
    champs->addWidget(EditId);
    champs->addWidget(EditNom);
    Pages->addTab(fiche, "Fiche");
    disposition->addWidget(Pages);
    resize(400, 300);
  }

  TSourceDonnees FSource;
  TDBGestion2* Barre;
  TPageCtrlPlus* Pages;
  TDBGridPlus* Liste;
  TDBEdit* EditId;
  TDBEdit* EditNom;
};

}  // namespace

class EcranExemple : public BaseGestion {
 protected:
  void SetUp() override {
    BaseGestion::SetUp();
    ASSERT_TRUE(FDossier.isValid());
    Reglages().ChangeFichier(FDossier.filePath("registre.reg"));
    OuvreLocalisation("VestrelleEssai", true);
    FJeu.Open();
    FForme = std::make_unique<TFormArticles>(FJeu);
    FForme->show();
    QApplication::setActiveWindow(FForme.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForme.get()));
    ASSERT_EQ(FForme->Pages->currentIndex(), PageListe);
    AllerPage(PageFiche);
  }
  void TearDown() override {
    FForme.reset();
    BaseGestion::TearDown();
  }

  enum { PageListe, PageFiche };

  // A click on the page's tab.
  void AllerPage(int iPage) {
    TBarreOngletsPlus* onglets = FForme->Pages->Barre();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(iPage).center());
    ASSERT_EQ(FForme->Pages->currentIndex(), iPage);
  }

  // A click on a cell of the list.
  void CliquerLigne(int iLigne, int iColonne = 1) {
    TDBGridPlus* g = FForme->Liste;
    const QRect rc = g->visualRect(g->model()->index(iLigne, g->horizontalHeader()->logicalIndex(iColonne)));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rc.center());
  }

  // Clicks into an edit and types into it, as a user would.
  void Taper(TDBEdit* edit, const QString& chTexte, bool bRemplacer = true) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    edit->setFocus();
    if (bRemplacer) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, chTexte);
  }

  QTemporaryDir FDossier;
  std::unique_ptr<TFormArticles> FForme;
};

TEST_F(EcranExemple, TaperModifieEtEntreeValide) {
  TDBGestion2& b = *FForme->Barre;
  ASSERT_EQ(b.Etat(), teDeplacement);
  // The row is chosen in the list, then edited on its page.
  AllerPage(PageListe);
  CliquerLigne(1);
  ASSERT_EQ(FJeu.FieldByName("ID").AsInteger(), 2);
  AllerPage(PageFiche);
  EXPECT_EQ(FForme->EditNom->text(), "Beta");
  Taper(FForme->EditNom, "Beta bis");
  EXPECT_EQ(b.Etat(), teModif);
  EXPECT_EQ(FJeu.State(), TEtatJeu::dsEdit);
  QTest::keyClick(FForme->EditNom, Qt::Key_Return);
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 2").toString(), "Beta bis");
  EXPECT_EQ(FForme->EditNom->text(), "Beta bis");
  // The list shows the stored text on the same row, still the current one.
  EXPECT_EQ(FForme->Liste->model()->index(1, 1).data().toString(), "Beta bis");
  EXPECT_EQ(FForme->Liste->currentIndex().row(), 1);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

TEST_F(EcranExemple, EchapAnnuleLaSaisie) {
  TDBGestion2& b = *FForme->Barre;
  Taper(FForme->EditNom, "Perdu");
  ASSERT_EQ(b.Etat(), teModif);
  QTest::keyClick(FForme->EditNom, Qt::Key_Escape);
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(FJeu.State(), TEtatJeu::dsBrowse);
  EXPECT_EQ(FForme->EditNom->text(), "Alpha");
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 1").toString(), "Alpha");
}

TEST_F(EcranExemple, AjoutEnDoubleMontreLeMessageEtGardeLaSaisie) {
  TDBGestion2& b = *FForme->Barre;
  QToolButton* ajouter = b.Bouton(ibAjouter);
  QTest::mouseClick(ajouter, Qt::LeftButton, {}, ajouter->rect().center());
  ASSERT_EQ(b.Etat(), teAjout);
  Taper(FForme->EditId, "2");
  Taper(FForme->EditNom, "Doublon");
  FReponses.RepondreNon();
  QTest::keyClick(FForme->EditNom, Qt::Key_Return);
  ASSERT_EQ(FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon).size(), 1);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon).first(),
            "L'enregistrement à échoué.\r\nErreur renvoyée par la base de donnée :\n\r"
            "Tentative d'insertion d'un enregistrement en double (clé primaire)"
            "\n\r\n\rVoulez-vous rééssayer ?");
  EXPECT_EQ(b.Etat(), teAjout);
  EXPECT_EQ(FForme->EditId->text(), "2");
  EXPECT_EQ(FForme->EditNom->text(), "Doublon");
  EXPECT_EQ(FJeu.FieldByName("NOM").AsString(), "Doublon");

  // The user corrects the key and validates with the button.
  Taper(FForme->EditId, "7");
  QToolButton* valider = b.Bouton(ibValider);
  QTest::mouseClick(valider, Qt::LeftButton, {}, valider->rect().center());
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 7").toString(), "Doublon");
  // Back on the row just added after the reload.
  EXPECT_EQ(FJeu.FieldByName("ID").AsInteger(), 7);
  EXPECT_EQ(FForme->Liste->model()->rowCount(), 4);
  EXPECT_EQ(FForme->Liste->currentIndex().row(), 3);

  // A title click sorts the list by name: the new row takes its place among the others.
  AllerPage(PageListe);
  QHeaderView* titres = FForme->Liste->horizontalHeader();
  const int iNom = titres->logicalIndex(1);
  QTest::mouseClick(titres->viewport(), Qt::LeftButton, {},
                    QPoint(titres->sectionViewportPosition(iNom) + titres->sectionSize(iNom) / 2, titres->height() / 2));
  EXPECT_EQ(FForme->Liste->ColonneTri(), 1);
  QStringList noms;
  for (int r = 0; r < FForme->Liste->model()->rowCount(); ++r) noms << FForme->Liste->model()->index(r, iNom).data().toString();
  EXPECT_EQ(noms, (QStringList{"Alpha", "Beta", "Doublon", "Gamma"}));
}
