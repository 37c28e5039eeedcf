#pragma once
// The options window "Options": the chart's colours, the height of the order frames and
// whether orders closed in the last 15 days are shown. It edits the settings of section
// "Init" that the planning window reads when it opens, and applies them at once to the chart
// while the planning is on screen. Shown modally from the main window; it frees itself when
// it closes, so that each opening starts from the stored values.

#include <QLineEdit>
#include <QPointer>
#include <array>

#include "base/tcolor.h"
#include "data/reglagesdecrits.h"
#include "forms/formbase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class TAlignBoutonsDlg;
class TDBPlanningZephon;
class TPlanning;

// One colour row: its button's Tag, label, edit, settings key, default and chart property.
// The rows are the one list of the chart's colour settings: the planning window reads them
// from here when it opens.
struct TLigneCouleur {
  int Tag;
  const char* Libelle;
  const char* NomEdit;
  const TReglageEntier* Reglage;
  void (TDBPlanningZephon::*Fixer)(TColor);

  // The colour stored under the row's setting, its default when none is.
  TColor Stockee() const;
};

// One check box of what the chart shows: its label, name, settings key, default and chart
// property. Like the colour rows, the one list of these settings: the planning window and the
// toolbar read them from here.
struct TOptionAffichage {
  const char* Libelle;
  const char* NomCase;
  const TReglageBooleen* Reglage;
  void (TPlanning::*Fixer)(bool);

  // The choice stored under the option's setting, its default when none is.
  bool Stockee() const { return Reglage->Lit(); }
  void Stocker(bool b) const { Reglage->Ecrit(b); }
};

// An edit that shows the colour its text holds: background and text in that colour.
class TEditCouleur : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditCouleur(QWidget* xParent = nullptr);
  // The colour shown (the window colour for a text that is no colour).
  TColor Couleur() const { return FCouleur; }

 private:
  void Peindre();
  TColor FCouleur;
};

class TFormOption : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurClient = 384, HauteurClient = 360;
  static constexpr int LargeurMini = 392, HauteurMini = 319;
  static constexpr int MargeAuDessusBoutons = 8;
  static constexpr int BordureMin = 0, BordureMax = 4, BordureDefaut = ReglagesInit::BordureOF.Defaut;
  // The colour rows, in the window's order (the frame height sits between rows 6 and 7).
  static constexpr int NbCouleurs = 9;
  static const std::array<TLigneCouleur, NbCouleurs> LignesCouleur;
  // The display check boxes, below the colours.
  static constexpr int NbOptionsAffichage = 2;
  static const std::array<TOptionAffichage, NbOptionsAffichage> OptionsAffichage;
  // Closed time inside the bars, and the week numbers of the time scale (also a toolbar
  // button).
  static const TOptionAffichage& OptionTempsFerme() { return OptionsAffichage[0]; }
  static const TOptionAffichage& OptionInfoSemaine() { return OptionsAffichage[1]; }

  explicit TFormOption(QWidget* xProprietaire = nullptr);
  ~TFormOption() override;

  // ---- Components --------------------------------------------------------------------------
  // Colour edits and buttons by row, as LignesCouleur orders them.
  std::array<TEditCouleur*, NbCouleurs> EditsCouleur{};
  std::array<QToolButton*, NbCouleurs> BoutonsCouleur{};
  QSpinBox* EditBordureOF = nullptr;
  QCheckBox* CheckBoxOFSolde = nullptr;
  // By row, as OptionsAffichage orders them.
  std::array<QCheckBox*, NbOptionsAffichage> CasesAffichage{};
  TAlignBoutonsDlg* AlignBoutons = nullptr;
  QPushButton *BtnValider = nullptr, *BtnAppliquer = nullptr, *BtnAnnuler = nullptr;
  // The edit of a settings key ("CouleurEssai"), or none.
  TEditCouleur* EditCouleur(const QString& chCle) const;

  // The chart the options go to: the planning window's while it shows, unless another was
  // given (then that one while it shows).
  TDBPlanningZephon* PlanningVisible() const;
  void SetPlanning(TDBPlanningZephon* xPlanning);

  // "Valider" and "Appliquer": every edit checked first, then written and applied; false
  // (with a warning, nothing written) when an edit holds no colour.
  bool Appliquer();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreerComposants();
  void Remplir();
  void ChoisirCouleur(int iLigne);
  void SetModifie(bool bModifie);
  void AppliquerAuPlanning();
  void AppliquerOFSolde();

  QPointer<TDBPlanningZephon> FPlanning;
  bool FPlanningDonne = false;
  // CheckBoxOFSolde when the window was shown or last applied.
  bool FOFSoldeAffiches = false;
};

// The application's options window (created at start-up, freed when closed).
extern TFormOption* FormOption;

// "&Options" of the main window: the window shown modally (created when missing).
int AfficherOptions(QWidget* xProprietaire = nullptr);
