/*
 * Edits the dated periods of one line's special calendar and offers to copy a period just added
 * onto other lines. The data set reads a view and writes the period table. The two date editors
 * are not bound to fields: AfficheDates loads them from the current row, and ValidationPermise
 * writes them back before the post. SurNouveau and ApresDuplication show the copy panel.
 * ApresValidation keeps the posted key and, while the panel is shown, hands the checked lines to
 * CopiePeriode, which runs the copy procedure for each one inside a single transaction scope.
 */
#include "screens/formcalendrierspecif.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/erreur.h"
#include "base/messages.h"
#include "controls/pagectrlplus.h"
#include "controls/dateheure.h"
#include "data/outilsjeux.h"
#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "forms/fenetres.h"

// Filled by AfficheFiche in OuvreFormCalendrierSpecif, which then reaches the screen through it.
TFormCalendrierSpecif* FormCalendrierSpecif = nullptr;

// The special kind and the caption text go to the shared line-calendar base, which provides Jeu,
// IBTrans, the grid, the page control and the state and observation editors used below.
TFormCalendrierSpecif::TFormCalendrierSpecif(QWidget* xProprietaire)
    : TFormCalendrierPoste(TTypeCalendrier::tcSpecifique,
                           QStringLiteral("Calendrier spécifique du poste "), xProprietaire) {
  setObjectName(QStringLiteral("FormCalendrierSpecif"));
  setMinimumSize(395, 520);

  // Rows are read from the view, which also carries the state label shown in the grid, while
  // inserts, updates and deletes go to the period table itself; the update finds its row by the
  // old key.
  DefinitSelection(QStringLiteral("SELECT C_CAL_PART_POSTE, N_POSTE, C_ETAT_CAL, DH_DEBUT,\n"
                                  "    DH_FIN, LIB_ETAT_CAL, OBSERVATION\nfrom SP_VUECAL_PART_POSTE"));
  Jeu->setObjectName(QStringLiteral("DCalPartPoste"));
  Jeu->SetRefreshSQL(QStringLiteral("SELECT C_CAL_PART_POSTE, N_POSTE, C_ETAT_CAL, DH_DEBUT,\n"
                                    "    DH_FIN, LIB_ETAT_CAL, OBSERVATION\nfrom SP_VUECAL_PART_POSTE\n"
                                    "WHERE C_CAL_PART_POSTE=:C_CAL_PART_POSTE"));
  Jeu->SetInsertSQL(QStringLiteral(
      "INSERT INTO SP_CAL_PART_POSTE (C_CAL_PART_POSTE, N_POSTE, DH_DEBUT, DH_FIN, C_ETAT_CAL, OBSERVATION)\n"
      "VALUES (:C_CAL_PART_POSTE, :N_POSTE, :DH_DEBUT, :DH_FIN, :C_ETAT_CAL, :OBSERVATION)"));
  Jeu->SetModifySQL(QStringLiteral(
      "UPDATE SP_CAL_PART_POSTE SET N_POSTE=:N_POSTE, DH_DEBUT=:DH_DEBUT, DH_FIN=:DH_FIN,\n"
      "  C_ETAT_CAL=:C_ETAT_CAL, OBSERVATION=:OBSERVATION\nWHERE C_CAL_PART_POSTE=:OLD_C_CAL_PART_POSTE"));
  Jeu->SetDeleteSQL(QStringLiteral("DELETE FROM SP_CAL_PART_POSTE\nWHERE C_CAL_PART_POSTE=:C_CAL_PART_POSTE"));
  DefinitTable(QStringLiteral("SP_CAL_PART_POSTE"), QStringLiteral("C_CAL_PART_POSTE"));
  // A duplicated period keeps its state and both dates, which AfficheDates then puts in the
  // editors; its line is set by PreparePeriodeNouvelle.
  DefinitChampsDuplication({QStringLiteral("C_ETAT_CAL"), QStringLiteral("DH_DEBUT"), QStringLiteral("DH_FIN")});

  // Lines for the copy list, sorted by workshop then number; it runs on the screen's database and
  // transaction, so RemplirPostes commits after reading it.
  QPoste = new TRequete(this);
  QPoste->setObjectName(QStringLiteral("QPoste"));
  QPoste->SetSQL(QStringLiteral("select N_POSTE, LIB_POSTE\nfrom SP_POSTE\norder by C_ATELIER, N_POSTE"));
  QPoste->SetDatabase(Jeu->Database());
  QPoste->SetTransaction(IBTrans);
  // On the same transaction as the data set, so the transaction scope opened in CopiePeriode
  // covers every call of the procedure.
  SPDupliqueAutreMachine = new TProcedureStockee(this);
  SPDupliqueAutreMachine->setObjectName(QStringLiteral("SPDupliqueAutreMachine"));
  SPDupliqueAutreMachine->SetStoredProcName(QStringLiteral("SP_DUPLIQUE_CAL_AUTRE_MACHINE"));
  SPDupliqueAutreMachine->SetDatabase(Jeu->Database());
  SPDupliqueAutreMachine->SetTransaction(IBTrans);

  PageCtrl->setTabText(pgListe, QStringLiteral("Liste des horaires spécifiques du poste"));
  Grille->AjouteColonne(QStringLiteral("DH_DEBUT"), QStringLiteral("Début"), 120);
  Grille->AjouteColonne(QStringLiteral("DH_FIN"), QStringLiteral("Fin"), 120);
  Grille->AjouteColonne(QStringLiteral("LIB_ETAT_CAL"), QStringLiteral("Etat"), 160);

  auto* page = new QVBoxLayout(PageModif);
  auto* champs = new QFormLayout;
  page->addLayout(champs);
  // The date editors are plain controls, not bound to the data set: their values are read and
  // written only by AfficheDates and ValidationPermise.
  EditDebut = new TComboDateHeure(PageModif);
  EditDebut->setObjectName(QStringLiteral("EditDebut"));
  EditDebut->SetLibelle(QStringLiteral("Date/heure début"));
  champs->addRow(QStringLiteral("Date/heure début :"), EditDebut);
  EditFin = new TComboDateHeure(PageModif);
  EditFin->setObjectName(QStringLiteral("EditFin"));
  EditFin->SetLibelle(QStringLiteral("Date/heure fin"));
  champs->addRow(QStringLiteral("Date/heure fin :"), EditFin);
  // Both editors report to DateModifiee, which does the same work whichever one changed.
  EditDebut->OnModif = [this](TComboDateHeure* xBoite) { DateModifiee(xBoite); };
  EditFin->OnModif = [this](TComboDateHeure* xBoite) { DateModifiee(xBoite); };
  champs->addRow(QStringLiteral("Etat :"), CbEtat);
  champs->addRow(QStringLiteral("Observation :"), EditObservation);

  // The copy panel stays hidden until a period is added or duplicated; its visibility is what
  // ApresValidation tests to decide whether to offer the copy.
  PanelCopie = new QFrame(PageModif);
  PanelCopie->setObjectName(QStringLiteral("PanelCopie"));
  auto* copie = new QVBoxLayout(PanelCopie);
  copie->setContentsMargins(0, 0, 0, 0);
  copie->addWidget(new QLabel(QStringLiteral("Copier aussi ce calendrier sur les machines :"), PanelCopie));
  ListePostes = new QListWidget(PanelCopie);
  ListePostes->setObjectName(QStringLiteral("ListePostes"));
  copie->addWidget(ListePostes, 1);
  auto* boutons = new QHBoxLayout;
  BtnToutes = new QPushButton(QStringLiteral("Toutes"), PanelCopie);
  BtnAucune = new QPushButton(QStringLiteral("Aucune"), PanelCopie);
  boutons->addWidget(BtnToutes);
  boutons->addWidget(BtnAucune);
  boutons->addStretch(1);
  copie->addLayout(boutons);
  connect(BtnToutes, &QPushButton::clicked, this, [this] { CocheTout(true); });
  connect(BtnAucune, &QPushButton::clicked, this, [this] { CocheTout(false); });
  page->addWidget(PanelCopie, 1);
  page->addStretch(0);
  PanelCopie->hide();

  // Tab moves through the dates, the state, the observation and then the copy list.
  QWidget::setTabOrder(EditDebut, EditFin);
  QWidget::setTabOrder(EditFin, CbEtat);
  QWidget::setTabOrder(CbEtat, EditObservation);
  QWidget::setTabOrder(EditObservation, ListePostes);
  SuitTouches({CbEtat, EditObservation});
  resize(420, 560);
}

// Takes the text before the first '=', trimmed, as a number: "12=Presse" gives 12; text with no
// '=' is read whole, and text that is not a number gives 0.
int TFormCalendrierSpecif::PosteEntree(const QString& chEntree) {
  return chEntree.section(QLatin1Char('='), 0, 0).trimmed().toInt();
}

void TFormCalendrierSpecif::OuvreJeux() { OuvreSiBesoin(QEtatCalendrier, true); }

// The editors are emptied first (0 means no date) so values from an earlier use do not show; the
// copy list is rebuilt on each display, so lines added or removed meanwhile appear.
void TFormCalendrierSpecif::SurAffichage() {
  EditDebut->SetDateHeure(0);
  EditFin->SetDateHeure(0);
  TFormCalendrierPoste::SurAffichage();
  RemplirPostes();
}

// Each entry is "number=label", checkable and unchecked; PosteEntree reads the number back from
// that text.
void TFormCalendrierSpecif::RemplirPostes() {
  ListePostes->clear();
  QPoste->Close();
  QPoste->Open();
  for (; !QPoste->Eof(); QPoste->Next()) {
    auto* entree = new QListWidgetItem(QPoste->FieldByName(QStringLiteral("N_POSTE")).AsString() + QLatin1Char('=') +
                                       QPoste->FieldByName(QStringLiteral("LIB_POSTE")).AsString(),
                                       ListePostes);
    entree->setFlags(entree->flags() | Qt::ItemIsUserCheckable);
    entree->setCheckState(Qt::Unchecked);
  }
  QPoste->Close();
  // Commits the read while keeping the transaction for the data set.
  IBTrans->CommitRetaining();
}

void TFormCalendrierSpecif::MontreCopie(bool bVisible) { PanelCopie->setVisible(bVisible); }

void TFormCalendrierSpecif::CocheTout(bool bCoche) {
  for (int i = 0; i < ListePostes->count(); ++i)
    ListePostes->item(i)->setCheckState(bCoche ? Qt::Checked : Qt::Unchecked);
}

// The screen's own line is left out even when checked, since the period already exists there.
QList<int> TFormCalendrierSpecif::PostesCoches() const {
  QList<int> postes;
  for (int i = 0; i < ListePostes->count(); ++i) {
    const QListWidgetItem* entree = ListePostes->item(i);
    const int iPoste = PosteEntree(entree->text());
    if (entree->checkState() == Qt::Checked && iPoste != NumPoste()) postes << iPoste;
  }
  return postes;
}

// PostePermis is checked before any field.
bool TFormCalendrierSpecif::ValidationPermise() {
  if (!PostePermis()) return false;
  // A date of 0 or less counts as empty, since AfficheDates and SurAffichage use 0 for no date.
  if (CbEtat->KeyValue().isNull() || EditDebut->DateHeure() <= 0 || EditFin->DateHeure() <= 0) {
    // "[cales03]"
    MsgAttention(QStringLiteral("Tous les champs sont obligatoire."));
    return false;
  }
  // Equal dates are refused too: a period from 08:00 to 08:00 on the same day has no length.
  if (EditDebut->DateHeure() >= EditFin->DateHeure()) {
    // "[cales02]"
    MsgAttention(QStringLiteral("La date de fin doit être supérieure à la date de début."));
    return false;
  }
  // Only here do the editors' values reach the row, once both checks have passed.
  Jeu->FieldByName(QStringLiteral("DH_DEBUT")).SetAsDateTime(EditDebut->DateHeure());
  Jeu->FieldByName(QStringLiteral("DH_FIN")).SetAsDateTime(EditFin->DateHeure());
  return true;
}

QString TFormCalendrierSpecif::QuestionSuppression() const {
  // "[cales01]"
  return QStringLiteral("Etes-vous sûr de vouloir supprimer ce calendrier ?");
}

void TFormCalendrierSpecif::SurNouveau() { PreparePeriodeNouvelle(); }

void TFormCalendrierSpecif::ApresDuplication() { PreparePeriodeNouvelle(); }

// Serves a new period and a duplicate alike: the row is put on the screen's line, every entry
// unchecked, and the editors show whatever dates the row holds.
void TFormCalendrierSpecif::PreparePeriodeNouvelle() {
  MontreCopie(true);
  Jeu->FieldByName(QStringLiteral("N_POSTE")).SetAsInteger(NumPoste());
  CocheTout(false);
  AfficheDates();
}

// The key is stored first because CopiePeriode passes it as the procedure's first input. The panel
// is hidden only after the copy has been offered, so a later edit of an existing period offers no
// copy.
void TFormCalendrierSpecif::ApresValidation(int iCle) {
  FCleValidee = iCle;
  if (!PanelCopie->isHidden()) ProposeCopie();
  MontreCopie(false);
  RafraichitPlanning();
}

// With no line checked no question is asked; otherwise a "no" to the question ends the offer,
// whether or not an attempt failed before.
void TFormCalendrierSpecif::ProposeCopie() {
  const QList<int> postes = PostesCoches();
  if (postes.isEmpty()) return;
  // A copy that failed left nothing behind: the same question offers the retry.
  // "[cales05]"
  while (MsgConfirmation(QStringLiteral("Duppliquer ce calendrier sur les machines sélectionnée ?"))) {
    if (CopiePeriode(postes)) return;
  }
}

bool TFormCalendrierSpecif::CopiePeriode(const QList<int>& postes) {
  int iPoste = 0;
  try {
    // All or nothing: the copies already made are undone with the failing one.
    TPorteeTransaction transaction(IBTrans, TPorteeTransaction::pfRetenir);
    TPreparationProcedure preparation(*SPDupliqueAutreMachine);
    // The parameter list starts with the outputs and the inputs follow in the order key, mode,
    // target line: with one output, the key goes to index 1, the mode to 2 and the line to 3.
    const int iEntrees = SPDupliqueAutreMachine->NbSorties();
    SPDupliqueAutreMachine->Params()[iEntrees].SetAsInteger(FCleValidee);
    SPDupliqueAutreMachine->Params()[iEntrees + 1].SetAsInteger(ModeRemplacement);
    for (int i : postes) {
      iPoste = i;
      SPDupliqueAutreMachine->Params()[iEntrees + 2].SetAsInteger(iPoste);
      // Set before every run, so each copy onto another line counts as the screen's own write.
      SetEcriturePropre(true);
      SPDupliqueAutreMachine->ExecProc();
      // Checked only when the procedure has outputs: a first output of 0 or less becomes an error
      // naming that line.
      if (SPDupliqueAutreMachine->NbSorties() > 0 && SPDupliqueAutreMachine->Params()[0].AsInteger() <= 0)
        throw EErreur(QStringLiteral("la période ou le poste n'existe plus."));
    }
  } catch (const EErreur& e) {
    // Only EErreur is caught here; the false return makes ProposeCopie ask again.
    MsgErreur(QStringLiteral("Erreur dans la copie du calendrier sur le poste %1 : \n\r").arg(iPoste) + e.Message());
    return false;
  }
  return true;
}

// After a cancel the panel is hidden and the editors go back to the row's stored dates, dropping
// what was typed.
void TFormCalendrierSpecif::SurAnnulation() {
  MontreCopie(false);
  AfficheDates();
}

void TFormCalendrierSpecif::SurChangeLigne() { AfficheDates(); }

// The lambda gives 0 when the data set is closed or the field is absent or null, and 0 clears the
// editor.
void TFormCalendrierSpecif::AfficheDates() {
  const auto valeur = [this](const char* chChamp) -> TDateTime {
    TChamp* champ = Jeu->Active() ? Jeu->FindField(QString::fromLatin1(chChamp)) : nullptr;
    return champ && !champ->IsNull() ? champ->AsDateTime() : 0;
  };
  EditDebut->SetDateHeure(valeur("DH_DEBUT"));
  EditFin->SetDateHeure(valeur("DH_FIN"));
}

// ModifieEnConsultation runs on every change. A start given with an empty end then copies the
// start into the end, which the user must still move, since equal dates are refused.
void TFormCalendrierSpecif::DateModifiee(TComboDateHeure*) {
  ModifieEnConsultation();
  if (EditDebut->DateHeure() > 0 && EditFin->DateHeure() <= 0) EditFin->SetDateHeure(EditDebut->DateHeure());
}

// OuvrePoste needs the screen that AfficheFiche has just put in FormCalendrierSpecif, so the two
// run in that order inside the named protected step.
void OuvreFormCalendrierSpecif(int iPoste, const QString& chNomPoste, QWidget* xProprietaire) {
  EtapeProtegee(QStringLiteral("OuvreFormCalendrierSpecif"), [&] {
    AfficheFiche(FormCalendrierSpecif, xProprietaire);
    FormCalendrierSpecif->OuvrePoste(iPoste, chNomPoste);
  });
}
