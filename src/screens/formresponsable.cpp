/*
 * Builds the responsible persons screen on the shared master-data frame. It gives the data set its
 * select, refresh, insert, update and delete statements, then the table and key, the two list
 * columns and three edit rows: reference, name, and colour with its button. Reference and name
 * must be filled before a post. OuvreFormResponsable shows the one instance held in
 * FormResponsable.
 */
#include "screens/formresponsable.h"

#include "fb/jeumodifiable.h"
#include "fb/widgets/dbedit.h"
#include "screens/boitecouleur.h"

TFormResponsable* FormResponsable = nullptr;

TFormResponsable::TFormResponsable(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormResponsable"));
  DefinitFenetre(QStringLiteral("Gestion des responsables"), 395, 290);
  Jeu->SetSelectSQL(QStringLiteral("Select * from SP_VUERESPONSABLE"));
  Jeu->SetRefreshSQL(QStringLiteral("Select *\nfrom SP_VUERESPONSABLE \nwhere\n  C_RESPONSABLE = :C_RESPONSABLE"));
  Jeu->SetInsertSQL(QStringLiteral(
      "insert into SP_RESPONSABLE\n  (C_RESPONSABLE, REF_RESPONSABLE, LIB_RESPONSABLE, COULEUR2)\nvalues\n"
      "  (:C_RESPONSABLE, :REF_RESPONSABLE, :LIB_RESPONSABLE, :COULEUR2)"));
  // The where clause uses OLD_C_RESPONSABLE, so the row is found by the key it had when the edit
  // began, even though C_RESPONSABLE is also in the set list.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_RESPONSABLE\nset\n  C_RESPONSABLE = :C_RESPONSABLE,\n  REF_RESPONSABLE = :REF_RESPONSABLE,\n"
      "  LIB_RESPONSABLE = :LIB_RESPONSABLE,\n  COULEUR2 = :COULEUR2\nwhere\n  C_RESPONSABLE = :OLD_C_RESPONSABLE"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_RESPONSABLE\nwhere\n  C_RESPONSABLE = :OLD_C_RESPONSABLE"));
  DefinitTable(QStringLiteral("SP_RESPONSABLE"), QStringLiteral("C_RESPONSABLE"));
  DefinitListe(QStringLiteral("Liste des responsables"),
               {{QStringLiteral("Code"), QStringLiteral("REF_RESPONSABLE")},
                {QStringLiteral("Libellé"), QStringLiteral("LIB_RESPONSABLE")}});

  EditReference = AjouteEdit(QStringLiteral("Référence :"), QStringLiteral("REF_RESPONSABLE"),
                             QStringLiteral("Code du responsable"));
  EditNom = AjouteEdit(QStringLiteral("Responsable :"), QStringLiteral("LIB_RESPONSABLE"));
  // BtnCouleur is filled through AjouteCouleur's reference parameter, so it is set only from here
  // on.
  EditCouleur = AjouteCouleur(QStringLiteral("Couleur :"), QStringLiteral("COULEUR2"),
                              QStringLiteral("Couleur de représentation du responsable sur le planning"), BtnCouleur);

  DefinitObligatoires({EditReference, EditNom}, QStringLiteral("La référence et le libellé sont obligatoires."));
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer ct article ?"));
  // No typed key is defined for this screen, so CleDuGenerateur stays true. C_RESPONSABLE is not
  // among the copied fields.
  DefinitChampsDuplication(
      {QStringLiteral("REF_RESPONSABLE"), QStringLiteral("LIB_RESPONSABLE"), QStringLiteral("COULEUR2")});
}

// With iResponsable > 0 the screen moves to that person's row through MontreFiche; with a key that
// matches no row it stays on the list page.
void OuvreFormResponsable(int iResponsable, QWidget* xProprietaire) {
  OuvreFormReferentiel(FormResponsable, iResponsable, xProprietaire);
}
