/*
 * Builds the bottom button frames. The base frame holds a right-aligned button row that covers the
 * whole frame, and each subclass creates its buttons as children of that row through Bouton. The
 * close buttons close the enclosing window; Valider and Annuler accept or reject it only when it
 * is a QDialog.
 */
#include "forms/cadreboutons.h"

#include <QDialog>
#include <QPushButton>

#include "controls/alignboutons.h"

TCadreBoutons::TCadreBoutons(QWidget* xParent, int iLargeurBouton, int iMarge)
    : QFrame(xParent), FRangee(new TAlignBoutonsDlg(this)) {
  // The row is stretched to rect() here and again on every resize, so it always fills the frame's
  // fixed height.
  setFixedHeight(Hauteur);
  FRangee->SetTypeAlignement(taDroite);
  FRangee->SetEspacement(10);
  FRangee->SetMargeGaucheDroite(iMarge);
  FRangee->SetMargeHautBas(2);
  FRangee->SetLargeurBouton(iLargeurBouton);
  FRangee->SetColor(clNavy);
  FRangee->SetCommeCouleurTitre(true);
  FRangee->setGeometry(rect());
}

QPushButton* TCadreBoutons::Bouton(const QString& chCaption, const QString& chHint) {
  auto* b = new QPushButton(chCaption, FRangee);
  b->setToolTip(chHint);
  return b;
}

void TCadreBoutons::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // Without this the row would keep the frame's size at construction.
  FRangee->setGeometry(rect());
}

TCadre2Btn::TCadre2Btn(QWidget* xParent) : TCadreBoutons(xParent, 84, 30) {
  FImprimer = new TBtnImprimerFleche(Rangee());
  FImprimer->SetCaption(QStringLiteral("Imprimer"));
  FFermer = Bouton(QStringLiteral("Fermer"), QStringLiteral("Fermer cette fenêtre"));
  connect(FFermer, &QPushButton::clicked, this, [this] { window()->close(); });
  // Starts enabled, which also hides the print button until OnClickMenu is set.
  Active(true);
}

void TCadre2Btn::Active(bool bActif) {
  // Visibility is read from OnClickMenu at each call, so assigning it later takes effect at the
  // next Active call.
  FImprimer->setVisible(static_cast<bool>(FImprimer->OnClickMenu));
  FImprimer->SetEnabledBoutons(bActif);
  FFermer->setEnabled(bActif);
}

TCadreValiderAnnuler::TCadreValiderAnnuler(QWidget* xParent) : TCadreBoutons(xParent, 84, 30) {
  FValider = Bouton(QStringLiteral("Valider"), QStringLiteral("Valider les modifications et fermer la fenêtre"));
  FAnnuler = Bouton(QStringLiteral("Annuler"), QStringLiteral("Annuler les modifications"));
  // Enter validates, as the "Valider" of a dialog box.
  FValider->setDefault(true);
  connect(FValider, &QPushButton::clicked, this, [this] {
    // Inside a window that is not a dialog the click does nothing.
    if (auto* d = qobject_cast<QDialog*>(window())) d->accept();
  });
  connect(FAnnuler, &QPushButton::clicked, this, [this] {
    if (auto* d = qobject_cast<QDialog*>(window())) d->reject();
  });
}

TCadreRetour::TCadreRetour(QWidget* xParent) : TCadreBoutons(xParent, 81, 35) {
  FFermer = Bouton(QStringLiteral("Fermer"), QStringLiteral("Fermer la fenêtre"));
  connect(FFermer, &QPushButton::clicked, this, [this] { window()->close(); });
}
