#include "base/widgets/messagesdialogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Messages quote the users' own texts (line names, order numbers): shown as typed, never
// read as markup.
int Montrer(QMessageBox::Icon icone, const QString& chTitre, const QString& chTexte,
            QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut = QMessageBox::NoButton) {
  QMessageBox box(icone, chTitre, LignesAffichees(chTexte), boutons, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  if (QAbstractButton* oui = box.button(QMessageBox::Yes)) oui->setText(QStringLiteral("&Oui"));
  if (QAbstractButton* non = box.button(QMessageBox::No)) non->setText(QStringLiteral("&Non"));
  if (defaut != QMessageBox::NoButton) box.setDefaultButton(defaut);
  return box.exec();
}
}  // namespace

void TServiceMessagesDialogue::Attention(const QString& chTexte) {
  Montrer(QMessageBox::Warning, QStringLiteral("Attention"), chTexte, QMessageBox::Ok);
}

void TServiceMessagesDialogue::Erreur(const QString& chTexte) {
  Montrer(QMessageBox::Critical, QStringLiteral("Erreur"), chTexte, QMessageBox::Ok);
}

bool TServiceMessagesDialogue::Confirmation(const QString& chTexte) {
  return Montrer(QMessageBox::Question, QStringLiteral("Confirmation"), chTexte,
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TServiceMessagesDialogue::Bip() { QApplication::beep(); }
