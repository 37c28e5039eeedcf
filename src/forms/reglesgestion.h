#pragma once
// The rules of the record-management bar, apart from its buttons and its dataset: which
// actions the screen allows and which buttons it shows (with the design-time set kept while
// read-only), which buttons each state enables, the state a dataset is in, which edit is in
// progress, what refuses an insert, an edit or a delete, and how often a locked post is tried
// again. TDBGestion2 asks these rules and acts on its widgets and dataset; they need neither.

#include <QFlags>
#include <QString>
#include <array>
#include <optional>

enum TTypeEtat { teGrise, teVide, teDeplacement, teModif, teAjout, teSuppression };
enum TErreur { teAucune, tePost, teEdit, teDelete, teAutreCas };
enum TDerniereAction { daBouton, daAucune, daAuto };
enum TTypeAppliquer { taCancel, taDelete, taPost };

enum TToucheVisible {
  tvFleches = 0x01,        // buttons 1-4
  tvAjout = 0x02,          // 5
  tvModification = 0x04,   // 7
  tvSuppression = 0x08,    // 6
  tvDuplication = 0x10,    // 8
  tvValideAnnule = 0x20,   // 9 and 10
  tvRaffraichir = 0x40     // 11
};
Q_DECLARE_FLAGS(TTouchesVisibles, TToucheVisible)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTouchesVisibles)
constexpr TTouchesVisibles tvToutes = TTouchesVisibles::fromInt(0x7F);

enum TActionPossible { apAjout = 0x01, apModification = 0x02, apSuppression = 0x04 };
Q_DECLARE_FLAGS(TActionsPossibles, TActionPossible)
Q_DECLARE_OPERATORS_FOR_FLAGS(TActionsPossibles)
constexpr TActionsPossibles apToutes = TActionsPossibles::fromInt(0x07);

// The buttons by their index for ClickBouton (screens press ibValider on Enter, ibAnnuler
// on Escape and ibModifier to start an edit).
enum TIndexBouton {
  ibPremier, ibPrecedent, ibSuivant, ibDernier, ibAjouter, ibSupprimer, ibModifier,
  ibDupliquer, ibValider, ibAnnuler, ibRaffraichir, NbBoutonsGestion
};

// The edit the bar has started or is about to start. A duplication is asked before the
// dataset inserts (the screen's fields are copied into the new row) and stays one until the
// row is posted or cancelled; what follows a post keeps knowing it was an insert, so that a
// failed write is taken up again as an insert.
enum class TEdition { edAucune, edAjout, edDuplication, edModification };

// How the dataset stands, as the bar reads it.
struct TEtatDonnees {
  bool bActif = false;
  bool bInsertion = false;
  bool bEdition = false;
  bool bVide = false;
  bool bDebut = false;   // at the first row (or before it)
  bool bFin = false;     // at the last row (or past it)
};

class TReglesGestion {
 public:
  static const QString RefusAjout;
  static const QString RefusModif;
  static const QString RefusSuppression;
  static const QString RefusModifAuto;

  // ---- Rights and visible buttons --------------------------------------------------------
  TActionsPossibles Actions() const { return FActions; }
  TTouchesVisibles Touches() const { return FTouches; }
  // Setting the actions hides the buttons of the actions taken away.
  void SetActionsPossibles(TActionsPossibles a);
  void SetTouchesVisibles(TTouchesVisibles t);
  // Shows or hides buttons without touching the actions.
  void ChangerTouches(TTouchesVisibles t, bool b);
  void SetAjoutPossible(bool b);
  void SetModifPossible(bool b);
  void SetSupprPossible(bool b);
  bool LectureSeule() const { return FActions == TActionsPossibles(); }
  bool DuplicationPossible() const { return FActions.testFlag(apAjout) && FTouches.testFlag(tvDuplication); }
  // Read-only takes every action and its buttons away; going back gives the set of before
  // back exactly. Does nothing (false) while editing or when already read-only; true when
  // the rights changed.
  bool SetLectureSeule(bool b, bool bEnModification);

  // ---- States ----------------------------------------------------------------------------
  // The state a dataset is in: greyed when closed, adding or modifying while editing, empty
  // or browsing otherwise.
  static TTypeEtat EtatDuJeu(const TEtatDonnees& d);
  // The state a bar shows for a requested one: greyed when the dataset is closed, empty when
  // it holds no row (unless editing).
  static TTypeEtat EtatEffectif(TTypeEtat etat, const TEtatDonnees& d);
  // The buttons a state enables, by TIndexBouton; the four arrows follow Fleches.
  std::array<bool, NbBoutonsGestion> BoutonsActifs(TTypeEtat s) const;
  // First/previous and next/last, in that order: enabled away from the ends, and, when every
  // arrow greys during an edit, only while browsing.
  static std::pair<bool, bool> Fleches(const TEtatDonnees& d, TTypeEtat etat, bool bTousGriserSiModif);

  // ---- The edit in progress --------------------------------------------------------------
  TEdition Edition() const { return FEdition; }
  bool DuplicationEnCours() const { return FEdition == TEdition::edDuplication; }
  // The last edit started was an insert.
  bool ModeInsertion() const { return FEdition == TEdition::edAjout || FEdition == TEdition::edDuplication; }
  // The user asked for a duplication (true) or for anything else (false).
  void DemandeDuplication(bool b);
  // The dataset starts an insert (a duplication when one was asked) or an edit.
  void DebutInsertion();
  void DebutModification();
  // The row was posted or cancelled: no duplication is pending any more.
  void FinEdition();

  // ---- Refusals --------------------------------------------------------------------------
  // Why the dataset may not insert, edit or delete now (read-only has no action left, so it
  // says why too); nothing when it may.
  std::optional<QString> RefusInsertion() const;
  std::optional<QString> RefusEdition() const;
  std::optional<QString> RefusEffacement() const;
  // An edit that the user did not start with the button (typing into a control) is refused
  // unless automatic modification is on.
  static std::optional<QString> RefusModificationAuto(bool bParBouton, bool bModifAuto);

  // ---- A post that meets a lock ----------------------------------------------------------
  // A post starts: its checks run unless it is the retry of a locked one.
  bool ControlesPost() const { return FControlesPost; }
  void DebutPost();
  // The post failed; true when it is to be tried again without its checks (at most twice,
  // for a lock, when the screen asked for it and can wait).
  bool ReprendrePost(bool bVerrou, bool bRepeterPost, bool bSurRepeter);
  // The post succeeded, or a handler of the screen took the error over.
  void FinPost();

 private:
  TActionsPossibles FActions = apToutes;
  TTouchesVisibles FTouches = tvToutes;
  // Design-time copy of both sets while read-only.
  std::optional<std::pair<TActionsPossibles, TTouchesVisibles>> FCopieDroits;
  TEdition FEdition = TEdition::edAucune;
  int FNbRepetitions = 0;
  bool FControlesPost = true;
};
