/*
 * Builds the dialog that declares time on one order. Three read-only boxes show the order number,
 * the planned time and the time already declared. Two integer boxes hold the time to add and the
 * new total, and each recomputes the other as the user types. "Valider" stores the time to add in
 * FResultat and closes with mrOk; SaisirQuantiteProduite runs the dialog and hands that value
 * back.
 */
#include "screens/formquantite.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/cadreboutons.h"
#include "forms/editeurs.h"

TFormQuantite::TFormQuantite(const QString& chOF, int iQteLancee, int iQteRealisee, QWidget* xProprietaire)
    : TFormBase(xProprietaire), FQteRealisee(iQteRealisee) {
  setObjectName(QStringLiteral("FormQuantite"));
  setWindowTitle(QStringLiteral("Quantité produite"));
  auto* disposition = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  disposition->addLayout(g);
  auto lecture = [this](const QString& texte) {
    auto* e = new QLineEdit(texte, this);
    e->setReadOnly(true);
    // Read-only boxes take no focus, so focus only lands on the two integer boxes, which the
    // change handlers rely on.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
  };
  EditOF = lecture(chOF);
  EditQteLancee = lecture(QString::number(iQteLancee));
  EditQuantite = lecture(QString::number(iQteRealisee));
  EditAjouter = new TEditEntier(this);
  EditAjouter->SetValeur(0);
  EditTotal = new TEditEntier(this);
  EditTotal->SetValeur(iQteRealisee);
  g->addWidget(new QLabel(QStringLiteral("N° ordre :"), this), 0, 0);
  g->addWidget(EditOF, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Temps prévu :"), this), 1, 0);
  g->addWidget(EditQteLancee, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Temps passé :"), this), 2, 0);
  g->addWidget(EditQuantite, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("mn"), this), 2, 2);
  auto* trait = new QFrame(this);
  trait->setFrameShape(QFrame::HLine);
  g->addWidget(trait, 3, 0, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Ajouter temps :"), this), 4, 0);
  g->addWidget(EditAjouter, 4, 1);
  g->addWidget(new QLabel(QStringLiteral("Total temps déclaré :"), this), 5, 0);
  g->addWidget(EditTotal, 5, 1);
  Cadre = new TCadreValiderAnnuler(this);
  disposition->addWidget(Cadre);

  connect(EditAjouter, &QLineEdit::textChanged, this, [this] { AjouterChange(); });
  connect(EditTotal, &QLineEdit::textChanged, this, [this] { TotalChange(); });
  connect(Cadre->BtnValider(), &QPushButton::clicked, this, [this] {
    // The result is the box's value at the click, whether typed or computed from the total.
    FResultat = EditAjouter->Valeur();
    SetModalResult(mrOk);
  });
  connect(Cadre->BtnAnnuler(), &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  EditAjouter->setFocus();
}

// Only the box being typed into drives the other: what the dialog writes into a box without
// the focus goes no further.
void TFormQuantite::AjouterChange() {
  if (!EditAjouter->hasFocus()) return;
  // Example: with 30 already declared, adding 15 gives 45, and adding -50 gives 0, never a
  // negative total.
  const int iTotal = qMax(0, FQteRealisee + EditAjouter->Valeur());
  // The value is compared as text first, so an equal value is not written back.
  if (EditTotal->text() != QString::number(iTotal)) EditTotal->SetValeur(iTotal);
}

void TFormQuantite::TotalChange() {
  if (!EditTotal->hasFocus()) return;
  // Example: with 30 already declared, a total of 45 gives 15 to add, and a total of 10 gives 0
  // rather than -20.
  const int iAjout = qMax(0, EditTotal->Valeur() - FQteRealisee);
  if (EditAjouter->text() != QString::number(iAjout)) EditAjouter->SetValeur(iAjout);
}

bool SaisirQuantiteProduite(const QString& chOF, int iQteLancee, int iQteRealisee, int& iAjout, QWidget* xProprietaire) {
  TFormQuantite dialogue(chOF, iQteLancee, iQteRealisee, xProprietaire);
  // On cancel iAjout is left untouched.
  if (dialogue.AfficheModale() != mrOk) return false;
  iAjout = dialogue.Resultat();
  return true;
}
