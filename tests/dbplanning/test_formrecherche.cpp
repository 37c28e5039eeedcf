// The search window on a chart filled in memory: the criteria and values a user picks with
// the mouse reach the chart as the search it runs, the stored first criterion and check
// boxes come back, the width follows the second criterion whatever the resize.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include "test_formtoolbar_base.h"
#include "test_formrecherche_souris.h"
#include "dbplanning/formrecherche.h"
#include "planning/widgets/planning.h"

namespace {

// This is the settings section holding the search window's stored choices.
const QString kInit = QStringLiteral("Init");

class Recherche : public BaseFenetresPlanning {
 protected:
  void TearDown() override {
    // The window is deleted before the base fixture tears down the chart it is attached to.
    delete FormRecherche;
    BaseFenetresPlanning::TearDown();
  }
  TFormRecherche* Ouvrir() {
    // The window is created and attached to the chart only once. Later calls show the same window
    // again, so its state carries over between the cases of a loop.
    if (!FormRecherche) {
      OuvreFiche(FormRecherche);
      FormRecherche->SetPlanning(FChart);
    }
    FormRecherche->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormRecherche));
    return FormRecherche;
  }
  static void Cliquer(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // The first value the chart offers for a criterion that is not the one given.
  QString Valeur(int iCritere, int iRang = 0) const {
    // Returns the iRang-th value the chart offers for the criterion, or an empty string when the
    // list is shorter than that.
    const QStringList v = FChart->ListeValeursRecherche(iCritere);
    return iRang < v.size() ? v[iRang] : QString();
  }
};

TEST_F(Recherche, FenetreEtListesDesCriteres) {
  TFormRecherche* f = Ouvrir();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Recherche avancée "));
  EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f->width(), TFormRecherche::LargeurUnCritere);
  // Entries keep their numbers; the lists show the labels only.
  EXPECT_EQ(f->CBoxRecherche->itemText(1), QStringLiteral("4=N° ordre"));
  QStringList libelles;
  auto* delegue = qobject_cast<QStyledItemDelegate*>(f->CBoxRecherche->itemDelegate());
  ASSERT_NE(delegue, nullptr);
  for (int i = 0; i < f->CBoxRecherche->count(); ++i)
    libelles << delegue->displayText(f->CBoxRecherche->itemText(i), QLocale());
  EXPECT_EQ(libelles, (QStringList{"Aucun", "N° ordre", "Article", "Libellé client", "N° avis"}));
  EXPECT_EQ(f->CBoxRecherche2->count(), f->CBoxRecherche->count());
  EXPECT_EQ(f->CBoxRecherche2->currentIndex(), 0);
  EXPECT_EQ(f->CBoxRecherche->toolTip(), QStringLiteral("Choix du critère de recherche"));
  EXPECT_EQ(f->Button1->toolTip(), QStringLiteral("Fin de la recherche"));
  // On a fresh store: "N° ordre", its values listed, greying and centring on.
  EXPECT_EQ(f->CBoxRecherche->currentIndex(), 1);
  EXPECT_EQ(f->LBoxRecherche->count(), FChart->ListeValeursRecherche(crNumeroOF).size());
  EXPECT_GT(f->LBoxRecherche->count(), 0);
  EXPECT_TRUE(f->CheckBoxGrise->isChecked());
  EXPECT_TRUE(f->CheckBoxCentrer->isChecked());
  EXPECT_TRUE(FChart->CentrerSurRecherche());
  // Nothing chosen yet: every order keeps its colours.
  EXPECT_EQ(FChart->CritereRecherche1(), crAucun);
  EXPECT_FALSE(FReponses.NbBips());
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

// What a user picks, and the search the chart runs.
TEST_F(Recherche, CriteresEtValeursChoisisALaSouris) {
  struct Cas {
    const char* nom;
    // critere1 is the label chosen in the first list, and critere2 is the one in the second.
    // valeur1 and valeur2 say whether a value is clicked in each list. deuxCriteres says whether
    // the second criterion stays open, and ou picks OU over ET. attendu1 and attendu2 are the
    // criteria the chart ends up searching on.
    const char* critere1;  // label, or null: "Aucun"
    bool valeur1;
    bool deuxCriteres;
    const char* critere2;
    bool valeur2;
    bool ou;
    int attendu1, attendu2;
    bool secondEnPremier;  // criterion 2 took the first place
  };
  const Cas cas[] = {
      {"un critère, une valeur", "N° ordre", true, false, nullptr, false, false, crNumeroOF, crAucun, false},
      {"un critère, pas de valeur", "Article", false, false, nullptr, false, false, crAucun, crAucun, false},
      {"Aucun", "Aucun", false, false, nullptr, false, false, crAucun, crAucun, false},
      {"deux critères ET", "N° ordre", true, true, "Article", true, false, crNumeroOF, crRefProduit, false},
      {"deux critères OU", "N° ordre", true, true, "N° avis", true, true, crNumeroOF, crNumeroAvis, false},
      {"le second seul", "Article", false, true, "N° avis", true, false, crNumeroAvis, crAucun, true},
      {"le second refermé", "N° ordre", true, false, "Article", true, false, crNumeroOF, crAucun, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFormRecherche* f = Ouvrir();
    Choisir(f->CBoxRecherche, QString::fromUtf8(c.critere1));
    const int critere1 = f->CBoxRecherche->CritereChoisi();
    // The second value, rank 1, is picked for the first criterion and the third, rank 2, for the
    // second, so the two picks differ.
    if (c.valeur1) CliquerValeur(f->LBoxRecherche, Valeur(critere1, 1));
    if (c.critere2) {
      Cliquer(f->BtnPlus);
      Choisir(f->CBoxRecherche2, QString::fromUtf8(c.critere2));
      if (c.valeur2) CliquerValeur(f->LBoxRecherche2, Valeur(f->CBoxRecherche2->CritereChoisi(), 2));
      Cliquer(c.ou ? f->RBoxCritereOU : f->RBoxCritereET);
      // BtnMoins closes the second criterion again, which gives "le second refermé" its crAucun.
      if (!c.deuxCriteres) Cliquer(f->BtnMoins);
    }
    EXPECT_EQ(FChart->CritereRecherche1(), c.attendu1);
    EXPECT_EQ(FChart->CritereRecherche2(), c.attendu2);
    // When the first criterion has no value, the second takes its place and its value becomes the
    // first search text.
    if (c.secondEnPremier) {
      EXPECT_EQ(FChart->TexteRecherche1(), Valeur(crNumeroAvis, 2));
      EXPECT_TRUE(FChart->TexteRecherche2().isEmpty());
    } else if (c.valeur1) {
      EXPECT_EQ(FChart->TexteRecherche1(), Valeur(critere1, 1));
    }
    if (c.deuxCriteres) {
      EXPECT_EQ(FChart->RechercheEt(), !c.ou);
    }
    // Every order matching the search, and only they, stay coloured.
    for (TBaseOF* item : FChart->ListeOF().Items()) {
      const TUnOF* of = item->GetOFReel();
      if (!of) continue;
      bool r1 = FChart->TestRecherche(item, c.attendu1, FChart->TexteRecherche1());
      if (c.attendu2 != crAucun) {
        const bool r2 = FChart->TestRecherche(item, c.attendu2, FChart->TexteRecherche2());
        r1 = c.ou ? r1 || r2 : r1 && r2;
      }
      ASSERT_EQ(FChart->OFCorrespond(item), r1) << of->NumeroOF.toStdString();
    }
    // Closing clears the search and turns greying back on.
    f->close();
    EXPECT_EQ(FChart->CritereRecherche1(), crAucun) << "closing shows every order again";
    EXPECT_TRUE(FChart->GriserAutresOF());
  }
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

TEST_F(Recherche, PositionStockeeDuPremierCritere) {
  struct Cas {
    const char* nom;
    std::function<void()> ecrire;
    int attendue;
  };
  const Cas cas[] = {
      {"rien", [] {}, 1},
      {"Article", [] { EcritEntier(kInit, "RechercheSur", 2); }, 2},
      {"Aucun", [] { EcritEntier(kInit, "RechercheSur", 0); }, 0},
      {"dernière", [] { EcritEntier(kInit, "RechercheSur", 4); }, 4},
      {"hors de la liste", [] { EcritEntier(kInit, "RechercheSur", 7); }, 1},
      {"négative", [] { EcritEntier(kInit, "RechercheSur", -1); }, 1},
      {"un texte", [] { EcritTexte(kInit, "RechercheSur", "Article"); }, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The value is written before showing, because the same window is reused and the test expects
    // the stored value to be read again each time it is shown.
    c.ecrire();
    TFormRecherche* f = Ouvrir();
    // A stored index outside 0 to 4, a negative one or a text all fall back to 1.
    EXPECT_EQ(f->CBoxRecherche->currentIndex(), c.attendue);
    const int critere = f->CBoxRecherche->CritereChoisi();
    EXPECT_EQ(f->LBoxRecherche->count(), FChart->ListeValeursRecherche(critere).size());
    // The check is skipped when the application has no focus window at all.
    EXPECT_TRUE(f->LBoxRecherche->hasFocus() || !QApplication::focusWindow());
    f->close();
    // The default of -5 matches none of the expected values, so a missing entry fails.
    EXPECT_EQ(LitEntier(kInit, "RechercheSur", -5), c.attendue) << "written back on closing";
  }
}

TEST_F(Recherche, CasesACocherRetrouveesEtAppliquees) {
  TFormRecherche* f = Ouvrir();
  Cliquer(f->CheckBoxGrise);
  // Each check box acts on the chart as soon as it is clicked.
  EXPECT_FALSE(FChart->GriserAutresOF());
  Cliquer(f->CheckBoxCentrer);
  EXPECT_FALSE(FChart->CentrerSurRecherche());
  ChoisirPosition(f->CBoxRecherche, 2);
  Cliquer(f->Button1);
  EXPECT_FALSE(f->isVisible());
  // A default of true means a missing entry fails.
  EXPECT_FALSE(LitBooleen(kInit, "RechercheGrise", true));
  EXPECT_FALSE(LitBooleen(kInit, "RechercheCentrer", true));
  EXPECT_EQ(LitEntier(kInit, "RechercheSur", 0), 2);
  // Although greying is stored as off, it is turned on again once the search is over.
  EXPECT_TRUE(FChart->GriserAutresOF()) << "the chart greys again once the search is over";

  Ouvrir();
  // Reopening restores both boxes and applies them to the chart.
  EXPECT_FALSE(f->CheckBoxGrise->isChecked());
  EXPECT_FALSE(f->CheckBoxCentrer->isChecked());
  EXPECT_EQ(f->CBoxRecherche->currentIndex(), 2);
  EXPECT_FALSE(FChart->GriserAutresOF());
  EXPECT_FALSE(FChart->CentrerSurRecherche());
}

TEST_F(Recherche, LargeurSelonLesCriteresQuelQueSoitLeRedimensionnement) {
  TFormRecherche* f = Ouvrir();
  EXPECT_EQ(f->minimumHeight(), TFormRecherche::HauteurMini);
  EXPECT_TRUE(f->BtnPlus->isEnabled());
  EXPECT_FALSE(f->BtnMoins->isEnabled());
  // The width is forced back to one criterion, and the height goes up to HauteurMini.
  f->resize(800, 100);
  EXPECT_EQ(f->size(), QSize(TFormRecherche::LargeurUnCritere, TFormRecherche::HauteurMini));
  Cliquer(f->BtnPlus);
  EXPECT_EQ(f->width(), TFormRecherche::LargeurDeuxCriteres);
  EXPECT_TRUE(f->LBoxRecherche2->isVisibleTo(f));
  f->resize(300, 400);
  // The height a user chooses is kept, but the width always follows the number of criteria shown.
  EXPECT_EQ(f->size(), QSize(TFormRecherche::LargeurDeuxCriteres, 400));
  // The lists grow with the window.
  EXPECT_GT(f->LBoxRecherche->height(), 200);
  Cliquer(f->BtnMoins);
  EXPECT_EQ(f->width(), TFormRecherche::LargeurUnCritere);
  // The second criterion is left open before closing, to show that the next showing starts with
  // one criterion anyway.
  Cliquer(f->BtnPlus);
  f->close();
  Ouvrir();
  EXPECT_EQ(f->width(), TFormRecherche::LargeurUnCritere) << "each showing starts with one criterion";
}

}  // namespace
