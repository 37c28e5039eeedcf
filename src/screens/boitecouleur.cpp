#include "screens/boitecouleur.h"

#include "base/widgets/couleurs.h"
#include "data/reglages.h"
#include "data/reglagesfenetres.h"
#include "fb/champ.h"
#include "fb/jeudonnees.h"
#include "forms/dbgestion2.h"

TDBEditCouleur::TDBEditCouleur(QWidget* xParent) : TDBEdit(xParent) {
  connect(this, &QLineEdit::textChanged, this, &TDBEditCouleur::Peindre);
  Peindre();
}

int TDBEditCouleur::Couleur() const { return TexteVersCouleur(text()); }

void TDBEditCouleur::Peindre() {
  // The text takes the background's colour too: the number stays in the box for the
  // field, the user sees only the colour.
  // System colours come from the application's palette: the box's own palette holds the
  // last swatch.
  const QColor c = VersQColor(Couleur());
  QPalette p = palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Base, c);
    p.setColor(g, QPalette::Text, c);
  }
  setPalette(p);
}

void ChoisitCouleurBoite(TDBEditCouleur* xBoite, TDBGestion2* xBarre) {
  TColor c = 0;
  if (!ChoisitCouleur(xBoite->Couleur(), c)) return;
  if (xBarre->Etat() == teDeplacement) xBarre->AppuieBouton(ibModifier);
  TChamp* f = xBoite->Field();
  if (!f || !f->DataSet()->EnEdition()) return;
  f->SetAsInteger(c);
}
