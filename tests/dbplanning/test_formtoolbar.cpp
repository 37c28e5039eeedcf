// The planning toolbar driven with the mouse: each control changes the chart, the display
// options come back after the window is made again, the refusals and questions say their
// texts.
#include "test_formtoolbar_base.h"
#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include "dbplanning/formoption.h"
#include "dbplanning/formtoolbar.h"
#include "planning/core/retard.h"
#include "planning/core/unof.h"

namespace {

using DateHeure::EncodeDate;
using DateHeure::EncodeDateHeure;

constexpr double kSeconde = 1.0 / 86400;

class ToolBar : public BaseFenetresPlanning {
 protected:
  void TearDown() override {
    delete FBarre;
    BaseFenetresPlanning::TearDown();
  }
  TFormToolBar* Creer() {
    delete FBarre;
    FBarre = new TFormToolBar;
    FBarre->SetPlanning(FChart);
    FBarre->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FBarre));
    return FBarre;
  }
  void Cliquer(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  TFormToolBar* FBarre = nullptr;
};

TEST_F(ToolBar, LesBoutonsACocherBasculentLeurPropriete) {
  Creer();
  struct Cas {
    const char* nom;
    QToolButton* TFormToolBar::*bouton;
    std::function<bool(TPlanning*)> propriete;
  };
  const Cas cas[] = {
      {"calendrier", &TFormToolBar::BtnCalendrier, [](TPlanning* p) { return p->AfficherCalendrier(); }},
      {"OF sur calendrier", &TFormToolBar::BtnOFSurCalendrier, [](TPlanning* p) { return p->OFSurCalendrier(); }},
      {"liaisons", &TFormToolBar::BtnLiaison, [](TPlanning* p) { return p->DessinerLiaison(); }},
      {"infos-bulles", &TFormToolBar::BtnInfoBulle, [](TPlanning* p) { return p->GestionInfoBulle(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QToolButton* b = FBarre->*c.bouton;
    const bool avant = c.propriete(FChart);
    EXPECT_EQ(b->isChecked(), avant);
    Cliquer(b);
    EXPECT_EQ(c.propriete(FChart), !avant);
    EXPECT_EQ(b->isChecked(), !avant);
    Cliquer(b);
    EXPECT_EQ(c.propriete(FChart), avant);
  }
}

TEST_F(ToolBar, ZoomEtEtatDesBoutons) {
  Creer();
  FChart->OnZoomPlanning = [this](TPlanning*, int z) { FBarre->MajBoutonsZoom(z); };
  EXPECT_FALSE(FBarre->BtnZoomNormal->isEnabled());
  EXPECT_FALSE(FBarre->BtnZoomMoins->isEnabled());
  Cliquer(FBarre->BtnZoomPlus);
  Cliquer(FBarre->BtnZoomPlus);
  EXPECT_EQ(FChart->Zoom(), 4);
  EXPECT_TRUE(FBarre->BtnZoomNormal->isEnabled());
  EXPECT_TRUE(FBarre->BtnZoomMoins->isEnabled());
  Cliquer(FBarre->BtnZoomMoins);
  EXPECT_EQ(FChart->Zoom(), 2);
  Cliquer(FBarre->BtnZoomNormal);
  EXPECT_EQ(FChart->Zoom(), 1);
  EXPECT_FALSE(FBarre->BtnZoomMoins->isEnabled());
  FBarre->MajBoutonsZoom(PlanningDim::ZoomMax);
  EXPECT_FALSE(FBarre->BtnZoomPlus->isEnabled());
}

TEST_F(ToolBar, HauteursDesLignes) {
  Creer();
  struct Cas {
    const char* libelle;
    bool bAuto;
    int mini;
  };
  const Cas cas[] = {{"Automatique", true, 26}, {"Toutes les lignes", true, 1},
                     {"1/4 hauteur", false, 18}, {"1/3 hauteur", false, 23},
                     {"1/2 hauteur", false, 27}, {"Normal", false, 30},
                     {"2/1 hauteur", false, 33}, {"3/1 hauteur", false, 37},
                     {"4/1 hauteur", false, 42}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.libelle);
    QAction* entree = Entree(FBarre->MenuHauteur, QString::fromUtf8(c.libelle));
    ASSERT_NE(entree, nullptr);
    CliquerEntree(FBarre->MenuHauteur, entree);
    EXPECT_EQ(FChart->HauteurLigneAuto(), c.bAuto);
    EXPECT_EQ(FChart->HauteurMiniLigne(), c.mini);
    EXPECT_TRUE(entree->isChecked());
  }
  // Empty lines: hidden, then the entry shows its check mark at the next pop-up.
  ASSERT_TRUE(FChart->AfficherLigneVide());
  CliquerEntree(FBarre->MenuHauteur, FBarre->MnuMasquerLignesVides);
  EXPECT_FALSE(FChart->AfficherLigneVide());
  FBarre->MenuHauteur->popup(QPoint(0, 0));
  EXPECT_TRUE(FBarre->MnuMasquerLignesVides->isChecked());
  FBarre->MenuHauteur->hide();
}

TEST_F(ToolBar, PeriodeLueDesReglages) {
  const TDateTime D = EncodeDate(2030, 1, 8);
  const double marge = TFormToolBar::MargePeriode;
  struct Cas {
    int periode;
    TDateTime debut, fin;
  };
  const Cas cas[] = {{2, D - marge, D + 7 + marge}, {3, D - marge, D + 1 + marge},
                     {5, D - marge, D + 3 + marge}, {8, D - marge, D + 6 + marge}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.periode);
    EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), c.periode);
    Creer();
    EXPECT_FALSE(FChart->PlageAuto());
    EXPECT_NEAR(FChart->PlageDebut(), c.debut, kSeconde / 10);
    EXPECT_NEAR(FChart->PlageFin(), c.fin, kSeconde / 10);
  }
  EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), 1);
  Creer();
  EXPECT_TRUE(FChart->PlageAuto());

  // Explicit dates: the last day shown to its last second.
  EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), -1);
  EcritDate(QStringLiteral("Init"), QStringLiteral("PeriodeDebut"), EncodeDate(2030, 3, 2));
  EcritDate(QStringLiteral("Init"), QStringLiteral("PeriodeFin"), EncodeDate(2030, 3, 12));
  Creer();
  EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeExplicite);
  EXPECT_FALSE(FChart->PlageAuto());
  EXPECT_NEAR(FChart->PlageDebut(), EncodeDate(2030, 3, 2), kSeconde / 10);
  EXPECT_NEAR(FChart->PlageFin(), EncodeDateHeure(2030, 3, 12, 23, 59) + 59 * kSeconde, kSeconde / 10);
}

// A store edited by hand (or by another version) holds a period the menu and the period
// window would refuse: the toolbar starts on the automatic period, with no message, and the
// chart paints without a box (a box opened inside a paint ran the event loop within it and
// the chart crashed at every start).
TEST_F(ToolBar, PeriodeEnregistreeRefuseeDonneLaPeriodeAutomatique) {
  struct Cas {
    const char* nom;
    int periode;
    const char* debut;
    const char* fin;
  };
  const Cas cas[] = {
      {"fin en l'an 1", -1, "01/01/2026", "01/01/0001"},
      {"de l'an 9999 à l'an 1", -1, "31/12/9999", "01/01/0001"},
      {"fin avant le début", -1, "12/03/2030", "10/03/2030"},
      {"de l'an 1 à l'an 9999", -1, "01/01/0001", "31/12/9999"},
      {"quinze ans", -1, "01/01/2030", "31/12/2044"},
      {"choix inconnu", 9999, "01/03/2030", "05/03/2030"},
      {"choix négatif inconnu", -7, "01/03/2030", "05/03/2030"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FReponses.Effacer();
    EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), c.periode);
    EcritTexte(QStringLiteral("Init"), QStringLiteral("PeriodeDebut"), QString::fromUtf8(c.debut));
    EcritTexte(QStringLiteral("Init"), QStringLiteral("PeriodeFin"), QString::fromUtf8(c.fin));
    Creer();
    EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeAuto);
    EXPECT_TRUE(FChart->PlageAuto());
    EXPECT_GT(FChart->PlageFin(), FChart->PlageDebut());
    const QImage image = FChart->grab().toImage();
    QApplication::processEvents();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(FReponses.Textes(), QStringList());
  }
  // A period within the rules is still the one stored.
  EcritEntier(QStringLiteral("Init"), QStringLiteral("Periode"), -1);
  EcritTexte(QStringLiteral("Init"), QStringLiteral("PeriodeDebut"), QStringLiteral("01/03/2030"));
  EcritTexte(QStringLiteral("Init"), QStringLiteral("PeriodeFin"), QStringLiteral("05/03/2030"));
  Creer();
  EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeExplicite);
  EXPECT_NEAR(FChart->PlageDebut(), EncodeDate(2030, 3, 1), kSeconde / 10);
}

TEST_F(ToolBar, MenuDesPeriodes) {
  Creer();
  CliquerEntree(FBarre->MnuPeriode, Entree(FBarre->MnuPeriode, QStringLiteral("Une semaine")));
  EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeSemaine);
  EXPECT_NEAR(FChart->PlageFin(), EncodeDate(2030, 1, 15) + TFormToolBar::MargePeriode, kSeconde / 10);

  // A day count is checked in the sub-menu and marks "X jour(s)".
  FBarre->MnuPeriode->popup(QPoint(0, 0));
  FBarre->MnuPeriode->hide();
  FBarre->AppliquerPeriode(4);
  FBarre->MnuPeriode->popup(QPoint(0, 0));
  EXPECT_TRUE(FBarre->MnuJours->menuAction()->isChecked());
  EXPECT_TRUE(Entree(FBarre->MnuJours, QStringLiteral("2 jours"))->isChecked());
  EXPECT_FALSE(Entree(FBarre->MnuPeriode, QStringLiteral("Une semaine"))->isChecked());
  FBarre->MnuPeriode->hide();
  // No period window in this build: its entry is not offered.
  EXPECT_FALSE(FBarre->MnuAutrePeriode->isVisible());
}

TEST_F(ToolBar, ReglagesRetrouvesApresRecreation) {
  Creer();
  Cliquer(FBarre->BtnCalendrier);       // off
  Cliquer(FBarre->BtnLiaison);          // on
  Cliquer(FBarre->BtnInfoBulle);        // off
  Cliquer(FBarre->BtnOFSurCalendrier);  // off
  CliquerEntree(FBarre->MenuHauteur, Entree(FBarre->MenuHauteur, QStringLiteral("2/1 hauteur")));
  CliquerEntree(FBarre->MnuPeriode, FBarre->MnuJours->menuAction());
  CliquerEntree(FBarre->MnuJours, Entree(FBarre->MnuJours, QStringLiteral("3 jours")));
  FBarre->MnuPeriode->hide();
  Cliquer(FBarre->BtnAffichageInf);
  CliquerEntree(FBarre->MnuAffichage, Entree(FBarre->MnuAffichage, QStringLiteral("Client")));
  CliquerEntree(FBarre->MnuTriAttente, Entree(FBarre->MnuTriAttente, QStringLiteral("Quantité")));
  FBarre->hide();

  // A fresh chart, a fresh toolbar: everything comes back from the settings.
  delete FChart;
  FChart = new TDBPlanningZephon;
  FChart->show();
  Creer();
  EXPECT_FALSE(FChart->AfficherCalendrier());
  EXPECT_TRUE(FChart->DessinerLiaison());
  EXPECT_FALSE(FChart->GestionInfoBulle());
  EXPECT_FALSE(FChart->OFSurCalendrier());
  EXPECT_FALSE(FBarre->BtnCalendrier->isChecked());
  EXPECT_EQ(FChart->HauteurMiniLigne(), 33);
  EXPECT_EQ(FBarre->ChoixPeriode(), 5);
  EXPECT_EQ(FChart->AffichageSurOFInf(), 5);
  EXPECT_EQ(FChart->TriAttente(), 2);
  EXPECT_FALSE(FBarre->BtnAnnulerAction->isEnabled());
}

TEST_F(ToolBar, HauteurInconnueLaisseLaHauteur) {
  EcritEntier(QStringLiteral("Init"), QStringLiteral("HauteurLigne"), 7);
  FChart->SetHauteurLigneAuto(false);
  FChart->SetHauteurMiniLigne(30);
  Creer();
  EXPECT_EQ(FChart->HauteurMiniLigne(), 30);
  EXPECT_FALSE(FChart->HauteurLigneAuto());
}

TEST_F(ToolBar, AnnulerLaDerniereAction) {
  Creer();
  FBarre->ActAnnulerAction->setEnabled(true);
  Cliquer(FBarre->BtnAnnulerAction);
  EXPECT_EQ(FReponses.Textes(), QStringList{QStringLiteral("Rien à annuler")});

  TUnOF* of = FChart->ListeOF().Attente().at(0)->GetOFReel();
  const int avant = NbAttente();
  FChart->PlanifierOF(of, FChart->LigneIndex(0)->Code, HorlogeTest());
  ASSERT_EQ(NbAttente(), avant - 1);
  // The chart asks before undoing; No keeps the move.
  FReponses.RepondreNon();
  Cliquer(FBarre->BtnAnnulerAction);
  EXPECT_EQ(NbAttente(), avant - 1);
  FReponses.RepondreOui();
  Cliquer(FBarre->BtnAnnulerAction);
  EXPECT_EQ(NbAttente(), avant);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention).size(), 1);
  EXPECT_EQ(FReponses.NbQuestionsImprevues(), 0);
}

TEST_F(ToolBar, RetasserDemandeConfirmation) {
  Creer();
  FReponses.RepondreNon();
  Cliquer(FBarre->BtnRetasser);
  EXPECT_EQ(FReponses.Textes(), QStringList{QStringLiteral("Retasser tous les OFs ?")});
  EXPECT_FALSE(FChart->PeutAnnuler());

  // Yes packs the lines as one step that can be undone.
  FReponses.RepondreOui();
  Cliquer(FBarre->BtnRetasser);
  EXPECT_TRUE(FChart->PeutAnnuler());
}

TEST_F(ToolBar, RaffraichissementAutomatique) {
  Creer();
  // Pressed over unsaved changes: the question, No releases the button.
  FChart->SetModifPlanning(true);
  FReponses.RepondreNon();
  Cliquer(FBarre->BtnHorloge);
  EXPECT_FALSE(FBarre->BtnHorloge->isChecked());
  EXPECT_FALSE(FChart->LectureSeule());
  ASSERT_EQ(FReponses.Textes().size(), 1);
  EXPECT_TRUE(FReponses.Textes()[0].startsWith(
      QStringLiteral("Attention : les modifications apportées au planning vont être perdues.\n\r")));

  // Without changes it goes read-only at once.
  FChart->SetModifPlanning(false);
  Cliquer(FBarre->BtnHorloge);
  EXPECT_TRUE(FChart->LectureSeule());

  // In locked mode it cannot be released.
  LiensPlanning.ModeVerrouille = [] { return true; };
  Cliquer(FBarre->BtnHorloge);
  EXPECT_TRUE(FBarre->BtnHorloge->isChecked());
  EXPECT_TRUE(FChart->LectureSeule());
  EXPECT_EQ(FReponses.Textes().last(),
            QStringLiteral("Impossible de sortir du mode \"Raffraichissement automatique\"\n\r"
                           "dans le mode \"verrouillé\""));
}

TEST_F(ToolBar, TextesDesBarresEtTriDeLAttente) {
  Creer();
  Cliquer(FBarre->BtnAffichageSup);
  EXPECT_EQ(FBarre->BordServi(), TFormToolBar::TBord::Superieur);
  ASSERT_EQ(FBarre->MnuAffichage->actions().size(), 6);
  // The entry of the edge's current value is checked.
  EXPECT_TRUE(FBarre->MnuAffichage->actions()[FChart->AffichageSurOFSup()]->isChecked());
  CliquerEntree(FBarre->MnuAffichage, Entree(FBarre->MnuAffichage, QStringLiteral("N° d'avis")));
  EXPECT_EQ(FChart->AffichageSurOFSup(), 2);
  const int inf = FChart->AffichageSurOFInf();

  Cliquer(FBarre->BtnAffichageInf);
  EXPECT_EQ(FBarre->BordServi(), TFormToolBar::TBord::Inferieur);
  CliquerEntree(FBarre->MnuAffichage, Entree(FBarre->MnuAffichage, QStringLiteral("Référence article")));
  EXPECT_EQ(FChart->AffichageSurOFInf(), 3);
  EXPECT_NE(inf, 3);
  EXPECT_EQ(FChart->AffichageSurOFSup(), 2);

  CliquerEntree(FBarre->MnuTriAttente, Entree(FBarre->MnuTriAttente, QStringLiteral("Réf. produit")));
  EXPECT_EQ(FChart->TriAttente(), 1);
}

TEST_F(ToolBar, MenuDeRecherche) {
  Creer();
  CliquerEntree(FBarre->MenuChercher, Entree(FBarre->MenuChercher, QStringLiteral("OF en retard")));
  EXPECT_TRUE(FChart->GriserAutresOF());
  EXPECT_EQ(FChart->CritereRecherche1(), 1);
  CliquerEntree(FBarre->MenuChercher, Entree(FBarre->MenuChercher, QStringLiteral("&Tous les OF")));
  EXPECT_EQ(FChart->CritereRecherche1(), 0);

  // The search window does not exist in this build: no entry leads to it.
  FBarre->MenuChercher->popup(QPoint(0, 0));
  EXPECT_FALSE(FBarre->MnuRechercheAvancee->isVisible());
  FBarre->MenuChercher->hide();
  int ouvertures = 0;
  FBarre->OnRechercheAvancee = [&ouvertures] { ++ouvertures; };
  CliquerEntree(FBarre->MenuChercher, FBarre->MnuRechercheAvancee);
  EXPECT_EQ(ouvertures, 1);
}

TEST_F(ToolBar, DispositionSurDeuxOuTroisRangees) {
  Creer();
  FBarre->PositionnerOutils(false);
  EXPECT_EQ(FBarre->ToolZoom->y(), 0);
  EXPECT_EQ(FBarre->ToolSortie->y(), FBarre->ToolOutil->y());
  FBarre->PositionnerOutils(true);
  EXPECT_EQ(FBarre->ToolZoom->x(), 0);
  EXPECT_GT(FBarre->ToolZoom->y(), FBarre->ToolOutil->y());
  EXPECT_EQ(FBarre->ToolSortie->y(), FBarre->ToolZoom->y());
  // Nothing overlaps, nothing leaves the window.
  const QList<QToolBar*> outils = {FBarre->ToolRecherche, FBarre->ToolZoom, FBarre->ToolAffichage,
                                   FBarre->ToolOutil, FBarre->ToolSortie};
  for (QToolBar* a : outils) {
    EXPECT_TRUE(FBarre->rect().contains(a->geometry())) << a->objectName().toStdString();
    for (QToolBar* b : outils) {
      if (a == b) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " " << a->x() << "," << a->y() << " " << a->width()
            << "x" << a->height() << " / " << b->objectName().toStdString() << " " << b->x() << ","
            << b->y() << " " << b->width() << "x" << b->height();
    }
  }
  FBarre->hide();
  EXPECT_EQ(LitEntier(QStringLiteral("Init"), QStringLiteral("PositionOutil"), 0), 1);
}

}  // namespace

namespace {

class ToolBarRetards : public ToolBar {
 protected:
  // Lets the queued notices of the chart reach the toolbar.
  template <class F>
  static void Attendre(F condition) {
    for (int i = 0; i < 100 && !condition(); ++i) QTest::qWait(10);
  }
  // Only the orders named late: every other one has no due date.
  void SeulsEnRetard(std::initializer_list<std::pair<TUnOF*, double>> retards) {
    for (TBaseOF* item : FChart->ListeOF().Items())
      if (item->IsOFReel()) item->GetOFReel()->DateAuPlusTard = DateHeure::SansLimite;
    for (auto [of, jours] : retards) of->DateAuPlusTard = of->FinOF() - jours;
  }
  TUnOF* OF(int iLigne, int iRang) const {
    return FChart->OFLigne(FChart->LigneIndex(iLigne)->Code, iRang)->GetOFReel();
  }
  static void CliquerLigne(QTreeWidget* liste, int iLigne) {
    const QRect r = liste->visualItemRect(liste->topLevelItem(iLigne));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
  }
};

// Two late orders: the button counts them, its list shows the latest first with its line,
// due date, planned end and delay in working hours, and the one clicked is centred.
TEST_F(ToolBarRetards, CompteListeEtCentrage) {
  TUnOF* tres = OF(3, 4);
  TUnOF* peu = OF(0, 0);
  SeulsEnRetard({{tres, 0.5}, {peu, 1.0 / 48}});
  FChart->SetZoom(16);
  Creer();
  EXPECT_EQ(FBarre->BtnOFRetard->text(), QStringLiteral("2"));
  EXPECT_TRUE(FBarre->BtnOFRetard->isEnabled());

  Cliquer(FBarre->BtnOFRetard);
  TListeOFRetard* liste = FBarre->ListeOFRetard();
  ASSERT_TRUE(liste);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
  QTreeWidget* arbre = liste->Liste();
  ASSERT_EQ(arbre->topLevelItemCount(), 2);
  struct Ligne {
    TUnOF* of;
    int rang;
  };
  for (const Ligne& l : {Ligne{tres, 0}, Ligne{peu, 1}}) {
    QTreeWidgetItem* item = arbre->topLevelItem(l.rang);
    QString nomLigne;
    FChart->LibelleLigne(l.of->CodeLigne, nomLigne);
    EXPECT_EQ(item->text(TListeOFRetard::colNumero), l.of->NumeroOF);
    EXPECT_EQ(item->text(TListeOFRetard::colLigne), nomLigne);
    EXPECT_EQ(item->text(TListeOFRetard::colDelai), DateHeure::FormatDateHeure(l.of->DateAuPlusTard));
    EXPECT_EQ(item->text(TListeOFRetard::colFin), DateHeure::FormatDateHeure(l.of->FinOF()));
    const double heures = Retard::HeuresDeRetard(*FChart, *l.of);
    EXPECT_GT(heures, 0);
    EXPECT_EQ(item->text(TListeOFRetard::colRetard),
              QLocale(QLocale::French, QLocale::France).toString(heures, 'f', 1));
  }
  EXPECT_EQ(arbre->topLevelItem(1)->text(TListeOFRetard::colRetard), QStringLiteral("0,5"))
      << "half an hour, French decimal comma";

  // The order of the last line, far in the plan: the chart moves to show it in the middle.
  FChart->SetPosScrollBarHor(0);
  ASSERT_GT(tres->DebutOF(), FChart->FinAffiche()) << "out of view before the click";
  CliquerLigne(arbre, 0);
  Attendre([&] { return !FBarre->ListeOFRetard(); });
  EXPECT_FALSE(FBarre->ListeOFRetard()) << "the list closes";
  const double milieu = (FChart->DebutAffiche() + FChart->FinAffiche()) / 2;
  EXPECT_NEAR(milieu, (tres->DebutOF() + tres->FinOF()) / 2, FChart->dtPlage() / 50);
}

// The count follows the plan: an order planned after its due date counts at once, one made
// on time again leaves the count; without late orders the button has nothing to show.
TEST_F(ToolBarRetards, CompteSuitLePlan) {
  SeulsEnRetard({});
  Creer();
  EXPECT_EQ(FBarre->BtnOFRetard->text(), QStringLiteral("0"));
  EXPECT_FALSE(FBarre->BtnOFRetard->isEnabled());
  EXPECT_EQ(FBarre->BtnOFRetard->toolTip(), QStringLiteral("Aucun OF en retard"));

  TUnOF* of = FChart->ListeOF().Attente().at(0)->GetOFReel();
  of->DateAuPlusTard = HorlogeTest();
  FChart->PlanifierOF(of, FChart->LigneIndex(1)->Code, HorlogeTest() + 3);
  Attendre([&] { return FBarre->NbOFRetard() == 1; });
  EXPECT_EQ(FBarre->BtnOFRetard->text(), QStringLiteral("1"));
  EXPECT_TRUE(FBarre->BtnOFRetard->isEnabled());

  of->DateAuPlusTard = DateHeure::SansLimite;
  FChart->PlanifierOF(of, FChart->LigneIndex(1)->Code, HorlogeTest() + 4);
  Attendre([&] { return FBarre->NbOFRetard() == 0; });
  EXPECT_EQ(FBarre->BtnOFRetard->text(), QStringLiteral("0"));
}

// Week numbers from the toolbar button, kept in the settings: a new chart and a new toolbar,
// after the store is read again from its file, show them again.
TEST_F(ToolBar, NumerosDeSemaineRetenus) {
  Creer();
  EXPECT_FALSE(FChart->InfoSemaine()) << "off by default";
  EXPECT_FALSE(FBarre->BtnInfoSemaine->isChecked());
  Cliquer(FBarre->BtnInfoSemaine);
  EXPECT_TRUE(FChart->InfoSemaine());
  FBarre->hide();

  Reglages().ChangeFichier(FFichier);
  Reglages().OuvreLocalisation(QStringLiteral("VestrelleTest"), false);
  delete FChart;
  FChart = new TDBPlanningZephon;
  FChart->show();
  Creer();
  EXPECT_TRUE(FChart->InfoSemaine());
  EXPECT_TRUE(FBarre->BtnInfoSemaine->isChecked());
}

}  // namespace

namespace {

// The options window's display boxes on a chart in memory: applied to the chart and to the
// toolbar's week-number button, and found again after the store is read again.
TEST_F(ToolBar, OptionsDAffichageAppliqueesEtRetenues) {
  FormToolBar = Creer();
  auto ouvrir = [this] {
    auto* f = new TFormOption;
    f->SetPlanning(FChart);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    return QPointer<TFormOption>(f);
  };
  QPointer<TFormOption> f = ouvrir();
  QCheckBox* tempsFerme = f->findChild<QCheckBox*>(QStringLiteral("CheckBoxTempsFerme"));
  QCheckBox* semaine = f->findChild<QCheckBox*>(QStringLiteral("CheckBoxInfoSemaine"));
  ASSERT_TRUE(tempsFerme && semaine);
  EXPECT_EQ(tempsFerme->text(), QStringLiteral("Afficher les périodes fermées dans les OF"));
  EXPECT_TRUE(tempsFerme->isChecked()) << "on by default";
  EXPECT_FALSE(semaine->isChecked()) << "off by default";
  QTest::mouseClick(tempsFerme, Qt::LeftButton);
  QTest::mouseClick(semaine, Qt::LeftButton);
  ASSERT_TRUE(f->BtnValider->isEnabled());
  QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f) << "closed and freed";
  EXPECT_FALSE(FChart->TempsFermeDansOF());
  EXPECT_TRUE(FChart->InfoSemaine());
  EXPECT_TRUE(FBarre->BtnInfoSemaine->isChecked()) << "the toolbar follows";

  Reglages().ChangeFichier(FFichier);
  Reglages().OuvreLocalisation(QStringLiteral("VestrelleTest"), false);
  EXPECT_FALSE(LitBooleen(QStringLiteral("Init"), QStringLiteral("TempsFermeDansOF"), true));
  EXPECT_TRUE(LitBooleen(QStringLiteral("Init"), QStringLiteral("InfoSemaine"), false));
  f = ouvrir();
  EXPECT_FALSE(f->CasesAffichage[0]->isChecked());
  EXPECT_TRUE(f->CasesAffichage[1]->isChecked());
  QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
