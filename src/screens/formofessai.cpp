/*
 * Manages trial orders stored in SP_ESSAI and read through the view SP_VUEESSAI, with a list grid
 * and an edit page. The constructor builds the datasets first and the edit page second, because
 * the page's state and line choices are bound to the sources made by CreeJeux. Saving requires a
 * number and a positive duration; a new or changed number is checked with the stored procedure
 * SP_ESSAI_EXIST against FNumeroLu, the number captured outside of editing. Deletion is refused
 * from the state held in the database, and the trial's times are shown as text from
 * HeuresAffichees, with a remark when they are not recorded.
 */
#include "screens/formofessai.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/messages.h"
#include "controls/pagectrlplus.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "forms/editeursdb.h"
#include "forms/fenetres.h"

TFormOFEssai* FormOFEssai = nullptr;

TFormOFEssai::TFormOFEssai(QWidget* xProprietaire) : TFormGestion(xProprietaire) {
  setObjectName(QStringLiteral("FormOFEssai"));
  setWindowTitle(QStringLiteral("Gestion des OFs d'essai"));
  setMinimumSize(510, 325);
  resize(560, 400);
  // Must run before CreePageModification: the state and line choices on the page need DSEtatOF and
  // DSPoste.
  CreeJeux();
  Grille->setObjectName(QStringLiteral("DBGridEssai"));
  Grille->AjouteColonne(QStringLiteral("N_ESSAI"), QStringLiteral("Fiche essai"), 70);
  Grille->AjouteColonne(QStringLiteral("LIB_POSTE"), QStringLiteral("Poste"), 90);
  Grille->AjouteColonne(QStringLiteral("LIB_ARTICLE"), QStringLiteral("Article"), 140);
  Grille->AjouteColonne(QStringLiteral("DUREE_MN"), QStringLiteral("Durée (mn)"), 60);
  Grille->AjouteColonne(QStringLiteral("DHD_ESSAI"), QStringLiteral("Début essai"), 110);
  Grille->AjouteColonne(QStringLiteral("DHF_ESSAI"), QStringLiteral("Fin essai"), 110);
  CreePageModification();
  PageCtrl->setTabText(pgListe, QStringLiteral("Liste des OFs"));
  // Trials draw their keys from the orders' generator.
  DefinitTable(QStringLiteral("SP_ESSAI"), QStringLiteral("C_ESSAI"), QStringLiteral("SP_OF"));
  // The number is copied too, so a duplicate is refused by ValidationPermise until the user gives
  // it a free number.
  DefinitChampsDuplication({QStringLiteral("N_ESSAI"), QStringLiteral("LIB_ARTICLE"), QStringLiteral("DUREE_MN"),
                            QStringLiteral("OBSERVATION")});
}

void TFormOFEssai::CreeJeux() {
  // DOFEssai is the same object as Jeu, not a second dataset; the SQL set through it drives the
  // inherited list and bar.
  DOFEssai = Jeu;
  DOFEssai->setObjectName(QStringLiteral("DOFEssai"));
  DOFEssai->SetSelectSQL(QStringLiteral("Select * from SP_VUEESSAI"));
  DOFEssai->SetRefreshSQL(QStringLiteral("Select *\nfrom SP_VUEESSAI\nwhere\n  C_ESSAI = :C_ESSAI"));
  // C_ESSAI is inserted as given, taken from the SP_OF generator named in DefinitTable.
  DOFEssai->SetInsertSQL(QStringLiteral(
      "insert into SP_ESSAI\n"
      "  (C_ESSAI, N_ESSAI, C_ETAT_OF, LIB_ARTICLE, N_POSTE, DUREE_MN, OBSERVATION, DHD_ESSAI,\n"
      "   DHF_ESSAI, DH_POINTAGE)\n"
      "values\n"
      "  (:C_ESSAI, :N_ESSAI, :C_ETAT_OF, :LIB_ARTICLE, :N_POSTE, :DUREE_MN, :OBSERVATION, :DHD_ESSAI,\n"
      "   :DHF_ESSAI, :DH_POINTAGE)"));
  // Only what this screen edits: the state, the line, the planned times and the clocking
  // are the planning's and the shop floor's.
  DOFEssai->SetModifySQL(QStringLiteral(
      "update SP_ESSAI set\n"
      "  N_ESSAI = :N_ESSAI, LIB_ARTICLE = :LIB_ARTICLE, DUREE_MN = :DUREE_MN, OBSERVATION = :OBSERVATION\n"
      "where\n"
      "  C_ESSAI = :OLD_C_ESSAI"));
  // Deletion matches the key as it was read, through the OLD_ parameter.
  DOFEssai->SetDeleteSQL(QStringLiteral("delete from SP_ESSAI\nwhere\n  C_ESSAI = :OLD_C_ESSAI"));

  QPoste = AjouteListe("QPoste", QStringLiteral("select N_POSTE, LIB_POSTE\nfrom SP_POSTE\norder by LIB_POSTE"),
                       QStringLiteral("SP_POSTE"));
  DSPoste = SourceListe(QPoste);
  QEtatOF = AjouteListe("QEtatOF", QStringLiteral("select C_ETAT_OF, LIB_ETAT_OF\nfrom SP_ETAT_OF\norder by LIB_ETAT_OF"),
                        QString());
  DSEtatOF = SourceListe(QEtatOF);

  // The procedure uses the trials' database and the screen's transaction, so the check runs inside
  // the same transaction as the edits.
  SPEssaiExist = new TProcedureStockee(this);
  SPEssaiExist->setObjectName(QStringLiteral("SPEssaiExist"));
  SPEssaiExist->SetDatabase(DOFEssai->Database());
  SPEssaiExist->SetTransaction(IBTrans);
  SPEssaiExist->SetStoredProcName(QStringLiteral("SP_ESSAI_EXIST"));
}

void TFormOFEssai::CreePageModification() {
  auto* g = new QGridLayout(PageModif);
  // Adds a text label in the given grid cell; the label is owned by the edit page.
  auto etiquette = [this, g](const QString& texte, int l, int c) { g->addWidget(new QLabel(texte, PageModif), l, c); };
  EditEssai = Controle<TDBEdit>("EditEssai", "N_ESSAI", QStringLiteral("Numéro de la fiche essai"));
  CBEtat = ListeLiee("CBEtat", "C_ETAT_OF", DSEtatOF, "C_ETAT_OF", "LIB_ETAT_OF", QStringLiteral("Etat actuel de l'OF\nRq : champ calculé automatiquement"));
  // The state and the line are the planning's: shown, never chosen here.
  CBEtat->setEnabled(false);
  etiquette(QStringLiteral("Numéro de fiche"), 0, 0);
  g->addWidget(EditEssai, 0, 1);
  etiquette(QStringLiteral("Etat :"), 0, 2);
  g->addWidget(CBEtat, 0, 3);
  EditArticle = Controle<TDBEdit>("EditArticle", "LIB_ARTICLE", QStringLiteral("Observation concernant l'OF"));
  etiquette(QStringLiteral("Article"), 1, 0);
  g->addWidget(EditArticle, 1, 1, 1, 3);
  CBPoste = ListeLiee("CBPoste", "N_POSTE", DSPoste, "N_POSTE", "LIB_POSTE",
                   QStringLiteral("Poste de production de l'OF\nRemarque : défini lorsqu'un OF est placé sur le planning"));
  CBPoste->setEnabled(false);
  etiquette(QStringLiteral("Poste"), 2, 0);
  g->addWidget(CBPoste, 2, 1, 1, 3);
  EditDuree = Controle<TDBEditEntier>("EditDuree", "DUREE_MN", QStringLiteral("Durée (en mn) de l'essai"));
  etiquette(QStringLiteral("Durée (en mn)"), 3, 0);
  g->addWidget(EditDuree, 3, 1);
  EditObservation = Controle<TDBEdit>("EditObservation", "OBSERVATION", QStringLiteral("Observation concernant l'OF"));
  etiquette(QStringLiteral("Observation"), 4, 0);
  g->addWidget(EditObservation, 4, 1, 1, 3);
  // These boxes are not bound to fields: AffichageHeuresOF writes their text on each row change.
  EditDebut = ZoneHeure("EditDebut", QStringLiteral("Début de l'essai\nRemarque : défini lorsque l'essai est sur le planning"));
  EditFin = ZoneHeure("EditFin", QStringLiteral("Fin de l'essai\nRemarque : défini lorsqu'un essai est sur le planning"));
  etiquette(QStringLiteral("Début essai"), 5, 0);
  g->addWidget(EditDebut, 5, 1);
  etiquette(QStringLiteral("Fin essai"), 5, 2);
  g->addWidget(EditFin, 5, 3);
  LabelHeuresNonEnregistrees = RemarqueHeures("LabelHeuresNonEnregistrees");
  g->addWidget(LabelHeuresNonEnregistrees, 6, 0, 1, 4);
  // The empty row below the remark takes the extra height, so the rows above stay packed at the
  // top.
  g->setRowStretch(7, 1);
}

bool TFormOFEssai::EssaiExist(const QString& chEssai) {
  return NumeroExiste(SPEssaiExist, QStringLiteral("CHESSAI"), chEssai, 0, QStringLiteral("EssaiExist"));
}

bool TFormOFEssai::ValidationPermise() {
  // toInt gives 0 for text that is not a number, so an empty, non-numeric or negative duration is
  // refused alike.
  if (EditEssai->text().trimmed().isEmpty() || EditDuree->text().trimmed().toInt() <= 0) {
    MsgAttention(QStringLiteral("Le numéro d'essai et la durée sont obligatoire."));
    return false;
  }
  // An added or duplicated trial, or one renamed, must take a free number.
  const bool bNouveauNumero = DBGestion->Etat() == teAjout ||
                              (DBGestion->Etat() == teModif && EditEssai->text().trimmed() != FNumeroLu.trimmed());
  if (bNouveauNumero && EssaiExist(EditEssai->text())) {
    MsgAttention(QStringLiteral("Le numéro d'essai spécifié existe déja."));
    return false;
  }
  return true;
}

bool TFormOFEssai::SuppressionPermise() {
  // Decided on the database's state: the terminal may have started the trial since.
  const QVariant etat = ValeurEnBase(QStringLiteral("C_ETAT_OF"));
  // When the database gives no value, the state read with the row decides instead.
  const int iEtat = etat.isValid() ? etat.toInt() : DOFEssai->FieldByName(QStringLiteral("C_ETAT_OF")).AsInteger();
  if (iEtat >= EtatDebute) {
    MsgAttention(QStringLiteral("Il est interdit de supprimer un essai débuté.") + QStringLiteral("\n\r") +
                 QStringLiteral("Pour le supprimer, soldez le depuis le terminal."));
    return false;
  }
  return true;
}

QString TFormOFEssai::QuestionSuppression() const {
  return QStringLiteral("Etes-vous sûr de vouloir supprimer cet essai ?");
}

// A duplicate starts at state 0, so AffichageHeuresOF reads no stored times for it.
void TFormOFEssai::ApresDuplication() { DOFEssai->FieldByName(QStringLiteral("C_ETAT_OF")).SetAsInteger(0); }

void TFormOFEssai::SurChangeEtat() {
  // Captured only outside editing, so during an edit FNumeroLu still holds the number that was
  // read, which the rename check compares against.
  if (!DOFEssai->EnEdition() && DOFEssai->Active() && !DOFEssai->IsEmpty())
    FNumeroLu = DOFEssai->FieldByName(QStringLiteral("N_ESSAI")).AsString();
}

void TFormOFEssai::SurChangeLigne() {
  // The number is captured before the times are redrawn for the new row.
  SurChangeEtat();
  AffichageHeuresOF();
}

void TFormOFEssai::AffichageHeuresOF() {
  THeuresPlanning enBase;
  const bool bLigne = DOFEssai->Active() && !DOFEssai->IsEmpty();
  // With no row, key 0 and empty times are passed, and both boxes show nothing.
  const int iCle = bLigne ? DOFEssai->FieldByName(QStringLiteral("C_ESSAI")).AsInteger() : 0;
  // A planned trial's row stores its times (an empty one reads as 0, shown as nothing).
  if (bLigne && DOFEssai->FieldByName(QStringLiteral("C_ETAT_OF")).AsInteger() > 0) {
    enBase.Debut = enBase.DebutProduction = DOFEssai->FieldByName(QStringLiteral("DHD_ESSAI")).AsDateTime();
    enBase.Fin = enBase.FinProduction = DOFEssai->FieldByName(QStringLiteral("DHF_ESSAI")).AsDateTime();
  }
  bool bNonEnregistrees = false;
  // HeuresAffichees decides the times shown and sets bNonEnregistrees, which alone controls the
  // remark.
  const THeuresPlanning h = HeuresAffichees(iCle, enBase, bNonEnregistrees);
  EditDebut->setText(DateHeure::FormatDateHeureSecondes(h.Debut));
  EditFin->setText(DateHeure::FormatDateHeureSecondes(h.Fin));
  LabelHeuresNonEnregistrees->setVisible(bNonEnregistrees);
}

void OuvreFormOFEssai(QWidget* xProprietaire) { AfficheFiche(FormOFEssai, xProprietaire); }

void OuvreFormOFEssaiSurEssai(int iCEssai, QWidget* xProprietaire) {
  AfficheFiche(FormOFEssai, xProprietaire);
  // Positionne is called only after AfficheFiche, which is what sets FormOFEssai when the screen
  // has to be created.
  FormOFEssai->Positionne(iCEssai);
}
