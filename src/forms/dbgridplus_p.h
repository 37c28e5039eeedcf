#pragma once
// The parts of TDBGridPlus that stay in its file: the model that puts the grid's own
// columns over the dataset's model, and the title row that draws the sort arrow.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <vector>

#include "base/tcolor.h"

class TDBGridPlus;
class TModeleJeu;

// The grid's columns (by identifier) over the dataset's columns. The number of columns
// never follows the dataset, so that a reopening (each sort is one) keeps the order, widths
// and hidden columns of the title row: the rows are removed and inserted instead of a reset.
class TModeleGrille : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct TColonne {
    QString chChamp;
    QString chTitre;  // empty: the field's label
    TColor couleur = clWindow;
    int iSource = -1;  // column of the dataset's model, -1 when the field is not shown there
  };

  TModeleGrille(TDBGridPlus* xGrille, TModeleJeu* xSource);

  std::vector<TColonne>& Colonnes() { return FColonnes; }
  const std::vector<TColonne>& Colonnes() const { return FColonnes; }
  // One more column, at the end (the others keep their place in the title row).
  void AjouterColonne(TColonne colonne);
  void TitresChanges() { if (!FColonnes.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(FColonnes.size()) - 1); }
  void CouleursChangees();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  void AvantReinit();
  void ApresReinit();
  void RelierSources();

  TDBGridPlus* FGrille;
  TModeleJeu* FSource;
  std::vector<TColonne> FColonnes;
  int FLignes = 0;
  bool FRetrait = false;
};

// Title row: clicks sort (the grid decides), a double click is not passed on, and the sort
// column gets its arrow after the standard drawing.
class TEnteteGrille : public QHeaderView {
  Q_OBJECT
 public:
  explicit TEnteteGrille(TDBGridPlus* xGrille);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int iLogique) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TDBGridPlus* FGrille;
  bool FDoubleClic = false;
};
