#pragma once
// The colour box of the data screens: a text box bound to a colour column, holding the
// colour as a decimal number, painted in that colour (background and text alike) so that
// it reads as a swatch; and the colour button beside it, which fills it from the colour
// dialog.

#include "fb/widgets/dbedit.h"

class TDBGestion2;

class TDBEditCouleur : public TDBEdit {
  Q_OBJECT
 public:
  explicit TDBEditCouleur(QWidget* xParent = nullptr);

  // The colour the text holds; the window colour when it holds no number.
  int Couleur() const;

 private:
  void Peindre();
};

// The colour button's click: the colour dialog opens on the box's colour; a confirmed
// choice first starts a modification when the bar is only browsing, then goes into the
// box's field. Nothing changes when the dialog is cancelled or no edit can start.
void ChoisitCouleurBoite(TDBEditCouleur* xBoite, TDBGestion2* xBarre);
