#pragma once
// The dataset helpers that work on a record-management bar: rights on the screen's relation
// and on the screen itself applied to its bar, and the reload after another workstation
// changed the data, back on the same row.

#include <QString>

class QWidget;
class TDBGestion2;
class TJeuDonnees;

// Reloads an open dataset that is not being edited: through the record bar bound to it on
// its form when there is one (RafraichitGestion), otherwise back on the row whose first
// field has the same value. bForce is kept for the callers; it changes nothing.
void RafraichitSiBesoin(TJeuDonnees* xJeu, bool bForce);
// The bar's refresh (Rafraichir without the filter test) when its dataset is open and not
// being edited.
void RafraichitGestion(TDBGestion2* xBarre, bool bForce);
// The record bar of xFiche bound to xJeu (depth first, in child order), or nullptr.
TDBGestion2* BarreDuJeu(QWidget* xFiche, const TJeuDonnees* xJeu);

// Reads the rights on chRelation (GestionLecture) and takes away from the bar what is not
// granted; then the bar's automatic modification follows the program's switch.
void DroitsSurGestion(TDBGestion2* xBarre, const QString& chRelation);
// Applies the rights of the screen (by its object name) to its bar, always from the bar's
// design-time settings, and to the print buttons of xCadreBoutons. False, and nothing
// changed, while the bar's record is being edited; otherwise whether the screen may be read.
bool AppliqueDroitsFiche(QWidget* xFiche, TDBGestion2* xBarre, QWidget* xCadreBoutons);
