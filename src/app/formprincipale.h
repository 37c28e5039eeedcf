#pragma once
// The main window: a strip across the top of the screen with the menus, the large buttons,
// the two red labels (unsaved plan, workstation holding the planning right) and the picture.
// It owns what concerns the whole application on this workstation: the working mode
// (planning or locked, fixed for the run by the setting), the arrangement of the planning,
// waiting-list and toolbar windows, the reactions to the database events the data module
// hands over, and the quit sequence. Entries of screens this build does not have are not
// offered at all.
#include <QHash>
#include <QMainWindow>
#include <QMargins>

#include "base/tcolor.h"

class QAction;
class QLabel;
class QTimer;
class TFormBase;
class QMenu;
class QToolBar;
class TBandeauPrincipal;

class TFormPrincipale : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int HauteurBande = 125;
  // Posted to ask for a close without the question (user message 100).
  static constexpr int EvenementFermetureForcee = 100;
  static constexpr int LargeurPanelAbout = 56;
  static constexpr TColor CouleurPanelAbout = 16618376;
  static constexpr int LargeurBouton = 103, HauteurBouton = 62, TailleImageBouton = 42;

  // The two arrangements of the planning windows (the Tag of their entries).
  enum TDisposition { dpDeuxLignes = 0, dpTroisLignes = 1 };

  explicit TFormPrincipale(QWidget* xParent = nullptr);
  ~TFormPrincipale() override;
  void ExporterPlanningTableur();

  // ---- Components -------------------------------------------------------------------------
  QAction *ActQuitter = nullptr, *ActPlanPlanning = nullptr, *ActOutilCalculatrice = nullptr,
          *ActAideAbout = nullptr, *ActConfModePlannif = nullptr, *ActConfModeVerrouille = nullptr,
          *ActConfPersonnel = nullptr, *ActOutilOption = nullptr;
  // The plan on screen, to a spreadsheet (while the planning is shown).
  QAction* ActExporterPlanning = nullptr;
  // The data screens: each action opens its screen (created when missing, then shown).
  QAction *ActPlanOFs = nullptr, *ActPlanEssai = nullptr, *ActConfEtatCalendrier = nullptr,
          *ActConfResponsable = nullptr, *ActConfLignes = nullptr, *ActConfArticles = nullptr,
          *ActConfClients = nullptr, *ActConfAteliers = nullptr, *ActConfEquipes = nullptr,
          *ActConfJourParticulier = nullptr, *ActConfVisuCalendrier = nullptr;
  QMenu *MnuFichier = nullptr, *MnuConfiguration = nullptr, *MnuPlanning = nullptr, *MnuRapports = nullptr,
        *MnuOutils = nullptr, *MnuAide = nullptr, *MnuFenetre = nullptr;
  QAction *MnuFenReorganiser = nullptr, *MnuFenReorganiser2 = nullptr, *MnuVerrouiller = nullptr,
          *MnuFenLegende = nullptr;
  QToolBar* ToolBar = nullptr;
  QLabel *LabelPlanningModifie = nullptr, *LabelPostePlanif = nullptr;
  QWidget* PanelAbout = nullptr;
  QLabel* Image1 = nullptr;

  // ---- State ------------------------------------------------------------------------------
  bool EnCreation() const { return FEnCreation; }
  // "Verrouillé": the chart always reloads by itself and cannot be changed.
  bool ModeVerrouille() const { return FModeVerrouille; }
  // "Verrouiller les fenêtres du planning": the three planning windows stay where they are.
  bool FenetresVerrouillees() const;

  // ---- Operations called by the data module and the planning windows ---------------------
  // Another workstation saved a plan.
  void PlanningModifieAilleurs();
  // The planning right was asked or changed: names the workstation that holds it, if not
  // this one.
  void MajPostePlanif();
  // "Planning modifié" shown exactly while the chart has unsaved changes.
  void MajPlanningModifie(bool bModifie);
  // Lays the toolbar, the waiting list and the planning out below this window.
  void MnuFenReorganiserClick(TDisposition disposition);
  // What the window manager adds around a window's client area (title bar, borders). Before
  // the manager has framed a window, a moment after it is first shown, those of this window
  // stand in for them.
  QMargins BordsFenetre(const QWidget* xFenetre) const;
  // The text of the Ctrl-click on the picture: the connection's transactions.
  QString DiagnosticTransactions() const;

  // Another instance was started: this one comes to the front instead.
  void ActiveFenetre();
  // The close that skips the question, queued so that the caller's step ends first.
  void DemandeFermetureForcee();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void customEvent(QEvent* e) override;
  bool eventFilter(QObject* xObjet, QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreeActions();
  void CreeActionsEcrans();
  void CreeMenus();
  void CreeBandeau();
  void InscritLiensPlanning();
  void AppliqueMode(bool bVerrouille);
  void ActConfModePlannifExecute();
  void ActConfModeVerrouilleExecute();
  void ActPlanPlanningExecute();
  void ActOutilCalculatriceExecute();
  void DesactiveRapports();
  void AppliqueVerrouFenetres();
  // The strip across the top of the work area, its frame included.
  void PlaceBande();
  // The places of the arrangement, from the frames as they are known now.
  void DisposeFenetresPlanning();
  // A window whose frame turns out other than the one its place was worked out with (the
  // window manager frames a window after it is shown) is placed again, with what depends on
  // it.
  void VerifieBords(const QWidget* xFenetre);
  // No event tells when the window manager has framed a window: after each placement the
  // frames are looked at a while (without a manager they never change, and the look ends).
  void VeilleBords();
  // A planning window whose frame reaches beyond the work area is brought back onto it.
  void GardeSurBureau(TFormBase* xFenetre);
  void PremierAffichage();
  bool QuitterConfirme();
  bool FermeLesAutresFenetres();

  TBandeauPrincipal* FBandeau = nullptr;
  bool FEnCreation = true;
  bool FModeVerrouille = false;
  bool FFermetureForcee = false;
  // The margins each window was placed with, by this window's strip and by the arrangement.
  QHash<const QWidget*, QMargins> FBordsPlaces;
  bool FArrangee = false;
  static constexpr int IntervalleVeilleBordsMs = 100, ToursVeilleBords = 30;
  QTimer* FVeilleBords = nullptr;
  int FToursVeilleBords = 0;
  bool FReplacementPrevu = false;
  TDisposition FDisposition = dpDeuxLignes;
};

extern TFormPrincipale* FormPrincipale;
