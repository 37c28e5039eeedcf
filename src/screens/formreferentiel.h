#pragma once
// What the master-data screens (clients, responsible persons, articles, workshops, teams)
// and the lines screen add to the shared data-screen frame: a list page of titled columns,
// an edit page of labelled rows, the boxes that must be filled before a post with the
// warning that says so, and the question asked before a deletion.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "forms/fenetres.h"
#include "screens/formgestion.h"

class QHBoxLayout;
class QToolButton;
class TDBEdit;
class TDBEditCouleur;
class TDBLookupComboBox;
class TRequete;

class TFormReferentiel : public TFormGestion {
  Q_OBJECT
 public:
  // A column of the list: title, then field.
  using TColonne = QPair<QString, QString>;

  explicit TFormReferentiel(QWidget* xProprietaire = nullptr);
  ~TFormReferentiel() override;

  // Positionne, but with no such row: false, and the list page.
  bool MontreFiche(int iCle);

 protected:
  // Caption, minimum size, list page title and columns.
  void DefinitFenetre(const QString& chTitre, int iLargeurMin, int iHauteurMin);
  void DefinitListe(const QString& chTitrePage, const QList<TColonne>& colonnes);

  // Rows of the edit page, top to bottom.
  TDBEdit* AjouteEdit(const QString& chLibelle, const QString& chChamp, const QString& chHint = {});
  // A drop-down list of xListe's rows bound to chChamp.
  TDBLookupComboBox* AjouteChoix(const QString& chLibelle, const QString& chChamp, TRequete* xListe,
                                 const QString& chCle, const QString& chTexte, const QString& chHint = {});
  // A control beside xVoisin, on its row; a small button "..." for AjouteBouton.
  void AjouteACote(QWidget* xVoisin, QWidget* xControle);
  QToolButton* AjouteBouton(QWidget* xVoisin, const QString& chNom);
  // A colour box and its button (the button fills the box from the colour dialog).
  TDBEditCouleur* AjouteCouleur(const QString& chLibelle, const QString& chChamp, const QString& chHint,
                                QToolButton*& xBouton);
  // A row made of several controls side by side (a box and its button...).
  QHBoxLayout* AjouteRangee(const QString& chLibelle);
  // The row a control sits on: disabling it disables the control, whatever the control's
  // own link to its field says.
  QWidget* Rangee(QWidget* xControle) const { return FRangees.value(xControle); }
  // The field shown by a control gets the name of the row it sits on (its display label).
  void NommeChamp(const QString& chChamp, const QString& chLibelle);
  // A text the box's field cannot take (a colour that is no number, a time that is none, a
  // character the database's code page lacks) refuses the post with a warning naming the
  // box, which gets the focus back; the row stays in edit.
  void SurveilleBoite(TDBEdit* xBoite, const QString& chLibelle);

  // A post is refused with chMessage while one of these boxes shows nothing.
  void DefinitObligatoires(const QList<QWidget*>& boites, const QString& chMessage);
  // The question asked before a deletion.
  void DefinitQuestion(const QString& chQuestion) { FQuestion = chQuestion; }

  bool ValidationPermise() override;
  QString QuestionSuppression() const override { return FQuestion; }
  // The required boxes are all filled; otherwise the warning has been shown.
  bool ObligatoiresRemplis() const;

  // The key of chTable is these columns, typed by the user (never drawn from a generator):
  // the key a row holds when its edit begins is kept for CleDejaPrise.
  void DefinitCleSaisie(const QString& chTable, const QStringList& colonnes);
  bool CleDuGenerateur() const override { return FColonnesCle.isEmpty(); }
  void AvantEdition() override;
  // Another row of the table already holds the key the row is about to be saved with (read
  // in the screen's transaction); a row saved under its own key finds only itself.
  bool CleDejaPrise();

 private:
  void VerifieBoites();
  void AppliqueNoms();
  void AjouteSeul(const QString& chLibelle, QWidget* xControle);

  QList<QWidget*> FObligatoires;
  QString FMessageObligatoires;
  QString FQuestion;
  QList<QPair<TDBEdit*, QString>> FBoites;     // box, its name
  QList<QPair<QString, QString>> FNomsChamps;  // field, its name
  QHash<QWidget*, QWidget*> FRangees;          // the row each control sits on
  QStringList FColonnesCle;                    // the typed key's columns
  QVariantList FCleAvant;                      // their values when the edit began
  TRequete* FCleExistante = nullptr;           // how many rows hold a key
};

// Shows a master-data screen held by xVariable, creating it when needed; with a key
// (iCle > 0) on that row's page "Modification".
template <class F>
void OuvreFormReferentiel(F*& xVariable, int iCle, QWidget* xProprietaire) {
  AfficheFiche(xVariable, xProprietaire);
  if (iCle > 0) xVariable->MontreFiche(iCle);
}

// The text a box shows (line edit or drop-down list), blanks removed at both ends.
QString TexteBoite(const QWidget* xBoite);
