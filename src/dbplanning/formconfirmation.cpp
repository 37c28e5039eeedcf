/*
 * Builds a fixed-size dialog with three buttons. Each button sets its own modal result: mrYes to
 * save and stay, mrAll to save and close, mrNo to go back. Escape gives the same result as the
 * cancel button.
 */
#include "dbplanning/formconfirmation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The line break sits between this shared start and each button's own ending in the tooltip.
const QString kDebutBulle = QStringLiteral("Valider les modifications apportées au planning, \r\n");
}

TFormConfirmation::TFormConfirmation(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Confirmation"));

  auto* icone = new QLabel(this);
  const int cote = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(cote, cote));
  auto* texte = new QLabel(QStringLiteral("Enregistrer les modifications du planning ?"), this);

  auto bouton = [this](const QString& chTexte, const QString& chBulle, int iResultat) {
    auto* b = new QPushButton(chTexte, this);
    b->setToolTip(chBulle);
    // iResultat is captured by value, so each button keeps its own result.
    connect(b, &QPushButton::clicked, this, [this, iResultat] { SetModalResult(iResultat); });
    return b;
  };
  BtnOui = bouton(QStringLiteral("&Oui"), kDebutBulle + QStringLiteral("sans fermer le planning"), mrYes);
  BtnOuiFermer = bouton(QStringLiteral("Oui, + &fermer"),
                        kDebutBulle + QStringLiteral("et fermer le planning"), mrAll);
  BtnAnnuler = bouton(QStringLiteral("&Annuler"), QStringLiteral("Retourner dans le planning"), mrNo);
  // Oui is the default button, so Enter saves and stays in the planning.
  BtnOui->setDefault(true);
  BtnOui->setAutoDefault(true);

  auto* haut = new QHBoxLayout;
  haut->addWidget(icone, 0, Qt::AlignTop);
  haut->addSpacing(8);
  haut->addWidget(texte, 1, Qt::AlignVCenter);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(BtnOui);
  boutons->addWidget(BtnOuiFermer);
  boutons->addWidget(BtnAnnuler);
  auto* colonne = new QVBoxLayout(this);
  colonne->addLayout(haut);
  colonne->addSpacing(12);
  colonne->addLayout(boutons);
  // The size is fixed at what the layout asks for, so the dialog cannot be resized.
  setFixedSize(sizeHint());
}

void TFormConfirmation::keyPressEvent(QKeyEvent* e) {
  // Escape is the cancel button: back to the planning, nothing saved.
  if (e->key() == Qt::Key_Escape) {
    // Returns without calling the base class, so the base's own Escape handling never runs.
    SetModalResult(mrNo);
    return;
  }
  TFormBase::keyPressEvent(e);
}
