/*
 * Runs the application's main window as a fixed-height strip across the top of the work area,
 * holding the menus, a toolbar of large buttons, a shaded band with two red status labels and a
 * picture panel. The constructor builds the actions first, then the menus and toolbar that reuse
 * them, then applies the saved lock mode while FEnCreation still lets ActConfModePlannifExecute
 * accept the planning mode. On the first show the strip is fitted to the work area and, once the
 * event loop runs, events are recorded and the planning is opened. The window also lays out the
 * planning, waiting-list and toolbar windows below itself. It records in FBordsPlaces the frame
 * margins it placed each one with and lays them out again when the window manager changes a frame.
 * Closing asks for confirmation, closes the other visible top-level windows and ends the event
 * loop, while a forced close arrives as a posted event and skips the question.
 */
#include "app/formprincipale.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/constantes.h"
#include "app/formapropos.h"
#include "app/formquitter.h"
#include "app/liensecrans.h"
#include "app/logo.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "base/widgets/couleurs.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formlegende.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "dbplanning/tableauplanning.h"
#include "fb/connexion.h"
#include "fb/transaction.h"
#include "forms/dbgestion2.h"
#include "forms/fenetres.h"
#include "report/tableur.h"
#include "screens/formarticle.h"
#include "screens/formatelier.h"
#include "screens/formclient.h"
#include "screens/formequipe.h"
#include "screens/formetatcalendrier.h"
#include "screens/formjourparticulier.h"
#include "screens/formligne.h"
#include "screens/formofessai.h"
#include "screens/formofs.h"
#include "screens/formresponsable.h"
#include "screens/formvisucalendrier.h"

TFormPrincipale* FormPrincipale = nullptr;

namespace {

// The calculators a Linux desktop usually has, the first one found is started.
const QStringList Calculatrices = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                   QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                   QStringLiteral("xcalc")};

// The type is QEvent::User offset by the class constant, and both DemandeFermetureForcee and
// customEvent go through this function, so the posted event and the test for it always agree.
QEvent::Type TypeFermetureForcee() {
  return static_cast<QEvent::Type>(QEvent::User + TFormPrincipale::EvenementFermetureForcee);
}

// The action is a child of xProprietaire, so Qt deletes it with its owner. The hint serves as both
// tooltip and status-bar text, and the object name lets the action be found with findChild.
QAction* NouvelleAction(QObject* xProprietaire, const char* nom, const QString& chCaption,
                        const QString& chHint) {
  auto* a = new QAction(chCaption, xProprietaire);
  a->setObjectName(QString::fromLatin1(nom));
  a->setToolTip(chHint);
  a->setStatusTip(chHint);
  return a;
}

// Registers the application resources before each lookup, so an icon can be built at any point in
// start-up. It reads the SVG of that name under :/app at the toolbar's button size.
QIcon IconeApp(const QString& chNom) {
  InitialiseRessourcesApp();
  QIcon icone;
  icone.addFile(QStringLiteral(":/app/%1.svg").arg(chNom),
                QSize(TFormPrincipale::TailleImageBouton, TFormPrincipale::TailleImageBouton));
  return icone;
}

}  // namespace

// The area under the menus: the large buttons at the left, the picture panel at the right
// edge and, between them, a band shaded from the buttons' colour to the panel's that carries
// the two red labels.
class TBandeauPrincipal : public QWidget {
 public:
  explicit TBandeauPrincipal(QWidget* xParent) : QWidget(xParent) {}

  // Set by CreeBandeau together with Panel; Degrade, Dispose and paintEvent read both.
  QToolBar* Outils = nullptr;
  QWidget* Panel = nullptr;
  // Labels in the order they are stacked. A hidden label still takes its slot in Dispose, so each
  // label keeps a fixed row.
  QList<QLabel*> Etiquettes;

  // Column i of a band w wide takes start + (end - start) * i / w of each component.
  static QColor CouleurColonne(const QColor& debut, const QColor& fin, int i, int w) {
    // A zero-width band would divide by zero, so it takes the start colour. Otherwise, with red
    // going from 0 to 200 over w = 200, column 50 gets 0 + 200 * 50 / 200 = 50, using integer
    // division.
    if (w <= 0) return debut;
    const auto melange = [i, w](int a, int b) { return a + (b - a) * i / w; };
    return QColor(melange(debut.red(), fin.red()), melange(debut.green(), fin.green()),
                  melange(debut.blue(), fin.blue()));
  }

  // Runs from the pixel right of the toolbar to the left edge of the panel. When the panel
  // overlaps the toolbar on a narrow window the width is clamped to 0, not made negative. The
  // height is the toolbar's, which Dispose stretches to the band's.
  QRect Degrade() const {
    const int iGauche = Outils->geometry().right() + 1;
    return QRect(iGauche, 0, std::max(0, Panel->x() - iGauche), Outils->height());
  }

 protected:
  // The toolbar, panel and labels are placed by hand rather than by a layout, so every resize
  // places them again.
  void resizeEvent(QResizeEvent*) override { Dispose(); }

  // Draws one vertical line per pixel column. The loop runs to the width inclusive, so the last
  // column gets exactly the panel colour, and a zero-width band still gets one column in the
  // toolbar's colour.
  void paintEvent(QPaintEvent*) override {
    const QRect bande = Degrade();
    const QColor debut = Outils->palette().color(QPalette::Window);
    const QColor fin = Panel->palette().color(QPalette::Window);
    QPainter p(this);
    for (int i = 0; i <= bande.width(); ++i) {
      p.setPen(CouleurColonne(debut, fin, i, bande.width()));
      p.drawLine(bande.left() + i, bande.top(), bande.left() + i, bande.bottom());
    }
  }

 public:
  // A floor for the wrap width, so a crowded band never gives a label a zero or negative width.
  static constexpr int MinLargeurEtiquette = 40;

  void Dispose() {
    const QSize tailleOutils = Outils->sizeHint();
    // The toolbar keeps its preferred width but is stretched to the band's height, so its
    // background fills the strip under the menus.
    Outils->setGeometry(0, 0, tailleOutils.width(), std::max(tailleOutils.height(), height()));
    Panel->setGeometry(width() - TFormPrincipale::LargeurPanelAbout, 0,
                       TFormPrincipale::LargeurPanelAbout, height());
    // The labels one under the other, from the top of the band; one too long for the room
    // left of the picture (a narrow screen, a long workstation name) goes over two lines.
    const int x = Outils->geometry().right() + 16;
    // Example: with the toolbar's right edge at 399 the labels start at x = 415, and a panel
    // starting at 1000 leaves 1000 - 8 - 415 = 577 px.
    const int iPlace = std::max(MinLargeurEtiquette, Panel->x() - 8 - x);
    int y = 8;
    for (QLabel* l : Etiquettes) {
      // Wrapping is switched off before adjustSize so the one-line width is measured. A label
      // wrapped by an earlier pass would otherwise keep its narrow size after the text gets
      // shorter.
      l->setWordWrap(false);
      l->adjustSize();
      if (l->width() > iPlace) {
        l->setWordWrap(true);
        l->resize(iPlace, l->heightForWidth(iPlace));
      }
      l->move(x, y);
      // Each label takes its row plus a 6 px gap, whether it is shown or not.
      y += l->height() + 6;
    }
    // The gradient depends on where the toolbar and panel now stand, so the band is repainted.
    update();
  }
};

// Sets up the strip's size, actions, menus, band, saved modes and planning links. The steps depend
// on one another in order, because the menus and the band use the actions, and the modes use the
// menus.
TFormPrincipale::TFormPrincipale(QWidget* xParent) : QMainWindow(xParent) {
  setObjectName(QStringLiteral("FormPrincipale"));
  setWindowTitle(Application::TitreComplet());
  // A strip even when maximised.
  setMinimumHeight(HauteurBande);
  // With the minimum and maximum heights equal, the height is fixed, whatever the window system's
  // maximise does.
  setMaximumHeight(HauteurBande);
  // primaryScreen can be null when no screen is known, and the window then keeps its default
  // place. PlaceBande refines this place to the work area on the first show.
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    setGeometry(0, 0, ecran->geometry().width(), HauteurBande);
  FFermetureForcee = false;
  // Created here, read by the planning window on its first display.
  ReglagesBase::PremierDemarrage.Lit();

  CreeActions();
  CreeMenus();
  CreeBandeau();

  // Triggering the action runs the mode handler while the window is still being created, which is
  // the only time the planning mode is accepted.
  AppliqueMode(ReglagesInit::ModeVerrouille.Lit());
  TDBGestion2::ModifAutoForcee = ReglagesInit::ModifAuto.Lit();
  // setChecked does not emit triggered, so restoring the mark here does not run
  // AppliqueVerrouFenetres. The lock reaches the planning windows when they are laid out.
  MnuVerrouiller->setChecked(ReglagesInit::VerrouillerEcranPlanning.Lit());
  DesactiveRapports();
  // The mode comes from the setting only: it is fixed once applied.
  ActConfModePlannif->setEnabled(false);
  ActConfModeVerrouille->setEnabled(false);
  // The destructor clears this registration only if it still points at this window.
  SetFenetrePrincipale(this);
  InscritLiensPlanning();
}

// Does nothing unless the planning window is shown, the same test that enables the menu entry. An
// empty file name ends the export without writing anything. Only EErreur is caught and shown; any
// other exception propagates to the caller.
void TFormPrincipale::ExporterPlanningTableur() {
  if (!FormPlanning || !FormPlanning->isVisible()) return;
  const QString chFichier = DemandeFichierTableur(this, QStringLiteral("Exporter le planning vers un tableur"));
  if (chFichier.isEmpty()) return;
  try {
    EcritTableur(TableauPlanning(*FormPlanning->DBPlanning1), chFichier);
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
  }
}

// Saves the mode and the window lock for the next start. It then clears every callback that
// captured this window, so the planning and data screens can no longer call into it once it is
// destroyed.
TFormPrincipale::~TFormPrincipale() {
  ReglagesInit::ModeVerrouille.Ecrit(FModeVerrouille);
  ReglagesInit::VerrouillerEcranPlanning.Ecrit(FenetresVerrouillees());
  if (FenetrePrincipale() == this) SetFenetrePrincipale(nullptr);
  LiensPlanning.AfficherPlanningModifie = nullptr;
  LiensPlanning.FenetresVerrouillees = nullptr;
  LiensPlanning.ModeVerrouille = nullptr;
  LiensPlanning.ArrangerFenetres = nullptr;
  DesinscritLiensEcrans();
}

// What the planning windows ask of this one.
void TFormPrincipale::InscritLiensPlanning() {
  // The lambdas capture this and stay valid until the destructor resets them. When a planning
  // window asks for an arrangement, it always gets the two-line layout.
  LiensPlanning.AfficherPlanningModifie = [this](bool bVisible) { MajPlanningModifie(bVisible); };
  LiensPlanning.FenetresVerrouillees = [this] { return FenetresVerrouillees(); };
  LiensPlanning.ModeVerrouille = [this] { return FModeVerrouille; };
  LiensPlanning.ArrangerFenetres = [this] { MnuFenReorganiserClick(dpDeuxLignes); };
  InscritLiensEcrans([this] { return FModeVerrouille; });
}

void TFormPrincipale::CreeActions() {
  ActQuitter = NouvelleAction(this, "ActQuitter", QStringLiteral("&Quitter"),
                              QStringLiteral("Quitter le logiciel"));
  ActQuitter->setIcon(IconeApp(QStringLiteral("QUITTER")));
  // Closing goes through closeEvent, so the Quit action asks for confirmation like the window's
  // own close button.
  connect(ActQuitter, &QAction::triggered, this, &QWidget::close);

  ActExporterPlanning = NouvelleAction(this, "ActExporterPlanning", QStringLiteral("&Exporter le planning vers un tableur..."),
                                       QStringLiteral("Enregistrer les OF du planning affiché dans un classeur (.xlsx) ou un fichier .csv"));
  connect(ActExporterPlanning, &QAction::triggered, this, &TFormPrincipale::ExporterPlanningTableur);

  ActPlanPlanning = NouvelleAction(this, "ActPlanPlanning", QStringLiteral("&Afficher le planning"),
                                   QStringLiteral("Affichage du planning"));
  ActPlanPlanning->setIcon(IconeApp(QStringLiteral("PLANNING")));
  connect(ActPlanPlanning, &QAction::triggered, this, &TFormPrincipale::ActPlanPlanningExecute);

  ActOutilCalculatrice = NouvelleAction(this, "ActOutilCalculatrice", QStringLiteral("&Calculatrice"),
                                        QStringLiteral("Calculatrice"));
  connect(ActOutilCalculatrice, &QAction::triggered, this, &TFormPrincipale::ActOutilCalculatriceExecute);

  ActAideAbout = NouvelleAction(this, "ActAideAbout", QStringLiteral("&A propos ..."),
                                QStringLiteral("A propos du logiciel"));
  ActAideAbout->setIcon(IconeApp(QStringLiteral("APROPOS")));
  // AfficheFicheModale receives FormAPropos by name, so the About window is created on demand.
  connect(ActAideAbout, &QAction::triggered, this, [this] { AfficheFicheModale(FormAPropos, this); });

  ActConfModePlannif = NouvelleAction(
      this, "ActConfModePlannif", QStringLiteral("Mode \"Plannification\""),
      QStringLiteral("Activer le mode \"plannification\" : les OFs \npeuvent être plannifiés, édités, etc."));
  ActConfModeVerrouille = NouvelleAction(
      this, "ActConfModeVerrouille", QStringLiteral("Mode \"Verrouillé\""),
      QStringLiteral("Activer le mode \"verrouillé\" : les OFs \nne peuvent pas être plannifiés, édités, etc."));
  // A QActionGroup is exclusive by default, so checking one mode unchecks the other.
  auto* modes = new QActionGroup(this);
  for (QAction* a : {ActConfModePlannif, ActConfModeVerrouille}) {
    a->setCheckable(true);
    modes->addAction(a);
  }
  connect(ActConfModePlannif, &QAction::triggered, this, &TFormPrincipale::ActConfModePlannifExecute);
  connect(ActConfModeVerrouille, &QAction::triggered, this, &TFormPrincipale::ActConfModeVerrouilleExecute);

  // The screen actions must exist before CreeMenus and CreeBandeau, which add them to menus and
  // the toolbar.
  CreeActionsEcrans();

  ActOutilOption = NouvelleAction(this, "ActOutilOption", QStringLiteral("&Options"),
                                  QStringLiteral("Option du logiciel"));
  // The options window is shown modally and frees itself when it closes.
  connect(ActOutilOption, &QAction::triggered, this, [this] { AfficherOptions(this); });

  // In no menu: the shortcut of a screen that was never written.
  ActConfPersonnel = NouvelleAction(this, "ActConfPersonnel", QStringLiteral("&Personnel"),
                                    QStringLiteral("Configuration du personnel"));
  connect(ActConfPersonnel, &QAction::triggered, this,
          [] { MsgAttention(QStringLiteral("Pas implémenté dans cette version.")); });
}

// Creates the actions that open data screens from one table. Each entry holds a reference to the
// member pointer it fills, so the loop assigns ActPlanOFs, ActConfLignes and the other members
// directly.
void TFormPrincipale::CreeActionsEcrans() {
  struct TActionEcran {
    QAction*& Action;
    const char* Nom;
    QString Caption;
    QString Hint;
    std::function<void()> Ouvrir;
  };
  const TActionEcran ecrans[] = {
      {ActPlanOFs, "ActPlanOFs", QStringLiteral("&Gestion des OFs"),
       QStringLiteral("Gestion des OFs visibles dans le planning"), [] { OuvreFormOFs(); }},
      {ActPlanEssai, "ActPlanEssai", QStringLiteral("Gestion des &essais"),
       QStringLiteral("Gestion des essais visibles dans le planning"), [] { OuvreFormOFEssai(); }},
      {ActConfEtatCalendrier, "ActConfEtatCalendrier", QStringLiteral("&Etat du calendrier"),
       QStringLiteral("Etat du calendrier"), [] { OuvreFormEtatCalendrier(); }},
      {ActConfResponsable, "ActConfResponsable", QStringLiteral("&Responsables"),
       QStringLiteral("Configuration des responsables"), [] { OuvreFormResponsable(); }},
      {ActConfLignes, "ActConfLignes", QStringLiteral("&Personnel"),
       QStringLiteral("Configuration du personnel"), [] { OuvreFormLigne(); }},
      {ActConfArticles, "ActConfArticles", QStringLiteral("&Articles"),
       QStringLiteral("Configuration des articles"), [] { OuvreFormArticle(); }},
      {ActConfClients, "ActConfClients", QStringLiteral("&Clients"),
       QStringLiteral("Configuration des clients"), [] { OuvreFormClient(); }},
      {ActConfAteliers, "ActConfAteliers", QStringLiteral("&Ateliers"),
       QStringLiteral("Configuration des ateliers"), [] { OuvreFormAtelier(); }},
      {ActConfEquipes, "ActConfEquipes", QStringLiteral("E&quipes"),
       QStringLiteral("Configuration des équipes"), [] { OuvreFormEquipe(); }},
      {ActConfJourParticulier, "ActConfJourParticulier", QStringLiteral("&Jours particuliers"),
       QStringLiteral("Jours particuliers"), [] { OuvreFormJourParticulier(); }},
      {ActConfVisuCalendrier, "ActConfVisuCalendrier", QStringLiteral("Voir le calendrier"),
       QStringLiteral("Calendrier des équipes semaine par semaine"),
       [] { OuvreFormVisuCalendrier(); }},
  };
  for (const TActionEcran& e : ecrans) {
    // Fills the member named in the table through the reference.
    e.Action = NouvelleAction(this, e.Nom, e.Caption, e.Hint);
    // A screen that cannot be opened has told why; the main window goes on.
    connect(e.Action, &QAction::triggered, this,
            [ouvrir = e.Ouvrir, nom = QString::fromLatin1(e.Nom)] { EtapeProtegee(nom, ouvrir); });
  }
  // Only these two screen actions get icons, because they are the only screen actions put on the
  // toolbar.
  ActPlanOFs->setIcon(IconeApp(QStringLiteral("OFS")));
  ActPlanEssai->setIcon(IconeApp(QStringLiteral("ESSAI")));
}

void TFormPrincipale::CreeMenus() {
  MnuFichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
  MnuFichier->setObjectName(QStringLiteral("MnuFichier"));
  MnuFichier->addAction(ActConfModePlannif);
  MnuFichier->addAction(ActConfModeVerrouille);
  MnuFichier->addSeparator();
  MnuFichier->addAction(ActExporterPlanning);
  MnuFichier->addSeparator();
  MnuFichier->addAction(ActQuitter);
  // Enabled only while the planning window is shown, so ExporterPlanningTableur's own test
  // normally passes. The state is computed each time the menu opens rather than tracked.
  connect(MnuFichier, &QMenu::aboutToShow, this,
          [this] { ActExporterPlanning->setEnabled(FormPlanning && FormPlanning->isVisible()); });

  // Workshops, teams, special days and the week view have their entries under "D&ivers",
  // next to the calendar states: every data screen can be reached from the menus.
  MnuConfiguration = menuBar()->addMenu(QStringLiteral("&Configuration"));
  MnuConfiguration->setObjectName(QStringLiteral("MnuConfiguration"));
  QMenu* divers = MnuConfiguration->addMenu(QStringLiteral("D&ivers"));
  divers->setObjectName(QStringLiteral("MnuDivers"));
  // Five screens go under Divers in this order.
  for (QAction* a : {ActConfEtatCalendrier, ActConfJourParticulier, ActConfVisuCalendrier,
                     ActConfAteliers, ActConfEquipes})
    divers->addAction(a);
  QMenu* personnels = MnuConfiguration->addMenu(QStringLiteral("Personnels"));
  personnels->setObjectName(QStringLiteral("MnuPersonnels"));
  personnels->addAction(ActConfResponsable);
  personnels->addAction(ActConfLignes);
  MnuConfiguration->addAction(ActConfArticles);
  MnuConfiguration->addAction(ActConfClients);
  // Opening this menu, Planning or Outils disables the report entries again, so they stay disabled
  // whatever else enabled them.
  connect(MnuConfiguration, &QMenu::aboutToShow, this, &TFormPrincipale::DesactiveRapports);

  MnuPlanning = menuBar()->addMenu(QStringLiteral("&Planning"));
  MnuPlanning->setObjectName(QStringLiteral("MnuPlanning"));
  MnuPlanning->addAction(ActPlanOFs);
  MnuPlanning->addAction(ActPlanEssai);
  MnuPlanning->addSeparator();
  MnuPlanning->addAction(ActPlanPlanning);
  connect(MnuPlanning, &QMenu::aboutToShow, this, &TFormPrincipale::DesactiveRapports);

  // The reports are announced but not offered: their entries stay disabled.
  MnuRapports = menuBar()->addMenu(QStringLiteral("&Rapports"));
  MnuRapports->setObjectName(QStringLiteral("MnuRapports"));
  const QList<QStringList> groupes = {
      {QStringLiteral("Nombre de cycles par quart heure"), QStringLiteral("Rapport journalier"),
       QStringLiteral("Rapport hebdomadaire"), QStringLiteral("Rapport mensuel"),
       QStringLiteral("Rapport par équipe")},
      {QStringLiteral("Liste des évênements entre 2 dates"),
       QStringLiteral("Liste des OF terminés entre 2 dates")},
      {QStringLiteral("Bilan OF"), QStringLiteral("Bilan Poste"), QStringLiteral("Bilan consommation"),
       QStringLiteral("Production mensuelle")},
      {QStringLiteral("Relevé de production par tranche horaire")}};
  for (const QStringList& groupe : groupes) {
    // A separator goes between groups but not before the first one, so the four groups give three
    // separators.
    if (!MnuRapports->isEmpty()) MnuRapports->addSeparator();
    for (const QString& chEntree : groupe) MnuRapports->addAction(chEntree);
  }

  MnuOutils = menuBar()->addMenu(QStringLiteral("&Outils"));
  MnuOutils->setObjectName(QStringLiteral("MnuOutils"));
  MnuOutils->addAction(ActOutilOption);
  MnuOutils->addSeparator();
  MnuOutils->addAction(ActOutilCalculatrice);
  // In locked mode every Outils entry is disabled, options and calculator alike. The state is set
  // on the shared QAction, so it also holds outside this menu, and it is reset each time the menu
  // opens.
  connect(MnuOutils, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : MnuOutils->actions()) a->setEnabled(!FModeVerrouille);
    DesactiveRapports();
  });

  MnuAide = menuBar()->addMenu(QStringLiteral("&Aide"));
  MnuAide->setObjectName(QStringLiteral("MnuAide"));
  MnuAide->addAction(ActAideAbout);

  MnuFenetre = menuBar()->addMenu(QStringLiteral("Fe&nêtre"));
  MnuFenetre->setObjectName(QStringLiteral("MnuFenetre"));
  MnuFenReorganiser = MnuFenetre->addAction(QStringLiteral("Réorganiser les fenêtres du planning (2 lignes)"));
  MnuFenReorganiser->setObjectName(QStringLiteral("MnuFenReorganiser"));
  connect(MnuFenReorganiser, &QAction::triggered, this, [this] { MnuFenReorganiserClick(dpDeuxLignes); });
  MnuFenReorganiser2 = MnuFenetre->addAction(QStringLiteral("Réorganiser les fenêtres du planning (3 lignes)"));
  MnuFenReorganiser2->setObjectName(QStringLiteral("MnuFenReorganiser2"));
  connect(MnuFenReorganiser2, &QAction::triggered, this, [this] { MnuFenReorganiserClick(dpTroisLignes); });
  MnuFenLegende = MnuFenetre->addAction(QStringLiteral("Légende"));
  MnuFenLegende->setObjectName(QStringLiteral("MnuFenLegende"));
  // The legend is bound to the first chart of the planning window, if one exists.
  connect(MnuFenLegende, &QAction::triggered, this, [] {
    if (FormPlanning) AfficherLegende(FormPlanning->DBPlanning1);
  });
  MnuFenetre->addSeparator();
  MnuVerrouiller = MnuFenetre->addAction(QStringLiteral("Verrouiller les fenêtres du planning"));
  MnuVerrouiller->setObjectName(QStringLiteral("MnuVerrouiller"));
  MnuVerrouiller->setCheckable(true);
  // Qt has toggled the mark by the time the click arrives.
  connect(MnuVerrouiller, &QAction::triggered, this, &TFormPrincipale::AppliqueVerrouFenetres);
  // The arrangement and legend entries only make sense with a visible planning window, and
  // MnuFenReorganiserClick returns at once without one.
  connect(MnuFenetre, &QMenu::aboutToShow, this, [this] {
    const bool bPlanning = FormPlanning && FormPlanning->isVisible();
    MnuFenReorganiser->setEnabled(bPlanning);
    MnuFenReorganiser2->setEnabled(bPlanning);
    MnuFenLegende->setEnabled(bPlanning);
  });
}

// Builds the band that forms the window's central area, with the toolbar at the left, the two
// status labels and the picture panel. The band's Outils and Panel fields are set at the end, and
// Dispose and paintEvent read them.
void TFormPrincipale::CreeBandeau() {
  FBandeau = new TBandeauPrincipal(this);
  FBandeau->setObjectName(QStringLiteral("Bandeau"));
  setCentralWidget(FBandeau);

  ToolBar = new QToolBar(FBandeau);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar->setIconSize(QSize(TailleImageBouton, TailleImageBouton));
  ToolBar->setAutoFillBackground(true);
  // A null entry stands for a separator between buttons.
  const QList<QAction*> boutons = {ActQuitter, nullptr, ActPlanOFs,   nullptr,
                                   ActPlanEssai, nullptr, ActPlanPlanning, nullptr,
                                   ActAideAbout};
  for (QAction* a : boutons) {
    if (!a) {
      ToolBar->addSeparator();
      continue;
    }
    ToolBar->addAction(a);
    // qobject_cast returns null for a widget that is not a tool button, and that widget is then
    // left at its own size.
    if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a))) {
      // A caption wider than the button under this system's font widens it rather than
      // being cut.
      const int iTexte = b->fontMetrics().horizontalAdvance(a->iconText()) + 12;
      // The width is the larger of LargeurBouton and the caption's width plus 12 px of padding;
      // the height is always HauteurBouton.
      b->setFixedSize(std::max(LargeurBouton, iTexte), HauteurBouton);
      b->setAutoRaise(true);
    }
  }
  // The two buttons get object names so they can be found by name.
  for (const auto& [a, nom] : {std::pair{ActPlanOFs, "BtnOFs"}, std::pair{ActPlanEssai, "BtnEssai"}})
    if (QWidget* b = ToolBar->widgetForAction(a)) b->setObjectName(QString::fromLatin1(nom));

  // Each label is bold 13 px red text, hidden until MajPlanningModifie or MajPostePlanif shows it.
  // Labels are appended to Etiquettes in creation order, which is the order Dispose stacks them.
  const auto etiquette = [this](const char* nom, const QString& chTexte) {
    auto* l = new QLabel(chTexte, FBandeau);
    l->setObjectName(QString::fromLatin1(nom));
    l->setTextFormat(Qt::PlainText);  // a workstation's name is shown as it is, never as markup
    QFont police = l->font();
    police.setBold(true);
    police.setPixelSize(13);
    l->setFont(police);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    l->hide();
    FBandeau->Etiquettes << l;
    return l;
  };
  LabelPlanningModifie = etiquette("LabelPlanningModifie", QStringLiteral("Planning modifié"));
  // The placeholder text is replaced by MajPostePlanif before the label is shown.
  LabelPostePlanif = etiquette("LabelPostePlanif", QStringLiteral("Planification sur le poste X"));

  PanelAbout = new QWidget(FBandeau);
  PanelAbout->setObjectName(QStringLiteral("PanelAbout"));
  PanelAbout->setAutoFillBackground(true);
  QPalette p = PanelAbout->palette();
  p.setColor(QPalette::Window, VersQColor(CouleurPanelAbout));
  PanelAbout->setPalette(p);
  Image1 = new QLabel(PanelAbout);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setToolTip(QStringLiteral("A propos du logiciel"));
  // The filter catches clicks on the picture; the one on the panel catches its resizes.
  Image1->installEventFilter(this);

  FBandeau->Outils = ToolBar;
  FBandeau->Panel = PanelAbout;
  PanelAbout->installEventFilter(this);
}

// Handles three jobs: watching the frames of windows this one has placed, sizing the picture with
// its panel, and handling clicks on the picture.
bool TFormPrincipale::eventFilter(QObject* xObjet, QEvent* e) {
  // Any move or resize of a window listed in FBordsPlaces may mean the window manager has just
  // framed it or changed its frame.
  if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
    if (const auto* w = qobject_cast<const QWidget*>(xObjet); w && FBordsPlaces.contains(w)) VerifieBords(w);
  if (xObjet == PanelAbout && e->type() == QEvent::Resize) {
    // The picture fills the panel.
    Image1->setGeometry(PanelAbout->rect());
    // The picture is drawn 4 px inside each edge. For a panel smaller than 8 px the size is
    // invalid and the previous pixmap is kept.
    const QSize taille = PanelAbout->size() - QSize(8, 8);
    if (taille.isValid()) Image1->setPixmap(IconeApp(QStringLiteral("EMBLEME")).pixmap(taille, devicePixelRatio()));
  } else if (xObjet == Image1 && e->type() == QEvent::MouseButtonPress) {
    // Ctrl+click shows the transaction diagnostic and consumes the click. A plain click goes on to
    // the base class.
    if (static_cast<QMouseEvent*>(e)->modifiers() & Qt::ControlModifier) {
      MsgAttention(DiagnosticTransactions());
      return true;
    }
  } else if (xObjet == Image1 && e->type() == QEvent::MouseButtonDblClick) {
    // A double-click on the picture does the same as the About action.
    ActAideAbout->trigger();
    return true;
  }
  return QMainWindow::eventFilter(xObjet, e);
}

// Lists the transactions of the DBOrdo connection, one per line with CR-LF, each marked when a
// transaction is active. With no dm5, no connection or no transaction, it returns a fixed text
// instead.
QString TFormPrincipale::DiagnosticTransactions() const {
  const QList<TTransaction*> transactions =
      dm5 && dm5->DBOrdo ? dm5->DBOrdo->Transactions() : QList<TTransaction*>();
  if (transactions.isEmpty()) return QStringLiteral("pas de transaction");
  QString chTexte = QStringLiteral("* %1 Transactions IBX ").arg(transactions.size());
  for (const TTransaction* t : transactions) {
    chTexte += QStringLiteral("\r\n") + t->objectName();
    if (t->InTransaction()) chTexte += QStringLiteral("  (INTRANSAC)");
  }
  return chTexte;
}

// ---- Modes -------------------------------------------------------------------------------

void TFormPrincipale::AppliqueMode(bool bVerrouille) {
  (bVerrouille ? ActConfModeVerrouille : ActConfModePlannif)->trigger();
}

// Once the window has been shown, the planning mode is refused with two beeps. The check marks are
// then put back to match FModeVerrouille, so the menu shows the mode still in force.
void TFormPrincipale::ActConfModePlannifExecute() {
  if (!FEnCreation) {
    // Leaving the locked mode would let this workstation plan against its setting.
    Bip();
    Bip();
    ActConfModeVerrouille->setChecked(FModeVerrouille);
    return;
  }
  FModeVerrouille = false;
  ActConfModePlannif->setChecked(true);
  DesactiveRapports();
}

// During creation only the flag and mark are set. After that, a visible planning is switched to
// follow the database, and the clock button is disabled so the user cannot switch it back.
void TFormPrincipale::ActConfModeVerrouilleExecute() {
  FModeVerrouille = true;
  ActConfModeVerrouille->setChecked(true);
  if (!FEnCreation && FormToolBar) {
    // The chart must follow the database from now on, and cannot leave that.
    if (FormPlanning && FormPlanning->isVisible() && !FormToolBar->ActHorloge->isChecked())
      FormToolBar->ActHorloge->trigger();
    FormToolBar->BtnHorloge->setEnabled(false);
  }
  DesactiveRapports();
}

// Disables every entry of the Reports menu, including the separators' actions; nothing in this
// file enables them.
void TFormPrincipale::DesactiveRapports() {
  for (QAction* a : MnuRapports->actions()) a->setEnabled(false);
}

// ---- Planning ----------------------------------------------------------------------------

void TFormPrincipale::ActPlanPlanningExecute() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EtapeProtegee(QStringLiteral("ActPlanPlanning"), [this] {
    // The next line uses FormPlanning, so it relies on AfficheFiche leaving that pointer set.
    AfficheFiche(FormPlanning);
    FormPlanning->OuvrirPlanning();
    // In locked mode the toolbar keeps the automatic refresh down, and it stays so.
    if (FormToolBar) FormToolBar->BtnHorloge->setEnabled(!FModeVerrouille);
  });
  QApplication::restoreOverrideCursor();
}

// Tries each calculator in list order, and the first one found on PATH that starts wins.
// startDetached lets it outlive this program. For example, without gnome-calculator but with
// kcalc, kcalc starts. If none is found or none starts, the only answer is a beep.
void TFormPrincipale::ActOutilCalculatriceExecute() {
  for (const QString& chProgramme : Calculatrices) {
    const QString chChemin = QStandardPaths::findExecutable(chProgramme);
    if (!chChemin.isEmpty() && QProcess::startDetached(chChemin, {})) return;
  }
  Bip();
}

// The menu's check mark is the only store of the lock, and the destructor saves it.
bool TFormPrincipale::FenetresVerrouillees() const { return MnuVerrouiller->isChecked(); }

void TFormPrincipale::MajPlanningModifie(bool bModifie) { LabelPlanningModifie->setVisible(bModifie); }

// The label is shown only when dm5 reports that another workstation is planning, and its text is
// updated only in that case. The band is laid out again because the new text may be longer and
// need wrapping.
void TFormPrincipale::MajPostePlanif() {
  const bool bAutrePoste = dm5 && dm5->AutrePostePlanifie();
  if (bAutrePoste)
    LabelPostePlanif->setText(QStringLiteral("Planification sur le poste ") + dm5->PostePlanificateurAffiche());
  LabelPostePlanif->setVisible(bAutrePoste);
  FBandeau->Dispose();
}

void TFormPrincipale::PlanningModifieAilleurs() {
  // The planning window decides between the reload and the beep over unsaved changes.
  if (FormPlanning && FormPlanning->isVisible())
    FormPlanning->PlanningModifieAilleurs();
  else
    Bip();
}

// ---- Arrangement of the planning windows --------------------------------------------------

namespace {

// The windows the arrangement places, while they exist.
QList<const QWidget*> FormesPlanning() { return {FormPlanning, FormAttente, FormToolBar}; }

// Gives the thickness of each frame edge as the difference between the frame geometry and the
// client geometry. For example, frame 0..809 and client 4..805 give left 4 and right 4. All four
// margins are zero until the window manager has framed the window.
QMargins BordsConnus(const QWidget* w) {
  const QRect cadre = w->frameGeometry(), client = w->geometry();
  return QMargins(client.left() - cadre.left(), client.top() - cadre.top(), cadre.right() - client.right(),
                  cadre.bottom() - client.bottom());
}

}  // namespace

// A window not yet framed is laid out with the main window's margins, so its first place is
// already close to the right one.
QMargins TFormPrincipale::BordsFenetre(const QWidget* xFenetre) const {
  const QMargins propres = BordsConnus(xFenetre);
  return propres.isNull() ? BordsConnus(this) : propres;
}

// Opens the waiting list and the toolbar through the registered callbacks when they are missing.
// The toolbar anchors the whole layout, so without it nothing is arranged. FArrangee makes later
// frame changes redo this layout.
void TFormPrincipale::MnuFenReorganiserClick(TDisposition disposition) {
  if (!FormPlanning || !FormPlanning->isVisible()) return;
  if (!FormAttente && LiensPlanning.OuvrirAttente) LiensPlanning.OuvrirAttente();
  if (!FormToolBar && LiensPlanning.OuvrirToolBar) LiensPlanning.OuvrirToolBar();
  if (!FormToolBar) return;
  FDisposition = disposition;
  // Only the two-line layout passes false to PositionnerOutils; every other layout passes true.
  FormToolBar->PositionnerOutils(disposition != dpDeuxLignes);
  FArrangee = true;
  DisposeFenetresPlanning();
}

// Lays the windows edge to edge below the strip: the toolbar at the right, the waiting list at its
// left and as high, and the planning across the full width down to the bottom of the work area.
void TFormPrincipale::DisposeFenetresPlanning() {
  if (!FormPlanning || !FormPlanning->isVisible() || !FormToolBar) return;
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect bureau = ecran->availableGeometry();
  // Frames are laid edge to edge; each client area is its frame less the window's margins.
  const auto place = [this](TFormBase* f, const QRect& cadre) {
    const QMargins bords = BordsFenetre(f);
    // The recorded margins are what VerifieBords later compares a window's real frame against.
    FBordsPlaces.insert(f, bords);
    // It tells when the window manager has framed it (VerifieBords).
    f->installEventFilter(this);
    // The position lock is lifted so the move and resize take effect; AppliqueVerrouFenetres puts
    // it back afterwards.
    f->SetVerrouillerPosition(false);
    f->move(cadre.topLeft());
    f->resize(cadre.size().shrunkBy(bords));
  };

  // The toolbar keeps its size, at the right edge under this window.
  const QSize tailleOutils = FormToolBar->size().grownBy(BordsFenetre(FormToolBar));
  // Right-aligned: with a work area ending at x = 1919 and a toolbar frame 300 wide, the frame
  // spans 1620..1919. Its top is one pixel below the main window's frame.
  const QRect outils(QPoint(bureau.right() + 1 - tailleOutils.width(), frameGeometry().bottom() + 1),
                     tailleOutils);
  place(FormToolBar, outils);
  // The waiting list beside it, as high; the planning below both, down to the bottom.
  if (FormAttente)
    place(FormAttente, QRect(QPoint(bureau.left(), outils.top()), QPoint(outils.left() - 1, outils.bottom())));
  place(FormPlanning, QRect(QPoint(bureau.left(), outils.bottom() + 1), bureau.bottomRight()));
  // Restores the lock on all three windows, since place unlocked each one.
  AppliqueVerrouFenetres();
  // Frames may still change after these moves, so the watch is restarted.
  VeilleBords();
}

// Puts the strip's frame at the top-left of the work area and sizes it so the frame spans the full
// width. For example, on a 1920 px work area with 1 px side margins the client width is 1918. The
// height stays HauteurBande.
void TFormPrincipale::PlaceBande() {
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect bureau = ecran->availableGeometry();
  const QMargins bords = BordsFenetre(this);
  FBordsPlaces.insert(this, bords);
  move(bureau.topLeft());
  resize(bureau.width() - bords.left() - bords.right(), HauteurBande);
  VeilleBords();
}

// Does nothing when the frame is already inside the work area. Otherwise the size is cut down to
// fit, then the position is clamped. For example, on a work area 0..1919 a frame 400 wide at x =
// 1800 moves to x = 1520. The lock is lifted for the move and then restored to what it was.
void TFormPrincipale::GardeSurBureau(TFormBase* xFenetre) {
  const QScreen* ecran = xFenetre->screen() ? xFenetre->screen() : QGuiApplication::primaryScreen();
  const QRect bureau = ecran->availableGeometry();
  const QMargins bords = BordsConnus(xFenetre);
  const QRect cadre = xFenetre->frameGeometry();
  if (bureau.contains(cadre)) return;
  // A place kept from another screen, or from another window manager: the window comes back
  // whole onto the work area, smaller if it must.
  QRect dedans(cadre.topLeft(), cadre.size().boundedTo(bureau.size()));
  dedans.moveLeft(std::clamp(dedans.left(), bureau.left(), bureau.right() + 1 - dedans.width()));
  dedans.moveTop(std::clamp(dedans.top(), bureau.top(), bureau.bottom() + 1 - dedans.height()));
  const bool bVerrou = xFenetre->VerrouillerPosition();
  xFenetre->SetVerrouillerPosition(false);
  xFenetre->move(dedans.topLeft());
  xFenetre->resize(dedans.size().shrunkBy(bords));
  xFenetre->SetVerrouillerPosition(bVerrou);
}

// The timer is created once and reused. Each call resets the count and restarts it, so the watch
// lasts ToursVeilleBords ticks after the latest layout.
void TFormPrincipale::VeilleBords() {
  if (!FVeilleBords) {
    FVeilleBords = new QTimer(this);
    FVeilleBords->setInterval(IntervalleVeilleBordsMs);
    connect(FVeilleBords, &QTimer::timeout, this, [this] {
      // The count is decremented before the test, so the timer fires exactly ToursVeilleBords
      // times.
      const bool bDernierTour = --FToursVeilleBords <= 0;
      if (bDernierTour) FVeilleBords->stop();
      // A recorded window is checked only if it is this window, or if it is visible and still one
      // of the three current planning windows.
      for (const QWidget* w : FBordsPlaces.keys())
        if (w == this || (w && w->isVisible() && FormesPlanning().contains(w))) VerifieBords(w);
      // Only once the frames have settled: a window manager first frames a sizeable window
      // with a grip along its bottom, and drops it when the position lock fixes the size; a
      // window moved for the passing frame would end up off its place.
      if (!bDernierTour) return;
      for (TFormBase* f : {static_cast<TFormBase*>(FormPlanning), static_cast<TFormBase*>(FormAttente),
                           static_cast<TFormBase*>(FormToolBar)})
        if (f && f->isVisible()) GardeSurBureau(f);
    });
  }
  FToursVeilleBords = ToursVeilleBords;
  FVeilleBords->start();
}

// Returns early when the window is not framed yet, was not placed by this window, kept the margins
// it was placed with, or already has a re-placement pending. A burst of move and resize events
// therefore leads to a single layout.
void TFormPrincipale::VerifieBords(const QWidget* xFenetre) {
  const QMargins bords = BordsConnus(xFenetre);
  const auto place = FBordsPlaces.constFind(xFenetre);
  if (bords.isNull() || place == FBordsPlaces.constEnd() || *place == bords || FReplacementPrevu) return;
  // Once the event that told about the frame is over.
  FReplacementPrevu = true;
  // Waits with a zero timer until the event that reported the frame has been handled.
  QTimer::singleShot(0, this, [this] {
    FReplacementPrevu = false;
    // The strip is placed again only when its own margins changed, and the planning windows only
    // if the user asked for an arrangement. Both placements record the new margins, so the next
    // check compares against them.
    if (isVisible() && BordsConnus(this) != FBordsPlaces.value(this)) PlaceBande();
    if (FArrangee) DisposeFenetresPlanning();
  });
}

void TFormPrincipale::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  // The strip's own frame changes are checked the same way as the planning windows'.
  VerifieBords(this);
}

void TFormPrincipale::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  VerifieBords(this);
}

// Sets the lock on every planning window that exists, and does nothing while the planning is
// hidden. It is called after the menu click, when the mark already holds the new state, and after
// each layout.
void TFormPrincipale::AppliqueVerrouFenetres() {
  if (!FormPlanning || !FormPlanning->isVisible()) return;
  const bool bVerrou = FenetresVerrouillees();
  for (TFormBase* f : {static_cast<TFormBase*>(FormToolBar), static_cast<TFormBase*>(FormAttente),
                       static_cast<TFormBase*>(FormPlanning)})
    if (f) f->SetVerrouillerPosition(bVerrou);
}

// ---- Showing and closing ------------------------------------------------------------------

void TFormPrincipale::showEvent(QShowEvent* e) {
  // Only the first show does anything. Clearing FEnCreation here is also what makes the planning
  // mode refused from then on.
  QMainWindow::showEvent(e);
  if (!FEnCreation) return;
  FEnCreation = false;
  // Maximised as a strip: a window system's maximise would not keep the height limit
  // everywhere, so the width of the work area is taken instead.
  PlaceBande();
  // Once the window is up and the loop runs: the listener and the planning need both.
  QTimer::singleShot(0, this, &TFormPrincipale::PremierAffichage);
}

// Without a database connection the planning is not opened. If recording events fails, the step
// has already reported why, and the planning stays closed. Triggering the action takes the same
// path as the toolbar button.
void TFormPrincipale::PremierAffichage() {
  if (!dm5 || !dm5->EstConnecte()) return;
  if (!EtapeProtegee(QStringLiteral("EnregistreEvenements"), [] { dm5->EnregistreEvenements(); }))
    return;
  ActPlanPlanning->trigger();
}

void TFormPrincipale::ActiveFenetre() {
  // A minimised window is restored before it is raised and activated.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// QCoreApplication::postEvent is thread-safe and takes ownership of the event, so the request can
// be made from any thread. The close itself runs later in this window's event loop.
void TFormPrincipale::DemandeFermetureForcee() {
  QCoreApplication::postEvent(this, new QEvent(TypeFermetureForcee()));
}

void TFormPrincipale::customEvent(QEvent* e) {
  // Every other custom event goes to the base class.
  if (e->type() != TypeFermetureForcee()) return QMainWindow::customEvent(e);
  Bip();
  // Set before close() so closeEvent skips the confirmation.
  FFermetureForcee = true;
  close();
}

void TFormPrincipale::closeEvent(QCloseEvent* e) {
  if (FFermetureForcee || QuitterConfirme()) {
    e->accept();
    // The application ends with this window, even when a forced close left others open:
    // exit, not quit, which would ask every window again and stop at the first refusal
    // (the planning over unsaved changes). Outside any loop, exit would only stop the next
    // one before it starts.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    return;
  }
  // Ignoring the event keeps the window and the application open.
  e->ignore();
}

bool TFormPrincipale::QuitterConfirme() {
  // Any answer other than ResultatOui, including closing the dialog, cancels the quit.
  if (AfficheFicheModale(FormQuitter, this) != TFormQuitter::ResultatOui) return false;
  return FermeLesAutresFenetres();
}

// Returns true only if every visible top-level window other than this one accepted closing. Hidden
// windows are not touched.
bool TFormPrincipale::FermeLesAutresFenetres() {
  // The last opened first; a window that refuses (a screen with an edit under way, the
  // planning with unsaved changes) clears the flag and the application stays.
  SetFermetureEnCours(true);
  // QPointer turns to null a window that is deleted while another one closes, and such a window is
  // skipped.
  QList<QPointer<QWidget>> fenetres;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) fenetres.prepend(w);
  for (const QPointer<QWidget>& w : fenetres) {
    // Stops at the first window that refused; the windows after it stay open.
    if (!FermetureEnCours()) break;
    if (w && w->isVisible()) w->close();
  }
  // The flag is read before it is reset, because resetting it is what makes every later close an
  // ordinary one again.
  const bool bToutesFermees = FermetureEnCours();
  SetFermetureEnCours(false);
  return bToutesFermees;
}
