#include "screens/formcalendrier.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QVBoxLayout>

#include "base/messages.h"
#include "controls/pagectrlplus.h"
#include "controls/traduction.h"
#include "data/outilsjeux.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "forms/fenetres.h"

TFormCalendrier* FormCalendrier = nullptr;

namespace {

const QString& FormatHeure() {
  static const QString chFormat = TexteRessource(QStringLiteral("hh:nn"));
  return chFormat;
}

// The screen's format in Qt's letters: minutes are "nn" here, "mm" there.
QString FormatQt() {
  QString ch = FormatHeure();
  return ch.replace(QLatin1String("nn"), QLatin1String("mm"));
}

// A row's day in week order, Monday first: C_JOUR counts from 1 on Sunday to 7 on Saturday,
// so Sunday comes last; a code beyond the week (a bridge, an inventory day) after Sunday.
const QString RangDansLaSemaine =
    QStringLiteral("IIF(C_JOUR BETWEEN 2 AND 7, C_JOUR - 2, IIF(C_JOUR = 1, 6, C_JOUR))");

}  // namespace

TDateTime HeureSaisie(const QString& chTexte) {
  // The box's mask leaves its blanks in the text.
  QString ch = chTexte;
  ch.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  const QStringList parties = ch.split(QLatin1Char(':'));
  if (parties.size() != 2) return 0;
  bool bHeure = false, bMinute = false;
  const int iHeure = parties[0].toInt(&bHeure);
  const int iMinute = parties[1].toInt(&bMinute);
  if (!bHeure || !bMinute || iHeure < 0 || iHeure > 23 || iMinute < 0 || iMinute > 59) return 0;
  return DateHeure::EncodeTime(iHeure, iMinute);
}

QString TexteHeure(TDateTime dt) {
  return DateHeure::VersQDateTime(DateHeure::Frac(dt)).time().toString(FormatQt());
}

TFormCalendrier::TFormCalendrier(QWidget* xProprietaire)
    : TFormCalendrierPoste(TTypeCalendrier::tcHebdomadaire, QStringLiteral("Calendrier du poste "),
                           xProprietaire) {
  setObjectName(QStringLiteral("FormCalendrier"));
  setMinimumSize(395, 290);

  DefinitSelection(QStringLiteral("SELECT * FROM SP_VUECAL_POSTE"));
  Jeu->setObjectName(QStringLiteral("DCalPoste"));
  Jeu->SetRefreshSQL(QStringLiteral("SELECT * FROM SP_VUECAL_POSTE\nWHERE C_CAL_POSTE=:C_CAL_POSTE"));
  Jeu->SetInsertSQL(QStringLiteral(
      "INSERT INTO SP_CAL_POSTE (C_CAL_POSTE, N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT, OBSERVATION)\n"
      "VALUES (:C_CAL_POSTE, :N_POSTE, :C_JOUR, :C_ETAT_CAL, :H_DEBUT, :OBSERVATION)"));
  Jeu->SetModifySQL(QStringLiteral(
      "UPDATE SP_CAL_POSTE SET N_POSTE=:N_POSTE, C_JOUR=:C_JOUR, C_ETAT_CAL=:C_ETAT_CAL,\n"
      "  H_DEBUT=:H_DEBUT, OBSERVATION=:OBSERVATION\nWHERE C_CAL_POSTE=:C_CAL_POSTE"));
  Jeu->SetDeleteSQL(QStringLiteral("DELETE FROM SP_CAL_POSTE\nWHERE C_CAL_POSTE=:C_CAL_POSTE"));
  DefinitTable(QStringLiteral("SP_CAL_POSTE"), QStringLiteral("C_CAL_POSTE"));
  DefinitChampsDuplication({QStringLiteral("C_JOUR"), QStringLiteral("C_ETAT_CAL"), QStringLiteral("H_DEBUT")});

  QJournee = AjouteListe("QJournee", QStringLiteral("select C_JOUR, LIB_JOUR\nfrom SP_JOURNEE\norder by C_JOUR"),
                         QStringLiteral("SP_JOURNEE"));

  PageCtrl->setTabText(pgListe, QStringLiteral("Liste des horaires du poste"));
  Grille->AjouteColonne(QStringLiteral("LIB_JOUR"), QStringLiteral("Journée"), 100);
  Grille->AjouteColonne(QStringLiteral("H_DEBUT"), QStringLiteral("Début"), 70);
  Grille->AjouteColonne(QStringLiteral("LIB_ETAT_CAL"), QStringLiteral("Etat"), 160);

  auto* page = new QVBoxLayout(PageModif);
  auto* champs = new QFormLayout;
  page->addLayout(champs);
  CbJournee = ListeLiee("CbJournee", "C_JOUR", SourceListe(QJournee), "C_JOUR", "LIB_JOUR",
                        QStringLiteral("Journée concerné par le calendreir"));
  champs->addRow(QStringLiteral("Journée :"), CbJournee);
  champs->addRow(QStringLiteral("Etat :"), CbEtat);
  EditHeure = new QLineEdit(PageModif);
  EditHeure->setObjectName(QStringLiteral("EditHeure"));
  // Hours on one or two digits, a colon, two digits of minutes.
  EditHeure->setInputMask(QStringLiteral("09:99;_"));
  EditHeure->setMaxLength(5);
  EditHeure->setToolTip(QStringLiteral("Heure de début de la période\n"
                                       "(la fin de la période va jusqu'au début de la suivante)"));
  champs->addRow(QStringLiteral("Heure début :"), EditHeure);
  champs->addRow(QStringLiteral("Observation :"), EditObservation);
  auto* remarque = new QLabel(QStringLiteral("Remarque : l'horaire commence à l'heure spécifié et va "
                                             "jusqu'au début de l'horaire suivant"), PageModif);
  remarque->setWordWrap(true);
  page->addWidget(remarque);
  page->addStretch(1);

  QWidget::setTabOrder(CbJournee, CbEtat);
  QWidget::setTabOrder(CbEtat, EditHeure);
  QWidget::setTabOrder(EditHeure, EditObservation);
  SuitTouches({CbJournee, CbEtat, EditHeure, EditObservation});
  resize(420, 330);
}

void TFormCalendrier::OuvreJeux() {
  OuvreSiBesoin(QEtatCalendrier, true);
  OuvreSiBesoin(QJournee, true);
}

bool TFormCalendrier::ValidationPermise() {
  if (!PostePermis()) return false;
  if (CbJournee->KeyValue().isNull() || CbEtat->KeyValue().isNull()) {
    // "[cale03]"
    MsgAttention(QStringLiteral("Tous les champs sont obligatoire."));
    return false;
  }
  Jeu->FieldByName(QStringLiteral("H_DEBUT")).SetAsDateTime(HeureSaisie(EditHeure->text()));
  return true;
}

QString TFormCalendrier::QuestionSuppression() const {
  // "[cale02]"
  return QStringLiteral("Etes-vous sûr de vouloir supprimer ce calendrier ?");
}

void TFormCalendrier::SurNouveau() {
  Jeu->FieldByName(QStringLiteral("N_POSTE")).SetAsInteger(NumPoste());
  EditHeure->clear();
}

void TFormCalendrier::ApresDuplication() {
  Jeu->FieldByName(QStringLiteral("N_POSTE")).SetAsInteger(NumPoste());
  AfficheHeure();
}

void TFormCalendrier::ApresValidation(int) {
  RafraichitPlanning();
}

void TFormCalendrier::SurAnnulation() { AfficheHeure(); }

void TFormCalendrier::SurChangeLigne() {
  // A new row shows an empty box until the user types a time.
  if (Jeu->State() == TEtatJeu::dsInsert && !DBGestion->DuplicationEnCours()) return;
  AfficheHeure();
}

void TFormCalendrier::AfficheHeure() {
  TChamp* champ = Jeu->Active() ? Jeu->FindField(QStringLiteral("H_DEBUT")) : nullptr;
  if (!champ || champ->IsNull()) EditHeure->clear();
  else EditHeure->setText(TexteHeure(champ->AsDateTime()));
}

void TFormCalendrier::FormateChamps() {
  // Midnight is a start like any other: the list shows it rather than an empty cell.
  if (TChamp* champ = Jeu->FindField(QStringLiteral("H_DEBUT"))) champ->SetDisplayFormat(FormatHeure());
}

QString TFormCalendrier::OrdreLignes(const QString& chChamp, bool bDescendant) const {
  // A week is read Monday first, each day by its start times: the day's column sorts that
  // way rather than by the day's name, and rows that tie on another column follow it too.
  const QString chSens = bDescendant ? QStringLiteral(" DESC") : QString();
  const QString chSemaine = RangDansLaSemaine + chSens + QStringLiteral(", H_DEBUT") + chSens;
  if (chChamp.isEmpty() || chChamp == QLatin1String("LIB_JOUR") || chChamp == QLatin1String("C_JOUR")) return chSemaine;
  return TFormCalendrierPoste::OrdreLignes(chChamp, bDescendant) + QStringLiteral(", ") + RangDansLaSemaine +
         QStringLiteral(", H_DEBUT");
}

bool TFormCalendrier::RafraichissementUtile() {
  // A single change point is no calendar the planning can follow yet.
  return AuMoinsLignes(2);
}

bool TFormCalendrier::CloseQuery() {
  if (!TFormCalendrierPoste::CloseQuery()) return false;
  bool bUneLigne = false;
  try {
    bUneLigne = AuMoinsLignes(1) && !AuMoinsLignes(2);
  } catch (const EErreur&) {
    // A count that fails does not keep the window open.
  }
  if (!bUneLigne) return true;
  // "[cale01]"
  return MsgConfirmation(QStringLiteral("Attention : il n'y a qu'un état défini pour cette machine. "
                                        "Celà risque de poser des problèmes.") +
                         QStringLiteral("\n\r") + QStringLiteral("Fermer cette fenêtre ?"));
}

void OuvreFormCalendrier(int iPoste, const QString& chNomPoste, QWidget* xProprietaire) {
  EtapeProtegee(QStringLiteral("OuvreFormCalendrier"), [&] {
    AfficheFiche(FormCalendrier, xProprietaire);
    FormCalendrier->OuvrePoste(iPoste, chNomPoste);
  });
}
