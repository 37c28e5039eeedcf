#include "base/widgets/messagesdialogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void TServiceMessagesDialogue::Attention(const QString& chTexte) {
  QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Attention"), LignesAffichees(chTexte));
}

void TServiceMessagesDialogue::Erreur(const QString& chTexte) {
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Erreur"), LignesAffichees(chTexte));
}

bool TServiceMessagesDialogue::Confirmation(const QString& chTexte) {
  return OuiNon(QMessageBox::Question, QStringLiteral("Confirmation"), chTexte);
}

bool TServiceMessagesDialogue::ErreurOuiNon(const QString& chTexte) {
  return OuiNon(QMessageBox::Critical, QStringLiteral("Erreur"), chTexte);
}

bool TServiceMessagesDialogue::OuiNon(QMessageBox::Icon icone, const QString& chTitre, const QString& chTexte) {
  QMessageBox box(icone, chTitre, LignesAffichees(chTexte), QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TServiceMessagesDialogue::Bip() { QApplication::beep(); }
