#include "screens/formreferentiel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/messages.h"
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
  if (auto* e = qobject_cast<const QLineEdit*>(xBoite)) return e->text().trimmed();
  if (auto* c = qobject_cast<const QComboBox*>(xBoite)) return c->currentText().trimmed();
  return {};
}

TFormReferentiel::TFormReferentiel(QWidget* xProprietaire) : TFormGestion(xProprietaire) {
  DBGestion->SetDataSet(Jeu);
  auto* champs = new QFormLayout(PageModif);
  champs->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // Fields are made anew at each opening: their names follow.
  connect(Source, &TSourceDonnees::DataSetChange, this, &TFormReferentiel::AppliqueNoms);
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
  auto* rangee = new QHBoxLayout;
  static_cast<QFormLayout*>(PageModif->layout())->addRow(chLibelle, rangee);
  return rangee;
}

QHBoxLayout* TFormReferentiel::AjouteSeul(const QString& chLibelle, QWidget* xControle) {
  QHBoxLayout* rangee = AjouteRangee(chLibelle);
  rangee->addWidget(xControle, 1);
  FRangees.insert(xControle, rangee);
  return rangee;
}

void TFormReferentiel::AjouteACote(QWidget* xVoisin, QWidget* xControle) {
  FRangees.value(xVoisin)->addWidget(xControle);
  FRangees.insert(xControle, FRangees.value(xVoisin));
}

QToolButton* TFormReferentiel::AjouteBouton(QWidget* xVoisin, const QString& chNom) {
  auto* b = new QToolButton(PageModif);
  b->setObjectName(chNom);
  b->setText(QStringLiteral("..."));
  AjouteACote(xVoisin, b);
  return b;
}

void TFormReferentiel::NommeChamp(const QString& chChamp, const QString& chLibelle) {
  QString nom = chLibelle;
  nom.remove(QLatin1Char(':'));
  FNomsChamps.append({chChamp, nom.trimmed()});
}

void TFormReferentiel::AppliqueNoms() {
  for (const auto& [champ, nom] : std::as_const(FNomsChamps))
    if (TChamp* f = Jeu->FindField(champ)) f->SetDisplayLabel(nom);
}

TDBEdit* TFormReferentiel::AjouteEdit(const QString& chLibelle, const QString& chChamp, const QString& chHint) {
  auto* e = new TDBEdit(PageModif);
  e->setObjectName(QStringLiteral("DBEdit") + chChamp);
  e->SetDataSource(Source);
  e->SetDataField(chChamp);
  e->setToolTip(chHint);
  AjouteSeul(chLibelle, e);
  NommeChamp(chChamp, chLibelle);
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
  xBouton = AjouteBouton(boite, QStringLiteral("BtnCouleur"));
  connect(xBouton, &QToolButton::clicked, this, [this, boite] { ChoisitCouleurBoite(boite, DBGestion); });
  NommeChamp(chChamp, chLibelle);
  return boite;
}

TSourceDonnees* TFormReferentiel::SourceListe(TRequete* xListe) {
  auto* source = xListe->findChild<TSourceDonnees*>(QString(), Qt::FindDirectChildrenOnly);
  if (!source) {
    source = new TSourceDonnees(xListe);
    source->SetDataSet(xListe);
  }
  return source;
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

bool TFormReferentiel::MontreFiche(int iCle) {
  // Opened from another screen before its first activation: its data is not read yet.
  if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
  OuvreJeux();
  if (DBGestion->Recherche(ChampCle(), iCle, 0)) {
    ChoisitPage(pgModification);
    SurChangeLigne();
    return true;
  }
  ChoisitPage(pgListe);
  return false;
}
