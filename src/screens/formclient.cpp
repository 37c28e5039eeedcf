/*
 * Sets up the clients screen on the shared reference-screen base: the SQL of the data set, the
 * list column, three edit fields and the rules for validation, deletion and duplication. Rows are
 * read through a view and written to the client table; OuvreFormClient opens the screen through
 * OuvreFormReferentiel.
 */
#include "screens/formclient.h"

#include "fb/jeumodifiable.h"
#include "fb/widgets/dbedit.h"
#include "screens/boitecouleur.h"

TFormClient* FormClient = nullptr;

TFormClient::TFormClient(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormClient"));
  DefinitFenetre(QStringLiteral("Gestion des clients"), 395, 290);
  // A client stays in the table when deleted: the orders of the past keep their client.
  Jeu->SetSelectSQL(QStringLiteral("Select * from SP_VUECLIENT"));
  // A refreshed row is read back from the view by its key, just as the list rows are.
  Jeu->SetRefreshSQL(QStringLiteral("Select * \nfrom SP_VUECLIENT \nwhere\n  C_CLIENT = :C_CLIENT"));
  Jeu->SetInsertSQL(QStringLiteral(
      "insert into SP_CLIENT\n  (C_CLIENT, REF_CLIENT, LIB_CLIENT, COULEUR1, NOM_GROUPE)\nvalues\n"
      "  (:C_CLIENT, :REF_CLIENT, :LIB_CLIENT, :COULEUR1, :NOM_GROUPE)"));
  // The update finds the row by its old key, so a changed key still reaches it.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_CLIENT\nset\n  C_CLIENT = :C_CLIENT,\n  REF_CLIENT = :REF_CLIENT,\n  LIB_CLIENT = :LIB_CLIENT,\n"
      "  COULEUR1 = :COULEUR1,\n  NOM_GROUPE = :NOM_GROUPE\nwhere\n  C_CLIENT = :OLD_C_CLIENT"));
  Jeu->SetDeleteSQL(QStringLiteral("UPDATE SP_CLIENT\nSET ACTIF=0\nwhere\n  C_CLIENT = :OLD_C_CLIENT"));
  DefinitTable(QStringLiteral("SP_CLIENT"), QStringLiteral("C_CLIENT"));
  DefinitListe(QStringLiteral("Liste des clients"), {{QStringLiteral("Libellé client"), QStringLiteral("LIB_CLIENT")}});

  EditNom = AjouteEdit(QStringLiteral("Client :"), QStringLiteral("LIB_CLIENT"), QStringLiteral("Raison sociale du client"));
  EditCouleur = AjouteCouleur(QStringLiteral("Couleur :"), QStringLiteral("COULEUR1"),
                              QStringLiteral("Couleur de représentation du client sur le planning"), BtnCouleur);
  EditGroupe = AjouteEdit(QStringLiteral("NomGrpeGestPM :"), QStringLiteral("NOM_GROUPE"));

  // Only the name is required before a post.
  DefinitObligatoires({EditNom}, QStringLiteral("Le nom du client est obligatoire."));
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer ct article ?"));
  // A duplicate copies the reference, the name and the colour, but not the group name.
  DefinitChampsDuplication({QStringLiteral("REF_CLIENT"), QStringLiteral("LIB_CLIENT"), QStringLiteral("COULEUR1")});
}

// The client key goes to OuvreFormReferentiel together with the shared screen pointer.
void OuvreFormClient(int iClient, QWidget* xProprietaire) { OuvreFormReferentiel(FormClient, iClient, xProprietaire); }
