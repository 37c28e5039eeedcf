#pragma once
// The record-management bar at the top of every data screen. Bound to one dataset, it takes
// over the dataset's notifications so that it sees every state change, whether started by
// one of its eleven buttons, by the keyboard or by typing into a data-aware control; it
// checks the actions allowed on the screen, calls the screen's hooks at fixed points,
// applies and commits the changes, reports database errors with a retry, and returns to the
// current row after a reload. It knows nothing about particular tables.

#include "controls/barregestion.h"
#include "fb/jeudonnees.h"
#include "forms/reglesgestion.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QToolButton;
class TFormBase;

class TDBGestion2 : public QWidget, public IBarreGestion {
  Q_OBJECT
 public:
  static constexpr int HauteurBarre = 26;
  static constexpr int LargeurInitiale = 251;
  static constexpr int TailleBouton = 24;

  using TEvt = std::function<void(QObject* Sender)>;
  using TEvtResultat = std::function<void(QObject* Sender, bool& bResult)>;
  using TEvtMAJ = std::function<void(QObject* Sender, TTypeAppliquer xType)>;
  using TEvtLocate = std::function<void(QObject* Sender, int iCode)>;
  using TEvtRaffraichir = std::function<void(QObject* Sender, bool bTestFiltre, bool& bResult)>;
  using TEvtLectureSeule = std::function<void(QObject* Sender, bool bLectureSeule)>;
  using TEvtMessageErreur = std::function<void(const EErreur& E, TErreur xErreur, bool& bReessayer)>;

  explicit TDBGestion2(QWidget* xParent = nullptr);
  ~TDBGestion2() override;

  // Process-wide: automatic modification forced on for every bar (this program keeps it on),
  // and the screen's grid re-positioned after a locate.
  static bool ModifAutoForcee;
  static bool RecalageGrilleActif;

  TJeuDonnees* DataSet() const { return FJeu; }
  void SetDataSet(TJeuDonnees* xJeu);

  TTypeEtat Etat() const { return FEtat; }
  void SetEtat(TTypeEtat v);
  TTypeEtat DernierEtat() const { return FDernierEtat; }

  TActionsPossibles ActionsPossibles() const { return FRegles.Actions(); }
  void SetActionsPossibles(TActionsPossibles a);
  TTouchesVisibles TouchesVisibles() const { return FRegles.Touches(); }
  void SetTouchesVisibles(TTouchesVisibles t);
  bool AjoutPossible() const { return FRegles.Actions().testFlag(apAjout); }
  void SetAjoutPossible(bool b);
  bool ModifPossible() const { return FRegles.Actions().testFlag(apModification); }
  void SetModifPossible(bool b);
  bool SupprPossible() const { return FRegles.Actions().testFlag(apSuppression); }
  void SetSupprPossible(bool b);
  bool DuplicationPossible() const { return FRegles.DuplicationPossible(); }
  void SetDuplicationPossible(bool b);
  bool LectureSeule() const { return FRegles.LectureSeule(); }
  void SetLectureSeule(bool b);
  bool AvecFleches() const { return FRegles.Touches().testFlag(tvFleches); }
  void SetAvecFleches(bool b);
  bool AvecValideAnnule() const { return FRegles.Touches().testFlag(tvValideAnnule); }
  void SetAvecValideAnnule(bool b);
  bool AvecToucheModif() const { return FRegles.Touches().testFlag(tvModification); }
  void SetAvecToucheModif(bool b);

  bool FlechesActives() const { return FFlechesActives; }
  void SetFlechesActives(bool b) { FFlechesActives = b; }
  bool PasGestion() const { return FPasGestion; }
  void SetPasGestion(bool b);
  bool PasGestionInterne() const { return FPasGestion; }
  void SetPasGestionInterne(bool b);
  bool AucuneGestion() const { return FAucuneGestion; }
  void SetAucuneGestion(bool b) { FAucuneGestion = b; }
  bool Appliquer() const { return FAppliquer; }
  void SetAppliquer(bool b) { FAppliquer = b; }
  bool Vue() const { return FVue; }
  void SetVue(bool b) { FVue = b; }
  bool CleRecherche() const { return FCleRecherche; }
  void SetCleRecherche(bool b) { FCleRecherche = b; }
  bool RaffraichirApresPost() const { return FRaffraichirApresPost; }
  void SetRaffraichirApresPost(bool b) { FRaffraichirApresPost = b; }
  bool RepeterPost() const { return FRepeterPost; }
  void SetRepeterPost(bool b) { FRepeterPost = b; }
  bool TousGriserSiModif() const { return FTousGriserSiModif; }
  void SetTousGriserSiModif(bool b) { FTousGriserSiModif = b; MajFleches(); }
  bool Grise() const { return FGrise; }
  void SetGrise(bool b);
  bool ModifAuto() const { return FModifAuto; }
  void SetModifAuto(bool b) { FModifAuto = b; }
  bool ModifAutoEffectif() const { return ModifAutoForcee || FModifAuto; }
  // Enter validates and Escape cancels while a record is being edited on the bar's window
  // (the keys reach the bar before the focused control, as a form previewing its keys).
  bool ToucheEntreeEchap() const { return FToucheEntreeEchap; }
  void SetToucheEntreeEchap(bool b) { FToucheEntreeEchap = b; }

  bool DuplicationEnCours() const { return FRegles.DuplicationEnCours(); }
  // The rules the bar follows (rights, states, the edit in progress), widget-free.
  const TReglesGestion& Regles() const { return FRegles; }
  bool RechercheEnCours() const { return FRechercheEnCours; }
  TErreur DerniereErreur() const { return FDerniereErreur; }
  TDerniereAction DerniereAction() const { return FDerniereAction; }
  void SetDerniereAction(TDerniereAction a) { FDerniereAction = a; }
  int NbBoutonVisible() const override;
  Qt::Edges Ancrage() const { return FAncrage; }
  void SetAncrage(Qt::Edges e) { FAncrage = e; }

  QToolButton* Bouton(TIndexBouton i) const { return FBoutons[i]; }

  // The dataset is open and in edit or insert state.
  bool EnModification() const;
  void MajEtat();
  // Presses button iIndex + 1; errors beep and propagate.
  void ClickBouton(int iIndex);
  // Presses it as the user's click does, from a handler of a control or a key: a refusal
  // ends the press quietly, an error is shown; nothing goes further.
  void AppuieBouton(int iIndex);
  bool Recherche(const QString& chChamp, const QVariant& valeur, int iCode, TOptionsLocate options = {});
  void AppliqueMAJ(TTypeAppliquer xType);

  void Ajouter();
  void Valider();
  void Annuler();

  // Events (Sender is the bar).
  TEvt OnClickPremier, OnClickPrecedent, OnClickSuivant, OnClickDernier;
  TEvt OnClickAjouter, OnClickDupliquer, OnClickModifier;
  TEvt OnClickValider, OnClickSupprimer, OnClickAnnuler, OnClickRaffaichir;
  TEvt OnChangeEtat, OnChangeElement;
  TEvtResultat AvantClickAjout, AvantAjout, AvantModif, AvantModifOuAjout, AvantSuppression,
      AvantValidation, AvantAnnulation;
  TEvtMAJ AvantMAJ, ApresMAJ;
  TEvtLocate AvantLocate;
  TEvtRaffraichir AvantRaffraichir;
  TEvt MemoChampsDuplication, RestaureChampsDuplication;
  TEvt ApresErreur;
  TEvt SurRepeterPost;
  TEvtLectureSeule SurLectureSeule;
  TEvtMessageErreur SurMessageErreur;

  // Texts of the error box, for a failed operation of the given kind.
  static QString TexteErreur(const EErreur& e, TErreur xErreur);
  // The error box itself (error icon, Oui and Non); true when the user wants to try again.
  static bool DemandeReprise(const EErreur& e, TErreur xErreur);

  // Virtual operations, in their declaration order.
  virtual TTypeEtat EtatEffectif(TTypeEtat etat) const;
  virtual void MajFleches();
  virtual void Premier();
  virtual void Precedent();
  virtual void Suivant();
  virtual void Dernier();
  virtual void Dupliquer();
  virtual void Supprimer();
  virtual void Modifier();
  virtual void ClickRaffraichir();
  virtual void ApresDeplacement(TJeuDonnees& jeu);
  virtual void ApresOuverture(TJeuDonnees& jeu);
  virtual void ApresFermeture(TJeuDonnees& jeu);
  virtual void Rafraichir(bool bTestFiltre);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct TGestionnairesJeu;

  // Binding.
  void Lier();
  void Delier();
  void OublierJeu();

  // Dataset notifications.
  void AvantInsertion(TJeuDonnees& jeu);
  void ApresInsertion(TJeuDonnees& jeu);
  void AvantEdition(TJeuDonnees& jeu);
  void ApresEdition(TJeuDonnees& jeu);
  void AvantEffacement(TJeuDonnees& jeu);
  void ApresEffacement(TJeuDonnees& jeu);
  void AvantEnregistrement(TJeuDonnees& jeu);
  void ApresEnregistrement(TJeuDonnees& jeu);
  void AvantAbandon(TJeuDonnees& jeu);
  void ApresAbandon(TJeuDonnees& jeu);
  void SurErreurEnregistrement(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action);
  void SurErreurEdition(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action);
  void SurErreurEffacement(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action);

  // Steps.
  void Disposer();
  void ActiverBoutons(TTypeEtat s);
  // Lays the buttons out again and shows the state under the new rights.
  void AppliquerDroits();
  bool Demander(const TEvtResultat& evt);
  void AppelerPropre(const TJeuDonnees::TNotif& n);
  void Refuser(const QString& chRefus = {});
  // Throws the refusal, if any (see TReglesGestion).
  void RefuserSi(const std::optional<QString>& refus);
  TEtatDonnees EtatDonnees() const;
  void MemoriserLigne();
  void OublierLigne();
  void RetourLigne(bool bPasGestionAvant);
  void Recharger(bool bCommit);
  void RecaleGrille();
  void RemplirRequis();
  void DerniereActionAuto();
  bool BoiteErreur(const EErreur& e, TErreur xErreur);
  // The dataset's answer to a failed operation: the error box, Yes retrying it.
  void ReponseBoiteErreur(const EErreur& e, TErreur xErreur, TActionErreur& action);
  // Runs a step started by a button: a database error shows the error box of xErreur and
  // runs it again on Yes; a refusal ends it silently.
  void AvecReprise(const std::function<void()>& etape, TErreur xErreur);
  TFormBase* FormeProprietaire() const;

  QPointer<TJeuDonnees> FJeu;
  QMetaObject::Connection FLienDestruction;
  std::unique_ptr<TGestionnairesJeu> FPropres;
  std::array<QToolButton*, NbBoutonsGestion> FBoutons{};

  TTypeEtat FEtat = teGrise;
  TTypeEtat FDernierEtat = teGrise;
  TReglesGestion FRegles;

  bool FFlechesActives = true, FPasGestion = false, FAucuneGestion = false, FAppliquer = false;
  bool FVue = false, FCleRecherche = false, FRaffraichirApresPost = true, FRepeterPost = false;
  bool FTousGriserSiModif = true, FGrise = false, FModifAuto = true, FToucheEntreeEchap = true;
  bool FRechercheEnCours = false;
  TErreur FDerniereErreur = teAucune;
  TDerniereAction FDerniereAction = daAucune;
  Qt::Edges FAncrage = Qt::LeftEdge | Qt::TopEdge;

  // The row to come back to: a bookmark (with its position, for a row the reload renumbers)
  // or, with CleRecherche, the first field's text.
  TSignet FSignet = 0;
  int FRecNoMemo = 0;
  QVariant FCleMemo;
  bool FLigneMemorisee = false;
  bool FVideAuDebut = false;
  // Rows counted once the end of the data was reached; -1 while unknown.
  int FNbLignes = -1;
};
