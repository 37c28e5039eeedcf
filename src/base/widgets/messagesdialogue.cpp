#include "base/widgets/messagesdialogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A window the window system keeps above the others (the splash during the start-up).
bool FenetreAuPremierPlanAffichee() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  return false;
}

// Every box is made here. A box opened while a window stays on top would open under it,
// out of reach of the mouse: it stays on top too, and opens last, above that window.
int AfficheBoite(QMessageBox::Icon icone, const QString& chTitre, const QString& chTexte,
                 QMessageBox::StandardButtons boutons = QMessageBox::Ok,
                 QMessageBox::StandardButton defaut = QMessageBox::NoButton) {
  // A splash closes by itself, and would take its child box with it.
  QWidget* proprietaire = QApplication::activeWindow();
  if (proprietaire && proprietaire->windowType() == Qt::SplashScreen) proprietaire = nullptr;
  QMessageBox box(icone, chTitre, LignesAffichees(chTexte), boutons, proprietaire);
  // Messages quote the users' own texts (line names, order numbers): shown as typed, never
  // read as markup.
  box.setTextFormat(Qt::PlainText);
  if (QAbstractButton* oui = box.button(QMessageBox::Yes)) oui->setText(QStringLiteral("&Oui"));
  if (QAbstractButton* non = box.button(QMessageBox::No)) non->setText(QStringLiteral("&Non"));
  if (defaut != QMessageBox::NoButton) box.setDefaultButton(defaut);
  if (FenetreAuPremierPlanAffichee()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec();
}

}  // namespace

void TServiceMessagesDialogue::Attention(const QString& chTexte) {
  AfficheBoite(QMessageBox::Warning, QStringLiteral("Attention"), chTexte);
}

void TServiceMessagesDialogue::Erreur(const QString& chTexte) {
  AfficheBoite(QMessageBox::Critical, QStringLiteral("Erreur"), chTexte);
}

bool TServiceMessagesDialogue::Confirmation(const QString& chTexte) {
  return OuiNon(QMessageBox::Question, QStringLiteral("Confirmation"), chTexte);
}

bool TServiceMessagesDialogue::ErreurOuiNon(const QString& chTexte) {
  return OuiNon(QMessageBox::Critical, QStringLiteral("Erreur"), chTexte);
}

bool TServiceMessagesDialogue::OuiNon(QMessageBox::Icon icone, const QString& chTitre, const QString& chTexte) {
  return AfficheBoite(icone, chTitre, chTexte, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void TServiceMessagesDialogue::Bip() { QApplication::beep(); }
