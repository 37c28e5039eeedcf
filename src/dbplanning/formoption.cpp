/*
 * Builds the options window from two tables, LignesCouleur and OptionsAffichage, that pair each
 * row with its stored setting and its chart setter. CreerComposants places one widget per entry at
 * fixed positions. Remplir loads the stored values at every programmatic show. Appliquer checks
 * all colour edits first, then writes the settings and pushes them to the visible chart, the
 * toolbar and the closed-orders choice. SetModifie enables the two apply buttons after a user edit
 * and disables them once everything is applied or reloaded.
 */
#include "dbplanning/formoption.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "base/widgets/couleurs.h"
#include "controls/alignboutons.h"
#include "data/reglages.h"
#include "data/reglagesfenetres.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "forms/fenetres.h"

TFormOption* FormOption = nullptr;

// Tags 1 to 9 name the buttons BtnCouleur1 to BtnCouleur9. The order of entries is also the order
// of EditsCouleur and BoutonsCouleur.
const std::array<TLigneCouleur, TFormOption::NbCouleurs> TFormOption::LignesCouleur = {{
    {1, "Couleur du passé", "EditCouleurPasse", &ReglagesInit::CouleurPasse,
     &TDBPlanningZephon::SetCouleurPasse},
    {2, "Couleur du futur", "EditCouleurFutur", &ReglagesInit::CouleurFutur,
     &TDBPlanningZephon::SetCouleurFutur},
    {3, "Couleur du cadre des OF", "EditCouleurCadreOF", &ReglagesInit::CouleurCadreOF,
     &TDBPlanningZephon::SetCouleurCadreOFs},
    {4, "Couleur des lignes paires", "EditCouleurLignePaire", &ReglagesInit::CouleurLignePaire,
     &TDBPlanningZephon::SetCouleurLignePaire},
    {5, "Couleur des lignes impaires", "EditCouleurLigneImpaire", &ReglagesInit::CouleurLigneImpaire,
     &TDBPlanningZephon::SetCouleurLigneImpaire},
    {6, "Couleur de la séparation", "EditCouleurSeparation", &ReglagesInit::CouleurSeparation,
     &TDBPlanningZephon::SetCouleurSeparation},
    {7, "Couleur préparation", "EditCouleurPreparation", &ReglagesInit::CouleurPreparation,
     &TDBPlanningZephon::SetCouleurPreparation},
    {8, "Couleur finalisation", "EditCouleurFinalisation", &ReglagesInit::CouleurFinalisation,
     &TDBPlanningZephon::SetCouleurFinalisation},
    // Recolours the trial orders already on the chart and in the waiting list.
    {9, "Couleur OF d'essai", "EditCouleurEssai", &ReglagesInit::CouleurEssai,
     &TDBPlanningZephon::SetCouleurEssai},
}};

const std::array<TOptionAffichage, TFormOption::NbOptionsAffichage> TFormOption::OptionsAffichage = {{
    {"Afficher les périodes fermées dans les OF", "CheckBoxTempsFerme", &ReglagesInit::TempsFermeDansOF,
     &TPlanning::SetTempsFermeDansOF},
    {"Afficher les numéros de semaine", "CheckBoxInfoSemaine", &ReglagesInit::InfoSemaine, &TPlanning::SetInfoSemaine},
}};

namespace {

// The frame height sits between these two colour rows.
constexpr int kLigneAvantBordure = 6;

constexpr int kHauteurLigne = 28, kXEdit = 216, kLargeurEdit = 110, kHauteurEdit = 21;
constexpr int kHauteurCase = 24;

// The labels are UTF-8 literals, some of them accented.
QString Texte(const char* ch) { return QString::fromUtf8(ch); }

}  // namespace

// The integer setting is converted to a TColor.
TColor TLigneCouleur::Stockee() const { return TColor(Reglage->Lit()); }

// ---- The colour edit ----------------------------------------------------------------------------

TEditCouleur::TEditCouleur(QWidget* xParent) : QLineEdit(xParent), FCouleur(clWindow) {
  // A swatch, not a field one tabs through.
  setFocusPolicy(Qt::ClickFocus);
  // textChanged also fires on setText, so Remplir and ChoisirCouleur recolour the swatch too.
  connect(this, &QLineEdit::textChanged, this, [this] { Peindre(); });
  Peindre();
}

void TEditCouleur::Peindre() {
  // Background and text get the same colour, so the edit shows only the swatch and hides the
  // number.
  FCouleur = TexteVersCouleur(text());
  const QColor c = VersQColor(FCouleur);
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Text, c);
  setPalette(p);
}

// ---- Creation -----------------------------------------------------------------------------------

TFormOption::TFormOption(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormOption"));
  setWindowFlags(Qt::Tool);
  setWindowTitle(QStringLiteral("Options"));
  SetLibereALaFermeture(true);
  CreerComposants();
  // Every row above the buttons, whatever this system's fonts make of the buttons' height.
  const int iHauteurUtile = CasesAffichage.back()->geometry().bottom() + 1 + MargeAuDessusBoutons +
                            AlignBoutons->sizeHint().height() + 6;
  // With the last check box at y 336 and 20 pixels high, its bottom is 355. With a 24-pixel button
  // hint, 356 + 8 + 24 + 6 = 394 beats the 360 default.
  resize(LargeurClient, std::max<int>(HauteurClient, iHauteurUtile));
  // The minimum is the window's outer size; the frame takes about this much of it.
  setMinimumSize(LargeurMini - 8, std::max<int>(HauteurMini - 27, iHauteurUtile));
}

TFormOption::~TFormOption() {
  // The window frees itself on close, so the global is cleared only when it points here.
  if (FormOption == this) FormOption = nullptr;
}

void TFormOption::CreerComposants() {
  // y is the top of the row being placed.
  int y = 8;
  const auto libelle = [this](const QString& chTexte, int iY) {
    auto* l = new QLabel(chTexte, this);
    l->setGeometry(8, iY + 3, kXEdit - 16, 16);
    return l;
  };
  for (int i = 0; i < NbCouleurs; ++i) {
    const TLigneCouleur& ligne = LignesCouleur[i];
    libelle(Texte(ligne.Libelle), y);
    auto* edit = new TEditCouleur(this);
    edit->setObjectName(QLatin1String(ligne.NomEdit));
    edit->setGeometry(kXEdit, y, kLargeurEdit, kHauteurEdit);
    // textEdited fires only on typing, so Remplir's setText does not re-enable the buttons.
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModifie(true); });
    auto* bouton = new QToolButton(this);
    bouton->setObjectName(QStringLiteral("BtnCouleur%1").arg(ligne.Tag));
    bouton->setText(QStringLiteral("..."));
    bouton->setToolTip(Texte(ligne.Libelle));
    bouton->setProperty("Tag", ligne.Tag);
    bouton->setGeometry(kXEdit + kLargeurEdit + 4, y, kHauteurEdit + 2, kHauteurEdit);
    // i is captured by value, so each button opens the chooser for its own row.
    connect(bouton, &QToolButton::clicked, this, [this, i] { ChoisirCouleur(i); });
    EditsCouleur[i] = edit;
    BoutonsCouleur[i] = bouton;
    y += kHauteurLigne;
    // After the sixth colour row (i = 5) the frame height row is inserted.
    if (i + 1 == kLigneAvantBordure) {
      libelle(QStringLiteral("Hauteur de la bordure des OFs"), y);
      EditBordureOF = new QSpinBox(this);
      EditBordureOF->setObjectName(QStringLiteral("EditBordureOF"));
      EditBordureOF->setRange(BordureMin, BordureMax);
      EditBordureOF->setGeometry(kXEdit, y, kLargeurEdit, kHauteurEdit);
      // valueChanged also fires on Remplir's setValue, but Remplir ends with SetModifie(false),
      // which resets the buttons.
      connect(EditBordureOF, &QSpinBox::valueChanged, this, [this] { SetModifie(true); });
      y += kHauteurLigne;
    }
  }
  CheckBoxOFSolde = new QCheckBox(QStringLiteral("Afficher les OFs soldés de moins de 15 jours"), this);
  CheckBoxOFSolde->setObjectName(QStringLiteral("CheckBoxOFSolde"));
  CheckBoxOFSolde->setGeometry(8, y, LargeurClient - 16, 20);
  // clicked fires only on user action, not on setChecked.
  connect(CheckBoxOFSolde, &QCheckBox::clicked, this, [this] { SetModifie(true); });
  for (int i = 0; i < NbOptionsAffichage; ++i) {
    // The first display option sits 24 pixels below the closed-orders box.
    y += kHauteurCase;
    auto* c = new QCheckBox(Texte(OptionsAffichage[i].Libelle), this);
    c->setObjectName(QLatin1String(OptionsAffichage[i].NomCase));
    c->setGeometry(8, y, LargeurClient - 16, 20);
    connect(c, &QCheckBox::clicked, this, [this] { SetModifie(true); });
    CasesAffichage[i] = c;
  }

  AlignBoutons = new TAlignBoutonsDlg(this);
  AlignBoutons->setObjectName(QStringLiteral("AlignBoutons"));
  AlignBoutons->SetTypeAlignement(taDroite);
  const auto bouton = [this](const QString& chNom, const QString& chTexte) {
    auto* b = new QPushButton(chTexte, AlignBoutons);
    b->setObjectName(chNom);
    return b;
  };
  BtnValider = bouton(QStringLiteral("BtnValider"), QStringLiteral("Valider"));
  BtnAppliquer = bouton(QStringLiteral("BtnAppliquer"), QStringLiteral("Appliquer"));
  BtnAnnuler = bouton(QStringLiteral("BtnAnnuler"), QStringLiteral("Annuler"));
  connect(BtnValider, &QPushButton::clicked, this, [this] {
    // Closes only on success; a bad colour keeps the window open with focus on that edit.
    if (Appliquer()) close();
  });
  connect(BtnAppliquer, &QPushButton::clicked, this, [this] { Appliquer(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { close(); });
}

void TFormOption::resizeEvent(QResizeEvent* e) {
  TFormBase::resizeEvent(e);
  // The button bar is pinned to the bottom edge at every resize.
  const int h = AlignBoutons->sizeHint().height() + 6;
  AlignBoutons->setGeometry(0, height() - h, width(), h);
}

TEditCouleur* TFormOption::EditCouleur(const QString& chCle) const {
  // Matches against the setting's key, compared as Latin-1.
  for (int i = 0; i < NbCouleurs; ++i)
    if (chCle == QLatin1String(LignesCouleur[i].Reglage->Cle)) return EditsCouleur[i];
  return nullptr;
}

// ---- Interface ----------------------------------------------------------------------------------

TDBPlanningZephon* TFormOption::PlanningVisible() const {
  // Once a chart has been given, the planning window's chart is never used, even after the given
  // one is destroyed and the QPointer reads null.
  if (FPlanningDonne) return FPlanning && FPlanning->isVisible() ? FPlanning.data() : nullptr;
  return FormPlanning && FormPlanning->isVisible() ? FormPlanning->DBPlanning1 : nullptr;
}

void TFormOption::SetPlanning(TDBPlanningZephon* xPlanning) {
  FPlanning = xPlanning;
  FPlanningDonne = true;
}

// ---- Steps --------------------------------------------------------------------------------------

void TFormOption::Remplir() {
  for (int i = 0; i < NbCouleurs; ++i) EditsCouleur[i]->setText(QString::number(LignesCouleur[i].Stockee()));
  // A height the spin box cannot show is stored as the one it shows.
  const int bordure = ReglagesInit::BordureOF.Lit();
  // A stored 7 becomes 4 and a stored -1 becomes 0, and the clamped value is written back.
  const int bordureValide = std::clamp(bordure, BordureMin, BordureMax);
  if (bordureValide != bordure) ReglagesInit::BordureOF.Ecrit(bordureValide);
  EditBordureOF->setValue(bordureValide);
  // The setting stores "removed" while the box shows "shown", hence the negation.
  CheckBoxOFSolde->setChecked(!ReglagesInit::OFSoldeSupprime.Lit());
  // Remembered so AppliquerOFSolde acts only when the choice actually changes.
  FOFSoldeAffiches = CheckBoxOFSolde->isChecked();
  for (int i = 0; i < NbOptionsAffichage; ++i) CasesAffichage[i]->setChecked(OptionsAffichage[i].Stockee());
  SetModifie(false);
}

// "Valider" and "Appliquer" are offered only while something is left to apply.
void TFormOption::SetModifie(bool bModifie) {
  BtnValider->setEnabled(bModifie);
  BtnAppliquer->setEnabled(bModifie);
}

void TFormOption::ChoisirCouleur(int iLigne) {
  TEditCouleur* edit = EditsCouleur[iLigne];
  TColor couleur = edit->Couleur();
  // If the chooser returns false, the edit stays as it was.
  if (!ChoisitCouleur(couleur, couleur)) return;
  edit->setText(QString::number(couleur));
  SetModifie(true);
}

bool TFormOption::Appliquer() {
  // Every edit is read before anything is written: a bad one leaves the settings and the
  // chart as they were.
  std::array<TColor, NbCouleurs> couleurs{};
  for (int i = 0; i < NbCouleurs; ++i) {
    // LitCouleur fills couleurs[i] on success. The first bad edit stops the loop, so rows below it
    // are not checked.
    if (LitCouleur(EditsCouleur[i]->text(), couleurs[i])) continue;
    MsgAttention(QStringLiteral("\"%1\" : \"%2\" n'est pas une couleur (nombre entier attendu).\n\r"
                                "Aucune option n'a été enregistrée.")
                     .arg(Texte(LignesCouleur[i].Libelle), EditsCouleur[i]->text()));
    EditsCouleur[i]->setFocus();
    return false;
  }
  // Nothing is written until every colour has parsed.
  ReglagesInit::BordureOF.Ecrit(EditBordureOF->value());
  for (int i = 0; i < NbCouleurs; ++i)
    LignesCouleur[i].Reglage->Ecrit(int(couleurs[i]));
  ReglagesInit::OFSoldeSupprime.Ecrit(!CheckBoxOFSolde->isChecked());
  for (int i = 0; i < NbOptionsAffichage; ++i) OptionsAffichage[i].Stocker(CasesAffichage[i]->isChecked());

  AppliquerAuPlanning();
  // The toolbar's week-number button shows the stored choice.
  if (FormToolBar) FormToolBar->LireOptionsAffichage();
  AppliquerOFSolde();
  SetModifie(false);
  return true;
}

void TFormOption::AppliquerAuPlanning() {
  TDBPlanningZephon* planning = PlanningVisible();
  // With no chart on screen only the settings change, and the planning picks them up when it
  // opens.
  if (!planning) return;
  // The spin box limits the value to 0 to 4, so the narrowing cast keeps it intact.
  planning->SetBordureOF(std::uint8_t(EditBordureOF->value()));
  // Calls each row's setter through its member pointer, using the colour the edit shows.
  for (int i = 0; i < NbCouleurs; ++i) (planning->*LignesCouleur[i].Fixer)(EditsCouleur[i]->Couleur());
  for (int i = 0; i < NbOptionsAffichage; ++i)
    (planning->*OptionsAffichage[i].Fixer)(CasesAffichage[i]->isChecked());
}

// The planning window reads the choice only when it is created: a hidden one takes it now,
// so that it counts at the next opening of the planning.
void TFormOption::AppliquerOFSolde() {
  const bool affiches = CheckBoxOFSolde->isChecked();
  // An unchanged choice causes no reload.
  if (affiches == FOFSoldeAffiches) return;
  FOFSoldeAffiches = affiches;
  if (!FormPlanning) return;
  // The planning window is told even while hidden.
  FormPlanning->ChoixOFSoldeSupprime(!affiches);
  TDBPlanningZephon* planning = PlanningVisible();
  // Only the planning window's own chart is reloaded; a chart given through SetPlanning is not.
  if (!planning || planning != FormPlanning->DBPlanning1) return;
  // Unsaved changes would be lost by a reload: the new view waits for the next full load.
  if (planning->ModifPlanning())
    Bip();
  else
    planning->RechargerOFs(true);
}

// ---- Window events ------------------------------------------------------------------------------

void TFormOption::showEvent(QShowEvent* e) {
  // Spontaneous show events, such as a restore after minimising, do not reload the values, so
  // edits not yet applied survive.
  if (!e->spontaneous()) Remplir();
  TFormBase::showEvent(e);
}

// Returns the modal result of AfficheFicheModale.
int AfficherOptions(QWidget* xProprietaire) { return AfficheFicheModale(FormOption, xProprietaire); }
