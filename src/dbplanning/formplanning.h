#pragma once
// The window that holds the application's one chart, DBPlanning1: the datasets and
// procedures it reads and calls on the planning transaction, the refresh timer, the order
// context menu, and the two ways out of a planning session (validate, cancel) that the
// toolbar offers. The waiting-list and toolbar windows come and go with it.
//
// Those two windows and the main window sit in files that reach this one through
// FormPlanning; what this window needs from them goes through LiensPlanning, which they fill
// (each satellite window when its file is initialised, the main window at start-up).

#include <QPointer>
#include <QString>
#include <functional>

#include "base/datetime.h"
#include "data/reglagesdecrits.h"
#include "forms/formbase.h"

class QMenu;
class QAction;
class QTimer;
class TAttente;
class TDBPlanningZephon;
class TJeuDonnees;
class TProcedureStockee;
class TTransaction;
class TUnOF;
class TPlanning;
class TPlanningMoteur;

// How the planning window reaches the windows around it. An unset hook means the window
// or screen does not exist in this build: the entry that would open it is not offered.
struct TLiensPlanning {
  // The waiting-list and toolbar windows: created when missing, returned (Part of OuvrirPlanning).
  std::function<TFormBase*()> OuvrirAttente;
  std::function<TFormBase*()> OuvrirToolBar;
  // The existing windows, or none.
  std::function<TFormBase*()> FenetreAttente;
  std::function<TFormBase*()> FenetreToolBar;
  // The waiting-list control the chart feeds (from the waiting-list window).
  std::function<TAttente*()> ControleAttente;
  // The search window, hidden when the planning closes.
  std::function<void()> CacherRecherche;
  // The toolbar's zoom buttons and its undo button.
  std::function<void(int iZoom)> MajBoutonsZoom;
  std::function<void(bool bActif)> ActiverAnnulerAction;
  // The main window: its "Planning modifié" label, its "Verrouiller les fenêtres du planning"
  // check mark, its locked mode, its arrangement of the three windows, and its height.
  std::function<void(bool bVisible)> AfficherPlanningModifie;
  std::function<bool()> FenetresVerrouillees;
  std::function<bool()> ModeVerrouille;
  std::function<void()> ArrangerFenetres;
  // The order and line screens: the order screen shows the order (trial or not), the
  // quantity and duration windows ask on it (true on OK, with the value entered).
  std::function<void(TUnOF* xOF)> EditerOF;
  std::function<void(int iCodeLigne)> EditerLigne;
  std::function<bool(TUnOF* xOF, int& iQuantite)> SaisirQuantite;
  std::function<bool(TUnOF* xOF)> SaisirDuree;

  // Calls f(name, link) for every link above, so that start-up can check them all and tests
  // can set or clear them all.
  template <class F>
  void PourChaqueLien(F&& f) {
    f("LiensPlanning.OuvrirAttente", OuvrirAttente);
    f("LiensPlanning.OuvrirToolBar", OuvrirToolBar);
    f("LiensPlanning.FenetreAttente", FenetreAttente);
    f("LiensPlanning.FenetreToolBar", FenetreToolBar);
    f("LiensPlanning.ControleAttente", ControleAttente);
    f("LiensPlanning.CacherRecherche", CacherRecherche);
    f("LiensPlanning.MajBoutonsZoom", MajBoutonsZoom);
    f("LiensPlanning.ActiverAnnulerAction", ActiverAnnulerAction);
    f("LiensPlanning.AfficherPlanningModifie", AfficherPlanningModifie);
    f("LiensPlanning.FenetresVerrouillees", FenetresVerrouillees);
    f("LiensPlanning.ModeVerrouille", ModeVerrouille);
    f("LiensPlanning.ArrangerFenetres", ArrangerFenetres);
    f("LiensPlanning.EditerOF", EditerOF);
    f("LiensPlanning.EditerLigne", EditerLigne);
    f("LiensPlanning.SaisirQuantite", SaisirQuantite);
    f("LiensPlanning.SaisirDuree", SaisirDuree);
  }
};
extern TLiensPlanning LiensPlanning;

// The answer of the save confirmation (TFormConfirmation) and what validating did.
enum class TIssueValidation {
  ivAbandon,       // "&Annuler": nothing saved, the planning stays open with its changes
  ivEnregistre,    // saved, the planning stays open
  ivFerme,         // saved (or nothing to save) and the planning closed
  ivEchec,         // the save or the post-planning step failed: the planning stays open
};

class TFormPlanning : public TFormBase {
  Q_OBJECT
 public:
  // The window's default size and the period of the refresh timer.
  static constexpr int LargeurDefaut = 500, HauteurDefaut = 337;
  static constexpr int FreqRefreshDefaut = ReglagesInit::FreqRefresh.Defaut;
  static constexpr const char* FormatCaption = " - %d OFs plannifiés";

  explicit TFormPlanning(QWidget* xProprietaire = nullptr);
  ~TFormPlanning() override;

  // ---- Components ---------------------------------------------------------------------------
  TDBPlanningZephon* DBPlanning1 = nullptr;
  TTransaction* IBTransPlanning = nullptr;
  TJeuDonnees *QPoste = nullptr, *QCalendrier = nullptr, *QCalendrierPart = nullptr,
              *QOFs = nullptr, *QOFMaj = nullptr;
  TProcedureStockee *SPPlanifier = nullptr, *SPPostPlannification = nullptr,
                    *SPSolderOF = nullptr, *SPDebuterOF = nullptr, *SPQuantiteOF = nullptr,
                    *SPDroitPlanif = nullptr;
  QTimer* TimerRaffraichissement = nullptr;
  QMenu* MnuClickDroit = nullptr;
  QAction *MnuDebuterOF = nullptr, *MnuDebuterOFBis = nullptr, *MnuQuantiteOF = nullptr,
          *MnuSolderOF = nullptr, *MnuEditerOF = nullptr, *MnuDeplanifierOF = nullptr,
          *MnuZoomerSurOF = nullptr, *MnuEditerLigne = nullptr;

  // ---- Operations of the main window --------------------------------------------------------
  // Each time the planning is displayed: settings applied, full load, satellites shown.
  void OuvrirPlanning();
  // Another workstation saved a plan: reload, or only beep over unsaved changes.
  void PlanningModifieAilleurs();
  // Whether the last close request was granted.
  bool PeutFermer() const { return FPeutFermer; }
  // The waiting list and the toolbar may not close while the planning shows, except when
  // the planning closes them with itself (they then keep their places for the next start).
  bool RetientSatellites() const { return isVisible() && !FFermeSatellites; }
  // The data module's questions about the plan (reload on a save made elsewhere, unsaved
  // changes here) answered by the planning window, whether it exists yet or not.
  static void BrancherModuleDonnees();

  // ---- Operations of the toolbar ------------------------------------------------------------
  // True: full reload now, then every FreqRefresh ms; False: the timer stops.
  void ChargementAutomatique(bool Value);
  bool ChargementAutomatiqueActif() const;
  // Closed orders left out (True) or those of the last days shown (False).
  void ChoixOFSoldeSupprime(bool Value);
  // Undo of the last planning action; "Rien à annuler" when there is none.
  void AnnulerDerniereAction();
  // Undoes the last group of moves of a chart, or says there is nothing to undo: the one rule
  // behind the window's and the toolbar's undo.
  static void AnnulerDerniereActionSur(TPlanning* xPlanning);
  // Leaving by validating: the confirmation when there are changes, the save, the
  // post-planning step, the window closed on "Oui, + fermer" only if all of it succeeded.
  TIssueValidation ValiderPlanning();
  // The post-planning step alone (raises the event the other workstations reload on).
  void PostPlannification();
  // Leaving without saving: asks over unsaved changes; refusing keeps the changes and the
  // planning right. True when the planning was closed.
  bool AnnulerPlanning();
  // Empties the chart (changes dropped) and hides the window with its satellites.
  void FermerPlanning();
  // Full reload from the database.
  void Recharger();
  // Widens the names column so that every line name shows whole (never narrower than the
  // stored width, never wider than a limit); called once the lines are read.
  void AjusterLargeurNoms();
  // Whether the chart holds unsaved changes.
  bool PlanningModifie() const;
  // The program is being stopped (a terminate signal): the unsaved changes are kept in the
  // user's recovery file rather than written to the shared database, half-made as they
  // may be. Never asks; a file that cannot be written is only traced.
  void GarderModificationsNonEnregistrees();
  // Once the plan is loaded, the changes kept by a stopped program are offered back (Yes
  // or No), the orders changed elsewhere since left out and named; the file is removed
  // once answered. Changes of another database, or a plan that may not be changed now
  // (read-only, the right held elsewhere), keep the file for a later start.
  void ProposerReprise();

  // ---- Handlers (the waiting list's double click uses DBPlanning1ClickOF) ------------------
  void DBPlanning1ClickOF(TPlanning* Sender, TUnOF* xOF);

 public:
  void setVisible(bool bVisible) override;

 protected:
  bool CloseQuery() override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void CreerComposants();
  void CreerMenu();
  void AppliquerReglagesInit();
  // "Verrouiller les fenêtres du planning", as the main window says it.
  void AppliquerVerrouillage();
  void TimerRaffraichissementTimer();
  void DBPlanning1ClickDroit(TPlanning* Sender, int X, int Y, int iSurLigne, TUnOF* xSurOF);
  void MnuClickDroitPopup();
  void DBPlanning1Planif();
  void DBPlanning1TestPeutCommencerPlanif(bool& bPeutPlanifier);
  void DebuterOF(bool bPreparation);
  void SaisirQuantiteOF();
  void SolderOF();
  // Runs one of the context menu's procedures on the right-clicked order in a transaction of
  // its own step; reloads the order only when it succeeded.
  bool ExecuterProcedureOF(TProcedureStockee* xProc, int iParam2);
  // The right-clicked order as the chart holds it now (a reload may have replaced it).
  TUnOF* OFClickDroit() const;
  void LibererDroit();
  void MajPlanningModifie();

  QString FFormatCaption;
  bool FRechargementComplet = false;
  // A reload of the timer held back while a call waits on the server.
  bool FRechargementDiffere = false;
  int FLigneClickDroit = -1;
  int FCleOFClickDroit = 0;
  bool FOFClickDroit = false;
  bool FRenvoiMolette = false;
  bool FPeutFermer = false;
  bool FFermeSatellites = false;
  bool FReprisePropose = false;
};

// The application's planning window (created on first display, kept afterwards).
extern TFormPlanning* FormPlanning;

