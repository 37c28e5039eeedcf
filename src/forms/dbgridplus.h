#pragma once
// The grid of the list pages: rows of a data source, sorted by a click on a column title
// (the dataset's statement gets a new ORDER BY and is opened again), an arrow on the sort
// column's title, alternating colours by column or by row, a row found by typing its first
// letters, the current row following the dataset both ways, and the wheel moving the row.
//
// Columns are numbered by their display position, like a column collection; each keeps the
// identifier it was created with (its position at creation), whatever moves happen later.
// Without columns of its own the grid takes one per visible field when its dataset first
// opens. The grid does not edit cells: typed letters search.

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <functional>

#include "base/tcolor.h"
#include "data/reglagesdecrits.h"

class QTimer;
class TChamp;
class TJeuDonnees;
class TModeleJeu;
class TSourceDonnees;
class TModeleGrille;
class TEnteteGrille;

// Process-wide settings of every grid whose Tous is set (section "Init" of the settings).
struct TReglagesGrilles {
  TColor Couleur1 = ReglagesInit::GridCouleur1.Defaut;
  TColor Couleur2 = ReglagesInit::GridCouleur2.Defaut;
  TColor Fond = clWindow;
  bool Horizontale = ReglagesInit::GridHorizontale.Defaut;  // copied unchanged into CouleurVerticale
};
TReglagesGrilles& ReglagesGrilles();
// Reads "GridCouleur1", "GridCouleur2", "GridFond" (-1: the window colour) and
// "GridHorizontale" from the section "Init" (when the database connects).
void LitReglagesGrilles();

struct TTableau;

class TDBGridPlus : public QTableView {
  Q_OBJECT
 public:
  static constexpr int AucuneColonne = -1;
  static constexpr int LargeurAutoMaxi = 300;
  // Default colours of a grid that does not follow the process-wide settings.
  static constexpr TColor Couleur1Defaut = 0xB9CFFF;
  static constexpr TColor Couleur2Defaut = 0xD2E1FF;
  // Type-ahead: a key after this pause starts a new text; the search runs after the other.
  static constexpr int PauseNouveauMotMs = 3000;
  static constexpr int DelaiRechercheMs = 1000;

  explicit TDBGridPlus(QWidget* xParent = nullptr);
  ~TDBGridPlus() override;

  TSourceDonnees* DataSource() const;
  void SetDataSource(TSourceDonnees* xSource);
  TJeuDonnees* DataSet() const;

  // Columns, by display position.
  int AjouteColonne(const QString& chChamp, const QString& chTitre = {}, int iLargeur = 0);
  int NbColonnes() const;
  int IdColonne(int iColonne) const;
  int PositionColonne(int iId) const;  // -1 for an unknown identifier
  void DeplaceColonne(int iDe, int iVers);
  QString ChampColonne(int iColonne) const;
  TChamp* Champ(int iColonne) const;  // nullptr while the dataset is closed
  // Every row of the dataset (fetched to the end) under the visible columns in display
  // order, each cell as the grid shows it, with its number or date where it is one: for
  // a spreadsheet export. Empty while the dataset is closed.
  TTableau Tableau(const QString& chNom);
  QString TitreColonne(int iColonne) const;
  void SetTitreColonne(int iColonne, const QString& chTitre);
  bool ColonneVisible(int iColonne) const;
  void SetColonneVisible(int iColonne, bool b);
  int LargeurColonne(int iColonne) const;
  void SetLargeurColonne(int iColonne, int iLargeur);
  TColor CouleurColonne(int iColonne) const;

  // Sort: column (display position) or AucuneColonne, and direction.
  int ColonneTri() const;
  bool TriCroissant() const { return FTriCroissant; }
  // Sorts programmatically (the settings' layout, a screen's default sort).
  void TrieColonne(int iColonne, bool bCroissant);

  TColor Couleur1() const { return FCouleur1; }
  void SetCouleur1(TColor c);
  TColor Couleur2() const { return FCouleur2; }
  void SetCouleur2(TColor c);
  bool CouleurVerticale() const { return FCouleurVerticale; }
  void SetCouleurVerticale(bool b);
  bool Tous() const { return FTous; }
  void SetTous(bool b);
  // Gives the visible columns, in display order, Couleur1, Couleur2, Couleur1...
  void RecolorieColonnes();

  // A screen that sorts by itself: the title click only sets ColonneTri and TriCroissant.
  std::function<void(TDBGridPlus* Sender, int iColonne)> OnTitleClick;
  // Start (bDebut) and end of a type-ahead search, with its outcome.
  std::function<void(TDBGridPlus* Sender, bool bDebut, bool bTrouve)> OnRecherche;

  // Type-ahead text being gathered.
  const QString& TexteRecherche() const { return FTexteRecherche; }
  // Milliseconds clock of the type-ahead (replaceable by tests).
  void SetHorloge(std::function<qint64()> horloge) { FHorloge = std::move(horloge); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyboardSearch(const QString&) override {}
  void currentChanged(const QModelIndex& courant, const QModelIndex& precedent) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend class TModeleGrille;
  friend class TEnteteGrille;
  void ClicTitre(int iLogique);
  // False when the rows could not be sorted (they keep their order).
  bool AppliqueTri();
  bool TriSurRequete(TJeuDonnees* jeu, const QString& chOrdre);
  void SuivreJeu();
  void JeuRouvert();
  void ColonnesParDefaut();
  // Columns added without a width and never given one take, the first time rows show, the
  // width of their title and of the widest value shown (up to LargeurAutoMaxi). Every other
  // column grows, when rows come, to show its title and its values whole (up to the wider
  // of LargeurAutoMaxi and the grid's width), unless the user has sized it himself.
  void AjusteColonnesAuto();
  int LargeurContenu(int iLogique) const;
  void Rechercher();
  void ReprendReglages();
  void ToujoursMontrerSelection(bool b);
  int Logique(int iColonne) const;

  TSourceDonnees* FSource = nullptr;
  TModeleJeu* FModeleJeu;
  TModeleGrille* FModele;
  TEnteteGrille* FEntete;
  int FTriLogique = AucuneColonne;  // the sort column's identifier
  bool FTriGarde = false;           // programmatic sort: the click keeps the direction
  bool FTriCroissant = true;
  TColor FCouleur1 = Couleur1Defaut, FCouleur2 = Couleur2Defaut;
  bool FCouleurVerticale = true;
  bool FTous = true;
  bool FSynchro = false;
  QTimer* FMinuterie;
  QSet<int> FColonnesAuto;  // identifiers
  QSet<int> FColonnesUtilisateur;  // identifiers of the columns the user sized with the mouse
  bool FAjustement = false;        // the grid is sizing its columns itself
  QString FTexteRecherche;
  qint64 FDerniereTouche = -PauseNouveauMotMs - 1;
  QElapsedTimer FDepart;
  std::function<qint64()> FHorloge;
};

// Column layout and sort of a grid in the settings, in the section named after the screen
// (its object name without a leading "Form"): "Grid" + grid name + "Nb" (column count),
// "Col" (per column in display order: "V" or "I", its two-digit identifier, "=", its width
// on three digits, ";") and "Tri" (sort column + 1, negative when descending). A layout saved
// with another column count is not applied, but its sort is. Titles equal to their field's
// name are shown in lower case, and "(E)" names the currency.
void ChargeColonnes(const QWidget* xFiche, TDBGridPlus* xGrille);
void SauveColonnes(const QWidget* xFiche, const TDBGridPlus* xGrille);
