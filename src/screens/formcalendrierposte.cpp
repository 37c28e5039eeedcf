/*
 * Holds the parts shared by a line's calendar screens, built on the management-screen base. The
 * constructor sets the transaction's wait mode, places the copy button, chains FormateChamps onto
 * the dataset's AfterOpen handler and makes the state list, its lookup and the remark box.
 * OuvrePoste records the line and calls ChargePoste, which rebuilds the select from FSelection, a
 * filter on N_POSTE and the order OrdreLignes gives for the grid's sort column, then reopens the
 * dataset. PostePermis gates writes and the copy on FNumPoste above 0.
 */
#include "screens/formcalendrierposte.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "base/erreur.h"
#include "base/messages.h"
#include "data/outilsjeux.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"
#include "forms/fenetres.h"
#include "forms/outilsgestion.h"

TFormCalendrierPoste::TFormCalendrierPoste(TTypeCalendrier eType, const QString& chTitre,
                                           QWidget* xProprietaire)
    : TFormGestion(xProprietaire), FType(eType), FTitre(chTitre) {
  // Two screens on one calendar wait for each other instead of failing on the lock.
  IBTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
  setWindowTitle(chTitre.trimmed());

  FBtnCalendrierMachine = new QToolButton(BandeHaut);
  FBtnCalendrierMachine->setObjectName(QStringLiteral("BtnCalendrierMachine"));
  FBtnCalendrierMachine->setText(QStringLiteral("Copier"));
  FBtnCalendrierMachine->setToolTip(QStringLiteral("Copier le calendrier d'une autre machine"));
  // When the top band's layout is not a QHBoxLayout, the button is left outside any layout.
  if (auto* bande = qobject_cast<QHBoxLayout*>(BandeHaut->layout()))
    bande->insertWidget(bande->indexOf(DBGestion) + 1, FBtnCalendrierMachine);
  connect(FBtnCalendrierMachine, &QToolButton::clicked, this, [this] { BtnCalendrierMachineClick(); });
  // The bar holds the dataset's notifications already: its own handler runs first.
  const TJeuDonnees::TNotif apresOuverture = Jeu->AfterOpen;
  // Capturing the previous handler by value keeps the bar's notification alive inside the
  // replacement; assigning without it would drop it.
  Jeu->AfterOpen = [this, apresOuverture](TJeuDonnees& jeu) {
    if (apresOuverture) apresOuverture(jeu);
    FormateChamps();
  };

  QEtatCalendrier = AjouteListe("QEtatCalendrier",
                                QStringLiteral("select C_ETAT_CAL, LIB_ETAT_CAL\nfrom SP_ETAT_CAL\norder by LIB_ETAT_CAL"),
                                QStringLiteral("SP_ETAT_CAL"));
  CbEtat = ListeLiee("CbEtat", "C_ETAT_CAL", SourceListe(QEtatCalendrier), "C_ETAT_CAL", "LIB_ETAT_CAL",
                     QStringLiteral("Type de période"));
  EditObservation = Controle<TDBEdit>("EditObservation", "OBSERVATION", QStringLiteral("Observation sur le calendrier"));

  // The list is sorted by the database: a click on a title reloads the line in that order.
  Grille->OnTitleClick = [this](TDBGridPlus*, int) {
    EtapeProtegee(QStringLiteral("ChargePoste"), [this] { ChargePoste(); });
  };
}

void TFormCalendrierPoste::OuvrePoste(int iPoste, const QString& chNomPoste) {
  if (iPoste == 0) {
    Bip();
  } else {
    FNumPoste = iPoste;
    setWindowTitle(FTitre + QLatin1Char('"') + chNomPoste + QLatin1Char('"'));
  }
  ChargePoste();
}

QString TFormCalendrierPoste::OrdreLignes(const QString& chChamp, bool bDescendant) const {
  if (chChamp.isEmpty()) return {};
  return bDescendant ? chChamp + QStringLiteral(" DESC") : chChamp;
}

void TFormCalendrierPoste::ChargePoste() {
  // With no sort column the order is empty and the database's own order applies; descending is the
  // negation of TriCroissant.
  const int iColonne = Grille->ColonneTri();
  const QString chOrdre = OrdreLignes(iColonne == TDBGridPlus::AucuneColonne ? QString() : Grille->ChampColonne(iColonne),
                                      !Grille->TriCroissant());
  TFiltre filtre;
  filtre.AjouteValeur(QStringLiteral("N_POSTE=:N_POSTE"), QStringLiteral("N_POSTE"), FNumPoste);
  // The dataset is closed before its select changes, and the parameters are set once the new text
  // is in place.
  Jeu->Close();
  Jeu->SetSelectSQL(ComposeRequete(FSelection, filtre.Texte(), chOrdre, QString()));
  filtre.FixeParametres(*Jeu);
  // A transaction is started only when none is running, so a running one is reused.
  if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
  Jeu->Open();
}

bool TFormCalendrierPoste::PostePermis() {
  if (FNumPoste > 0) return true;
  Bip();
  return false;
}

void TFormCalendrierPoste::SuitTouches(const QList<QWidget*>& controles) {
  for (QWidget* w : controles) w->installEventFilter(this);
}

bool TFormCalendrierPoste::eventFilter(QObject* xObjet, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int iTouche = static_cast<QKeyEvent*>(e)->key();
    // Moving between controls or holding a modifier is not typing.
    const bool bSaisie = iTouche != Qt::Key_Tab && iTouche != Qt::Key_Backtab &&
                         iTouche != Qt::Key_Shift && iTouche != Qt::Key_Control &&
                         iTouche != Qt::Key_Alt && iTouche != Qt::Key_Meta;
    if (bSaisie) ModifieEnConsultation();
  }
  // The key is never consumed here: the base filter decides, and the control still receives it
  // after the edit has started.
  return TFormGestion::eventFilter(xObjet, e);
}

void TFormCalendrierPoste::ModifieEnConsultation() {
  if (DBGestion->Etat() != teDeplacement || !DBGestion->ModifPossible() || !Jeu->Active() || Jeu->IsEmpty())
    return;
  // A refusal or an error ends the press; the control keeps what the user did, as a control
  // at rest would.
  DBGestion->AppuieBouton(ibModifier);
}

bool TFormCalendrierPoste::AuMoinsLignes(int iNb) {
  if (!Jeu->Active()) return false;
  // Example: for iNb 2 with one row fetched and more left, one more row is fetched; once all rows
  // are read the count stands as it is.
  if (Jeu->RecordCount() < iNb && !Jeu->ToutLu()) Jeu->FetchMore(iNb - Jeu->RecordCount());
  return Jeu->RecordCount() >= iNb;
}

void TFormCalendrierPoste::RafraichitPlanning() {
  if (RafraichissementUtile()) RafraichirPlanningCalendrier();
}

void TFormCalendrierPoste::AppliqueDroits() {
  // No table rights here: the screen's own rights decide.
  AppliqueDroitsFiche(this, DBGestion, Cadre);
}

void TFormCalendrierPoste::SurAffichage() {
  if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
}

void TFormCalendrierPoste::SurActivation() { MajBoutonCopie(); }

void TFormCalendrierPoste::SurChangeEtat() { MajBoutonCopie(); }

void TFormCalendrierPoste::MajBoutonCopie() {
  // Copying is offered only while the screens' links are unlocked and no modification is under
  // way; it is checked again on activation and on each state change.
  FBtnCalendrierMachine->setEnabled(!LiensEcrans().EstVerrouille() && !DBGestion->EnModification());
}

void TFormCalendrierPoste::ApresSuppression(int) {
  // The chart must not go on planning over a slot that no longer exists.
  RafraichitPlanning();
}

void TFormCalendrierPoste::BtnCalendrierMachineClick() {
  if (!PostePermis()) return;
  // A cancelled or failed copy leaves the list and the planning as they were; after a copy the
  // list is refreshed first, then the planning.
  if (!DupliqueCalendrier(FType, FNumPoste, this)) return;
  RafraichitGestion(DBGestion, true);
  RafraichitPlanning();
}
