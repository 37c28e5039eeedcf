// The main window on its own: menus as the build offers them, the mode fixed by the setting,
// the settings written back, the shaded band, the picture's diagnostics, and its reactions
// to what the data module tells it (the workstation holding the planning right, a plan
// saved elsewhere, the backup announcement) with a real data module on an embedded database.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QToolBar>
#include <QToolButton>

#include "../data/dm5test.h"
#include "app/formapropos.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "appli.h"
#include "base/reponseurscripte.h"
#include "base/widgets/couleurs.h"
#include "forms/dbgestion2.h"
#include "forms/fenetres.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/modelejeu.h"
#include "fb/sourcedonnees.h"
#include "forms/dbgridplus.h"
#include "screens/formofs.h"
#include "dbplanning/dbplanningzephon.h"

namespace {

class Principale : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    Appli();
    TReglagesTemporaires::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), true);
  }
  void TearDown() override {
    delete FormAPropos;
    delete FormQuitter;
    delete FormPrincipale;
    FormPrincipale = nullptr;
    TReglagesTemporaires::TearDown();
  }
  TFormPrincipale* Montre() {
    FormPrincipale = new TFormPrincipale();
    FormPrincipale->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormPrincipale));
    return FormPrincipale;
  }
  // Opens a menu of the bar with the mouse and gives its entries' state as it pops up.
  static QMap<QString, bool> EntreesOuvertes(QMenu* xMenu) {
    QMenuBar* barre = FormPrincipale->menuBar();
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(xMenu->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([xMenu] { return xMenu->isVisible(); }, 3000));
    QMap<QString, bool> etat;
    for (QAction* a : xMenu->actions())
      if (!a->isSeparator()) etat.insert(a->text(), a->isEnabled());
    QTest::keyClick(xMenu, Qt::Key_Escape);
    return etat;
  }
};

TEST_F(Principale, MenusEtBoutons) {
  Montre();
  QStringList menus;
  for (QAction* a : FormPrincipale->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&Fichier", "&Configuration", "&Planning", "&Rapports", "&Outils",
                                "&Aide", "Fe&nêtre"}));
  // Sub-menus shown as their entries' captions, one level deep.
  const auto entrees = [](QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) {
        l << "-";
        continue;
      }
      l << a->text();
      if (a->menu())
        for (QAction* b : a->menu()->actions()) l << "  " + b->text();
    }
    return l;
  };
  EXPECT_EQ(entrees(FormPrincipale->MnuConfiguration),
            (QStringList{"D&ivers", "  &Etat du calendrier", "  &Jours particuliers",
                         "  Voir le calendrier", "  &Ateliers", "  E&quipes", "Personnels",
                         "  &Responsables", "  &Personnel", "&Articles", "&Clients"}));
  EXPECT_EQ(entrees(FormPrincipale->MnuPlanning),
            (QStringList{"&Gestion des OFs", "Gestion des &essais", "-", "&Afficher le planning"}));
  EXPECT_EQ(entrees(FormPrincipale->MnuOutils), (QStringList{"&Options", "-", "&Calculatrice"}));

  QStringList boutons;
  for (QAction* a : FormPrincipale->ToolBar->actions())
    if (!a->isSeparator()) boutons << a->text();
  EXPECT_EQ(boutons, (QStringList{"&Quitter", "&Gestion des OFs", "Gestion des &essais",
                                  "&Afficher le planning", "&A propos ..."}));
  EXPECT_TRUE(FormPrincipale->ToolBar->findChild<QToolButton*>("BtnOFs"));
  EXPECT_TRUE(FormPrincipale->ToolBar->findChild<QToolButton*>("BtnEssai"));
  // 103 x 62, wider only where this system's font would cut the caption.
  for (QToolButton* b : FormPrincipale->ToolBar->findChildren<QToolButton*>()) {
    if (!b->defaultAction() || b->defaultAction()->isSeparator()) continue;
    EXPECT_EQ(b->height(), TFormPrincipale::HauteurBouton);
    EXPECT_GE(b->width(), TFormPrincipale::LargeurBouton);
    EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8) << b->text().toStdString();
  }

  // The mode comes from the setting: both entries greyed once it is applied.
  const QMap<QString, bool> fichier = EntreesOuvertes(FormPrincipale->MnuFichier);
  EXPECT_EQ(fichier.value("Mode \"Plannification\""), false);
  EXPECT_EQ(fichier.value("Mode \"Verrouillé\""), false);
  EXPECT_TRUE(FormPrincipale->ActConfModePlannif->isChecked());
  EXPECT_EQ(fichier.value("&Quitter"), true);

  // The reports are announced but never offered, also after another menu was opened.
  EntreesOuvertes(FormPrincipale->MnuPlanning);
  const QMap<QString, bool> rapports = EntreesOuvertes(FormPrincipale->MnuRapports);
  EXPECT_EQ(rapports.size(), 12);
  EXPECT_EQ(rapports.keys(true), QStringList());

  // Without the planning shown there is nothing to arrange.
  const QMap<QString, bool> fenetre = EntreesOuvertes(FormPrincipale->MnuFenetre);
  EXPECT_EQ(fenetre.value("Réorganiser les fenêtres du planning (2 lignes)"), false);
  EXPECT_EQ(fenetre.value("Réorganiser les fenêtres du planning (3 lignes)"), false);
  EXPECT_EQ(fenetre.value("Légende"), false);
  EXPECT_EQ(fenetre.value("Verrouiller les fenêtres du planning"), true);
  EXPECT_EQ(EntreesOuvertes(FormPrincipale->MnuOutils).value("&Calculatrice"), true);
}

// Alt and a letter opens one menu, or picks one entry of an open menu: no two entries of the
// menu bar, nor of one menu, may share their letter.
TEST_F(Principale, LettresAltUniquesParMenu) {
  Montre();
  const auto lettre = [](const QString& texte) -> QChar {
    for (int i = 0; i + 1 < texte.size(); ++i) {
      if (texte[i] != QLatin1Char('&')) continue;
      if (texte[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      return texte[i + 1].toLower();
    }
    return {};
  };
  std::function<void(const QString&, const QList<QAction*>&)> verifier = [&](const QString& nom, const QList<QAction*>& actions) {
    QMap<QChar, QString> prises;
    for (QAction* a : actions) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QChar c = lettre(a->text());
      if (!c.isNull()) {
        EXPECT_FALSE(prises.contains(c)) << nom.toStdString() << ": \"" << a->text().toStdString() << "\" and \""
                                         << prises.value(c).toStdString() << "\" share Alt+" << QString(c).toStdString();
        prises.insert(c, a->text());
      }
      if (a->menu()) verifier(a->text(), a->menu()->actions());
    }
  };
  verifier(QStringLiteral("menu bar"), FormPrincipale->menuBar()->actions());
}

TEST_F(Principale, ModeVerrouilleLuEtReecritAvecLaCocheDesFenetres) {
  Reglages().EcritBooleen("Init", "ModeVerrouille", true);
  Reglages().EcritBooleen("Init", "VerrouillerEcranPlanning", false);
  Reglages().EcritBooleen("Init", "ModifAuto", false);
  Montre();
  EXPECT_TRUE(FormPrincipale->ModeVerrouille());
  EXPECT_TRUE(FormPrincipale->ActConfModeVerrouille->isChecked());
  EXPECT_FALSE(FormPrincipale->FenetresVerrouillees());
  EXPECT_FALSE(TDBGestion2::ModifAutoForcee);
  EXPECT_TRUE(Reglages().LitBooleen("PremierDemarrage", false));  // created for the planning
  // In locked mode the tools are not offered.
  EXPECT_EQ(EntreesOuvertes(FormPrincipale->MnuOutils).value("&Calculatrice"), false);

  // The user's click toggles the mark; the mode and the mark go back to the settings.
  QMenuBar* barre = FormPrincipale->menuBar();
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(FormPrincipale->MnuFenetre->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([] { return FormPrincipale->MnuFenetre->isVisible(); }, 3000));
  QTest::mouseClick(FormPrincipale->MnuFenetre, Qt::LeftButton, {},
                    FormPrincipale->MnuFenetre->actionGeometry(FormPrincipale->MnuVerrouiller).center());
  EXPECT_TRUE(FormPrincipale->FenetresVerrouillees());
  delete FormPrincipale;
  FormPrincipale = nullptr;
  EXPECT_TRUE(Reglages().LitBooleen("Init", "ModeVerrouille", false));
  EXPECT_TRUE(Reglages().LitBooleen("Init", "VerrouillerEcranPlanning", false));
  TDBGestion2::ModifAutoForcee = true;
}

// Between the buttons and the picture, one-pixel columns go from the buttons' colour to
// the panel's: column i of w takes start + (end - start) * i / w.
TEST_F(Principale, BandeDegradeeEntreLesBoutonsEtLImage) {
  Montre();
  QWidget* bandeau = FormPrincipale->centralWidget();
  const QImage image = bandeau->grab().toImage();
  const int iDebut = FormPrincipale->ToolBar->geometry().right() + 1;
  const int iFin = FormPrincipale->PanelAbout->x();
  ASSERT_GT(iFin - iDebut, 100);
  const QColor debut = FormPrincipale->ToolBar->palette().color(QPalette::Window);
  const QColor fin = VersQColor(TFormPrincipale::CouleurPanelAbout);
  const int w = iFin - iDebut;
  const int y = FormPrincipale->ToolBar->height() - 2;  // below the labels
  for (int i : {0, w / 3, w / 2, w - 1}) {
    const QColor attendu(debut.red() + (fin.red() - debut.red()) * i / w,
                         debut.green() + (fin.green() - debut.green()) * i / w,
                         debut.blue() + (fin.blue() - debut.blue()) * i / w);
    EXPECT_EQ(image.pixelColor(iDebut + i, y), attendu) << "column " << i;
  }
  EXPECT_EQ(FormPrincipale->PanelAbout->geometry().right(), bandeau->width() - 1);
  EXPECT_EQ(FormPrincipale->PanelAbout->width(), TFormPrincipale::LargeurPanelAbout);
  // The panel stays at the right edge when the window is narrowed.
  FormPrincipale->resize(900, FormPrincipale->height());
  QTest::qWait(20);
  EXPECT_EQ(FormPrincipale->PanelAbout->geometry().right(), bandeau->width() - 1);
}

TEST_F(Principale, ImageCtrlClicEtDoubleClic) {
  TReponseurScripte reponses;
  Montre();
  QWidget* image = FormPrincipale->Image1;
  QTest::mouseClick(image, Qt::LeftButton, Qt::ControlModifier, image->rect().center());
  EXPECT_EQ(reponses.Textes(), QStringList{"pas de transaction"});

  bool bAPropos = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormAPropos && FormAPropos->isVisible(); }, 3000));
    bAPropos = true;
    QTest::mouseClick(FormAPropos->BtnOK(), Qt::LeftButton);
  });
  QTest::mouseDClick(image, Qt::LeftButton, {}, image->rect().center());
  EXPECT_TRUE(bAPropos);

  FormPrincipale->ActConfPersonnel->trigger();
  EXPECT_EQ(reponses.Textes().last(), QStringLiteral("Pas implémenté dans cette version."));
}

// ---- With a data module ---------------------------------------------------------------------

class PrincipaleEtModule : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), true);
  }
  void TearDown() override {
    // The planning windows the first showing opened stand on this test's database.
    delete FormToolBar;
    delete FormAttente;
    delete FormPlanning;
    FormToolBar = nullptr;
    FormAttente = nullptr;
    FormPlanning = nullptr;
    FAutre.reset();
    FIci.reset();
    delete FormQuitter;
    delete FormPrincipale;
    FormPrincipale = nullptr;
    Dm5Test::TearDown();
  }
  // This workstation's module (the application's dm5) wired to the main window as the
  // start-up wires it, and another workstation's module on the same database.
  void Prepare() {
    const QString base = CopieBase();
    FAutre = Connecte(base, QStringLiteral("ATELIER-2"));
    FIci = Module(base, QStringLiteral("BUREAU-1"));
    FormPrincipale = new TFormPrincipale();
    FIci->OnMajPostePlanif = [] { FormPrincipale->MajPostePlanif(); };
    FIci->OnRechargerPlanning = [] { FormPrincipale->PlanningModifieAilleurs(); };
    FIci->OnFermerApplication = [] { FormPrincipale->DemandeFermetureForcee(); };
    FIci->dm5Create(nullptr);
    ASSERT_TRUE(FIci->EstConnecte());
    ASSERT_EQ(dm5, FIci.get());
    FormPrincipale->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormPrincipale));
  }
  std::unique_ptr<Tdm5> FIci, FAutre;
};

// The label names the workstation holding the right, unless it is this one or nobody.
TEST_F(PrincipaleEtModule, LibellePostePlanificateur) {
  Prepare();
  QLabel* libelle = FormPrincipale->LabelPostePlanif;
  EXPECT_FALSE(libelle->isVisible());

  struct Cas {
    const char* Quoi;
    Tdm5* Poste;
    Tdm5::TModePostePlanif Mode;
    bool bVisible;
  };
  const Cas cas[] = {
      {"l'autre prend le droit", FAutre.get(), Tdm5::mppPrendre, true},
      {"l'autre le rend", FAutre.get(), Tdm5::mppLiberer, false},
      {"ce poste le prend", FIci.get(), Tdm5::mppPrendre, false},
      {"ce poste le rend", FIci.get(), Tdm5::mppLiberer, false},
      {"l'autre le reprend", FAutre.get(), Tdm5::mppPrendre, true},
  };
  for (const Cas& c : cas) {
    c.Poste->GestionPostePlanif(true, c.Mode, false);
    // This workstation learns it by asking (the "SP_POSTE_PLANIFICATION" event does so).
    FIci->IBEventsEventAlert(QStringLiteral("SP_POSTE_PLANIFICATION"));
    EXPECT_EQ(libelle->isVisible(), c.bVisible) << c.Quoi;
    if (c.bVisible) {
      EXPECT_EQ(libelle->text(), QStringLiteral("Planification sur le poste ATELIER-2")) << c.Quoi;
      // Nothing clipped: the label lies inside the band, left of the picture.
      EXPECT_LE(libelle->geometry().right(), FormPrincipale->PanelAbout->x()) << c.Quoi;
    }
  }
}

// A plan saved elsewhere with no planning shown only beeps; the backup announcement
// closes without asking, after the windows have heard of it.
TEST_F(PrincipaleEtModule, EvenementsDeLaBase) {
  Prepare();
  QStringList entendus;
  FIci->OnDiffuserEvenement = [&](QObject*, const QString& e) { entendus << e; };
  FIci->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1);
  FReponses.Effacer();
  FIci->IBEventsEventAlert(QStringLiteral("SP_PLANNIFICATION"));
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_TRUE(FormPrincipale->isVisible());

  FIci->IBEventsEventAlert(QStringLiteral("SP_SAUVEGARDE"));
  EXPECT_TRUE(FormPrincipale->isVisible());  // after the event's delivery has ended
  EXPECT_TRUE(QTest::qWaitFor([] { return !FormPrincipale->isVisible(); }, 3000));
  EXPECT_EQ(FormQuitter, nullptr);  // not asked
  EXPECT_EQ(entendus, (QStringList{"SP_PLANNIFICATION", "SP_SAUVEGARDE"}));
  EXPECT_EQ(FReponses.NbBips(), 2);
}

// Every data screen opens from its menu entry, on the real database.
TEST_F(PrincipaleEtModule, ChaqueEntreeOuvreSonEcran) {
  Prepare();
  const struct {
    QAction* TFormPrincipale::*Action;
    const char* Classe;
  } cas[] = {
      {&TFormPrincipale::ActPlanOFs, "TFormOFs"},
      {&TFormPrincipale::ActPlanEssai, "TFormOFEssai"},
      {&TFormPrincipale::ActConfEtatCalendrier, "TFormEtatCalendrier"},
      {&TFormPrincipale::ActConfResponsable, "TFormResponsable"},
      {&TFormPrincipale::ActConfLignes, "TFormLigne"},
      {&TFormPrincipale::ActConfArticles, "TFormArticle"},
      {&TFormPrincipale::ActConfClients, "TFormClient"},
      {&TFormPrincipale::ActConfAteliers, "TFormAtelier"},
      {&TFormPrincipale::ActConfEquipes, "TFormEquipe"},
      {&TFormPrincipale::ActConfJourParticulier, "TFormJourParticulier"},
      {&TFormPrincipale::ActConfVisuCalendrier, "TFormVisuCalendrier"},
  };
  for (const auto& c : cas) {
    (FormPrincipale->*c.Action)->trigger();
    QWidget* ouverte = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()) == c.Classe) ouverte = w;
    ASSERT_TRUE(ouverte) << c.Classe;
    EXPECT_FALSE(ouverte->windowTitle().isEmpty()) << c.Classe;
    EXPECT_TRUE(ouverte->close()) << c.Classe;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  for (const QString& t : FReponses.Textes()) EXPECT_FALSE(t.startsWith("Erreur")) << t.toStdString();
}

// "&Options" shows the options window modally; closed, it is freed.
TEST_F(PrincipaleEtModule, OptionsModalesPuisLiberees) {
  Prepare();
  bool bVue = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return FormOption && FormOption->isVisible(); }, 5000));
    bVue = FormOption->windowTitle() == QStringLiteral("Options") && FormOption->isModal();
    QTest::mouseClick(FormOption->BtnAnnuler, Qt::LeftButton);
  });
  FormPrincipale->ActOutilOption->trigger();
  EXPECT_TRUE(bVue);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormOption, nullptr);
}

}  // namespace

// With the planning open on the demonstration plan, the orders screen's form shows, for
// every order, the start and end its list shows, or says that they are the planning's and
// not stored yet. Finished orders, which the planning no longer loads, keep their dates.
TEST_F(PrincipaleEtModule, DatesDuFormulaireCommeDansLaListe) {
  Prepare();
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return FormPlanning && FormPlanning->isVisible() && FormPlanning->DBPlanning1->Active(); }, 20000));
  FormPrincipale->ActPlanOFs->trigger();
  ASSERT_TRUE(FormOFs && FormOFs->isVisible());
  QApplication::setActiveWindow(FormOFs);
  QCoreApplication::processEvents();
  TFormOFs& f = *FormOFs;
  ASSERT_TRUE(f.DOF->Active());
  f.DOF->FetchAll();
  QAbstractItemModel* liste = f.Grille->model();
  int iTermines = 0, iNonEnregistres = 0;
  for (int r = 0; r < f.DOF->RecordCount(); ++r) {
    f.DOF->SetRecNo(r + 1);
    const QString numero = f.DOF->FieldByName("N_OF").AsString();
    const int iEtat = f.DOF->FieldByName("C_ETAT_OF").AsInteger();
    // The list's "Début OF" and "Fin OF", as dates.
    const auto date = [&](int iColonne) {
      const QVariant v = liste->index(r, f.Grille->IdColonne(iColonne)).data(TModeleJeu::RoleValeur);
      return v.isValid() ? DateHeure::FormatDateHeureSecondes(v.toDouble()) : QString();
    };
    ASSERT_EQ(f.Grille->TitreColonne(6), QString::fromUtf8("Début OF"));
    ASSERT_EQ(f.Grille->TitreColonne(7), "Fin OF");
    const QString dansLaListe = date(6) + " / " + date(7);
    const QString dansLeFormulaire = f.EditDebutOF->text() + " / " + f.EditFinOF->text();
    if (f.LabelHeuresNonEnregistrees->isVisibleTo(f.PageModif)) {
      ++iNonEnregistres;
      EXPECT_NE(dansLeFormulaire, dansLaListe) << numero.toStdString();
      EXPECT_FALSE(f.EditDebutOF->text().isEmpty()) << numero.toStdString();
    } else {
      EXPECT_EQ(dansLeFormulaire, dansLaListe) << numero.toStdString() << " state " << iEtat;
    }
    if (iEtat >= 5) {
      ++iTermines;
      EXPECT_FALSE(f.EditDebutOF->text().isEmpty()) << numero.toStdString();
    }
  }
  EXPECT_GT(iTermines, 0);
  // The chart carries the demonstration's orders over the lines' calendars: it has times of
  // its own for some of them, which validating the plan will store.
  EXPECT_GT(iNonEnregistres, 0);
  f.close();
}
