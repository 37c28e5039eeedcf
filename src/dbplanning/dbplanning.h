#pragma once
// The chart bound to the shop-floor database: it fills its model from five read-only
// datasets (lines, weekly and dated calendars, orders, order updates) and writes the plan
// back through SP_PLANIFIER, order by order, in one commit. It owns no connection and no
// transaction: the planning window hands it its datasets, all on IBTransPlanning.

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

#include "fb/jeudonnees.h"
#include "fb/procedurestockee.h"
#include "planning/widgets/planning.h"

class TChamp;
class TConnexion;
class TTransaction;
class TPorteeTransaction;
class TFormChargePlanning;

// What the database holds of an order's place: its line (LigneAttente when waiting), then
// its start and end (0 when waiting); what orders and trial orders have alike.
using TPlaceEnBase = QVector<double>;

// An unsaved change of an order: where the database had the order when this chart last
// read or wrote it, and where the planner put it.
struct TModificationOF {
  int CleOF = 0;
  QString NomOF;      // as the planner knows it: number-operation
  TPlaceEnBase Lue;   // empty when the chart had no record of it
  int Ligne = LigneAttente;
  TDateTime DebutOF = 0;
};

// Step kinds of InfoChargement.
enum TEtapeChargement : int {
  ecFermer = -99,        // closes the progress window
  ecPosition = -1,       // moves the gauge, keeps the label
  ecLignes = 0,
  ecCalendriers = 1,
  ecOFs = 2,
  ecRelecture = 3,
  ecSauvegarde = 4,
  ecTriAttente = 5,
  ecAutre = 6,           // from here on, labels come from TexteInfoChargement
  ecRafraichir = 99,     // repaints the window, keeps the label
};

class TDBPlanning : public TPlanning {
  Q_OBJECT
 public:
  explicit TDBPlanning(QWidget* xParent = nullptr);
  ~TDBPlanning() override;

  using TOnChargementPlanning =
      std::function<void(TDBPlanning* Sender, int iQuoi, int iNb, int iMax)>;
  using TOnCreateForm =
      std::function<void(TDBPlanning* Sender, const QMetaObject* InstanceClass, QWidget* xForm)>;
  TOnChargementPlanning OnChargementPlanning;
  TOnCreateForm OnCreateForm;

  // ---- Datasets and procedure (not owned; cleared when destroyed elsewhere) ----------------
  TJeuDonnees* TableLignes() const { return FTableLignes.data(); }
  void SetTableLignes(TJeuDonnees* x) { FTableLignes = x; }
  TJeuDonnees* TableOFs() const { return FTableOFs.data(); }
  void SetTableOFs(TJeuDonnees* x) { FTableOFs = x; }
  TJeuDonnees* TableOFsMAJ() const { return FTableOFsMAJ.data(); }
  void SetTableOFsMAJ(TJeuDonnees* x) { FTableOFsMAJ = x; }
  TJeuDonnees* TableCalendriers() const { return FTableCalendriers.data(); }
  void SetTableCalendriers(TJeuDonnees* x) { FTableCalendriers = x; }
  TJeuDonnees* TableCalendriersSpecif() const { return FTableCalendriersSpecif.data(); }
  void SetTableCalendriersSpecif(TJeuDonnees* x) { FTableCalendriersSpecif = x; }
  // The names of the calendar states, for the legend (C_ETAT_CAL, LIB_ETAT_CAL); optional.
  TJeuDonnees* TableEtatsCalendrier() const { return FTableEtatsCalendrier.data(); }
  void SetTableEtatsCalendrier(TJeuDonnees* x) { FTableEtatsCalendrier = x; }
  TProcedureStockee* ProcPlannifier() const { return FProcPlannifier.data(); }
  void SetProcPlannifier(TProcedureStockee* x) { FProcPlannifier = x; }
  // Run first in the save's own transaction (SP_VERIFIER_POSTE_PLANIF): confirms that this
  // workstation, NomPoste, holds the planning right and keeps it until the plan is
  // committed. Without it a save checks nothing (a chart alone on its database).
  TProcedureStockee* ProcDroitPlanif() const { return FProcDroitPlanif.data(); }
  void SetProcDroitPlanif(TProcedureStockee* x) { FProcDroitPlanif = x; }
  const QString& NomPoste() const { return FNomPoste; }
  void SetNomPoste(const QString& chNom) { FNomPoste = chNom; }
  // The plan's save count and the workstation of the last save (SP_POSTE_PLANIFICATION),
  // read before the orders at each full load; and SP_NOTER_ENREGISTREMENT, which counts a
  // save in its transaction. Without them nobody's saves are counted nor looked for.
  TJeuDonnees* TableEnregistrement() const { return FTableEnregistrement.data(); }
  void SetTableEnregistrement(TJeuDonnees* x) { FTableEnregistrement = x; }
  TProcedureStockee* ProcNoterEnregistrement() const { return FProcNoterEnregistrement.data(); }
  void SetProcNoterEnregistrement(TProcedureStockee* x) { FProcNoterEnregistrement = x; }
  // The save count as this chart last read or made it (-1: unknown).
  int NumEnregistrementLu() const { return FNumEnregistrementLu; }

  // The datasets and the procedure as the planning window builds them, with their texts,
  // on one connection and one transaction; made children of xProprietaire and handed to
  // this chart.
  void CreerJeuxParDefaut(TConnexion* xConnexion, TTransaction* xTransaction,
                          QObject* xProprietaire);

  // ---- Properties --------------------------------------------------------------------------
  bool Active() const { return FActive; }
  void SetActive(bool b);
  bool RetasserAuto() const { return FRetasserAuto; }
  void SetRetasserAuto(bool b) { FRetasserAuto = b; }
  bool AfficherInfoChargement() const { return FAfficherInfoChargement; }
  void SetAfficherInfoChargement(bool b) { FAfficherInfoChargement = b; }
  bool FetchOF() const { return FFetchOF; }
  void SetFetchOF(bool b) { FFetchOF = b; }
  bool RechargerOF() const { return FRechargerOF; }
  void SetRechargerOF(bool b) { FRechargerOF = b; }
  // False after a read that stopped on an error: what was read is not the whole plan.
  bool ChargementComplet() const { return FChargementComplet; }
  // The progress window while it exists.
  TFormChargePlanning* FormChargement() const { return FForm.get(); }

  // ---- Operations --------------------------------------------------------------------------
  bool ChargerLignes();
  bool ChargementOFs();
  void ChargerOFs(int iCleOF);
  void RechargerOFs(bool Complet);

  // ---- Virtual operations of the chart that the database planning overrides --------
  virtual void AvantChargementOFs() {}
  virtual void ChargerUneLigne();
  virtual void ApresChargementLignes() {}
  virtual void ChevauchementOF(TUnOF* xOF, int iCodeLigne) {}
  virtual TUnOF* ChargerUnOF(TUnOF* xOF, int iCodeLigne, TDateTime& dtFin, bool bGarderDates,
                             TDateTime dtAuPlusTot);
  virtual void ChargerComplementOF(TUnOF* xOF) {}
  virtual bool ApresChargementOFs();
  virtual void AvantRechargement() {}
  virtual void RechargerUnOF() {}
  virtual void PreparerSauvegardeOF(TUnOF* xOF) {}
  virtual void AvantSauvegarde() {}
  virtual void ApresSauvegarde() {}
  virtual bool OFASauvegarder(TUnOF* xOF);
  // What a save writes of an order: an order whose values are still those read or written
  // last is not written again, so that a save never puts back what another workstation
  // changed in orders this one did not touch.
  virtual QVector<double> EmpreinteOF(const TUnOF* xOF) const;
  // Whether the order differs from what was last read or written (true for an order this
  // chart has no record of).
  bool OFModifieDepuisEnregistrement(const TUnOF* xOF) const;
  virtual void TexteInfoChargement(int iQuoi, QString& S);
  virtual bool InfoChargement(int iQuoi, int iNb, int iMax);
  virtual bool ChargerCalendriers();
  virtual bool ChargerPlanning(bool bCharger);
  // True when every order was written and committed.
  virtual bool SauvegarderPlanning();

  // ---- Changes kept apart from the database and put back --------------------------------
  // Every order a save would write now, with where the database had it.
  QList<TModificationOF> ModificationsNonEnregistrees();
  // The changes that can go back on the plan as loaded now; those of orders that the
  // database no longer holds where it did (changed elsewhere, started, finished...) are
  // left out and named in chAilleurs.
  QList<TModificationOF> ModificationsReportables(const QList<TModificationOF>& modifications,
                                                  QStringList& chAilleurs);
  // Puts the changes back on the chart as the planner made them (to their lines, at their
  // starts) without asking anything; the plan is then modified, not saved.
  void ReporterModifications(const QList<TModificationOF>& modifications);
  // Whether another workstation saved the plan since this chart read or wrote it: the save
  // count read now differs from the one known. chPoste names who saved last.
  bool EnregistreAilleurs(QString& chPoste);
  // After another workstation's save: the plan is read again and this chart's unsaved
  // changes put back on it, except over orders the other changed too, which stay as saved
  // there; the planner is told which. True when the plan was read again.
  bool ReprendreSurPlanEnregistre();
  // The orders named in a message: the first few, then how many in all.
  static QString ListeOFs(const QStringList& chNoms);
  // Whether two places are the same, to the second (what the database keeps of a date).
  static bool MemePlace(const TPlaceEnBase& a, const TPlaceEnBase& b);

  // The text of the orders query filtered on one key (see ChargerOFs).
  static QString TexteFiltreCleOF(const QString& chSql, int iCleOF);
  // The label of a per-order save failure, after the class of the error.
  static QString LibelleErreurSauvegarde(const std::exception& e);

 protected:
  // Whether this application is the one the user works in: the progress window only shows
  // then. Tests answer for the window system.
  virtual bool ApplicationActive() const;
  // In-progress orders met so far on the line being read (their sub-rows).
  int FNbEnCours = 0;
  // Orders whose stored line the chart did not take (a line it did not read, or an order
  // that arrived alone): they wait here, but their stored plan stays as it is until the
  // planner places them (key -> stored line).
  QHash<int, int> FPlanStockeNonRepris;

 private:
  // The reading of one order row into a new order (ChargementOFs, ChargerOFs).
  int CodeLigneLu() const;
  void OublierSelection();
  void FermerInfo();
  bool LireOFs();
  void RechargerMaj();
  // Whether this workstation holds the planning right, asked in the save's transaction;
  // a refusal is shown. Throws on a database error.
  bool DroitPlanifConfirme();
  // What was read or written last of every order of the chart, or of one.
  void NoterEnregistre();
  void NoterEnregistre(const TUnOF* xOF);
  // The place the current row of jeu gives its order (columns by name), and where a save
  // of xOF puts it (SP_PLANIFIER's rules: a start before 1900 or no line is waiting).
  struct TChampsPlace {
    TChamp* Cle;
    TChamp* Ligne;
    TChamp* Debut;
    TChamp* Fin;
  };
  static TChampsPlace ChampsPlace(const TJeuDonnees& jeu);
  void NoterEnBase(const TChampsPlace& champs);
  static TPlaceEnBase PlaceEcrite(const TUnOF* xOF, TDateTime dtPlafond);
  // The save count in the database (-1 without TableEnregistrement); chPoste who saved last.
  int LireNumEnregistrement(QString& chPoste);
  // Reads it before a full read of the orders.
  void NoterNumEnregistrement();
  // Counts this save in its transaction; the count now (-1 when saves are not counted).
  int CompterEnregistrement();
  // Refuses a save over another workstation's save made since this chart read the plan:
  // the plan is taken up again on the saved one instead. Asked in the save's transaction.
  bool EnregistrementAJour(TPorteeTransaction& xPortee);
  // The plan read again, the unsaved changes put back where they still can be, and the
  // planner told (chEntete, then which orders chQui changed too).
  void RelireEtReporter(const QString& chEntete, const QString& chQui);
  static QString QuiAEnregistre(const QString& chPoste);
  // A per-order save failure: written to the trace, returned for the summary.
  static QString NoterEchec(const TUnOF* xOF, const std::exception& e);
  static QString TexteEchecs(const QStringList& echecs);

  QPointer<TJeuDonnees> FTableLignes;
  QPointer<TJeuDonnees> FTableOFs;
  QPointer<TJeuDonnees> FTableOFsMAJ;
  QPointer<TJeuDonnees> FTableCalendriers;
  QPointer<TJeuDonnees> FTableCalendriersSpecif;
  QPointer<TJeuDonnees> FTableEtatsCalendrier;
  QPointer<TProcedureStockee> FProcPlannifier;
  QPointer<TProcedureStockee> FProcDroitPlanif;
  QPointer<TJeuDonnees> FTableEnregistrement;
  QPointer<TProcedureStockee> FProcNoterEnregistrement;
  QString FNomPoste;
  // Key -> EmpreinteOF as last read or written.
  QHash<int, QVector<double>> FEnregistres;
  // Key -> the database's place of the order as last read or written.
  QHash<int, TPlaceEnBase> FEnBase;
  int FNumEnregistrementLu = -1;

  bool FActive = false;
  bool FRetasserAuto = false;
  bool FAfficherInfoChargement = true;
  bool FFetchOF = true;
  bool FRechargerOF = true;
  bool FChargementComplet = true;
  std::unique_ptr<TFormChargePlanning> FForm;
};
