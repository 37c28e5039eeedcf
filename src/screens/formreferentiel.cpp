/*
 * Provides the shared base of reference-table screens. A subclass sets the window and the grid
 * with DefinitFenetre and DefinitListe, then adds labelled rows to the edit page with AjouteEdit,
 * AjouteCouleur and AjouteChoix. Each row is a widget in the page's QFormLayout, and FRangees
 * records the row of each control so AjouteACote and AjouteBouton can place more beside it. Labels
 * also name the dataset fields, applied again whenever the dataset changes. When the boxes write
 * their data, VerifieBoites refuses text outside ISO 8859-1, while ValidationPermise checks the
 * required boxes and CleDejaPrise tells whether the typed key, set by DefinitCleSaisie, is already
 * used.
 */
#include "screens/formreferentiel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/abandon.h"
#include "controls/pagectrlplus.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "forms/dbgridplus.h"
#include "screens/boitecouleur.h"

QString TexteBoite(const QWidget* xBoite) {
  // Any widget other than a line edit or a combo box reads as empty, and so always fails
  // ObligatoiresRemplis.
  if (auto* e = qobject_cast<const QLineEdit*>(xBoite)) return e->text().trimmed();
  if (auto* c = qobject_cast<const QComboBox*>(xBoite)) return c->currentText().trimmed();
  return {};
}

TFormReferentiel::TFormReferentiel(QWidget* xProprietaire) : TFormGestion(xProprietaire) {
  // AjouteRangee casts the page's layout back to QFormLayout, so no other layout may be set on
  // PageModif.
  auto* champs = new QFormLayout(PageModif);
  champs->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // Fields are made anew at each opening: their names follow.
  connect(Source, &TSourceDonnees::DataSetChange, this, &TFormReferentiel::AppliqueNoms);
  // Connected before any box: the texts are checked before the boxes write them.
  connect(Source, &TSourceDonnees::UpdateData, this, &TFormReferentiel::VerifieBoites);
}

TFormReferentiel::~TFormReferentiel() {
  // The transaction goes with the children, after this part of the screen: the dataset it
  // closes must no longer call back here.
  disconnect(Source, nullptr, this, nullptr);
}

void TFormReferentiel::DefinitFenetre(const QString& chTitre, int iLargeurMin, int iHauteurMin) {
  setWindowTitle(chTitre);
  setMinimumSize(iLargeurMin, iHauteurMin);
  resize(iLargeurMin, iHauteurMin);
}

void TFormReferentiel::DefinitListe(const QString& chTitrePage, const QList<TColonne>& colonnes) {
  PageCtrl->setTabText(pgListe, chTitrePage);
  for (const TColonne& c : colonnes) Grille->AjouteColonne(c.second, c.first);
}

QHBoxLayout* TFormReferentiel::AjouteRangee(const QString& chLibelle) {
  auto* rangee = new QWidget(PageModif);
  auto* disposition = new QHBoxLayout(rangee);
  disposition->setContentsMargins(0, 0, 0, 0);
  static_cast<QFormLayout*>(PageModif->layout())->addRow(chLibelle, rangee);
  return disposition;
}

void TFormReferentiel::AjouteSeul(const QString& chLibelle, QWidget* xControle) {
  QHBoxLayout* disposition = AjouteRangee(chLibelle);
  // With a stretch of 1 the control takes the width, while buttons added beside it keep theirs.
  disposition->addWidget(xControle, 1);
  FRangees.insert(xControle, disposition->parentWidget());
}

void TFormReferentiel::AjouteACote(QWidget* xVoisin, QWidget* xControle) {
  // xVoisin must have been added first, by AjouteSeul or AjouteACote, which record its row in
  // FRangees.
  QWidget* rangee = Rangee(xVoisin);
  rangee->layout()->addWidget(xControle);
  FRangees.insert(xControle, rangee);
}

QToolButton* TFormReferentiel::AjouteBouton(QWidget* xVoisin, const QString& chNom) {
  auto* b = new QToolButton(PageModif);
  b->setObjectName(chNom);
  b->setText(QStringLiteral("..."));
  AjouteACote(xVoisin, b);
  return b;
}

namespace {
// "Couleur :" names the box "Couleur".
QString NomDeLibelle(QString chLibelle) { return chLibelle.remove(QLatin1Char(':')).trimmed(); }
}  // namespace

void TFormReferentiel::NommeChamp(const QString& chChamp, const QString& chLibelle) {
  // The names recorded here are applied by AppliqueNoms on each dataset change.
  FNomsChamps.append({chChamp, NomDeLibelle(chLibelle)});
}

void TFormReferentiel::AppliqueNoms() {
  // A field the opened dataset lacks is skipped.
  for (const auto& [champ, nom] : std::as_const(FNomsChamps))
    if (TChamp* f = Jeu->FindField(champ)) f->SetDisplayLabel(nom);
}

void TFormReferentiel::SurveilleBoite(TDBEdit* xBoite, const QString& chLibelle) {
  FBoites.append({xBoite, NomDeLibelle(chLibelle)});
  NommeChamp(xBoite->DataField(), chLibelle);
}

void TFormReferentiel::VerifieBoites() {
  for (const auto& [boite, nom] : std::as_const(FBoites)) {
    // Boxes the user did not change, or that are not bound to a field, are not checked.
    if (!boite->Lien()->IsModified() || !boite->Field()) continue;
    try {
      // The connection speaks ISO 8859-1: a character beyond it would be lost or refused.
      const QString texte = boite->text();
      // Example: « € » is above 0xFF and is refused, while « é » passes.
      for (const QChar c : texte)
        if (c.unicode() > 0xFF)
          throw EErreur(QStringLiteral("le caractère « %1 » ne peut pas être enregistré").arg(c));
      // UpdateRecord writes this box's text to its field now; an EErreur it throws is reported the
      // same way.
      boite->Lien()->UpdateRecord();
    } catch (const EErreur& e) {
      MsgAttention(QStringLiteral("%1 : %2").arg(nom, e.Message()));
      boite->setFocus();
      boite->selectAll();
      // EAbandon stops the write at the first faulty box, with the focus and selection left on it;
      // the boxes after it are not checked.
      throw EAbandon();
    }
  }
}

TDBEdit* TFormReferentiel::AjouteEdit(const QString& chLibelle, const QString& chChamp, const QString& chHint) {
  auto* e = new TDBEdit(PageModif);
  e->setObjectName(QStringLiteral("DBEdit") + chChamp);
  e->SetDataSource(Source);
  e->SetDataField(chChamp);
  e->setToolTip(chHint);
  AjouteSeul(chLibelle, e);
  // Checked by VerifieBoites and named after its label.
  SurveilleBoite(e, chLibelle);
  return e;
}

TDBEditCouleur* TFormReferentiel::AjouteCouleur(const QString& chLibelle, const QString& chChamp,
                                                const QString& chHint, QToolButton*& xBouton) {
  auto* boite = new TDBEditCouleur(PageModif);
  boite->setObjectName(QStringLiteral("DBEdit") + chChamp);
  boite->SetDataSource(Source);
  boite->SetDataField(chChamp);
  boite->setToolTip(chHint);
  AjouteSeul(chLibelle, boite);
  // The colour button goes in the box's row, so the box must be added first.
  xBouton = AjouteBouton(boite, QStringLiteral("BtnCouleur"));
  connect(xBouton, &QToolButton::clicked, this, [this, boite] { ChoisitCouleurBoite(boite, DBGestion); });
  SurveilleBoite(boite, chLibelle);
  return boite;
}

TDBLookupComboBox* TFormReferentiel::AjouteChoix(const QString& chLibelle, const QString& chChamp,
                                                 TRequete* xListe, const QString& chCle,
                                                 const QString& chTexte, const QString& chHint) {
  auto* c = new TDBLookupComboBox(PageModif);
  c->setObjectName(QStringLiteral("DBLookup") + chChamp);
  c->SetDataSource(Source);
  c->SetDataField(chChamp);
  c->SetListSource(SourceListe(xListe));
  c->SetKeyField(chCle);
  c->SetListField(chTexte);
  c->setToolTip(chHint);
  AjouteSeul(chLibelle, c);
  // Choice boxes are named but not checked by VerifieBoites.
  NommeChamp(chChamp, chLibelle);
  return c;
}

void TFormReferentiel::DefinitObligatoires(const QList<QWidget*>& boites, const QString& chMessage) {
  FObligatoires = boites;
  FMessageObligatoires = chMessage;
}

bool TFormReferentiel::ObligatoiresRemplis() const {
  for (const QWidget* b : FObligatoires)
    if (TexteBoite(b).isEmpty()) {
      MsgAttention(FMessageObligatoires);
      return false;
    }
  return true;
}

bool TFormReferentiel::ValidationPermise() { return ObligatoiresRemplis(); }

void TFormReferentiel::DefinitCleSaisie(const QString& chTable, const QStringList& colonnes) {
  FColonnesCle = colonnes;
  QStringList conditions;
  // Example: columns CODE and SITE on SP_X give 'select count(*) from SP_X where CODE = :CODE and
  // SITE = :SITE'.
  for (const QString& nom : colonnes) conditions << QStringLiteral("  %1 = :%1").arg(nom);
  FCleExistante = new TRequete(this);
  FCleExistante->SetSQL(QStringLiteral("select count(*) from %1\nwhere\n%2").arg(chTable, conditions.join(" and\n")));
  // Uses the main dataset's database and the screen's transaction.
  FCleExistante->SetDatabase(Jeu->Database());
  FCleExistante->SetTransaction(IBTrans);
}

void TFormReferentiel::AvantEdition() {
  FCleAvant.clear();
  // With no row, the key stays empty.
  if (!Jeu->IsEmpty())
    for (const QString& nom : std::as_const(FColonnesCle)) FCleAvant << Jeu->FieldByName(nom).Value();
}

bool TFormReferentiel::CleDejaPrise() {
  // FCleExistante must exist, so DefinitCleSaisie must have been called. An existing row whose key
  // is unchanged is not checked against itself; a changed key, or an added row, goes to the query.
  if (DBGestion->Etat() != teAjout) {
    QVariantList cle;
    for (const QString& nom : FColonnesCle) cle << Jeu->FieldByName(nom).Value();
    if (cle == FCleAvant) return false;
  }
  if (FCleExistante->Active()) FCleExistante->Close();
  // The typed key values fill the parameters of the same names.
  for (const QString& nom : FColonnesCle) Jeu->FieldByName(nom).AssignerA(FCleExistante->ParamByName(nom));
  FCleExistante->Open();
  // Any count above 0 means the key is taken.
  const bool bPrise = FCleExistante->Fields(0).AsInteger() > 0;
  FCleExistante->Close();
  return bPrise;
}

bool TFormReferentiel::MontreFiche(int iCle) {
  if (Positionne(iCle)) return true;
  // A row being typed keeps its page.
  if (!DBGestion->EnModification()) ChoisitPage(pgListe);
  return false;
}
