/*
 * A small modal dialog that shows an order number and asks for its theoretical time in minutes. On
 * "Valider" the value is checked against DureeMini and passed to the caller's setter, then the
 * dialog closes with OK. SaisirDureeTheorique builds the dialog, shows it and tidies up after it.
 */
#include "screens/formduree.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages.h"
#include "forms/cadreboutons.h"
#include "forms/editeurs.h"

TFormDuree::TFormDuree(const QString& chOF, int iDuree, std::function<void(int)> fixerDuree, QWidget* xProprietaire)
    : TFormBase(xProprietaire), FFixerDuree(std::move(fixerDuree)) {
  setObjectName(QStringLiteral("FormDuree"));
  setWindowTitle(QStringLiteral("Quantité produite"));
  // Freed when closed, which is why the caller holds it through a QPointer.
  SetLibereALaFermeture(true);
  auto* disposition = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  disposition->addLayout(g);
  EditOF = new QLineEdit(chOF, this);
  EditOF->setReadOnly(true);
  EditOF->setFocusPolicy(Qt::NoFocus);
  EditAjouter = new TEditEntier(this);
  EditAjouter->SetValeur(iDuree);
  g->addWidget(new QLabel(QStringLiteral("N° ordre :"), this), 0, 0);
  g->addWidget(EditOF, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Temps théorique :"), this), 1, 0);
  g->addWidget(EditAjouter, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("mn"), this), 1, 2);
  Cadre = new TCadreValiderAnnuler(this);
  disposition->addWidget(Cadre);
  connect(Cadre->BtnValider(), &QPushButton::clicked, this, [this] { Valider(); });
  connect(Cadre->BtnAnnuler(), &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  EditAjouter->setFocus();
}

void TFormDuree::Valider() {
  const int iDuree = EditAjouter->Valeur();
  // Below DureeMini the dialog stays open: 9 is refused, 10 is accepted.
  if (iDuree < DureeMini) {
    MsgErreur(QStringLiteral("Le temps mini est de 10mn"));
    return;
  }
  // The setter runs before the result is set, so the caller's order already has the time when the
  // dialog returns OK.
  if (FFixerDuree) FFixerDuree(iDuree);
  SetModalResult(mrOk);
}

bool SaisirDureeTheorique(const QString& chOF, int iDuree, const std::function<void(int)>& fixerDuree,
                          QWidget* xProprietaire) {
  // The dialog goes by itself once closed.
  QPointer<TFormDuree> dialogue = new TFormDuree(chOF, iDuree, fixerDuree, xProprietaire);
  const int iResultat = dialogue->AfficheModale();
  // The pointer is null once the dialog has been freed; a dialog still visible is closed, which
  // frees it.
  if (dialogue && dialogue->isVisible()) dialogue->close();
  return iResultat == mrOk;
}
