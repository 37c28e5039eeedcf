#pragma once
// The frame every data screen shares: a base form with one record-management bar over its
// main dataset, a list page holding the sortable grid and an edit page, the bottom frame
// with "Imprimer" and "Fermer", and one transaction (read committed, record versions) for
// the dataset, its lookup lists and its procedures.
//
// What every screen does the same way lives here once:
//  - creation and destruction: the grid's column layout restored at the first showing and
//    saved when the screen goes, the database-event handler hooked and unhooked;
//  - showing: back on the list page; activation: transaction started, bar read-only in
//    the main window's locked mode, rights of the screen's table applied, dataset and
//    lookups opened when needed; hiding: everything closed, the transaction committed;
//  - a close refused while a row is being edited;
//  - database events: the event named after the screen's table refreshes the list (on the
//    same row, never over an edit) unless this screen caused it by its own write; the
//    event of a lookup's table reopens that lookup; every event clears the own-write flag;
//  - the edit page selected before an edit and on a double click in the list;
//  - at validation the screen's checks, then on an add the key drawn from the generator;
//  - at deletion the screen's checks, then its question;
//  - duplication of a fixed list of fields;
//  - "Imprimer" and "Fermer" enabled exactly while nothing is being edited; "Imprimer" prints
//    the list as the grid shows it.
// A screen gives its differences through the virtual hooks below.
//
// The screens sit below the planning window: what they need of it (is it visible, reload an
// order on the chart, the chart's times of an order) and of the main window (locked mode)
// reaches them through LiensEcrans(), which the application fills.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/datetime.h"
#include "forms/dbgestion2.h"
#include "forms/formbase.h"

class QLabel;
class QLineEdit;
class QWidget;
class TDBLookupComboBox;
class TCadre2Btn;
class TChamp;
class TDBGridPlus;
class TJeuModifiable;
class TPageCtrlPlus;
class TProcedureStockee;
class TQuickRep;
class TRequete;
class TSourceDonnees;
class TTransaction;

// An order's (or trial's) four planned times as the chart holds them.
struct THeuresPlanning {
  TDateTime Debut = 0;            // start of preparation
  TDateTime DebutProduction = 0;
  TDateTime FinProduction = 0;
  TDateTime Fin = 0;
};

// What the data screens ask of the windows above them; each hook may be left empty (then:
// not locked, planning hidden, nothing reloaded, nothing found).
struct TLiensEcrans {
  // The main window is in locked mode: the data screens are read-only.
  std::function<bool()> ModeVerrouille;
  // The planning window is visible.
  std::function<bool()> PlanningVisible;
  // Reloads one order or trial on the chart from the database (removes it when gone).
  std::function<void(int iCle)> RechargerOF;
  // The chart's planned times of the order or trial with this key; false when the chart does
  // not hold it or holds it in the waiting list.
  std::function<bool(int iCle, THeuresPlanning& heures)> HeuresPlanning;
  // The plan shown holds changes not saved yet.
  std::function<bool()> PlanningModifie;
  // Reads the whole plan again (calendars included).
  std::function<void()> RechargerPlanning;

  // Calls f(name, link) for every link above (see TLiensPlanning::PourChaqueLien).
  template <class F>
  void PourChaqueLien(F&& f) {
    f("LiensEcrans.ModeVerrouille", ModeVerrouille);
    f("LiensEcrans.PlanningVisible", PlanningVisible);
    f("LiensEcrans.RechargerOF", RechargerOF);
    f("LiensEcrans.HeuresPlanning", HeuresPlanning);
    f("LiensEcrans.PlanningModifie", PlanningModifie);
    f("LiensEcrans.RechargerPlanning", RechargerPlanning);
  }

  bool EstVerrouille() const { return ModeVerrouille && ModeVerrouille(); }
  bool EstPlanningVisible() const { return PlanningVisible && PlanningVisible(); }
};
TLiensEcrans& LiensEcrans();

// After a calendar changed: a visible planning is read again, unless it holds unsaved
// changes, which a reload would lose; then the user is told to reopen it.
void RafraichirPlanningCalendrier();

class TFormGestion : public TFormBase {
  Q_OBJECT
 public:
  enum TPage { pgListe = 0, pgModification = 1 };

  explicit TFormGestion(QWidget* xProprietaire = nullptr);
  ~TFormGestion() override;

  // Components (the screen's own controls go on PageModif).
  TTransaction* IBTrans;
  TJeuModifiable* Jeu;        // the main dataset
  TSourceDonnees* Source;     // what the grid and the edit controls show
  QWidget* BandeHaut;         // the strip of the bar: widgets added to its layout go right
  TDBGestion2* DBGestion;
  TPageCtrlPlus* PageCtrl;
  TDBGridPlus* Grille;
  QWidget* PageModif;
  TCadre2Btn* Cadre;

  // The relation whose rights, events and key generator the screen follows ("SP_OF").
  const QString& Table() const { return FTable; }
  // The key column of the main dataset ("C_OF").
  const QString& ChampCle() const { return FChampCle; }

  // Set just before the screen writes to the database, cleared by the next event.
  bool EcriturePropre() const { return FEcriturePropre; }

  // The screen reacts to one database event (the base form's OnIBEventAlert calls it).
  void SurIBEventAlert(QObject* Sender, const QString& chEvenement);

  // Moves to the row whose key is iCle, on the edit page (opening on one record); true when
  // the screen shows it. A row being edited is never left this way: the screen stays on it
  // (with a beep when another row was asked for).
  bool Positionne(int iCle);

  // Selects a page (tests and the opening helpers).
  void ChoisitPage(TPage page);

  // "Imprimer": the list as the grid shows it (visible columns in their order, the rows in
  // the grid's sort and the dataset's filter), through the preview or straight to the
  // printer. CreeRapportListe makes that report (the caller owns it).
  void ImprimeListe(bool bApercu);
  // The list as the grid shows it, to a spreadsheet the user names (".xlsx" or ".csv").
  void ExporteListe();
  TQuickRep* CreeRapportListe();

 protected:
  // Escape closes the screen, as its "Fermer" does (refused while a record is edited).
  void keyPressEvent(QKeyEvent* e) override;
  // Called by the screen's constructor once its SQL and columns are set. Keys are drawn from
  // the generator of chTableCle (default: the table's own).
  void DefinitTable(const QString& chTable, const QString& chChampCle, const QString& chTableCle = {});
  // A lookup list opened with the screen, reopened on the event named chTable.
  void AjouteListe(TRequete* xListe, const QString& chTable);
  // The same, made here from its name and its query.
  TRequete* AjouteListe(const char* chNom, const QString& chSQL, const QString& chTable);
  // The data source of a lookup list (made at the first call).
  TSourceDonnees* SourceListe(TRequete* xListe);
  // The fields the duplication carries over, in order (never the key).
  void DefinitChampsDuplication(const QStringList& champs) { FChampsDuplication = champs; }

  // Hooks of the screens (defaults: accept, nothing to do).
  // The screen's own checks before a post (messages shown by the screen); false refuses it.
  virtual bool ValidationPermise() { return true; }
  // An added row takes its key from the generator; false where the user types the key.
  virtual bool CleDuGenerateur() const { return true; }
  // The question asked before a deletion; empty: deletion without question.
  virtual QString QuestionSuppression() const { return {}; }
  // Checks before the question (a started order...); false refuses silently afterwards.
  virtual bool SuppressionPermise() { return true; }
  // An edit or an add is about to begin (the edit page is already chosen).
  virtual void AvantEdition() {}
  // The screen's own posts are marked, so that their event does not refresh the list;
  // false where the list is to be read again from what the database made of them.
  virtual bool MarqueSesEcritures() const { return true; }
  // A new row has been opened by "add" (not by duplication).
  virtual void SurNouveau() {}
  // After the duplicated fields were restored into the new row.
  virtual void ApresDuplication() {}
  // After a post or a deletion reached the database (iCle: the row's key).
  virtual void ApresValidation(int iCle) {}
  virtual void ApresSuppression(int iCle) {}
  // The edit was cancelled (also after a post or deletion).
  virtual void SurAnnulation() {}
  // The bar's state changed / the current row changed.
  virtual void SurChangeEtat() {}
  virtual void SurChangeLigne() {}
  // Events other than the table's and the lookups'.
  virtual void SurEvenement(const QString& chEvenement) {}
  // At every showing, after the list page was selected.
  virtual void SurAffichage() {}
  // At every activation, after the opening block (also after its error).
  virtual void SurActivation() {}
  // Steps of the activation: the rights applied to the bar (default: the rights on the
  // table), then the datasets opened when needed (default: the main one, then the lookups).
  virtual void AppliqueDroits();
  virtual void OuvreJeux();

  // Controls of the edit page, bound to the main dataset's field chChamp: any data-aware
  // control class (edit boxes, check boxes, date boxes).
  template <class T>
  T* Controle(const char* chNom, const char* chChamp, const QString& chBulle) {
    auto* c = new T(PageModif);
    c->setObjectName(QString::fromLatin1(chNom));
    c->SetDataSource(Source);
    c->SetDataField(QString::fromLatin1(chChamp));
    c->setToolTip(chBulle);
    return c;
  }
  // A drop-down list of the lookup xListe (its key chCle, its text chTexte) for chChamp.
  TDBLookupComboBox* ListeLiee(const char* chNom, const char* chChamp, TSourceDonnees* xListe, const char* chCle,
                               const char* chTexte, const QString& chBulle);
  // A read-only box of a time the planning gives (never typed into).
  QLineEdit* ZoneHeure(const char* chNom, const QString& chBulle);

  // Screens whose own posts are followed by a refresh of their own clear it.
  void SetEcriturePropre(bool b) { FEcriturePropre = b; }

  // Helpers of the screens that number their rows (orders, trials).
  // Whether a row with this number exists, through an existence procedure (its number input
  // chParamNumero, INUMOPERATION, output BEXIST); trailing blanks do not count. A failed
  // check shows "Erreur dans <chEtape> avec le message : " and answers "exists".
  bool NumeroExiste(TProcedureStockee* xProc, const QString& chParamNumero, const QString& chNumero,
                    int iOperation, const QString& chEtape);
  // A column of the current row as the database holds it now (invalid when the row is gone):
  // the list's copy may be older than what the planning or the shop floor wrote since.
  QVariant ValeurEnBase(const QString& chColonne);
  // The times a form shows for the order or trial iCle whose row stores hEnBase (all 0 for a
  // row not planned): the chart's when the open planning holds it on a line, otherwise the
  // stored ones, as the list shows them (a finished order is no longer on the chart).
  // bNonEnregistrees tells that the chart's start or end is not the one stored (the list's
  // columns): the planning has
  // placed or computed them and they are written when the plan is validated.
  static THeuresPlanning HeuresAffichees(int iCle, const THeuresPlanning& hEnBase, bool& bNonEnregistrees);
  // The remark a form shows under its times while they are the chart's, not stored yet.
  QLabel* RemarqueHeures(const char* chNom);
  // With the planning visible, the chart reads the order or trial again.
  static void RechargeSurPlanning(int iCle);

  bool CloseQuery() override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  struct TListe {
    QPointer<TRequete> Requete;
    QString Table;
  };
  void BrancheBarre();
  // The fields of the open dataset the duplication carries over.
  QList<TChamp*> ChampsDuplication() const;
  void Affichage();
  void Activation();
  void Masquage();
  void ActiveCadre();
  void RestaureColonnes();
  // The record bar's error box; true retries.
  bool MessageErreurBarre(const EErreur& e, TErreur xErreur);
  // The label of the box whose text its field refused (the field's DisplayLabel, which
  // screens set to their box's label), empty when none is known.
  QString ZoneEnErreur() const;

  QString FTable, FChampCle, FTableCle;
  QList<TListe> FListes;
  QStringList FChampsDuplication;
  bool FEcriturePropre = false;
  bool FColonnesRestaurees = false;
  int FCleSupprimee = -1;
};
