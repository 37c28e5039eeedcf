#pragma once
// A user's picks in the search window's lists, with the mouse.
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

// The list opens, the entry at a position is clicked.
inline void ChoisirPosition(QComboBox* c, int i) {
  c->showPopup();
  QAbstractItemView* v = c->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(i, 0)).center());
  ASSERT_EQ(c->currentIndex(), i);
}

// The position of a "number=label" entry by its label, or -1.
inline int PositionLibelle(const QComboBox* c, const QString& chLibelle) {
  for (int i = 0; i < c->count(); ++i)
    if (c->itemText(i).endsWith(QLatin1Char('=') + chLibelle)) return i;
  return -1;
}

inline void Choisir(QComboBox* c, const QString& chLibelle) {
  const int i = PositionLibelle(c, chLibelle);
  ASSERT_GE(i, 0) << chLibelle.toStdString();
  ChoisirPosition(c, i);
}

inline void CliquerValeur(QListWidget* l, const QString& chValeur) {
  const auto items = l->findItems(chValeur, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << chValeur.toStdString();
  l->scrollToItem(items.first());
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
  ASSERT_TRUE(items.first()->isSelected());
}
