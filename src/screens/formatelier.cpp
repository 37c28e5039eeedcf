/*
 * Sets up the workshops screen on the reference-screen base. The main dataset reads and writes the
 * table SP_ATELIER directly, the list shows the name alone, and the edit page holds the name and
 * the read-only code. OuvreFormAtelier hands FormAtelier to OuvreFormReferentiel.
 */
#include "screens/formatelier.h"

#include "fb/jeumodifiable.h"
#include "fb/widgets/dbedit.h"

TFormAtelier* FormAtelier = nullptr;

TFormAtelier::TFormAtelier(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormAtelier"));
  DefinitFenetre(QStringLiteral("Gestion des ateliers"), 395, 290);
  Jeu->SetSelectSQL(QStringLiteral("SELECT C_ATELIER, LIB_ATELIER\nFROM SP_ATELIER"));
  Jeu->SetRefreshSQL(QStringLiteral("SELECT C_ATELIER, LIB_ATELIER\nFROM SP_ATELIER\nwhere\n  C_ATELIER = :C_ATELIER"));
  Jeu->SetInsertSQL(QStringLiteral("insert into SP_ATELIER\n  (C_ATELIER, LIB_ATELIER)\nvalues\n  (:C_ATELIER, :LIB_ATELIER)"));
  // The where clause uses OLD_C_ATELIER, the key before the edit, since the set list writes
  // C_ATELIER too.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_ATELIER\nset\n  C_ATELIER = :C_ATELIER,\n  LIB_ATELIER = :LIB_ATELIER\nwhere\n  C_ATELIER = :OLD_C_ATELIER"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_ATELIER\nwhere\n  C_ATELIER = :OLD_C_ATELIER"));
  DefinitTable(QStringLiteral("SP_ATELIER"), QStringLiteral("C_ATELIER"));
  DefinitListe(QStringLiteral("Liste des ateliers"), {{QStringLiteral("Atelier"), QStringLiteral("LIB_ATELIER")}});

  EditLibelle = AjouteEdit(QStringLiteral("Atelier :"), QStringLiteral("LIB_ATELIER"), QStringLiteral("Libellé de l'atelier"));
  // The code comes from the generator when the workshop is added.
  EditCode = AjouteEdit(QStringLiteral("Code interne :"), QStringLiteral("C_ATELIER"), QStringLiteral("Code interne de la ligne"));
  // Disabled, the code box shows the key but takes no typing.
  EditCode->setEnabled(false);

  DefinitObligatoires({EditLibelle}, QStringLiteral("Le libellé est obligatoire."));
  // The warning about the associated lines comes first, on its own line, before the question.
  DefinitQuestion(QStringLiteral("Attention : la suppression de cet atelier entraine la suppression des lignes "
                                 "associées.\n\rEtes-vous sûr de vouloir supprimer cet atelier ?"));
  // A duplicate copies the name alone, never the code.
  DefinitChampsDuplication({QStringLiteral("LIB_ATELIER")});
}

void OuvreFormAtelier(int iAtelier, QWidget* xProprietaire) {
  OuvreFormReferentiel(FormAtelier, iAtelier, xProprietaire);
}
