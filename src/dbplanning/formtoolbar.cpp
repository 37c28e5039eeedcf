/*
 * Builds the planning's floating tool window: its actions, menus and six tool bars, laid out by
 * hand in two or three rows, each relaying clicks to the chart that Planning() returns. That chart
 * is the planning window's chart unless SetPlanning named another; once it has, the named one is
 * used even if it is later destroyed. On each show, LireReglages pushes the stored choices onto
 * both the actions and the chart, and each non-spontaneous hide writes them back, so the two agree
 * from one opening to the next. Optional entries (advanced search, other period, print preview)
 * appear only once InscrireFormToolBar has set their callbacks, and the late-order count follows
 * the chart's date changes through SuivreDates.
 */
#include "dbplanning/formtoolbar.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "base/erreur.h"
#include "controls/formpreparationrapport.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formperiodeplanning.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formrecherche.h"
#include "dbplanning/listeofretard.h"
#include "dbplanning/periodeplanning.h"
#include "dbplanning/formlegende.h"
#include "dbplanning/qrplanning.h"
#include "forms/fenetres.h"
#include "base/trace.h"
#include "planning/core/retard.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_geometrie.h"

// The global window; the destructor clears it, so callers test it for null before use.
TFormToolBar* FormToolBar = nullptr;

using DateHeure::Aujourdhui;
using DateHeure::Int;

// Q_INIT_RESOURCE declares its function at the point of use: outside any namespace.
static void InitialiserRessources() {
  // Registers the compiled resources once, however many glyphs are loaded later.
  static bool fait = false;
  if (!fait) {
    Q_INIT_RESOURCE(formtoolbar);
    fait = true;
  }
}

// The stored defaults are the automatic choices of the menus.
static_assert(ReglagesInit::HauteurLigne.Defaut == TFormToolBar::TagHauteurAuto);
static_assert(ReglagesInit::Periode.Defaut == TFormToolBar::PeriodeAuto);

namespace {

// The tool bars' rows are this far apart; buttons and their pictures have these sizes.
constexpr int kHauteurRangee = 32;
// kTailleImage sets both the icon size of the buttons and the size at which Glyphe draws each SVG,
// so changing it rescales both together.
constexpr int kLargeurBouton = 27, kHauteurBouton = 26, kTailleImage = 20;

// MenuHauteur, in its order; the fixed heights divide the base height.
const THauteurLigne kHauteurs[] = {
    {TFormToolBar::TagHauteurAuto, true, 26},
    {0, true, 1},
    {-4, false, TFormToolBar::HauteurBase / 16},
    {-3, false, TFormToolBar::HauteurBase / 13},
    {-2, false, TFormToolBar::HauteurBase / 11},
    {TFormToolBar::TagHauteurNormal, false, TFormToolBar::HauteurBase / 10},
    {2, false, TFormToolBar::HauteurBase / 9},
    {3, false, TFormToolBar::HauteurBase / 8},
    {4, false, TFormToolBar::HauteurBase / 7},
};
// Read by the same index as kHauteurs in CreerMenus, so both arrays must keep the same count and
// order.
const char* const kLibellesHauteurs[] = {"Automatique", "Toutes les lignes", "1/4 hauteur",
                                         "1/3 hauteur", "1/2 hauteur", "Normal",
                                         "2/1 hauteur", "3/1 hauteur", "4/1 hauteur"};

// Looks up ":/toolbar/<NAME>.svg", where NAME is the button's object name in upper case; for
// example "BtnZoomPlus" reads BTNZOOMPLUS.svg. A file that is missing or unreadable gives an empty
// icon.
QIcon Glyphe(const QString& chNom) {
  InitialiserRessources();
  QSvgRenderer rendu(QStringLiteral(":/toolbar/%1.svg").arg(chNom));
  QIcon icone;
  if (!rendu.isValid()) return icone;
  // Drawn at twice the size as well, for screens that scale.
  for (int echelle : {1, 2}) {
    // One pixmap of 20×20 and one of 40×40; QIcon picks the closer size for the screen's scale.
    QPixmap image(kTailleImage * echelle, kTailleImage * echelle);
    // A new QPixmap's content is undefined, so it is cleared first, or the SVG's transparent parts
    // would show noise.
    image.fill(Qt::transparent);
    QPainter p(&image);
    rendu.render(&p);
    // The painter is ended before the pixmap is handed to the icon, so the drawing is complete
    // when it is copied.
    p.end();
    icone.addPixmap(image);
  }
  return icone;
}

// Either window may not exist yet; a null pointer is skipped.
void MettreModeBarre(TFormBase* xFiche, TGestionCouleurBarre mode) {
  if (xFiche) xFiche->SetGestionCouleurBarre(mode);
}

// An unset callback counts as "not locked".
bool ModeVerrouille() { return LiensPlanning.ModeVerrouille && LiensPlanning.ModeVerrouille(); }

}  // namespace

// Splits "n=label": "12=Client" gives tag 12 and label "Client". Without '=', egal is -1, so the
// tag is 0 and mid(0) keeps the whole entry as the label. Text that is not a number before '='
// also gives tag 0. The label is cut to iLongueurMax characters.
void LireEntree(const QString& chEntree, int iLongueurMax, int& iTag, QString& chLibelle) {
  const int egal = chEntree.indexOf(QLatin1Char('='));
  iTag = egal < 0 ? 0 : chEntree.left(egal).trimmed().toInt();
  chLibelle = chEntree.mid(egal + 1).left(iLongueurMax);
}

// ---- Creation ---------------------------------------------------------------------------------

TFormToolBar::TFormToolBar(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormToolBar"));
  setWindowFlag(Qt::Tool);
  setWindowTitle(QStringLiteral("Boutons"));
  // Actions come first: the menus and buttons refer to them.
  CreerActions();
  CreerMenus();
  // After CreerMenus, because one shortcut goes to MnuRechercheAvancee, which only exists once the
  // search menu is built.
  DefinirRaccourcis();
  CreerOutils();
  // With no chart yet, the display and waiting-list menus stay empty; SetPlanning fills them
  // again.
  RemplirMenusDuPlanning();
  // Read once, at construction: the pack action stays disabled for the window's whole life if the
  // setting forbids packing.
  FPeutRetasser = ReglagesInit::PeutRetasser.Lit();
  ActRetasser->setEnabled(FPeutRetasser);
  // A first two-row layout; LireReglages lays the bars out again from the stored setting at each
  // show.
  PositionnerOutils(false);
}

TFormToolBar::~TFormToolBar() {
  // Only clears the global if it still points to this window, so a newer window is not lost.
  if (FormToolBar == this) FormToolBar = nullptr;
}

void TFormToolBar::CreerActions() {
  // Text and tip are the same, so a menu entry and its button read alike; the actions are owned by
  // this window.
  auto action = [this](const QString& chNom, const QString& chAide, bool bCoche) {
    auto* a = new QAction(this);
    a->setObjectName(chNom);
    a->setToolTip(chAide);
    a->setText(chAide);
    a->setCheckable(bCoche);
    return a;
  };
  ActOFSurCalendrier = action(QStringLiteral("ActOFSurCalendrier"),
                              QStringLiteral("Dessin des OF sur le calendrier"), true);
  ActAnnulerAction = action(QStringLiteral("ActAnnulerAction"),
                            QStringLiteral("Annuler la dernière action"), false);
  ActZoomNormal = action(QStringLiteral("ActZoomNormal"), QStringLiteral("Pas de zoom"), false);
  ActZoomPlus = action(QStringLiteral("ActZoomPlus"), QStringLiteral("Zoomer sur le planning"), false);
  ActZoomMoins = action(QStringLiteral("ActZoomMoins"), QStringLiteral("Dézoomer le planning"), false);
  ActCalendrier = action(QStringLiteral("ActCalendrier"), QStringLiteral("Afficher le calendrier"), true);
  ActLiaison = action(QStringLiteral("ActLiaison"),
                      QStringLiteral("Afficher / cacher les liaisons entre les OFs"), true);
  ActRetasser = action(QStringLiteral("ActRetasser"), QStringLiteral("Retasser toutes les lignes"), false);
  ActHorloge = action(QStringLiteral("ActHorloge"),
                      QStringLiteral("Raffraichissement automatique\nSi sélectionné, il est "
                                     "interdit de déplacer\ndes OFs"),
                      true);
  ActImprimer = action(QStringLiteral("ActImprimer"),
                       QStringLiteral("Aperçu du planning avant impression"), false);
  ActLegende = action(QStringLiteral("ActLegende"), QStringLiteral("Légende"), false);
  ActInfoBulle = action(QStringLiteral("ActInfoBulle"),
                        QStringLiteral("Afficher automatiquement les infos-bulles"), true);
  ActAnnuler = action(QStringLiteral("ActAnnuler"),
                      QStringLiteral("Quitter le planning sans\nvalider les modifications"), false);
  ActValider = action(QStringLiteral("ActValider"),
                      QStringLiteral("Quitter le planning en \nvalidant les modifications"), false);
  ActInfoSemaine = action(QStringLiteral("ActInfoSemaine"),
                          QStringLiteral("Afficher les numéros de semaine"), true);

  // The chart's own zoom buttons hold the zoom rule; these follow them.
  connect(ActZoomNormal, &QAction::triggered, this, [this] {
    // Clicks the chart's own buttons, so the chart applies its zoom rule and its limits; with no
    // chart, nothing happens.
    if (Planning()) Planning()->BoutonNormal()->click();
  });
  connect(ActZoomPlus, &QAction::triggered, this, [this] {
    if (Planning()) Planning()->BoutonPlus()->click();
  });
  connect(ActZoomMoins, &QAction::triggered, this, [this] {
    if (Planning()) Planning()->BoutonMoins()->click();
  });
  // b is the action's new checked state, passed straight to the chart.
  connect(ActOFSurCalendrier, &QAction::triggered, this, [this](bool b) {
    if (Planning()) Planning()->SetOFSurCalendrier(b);
  });
  connect(ActCalendrier, &QAction::triggered, this, [this](bool b) {
    if (Planning()) Planning()->SetAfficherCalendrier(b);
  });
  connect(ActLiaison, &QAction::triggered, this, [this](bool b) {
    if (Planning()) Planning()->SetDessinerLiaison(b);
  });
  connect(ActInfoBulle, &QAction::triggered, this, [this](bool b) {
    if (Planning()) Planning()->SetGestionInfoBulle(b);
  });
  connect(ActInfoSemaine, &QAction::triggered, this, [this](bool b) {
    if (Planning()) Planning()->SetInfoSemaine(b);
  });
  connect(ActAnnulerAction, &QAction::triggered, this, [this] { ActAnnulerActionExecute(); });
  connect(ActRetasser, &QAction::triggered, this, [this] { ActRetasserExecute(); });
  connect(ActHorloge, &QAction::triggered, this, [this] { ActHorlogeExecute(); });
  connect(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
  connect(ActValider, &QAction::triggered, this, [this] { ActValiderExecute(); });
  connect(ActImprimer, &QAction::triggered, this, [this] {
    // No preview callback means nothing to run; ToolPrint is hidden in that case anyway.
    if (OnApercu) OnApercu();
  });
  connect(ActLegende, &QAction::triggered, this, [this] {
    // The legend is shown for the current chart only; without one, the click does nothing.
    if (TPlanning* planning = Planning()) AfficherLegende(planning);
  });
}

void TFormToolBar::DefinirRaccourcis() {
  // The first sequence of each entry is the one shown in its tip; the zoom keys also accept the
  // keypad's + and −.
  const std::pair<QAction*, QList<QKeySequence>> raccourcis[] = {
      {ActAnnulerAction, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {ActValider, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {MnuRechercheAvancee, {QKeySequence(Qt::CTRL | Qt::Key_F)}},
      {ActImprimer, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {ActZoomPlus, {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)}},
      {ActZoomMoins, {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)}},
  };
  // Runs once per window, so each tip gains exactly one " (key)" suffix.
  for (const auto& [action, touches] : raccourcis) {
    action->setShortcuts(touches);
    // Menus show the shortcut beside the entry; the buttons' tips say it too.
    action->setToolTip(action->toolTip() + QStringLiteral(" (%1)").arg(touches.first().toString(QKeySequence::NativeText)));
    // Adding the action to this window makes its shortcuts work while this window has focus;
    // FActionsClavier keeps them for PartagerRaccourcis.
    addAction(action);
    FActionsClavier << action;
  }
}

// The same action objects, added to another window, fire there too, and stay one state (enabled,
// checked). A null window is skipped.
void TFormToolBar::PartagerRaccourcis(QWidget* xFenetre) {
  if (xFenetre) xFenetre->addActions(ActionsClavier());
}

void TFormToolBar::CreerMenus() {
  MenuChercher = new QMenu(this);
  MenuChercher->setObjectName(QStringLiteral("MenuChercher"));
  // A QActionGroup is exclusive by default, so one criterion is checked at a time.
  auto* groupeCritere = new QActionGroup(MenuChercher);
  const std::pair<TCritereMenu, const char*> criteres[] = {
      {cmTous, "&Tous les OF"}, {cmRetard, "OF en retard"}, {cmAvance, "OF en avance"},
      {cmVerrouille, "OF verrouillé"}};
  for (const auto& [tag, libelle] : criteres) {
    QAction* a = MenuChercher->addAction(QString::fromUtf8(libelle));
    a->setCheckable(true);
    // The criterion number is read back by ChoisirCritere and TousLesOF.
    a->setData(int(tag));
    a->setActionGroup(groupeCritere);
    // "Tous les OF" starts checked, matching a chart with no search applied.
    a->setChecked(tag == cmTous);
    // Orders early on their deadline are not told apart in this plan.
    a->setVisible(tag != cmAvance);
    // The action itself is captured, so ChoisirCritere reads its number and checks it.
    connect(a, &QAction::triggered, this, [this, a] { ChoisirCritere(a); });
  }
  MenuChercher->addSeparator();
  MnuRechercheAvancee = MenuChercher->addAction(QStringLiteral("Recherche avancée ..."));
  connect(MnuRechercheAvancee, &QAction::triggered, this, [this] {
    if (OnRechercheAvancee) OnRechercheAvancee();
  });
  // The callbacks are set after construction (InscrireFormToolBar), so the optional entries are
  // checked again each time the menu opens.
  connect(MenuChercher, &QMenu::aboutToShow, this, [this] { MajEntreesOptionnelles(); });

  MenuHauteur = new QMenu(this);
  MenuHauteur->setObjectName(QStringLiteral("MenuHauteur"));
  auto* groupeHauteur = new QActionGroup(MenuHauteur);
  // Each entry's data is its height tag; ChoisirHauteur and HauteurChoisie find entries by that
  // tag.
  for (size_t i = 0; i < std::size(kHauteurs); ++i) {
    QAction* a = MenuHauteur->addAction(QString::fromUtf8(kLibellesHauteurs[i]));
    a->setCheckable(true);
    a->setData(kHauteurs[i].Tag);
    a->setActionGroup(groupeHauteur);
    // Starts on "Normal"; LireReglages then checks the stored height.
    a->setChecked(kHauteurs[i].Tag == TagHauteurNormal);
    const int tag = kHauteurs[i].Tag;
    // The tag is copied, so each entry keeps its own after the loop.
    connect(a, &QAction::triggered, this, [this, tag] { ChoisirHauteur(tag); });
  }
  MenuHauteur->addSeparator();
  MnuMasquerLignesVides = MenuHauteur->addAction(QStringLiteral("Masquer les lignes sans OF"));
  MnuMasquerLignesVides->setCheckable(true);
  connect(MnuMasquerLignesVides, &QAction::triggered, this, [this] {
    // Flips the chart's own flag rather than reading the action, so the chart stays the one
    // source; the next aboutToShow sets the check mark again.
    if (Planning()) Planning()->SetAfficherLigneVide(!Planning()->AfficherLigneVide());
  });
  connect(MenuHauteur, &QMenu::aboutToShow, this, [this] {
    // Checked when the chart hides its empty lines; unchecked with no chart.
    MnuMasquerLignesVides->setChecked(Planning() && !Planning()->AfficherLigneVide());
  });

  MnuPeriode = new QMenu(this);
  MnuPeriode->setObjectName(QStringLiteral("MnuPeriode"));
  // Period entries share no QActionGroup (some sit in a submenu); MnuPeriodePopup checks the right
  // one each time the menu opens.
  auto periode = [this](QMenu* xMenu, const QString& chLibelle, int iTag) {
    QAction* a = xMenu->addAction(chLibelle);
    a->setCheckable(true);
    a->setData(iTag);
    connect(a, &QAction::triggered, this, [this, iTag] { AppliquerPeriode(iTag); });
    return a;
  };
  periode(MnuPeriode, QStringLiteral("Période automatique"), PeriodeAuto);
  periode(MnuPeriode, QStringLiteral("Une semaine"), PeriodeSemaine);
  MnuJours = MnuPeriode->addMenu(QStringLiteral("X jour(s)"));
  MnuJours->setObjectName(QStringLiteral("MnuJours"));
  MnuJours->menuAction()->setCheckable(true);
  // The label and AppliquerPeriode both take the day count as the tag minus PeriodeSemaine, so the
  // entry's text and the range it sets agree.
  for (int tag = PeriodeUnJour; tag <= PeriodeSixJours; ++tag) {
    const int jours = tag - PeriodeSemaine;
    periode(MnuJours, jours == 1 ? QStringLiteral("1 jour") : QStringLiteral("%1 jours").arg(jours), tag);
  }
  MnuPeriode->addSeparator();
  MnuAutrePeriode = MnuPeriode->addAction(QStringLiteral("Autre période"));
  MnuAutrePeriode->setCheckable(true);
  // Its data lets MnuPeriodePopup check it when FChoixPeriode is the explicit period.
  MnuAutrePeriode->setData(PeriodeExplicite);
  // The period only changes if the dialog accepts; otherwise the next opening of the menu restores
  // the previous check.
  connect(MnuAutrePeriode, &QAction::triggered, this, [this] { ChoisirAutrePeriode(); });
  connect(MnuPeriode, &QMenu::aboutToShow, this, [this] { MnuPeriodePopup(); });

  MnuAffichage = new QMenu(this);
  MnuAffichage->setObjectName(QStringLiteral("MnuAffichage"));
  // One menu serves both the upper and lower part of the order; FBordServi, set by
  // MontrerMenuAffichage, says which one. The entry whose position equals the chart's value is
  // checked.
  connect(MnuAffichage, &QMenu::aboutToShow, this, [this] {
    if (!Planning()) return;
    const int valeur = FBordServi == TBord::Superieur ? Planning()->AffichageSurOFSup()
                                                      : Planning()->AffichageSurOFInf();
    const auto items = MnuAffichage->actions();
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == valeur);
  });
  MnuTriAttente = new QMenu(this);
  MnuTriAttente->setObjectName(QStringLiteral("MnuTriAttente"));
  // Checks the entry whose position equals the chart's current sort.
  connect(MnuTriAttente, &QMenu::aboutToShow, this, [this] {
    if (!Planning()) return;
    const auto items = MnuTriAttente->actions();
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == Planning()->TriAttente());
  });
}

QToolButton* TFormToolBar::AjouterBouton(QToolBar* xOutil, const QString& chNom, QAction* xAction) {
  auto* b = new QToolButton(xOutil);
  b->setObjectName(chNom);
  // The picture belongs to the action: a button takes its picture again from its action each
  // time the action changes (enabled, checked), and would show the caption without it.
  xAction->setIcon(Glyphe(chNom.toUpper()));
  b->setDefaultAction(xAction);
  b->setIconSize(QSize(kTailleImage, kTailleImage));
  b->setAutoRaise(true);
  // Fixed size, so every plain button takes the same room and the row widths stay predictable.
  b->setFixedSize(kLargeurBouton, kHauteurBouton);
  xOutil->addWidget(b);
  return b;
}

// With a menu, InstantPopup opens it on any click. Without one, the caller connects clicked itself
// (late orders, upper and lower display).
QToolButton* TFormToolBar::AjouterBoutonMenu(QToolBar* xOutil, const QString& chNom,
                                             const QString& chAide, QMenu* xMenu) {
  auto* b = new QToolButton(xOutil);
  b->setObjectName(chNom);
  b->setToolTip(chAide);
  b->setIcon(Glyphe(chNom.toUpper()));
  b->setIconSize(QSize(kTailleImage, kTailleImage));
  b->setAutoRaise(true);
  if (xMenu) {
    b->setMenu(xMenu);
    b->setPopupMode(QToolButton::InstantPopup);
  }
  // The drop-down arrow takes room beside the picture.
  b->setFixedHeight(kHauteurBouton);
  b->setMinimumWidth(kLargeurBouton);
  xOutil->addWidget(b);
  return b;
}

void TFormToolBar::CreerOutils() {
  // Not movable or floatable: PositionnerOutils places each bar itself with move().
  auto outil = [this](const QString& chNom) {
    auto* t = new QToolBar(this);
    t->setObjectName(chNom);
    t->setIconSize(QSize(kTailleImage, kTailleImage));
    t->setMovable(false);
    t->setFloatable(false);
    t->setContentsMargins(0, 0, 0, 0);
    return t;
  };
  ToolRecherche = outil(QStringLiteral("ToolRecherche"));
  BtnChercher = AjouterBoutonMenu(ToolRecherche, QStringLiteral("BtnChercher"),
                                  QStringLiteral("Rechercher des OF"), MenuChercher);
  BtnOFSurCalendrier = AjouterBouton(ToolRecherche, QStringLiteral("BtnOFSurCalendrier"), ActOFSurCalendrier);
  BtnAnnulerAction = AjouterBouton(ToolRecherche, QStringLiteral("BtnAnnulerAction"), ActAnnulerAction);
  // A plain button that shows its count as text beside the glyph; MajOFRetard writes the count.
  BtnOFRetard = AjouterBoutonMenu(ToolRecherche, QStringLiteral("BtnOFRetard"), QString(), nullptr);
  BtnOFRetard->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Room for a count of five digits: a changing count does not move the tool bars.
  BtnOFRetard->setFixedWidth(kTailleImage + 8 + BtnOFRetard->fontMetrics().horizontalAdvance(QStringLiteral("99999")));
  connect(BtnOFRetard, &QToolButton::clicked, this, [this] { MontrerOFRetard(); });
  ToolRecherche->addSeparator();

  ToolZoom = outil(QStringLiteral("ToolZoom"));
  BtnZoomNormal = AjouterBouton(ToolZoom, QStringLiteral("BtnZoomNormal"), ActZoomNormal);
  BtnZoomPlus = AjouterBouton(ToolZoom, QStringLiteral("BtnZoomPlus"), ActZoomPlus);
  BtnZoomMoins = AjouterBouton(ToolZoom, QStringLiteral("BtnZoomMoins"), ActZoomMoins);
  ToolZoom->addSeparator();

  ToolAffichage = outil(QStringLiteral("ToolAffichage"));
  BtnAffichageSup = AjouterBoutonMenu(ToolAffichage, QStringLiteral("BtnAffichageSup"),
                                      QStringLiteral("Affichage sur la partie supérieure de l'OF"), nullptr);
  BtnAffichageInf = AjouterBoutonMenu(ToolAffichage, QStringLiteral("BtnAffichageInf"),
                                      QStringLiteral("Affichage sur la partie inférieure de l'OF"), nullptr);
  // Both buttons open the same menu; only the part it serves differs.
  connect(BtnAffichageSup, &QToolButton::clicked, this, [this] { MontrerMenuAffichage(TBord::Superieur); });
  connect(BtnAffichageInf, &QToolButton::clicked, this, [this] { MontrerMenuAffichage(TBord::Inferieur); });
  // Created as "BtnTriAttente" so Glyphe loads BTNTRIATTENTE.svg, then renamed; the name has to be
  // set in this order to keep that picture.
  BtnAffichageTriAttente = AjouterBoutonMenu(ToolAffichage, QStringLiteral("BtnTriAttente"),
                                             QStringLiteral("Tri de la zone attente"), MnuTriAttente);
  BtnAffichageTriAttente->setObjectName(QStringLiteral("BtnAffichageTriAttente"));
  BtnCadre = AjouterBoutonMenu(ToolAffichage, QStringLiteral("BtnCadre"),
                               QStringLiteral("Hauteur des OFs"), MenuHauteur);

  ToolOutil = outil(QStringLiteral("ToolOutil"));
  BtnPlageAuto = AjouterBoutonMenu(ToolOutil, QStringLiteral("BtnPlageAuto"),
                                   QStringLiteral("Période affichée"), MnuPeriode);
  BtnCalendrier = AjouterBouton(ToolOutil, QStringLiteral("BtnCalendrier"), ActCalendrier);
  BtnLiaison = AjouterBouton(ToolOutil, QStringLiteral("BtnLiaison"), ActLiaison);
  BtnInfoSemaine = AjouterBouton(ToolOutil, QStringLiteral("BtnInfoSemaine"), ActInfoSemaine);
  ToolOutil->addSeparator();
  BtnRetasser = AjouterBouton(ToolOutil, QStringLiteral("BtnRetasser"), ActRetasser);
  ToolOutil->addSeparator();
  BtnHorloge = AjouterBouton(ToolOutil, QStringLiteral("BtnHorloge"), ActHorloge);
  ToolOutil->addSeparator();

  ToolPrint = outil(QStringLiteral("ToolPrint"));
  BtnImprimer = AjouterBouton(ToolPrint, QStringLiteral("BtnImprimer"), ActImprimer);
  BtnLegende = AjouterBouton(ToolPrint, QStringLiteral("BtnLegende"), ActLegende);

  ToolSortie = outil(QStringLiteral("ToolSortie"));
  BtnInfoBulle = AjouterBouton(ToolSortie, QStringLiteral("BtnInfoBulle"), ActInfoBulle);
  ToolSortie->addSeparator();
  BtnAnnuler = AjouterBouton(ToolSortie, QStringLiteral("BtnAnnuler"), ActAnnuler);
  ToolSortie->addSeparator();
  BtnFermer = AjouterBouton(ToolSortie, QStringLiteral("BtnFermer"), ActValider);
  // The callbacks are not set yet, so the optional entries and ToolPrint start hidden.
  MajEntreesOptionnelles();
}

void TFormToolBar::RemplirMenuListe(QMenu* xMenu, const QStringList& liste,
                                    const std::function<void(int)>& choix) {
  // clear() removes the menu's previous entries before the chart's current list is added.
  xMenu->clear();
  auto* groupe = new QActionGroup(xMenu);
  for (const QString& entree : liste) {
    int tag = 0;
    QString libelle;
    // Each entry is "n=label": n becomes the tag passed to choix, and the label is cut to 100
    // characters.
    LireEntree(entree, 100, tag, libelle);
    QAction* a = xMenu->addAction(libelle);
    a->setCheckable(true);
    a->setData(tag);
    a->setActionGroup(groupe);
    // choix is copied into each lambda, so it outlives the caller's std::function.
    connect(a, &QAction::triggered, this, [choix, tag] { choix(tag); });
  }
}

void TFormToolBar::RemplirMenusDuPlanning() {
  TPlanning* planning = Planning();
  QStringList affichages, tris;
  // With no chart, both lists stay empty and so do both menus.
  if (planning) {
    planning->ListeAffichageSurOF(affichages);
    planning->ListeTriAttente(tris);
  }
  // The same menu sets the upper or the lower display, depending on which button opened it last.
  RemplirMenuListe(MnuAffichage, affichages, [this](int iTag) {
    if (!Planning()) return;
    if (FBordServi == TBord::Superieur)
      Planning()->SetAffichageSurOFSup(iTag);
    else
      Planning()->SetAffichageSurOFInf(iTag);
  });
  RemplirMenuListe(MnuTriAttente, tris, [this](int iTag) {
    if (Planning()) Planning()->SetTriAttente(iTag);
  });
}

// Entries of windows this build does not hold are not offered.
void TFormToolBar::MajEntreesOptionnelles() {
  MnuRechercheAvancee->setVisible(bool(OnRechercheAvancee));
  // The separator above the entry goes with it.
  const auto items = MenuChercher->actions();
  const int i = items.indexOf(MnuRechercheAvancee);
  // The i > 0 test keeps items[i - 1] in range if the entry ever comes first.
  if (i > 0 && items[i - 1]->isSeparator()) items[i - 1]->setVisible(bool(OnRechercheAvancee));
  MnuAutrePeriode->setVisible(bool(OnChoisirPeriode));
  ToolPrint->setVisible(bool(OnApercu));
}

// ---- Interface --------------------------------------------------------------------------------

TPlanning* TFormToolBar::Planning() const {
  // Once SetPlanning has run, only the given chart is used. FPlanning is a QPointer, so it reads
  // null once that chart is destroyed, and there is no fallback to the planning window's chart.
  if (FPlanningDonne) return FPlanning.data();
  return FormPlanning ? FormPlanning->DBPlanning1 : nullptr;
}

void TFormToolBar::SetPlanning(TPlanning* xPlanning) {
  // Passing null still counts as "given": Planning() returns null from then on.
  FPlanning = xPlanning;
  FPlanningDonne = true;
  RemplirMenusDuPlanning();
  if (xPlanning) MajBoutonsZoom(xPlanning->Zoom());
  // Moves the late-order tracking onto the new chart and recounts.
  SuivreDates();
}

void TFormToolBar::PositionnerOutils(bool bTroisRangees) {
  FTroisRangees = bTroisRangees;
  // The position lock is lifted for the resize and set back at the end from FenetresVerrouillees.
  SetVerrouillerPosition(false);
  MajEntreesOptionnelles();
  // adjustSize first, so each bar's width reflects the buttons shown now (for example a hidden
  // search entry or a wider count).
  for (QToolBar* t : {ToolRecherche, ToolZoom, ToolAffichage, ToolOutil, ToolPrint, ToolSortie})
    t->adjustSize();
  // Each row holds its tool bars side by side, in the order the layout gives them.
  const std::vector<std::vector<QToolBar*>> rangees =
      bTroisRangees ? std::vector<std::vector<QToolBar*>>{{ToolRecherche, ToolAffichage},
                                                          {ToolOutil, ToolPrint},
                                                          {ToolZoom, ToolSortie}}
                    : std::vector<std::vector<QToolBar*>>{{ToolRecherche, ToolZoom, ToolAffichage},
                                                          {ToolOutil, ToolPrint, ToolSortie}};
  // The style's tool bar margins may make a row taller than its nominal 32 pixels.
  int hauteurRangee = kHauteurRangee;
  // For example, a style that makes a bar 34 pixels high puts every row 34 pixels apart.
  for (const auto& rangee : rangees)
    for (QToolBar* t : rangee) hauteurRangee = std::max(hauteurRangee, t->height());
  int largeur = 0;
  for (size_t r = 0; r < rangees.size(); ++r) {
    int x = 0;
    for (QToolBar* t : rangees[r]) {
      // Hidden bars, such as ToolPrint without a preview callback, take no room in their row.
      if (t->isHidden()) continue;
      t->move(x, int(r) * hauteurRangee);
      x += t->width();
    }
    largeur = std::max(largeur, x);
  }
  // Two rows of 32 give a window 64 pixels high; the width is that of the widest row.
  setFixedSize(largeur, int(rangees.size()) * hauteurRangee);
  SetVerrouillerPosition(LiensPlanning.FenetresVerrouillees && LiensPlanning.FenetresVerrouillees());
}

void TFormToolBar::MajBoutonsZoom(int iZoom) {
  // Zoom 1 is no zoom, so "normal" and "zoom out" are disabled there; "zoom in" stops at
  // PlanningDim::ZoomMax.
  ActZoomNormal->setEnabled(iZoom > 1);
  ActZoomMoins->setEnabled(iZoom > 1);
  ActZoomPlus->setEnabled(iZoom < PlanningDim::ZoomMax);
}

void TFormToolBar::AppliquerPeriode(int iChoix) {
  // Negative or unknown choices are ignored, and the previous choice stays.
  if (iChoix < 0 || !PeriodeConnue(iChoix)) return;
  // Recorded before the chart test, so EcrireReglages stores the choice even without a chart.
  FChoixPeriode = iChoix;
  TPlanning* planning = Planning();
  if (!planning) return;
  // Only the automatic period leaves the chart to set its own range.
  planning->SetPlageAuto(iChoix == PeriodeAuto);
  if (iChoix == PeriodeAuto) return;
  const TDateTime D = Aujourdhui();
  // The range starts today: a week ends at today + 7; with a tag three past PeriodeSemaine it ends
  // at today + 3. Both ends are then widened by MargePeriode.
  const TDateTime fin = iChoix == PeriodeSemaine ? D + 7 : D + (iChoix - PeriodeSemaine);
  planning->SetPlageDebut(D - MargePeriode);
  planning->SetPlageFin(fin + MargePeriode);
}

void TFormToolBar::AppliquerPeriodeExplicite(TDateTime dtPremier, TDateTime dtDernier) {
  FChoixPeriode = PeriodeExplicite;
  TPlanning* planning = Planning();
  if (!planning) return;
  planning->SetPlageAuto(false);
  // Int keeps the day only; the end is the last second of dtDernier's day. For example, days 100
  // to 104 give a range from 100 up to 105 minus one second.
  planning->SetPlageDebut(Int(dtPremier));
  planning->SetPlageFin(Int(dtDernier) + 1 - UneSeconde);
}

THauteurLigne TFormToolBar::HauteurPourTag(int iTag) {
  // An unknown tag gives the "Normal" row; the recursion ends because TagHauteurNormal is in
  // kHauteurs.
  for (const THauteurLigne& h : kHauteurs)
    if (h.Tag == iTag) return h;
  return HauteurPourTag(TagHauteurNormal);
}

bool TFormToolBar::ChoisirHauteur(int iTag) {
  for (QAction* a : MenuHauteur->actions()) {
    // Skips separators (not checkable), the empty-lines entry and other tags.
    if (!a->isCheckable() || a == MnuMasquerLignesVides || a->data().toInt() != iTag) continue;
    a->setChecked(true);
    if (TPlanning* planning = Planning()) {
      const THauteurLigne h = HauteurPourTag(iTag);
      planning->SetHauteurLigneAuto(h.HauteurLigneAuto);
      planning->SetHauteurMiniLigne(h.HauteurMiniLigne);
    }
    return true;
  }
  // No entry with that tag: nothing is checked and the chart keeps its heights.
  return false;
}

bool TFormToolBar::HauteurChoisie(int& iTag) const {
  for (QAction* a : MenuHauteur->actions()) {
    // The group is exclusive, so at most one height is checked; the empty-lines entry is not a
    // height.
    if (a == MnuMasquerLignesVides || !a->isChecked()) continue;
    iTag = a->data().toInt();
    return true;
  }
  return false;
}

// ---- Settings ---------------------------------------------------------------------------------

void TFormToolBar::LireReglages() {
  // A nonzero stored value means three rows.
  PositionnerOutils(ReglagesInit::PositionOutil.Lit() != 0);
  SetGestionCouleurBarre(TGestionCouleurBarre::cbTjsActive);
  ActCalendrier->setChecked(ReglagesInit::Calendrier.Lit());
  ActInfoBulle->setChecked(ReglagesInit::InfoBulle.Lit());

  // Before the buttons are pushed to the chart, so a refused stored period has already fallen back
  // to automatic.
  LirePeriode();

  ActOFSurCalendrier->setChecked(ReglagesInit::OFSurCalendrier.Lit());
  const bool horloge = ReglagesInit::Horloge.Lit();
  // In locked mode the clock is forced on, whatever was stored.
  ActHorloge->setChecked(horloge || ModeVerrouille());
  ActLiaison->setChecked(ReglagesInit::Liaison.Lit());
  const int sup = ReglagesInit::AffichageSup.Lit();
  const int inf = ReglagesInit::AffichageInf.Lit();
  const int tri = ReglagesInit::TriAttente.Lit();
  if (TPlanning* planning = Planning()) {
    planning->SetAffichageSurOFSup(sup);
    planning->SetAffichageSurOFInf(inf);
    planning->SetTriAttente(tri);
  }
  // A stored tag that is in no entry leaves the height as it was.
  ChoisirHauteur(ReglagesInit::HauteurLigne.Lit());

  // With the clock on, the chart is read-only; automatic reloading only concerns the planning
  // window's own chart.
  if (TPlanning* planning = Planning()) planning->SetLectureSeule(ActHorloge->isChecked());
  if (FormPlanning && !FPlanningDonne) FormPlanning->ChargementAutomatique(ActHorloge->isChecked());
  LireOptionsAffichage();
  AppliquerBoutonsAuPlanning();
  // The chart may differ from the last show, so the date tracking and count are set again.
  SuivreDates();
}

void TFormToolBar::LireOptionsAffichage() {
  const bool semaine = TFormOption::OptionInfoSemaine().Stockee();
  ActInfoSemaine->setChecked(semaine);
  if (TPlanning* planning = Planning()) planning->SetInfoSemaine(semaine);
}

// ---- Late orders ------------------------------------------------------------------------------

// The count follows the chart's dates; the chart may be another one since the last show.
void TFormToolBar::SuivreDates() {
  if (TPlanning* planning = Planning()) {
    QPointer<TFormToolBar> barre(this);
    // Replaces the chart's previous callback. The QPointer means a destroyed toolbar is skipped
    // instead of used.
    planning->OnChangementDates = [barre](TPlanning*) {
      if (barre) barre->MajOFRetard();
    };
  }
  MajOFRetard();
}

void TFormToolBar::MajOFRetard() {
  TPlanning* planning = Planning();
  // No chart counts as 0; the button is disabled at 0, so the list cannot open empty.
  FNbOFRetard = planning ? Retard::NbOFEnRetard(*planning) : 0;
  BtnOFRetard->setText(QString::number(FNbOFRetard));
  BtnOFRetard->setEnabled(FNbOFRetard > 0);
  BtnOFRetard->setToolTip(FNbOFRetard > 0
                              ? QStringLiteral("%1 OF en retard : cliquer pour les voir").arg(FNbOFRetard)
                              : QStringLiteral("Aucun OF en retard"));
}

void TFormToolBar::MontrerOFRetard() {
  TPlanning* planning = Planning();
  if (!planning) return;
  // A list that is already open is closed first, so only one list shows at a time.
  if (FListeOFRetard) FListeOFRetard->close();
  FListeOFRetard = new TListeOFRetard(this);
  FListeOFRetard->Remplir(planning);
  // If the chart is destroyed while the list is open, choosing an order does nothing.
  QPointer<TPlanning> graphique(planning);
  FListeOFRetard->OnChoisir = [graphique](TUnOF* xOF) {
    if (graphique) graphique->CentrerSurOF(xOF, true);
  };
  // Opens just under the late-orders button, in screen coordinates.
  FListeOFRetard->Montrer(BtnOFRetard->mapToGlobal(QPoint(0, BtnOFRetard->height())));
}

// The stored period passes the checks of a period chosen in the menu or typed in the period
// window: a store edited by hand, or written by another version, must not leave the chart
// without a period it can draw. What is refused gives way to the automatic period, the
// default of "Periode", and the refusal goes to the debug trace.
void TFormToolBar::LirePeriode() {
  const int periode = ReglagesInit::Periode.Lit();
  // An explicit period needs its two stored dates, which must pass the same checks as a typed
  // period.
  if (periode == PeriodeExplicite) {
    const TDateTime debut = ReglagesInit::PeriodeDebut.Lit();
    const TDateTime fin = ReglagesInit::PeriodeFin.Lit();
    const QString refus = PeriodePlanning::Refus(debut, fin);
    if (refus.isEmpty()) {
      AppliquerPeriodeExplicite(debut, fin);
      return;
    }
    EcrireTrace(QStringLiteral("Période enregistrée ignorée, période automatique : ") + refus);
  } else if (PeriodeConnue(periode)) {
    AppliquerPeriode(periode);
    return;
  } else {
    EcrireTrace(QStringLiteral("Période enregistrée inconnue (%1), période automatique.").arg(periode));
  }
  AppliquerPeriode(PeriodeAuto);
}

bool TFormToolBar::PeriodeConnue(int iChoix) {
  // The day entries are the consecutive tags from PeriodeUnJour to PeriodeSixJours.
  return iChoix == PeriodeExplicite || iChoix == PeriodeAuto || iChoix == PeriodeSemaine ||
         (iChoix >= PeriodeUnJour && iChoix <= PeriodeSixJours);
}

// Pushes the check states onto the chart, so buttons and chart agree after each read.
void TFormToolBar::AppliquerBoutonsAuPlanning() {
  if (TPlanning* planning = Planning()) {
    planning->SetAfficherCalendrier(ActCalendrier->isChecked());
    planning->SetOFSurCalendrier(ActOFSurCalendrier->isChecked());
    planning->SetDessinerLiaison(ActLiaison->isChecked());
    planning->SetGestionInfoBulle(ActInfoBulle->isChecked());
    MajBoutonsZoom(planning->Zoom());
  }
  // There is no action to undo at the start of a showing.
  ActAnnulerAction->setEnabled(false);
}

void TFormToolBar::EcrireReglages() {
  ReglagesInit::PositionOutil.Ecrit(FTroisRangees ? 1 : 0);
  ReglagesInit::Calendrier.Ecrit(ActCalendrier->isChecked());
  ReglagesInit::InfoBulle.Ecrit(ActInfoBulle->isChecked());
  ReglagesInit::Periode.Ecrit(FChoixPeriode);
  TPlanning* planning = Planning();
  // Dates are stored only for an explicit period; the other choices are recomputed from today when
  // read back.
  if (FChoixPeriode == PeriodeExplicite && planning) {
    ReglagesInit::PeriodeDebut.Ecrit(Int(planning->PlageDebut()));
    ReglagesInit::PeriodeFin.Ecrit(Int(planning->PlageFin()));
  }
  ReglagesInit::OFSurCalendrier.Ecrit(ActOFSurCalendrier->isChecked());
  ReglagesInit::Horloge.Ecrit(ActHorloge->isChecked());
  ReglagesInit::Liaison.Ecrit(ActLiaison->isChecked());
  TFormOption::OptionInfoSemaine().Stocker(ActInfoSemaine->isChecked());
  if (planning) {
    ReglagesInit::AffichageSup.Ecrit(planning->AffichageSurOFSup());
    ReglagesInit::AffichageInf.Ecrit(planning->AffichageSurOFInf());
    ReglagesInit::TriAttente.Ecrit(planning->TriAttente());
  }
  int tag = 0;
  // The height is written only when one is checked, so the stored value stays valid for
  // ChoisirHauteur.
  if (HauteurChoisie(tag)) ReglagesInit::HauteurLigne.Ecrit(tag);
}

// ---- Actions ----------------------------------------------------------------------------------

void TFormToolBar::ActAnnulerActionExecute() { TFormPlanning::AnnulerDerniereActionSur(Planning()); }

void TFormToolBar::ActRetasserExecute() {
  TPlanning* planning = Planning();
  // The confirmation comes first; a read-only chart or a refused planning right then ends the
  // action with no further message.
  if (!planning || !MsgConfirmation(QStringLiteral("Retasser tous les OFs ?"))) return;
  // Packing changes the plan like a drag does: it needs the planning right first.
  if (planning->LectureSeule() || !planning->PeutCommencerPlanif()) return;
  // Packs every line of the chart.
  planning->Retasser(-1, true);
}

void TFormToolBar::ActHorlogeExecute() {
  // When triggered fires, the action has already toggled: true means the clock was just switched
  // on.
  const bool enfonce = ActHorloge->isChecked();
  // Locked mode keeps the clock on: the uncheck is undone after the warning.
  if (!enfonce && ModeVerrouille()) {
    MsgAttention(QStringLiteral("Impossible de sortir du mode \"Raffraichissement automatique\"\n\r"
                                "dans le mode \"verrouillé\""));
    ActHorloge->setChecked(true);
    return;
  }
  TPlanning* planning = Planning();
  // Switching the clock on with unsaved changes needs confirmation; if declined, the clock goes
  // back to off and nothing else changes.
  if (enfonce && planning && planning->ModifPlanning()) {
    if (!MsgConfirmation(QStringLiteral(
            "Attention : les modifications apportées au planning vont être perdues.\n\r"
            "Pour valider les modifications, annulez cette fenêtre et cliquez sur le bouton "
            "\"Validation\".\n\rActiver le raffraichissement automatique du planning ?"))) {
      ActHorloge->setChecked(false);
      return;
    }
    // Once confirmed, the planning right is released, and EtapeProtegee runs that step under the
    // name given.
    EtapeProtegee(QStringLiteral("ActHorlogeExecute"), [this] { LibererDroit(); });
  }
  // Same pairing as in LireReglages: the clock's state sets read-only mode and, for the planning
  // window's chart, automatic reloading.
  if (planning) planning->SetLectureSeule(enfonce);
  if (FormPlanning && !FPlanningDonne) FormPlanning->ChargementAutomatique(enfonce);
}

void TFormToolBar::ActAnnulerExecute() {
  if (FormPlanning) FormPlanning->AnnulerPlanning();
}

// The planning window runs the whole validation under its hourglass.
void TFormToolBar::ActValiderExecute() {
  if (FormPlanning) FormPlanning->ValiderPlanning();
}

// Greys the other orders, then runs the search with the criterion number and no value; the entry
// is checked here because TousLesOF calls this without a click.
void TFormToolBar::ChoisirCritere(QAction* xItem) {
  TPlanning* planning = Planning();
  if (!planning) return;
  planning->SetGriserAutresOF(true);
  planning->Rechercher(xItem->data().toInt(), QString());
  xItem->setChecked(true);
}

void TFormToolBar::TousLesOF() {
  for (QAction* a : MenuChercher->actions())
    if (a->isCheckable() && a->data().toInt() == cmTous) return ChoisirCritere(a);
}

void TFormToolBar::MontrerMenuAffichage(TBord bord) {
  // Records which part is served before the menu opens, for both aboutToShow and the entries'
  // callback.
  FBordServi = bord;
  // The menu pops under BtnAffichageSup for both parts.
  MnuAffichage->popup(BtnAffichageSup->mapToGlobal(QPoint(0, BtnAffichageSup->height())));
}

void TFormToolBar::MnuPeriodePopup() {
  MajEntreesOptionnelles();
  bool jourCoche = false;
  // Done by hand over both menus, since the period entries share no group; the submenu's own
  // action is skipped here.
  for (QMenu* m : {MnuPeriode, MnuJours}) {
    for (QAction* a : m->actions()) {
      if (!a->isCheckable() || a == MnuJours->menuAction()) continue;
      const bool coche = a->data().toInt() == FChoixPeriode;
      a->setChecked(coche);
      if (coche && m == MnuJours) jourCoche = true;
    }
  }
  // "X jour(s)" is checked when one of its days is the current choice.
  MnuJours->menuAction()->setChecked(jourCoche);
}

void TFormToolBar::ChoisirAutrePeriode() {
  TPlanning* planning = Planning();
  if (!planning || !OnChoisirPeriode) return;
  // The dialog starts from the chart's current range and edits both dates in place; they are
  // applied only if it returns true.
  TDateTime premier = planning->PlageDebut(), dernier = planning->PlageFin();
  if (OnChoisirPeriode(premier, dernier)) AppliquerPeriodeExplicite(premier, dernier);
}

void TFormToolBar::LibererDroit() {
  // Only with a live connection; otherwise there is no right to release.
  if (dm5 && dm5->EstConnecte()) dm5->GestionPostePlanif(true, Tdm5::mppLiberer, false);
}

// ---- Window events ----------------------------------------------------------------------------

bool TFormToolBar::CloseQuery() {
  // The planning window can refuse to let this window close.
  if (FormPlanning && FormPlanning->RetientSatellites()) return false;
  return TFormBase::CloseQuery();
}

void TFormToolBar::closeEvent(QCloseEvent* e) {
  TFormBase::closeEvent(e);
  // A refused close keeps the planning right.
  if (!e->isAccepted()) return;
  // Leaving the planning gives the right to another workstation; a lost connection has
  // released it already.
  try {
    LibererDroit();
  } catch (const EErreur&) {
  }
}

void TFormToolBar::showEvent(QShowEvent* e) {
  // The settings are applied before the window shows, so it never appears with stale buttons.
  LireReglages();
  TFormBase::showEvent(e);
}

void TFormToolBar::hideEvent(QHideEvent* e) {
  // Hides the system causes (spontaneous ones) write nothing; a hide or close by the program
  // writes the settings.
  if (!e->spontaneous()) EcrireReglages();
  TFormBase::hideEvent(e);
}

// The three planning windows show as one: activating one marks all three active.
void TFormToolBar::changeEvent(QEvent* e) {
  TFormBase::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  // Active: the title bars stay active; inactive: back to the automatic mode.
  const auto mode = isActiveWindow() ? TGestionCouleurBarre::cbTjsActive : TGestionCouleurBarre::cbAuto;
  MettreModeBarre(this, mode);
  MettreModeBarre(FormPlanning, mode);
  if (LiensPlanning.FenetreAttente) MettreModeBarre(LiensPlanning.FenetreAttente(), mode);
}

void TFormToolBar::ApercuPlanning() {
  TPlanning* planning = Planning();
  if (!planning) return;
  // Copied, so the report's callback keeps the value after this call returns.
  const bool bAutreGraphique = FPlanningDonne;
  LancerRapport<TQRPlanning>(FQRPlanningImprime, true, [planning, bAutreGraphique](TQRPlanning& r) {
    // The planning window's chart is found again at each run (the report outlives this
    // call in the preview); another chart is the one this toolbar drives.
    if (bAutreGraphique) r.Graphique = planning;
    // What the chart shows, after its zoom and scrolling, not its whole period.
    r.PlageDebutImp = planning->DebutAffiche();
    // PlageDebutImp and PlageFinImp take the visible range, from DebutAffiche to FinAffiche.
    r.PlageFinImp = planning->FinAffiche();
    return true;
  });
}

void TFormToolBar::wheelEvent(QWheelEvent* e) {
  // The wheel over the tool window scrolls or zooms the chart instead; with no chart, the window
  // handles it itself.
  if (TPlanning* planning = Planning())
    QApplication::sendEvent(planning, e);
  else
    TFormBase::wheelEvent(e);
}

void InscrireFormToolBar() {
  LiensPlanning.OuvrirToolBar = []() -> TFormBase* {
    // The callbacks are set and the shortcuts shared only when OuvreFiche returns true; the window
    // is returned either way.
    if (OuvreFiche(FormToolBar)) {
      FormToolBar->OnRechercheAvancee = &OuvrirRecherche;
      FormToolBar->OnChoisirPeriode = &ChoisirPeriodePlanning;
      // Goes through the global, which is valid because this runs right after the window has been
      // opened.
      FormToolBar->OnApercu = [] { FormToolBar->ApercuPlanning(); };
      FormToolBar->PartagerRaccourcis(FormPlanning);
      FormToolBar->PartagerRaccourcis(FormAttente);
    }
    return FormToolBar;
  };
  LiensPlanning.FenetreToolBar = []() -> TFormBase* { return FormToolBar; };
  // Lets the chart update the zoom buttons without knowing whether a tool window exists.
  LiensPlanning.MajBoutonsZoom = [](int iZoom) {
    if (FormToolBar) FormToolBar->MajBoutonsZoom(iZoom);
  };
  // Lets the planning window enable or disable "undo" as its action list changes; no window, no
  // effect.
  LiensPlanning.ActiverAnnulerAction = [](bool bActif) {
    if (FormToolBar) FormToolBar->ActAnnulerAction->setEnabled(bActif);
  };
}
