/*
 * A modal dialog that copies the weekly or special calendar of a chosen line onto a target line.
 * Each show makes its transaction active, lists every line except the target, and leaves none
 * selected. "Valider" runs the stored procedure that matches the kind, with the source and target
 * lines, and closes the window only when the copy succeeded. Hiding the window commits whatever
 * the transaction still holds.
 */
#include "screens/formdupliquecalendrier.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "forms/cadreboutons.h"
#include "forms/fenetres.h"

TFormDupliqueCalendrier* FormDupliqueCalendrier = nullptr;

namespace {

// The weekly kind has its own procedure; any other kind, here the special one, uses the second.
const char* NomProcedure(TTypeCalendrier t) {
  return t == TTypeCalendrier::tcHebdomadaire ? "SP_DUPLIQUE_CALENDRIER" : "SP_DUPLIQUE_CALENDRIER_PART";
}

}  // namespace

TFormDupliqueCalendrier::TFormDupliqueCalendrier(QWidget* xProprietaire)
    : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormDupliqueCalendrier"));
  setWindowTitle(QStringLiteral("Duplication de calendrier"));
  setWindowFlag(Qt::Dialog);

  // The window has a transaction of its own rather than a screen's, set not to wait on locks.
  FTrans = new TTransaction(this);
  FTrans->setObjectName(QStringLiteral("IBTrans"));
  FTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
  FQPoste = new TRequete(this);
  FQPoste->setObjectName(QStringLiteral("QPoste"));
  // Numbers of any size are carried by the entry's data, so the list is sorted numerically
  // by the database rather than on a two-digit text.
  FQPoste->SetSQL(QStringLiteral("select N_POSTE, LIB_POSTE\nfrom SP_POSTE\norder by N_POSTE"));
  FSPDuplique = new TProcedureStockee(this);
  FSPDuplique->setObjectName(QStringLiteral("SPDuplique"));
  // Without the data module, no database is given to these components.
  if (dm5) {
    FTrans->SetDefaultDatabase(dm5->DBOrdo);
    FQPoste->SetDatabase(dm5->DBOrdo);
    FSPDuplique->SetDatabase(dm5->DBOrdo);
  }
  FQPoste->SetTransaction(FTrans);
  FSPDuplique->SetTransaction(FTrans);

  auto* disposition = new QVBoxLayout(this);
  auto* texte = new QLabel(QStringLiteral(
      "Sélectionnez la machine de laquelle vous voulez copier le calendrier.\n"
      "Remarque : tout le calendrier actuel sera remplacé par celui de la machine sélectionné."), this);
  texte->setWordWrap(true);
  disposition->addWidget(texte);
  auto* ligne = new QHBoxLayout;
  auto* lblPoste = new QLabel(QStringLiteral("Poste :"), this);
  FCbPoste = new QComboBox(this);
  FCbPoste->setObjectName(QStringLiteral("CbPoste"));
  FCbPoste->setToolTip(QStringLiteral("Choix du poste"));
  lblPoste->setBuddy(FCbPoste);
  ligne->addWidget(lblPoste);
  ligne->addWidget(FCbPoste, 1);
  disposition->addLayout(ligne);
  disposition->addStretch(1);
  FCadre = new TCadreValiderAnnuler(this);
  disposition->addWidget(FCadre);
  resize(420, 150);

  connect(FCadre->BtnValider(), &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  connect(FCadre->BtnAnnuler(), &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // The list is filled on each show, so it reflects the target line set just before.
  OnShow = [this](QObject*) { FormShow(); };
}

TFormDupliqueCalendrier::~TFormDupliqueCalendrier() {
  if (FormDupliqueCalendrier == this) FormDupliqueCalendrier = nullptr;
}

// currentData holds the line number stored by RemplirPostes; with no selection the result is 0,
// which BtnValiderClick takes as nothing chosen.
int TFormDupliqueCalendrier::PosteSource() const {
  return FCbPoste->currentIndex() < 0 ? 0 : FCbPoste->currentData().toInt();
}

void TFormDupliqueCalendrier::FormShow() {
  FTrans->AssurerActive();
  RemplirPostes();
}

void TFormDupliqueCalendrier::RemplirPostes() {
  FCbPoste->clear();
  FQPoste->Close();
  FQPoste->Open();
  for (; !FQPoste->Eof(); FQPoste->Next()) {
    const int iPoste = FQPoste->FieldByName(QStringLiteral("N_POSTE")).AsInteger();
    // The target line is left out so a line is never offered as its own source.
    if (iPoste == FPosteCible) continue;
    FCbPoste->addItem(FQPoste->FieldByName(QStringLiteral("LIB_POSTE")).AsString(), iPoste);
  }
  FQPoste->Close();
  FTrans->CommitRetaining();
  // No entry starts selected, so the user must pick the source.
  FCbPoste->setCurrentIndex(-1);
}

void TFormDupliqueCalendrier::BtnValiderClick() {
  const int iSource = PosteSource();
  // Nothing chosen, nothing copied: the caller has nothing to refresh.
  if (iSource == 0) {
    SetModalResult(mrCancel);
    return;
  }
  if (Copier(iSource)) SetModalResult(mrOk);
}

bool TFormDupliqueCalendrier::Copier(int iSource) {
  try {
    int iResultat = 0;
    {
      // A lock conflict or a refusal of the database: nothing of the copy is kept, the
      // window stays open so that the user may try again or give up.
      TPorteeTransaction transaction(FTrans, TPorteeTransaction::pfRetenir);
      const QString chNom = QString::fromLatin1(NomProcedure(FType));
      // The procedure is renamed only when the kind differs from the last copy, and unprepared
      // first so the other procedure's parameters are not reused; otherwise the preparation is
      // kept between copies.
      if (FSPDuplique->StoredProcName() != chNom) {
        FSPDuplique->Unprepare();
        FSPDuplique->SetStoredProcName(chNom);
      }
      if (!FSPDuplique->Prepared()) FSPDuplique->Prepare();
      FSPDuplique->ParamByName(QStringLiteral("IANCPOSTE")).SetAsInteger(iSource);
      FSPDuplique->ParamByName(QStringLiteral("INOUVPOSTE")).SetAsInteger(FPosteCible);
      FSPDuplique->ExecProc();
      // The result is read inside the scope and acted on after it closes.
      iResultat = FSPDuplique->ParamByName(QStringLiteral("BRESULT")).AsInteger();
    }
    // A refusal shows a message and reloads the lines, since one of them is gone; any other result
    // counts as done.
    if (iResultat == ResultatRefus) {
      MsgAttention(QStringLiteral("Le calendrier n'a pas été copié : le poste source ou le poste "
                                  "destination n'existe plus."));
      RemplirPostes();
      return false;
    }
    return true;
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
    return false;
  }
}

// Every hide, after OK or Cancel, commits what the transaction still has open; a commit error is
// shown and the hide goes on.
void TFormDupliqueCalendrier::hideEvent(QHideEvent* e) {
  try {
    if (FTrans->InTransaction()) FTrans->Commit();
  } catch (const EErreur& err) {
    MsgErreur(err.Message());
  }
  TFormBase::hideEvent(e);
}

// The kind and the target are set before AfficheModale because the show handler reads the target
// to build the list.
bool DupliqueCalendrier(TTypeCalendrier eType, int iPosteCible, QWidget* xProprietaire) {
  OuvreFiche(FormDupliqueCalendrier, xProprietaire);
  FormDupliqueCalendrier->SetTypeCalendrier(eType);
  FormDupliqueCalendrier->SetPosteCible(iPosteCible);
  return FormDupliqueCalendrier->AfficheModale() == mrOk;
}
