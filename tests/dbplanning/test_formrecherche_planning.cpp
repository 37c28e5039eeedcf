// The search window on the real planning windows and the demonstration database, as a
// planner uses it: opened from the toolbar, an order number picked, then a second criterion;
// the chart and the waiting list read pixel by pixel. Closing the planning hides the search
// and keeps its settings.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "test_formrecherche_base.h"

namespace {

const QString kInit = QStringLiteral("Init");

class RecherchePlanning : public FenetresDemo {
 protected:
  void OuvrirRecherche() {
    CliquerEntree(FormToolBar->MenuChercher, FormToolBar->MnuRechercheAvancee);
    ASSERT_TRUE(FormRecherche && FormRecherche->isVisible());
  }
  QList<TUnOfZephon*> OFs(const std::function<bool(TUnOfZephon*)>& filtre) const {
    QList<TUnOfZephon*> r;
    for (TBaseOF* item : Planning()->ListeOF().Items())
      if (auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel()); of && filtre(of)) r << of;
    return r;
  }
  // On the chart and in the waiting list, the visible orders drawn in their colours are
  // exactly those the predicate names; the others are grey. Returns how many were seen.
  int VerifierCouleurs(const std::function<bool(TUnOfZephon*)>& colore) {
    const QImage planning = RenduPlanning(), attente = RenduAttente();
    int vus = 0;
    for (TUnOfZephon* of : OFs([](TUnOfZephon*) { return true; })) {
      if (of->CodeLigne >= 0) {
        const auto c = CouleurSurPlanning(planning, of);
        if (!c) continue;
        ++vus;
        EXPECT_EQ(*c != Gris(), colore(of)) << of->NumeroOF.toStdString() << " on the chart";
      } else if (VisibleEnAttente(attente, of)) {
        ++vus;
        EXPECT_EQ(!CelluleContient(attente, of, Gris()), colore(of)) << of->NumeroOF.toStdString() << " waiting";
      }
    }
    return vus;
  }
};

TEST_F(RecherchePlanning, UnOFPuisDeuxCriteresPuisFermer) {
  // Zoomed in as a new user would: the last planned order of a line is out of sight.
  TUnOfZephon* cible = nullptr;
  for (TUnOfZephon* of : OFs([](TUnOfZephon* o) { return o->EtatOF == eoPlannifie && !o->EstEssai; }))
    if (!cible || of->DebutOF() > cible->DebutOF()) cible = of;
  ASSERT_NE(cible, nullptr);
  while (CouleurSurPlanning(RenduPlanning(), cible) && Planning()->BoutonPlus()->isEnabled())
    QTest::mouseClick(Planning()->BoutonPlus(), Qt::LeftButton);
  ASSERT_GT(Planning()->Zoom(), 1);
  ASSERT_FALSE(CouleurSurPlanning(RenduPlanning(), cible)) << "still in sight";

  OuvrirRecherche();
  TFormRecherche* f = FormRecherche;
  Choisir(f->CBoxRecherche, QStringLiteral("N° ordre"));
  CliquerValeur(f->LBoxRecherche, cible->NumeroOF);
  ASSERT_TRUE(CouleurSurPlanning(RenduPlanning(), cible)) << "the chart centres on the order";
  EXPECT_GT(VerifierCouleurs([&](TUnOfZephon* of) { return of == cible; }), 3);

  // A waiting order in sight, of another article: "OU" colours both.
  const QImage attente = RenduAttente();
  TUnOfZephon* autre = nullptr;
  for (TUnOfZephon* of : OFs([](TUnOfZephon* o) { return o->CodeLigne < 0 && !o->EstEssai; }))
    if (!autre && of->RefProduit != cible->RefProduit && VisibleEnAttente(attente, of)) autre = of;
  ASSERT_NE(autre, nullptr);
  QTest::mouseClick(f->BtnPlus, Qt::LeftButton);
  EXPECT_EQ(f->width(), TFormRecherche::LargeurDeuxCriteres);
  Choisir(f->CBoxRecherche2, QStringLiteral("Article"));
  CliquerValeur(f->LBoxRecherche2, autre->RefProduit);
  QTest::mouseClick(f->RBoxCritereOU, Qt::LeftButton);
  const QString ref = autre->RefProduit, numero = cible->NumeroOF;
  EXPECT_TRUE(CelluleContient(RenduAttente(), autre, VersQColor(autre->Couleur1)));
  VerifierCouleurs([&](TUnOfZephon* of) { return of->NumeroOF == numero || of->RefProduit == ref; });
  // "ET": no order is both.
  QTest::mouseClick(f->RBoxCritereET, Qt::LeftButton);
  VerifierCouleurs([](TUnOfZephon*) { return false; });

  QTest::mouseClick(f->CheckBoxCentrer, Qt::LeftButton);
  // A toolbar criterion chosen meanwhile gives way to "&Tous les OF" too.
  QAction* enRetard = FormToolBar->MenuChercher->actions().value(1);
  ASSERT_TRUE(enRetard && enRetard->text() == QStringLiteral("OF en retard"));
  CliquerEntree(FormToolBar->MenuChercher, enRetard);
  ASSERT_TRUE(enRetard->isChecked());
  QTest::mouseClick(f->Button1, Qt::LeftButton);
  EXPECT_FALSE(f->isVisible());
  EXPECT_GT(VerifierCouleurs([](TUnOfZephon*) { return true; }), 3) << "all colours back";
  EXPECT_TRUE(FormToolBar->MenuChercher->actions().first()->isChecked()) << "\"&Tous les OF\"";

  OuvrirRecherche();
  EXPECT_FALSE(f->CheckBoxCentrer->isChecked());
  EXPECT_TRUE(f->CheckBoxGrise->isChecked());
  EXPECT_EQ(f->CBoxRecherche->currentText(), QStringLiteral("4=N° ordre"));
  EXPECT_EQ(f->width(), TFormRecherche::LargeurUnCritere);
  EXPECT_TRUE(FReponses.Messages().isEmpty()) << FReponses.Textes().join("|").toStdString();
}

// Counts the paintings a widget receives.
class TCompteurPeintures : public QObject {
 public:
  explicit TCompteurPeintures(QWidget* w) { w->installEventFilter(this); }
  int Nb = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Nb;
    return false;
  }
};

// Greying off: the other orders are not drawn at all, on the chart and in the list, and
// the list is painted again at once.
TEST_F(RecherchePlanning, SansGrisLesAutresOFDisparaissent) {
  OuvrirRecherche();
  TFormRecherche* f = FormRecherche;
  TUnOfZephon* cible = OFs([](TUnOfZephon* o) { return o->CodeLigne < 0; }).value(0);
  ASSERT_NE(cible, nullptr);
  CliquerValeur(f->LBoxRecherche, cible->NumeroOF);
  QApplication::processEvents();
  TCompteurPeintures peintures(FormAttente->Attente1);
  QTest::mouseClick(f->CheckBoxGrise, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_GT(peintures.Nb, 0) << "the waiting list still shows the grey orders";
  const QImage attente = RenduAttente();
  int vus = 0;
  for (TUnOfZephon* of : OFs([](TUnOfZephon* o) { return o->CodeLigne < 0; })) {
    if (!VisibleEnAttente(attente, of)) continue;
    ++vus;
    EXPECT_FALSE(CelluleContient(attente, of, Gris())) << of->NumeroOF.toStdString();
    EXPECT_EQ(CelluleContient(attente, of, VersQColor(of->Couleur1)), of == cible)
        << of->NumeroOF.toStdString();
  }
  EXPECT_GT(vus, 1);
}

// Leaving the planning hides the search; its settings are kept all the same.
TEST_F(RecherchePlanning, FermerLePlanningCacheLaRechercheEtGardeSesReglages) {
  OuvrirRecherche();
  TFormRecherche* f = FormRecherche;
  QTest::mouseClick(f->CheckBoxGrise, Qt::LeftButton);
  Choisir(f->CBoxRecherche, QStringLiteral("N° avis"));
  ASSERT_TRUE(FormPlanning->AnnulerPlanning());
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(LitBooleen(kInit, "RechercheGrise", true));
  EXPECT_EQ(LitEntier(kInit, "RechercheSur", 0), 4);
  EXPECT_EQ(Planning()->CritereRecherche1(), crAucun);
}

}  // namespace
