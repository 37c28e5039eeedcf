#include "base/widgets/messagesdialogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The messages break their lines with "\n\r", "\r\n" or "\n"; a label would count a break of
// two characters as two lines and show a blank one between.
QString LignesAffichees(QString chTexte) {
  chTexte.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  chTexte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return chTexte;
}

}  // namespace

void TServiceMessagesDialogue::Attention(const QString& chTexte) {
  QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Attention"), LignesAffichees(chTexte));
}

void TServiceMessagesDialogue::Erreur(const QString& chTexte) {
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Erreur"), LignesAffichees(chTexte));
}

bool TServiceMessagesDialogue::Confirmation(const QString& chTexte) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), LignesAffichees(chTexte),
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TServiceMessagesDialogue::Bip() { QApplication::beep(); }
