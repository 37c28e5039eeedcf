#pragma once
// The planning toolbar "Boutons": the small tool window beside the chart that drives it
// (search, undo, zoom, bar texts, waiting-zone sort, line heights, displayed period,
// calendar, links, compaction, automatic refresh, tooltips) and offers the two ways out of
// a planning session, validating or cancelling. It keeps the chart's display options in the
// settings (section "Init"): read when it shows, written back when it hides.

#include <QPointer>
#include <QString>
#include <functional>

#include "base/datetime.h"
#include "dbplanning/listeofretard.h"
#include "forms/formbase.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class TPlanning;
class TQRPlanning;

// "12=Label" entries of the chart's choice lists (bar texts, waiting-zone sorts, search
// criteria): the number and the label (at most iLongueurMax characters); no "=" gives number
// 0 and the whole text.
void LireEntree(const QString& chEntree, int iLongueurMax, int& iTag, QString& chLibelle);

// What a MenuHauteur choice does to the chart.
struct THauteurLigne {
  int Tag;
  bool HauteurLigneAuto;
  int HauteurMiniLigne;
};

class TFormToolBar : public TFormBase {
  Q_OBJECT
 public:
  // MenuHauteur: the choices and the base height the fixed ones divide.
  static constexpr int HauteurBase = 300;
  static constexpr int TagHauteurAuto = 10, TagHauteurNormal = 1;
  // MnuPeriode: automatic, one week, one to six days, explicit dates.
  static constexpr int PeriodeAuto = 1, PeriodeSemaine = 2, PeriodeUnJour = 3, PeriodeSixJours = 8,
                       PeriodeExplicite = -1;
  // The displayed period runs this far past today's midnight on both sides.
  static constexpr double MargePeriode = 30.0 / (24 * 60);
  // The last second of a day, for explicit periods that end on a whole day.
  static constexpr double UneSeconde = 1.0 / 86400;
  // MenuChercher's criteria.
  enum TCritereMenu { cmTous = 0, cmRetard = 1, cmAvance = 2, cmVerrouille = 3 };
  // The bar edge MnuAffichage serves.
  enum class TBord { Superieur, Inferieur };

  explicit TFormToolBar(QWidget* xProprietaire = nullptr);
  ~TFormToolBar() override;

  // ---- Components --------------------------------------------------------------------------
  QToolBar *ToolRecherche = nullptr, *ToolZoom = nullptr, *ToolAffichage = nullptr,
           *ToolOutil = nullptr, *ToolPrint = nullptr, *ToolSortie = nullptr;
  QToolButton *BtnChercher = nullptr, *BtnOFSurCalendrier = nullptr, *BtnAnnulerAction = nullptr,
              *BtnZoomNormal = nullptr, *BtnZoomPlus = nullptr, *BtnZoomMoins = nullptr,
              *BtnAffichageSup = nullptr, *BtnAffichageInf = nullptr,
              *BtnAffichageTriAttente = nullptr, *BtnCadre = nullptr, *BtnPlageAuto = nullptr,
              *BtnCalendrier = nullptr, *BtnLiaison = nullptr, *BtnRetasser = nullptr,
              *BtnHorloge = nullptr, *BtnImprimer = nullptr, *BtnLegende = nullptr, *BtnInfoBulle = nullptr,
              *BtnAnnuler = nullptr, *BtnFermer = nullptr, *BtnInfoSemaine = nullptr,
              *BtnOFRetard = nullptr;
  QAction *ActOFSurCalendrier = nullptr, *ActAnnulerAction = nullptr, *ActZoomNormal = nullptr,
          *ActZoomPlus = nullptr, *ActZoomMoins = nullptr, *ActCalendrier = nullptr,
          *ActLiaison = nullptr, *ActRetasser = nullptr, *ActHorloge = nullptr,
          *ActImprimer = nullptr, *ActLegende = nullptr, *ActInfoBulle = nullptr, *ActAnnuler = nullptr,
          *ActValider = nullptr, *ActInfoSemaine = nullptr;
  QMenu *MenuChercher = nullptr, *MenuHauteur = nullptr, *MnuPeriode = nullptr,
        *MnuJours = nullptr, *MnuAffichage = nullptr, *MnuTriAttente = nullptr;
  QAction *MnuRechercheAvancee = nullptr, *MnuMasquerLignesVides = nullptr,
          *MnuAutrePeriode = nullptr;

  // ---- The windows this one opens that belong to other screens -----------------------------
  // Unset while the window does not exist in this build: its entry is then not offered.
  // The search window ("Recherche avancée ...").
  std::function<void()> OnRechercheAvancee;
  // The print preview of the displayed period (ApercuPlanning once registered).
  std::function<void()> OnApercu;

  // The planning's keyboard shortcuts (undo, validate, search, preview, zoom): active in
  // this window and in each window given here (the chart's, the waiting list's).
  const QList<QAction*>& ActionsClavier() const { return FActionsClavier; }
  void PartagerRaccourcis(QWidget* xFenetre);
  // The period window, filled with the displayed period: true on OK with the first and last
  // day chosen.
  std::function<bool(TDateTime& dtPremier, TDateTime& dtDernier)> OnChoisirPeriode;

  // Calls f(name, hook) for each of the three above (see TLiensPlanning::PourChaqueLien).
  template <class F>
  void PourChaqueLien(F&& f) {
    f("FormToolBar.OnRechercheAvancee", OnRechercheAvancee);
    f("FormToolBar.OnApercu", OnApercu);
    f("FormToolBar.OnChoisirPeriode", OnChoisirPeriode);
  }

  // ---- Interface ---------------------------------------------------------------------------
  // The chart driven: the planning window's unless another was given.
  TPlanning* Planning() const;
  void SetPlanning(TPlanning* xPlanning);

  // Lays the tool bars out on two rows or three; also the main window's arrangement.
  void PositionnerOutils(bool bTroisRangees);
  bool TroisRangees() const { return FTroisRangees; }
  // The chart's zoom changed.
  void MajBoutonsZoom(int iZoom);
  // "Aperçu du planning avant impression": the planning report of the range the chart shows,
  // through the report preparation window, in the preview.
  void ApercuPlanning();
  // "&Tous les OF" of MenuChercher, as if chosen: every order of the chart in its colours.
  void TousLesOF();

  // The displayed period: a MnuPeriode Tag, applied to the chart and remembered.
  int ChoixPeriode() const { return FChoixPeriode; }
  void AppliquerPeriode(int iChoix);
  // An explicit period from its first to its last day (both whole days).
  void AppliquerPeriodeExplicite(TDateTime dtPremier, TDateTime dtDernier);
  // A value of "Periode" that the menu offers (PeriodeExplicite included).
  static bool PeriodeConnue(int iChoix);
  // A MenuHauteur Tag, checked and applied; false when no item has that Tag.
  bool ChoisirHauteur(int iTag);
  // The Tag of the checked MenuHauteur item, or none.
  bool HauteurChoisie(int& iTag) const;
  // What a MenuHauteur Tag gives (any unknown Tag behaves as "Normal").
  static THauteurLigne HauteurPourTag(int iTag);
  // The bar edge the MnuAffichage menu serves since it last popped up.
  TBord BordServi() const { return FBordServi; }
  // The stored display choices applied to the chart (done on every show; the command-line
  // export applies them without showing the window).
  void LireReglages();
  // The display options the options window also edits (week numbers), read again from the
  // settings and applied to the chart.
  void LireOptionsAffichage();
  // The late orders' count on BtnOFRetard, counted again on the chart.
  void MajOFRetard();
  int NbOFRetard() const { return FNbOFRetard; }
  // BtnOFRetard's list of the late orders (open while it shows), or none.
  TListeOFRetard* ListeOFRetard() const { return FListeOFRetard; }

 protected:
  bool CloseQuery() override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QList<QAction*> FActionsClavier;  // set once, by DefinirRaccourcis
  void CreerActions();
  void CreerMenus();
  void DefinirRaccourcis();
  void CreerOutils();
  QToolButton* AjouterBouton(QToolBar* xOutil, const QString& chNom, QAction* xAction);
  QToolButton* AjouterBoutonMenu(QToolBar* xOutil, const QString& chNom, const QString& chAide,
                                 QMenu* xMenu);
  void RemplirMenuListe(QMenu* xMenu, const QStringList& liste,
                        const std::function<void(int iTag)>& choix);
  void RemplirMenusDuPlanning();

  void EcrireReglages();
  // "Periode" and its dates, checked as a choice made in the menu or the period window.
  void LirePeriode();
  void AppliquerBoutonsAuPlanning();

  void ActAnnulerActionExecute();
  void ActRetasserExecute();
  void ActHorlogeExecute();
  void ActAnnulerExecute();
  void ActValiderExecute();
  void ChoisirCritere(QAction* xItem);
  void MontrerMenuAffichage(TBord bord);
  void MnuPeriodePopup();
  void ChoisirAutrePeriode();
  void MajEntreesOptionnelles();
  void LibererDroit();
  void SuivreDates();
  void MontrerOFRetard();

  QPointer<TPlanning> FPlanning;
  bool FPlanningDonne = false;
  TQRPlanning* FQRPlanningImprime = nullptr;  // the report of the print run in progress
  bool FTroisRangees = false;
  int FChoixPeriode = PeriodeAuto;
  TBord FBordServi = TBord::Superieur;
  bool FPeutRetasser = true;
  int FNbOFRetard = 0;
  QPointer<TListeOFRetard> FListeOFRetard;
};

// The application's planning toolbar (created with the planning's first display).
extern TFormToolBar* FormToolBar;

// Lets the planning window open and reach this window (LiensPlanning). The application calls
// it once at start-up, before the planning is first shown; calling it again changes nothing.
void InscrireFormToolBar();
