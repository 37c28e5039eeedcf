// The real message boxes, read and answered as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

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
  bool bAuPremierPlan = false;  // kept above the other windows by the window system
  QStringList Boutons;
  QString Defaut;  // the button Enter presses
  Qt::TextFormat Format = Qt::AutoText;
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
      lue.bAuPremierPlan = boite->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      lue.Format = boite->textFormat();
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

// A window that stays on top (the splash during the start-up) would hide a box opened under
// it, out of reach of the mouse: every kind of box then stays on top as well. Without such a
// window, boxes are ordinary windows.
TEST(MessagesDialogue, BoiteAuDessusDUneFenetreAuPremierPlan) {
  Appli();
  TServiceMessagesDialogue service;
  struct Cas {
    const char* Nom;
    std::function<void()> Affiche;
    QString Bouton;
  } cas[] = {
      {"Attention", [&] { service.Attention(QStringLiteral("Attention")); }, QStringLiteral("OK")},
      {"Erreur", [&] { service.Erreur(QStringLiteral("Base inaccessible")); }, QStringLiteral("OK")},
      {"Confirmation", [&] { service.Confirmation(QStringLiteral("Réessayer ?")); }, QStringLiteral("&Non")},
  };
  for (const bool bFenetreAuPremierPlan : {true, false}) {
    QWidget ecranAttente(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (bFenetreAuPremierPlan) {
      ecranAttente.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&ecranAttente));
    }
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (bFenetreAuPremierPlan ? " over the splash" : " alone"));
      TBoiteLue lue;
      LitEtRepond(lue, c.Bouton);
      c.Affiche();
      EXPECT_FALSE(lue.Texte.isEmpty());
      EXPECT_EQ(lue.bAuPremierPlan, bFenetreAuPremierPlan);
    }
  }
}

// A line's name typed as markup is shown as typed, not as a heading.
TEST(MessagesDialogue, LeTexteDesUtilisateursNEstJamaisLuCommeDuBalisage) {
  Appli();
  TServiceMessagesDialogue service;
  const QString texte = QStringLiteral("Le calendrier de la ligne \"<h1>Presse</h1>\" est ignoré.");
  TBoiteLue lue;
  LitEtRepond(lue, QStringLiteral("OK"));
  service.Attention(texte);
  EXPECT_EQ(lue.Texte, texte);
  EXPECT_EQ(lue.Format, Qt::PlainText);
  LitEtRepond(lue, QStringLiteral("OK"));
  service.Erreur(texte);
  EXPECT_EQ(lue.Format, Qt::PlainText);
  LitEtRepond(lue, QStringLiteral("&Non"));
  EXPECT_FALSE(service.Confirmation(texte));
  EXPECT_EQ(lue.Format, Qt::PlainText);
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
