// The options window on the real planning windows and the demonstration database: a colour
// picked in the (scripted) colour dialog recolours every trial order at once, a text that is
// no colour is refused before anything is written, the frame height is kept in range, and
// the choice of showing recently closed orders reloads the chart, beeps over unsaved
// changes, or waits for the next opening of a hidden planning.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "controls/alignboutons.h"
#include "test_formrecherche_base.h"

namespace {

const QString kInit = QStringLiteral("Init");
constexpr TColor kVert = 0x00A000;   // RGB(0, 160, 0)
constexpr TColor kViolet = 0x800080;

class Options : public FenetresDemo {
 protected:
  // "&Options": the steps run while the window is shown modally; the window has freed
  // itself once it closed.
  void AvecOptions(const std::function<void(TFormOption*)>& etapes) {
    bool vu = false;
    PendantModale<TFormOption>(FormOption, [&](TFormOption* f) {
      vu = true;
      etapes(f);
      if (f->isVisible()) QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
    });
    AfficherOptions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vu);
    EXPECT_EQ(FormOption, nullptr) << "freed when closed";
  }
  static void Taper(QLineEdit* edit, const QString& chTexte) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, chTexte);
  }
  TUnOfZephon* OFNumero(const QString& chNumero) const {
    for (TBaseOF* item : Planning()->ListeOF().Items())
      if (auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel()); of && of->NumeroOF == chNumero)
        return of;
    return nullptr;
  }
  QList<TUnOfZephon*> Essais() const {
    QList<TUnOfZephon*> r;
    for (TBaseOF* item : Planning()->ListeOF().Items())
      if (auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel()); of && of->EstEssai) r << of;
    return r;
  }
  // An order closed three days ago by the shop floor.
  void SolderIlYATroisJours() const {
    ExecuterAilleurs({"INSERT INTO SP_OF (N_OF, C_ETAT_OF, N_POSTE, DUREE_MN, DHD_OF, DHD_PROD, "
                      "DHF_PROD, DHF_OF, VALIDE, N_AVIS) VALUES ('OF-CLOS3', 5, 1, 60, "
                      "CURRENT_TIMESTAMP - 3.1, CURRENT_TIMESTAMP - 3.1, CURRENT_TIMESTAMP - 3, "
                      "CURRENT_TIMESTAMP - 3, -1, 'AV1')"});
  }
  TDialogueCouleurScripte FDialogue;
};

TEST_F(Options, FenetreEtValeursParDefaut) {
  AvecOptions([&](TFormOption* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Options"));
    EXPECT_FALSE(f->BtnValider->isEnabled());
    EXPECT_FALSE(f->BtnAppliquer->isEnabled());
    EXPECT_EQ(f->CheckBoxOFSolde->text(), QStringLiteral("Afficher les OFs soldés de moins de 15 jours"));
    EXPECT_FALSE(f->CheckBoxOFSolde->isChecked());
    EXPECT_EQ(f->EditBordureOF->minimum(), 0);
    EXPECT_EQ(f->EditBordureOF->maximum(), 4);
    for (int i = 0; i < TFormOption::NbCouleurs; ++i) {
      const TLigneCouleur& l = TFormOption::LignesCouleur[i];
      SCOPED_TRACE(l.Reglage->Cle);
      EXPECT_EQ(f->EditsCouleur[i]->text(), QString::number(l.Reglage->Defaut));
      // Written on showing, as every reader of a missing key does.
      EXPECT_EQ(LitEntier(kInit, QLatin1String(l.Reglage->Cle), -1), l.Reglage->Defaut);
      EXPECT_EQ(f->EditsCouleur[i]->focusPolicy() & Qt::TabFocus, 0) << "not a tab stop";
      // A swatch: background and text in the colour.
      const QColor c = VersQColor(l.Reglage->Defaut);
      EXPECT_EQ(f->EditsCouleur[i]->palette().color(QPalette::Base), c);
      EXPECT_EQ(f->EditsCouleur[i]->palette().color(QPalette::Text), c);
      EXPECT_EQ(f->BoutonsCouleur[i]->property("Tag").toInt(), l.Tag);
    }
    EXPECT_EQ(f->EditCouleur("CouleurPasse")->text(), QStringLiteral("12632256"));
    EXPECT_EQ(f->EditCouleur("CouleurEssai")->text(), QStringLiteral("191"));
    // Opened at its smallest, every row shows above the buttons.
    const int iHautBoutons = f->AlignBoutons->geometry().top();
    for (QWidget* w : f->findChildren<QWidget*>())
      if (w->isVisible() && w->parentWidget() == f && w != f->AlignBoutons)
        EXPECT_LE(w->geometry().bottom(), iHautBoutons) << w->objectName().toStdString();
    QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
  });
}

TEST_F(Options, CouleurDEssaiChoisieAppliqueeAuxEssaisPuisValidee) {
  const QList<TUnOfZephon*> essais = Essais();
  ASSERT_GT(essais.size(), 2);
  FDialogue.Choisir(kVert);
  FDialogue.Choisir(kViolet);
  AvecOptions([&](TFormOption* f) {
    QToolButton* bouton = f->BoutonsCouleur[8];
    ASSERT_EQ(bouton->toolTip(), QStringLiteral("Couleur OF d'essai"));
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_EQ(FDialogue.Initiales(), QList<TColor>{191}) << "opens on the row's colour";
    EXPECT_EQ(f->EditCouleur("CouleurEssai")->text(), QString::number(kVert));
    EXPECT_TRUE(f->BtnAppliquer->isEnabled());
    QTest::mouseClick(f->BtnAppliquer, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->BtnAppliquer->isEnabled());
    const QImage planning = RenduPlanning(), attente = RenduAttente();
    int surPlanning = 0, enAttente = 0;
    for (TUnOfZephon* of : Essais()) {
      EXPECT_EQ(of->Couleur1, kVert) << of->NumeroOF.toStdString();
      if (of->CodeLigne >= 0) {
        if (const auto c = CouleurSurPlanning(planning, of)) {
          EXPECT_EQ(*c, VersQColor(kVert)) << of->NumeroOF.toStdString();
          ++surPlanning;
        }
      } else if (VisibleEnAttente(attente, of)) {
        EXPECT_TRUE(CelluleContient(attente, of, VersQColor(kVert))) << of->NumeroOF.toStdString();
        ++enAttente;
      }
    }
    EXPECT_GT(surPlanning, 0);
    EXPECT_GT(enAttente, 0);

    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_EQ(FDialogue.Initiales().value(1), kVert);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
  });
  EXPECT_EQ(LitEntier(kInit, "CouleurEssai", 0), kViolet);
  EXPECT_EQ(Planning()->CouleurEssai(), kViolet);
  for (TUnOfZephon* of : Essais()) EXPECT_EQ(of->Couleur1, kViolet);
  EXPECT_EQ(FDialogue.NbOuverturesImprevues(), 0);
}

TEST_F(Options, CouleurTapeeActiveValiderEtEstEnregistree) {
  AvecOptions([&](TFormOption* f) {
    Taper(f->EditCouleur("CouleurPasse"), QStringLiteral("255"));
    EXPECT_EQ(f->EditCouleur("CouleurPasse")->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(f->BtnValider->isEnabled());
    EXPECT_TRUE(f->BtnAppliquer->isEnabled());
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  EXPECT_EQ(LitEntier(kInit, "CouleurPasse", 0), 255);
  EXPECT_EQ(Planning()->CouleurPasse(), 255);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

// A text that is no colour: the warning names the row and the text, the edit takes the
// focus, nothing is written (not even the rows before it) and the chart keeps its colours.
TEST_F(Options, TexteQuiNEstPasUneCouleurRefuseAvantToute) {
  const char* const textes[] = {"abc", "12,5", "", "4294967296", "-2147483649"};
  for (const char* texte : textes) {
    SCOPED_TRACE(texte);
    FReponses.Effacer();
    AvecOptions([&](TFormOption* f) {
      const QByteArray avant = ContenuStore();
      Taper(f->EditCouleur("CouleurCadreOF"), QStringLiteral("65280"));
      QLineEdit* passe = f->EditCouleur("CouleurPasse");
      Taper(passe, QString::fromUtf8(texte));
      EXPECT_EQ(passe->palette().color(QPalette::Base), VersQColor(clWindow)) << "window colour";
      QTest::mouseClick(f->EditBordureOF, Qt::LeftButton);
      QTest::mouseClick(f->BtnValider, Qt::LeftButton);
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
                QStringList{QStringLiteral("\"Couleur du passé\" : \"%1\" n'est pas une couleur "
                                           "(nombre entier attendu).\n\rAucune option n'a été "
                                           "enregistrée.")
                                .arg(QString::fromUtf8(texte))});
      EXPECT_EQ(f->focusWidget(), passe);
      EXPECT_EQ(ContenuStore(), avant);
      EXPECT_EQ(Planning()->CouleurCadreOFs(), 8421504);
      EXPECT_EQ(Planning()->CouleurPasse(), 12632256);
    });
  }
}

TEST_F(Options, HauteurDeBordureStockeeHorsLimitesRamenee) {
  const struct {
    int stockee, attendue;
  } cas[] = {{7, 4}, {-3, 0}, {2, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.stockee);
    EcritEntier(kInit, "BordureOF", c.stockee);
    AvecOptions([&](TFormOption* f) {
      EXPECT_EQ(f->EditBordureOF->value(), c.attendue);
      EXPECT_EQ(LitEntier(kInit, "BordureOF", -9), c.attendue);
      EXPECT_FALSE(f->BtnValider->isEnabled());
    });
  }
}

TEST_F(Options, OFSoldesAffichesSurUnPlanningPropre) {
  SolderIlYATroisJours();
  FormPlanning->Recharger();
  ASSERT_EQ(OFNumero("OF-CLOS3"), nullptr);
  AvecOptions([&](TFormOption* f) {
    QTest::mouseClick(f->CheckBoxOFSolde, Qt::LeftButton);
    EXPECT_TRUE(f->BtnValider->isEnabled());
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  EXPECT_NE(OFNumero("OF-CLOS3"), nullptr) << "reloaded at once from the other view";
  EXPECT_FALSE(LitBooleen(kInit, "OFSoldeSupprime", true));
  EXPECT_EQ(FReponses.NbBips(), 0);
  AvecOptions([&](TFormOption* f) {
    EXPECT_TRUE(f->CheckBoxOFSolde->isChecked());
    QTest::mouseClick(f->CheckBoxOFSolde, Qt::LeftButton);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  EXPECT_EQ(OFNumero("OF-CLOS3"), nullptr);
}

TEST_F(Options, OFSoldesSurUnPlanningModifieBipeSeulement) {
  SolderIlYATroisJours();
  TUnOfZephon* attente = nullptr;
  for (TBaseOF* item : Planning()->ListeOF().Attente())
    if (auto* of = dynamic_cast<TUnOfZephon*>(item->GetOFReel()); of && !attente) attente = of;
  ASSERT_NE(attente, nullptr);
  ASSERT_EQ(Planning()->PlanifierOF(attente, Planning()->CodeLigneIndex(0), DateHeure::Aujourdhui() + 2),
            rpPlanifie);
  ASSERT_TRUE(Planning()->ModifPlanning());
  AvecOptions([&](TFormOption* f) {
    QTest::mouseClick(f->CheckBoxOFSolde, Qt::LeftButton);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_TRUE(Planning()->ModifPlanning()) << "the changes are kept";
  EXPECT_EQ(OFNumero("OF-CLOS3"), nullptr);
}

// The planning window reads the choice only when it is created: changed while the planning
// is hidden, it still counts at the next opening.
TEST_F(Options, OFSoldesChoisisPlanningCacheComptentALaProchaineOuverture) {
  SolderIlYATroisJours();
  ASSERT_TRUE(FormPlanning->AnnulerPlanning());
  ASSERT_FALSE(FormPlanning->isVisible());
  AvecOptions([&](TFormOption* f) {
    QTest::mouseClick(f->CheckBoxOFSolde, Qt::LeftButton);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  EXPECT_EQ(FReponses.NbBips(), 0);
  Ouvrir();
  EXPECT_NE(OFNumero("OF-CLOS3"), nullptr);
}

// The next run of the program makes a new planning window: it reads the choice where the
// options window stored it.
TEST_F(Options, OFSoldesChoisisComptentAuLancementSuivant) {
  SolderIlYATroisJours();
  AvecOptions([&](TFormOption* f) {
    QTest::mouseClick(f->CheckBoxOFSolde, Qt::LeftButton);
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  ASSERT_TRUE(FormPlanning->AnnulerPlanning());
  delete FormPlanning;
  OuvreFiche(FormPlanning);
  Ouvrir();
  EXPECT_NE(OFNumero("OF-CLOS3"), nullptr);
}

// What the window writes is what the planning reads when it opens again: each key of section
// "Init" sets its own colour of the chart, and none another's.
TEST_F(Options, ChaqueCouleurEnregistreeColoreLePlanningALaProchaineOuverture) {
  using Lecture = TColor (TDBPlanningZephon::*)() const;
  const std::pair<const char*, Lecture> cas[] = {
      {"CouleurPasse", &TDBPlanningZephon::CouleurPasse},
      {"CouleurFutur", &TDBPlanningZephon::CouleurFutur},
      {"CouleurCadreOF", &TDBPlanningZephon::CouleurCadreOFs},
      {"CouleurLignePaire", &TDBPlanningZephon::CouleurLignePaire},
      {"CouleurLigneImpaire", &TDBPlanningZephon::CouleurLigneImpaire},
      {"CouleurSeparation", &TDBPlanningZephon::CouleurSeparation},
      {"CouleurPreparation", &TDBPlanningZephon::CouleurPreparation},
      {"CouleurFinalisation", &TDBPlanningZephon::CouleurFinalisation},
      {"CouleurEssai", &TDBPlanningZephon::CouleurEssai},
  };
  ASSERT_EQ(std::size(cas), std::size_t(TFormOption::NbCouleurs));
  const auto couleur = [](int i) { return RGBCouleur(10 * i + 1, 20 * i + 2, 30 + i); };
  ASSERT_TRUE(FormPlanning->AnnulerPlanning());
  AvecOptions([&](TFormOption* f) {
    for (int i = 0; i < TFormOption::NbCouleurs; ++i)
      Taper(f->EditCouleur(QLatin1String(cas[i].first)), QString::number(couleur(i)));
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  Ouvrir();
  for (int i = 0; i < TFormOption::NbCouleurs; ++i)
    EXPECT_EQ((Planning()->*cas[i].second)(), couleur(i)) << cas[i].first;
}

}  // namespace
