/*
 * Builds and runs the orders screen on top of TFormGestion. CreeJeux wires the main dataset DOF,
 * read through the view SP_VUEOF and written to SP_OF, along with its lookup lists; the grid and
 * the edit page are then laid out on it. The base screen drives the rest through the overridden
 * hooks. Row and state changes relock the article box, refresh the four planned times and keep
 * FNumeroLu, while ValidationPermise and SuppressionPermise gate each save and delete. The state,
 * the line and the times are only shown, and the update statement leaves them out, so the base
 * keeps the planning's values when an order is edited here.
 */
#include "screens/formofs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/messages.h"
#include "controls/pagectrlplus.h"
#include "data/dm5.h"
#include "data/outilsjeux.h"
#include "fb/champ.h"
#include "fb/erreurbase.h"
#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "fb/widgets/dbcheckbox.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "forms/editeursdb.h"
#include "forms/fenetres.h"
#include "screens/combovaleurs_p.h"
#include "screens/formarticle.h"

TFormOFs* FormOFs = nullptr;

namespace {

// Hints written on two lines in the boxes' tooltips.
QString DeuxLignes(const char* chUn, const char* chDeux) {
  // Example: DeuxLignes("Etat actuel de l'OF", "Rq : champ calculé automatiquement") gives the
  // first text, a line break, then the second; both are read as UTF-8 so the accents of the
  // literals survive.
  return QString::fromUtf8(chUn) + QLatin1Char('\n') + QString::fromUtf8(chDeux);
}

// Second line of the four time boxes' tooltips; the line box writes its own, longer wording.
const char* const RemarquePlanning = "Remarque : défini lorsqu'un OF est sur le planning";

}  // namespace

TFormOFs::TFormOFs(QWidget* xProprietaire) : TFormGestion(xProprietaire) {
  setObjectName(QStringLiteral("FormOFs"));
  setWindowTitle(QStringLiteral("Gestion des OFs"));
  setMinimumSize(520, 540);
  CreeJeux();
  CreeColonnes();
  // CreePageModification binds its lookup boxes to DSEtatOF, DSArticle and DSPoste, so CreeJeux
  // must run before it.
  CreePageModification();
  // Wide enough for every box of the edit page to show its whole text (dates with their
  // seconds), whatever the font.
  resize(QSize(560, 560).expandedTo(sizeHint()));
  PageCtrl->setTabText(pgListe, QStringLiteral("Liste des OFs"));
  DefinitTable(QStringLiteral("SP_OF"), QStringLiteral("C_OF"));
  // The state, the line and the four planned times are not among the copied fields, so a copy
  // starts off the planning (see ApresDuplication).
  DefinitChampsDuplication({QStringLiteral("N_OF"), QStringLiteral("N_OPERATION"), QStringLiteral("C_ARTICLE"),
                            QStringLiteral("DATE_LIMITE"), QStringLiteral("DATE_CREATION"), QStringLiteral("OBSERVATION"),
                            QStringLiteral("N_AVIS"), QStringLiteral("N_SERIE"), QStringLiteral("PRIORITE"),
                            QStringLiteral("DUREE_MN"), QStringLiteral("VALIDE")});
}

TFormOFs::~TFormOFs() = default;

void TFormOFs::CreeJeux() {
  // DOF is only another name for the base's dataset Jeu; both point at the same object.
  DOF = Jeu;
  DOF->setObjectName(QStringLiteral("DOF"));
  // The grid's LIB_POSTE and LIB_ARTICLE columns are not among the columns inserted into SP_OF and
  // come from this view; the refresh reads one row of the view back by its key.
  DOF->SetSelectSQL(QStringLiteral("Select * from SP_VUEOF "));
  DOF->SetRefreshSQL(QStringLiteral("Select *\nfrom SP_VUEOF \nwhere\n  C_OF = :C_OF"));
  // The insert carries every column, the planning ones included, so a new or duplicated row is
  // written whole.
  DOF->SetInsertSQL(QStringLiteral(
      "insert into SP_OF\n"
      "  (C_OF, N_OF, N_OPERATION, C_ETAT_OF, C_ARTICLE, N_POSTE, DATE_LIMITE, DATE_CREATION,\n"
      "   OBSERVATION, N_AVIS, N_SERIE, PRIORITE, DUREE_MN, DHD_OF, DHD_PROD, DHF_PROD, DHF_OF,\n"
      "   DH_POINTAGE, VALIDE)\n"
      "values\n"
      "  (:C_OF, :N_OF, :N_OPERATION, :C_ETAT_OF, :C_ARTICLE, :N_POSTE, :DATE_LIMITE, :DATE_CREATION,\n"
      "   :OBSERVATION, :N_AVIS, :N_SERIE, :PRIORITE, :DUREE_MN, :DHD_OF, :DHD_PROD, :DHF_PROD, :DHF_OF,\n"
      "   :DH_POINTAGE, :VALIDE)"));
  // Only what this screen edits: the state, the line, the planned times and the clocking
  // belong to the planning and the shop floor, which may have changed them since the list
  // was read; writing back our copy would undo their work.
  DOF->SetModifySQL(QStringLiteral(
      "update SP_OF set\n"
      "  N_OF = :N_OF, C_ARTICLE = :C_ARTICLE, DATE_LIMITE = :DATE_LIMITE,\n"
      "  DATE_CREATION = :DATE_CREATION, OBSERVATION = :OBSERVATION, N_AVIS = :N_AVIS,\n"
      "  PRIORITE = :PRIORITE, DUREE_MN = :DUREE_MN, VALIDE = :VALIDE\n"
      "where\n"
      "  C_OF = :OLD_C_OF"));
  // Keyed on the old C_OF, as the update is.
  DOF->SetDeleteSQL(QStringLiteral("delete from SP_OF\nwhere\n  C_OF = :OLD_C_OF"));

  QPoste = AjouteListe("QPoste", QStringLiteral("select N_POSTE, LIB_POSTE\nfrom SP_POSTE\norder by LIB_POSTE"),
                       QStringLiteral("SP_POSTE"));
  QEtatOF = AjouteListe("QEtatOF", QStringLiteral("select C_ETAT_OF, LIB_ETAT_OF\nfrom SP_ETAT_OF\norder by LIB_ETAT_OF"),
                        QString());
  // The box shows the reference and the label together: one column holds both.
  QArticle = AjouteListe("QArticle",
                         QStringLiteral("select C_ARTICLE, REF_ARTICLE, LIB_ARTICLE,\n"
                                        "  trim(coalesce(REF_ARTICLE, '') || '  ' || coalesce(LIB_ARTICLE, '')) as ARTICLE\n"
                                        "from SP_ARTICLE\nwhere ACTIF=-1\norder by REF_ARTICLE"),
                         QStringLiteral("SP_ARTICLE"));
  DSPoste = SourceListe(QPoste);
  DSEtatOF = SourceListe(QEtatOF);
  DSArticle = SourceListe(QArticle);

  // Runs in the same transaction as the screen's datasets; it is left without a database when dm5
  // does not exist.
  SPOFExist = new TProcedureStockee(this);
  SPOFExist->setObjectName(QStringLiteral("SPOFExist"));
  if (dm5) SPOFExist->SetDatabase(dm5->DBOrdo);
  SPOFExist->SetTransaction(IBTrans);
  SPOFExist->SetStoredProcName(QStringLiteral("SP_OF_EXIST"));
}

void TFormOFs::CreeColonnes() {
  Grille->setObjectName(QStringLiteral("DBGridOF"));
  Grille->AjouteColonne(QStringLiteral("N_OF"), QStringLiteral("Ordre"), 70);
  Grille->AjouteColonne(QStringLiteral("N_AVIS"), QStringLiteral("Avis"), 60);
  Grille->AjouteColonne(QStringLiteral("LIB_POSTE"), QStringLiteral("Personnel"), 90);
  Grille->AjouteColonne(QStringLiteral("LIB_ARTICLE"), QStringLiteral("Article"), 140);
  Grille->AjouteColonne(QStringLiteral("DATE_LIMITE"), QStringLiteral("Date limite"), 80);
  Grille->AjouteColonne(QStringLiteral("DUREE_MN"), QStringLiteral("Durée (mn)"), 60);
  Grille->AjouteColonne(QStringLiteral("DHD_OF"), QStringLiteral("Début OF"), 110);
  Grille->AjouteColonne(QStringLiteral("DHF_OF"), QStringLiteral("Fin OF"), 110);
}

void TFormOFs::CreePageModification() {
  // A four-column grid of label, box, label, box; wide boxes span columns 1 to 3.
  auto* g = new QGridLayout(PageModif);
  int ligne = 0;
  auto etiquette = [this, g](const QString& texte, int l, int c) {
    auto* e = new QLabel(texte, PageModif);
    g->addWidget(e, l, c);
    return e;
  };
  EditOF = Controle<TDBEdit>("EditOF", "N_OF", QStringLiteral("Numéro d'ordre de travail"));
  CBEtat = ListeLiee("CBEtat", "C_ETAT_OF", DSEtatOF, "C_ETAT_OF", "LIB_ETAT_OF",
                  DeuxLignes("Etat actuel de l'OF", "Rq : champ calculé automatiquement"));
  // The state comes from the planning and the shop floor, and the update statement does not write
  // C_ETAT_OF anyway.
  CBEtat->setEnabled(false);
  etiquette(QStringLiteral("N° ordre T :"), ligne, 0);
  g->addWidget(EditOF, ligne, 1);
  etiquette(QStringLiteral("Etat OF :"), ligne, 2);
  g->addWidget(CBEtat, ligne++, 3);

  EditAvis = Controle<TDBEdit>("EditAvis", "N_AVIS", QStringLiteral("Numéro d'avis"));
  etiquette(QStringLiteral("Avis :"), ligne, 0);
  g->addWidget(EditAvis, ligne++, 1);

  // The box lists ARTICLE: for example, REF 'A12' and LIB 'Vis' give 'A12  Vis', and a missing
  // reference gives just 'Vis' after the trim. Only articles with ACTIF=-1 are listed, which is
  // why a locked box can show nothing (see ValidationPermise).
  CBArticle = ListeLiee("CBArticle", "C_ARTICLE", DSArticle, "C_ARTICLE", "ARTICLE",
                     QStringLiteral("Article qui sera produit par cet OF"));
  // Lets eventFilter catch Delete to clear the article.
  CBArticle->installEventFilter(this);
  BtnArticle = new QToolButton(PageModif);
  BtnArticle->setObjectName(QStringLiteral("BtnArticle"));
  BtnArticle->setText(QStringLiteral("..."));
  connect(BtnArticle, &QToolButton::clicked, this, [this] { BtnArticleClick(); });
  etiquette(QStringLiteral("Article :"), ligne, 0);
  // The button goes with its box: no column of its own to widen the page.
  auto* article = new QHBoxLayout;
  article->setContentsMargins(0, 0, 0, 0);
  article->addWidget(CBArticle, 1);
  article->addWidget(BtnArticle);
  g->addLayout(article, ligne++, 1, 1, 3);

  CBPoste = ListeLiee("CBPoste", "N_POSTE", DSPoste, "N_POSTE", "LIB_POSTE",
                   DeuxLignes("Poste de production de l'OF",
                              "Remarque : défini lorsqu'un OF est placé sur le planning"));
  // Like the state, the line is not written by the update statement.
  CBPoste->setEnabled(false);
  etiquette(QStringLiteral("Poste :"), ligne, 0);
  g->addWidget(CBPoste, ligne++, 1, 1, 3);

  // A fixed choice of priorities 1 and 2, bound to PRIORITE by hand rather than through Controle.
  CBPriorite = new TDBComboValeurs(PageModif);
  CBPriorite->setObjectName(QStringLiteral("CBPriorite"));
  CBPriorite->addItems({QStringLiteral("1"), QStringLiteral("2")});
  CBPriorite->SetDataSource(Source);
  CBPriorite->SetDataField(QStringLiteral("PRIORITE"));
  etiquette(QStringLiteral("Priorité :"), ligne, 0);
  g->addWidget(CBPriorite, ligne, 1);

  CBValide = Controle<TDBCheckBox>("CBValide", "VALIDE", QStringLiteral("Si l'OF n'est pas validé, il ne peut pas être plannifié."));
  CBValide->setText(QStringLiteral("Validé"));
  // Checked and unchecked stand for ValideOui (-1) and ValideNon (0), the value SurNouveau writes
  // for a new order being -1.
  CBValide->SetValeurs(ValideOui, ValideNon);
  g->addWidget(CBValide, ligne++, 3);

  EditDateCreation = Controle<TDBDateHeure>("EditDateCreation", "DATE_CREATION", QStringLiteral("Date de création de l'OF"));
  EditDateCreation->SetLibelle(QStringLiteral("Date création"));
  etiquette(QStringLiteral("Date création :"), ligne, 0);
  g->addWidget(EditDateCreation, ligne++, 1);

  EditDateLimite = Controle<TDBDateHeure>("EditDateLimite", "DATE_LIMITE",
                                          QStringLiteral("Date limite de fin de production de l'OF\n"
                                                         "Si l'OF plannifié se termine après cette date, il apparaitra \n"
                                                         "en rouge sur le planning"));
  EditDateLimite->SetLibelle(QStringLiteral("Date limite"));
  etiquette(QStringLiteral("Date limite :"), ligne, 0);
  g->addWidget(EditDateLimite, ligne++, 1);

  EditDuree = Controle<TDBEditEntier>("EditDuree", "DUREE_MN", QStringLiteral("Temps nécessaire (en mn)"));
  etiquette(QStringLiteral("Durée :"), ligne, 0);
  g->addWidget(EditDuree, ligne, 1);
  etiquette(QStringLiteral("mn"), ligne++, 2);

  EditObservation = Controle<TDBEdit>("EditObservation", "OBSERVATION", QStringLiteral("Observation concernant l'OF"));
  etiquette(QStringLiteral("Observation :"), ligne, 0);
  g->addWidget(EditObservation, ligne++, 1, 1, 3);

  EditDebutOF = ZoneHeure("EditDebutOF", DeuxLignes("Début de préparation de l'OF", RemarquePlanning));
  EditFinOF = ZoneHeure("EditFinOF", DeuxLignes("Fin de production de l'OF", RemarquePlanning));
  etiquette(QStringLiteral("Début OF :"), ligne, 0);
  g->addWidget(EditDebutOF, ligne, 1);
  etiquette(QStringLiteral("Fin OF :"), ligne, 2);
  g->addWidget(EditFinOF, ligne++, 3);
  EditDebutProd = ZoneHeure("EditDebutProd", DeuxLignes("Début de production de l'OF", RemarquePlanning));
  EditFinProd = ZoneHeure("EditFinProd", DeuxLignes("Fin de production de l'OF", RemarquePlanning));
  etiquette(QStringLiteral("Début production :"), ligne, 0);
  g->addWidget(EditDebutProd, ligne, 1);
  etiquette(QStringLiteral("Fin production :"), ligne, 2);
  g->addWidget(EditFinProd, ligne++, 3);
  LabelHeuresNonEnregistrees = RemarqueHeures("LabelHeuresNonEnregistrees");
  g->addWidget(LabelHeuresNonEnregistrees, ligne++, 0, 1, 4);
  // The empty row under the last one takes the spare height, keeping the boxes at the top.
  g->setRowStretch(ligne, 1);

  // The chain covers the editable boxes and the two locked ones, and ends on EditAvis though it
  // sits on the second row; the four time boxes are not in it.
  setTabOrder(EditOF, CBEtat);
  setTabOrder(CBEtat, CBArticle);
  setTabOrder(CBArticle, CBPoste);
  setTabOrder(CBPoste, CBPriorite);
  setTabOrder(CBPriorite, CBValide);
  setTabOrder(CBValide, EditDateLimite);
  setTabOrder(EditDateLimite, EditDuree);
  setTabOrder(EditDuree, EditObservation);
  setTabOrder(EditObservation, EditDateCreation);
  setTabOrder(EditDateCreation, EditAvis);
}

// An order with no state yet, a closed dataset or a view without C_ETAT_OF reads as not planned
// (0).
int TFormOFs::EtatCourant() const {
  TChamp* f = DOF->Active() ? DOF->FindField(QStringLiteral("C_ETAT_OF")) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : EtatNonPlanifie;
}

void TFormOFs::VerrouArticle() {
  // bEtat keeps the box locked while the dataset is closed or lacks C_ETAT_OF, where EtatCourant
  // would fall back to 0 and unlock it.
  const bool bEtat = DOF->Active() && DOF->FindField(QStringLiteral("C_ETAT_OF"));
  const int iEtat = EtatCourant();
  // Example: states 0 and 1 unlock the box, 2, 3 and 4 lock it, and 5 or more unlock it again.
  CBArticle->setEnabled(bEtat && (iEtat < EtatDebute || iEtat > EtatDernierEnCours));
}

bool TFormOFs::OFExist(const QString& chOF, int iNumOperation) {
  // The number goes as the parameter CHOF, together with the operation number.
  return NumeroExiste(SPOFExist, QStringLiteral("CHOF"), chOF, iNumOperation, QStringLiteral("OFExist"));
}

bool TFormOFs::ValidationPermise() {
  // A locked article box is empty when the order's article has been made inactive since:
  // the order still has its article, and must stay savable.
  const bool bArticleFige = !CBArticle->isEnabled() && !DOF->FieldByName(QStringLiteral("C_ARTICLE")).IsNull();
  // A duration of 0, a negative one or a text that is not a number all fail, toInt giving 0 for
  // the last.
  const bool bComplet = !EditOF->text().trimmed().isEmpty() &&
                        (!CBArticle->currentText().isEmpty() || bArticleFige) &&
                        EditDuree->text().trimmed().toInt() > 0;
  if (!bComplet) {
    MsgAttention(QStringLiteral("Le numéro, l'article et la quantité sont obligatoire."));
    return false;
  }
  // A new number (an added or duplicated order, or an order renamed) must be free for its
  // operation; an order keeping its number is not checked against itself.
  const QString numero = EditOF->text();
  // Both sides are trimmed: ' 123' renamed to '123' is the same number and is not checked.
  const bool bNouveauNumero = DBGestion->Etat() == teAjout ||
                              (DBGestion->Etat() == teModif && numero.trimmed() != FNumeroLu.trimmed());
  if (!bNouveauNumero) return true;
  // A new order is checked as operation 0, the number SurNouveau gives it; an existing one keeps
  // its own operation, so the same order number may exist under another operation.
  const int iOperation = DBGestion->Etat() == teAjout ? 0 : DOF->FieldByName(QStringLiteral("N_OPERATION")).AsInteger();
  if (OFExist(numero, iOperation)) {
    MsgAttention(QStringLiteral("Le numéro d'OF spécifié existe déja."));
    return false;
  }
  return true;
}

bool TFormOFs::SuppressionPermise() {
  // The list may be old: the shop floor may have started the order since it was read.
  const QVariant etat = ValeurEnBase(QStringLiteral("C_ETAT_OF"));
  // Without a value read from the base, the state in the list is used.
  const int iEtat = etat.isValid() ? etat.toInt() : EtatCourant();
  // Example: state 2 or any later one is refused; states 0 and 1 may be deleted.
  if (iEtat >= EtatDebute) {
    MsgAttention(QStringLiteral("Il est interdit de supprimer un OF débuté."));
    return false;
  }
  return true;
}

QString TFormOFs::QuestionSuppression() const {
  return QStringLiteral("Etes-vous sûr de vouloir supprimer cet OF ?");
}

void TFormOFs::SurNouveau() {
  // Defaults of a new order: validated (-1) and operation 0, the operation ValidationPermise
  // checks a new number against.
  DOF->FieldByName(QStringLiteral("VALIDE")).SetAsInteger(ValideOui);
  DOF->FieldByName(QStringLiteral("N_OPERATION")).SetAsInteger(0);
}

// C_ETAT_OF is not copied, so the copy is set to not planned here.
void TFormOFs::ApresDuplication() { DOF->FieldByName(QStringLiteral("C_ETAT_OF")).SetAsInteger(EtatNonPlanifie); }

void TFormOFs::ApresValidation(int iCle) { RechargeSurPlanning(iCle); }

void TFormOFs::ApresSuppression(int iCle) { RechargeSurPlanning(iCle); }

// The article box may have been locked for the row; after a cancel it is opened, and the next
// VerrouArticle sets it again from the row's state.
void TFormOFs::SurAnnulation() { CBArticle->setEnabled(true); }

void TFormOFs::SurChangeEtat() {
  VerrouArticle();
  // While editing, FNumeroLu keeps the number read before the edit began, which ValidationPermise
  // compares with; refreshing it during the edit would hide a rename.
  if (!DOF->EnEdition()) MemoriseNumero();
}

void TFormOFs::SurChangeLigne() {
  VerrouArticle();
  AffichageHeuresOF();
  if (!DOF->EnEdition()) MemoriseNumero();
}

void TFormOFs::MemoriseNumero() {
  TChamp* f = DOF->Active() ? DOF->FindField(QStringLiteral("N_OF")) : nullptr;
  // Empty when the dataset is closed, has no N_OF or has no row.
  FNumeroLu = f && !DOF->IsEmpty() ? f->AsString() : QString();
}

void TFormOFs::AttacheAffichageValide() {
  // VALIDE is shown through Tdm5::GetTextOuiNon; it is attached after each opening and display so
  // the handler sits on the fields the dataset has at that moment.
  if (TChamp* f = DOF->Active() ? DOF->FindField(QStringLiteral("VALIDE")) : nullptr) f->OnGetText = &Tdm5::GetTextOuiNon;
}

void TFormOFs::SurAffichage() { AttacheAffichageValide(); }

void TFormOFs::OuvreJeux() {
  // The base opens the datasets first; only then do the fields exist to attach to.
  TFormGestion::OuvreJeux();
  AttacheAffichageValide();
}

void TFormOFs::SurActivation() { AffichageHeuresOF(); }

void TFormOFs::AffichageHeuresOF() {
  THeuresPlanning enBase;
  const bool bLigne = DOF->Active() && !DOF->IsEmpty();
  // With no row, the key passed on is 0.
  const int iCle = bLigne ? DOF->FieldByName(QStringLiteral("C_OF")).AsInteger() : 0;
  // A planned order's row stores its times (an empty one reads as 0, shown as nothing).
  if (bLigne && EtatCourant() > EtatNonPlanifie) {
    enBase.Debut = DOF->FieldByName(QStringLiteral("DHD_OF")).AsDateTime();
    enBase.DebutProduction = DOF->FieldByName(QStringLiteral("DHD_PROD")).AsDateTime();
    enBase.FinProduction = DOF->FieldByName(QStringLiteral("DHF_PROD")).AsDateTime();
    enBase.Fin = DOF->FieldByName(QStringLiteral("DHF_OF")).AsDateTime();
  }
  bool bNonEnregistrees = false;
  // HeuresAffichees picks between these stored times and the open planning's times for this key,
  // and sets bNonEnregistrees when it shows the planning's.
  const THeuresPlanning h = HeuresAffichees(iCle, enBase, bNonEnregistrees);
  EditDebutOF->setText(DateHeure::FormatDateHeureSecondes(h.Debut));
  EditDebutProd->setText(DateHeure::FormatDateHeureSecondes(h.DebutProduction));
  EditFinProd->setText(DateHeure::FormatDateHeureSecondes(h.FinProduction));
  EditFinOF->setText(DateHeure::FormatDateHeureSecondes(h.Fin));
  LabelHeuresNonEnregistrees->setVisible(bNonEnregistrees);
}

void TFormOFs::BtnArticleClick() {
  const QVariant cle = CBArticle->KeyValue();
  // 0 when the order has no article.
  OuvreFormArticle(cle.isValid() ? cle.toInt() : 0, nullptr);
}

bool TFormOFs::eventFilter(QObject* o, QEvent* e) {
  // Delete in the article box takes the article away.
  if (o == CBArticle && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
      CBArticle->isEnabled()) {
    // The key is consumed even when the row cannot go into edit; a locked box lets Delete pass on
    // to the base.
    if (Source->Edit()) DOF->FieldByName(QStringLiteral("C_ARTICLE")).Clear();
    return true;
  }
  return TFormGestion::eventFilter(o, e);
}

void CreeFormOFs(QWidget* xProprietaire) { OuvreFiche(FormOFs, xProprietaire); }

void OuvreFormOFs(QWidget* xProprietaire) { AfficheFiche(FormOFs, xProprietaire); }

void OuvreFormOFsSurOF(int iCOF, QWidget* xProprietaire) {
  AfficheFiche(FormOFs, xProprietaire);
  // FormOFs exists once AfficheFiche returns; Positionne then moves the screen to the order.
  FormOFs->Positionne(iCOF);
}
