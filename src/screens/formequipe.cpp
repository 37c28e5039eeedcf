/*
 * The teams screen: one row per team of a day, keyed by the day code, the team code and the start
 * hour. Validation asks before keeping changed hours on an existing team, checks the required
 * fields and refuses a key already in use. AvantEdition resets the flag that the hour editors set.
 */
#include "screens/formequipe.h"

#include <QHBoxLayout>

#include "base/messages.h"
#include "data/outilsjeux.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/cadreboutons.h"
#include "forms/outilsgestion.h"

TFormEquipe* FormEquipe = nullptr;

namespace {
// The three columns of a team's key, used for the key check and for the duplication fields.
const QStringList kCle{QStringLiteral("C_JOUR"), QStringLiteral("C_EQUIPE"), QStringLiteral("HD_EQUIPE")};
}  // namespace

TFormEquipe::TFormEquipe(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormEquipe"));
  DefinitFenetre(QStringLiteral("Equipe"), 395, 310);
  const QString colonnes = QStringLiteral("C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE, LIB_EQUIPE");
  // The refresh finds its row by all three key columns, as do the update and delete below through
  // their old values.
  const QString parCle = QStringLiteral("where\n  C_JOUR = :C_JOUR and\n  C_EQUIPE = :C_EQUIPE and\n  HD_EQUIPE = :HD_EQUIPE");
  Jeu->SetSelectSQL(QStringLiteral("select %1\nfrom SP_EQUIPE").arg(colonnes));
  Jeu->SetRefreshSQL(QStringLiteral("select %1\nfrom SP_EQUIPE\n%2").arg(colonnes, parCle));
  Jeu->SetInsertSQL(QStringLiteral("insert into SP_EQUIPE\n  (%1)\nvalues\n"
                                   "  (:C_JOUR, :C_EQUIPE, :HD_EQUIPE, :HF_EQUIPE, :LIB_EQUIPE)").arg(colonnes));
  // The where clause uses the old values, so a change to any key column still finds the row.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_EQUIPE\nset\n  C_JOUR = :C_JOUR,\n  C_EQUIPE = :C_EQUIPE,\n  HD_EQUIPE = :HD_EQUIPE,\n"
      "  HF_EQUIPE = :HF_EQUIPE,\n  LIB_EQUIPE = :LIB_EQUIPE\nwhere\n  C_JOUR = :OLD_C_JOUR and\n"
      "  C_EQUIPE = :OLD_C_EQUIPE and\n  HD_EQUIPE = :OLD_HD_EQUIPE"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_EQUIPE\nwhere\n  C_JOUR = :OLD_C_JOUR and\n"
                                   "  C_EQUIPE = :OLD_C_EQUIPE and\n  HD_EQUIPE = :OLD_HD_EQUIPE"));
  // Unlike the copy window, this screen's transaction waits on locks instead of failing at once.
  IBTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
  // Only the first key column is given as the table's key.
  DefinitTable(QStringLiteral("SP_EQUIPE"), QStringLiteral("C_JOUR"));
  // The key is three columns: a refresh comes back by position.
  DBGestion->SetCleRecherche(false);
  DefinitListe(QStringLiteral("Liste des équipes"),
               {{QStringLiteral("Journée/code jour"), QStringLiteral("C_JOUR")},
                {QStringLiteral("Code équipe"), QStringLiteral("C_EQUIPE")},
                {QStringLiteral("Equipe"), QStringLiteral("LIB_EQUIPE")},
                {QStringLiteral("Début équipe"), QStringLiteral("HD_EQUIPE")},
                {QStringLiteral("Fin équipe"), QStringLiteral("HF_EQUIPE")}});

  // The day list for the day chooser, read from the days table and ordered by code.
  QJournee = AjouteListe("QJournee", QStringLiteral("select C_JOUR, LIB_JOUR\nfrom SP_JOURNEE\norder by C_JOUR"),
                         QStringLiteral("SP_JOURNEE"));

  // The day is chosen by its name or typed as its code: both show the same field.
  LookupJour = AjouteChoix(QStringLiteral("Journée / code :"), QStringLiteral("C_JOUR"), QJournee,
                           QStringLiteral("C_JOUR"), QStringLiteral("LIB_JOUR"));
  // A second editor bound to the same field sits beside the chooser so that the code can be typed,
  // and it is watched under the same label.
  EditJour = new TDBEdit(PageModif);
  EditJour->setObjectName(QStringLiteral("DBEditC_JOUR"));
  EditJour->SetDataSource(Source);
  EditJour->SetDataField(QStringLiteral("C_JOUR"));
  EditJour->setMaximumWidth(60);
  AjouteACote(LookupJour, EditJour);
  SurveilleBoite(EditJour, QStringLiteral("Journée / code :"));
  EditCode = AjouteEdit(QStringLiteral("Code équipe :"), QStringLiteral("C_EQUIPE"),
                        QStringLiteral("Code identifiant de l'équipe"));
  EditDebut = AjouteEdit(QStringLiteral("Heure début :"), QStringLiteral("HD_EQUIPE"),
                         QStringLiteral("Heure de début de travail"));
  EditFin = AjouteEdit(QStringLiteral("Fin début :"), QStringLiteral("HF_EQUIPE"),
                       QStringLiteral("Heure de fin de l'équipe"));
  EditLibelle = AjouteEdit(QStringLiteral("Libellé :"), QStringLiteral("LIB_EQUIPE"),
                           QStringLiteral("Libellé de l'équipe"));

  // Reports find a team's work by its hours: a change of them is asked about at validation.
  for (TDBEdit* heure : {EditDebut, EditFin})
    connect(heure, &QLineEdit::textEdited, this, [this] {
      if (DBGestion->EnModification()) FHeuresTouchees = true;
    });
  // A team saved under another key must not take one in use.
  DefinitCleSaisie(QStringLiteral("SP_EQUIPE"), kCle);

  // The day code editor is the one checked, not the chooser.
  DefinitObligatoires({EditJour, EditCode, EditDebut, EditFin}, QStringLiteral("Tous les champs sont obligatoire."));
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer cette équipe ?"));
  // A duplicate copies the whole key, so the copy starts with a key already taken, and one of the
  // three values must change before it can be saved.
  DefinitChampsDuplication(kCle + QStringList{QStringLiteral("HF_EQUIPE"), QStringLiteral("LIB_EQUIPE")});
}

// The flag is cleared before every edit, so only hours typed during this edit bring up the
// question.
void TFormEquipe::AvantEdition() {
  FHeuresTouchees = false;
  TFormReferentiel::AvantEdition();
}

void TFormEquipe::AppliqueDroits() { AppliqueDroitsFiche(this, DBGestion, Cadre); }

void TFormEquipe::OuvreJeux() {
  // The day names first: the rows show them as soon as they are read.
  OuvreSiBesoin(QJournee, true);
  TFormReferentiel::OuvreJeux();
}

bool TFormEquipe::ValidationPermise() {
  // The hours question comes only for a change to an existing row, and before the required fields
  // are checked; answering no stops the validation.
  if (DBGestion->Etat() == teModif && FHeuresTouchees &&
      !MsgConfirmation(QStringLiteral(
          "Attention : si vous modifiez les heures des équipes déja existante, les rapports risques de ne plus "
          "fonctionner. Il est préférable de créer une nouvelle équipe.\n\rVoulez-vous qua&nd même valider la "
          "modification ?")))
    return false;
  if (!ObligatoiresRemplis()) return false;
  if (CleDejaPrise()) {
    MsgAttention(QStringLiteral("Une équipe de ce jour porte déjà ce code et cette heure de début : changez "
                                "l'un des trois avant d'enregistrer."));
    return false;
  }
  return true;
}

// Shows the screen through AfficheFiche with no row chosen.
void OuvreFormEquipe(QWidget* xProprietaire) { AfficheFiche(FormEquipe, xProprietaire); }
