/*
 * Builds the calendar states screen on the shared data-screen frame: SQL over SP_ETAT_CAL, a list
 * of label, pattern and open state, and an edit page with label, pattern drop-down, open box and
 * colour. The MOTIF and EFFICACITE columns show texts instead of numbers through display handlers,
 * which are installed again each time the dataset makes its fields. A new row starts closed with
 * no pattern, and each validated change asks a visible planning to read its calendars again.
 */
#include "screens/formetatcalendrier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/sourcedonnees.h"
#include "fb/widgets/dbcheckbox.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/lienchamp.h"
#include "forms/cadreboutons.h"
#include "forms/outilsgestion.h"
#include "screens/boitecouleur.h"

TFormEtatCalendrier* FormEtatCalendrier = nullptr;

namespace {

const QString kMotif = QStringLiteral("MOTIF");
const QString kEfficacite = QStringLiteral("EFFICACITE");

// A drop-down list of fixed names over an integer field that holds the chosen name's index;
// nothing shown for an empty index or one beyond the list. Choosing starts the edit and
// writes at once.
class TDBComboIndex : public QComboBox {
 public:
  // The link is a child of the box; OnDataChange shows the field's value, and OnUpdateData writes
  // the chosen index back or clears the field when nothing is chosen.
  explicit TDBComboIndex(QWidget* xParent) : QComboBox(xParent), FLien(new TLienChamp(this)) {
    FLien->OnDataChange = [this] { Afficher(); };
    FLien->OnUpdateData = [this] {
      TChamp* f = FLien->Field();
      if (currentIndex() < 0) f->Clear();
      else f->SetAsInteger(currentIndex());
    };
    // activated fires only on a user's choice; when the edit cannot start, the box shows the
    // field's value again so the refused choice does not stay on screen.
    connect(this, &QComboBox::activated, this, [this](int i) {
      if (!FLien->Edit()) {
        Afficher();
        return;
      }
      // Starting the edit showed the field's value again: choose once more.
      setCurrentIndex(i);
      FLien->EcritChoix();
    });
  }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }

 private:
  // With the nine names, a MOTIF of 3 selects "Hachures verticales"; 9, a negative value or null
  // gives -1, an empty box.
  void Afficher() {
    const TChamp* f = FLien->Field();
    const int i = f && !f->IsNull() ? f->AsInteger() : -1;
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
  }

  TLienChamp* FLien;
};

}  // namespace

// Built once, at the first call; the position is the stored value, so inserting or reordering
// names changes what existing rows show.
const QStringList& NomsMotifs() {
  static const QStringList noms{
      QStringLiteral("Plein"),
      QStringLiteral("Transparent"),
      QStringLiteral("Hachures horizontales"),
      QStringLiteral("Hachures verticales"),
      QStringLiteral("Hachures diagonales \\"),
      QStringLiteral("Hachures diagonales //"),
      QStringLiteral("Cadrillage +"),
      QStringLiteral("Cadrillage diagonale X"),
      QStringLiteral("Cadrillage diagonale mince"),
  };
  return noms;
}

// A null, non-numeric or out-of-range value gives an empty text; for example 2 gives "Hachures
// horizontales" and 12 gives "".
QString TexteMotif(const QVariant& vMotif) {
  bool bOk = false;
  const int i = vMotif.toInt(&bOk);
  return !vMotif.isNull() && bOk && i >= 0 && i < NomsMotifs().size() ? NomsMotifs().at(i) : QString();
}

// Only exactly 100 reads "ouvert": 50, 0 or null all read "fermé".
QString TexteOuvert(const QVariant& vEfficacite) {
  return !vEfficacite.isNull() && vEfficacite.toInt() == TFormEtatCalendrier::EfficaciteOuvert
             ? QStringLiteral("ouvert")
             : QStringLiteral("fermé");
}

TFormEtatCalendrier::TFormEtatCalendrier(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormEtatCalendrier"));
  DefinitFenetre(QStringLiteral("Etat calendrier"), 395, 310);
  // Refresh finds the row by its key; modify and delete use the old key, so a row whose key
  // changed is still found.
  const QString parCle = QStringLiteral("where\n  C_ETAT_CAL = :C_ETAT_CAL");
  Jeu->SetSelectSQL(QStringLiteral(
      "Select \n   C_ETAT_CAL,\n   LIB_ETAT_CAL,\n   EFFICACITE,\n   COULEUR,\n   MOTIF\nfrom SP_ETAT_CAL"));
  Jeu->SetRefreshSQL(QStringLiteral(
      "Select \n   LIB_ETAT_CAL,\n   EFFICACITE,\n   COULEUR,\n   MOTIF\nfrom SP_ETAT_CAL \n") + parCle);
  Jeu->SetInsertSQL(QStringLiteral(
      "insert into SP_ETAT_CAL\n  (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF)\nvalues\n"
      "  (:C_ETAT_CAL, :LIB_ETAT_CAL, :EFFICACITE, :COULEUR, :MOTIF)"));
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_ETAT_CAL\nset\n  LIB_ETAT_CAL = :LIB_ETAT_CAL,\n  EFFICACITE = :EFFICACITE,\n"
      "  COULEUR = :COULEUR,\n  MOTIF = :MOTIF\nwhere\n  C_ETAT_CAL = :OLD_C_ETAT_CAL"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_ETAT_CAL\nwhere\n  C_ETAT_CAL = :OLD_C_ETAT_CAL"));
  // With "wait", a write meeting another transaction's lock waits for it instead of failing at
  // once.
  IBTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
  DefinitTable(QStringLiteral("SP_ETAT_CAL"), QStringLiteral("C_ETAT_CAL"));
  // The Motif and Ouvert columns would show numbers without the texts InstalleTextes gives their
  // fields.
  DefinitListe(QStringLiteral("Liste des états"), {{QStringLiteral("Etat"), QStringLiteral("LIB_ETAT_CAL")},
                                                    {QStringLiteral("Motif"), kMotif},
                                                    {QStringLiteral("Ouvert"), kEfficacite}});

  EditLibelle = AjouteEdit(QStringLiteral("Libellé :"), QStringLiteral("LIB_ETAT_CAL"),
                           QStringLiteral("Libellé de l'état"));
  // The box writes the index of the chosen name into MOTIF, so its items must follow NomsMotifs'
  // order.
  auto* motif = new TDBComboIndex(PageModif);
  motif->setObjectName(QStringLiteral("CBMotif"));
  motif->addItems(NomsMotifs());
  motif->SetDataSource(Source);
  motif->SetDataField(kMotif);
  AjouteRangee(QStringLiteral("Motif :"))->addWidget(motif, 1);
  NommeChamp(kMotif, QStringLiteral("Motif :"));
  CBMotif = motif;
  CBOuvert = new TDBCheckBox(PageModif);
  CBOuvert->setObjectName(QStringLiteral("CBOuvert"));
  CBOuvert->setText(QStringLiteral("Ouvert"));
  // Only a click writes: a state of another efficiency keeps it until the box is clicked.
  CBOuvert->SetValeurs(EfficaciteOuvert, EfficaciteFerme);
  CBOuvert->SetDataSource(Source);
  CBOuvert->SetDataField(kEfficacite);
  AjouteRangee(QString())->addWidget(CBOuvert, 1);
  EditCouleur = AjouteCouleur(QStringLiteral("Couleur :"), QStringLiteral("COULEUR"),
                              QStringLiteral("Couleur de représentation du client sur le planning"), BtnCouleur);

  // An empty pattern box leaves MOTIF cleared (index -1), which this rule refuses at validation.
  DefinitObligatoires({EditLibelle, CBMotif}, QStringLiteral("Le libellé et le motif sont obligatoires."));
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer cet état ?"));
  // The key is not copied; on validation the bar draws a new one from the generator.
  DefinitChampsDuplication({QStringLiteral("LIB_ETAT_CAL"), kEfficacite, QStringLiteral("COULEUR"), kMotif});
  // Fields are made anew at each opening: their texts follow.
  connect(Source, &TSourceDonnees::DataSetChange, this, &TFormEtatCalendrier::InstalleTextes);
}

// Handlers set on the previous opening's fields are gone with them, hence the call on each
// DataSetChange.
void TFormEtatCalendrier::InstalleTextes() {
  if (TChamp* f = Jeu->FindField(kMotif))
    f->OnGetText = [](TChamp& champ, QString& texte, bool) { texte = TexteMotif(champ.Value()); };
  if (TChamp* f = Jeu->FindField(kEfficacite))
    f->OnGetText = [](TChamp& champ, QString& texte, bool) { texte = TexteOuvert(champ.Value()); };
}

void TFormEtatCalendrier::AppliqueDroits() { AppliqueDroitsFiche(this, DBGestion, Cadre); }

// A new row starts closed, matching the unchecked value of CBOuvert.
void TFormEtatCalendrier::SurNouveau() {
  Jeu->FieldByName(kEfficacite).SetAsInteger(EfficaciteFerme);
  // The bar gave the required pattern a value of its own: the user chooses one.
  Jeu->FieldByName(kMotif).Clear();
}

// The key is not needed: any validated state may change how a visible planning draws its
// calendars.
void TFormEtatCalendrier::ApresValidation(int) { RafraichirPlanningCalendrier(); }

void TFormEtatCalendrier::SurActivation() {
  // Checked at each activation, since the bar's rights can change between activations.
  BtnCouleur->setEnabled(DBGestion->ModifPossible());
}

void OuvreFormEtatCalendrier(QWidget* xProprietaire) { AfficheFiche(FormEtatCalendrier, xProprietaire); }
