/*
 * Implements the wait window and installs it as TAttenteServeur's display hooks. Debut creates at
 * most one window, owned by the main window and held in a guarded pointer. Fin hides that window
 * and frees it later. The button and reject both go through Abandonner, which asks the server wait
 * to give the call up.
 */
#include "forms/formattenteserveur.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "fb/attenteserveur.h"
#include "forms/fenetres.h"

namespace {
// The guarded pointer becomes null when the window is freed, so Courante never returns a freed
// window.
QPointer<TFormAttenteServeur> g_courante;
}  // namespace

TFormAttenteServeur::TFormAttenteServeur(bool bAbandonPossible, QWidget* xParent) : QDialog(xParent) {
  setObjectName(QStringLiteral("FormAttenteServeur"));
  setWindowTitle(QString::fromUtf8("Le serveur ne répond pas…"));
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* disposition = new QVBoxLayout(this);
  FTexte = new QLabel(this);
  FTexte->setObjectName(QStringLiteral("LabelAttente"));
  FTexte->setTextFormat(Qt::PlainText);
  FTexte->setWordWrap(true);
  // When giving up is not possible, the text adds why, and the button is disabled.
  FTexte->setText(bAbandonPossible ? TexteAttente() : TexteAttente() + "\n\n" + TexteAbandonImpossible());
  disposition->addWidget(FTexte);
  FAbandonner = new QPushButton(QStringLiteral("Abandonner l'opération"), this);
  FAbandonner->setObjectName(QStringLiteral("BoutonAbandonner"));
  FAbandonner->setEnabled(bAbandonPossible);
  // Not auto-default, so Enter does not give the operation up.
  FAbandonner->setAutoDefault(false);
  disposition->addWidget(FAbandonner, 0, Qt::AlignRight);
  connect(FAbandonner, &QPushButton::clicked, this, &TFormAttenteServeur::Abandonner);
  setMinimumWidth(420);
}

QString TFormAttenteServeur::TexteAttente() {
  return QString::fromUtf8(
      "Le serveur de la base de données ne répond pas.\n"
      "L'opération en cours reprendra d'elle-même dès qu'il répondra de nouveau : vous pouvez attendre.\n"
      "Vous pouvez aussi l'abandonner : ce qui n'a pas été enregistré reste à l'écran, à enregistrer "
      "de nouveau quand le serveur répondra.");
}

QString TFormAttenteServeur::TexteAbandonImpossible() {
  return QString::fromUtf8(
      "Un enregistrement est en cours de validation : l'abandonner maintenant laisserait sans savoir "
      "s'il a été fait. Attendez que le serveur réponde.");
}

void TFormAttenteServeur::Abandonner() {
  // Checked again at the click, since what may be given up can change while the window is open.
  if (!TAttenteServeur::AbandonPossible()) return;
  // Disabled first so that a second click or Escape (reject checks the button) cannot give up
  // twice.
  FAbandonner->setEnabled(false);
  TAttenteServeur::Abandonner();  // the call ends with an error, and Fin closes this window
}

void TFormAttenteServeur::reject() {
  // Closing does not end the wait: only the server's answer or giving up does.
  if (FAbandonner->isEnabled()) Abandonner();
}

TFormAttenteServeur* TFormAttenteServeur::Courante() { return g_courante.data(); }

void TFormAttenteServeur::Installer() {
  TAttenteServeur::TAffichage affichage;
  affichage.Debut = [](bool bAbandonPossible) {
    // A second Debut while a window is shown keeps that window.
    if (g_courante) return;
    g_courante = new TFormAttenteServeur(bAbandonPossible, FenetrePrincipale());
    g_courante->show();
    g_courante->raise();
  };
  affichage.Fin = [] {
    if (!g_courante) return;
    TFormAttenteServeur* f = g_courante.data();
    // Cleared before hiding, so Courante is null from here on and the next Debut creates a new
    // window. The window is freed later because Fin can run inside its own Abandonner.
    g_courante = nullptr;
    f->hide();
    f->deleteLater();
  };
  TAttenteServeur::SetAffichage(std::move(affichage));
}
