#include "screens/formjourparticulier.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "base/messages.h"
#include "data/outilsjeux.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/cadreboutons.h"
#include "forms/editeursdb.h"
#include "forms/outilsgestion.h"

TFormJourParticulier* FormJourParticulier = nullptr;

namespace {
const QString kJour = QStringLiteral("C_JOUR");
const QString kTousObligatoires = QStringLiteral("Tous les champs sont obligatoire.");
}  // namespace

TFormJourParticulier::TFormJourParticulier(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormJourParticulier"));
  DefinitFenetre(QStringLiteral("Equipe : jours particuliers"), 395, 290);
  Jeu->SetSelectSQL(QStringLiteral("select C_JOUR, DATE_JOUR\nfrom  SP_JOUR_PARTICULIER"));
  Jeu->SetRefreshSQL(QStringLiteral(
      "Select \n  DATE_JOUR,\n  C_JOUR\nfrom SP_JOUR_PARTICULIER \nwhere\n  C_JOUR = :C_JOUR"));
  Jeu->SetInsertSQL(QStringLiteral(
      "insert into SP_JOUR_PARTICULIER\n  (C_JOUR, DATE_JOUR)\nvalues\n  (:C_JOUR, :DATE_JOUR)"));
  // The code is written too: a code changed on an existing row is kept, not dropped.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_JOUR_PARTICULIER\nset\n  C_JOUR = :C_JOUR,\n  DATE_JOUR = :DATE_JOUR\nwhere\n"
      "  C_JOUR = :OLD_C_JOUR"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_JOUR_PARTICULIER\nwhere\n  C_JOUR = :OLD_C_JOUR"));
  IBTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
  DefinitTable(QStringLiteral("SP_JOUR_PARTICULIER"), kJour);
  DBGestion->SetCleRecherche(false);
  DefinitListe(QStringLiteral("Liste des jours particuliers"),
               {{QStringLiteral("Date particulière"), QStringLiteral("DATE_JOUR")},
                {QStringLiteral("Code jour"), kJour}});

  QJournee = AjouteListe("QJournee", QStringLiteral("select C_JOUR, LIB_JOUR\nfrom SP_JOURNEE\norder by C_JOUR"),
                         QStringLiteral("SP_JOURNEE"));

  // The day is chosen by its name or typed as its code: both show the same field.
  LookupJour = AjouteChoix(QStringLiteral("Journée / code :"), kJour, QJournee, kJour, QStringLiteral("LIB_JOUR"));
  EditJour = new TDBEdit(PageModif);
  EditJour->setObjectName(QStringLiteral("DBEditC_JOUR"));
  EditJour->SetDataSource(Source);
  EditJour->SetDataField(kJour);
  EditJour->setMaximumWidth(60);
  AjouteACote(LookupJour, EditJour);
  EditDate = new TDBDateHeure(PageModif);
  EditDate->setObjectName(QStringLiteral("EditDate"));
  EditDate->SetDataSource(Source);
  EditDate->SetDataField(QStringLiteral("DATE_JOUR"));
  EditDate->SetLibelle(QStringLiteral("Date"));
  EditDate->Popup()->setWindowTitle(QStringLiteral("Sélectionner une date"));
  AjouteRangee(QStringLiteral("Date :"))->addWidget(EditDate, 1);
  NommeChamp(QStringLiteral("DATE_JOUR"), QStringLiteral("Date :"));

  // Nothing to print here: the close button alone.
  Cadre->BtnImprimer()->OnClickMenu = nullptr;
  Cadre->BtnImprimer()->hide();
  BtnFermer()->setToolTip(QStringLiteral("Fermer la fenêtre"));

  // The code typed is the key, never drawn from a generator; a day saved under another code
  // must not take one in use.
  DefinitCleSaisie(QStringLiteral("SP_JOUR_PARTICULIER"), {kJour});

  DefinitObligatoires({EditJour}, kTousObligatoires);
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer ce jour particulier ?"));
  DefinitChampsDuplication({kJour, QStringLiteral("DATE_JOUR")});
}

QPushButton* TFormJourParticulier::BtnFermer() const { return Cadre->BtnFermer(); }

void TFormJourParticulier::SurNouveau() {
  // The bar filled the required code and date with zeros of its own: a new day starts empty,
  // so that nothing is saved that the user did not choose.
  Jeu->FieldByName(kJour).Clear();
  Jeu->FieldByName(QStringLiteral("DATE_JOUR")).Clear();
}

void TFormJourParticulier::AppliqueDroits() { AppliqueDroitsFiche(this, DBGestion, nullptr); }

void TFormJourParticulier::OuvreJeux() {
  // The day names first: the rows show them as soon as they are read.
  OuvreSiBesoin(QJournee, true);
  TFormReferentiel::OuvreJeux();
}

bool TFormJourParticulier::ValidationPermise() {
  if (!ObligatoiresRemplis()) return false;
  // The date box says "(non défini)" when empty: its date tells, not its text.
  if (EditDate->DateHeure() == 0) {
    MsgAttention(kTousObligatoires);
    return false;
  }
  if (CleDejaPrise()) {
    MsgAttention(QStringLiteral("Ce code jour est déjà utilisé par un autre jour particulier : choisissez-en "
                                "un autre avant d'enregistrer."));
    return false;
  }
  return true;
}

void OuvreFormJourParticulier(QWidget* xProprietaire) { AfficheFiche(FormJourParticulier, xProprietaire); }
