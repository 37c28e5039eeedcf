/*
 * Builds and runs the drop-down list of late orders. Remplir fills one row per order from
 * Retard::OFsEnRetard and keeps each row's internal code in FCodes. Montrer sizes, places and
 * shows the popup, and Remplir must come first because the height is computed from the rows. A
 * click or Enter calls Choisir, which looks the code up again in the chart, closes the list and
 * passes the order to OnChoisir.
 */
#include "dbplanning/listeofretard.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/datetime.h"
#include "planning/core/retard.h"
#include "planning/core/unof.h"
#include "planning/widgets/planning.h"

namespace {
constexpr int kLargeurListe = 520, kHauteurMaxListe = 320;
}  // namespace

// Qt::Popup makes the frame close on a click outside it, and WA_DeleteOnClose destroys it once
// closed, so each drop-down needs a new list.
TListeOFRetard::TListeOFRetard(QWidget* xParent) : QFrame(xParent, Qt::Popup) {
  setObjectName(QStringLiteral("ListeOFRetard"));
  setFrameShape(QFrame::Box);
  setAttribute(Qt::WA_DeleteOnClose);
  FListe = new QTreeWidget(this);
  FListe->setObjectName(QStringLiteral("ListeOFsEnRetard"));
  FListe->setRootIsDecorated(false);
  FListe->setUniformRowHeights(true);
  FListe->setHeaderLabels({QStringLiteral("N° OF"), QStringLiteral("Ligne"), QStringLiteral("Délai"),
                           QStringLiteral("Fin prévue"), QStringLiteral("Retard (h)")});
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(1, 1, 1, 1);
  disposition->addWidget(FListe);
  connect(FListe, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { Choisir(FListe->indexOfTopLevelItem(item)); });
  connect(FListe, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choisir(FListe->indexOfTopLevelItem(item)); });
}

void TListeOFRetard::Remplir(TPlanning* xPlanning) {
  FPlanning = xPlanning;
  FListe->clear();
  FCodes.clear();
  if (!xPlanning) return;
  const QLocale francais(QLocale::French, QLocale::France);
  for (const Retard::TOFEnRetard& r : Retard::OFsEnRetard(*xPlanning)) {
    QString ligne;
    xPlanning->LibelleLigne(r.OF->CodeLigne, ligne);
    auto* item = new QTreeWidgetItem(
        FListe, {r.OF->NumeroOF, ligne, DateHeure::FormatDateHeure(r.OF->DateAuPlusTard),
                 DateHeure::FormatDateHeure(r.OF->FinOF()), francais.toString(r.Heures, 'f', 1)});
    item->setTextAlignment(colRetard, Qt::AlignRight | Qt::AlignVCenter);
    // FCodes keeps the same order as the rows, so a row index from the tree is also an index into
    // FCodes.
    FCodes << r.OF->CodeInterne();
  }
  for (int c = 0; c < NbColonnes; ++c) FListe->resizeColumnToContents(c);
  if (FListe->topLevelItemCount() > 0) FListe->setCurrentItem(FListe->topLevelItem(0));
}

void TListeOFRetard::Montrer(const QPoint& ptGlobal) {
  const int lignes = FListe->topLevelItemCount();
  // With uniform row heights, the first row's height serves for every row; an empty list assumes
  // 20 pixels.
  const int hauteurLigne = lignes > 0 ? FListe->visualItemRect(FListe->topLevelItem(0)).height() : 20;
  // Leaves room for one spare row and 4 pixels: a 24-pixel header with 3 rows of 18 gives 24 +
  // 4*18 + 4 = 100, and the result is capped at 320.
  const int hauteur = FListe->header()->sizeHint().height() + (lignes + 1) * std::max(hauteurLigne, 16) + 4;
  resize(kLargeurListe, std::min(hauteur, kHauteurMaxListe));
  move(ptGlobal);
  show();
  FListe->setFocus();
}

void TListeOFRetard::Choisir(int iLigne) {
  TUnOF* of = nullptr;
  // A negative row or a code the reloaded chart no longer holds leaves of null, so the list closes
  // without a choice.
  if (FPlanning && iLigne >= 0 && iLigne < FCodes.size())
    of = FPlanning->ListeOF().OFParCodeInterne(FCodes[iLigne]);
  close();
  if (of && OnChoisir) OnChoisir(of);
}
