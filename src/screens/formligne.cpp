/*
 * Edits the lines of SP_POSTE, reading them through the view SP_VUEPOSTE_2, with a name box, a
 * workshop choice fed by QAtelier, and two buttons that open the standard or specific calendar of
 * the current line. Each showing reads the setting ModifLignes again: it enables or disables the
 * name and workshop rows and sets which actions the bar offers, and the rights are applied on top
 * of that afterwards. The CAD_INST field is given TexteCadence as its text handler each time the
 * dataset changes, so the rate column shows cycles per hour. The calendar buttons follow the edit
 * state, the current row and the name box.
 */
#include "screens/formligne.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages.h"
#include "data/outilsjeux.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/editeurs.h"
#include "screens/formcalendrier.h"
#include "screens/formcalendrierspecif.h"

TFormLigne* FormLigne = nullptr;

void TexteCadence(TChamp&, QString& Text, bool) {
  // The text arrives holding the value of the row being drawn, which in the list is not
  // always the current row: the rate is computed from it, not from the field.
  bool bNombre = false;
  // A text that is not a whole number, such as the empty text of a field without a value, fails
  // toInt and is left as it is; "36" is replaced by FormateCadence(36).
  const int iSecondes = Text.toInt(&bNombre);
  if (bNombre) Text = FormateCadence(iSecondes);
}

TFormLigne::TFormLigne(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormLigne"));
  DefinitFenetre(QStringLiteral("Gestion du personnel"), 395, 355);
  // The shared dataset is named DPoste; the later SQL and field lookups all go through it.
  Jeu->setObjectName(QStringLiteral("DPoste"));
  Jeu->SetSelectSQL(QStringLiteral("SELECT * FROM SP_VUEPOSTE_2"));
  Jeu->SetRefreshSQL(QStringLiteral("SELECT * FROM SP_VUEPOSTE_2\nWHERE N_POSTE=:N_POSTE"));
  // N_POSTE is written as given on insert, so its value must already be set when the row is
  // posted.
  Jeu->SetInsertSQL(QStringLiteral(
      "INSERT INTO SP_POSTE\n  (N_POSTE, LIB_POSTE, C_ETAT_POSTE, CAD_INST, C_ATELIER, DIVISEUR, TOLE_CYCLE,\n"
      "   CPT_HORAIRE, N_PAN, N_TERM)\nVALUES\n  (:N_POSTE, :LIB_POSTE, :C_ETAT_POSTE, :CAD_INST, :C_ATELIER,\n"
      "   :DIVISEUR, :TOLE_CYCLE, :CPT_HORAIRE, :N_PAN, :N_TERM)"));
  // The key is matched on its current value, not on an OLD_ value, so N_POSTE itself is never
  // changed by an update.
  Jeu->SetModifySQL(QStringLiteral(
      "UPDATE SP_POSTE SET\n  LIB_POSTE=:LIB_POSTE,\n  C_ETAT_POSTE=:C_ETAT_POSTE,\n  CAD_INST=:CAD_INST,\n"
      "  C_ATELIER=:C_ATELIER,\n  DIVISEUR=:DIVISEUR,\n  TOLE_CYCLE=:TOLE_CYCLE,\n  CPT_HORAIRE=:CPT_HORAIRE,\n"
      "  N_PAN=:N_PAN,\n  N_TERM=:N_TERM\nwhere N_POSTE=:N_POSTE"));
  Jeu->SetDeleteSQL(QStringLiteral("DELETE FROM SP_POSTE\nWHERE N_POSTE=:N_POSTE"));
  DefinitTable(QStringLiteral("SP_POSTE"), QStringLiteral("N_POSTE"));
  // The workshop, state and type columns come from the view only; SP_POSTE stores just their
  // codes.
  DefinitListe(QStringLiteral("Liste du personnel"),
               {{QStringLiteral("Code poste"), QStringLiteral("N_POSTE")},
                {QStringLiteral("Libellé"), QStringLiteral("LIB_POSTE")},
                {QStringLiteral("Cadence"), QStringLiteral("CAD_INST")},
                {QStringLiteral("Diviseur"), QStringLiteral("DIVISEUR")},
                {QStringLiteral("Atelier"), QStringLiteral("LIB_ATELIER")},
                {QStringLiteral("Etat poste"), QStringLiteral("LIB_ETAT_POSTE")},
                {QStringLiteral("Type poste"), QStringLiteral("TYPE_POSTE")}});

  // The workshop list is sorted by name; it must be open before the lines so that LookupAtelier
  // can show a name for C_ATELIER.
  QAtelier = AjouteListe("QAtelier", QStringLiteral("select C_ATELIER, LIB_ATELIER\nfrom SP_ATELIER\norder by LIB_ATELIER"),
                         QStringLiteral("SP_ATELIER"));

  EditNom = AjouteEdit(QStringLiteral("Nom :"), QStringLiteral("LIB_POSTE"), QStringLiteral("Nom du poste"));
  LookupAtelier = AjouteChoix(QStringLiteral("Atelier :"), QStringLiteral("C_ATELIER"), QAtelier,
                              QStringLiteral("C_ATELIER"), QStringLiteral("LIB_ATELIER"),
                              QStringLiteral("Atelier où se trouve le poste"));
  // The row has no label; the two calendar buttons are kept on the left by the stretch after them.
  QHBoxLayout* boutons = AjouteRangee(QString());
  BtnCalendrier = new QPushButton(QStringLiteral("Calendrier"), PageModif);
  BtnCalendrier->setObjectName(QStringLiteral("BtnCalendrier"));
  BtnCalSpecifique = new QPushButton(QStringLiteral("Cal. spécifique"), PageModif);
  BtnCalSpecifique->setObjectName(QStringLiteral("BtnCalSpecifique"));
  boutons->addWidget(BtnCalendrier);
  boutons->addWidget(BtnCalSpecifique);
  boutons->addStretch(1);
  // The line number and name are read when the button is clicked, so the calendar opens on
  // whichever line is current at that moment.
  connect(BtnCalendrier, &QPushButton::clicked, this, [this] {
    OuvreFormCalendrier(Jeu->FieldByName(QStringLiteral("N_POSTE")).AsInteger(), EditNom->text());
  });
  connect(BtnCalSpecifique, &QPushButton::clicked, this, [this] {
    OuvreFormCalendrierSpecif(Jeu->FieldByName(QStringLiteral("N_POSTE")).AsInteger(), EditNom->text());
  });
  connect(EditNom, &QLineEdit::textChanged, this, &TFormLigne::ActiveCalendriers);
  // The rate is shown as cycles per hour on every opening of the dataset (fields are new).
  connect(Source, &TSourceDonnees::DataSetChange, this, &TFormLigne::InstalleCadence);

  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer ce poste ?"));
  DefinitObligatoires({EditNom, LookupAtelier}, QStringLiteral("Le nom et l'atelier sont obligatoire."));
  // Every stored column except N_POSTE is copied, so a duplicate keeps the source's settings under
  // a new key.
  DefinitChampsDuplication({QStringLiteral("LIB_POSTE"), QStringLiteral("C_ETAT_POSTE"), QStringLiteral("CAD_INST"),
                            QStringLiteral("C_ATELIER"), QStringLiteral("DIVISEUR"), QStringLiteral("TOLE_CYCLE"),
                            QStringLiteral("CPT_HORAIRE"), QStringLiteral("N_PAN"), QStringLiteral("N_TERM")});
  // Sets the buttons once before any row or text exists, so they start disabled.
  ActiveCalendriers();
}

TFormLigne::~TFormLigne() {
  // The name box is emptied when the dataset closes, after this part of the screen is gone.
  disconnect(EditNom, nullptr, this, nullptr);
}

// Read on every call, never cached, so a change of the setting is seen at the next showing or
// deletion.
bool TFormLigne::ModifLignes() { return ReglagesLigne::ModifLignes.Lit(); }

void TFormLigne::InstalleCadence() {
  // Only sets the handler when the field exists and has none yet, so the repeated calls from
  // DataSetChange and SurAffichage never replace a handler that is already in place.
  if (TChamp* f = Jeu->FindField(QStringLiteral("CAD_INST")); f && !f->OnGetText) f->OnGetText = &TexteCadence;
}

void TFormLigne::SurAffichage() {
  InstalleCadence();
  FModifLignes = ModifLignes();
  Rangee(EditNom)->setEnabled(FModifLignes);
  Rangee(LookupAtelier)->setEnabled(FModifLignes);
  AppliqueModifLignes();
}

void TFormLigne::AppliqueModifLignes() {
  // With the setting off, only modification stays possible: no adding, duplicating or deleting.
  DBGestion->SetActionsPossibles(FModifLignes ? apToutes : TActionsPossibles(apModification));
}

void TFormLigne::AppliqueDroits() {
  // The setting read at the showing first, then the rights may take more away.
  AppliqueModifLignes();
  TFormReferentiel::AppliqueDroits();
}

void TFormLigne::OuvreJeux() {
  OuvreSiBesoin(QAtelier, true);
  TFormReferentiel::OuvreJeux();
}

void TFormLigne::ActiveCalendriers() {
  // Calendars belong to a saved line: during an edit, or with an empty name, both buttons are off.
  const bool b = !DBGestion->EnModification() && !EditNom->text().isEmpty();
  BtnCalendrier->setEnabled(b);
  BtnCalSpecifique->setEnabled(b);
}

bool TFormLigne::ValidationPermise() {
  if (!ObligatoiresRemplis()) return false;
  // Only an added row gets the state EtatNouvelleLigne; an edited row keeps the state it had.
  if (DBGestion->Etat() == teAjout) Jeu->FieldByName(QStringLiteral("C_ETAT_POSTE")).SetAsInteger(EtatNouvelleLigne);
  return true;
}

bool TFormLigne::SuppressionPermise() {
  // Read again: the setting may have been turned off since the screen was shown.
  if (ModifLignes()) return true;
  MessageBip(QStringLiteral("Modification des lignes interdite."));
  return false;
}

void OuvreFormLigne(int iPoste, QWidget* xProprietaire) { OuvreFormReferentiel(FormLigne, iPoste, xProprietaire); }
