/*
 * Runs the advanced search over a planning chart on one or two criteria, joined by AND or OR. Each
 * criterion is a combo of entries that hold a number and a label, plus a list of values the chart
 * supplies for that number. The chart is the one given to SetPlanning, or else the planning
 * window's DBPlanning1. A show made by the program reads the stored settings and fills the lists.
 * A hide made by the program writes the settings back and lifts the search. FRemplissage stops a
 * fill made by the code from starting a search, and InscrireFormRecherche hands the planning
 * window its hook for hiding this one.
 */
#include "dbplanning/formrecherche.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "forms/fenetres.h"
#include "planning/widgets/planning.h"

TFormRecherche* FormRecherche = nullptr;

namespace {

// Layout: the bottom band under the groups holds the check boxes and the buttons.
constexpr int kMarge = 4, kBandeBas = 92, kHauteurBouton = 25, kLargeurBouton = 85;

// LireEntree splits an entry into its number and its label, and only the label is kept here;
// CritereChoisi keeps the number instead.
QString LibelleEntree(const QString& chEntree) {
  int numero = 0;
  QString libelle;
  LireEntree(chEntree, TListeCriteres::LongueurMaxLibelle, numero, libelle);
  return libelle;
}

// The drop-down list of criteria draws the labels only.
class TDelegueCritere : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& valeur, const QLocale&) const override {
    return LibelleEntree(valeur.toString());
  }
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Each item in the drop-down has its text indented by MargeTexte pixels.
    option->rect.adjust(TListeCriteres::MargeTexte, 0, 0, 0);
  }
};

}  // namespace

// ---- The criteria list --------------------------------------------------------------------------

TListeCriteres::TListeCriteres(QWidget* xParent) : QComboBox(xParent) {
  setItemDelegate(new TDelegueCritere(this));
}

// Returns 0 when no entry is current; otherwise the number read from the current entry, which
// AppliquerRecherche passes to the chart as the criterion code.
int TListeCriteres::CritereChoisi() const {
  if (currentIndex() < 0) return 0;
  int numero = 0;
  QString libelle;
  LireEntree(currentText(), LongueurMaxLibelle, numero, libelle);
  return numero;
}

void TListeCriteres::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  // The frame and arrow are drawn from the untouched option, and only then is the label swapped
  // in, so the closed combo shows the label alone, as its drop-down does.
  option.currentText = LibelleEntree(option.currentText);
  p.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- Creation -----------------------------------------------------------------------------------

TFormRecherche::TFormRecherche(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormRecherche"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Recherche avancée "));
  CreerComposants();
  setMinimumHeight(HauteurMini);
  // The window starts on one criterion, and this also fixes its width to LargeurUnCritere, so the
  // resize below only sets the height, 80 pixels above the minimum.
  OuvrirDeuxiemeCritere(false);
  resize(LargeurUnCritere, HauteurMini + 80);
}

TFormRecherche::~TFormRecherche() {
  // The global is cleared only while it still points to this window.
  if (FormRecherche == this) FormRecherche = nullptr;
}

QGroupBox* TFormRecherche::CreerGroupe(int iNumero, const QString& chTitre,
                                       const QString& chAideCritere, TListeCriteres*& xCritere,
                                       QListWidget*& xValeurs) {
  // The first group's lists carry no number in their names.
  const QString suffixe = iNumero == 1 ? QString() : QString::number(iNumero);
  auto* groupe = new QGroupBox(chTitre, this);
  groupe->setObjectName(QStringLiteral("GroupBox%1").arg(iNumero));
  auto* surLabel = new QLabel(QStringLiteral("Recherche sur :"), groupe);
  surLabel->setObjectName(QStringLiteral("LabelSur"));
  surLabel->move(8, 18);
  xCritere = new TListeCriteres(groupe);
  xCritere->setObjectName(QStringLiteral("CBoxRecherche") + suffixe);
  xCritere->setToolTip(chAideCritere);
  xCritere->setGeometry(8, 34, 100, 22);
  auto* choixLabel = new QLabel(QStringLiteral("Choix :"), groupe);
  choixLabel->setObjectName(QStringLiteral("LabelChoix"));
  choixLabel->move(8, 60);
  xValeurs = new QListWidget(groupe);
  xValeurs->setObjectName(QStringLiteral("LBoxRecherche") + suffixe);
  xValeurs->setSelectionMode(QAbstractItemView::SingleSelection);
  xValeurs->move(8, 76);

  TListeCriteres* critere = xCritere;
  QListWidget* valeurs = xValeurs;
  // Picking a criterion refills that group's own value list and then runs the search again.
  connect(critere, &QComboBox::activated, this, [=, this] { ChoisirCritere(critere, valeurs); });
  connect(valeurs, &QListWidget::itemSelectionChanged, this, [this] {
    // clear() and addItems() during a fill can change the selection; FRemplissage keeps those
    // changes from starting a search on a half-filled list.
    if (!FRemplissage) AppliquerRecherche();
  });
  return groupe;
}

void TFormRecherche::CreerComposants() {
  GroupBox1 = CreerGroupe(1, QStringLiteral("Critère de recherche"),
                          QStringLiteral("Choix du critère de recherche"), CBoxRecherche,
                          LBoxRecherche);
  GroupBox2 = CreerGroupe(2, QStringLiteral("Deuxième critère de recherche"),
                          QStringLiteral("Choix du critère de recherche numéro 2"), CBoxRecherche2,
                          LBoxRecherche2);

  CheckBoxCentrer = new QCheckBox(QStringLiteral("Centrer le planning sur l'OF trouvé"), this);
  CheckBoxCentrer->setObjectName(QStringLiteral("CheckBoxCentrer"));
  CheckBoxCentrer->setToolTip(
      QStringLiteral("Si coché et qu'un seul OF vérifie le critère de recherche,\n"
                     "le planning se centre automatiquement sur cet OF."));
  CheckBoxGrise = new QCheckBox(QStringLiteral("Afficher en gris les autres OFs"), this);
  CheckBoxGrise->setObjectName(QStringLiteral("CheckBoxGrise"));
  CheckBoxGrise->setChecked(true);
  RBoxCritereET = new QRadioButton(QStringLiteral("Critère 1 ET critère 2"), this);
  RBoxCritereET->setObjectName(QStringLiteral("RBoxCritereET"));
  RBoxCritereET->setChecked(true);
  RBoxCritereOU = new QRadioButton(QStringLiteral("Critère 1 OU critère 2"), this);
  RBoxCritereOU->setObjectName(QStringLiteral("RBoxCritereOU"));
  BtnPlus = new QPushButton(QStringLiteral("Plus >>"), this);
  BtnPlus->setObjectName(QStringLiteral("BtnPlus"));
  BtnMoins = new QPushButton(QStringLiteral("<< Moins"), this);
  BtnMoins->setObjectName(QStringLiteral("BtnMoins"));
  Button1 = new QPushButton(QStringLiteral("Fermer"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setToolTip(QStringLiteral("Fin de la recherche"));

  connect(CheckBoxCentrer, &QCheckBox::clicked, this, [this](bool b) {
    if (Planning()) Planning()->SetCentrerSurRecherche(b);
    AppliquerRecherche();
  });
  connect(CheckBoxGrise, &QCheckBox::clicked, this, [this](bool b) {
    if (Planning()) Planning()->SetGriserAutresOF(b);
  });
  for (QRadioButton* r : {RBoxCritereET, RBoxCritereOU})
    connect(r, &QRadioButton::clicked, this, [this] { AppliquerRecherche(); });
  // Plus opens the second criterion and Moins closes it. The search is then run again, because the
  // second criterion counts only while it is open.
  for (auto [bouton, bOuvrir] : {std::pair{BtnPlus, true}, std::pair{BtnMoins, false}})
    connect(bouton, &QPushButton::clicked, this, [this, bOuvrir] {
      OuvrirDeuxiemeCritere(bOuvrir);
      AppliquerRecherche();
    });
  connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

// Both halves are laid out whatever the width: the second one lies beyond the window's edge
// while it is closed.
void TFormRecherche::Disposer() {
  const int h = height();
  // For a window 300 high: hGroupe = max(120, 300 - 92 - 4) = 204, the value lists get 204 - 76 -
  // 8 = 120 pixels, the check boxes start at y = 212 and the buttons at 258, ending at 283. A
  // window shorter than the minimum still gets 120-pixel groups.
  const int hGroupe = std::max(120, h - kBandeBas - kMarge);
  const int lGroupe = LargeurUnCritere - 2 * kMarge;
  GroupBox1->setGeometry(kMarge, kMarge, lGroupe, hGroupe);
  GroupBox2->setGeometry(LargeurUnCritere + kMarge, kMarge, lGroupe, hGroupe);
  for (auto [critere, valeurs] : {std::pair{CBoxRecherche, LBoxRecherche},
                                  std::pair{CBoxRecherche2, LBoxRecherche2}}) {
    critere->resize(lGroupe - 16, critere->height());
    valeurs->resize(lGroupe - 16, hGroupe - valeurs->y() - 8);
  }
  const int y = kMarge + hGroupe + 4;
  CheckBoxCentrer->setGeometry(8, y, lGroupe, 20);
  CheckBoxGrise->setGeometry(8, y + 20, lGroupe, 20);
  RBoxCritereET->setGeometry(LargeurUnCritere + 8, y, lGroupe, 20);
  RBoxCritereOU->setGeometry(LargeurUnCritere + 8, y + 20, lGroupe, 20);
  const int yBoutons = y + 46;
  BtnPlus->setGeometry(8, yBoutons, kLargeurBouton, kHauteurBouton);
  Button1->setGeometry(LargeurUnCritere - 8 - kLargeurBouton, yBoutons, kLargeurBouton,
                       kHauteurBouton);
  BtnMoins->setGeometry(LargeurUnCritere + 8, yBoutons, kLargeurBouton, kHauteurBouton);
}

// ---- Interface ----------------------------------------------------------------------------------

TPlanning* TFormRecherche::Planning() const {
  // After any call to SetPlanning, even one with null, the given chart is used and the planning
  // window's chart is no longer looked at.
  if (FPlanningDonne) return FPlanning.data();
  return FormPlanning ? FormPlanning->DBPlanning1 : nullptr;
}

void TFormRecherche::SetPlanning(TPlanning* xPlanning) {
  FPlanning = xPlanning;
  FPlanningDonne = true;
}

// The second criterion is open exactly when BtnMoins is enabled, as OuvrirDeuxiemeCritere sets the
// two buttons opposite to each other.
bool TFormRecherche::DeuxCriteres() const { return BtnMoins->isEnabled(); }

int TFormRecherche::LargeurAttendue() const {
  return DeuxCriteres() ? LargeurDeuxCriteres : LargeurUnCritere;
}

void TFormRecherche::AppliquerRecherche() {
  TPlanning* planning = Planning();
  if (!planning) return;
  // A criterion counts only with a value chosen.
  const auto critere = [](TListeCriteres* xCritere, QListWidget* xValeurs, int& iNumero,
                          QString& chTexte) {
    const QList<QListWidgetItem*> choix = xValeurs->selectedItems();
    iNumero = choix.isEmpty() ? crAucun : xCritere->CritereChoisi();
    chTexte = choix.isEmpty() ? QString() : choix.first()->text();
  };
  int critere1 = crAucun, critere2 = crAucun;
  QString texte1, texte2;
  critere(CBoxRecherche, LBoxRecherche, critere1, texte1);
  if (DeuxCriteres()) critere(CBoxRecherche2, LBoxRecherche2, critere2, texte2);
  const bool bEt = RBoxCritereET->isChecked();
  // When the first criterion has no value, the second one is searched alone in its place. With
  // neither, Rechercher2 gets crAucun twice and empty texts.
  if (critere1 != crAucun)
    planning->Rechercher2(critere1, critere2, texte1, texte2, bEt);
  else
    planning->Rechercher2(critere2, crAucun, texte2, QString(), bEt);
}

// ---- Steps --------------------------------------------------------------------------------------

void TFormRecherche::RemplirValeurs(TListeCriteres* xCritere, QListWidget* xValeurs) {
  FRemplissage = true;
  xValeurs->clear();
  if (TPlanning* planning = Planning())
    xValeurs->addItems(planning->ListeValeursRecherche(xCritere->CritereChoisi()));
  FRemplissage = false;
}

void TFormRecherche::ChoisirCritere(TListeCriteres* xCritere, QListWidget* xValeurs) {
  RemplirValeurs(xCritere, xValeurs);
  AppliquerRecherche();
}

void TFormRecherche::OuvrirDeuxiemeCritere(bool bOuvrir) {
  BtnPlus->setEnabled(!bOuvrir);
  BtnMoins->setEnabled(bOuvrir);
  setFixedWidth(LargeurAttendue());
}

void TFormRecherche::LireReglages() {
  CheckBoxGrise->setChecked(ReglagesInit::RechercheGrise.Lit());
  CheckBoxCentrer->setChecked(ReglagesInit::RechercheCentrer.Lit());
  OuvrirDeuxiemeCritere(false);

  TPlanning* planning = Planning();
  const QStringList criteres = planning ? planning->RechercheSur() : QStringList();
  FRemplissage = true;
  for (TListeCriteres* liste : {CBoxRecherche, CBoxRecherche2}) {
    liste->clear();
    liste->addItems(criteres);
  }
  const int position = ReglagesInit::RechercheSur.Lit();
  // A stored position is used only when it falls inside the list. Otherwise PositionParDefaut is
  // used, lowered to the last index: with 3 criteria and a stored 5, min(PositionParDefaut, 2).
  const bool bValide = position >= 0 && position < criteres.size();
  CBoxRecherche->setCurrentIndex(bValide ? position
                                         : std::min(PositionParDefaut, int(criteres.size()) - 1));
  // The second criterion always restarts on the first entry, since only the first one's position
  // is stored.
  CBoxRecherche2->setCurrentIndex(criteres.isEmpty() ? -1 : 0);
  FRemplissage = false;
  // The second list starts empty, as its criterion does.
  RemplirValeurs(CBoxRecherche2, LBoxRecherche2);
  // With no value selected yet, this search runs with no criterion, which lifts any search left
  // from before.
  ChoisirCritere(CBoxRecherche, LBoxRecherche);
  if (planning) {
    // setChecked does not emit clicked, so the chart is given the states that were read here
    // directly.
    planning->SetCentrerSurRecherche(CheckBoxCentrer->isChecked());
    planning->SetGriserAutresOF(CheckBoxGrise->isChecked());
  }
  LBoxRecherche->setFocus();
}

void TFormRecherche::EcrireReglages() {
  ReglagesInit::RechercheGrise.Ecrit(CheckBoxGrise->isChecked());
  ReglagesInit::RechercheCentrer.Ecrit(CheckBoxCentrer->isChecked());
  ReglagesInit::RechercheSur.Ecrit(CBoxRecherche->currentIndex());
}

void TFormRecherche::TousLesOF() {
  // With no chart given and a toolbar present, the reset is left to the toolbar's TousLesOF.
  // Otherwise the chart greys other orders again and is searched on no criterion.
  if (FormToolBar && !FPlanningDonne) return FormToolBar->TousLesOF();
  if (TPlanning* planning = Planning()) {
    planning->SetGriserAutresOF(true);
    planning->Rechercher(crAucun, QString());
  }
}

// ---- Window events ------------------------------------------------------------------------------

void TFormRecherche::showEvent(QShowEvent* e) {
  // A spontaneous show, such as a restore from minimised, keeps the choices in place instead of
  // reading the settings again.
  if (!e->spontaneous()) LireReglages();
  TFormBase::showEvent(e);
}

// Closing hides the window, and so does the planning window when it closes: both keep the
// settings and give the chart its full colours back.
void TFormRecherche::hideEvent(QHideEvent* e) {
  TFormBase::hideEvent(e);
  // A spontaneous hide, such as minimising, neither saves the settings nor lifts the search.
  if (e->spontaneous()) return;
  EcrireReglages();
  TousLesOF();
}

void TFormRecherche::resizeEvent(QResizeEvent* e) {
  TFormBase::resizeEvent(e);
  // Disposer runs on every resize, so both groups and the bottom band follow the new height.
  Disposer();
}

void OuvrirRecherche() { AfficheFiche(FormRecherche); }

void InscrireFormRecherche() {
  OuvreFiche(FormRecherche);
  // The planning window calls this when it closes. The hide then goes through hideEvent, which
  // saves the settings and lifts the search. The window may not exist yet, hence the check.
  LiensPlanning.CacherRecherche = [] {
    if (FormRecherche) FormRecherche->hide();
  };
}
