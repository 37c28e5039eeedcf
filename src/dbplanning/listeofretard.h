#pragma once
// The list of the late orders that the toolbar's late-order button drops down: number, line,
// due date, planned end and delay in working hours, the latest first. Choosing one (a click
// or Enter) hands it to OnChoisir and closes the list.

#include <QFrame>
#include <functional>

class QTreeWidget;
class TPlanning;
class TUnOF;

class TListeOFRetard : public QFrame {
  Q_OBJECT
 public:
  enum TColonne { colNumero, colLigne, colDelai, colFin, colRetard, NbColonnes };

  explicit TListeOFRetard(QWidget* xParent = nullptr);

  // Fills the list from the chart's late orders.
  void Remplir(TPlanning* xPlanning);
  // Drops down below the point (global coordinates).
  void Montrer(const QPoint& ptGlobal);

  QTreeWidget* Liste() const { return FListe; }
  // The order chosen, while the chart still holds it.
  std::function<void(TUnOF* xOF)> OnChoisir;

 private:
  void Choisir(int iLigne);

  QTreeWidget* FListe = nullptr;
  TPlanning* FPlanning = nullptr;
  // The orders by their registration code: a reload of the chart while the list is open
  // replaces them, and a code no longer found chooses nothing.
  QVector<int> FCodes;
};
