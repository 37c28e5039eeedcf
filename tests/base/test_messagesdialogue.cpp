// The real message boxes, read and answered as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/widgets/messagesdialogue.h"

namespace {

QApplication& Appli() {
  static int argc = 1;
  static char nom[] = "test_messagesdialogue";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct TBoiteLue {
  QString Texte;
  QStringList Boutons;
  QString Defaut;  // the button Enter presses
  QMessageBox::Icon Icone = QMessageBox::NoIcon;
};

// Reads the next message box as soon as it shows, then clicks its button captioned chBouton.
void LitEtRepond(TBoiteLue& lue, const QString& chBouton) {
  auto* minuterie = new QTimer;
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, &lue, chBouton] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* boite = qobject_cast<QMessageBox*>(w);
      if (!boite || !boite->isVisible()) continue;
      minuterie->stop();
      minuterie->deleteLater();
      lue.Texte = boite->text();
      lue.Icone = boite->icon();
      if (QAbstractButton* d = boite->defaultButton()) lue.Defaut = d->text();
      for (QAbstractButton* b : boite->buttons()) {
        lue.Boutons << b->text();
        if (b->text() == chBouton) QTest::mouseClick(b, Qt::LeftButton);
      }
      return;
    }
  });
  minuterie->start(10);
}

TEST(MessagesDialogue, UnSautDeLigneDeDeuxCaracteresNeMontrePasDeLigneVide) {
  Appli();
  TServiceMessagesDialogue service;
  TBoiteLue lue;
  LitEtRepond(lue, QStringLiteral("OK"));
  service.Attention(QStringLiteral("Première ligne\n\rdeuxième\r\ntroisième\nquatrième"));
  EXPECT_EQ(lue.Texte, QStringLiteral("Première ligne\ndeuxième\ntroisième\nquatrième"));
}

TEST(MessagesDialogue, ConfirmationEnFrancaisNonParDefaut) {
  Appli();
  TServiceMessagesDialogue service;
  TBoiteLue lue;
  LitEtRepond(lue, QStringLiteral("&Oui"));
  EXPECT_TRUE(service.Confirmation(QStringLiteral("Etes-vous sûr ?")));
  EXPECT_EQ(lue.Icone, QMessageBox::Question);
  EXPECT_EQ(lue.Boutons.size(), 2);
  EXPECT_TRUE(lue.Boutons.contains(QStringLiteral("&Non")));
  EXPECT_EQ(lue.Defaut, QStringLiteral("&Non"));
  LitEtRepond(lue, QStringLiteral("&Non"));
  EXPECT_FALSE(service.Confirmation(QStringLiteral("Etes-vous sûr ?")));
}

// A failure the user may try again: the error icon, with the same Oui and Non.
TEST(MessagesDialogue, ErreurAvecRepriseIconeErreurEtOuiNon) {
  Appli();
  TServiceMessagesDialogue service;
  TBoiteLue lue;
  LitEtRepond(lue, QStringLiteral("&Oui"));
  EXPECT_TRUE(service.ErreurOuiNon(QStringLiteral("La suppression a échoué.\n\rVoulez-vous rééssayer ?")));
  EXPECT_EQ(lue.Icone, QMessageBox::Critical);
  EXPECT_EQ(lue.Texte, QStringLiteral("La suppression a échoué.\nVoulez-vous rééssayer ?"));
  EXPECT_EQ(lue.Boutons.size(), 2);
  EXPECT_TRUE(lue.Boutons.contains(QStringLiteral("&Non")));
  EXPECT_EQ(lue.Defaut, QStringLiteral("&Non"));
  TBoiteLue non;
  LitEtRepond(non, QStringLiteral("&Non"));
  EXPECT_FALSE(service.ErreurOuiNon(QStringLiteral("La suppression a échoué.")));
}

}  // namespace
