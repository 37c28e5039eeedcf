#pragma once
// The search window "Recherche avancée ": one or two criteria, each with a value picked from
// the values the chart holds; the chart then colours the matching orders and greys (or
// hides) the others, on the lines and in the waiting list. It stays on top of the planning,
// is 297 pixels wide with one criterion and 594 with two, and remembers its check boxes and
// its first criterion in the settings (section "Init").

#include <QComboBox>
#include <QPointer>

#include "data/reglagesdecrits.h"
#include "forms/formbase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TPlanning;

// A list of "number=label" criteria that shows only the labels.
class TListeCriteres : public QComboBox {
  Q_OBJECT
 public:
  // Room left of the label, in pixels.
  static constexpr int MargeTexte = 2;
  // Labels are cut past this many characters.
  static constexpr int LongueurMaxLibelle = 1000;

  explicit TListeCriteres(QWidget* xParent = nullptr);
  // The chosen entry's criterion number, 0 with nothing chosen.
  int CritereChoisi() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TFormRecherche : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurUnCritere = 297, LargeurDeuxCriteres = 594;
  static constexpr int HauteurMini = 224;
  // The first criterion when the stored one is no position of the list.
  static constexpr int PositionParDefaut = ReglagesInit::RechercheSur.Defaut;

  explicit TFormRecherche(QWidget* xProprietaire = nullptr);
  ~TFormRecherche() override;

  // ---- Components --------------------------------------------------------------------------
  QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
  TListeCriteres *CBoxRecherche = nullptr, *CBoxRecherche2 = nullptr;
  QListWidget *LBoxRecherche = nullptr, *LBoxRecherche2 = nullptr;
  QCheckBox *CheckBoxCentrer = nullptr, *CheckBoxGrise = nullptr;
  QRadioButton *RBoxCritereET = nullptr, *RBoxCritereOU = nullptr;
  QPushButton *BtnPlus = nullptr, *BtnMoins = nullptr, *Button1 = nullptr;

  // The chart searched: the planning window's unless another was given.
  TPlanning* Planning() const;
  void SetPlanning(TPlanning* xPlanning);
  // Whether the second criterion is open (and counts).
  bool DeuxCriteres() const;
  // The width the window must have for the state of its buttons.
  int LargeurAttendue() const;

  // Applies the criteria and values chosen to the chart.
  void AppliquerRecherche();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreerComposants();
  // Group iNumero (1 or 2) with its criteria list and its values list.
  QGroupBox* CreerGroupe(int iNumero, const QString& chTitre, const QString& chAideCritere,
                         TListeCriteres*& xCritere, QListWidget*& xValeurs);
  void Disposer();
  void LireReglages();
  void EcrireReglages();
  // A criterion chosen in one of the two lists: its values, then the search.
  void ChoisirCritere(TListeCriteres* xCritere, QListWidget* xValeurs);
  void RemplirValeurs(TListeCriteres* xCritere, QListWidget* xValeurs);
  // The buttons and the width for the second criterion open or closed (the search is left
  // as it is).
  void OuvrirDeuxiemeCritere(bool bOuvrir);
  // The toolbar's "&Tous les OF", or the same on the chart when there is no toolbar.
  void TousLesOF();

  QPointer<TPlanning> FPlanning;
  bool FPlanningDonne = false;
  // Set while the lists are refilled: their selection changes are not the user's.
  bool FRemplissage = false;
};

// The application's search window (created at start-up, kept).
extern TFormRecherche* FormRecherche;

// "Recherche avancée ..." of the toolbar: creates the window when missing and shows it.
void OuvrirRecherche();
// Lets the planning window hide this window when the planning closes. The application calls
// it once at start-up; it creates the window.
void InscrireFormRecherche();
