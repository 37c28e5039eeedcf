/*
 * Drives one dataset from a bar of speed buttons. While bound, the bar replaces the dataset's
 * before/after and error handlers with its own, keeps the originals in FPropres and calls them
 * from its handlers. Clicks go through ClickBouton, and dataset calls go through AvecReprise,
 * which offers a retry on errors. The dataset's notifications run the screen's vetoes and events
 * and set the state, which FRegles turns into enabled buttons. FPasGestion silences the screen's
 * events while the bar reloads or searches; after a post, delete or cancel, AppliqueMAJ applies
 * cached updates and commits.
 */
#include "forms/dbgestion2.h"

#include "base/messages.h"
#include "fb/abandon.h"
#include "fb/erreurbase.h"
#include "fb/modelejeu.h"
#include "fb/sourcedonnees.h"
#include "forms/formbase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

// Outside any namespace, as the resource initialiser must be.
static void InitialiserGlyphes() {
  // The resource is registered at the first glyph only.
  static bool bFait = false;
  if (!bFait) {
    Q_INIT_RESOURCE(dbgestion2);
    bFait = true;
  }
}

// Class-wide switches shared by every bar; RecalageGrilleActif lets RetourLigne move a grid onto
// the row found.
bool TDBGestion2::ModifAutoForcee = true;
bool TDBGestion2::RecalageGrilleActif = true;

// The dataset's own handlers, put back when the bar lets it go.
struct TDBGestion2::TGestionnairesJeu {
  TJeuDonnees::TNotif AfterScroll, AfterOpen, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
      AfterEdit, BeforePost, AfterPost, BeforeDelete, AfterDelete, BeforeCancel, AfterCancel;
  TJeuDonnees::TErreurJeu OnPostError, OnEditError, OnDeleteError;
};

namespace {

// One entry per button: its resource and object name, its tooltip, and the visibility flag that
// shows it.
struct TDefinitionBouton {
  const char* Glyphe;
  const char* Conseil;
  TToucheVisible Touche;
};

// Indexed like FBoutons by the ib button constants, so the order must follow them; Disposer and
// MajFleches read it by index.
const TDefinitionBouton Definitions[NbBoutonsGestion] = {
    {"BTNPREMIER", "Premier enregistrement", tvFleches},
    {"BTNPRECEDENT", "Enregistrement précédent", tvFleches},
    {"BTNSUIVANT", "Enregistrement suivant", tvFleches},
    {"BTNDERNIER", "Dernier enregistrement", tvFleches},
    {"BTNAJOUTER", "Ajouter", tvAjout},
    {"BTNSUPPRIMER", "Supprimer l'enregistrement", tvSuppression},
    {"BTNMODIFIER", "Modifier l'enregistrement", tvModification},
    {"BTNDUPLIQUER", "Dupliquer l'enregistrement", tvDuplication},
    {"BTNVALIDER", "Valider les modifications", tvValideAnnule},
    {"BTNANNULER", "Annuler les modifications", tvValideAnnule},
    {"BTNRAFFRAICHIR", "Raffaichir l'écran", tvRaffraichir},
};

// The glyph in its two states: drawn, and greyed out as a disabled speed button shows it.
QIcon Glyphe(const QString& chNom) {
  InitialiserGlyphes();
  QSvgRenderer rendu(QStringLiteral(":/gestion/%1.svg").arg(chNom));
  // The SVG is rendered at 16×16 on a transparent background.
  QImage actif(16, 16, QImage::Format_ARGB32_Premultiplied);
  actif.fill(Qt::transparent);
  {
    QPainter p(&actif);
    rendu.render(&p);
  }
  // The disabled copy keeps each pixel's alpha but paints it mid-grey. Converting to
  // non-premultiplied first lets qRgba take the colour as given: a pixel of alpha 64 becomes
  // (128,128,128,64).
  QImage inactif = actif.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < inactif.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(inactif.scanLine(y));
    for (int x = 0; x < inactif.width(); ++x) {
      const int a = qAlpha(ligne[x]);
      ligne[x] = qRgba(128, 128, 128, a);
    }
  }
  QIcon icone;
  icone.addPixmap(QPixmap::fromImage(actif), QIcon::Normal);
  icone.addPixmap(QPixmap::fromImage(inactif), QIcon::Disabled);
  return icone;
}

// Lock conflicts and update conflicts count as locks; SurErreurEnregistrement passes this to the
// rules to decide whether a post is repeated.
bool EstVerrou(const EErreur& e) {
  const auto* b = dynamic_cast<const EErreurBase*>(&e);
  return b && (b->ContientCode(CodesErreurBase::ConflitVerrou) ||
               b->ContientCode(CodesErreurBase::MiseAJourConflit));
}

// Restores a flag when the step ends, however it ends.
class TRestaure {
 public:
  // Sets the flag at construction and puts the old value back in the destructor, also when an
  // exception leaves the scope.
  TRestaure(bool& b, bool bValeur) : FFlag(b), FAncien(b) { b = bValeur; }
  ~TRestaure() { FFlag = FAncien; }
  bool Ancien() const { return FAncien; }

 private:
  bool& FFlag;
  bool FAncien;
};

}  // namespace

TDBGestion2::TDBGestion2(QWidget* xParent) : QWidget(xParent) {
  resize(LargeurInitiale, HauteurBarre);
  setFixedHeight(HauteurBarre);
  for (int i = 0; i < NbBoutonsGestion; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(Definitions[i].Glyphe));
    b->setAutoRaise(true);
    // NoFocus keeps the keyboard focus on the data control being edited when a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(Glyphe(QString::fromLatin1(Definitions[i].Glyphe)));
    b->setToolTip(QString::fromUtf8(Definitions[i].Conseil));
    b->resize(TailleBouton, TailleBouton);
    // Every button stays disabled until a state is set.
    b->setEnabled(false);
    FBoutons[i] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { AppuieBouton(i); });
  }
  Disposer();
  // An application-wide filter lets eventFilter see Enter and Escape before the focused control of
  // this window.
  qApp->installEventFilter(this);
}

TDBGestion2::~TDBGestion2() {
  // The filter is removed and the dataset's own handlers are given back before the bar goes.
  qApp->removeEventFilter(this);
  Delier();
}

// ---------------------------------------------------------------------------------------
// Binding

void TDBGestion2::SetDataSet(TJeuDonnees* xJeu) {
  // The same dataset keeps its current binding.
  if (xJeu == FJeu) return;
  Delier();
  FJeu = xJeu;
  // A failure while reading the new dataset's state only beeps; the layout is still redone.
  try {
    if (FJeu) Lier();
    if (FJeu && FJeu->Active()) MajEtat();
    else SetEtat(teGrise);
  } catch (...) {
    Bip();
  }
  Disposer();
}

void TDBGestion2::Lier() {
  TJeuDonnees& j = *FJeu;
  // Copies the dataset's current handlers before replacing them, so the bar's handlers can chain
  // to them and Delier can restore them.
  FPropres = std::make_unique<TGestionnairesJeu>(TGestionnairesJeu{
      j.AfterScroll, j.AfterOpen, j.AfterClose, j.BeforeInsert, j.AfterInsert, j.BeforeEdit,
      j.AfterEdit, j.BeforePost, j.AfterPost, j.BeforeDelete, j.AfterDelete, j.BeforeCancel,
      j.AfterCancel, j.OnPostError, j.OnEditError, j.OnDeleteError});
  j.AfterScroll = [this](TJeuDonnees& d) { ApresDeplacement(d); };
  j.AfterOpen = [this](TJeuDonnees& d) { ApresOuverture(d); };
  j.AfterClose = [this](TJeuDonnees& d) { ApresFermeture(d); };
  j.BeforeInsert = [this](TJeuDonnees& d) { AvantInsertion(d); };
  j.AfterInsert = [this](TJeuDonnees& d) { ApresInsertion(d); };
  j.BeforeEdit = [this](TJeuDonnees& d) { AvantEdition(d); };
  j.AfterEdit = [this](TJeuDonnees& d) { ApresEdition(d); };
  j.BeforePost = [this](TJeuDonnees& d) { AvantEnregistrement(d); };
  j.AfterPost = [this](TJeuDonnees& d) { ApresEnregistrement(d); };
  j.BeforeDelete = [this](TJeuDonnees& d) { AvantEffacement(d); };
  j.AfterDelete = [this](TJeuDonnees& d) { ApresEffacement(d); };
  j.BeforeCancel = [this](TJeuDonnees& d) { AvantAbandon(d); };
  j.AfterCancel = [this](TJeuDonnees& d) { ApresAbandon(d); };
  j.OnPostError = [this](TJeuDonnees& d, const EErreur& e, TActionErreur& a) { SurErreurEnregistrement(d, e, a); };
  j.OnEditError = [this](TJeuDonnees& d, const EErreur& e, TActionErreur& a) { SurErreurEdition(d, e, a); };
  j.OnDeleteError = [this](TJeuDonnees& d, const EErreur& e, TActionErreur& a) { SurErreurEffacement(d, e, a); };
  // If the dataset is destroyed first, OublierJeu drops it without writing to it.
  FLienDestruction = connect(FJeu, &QObject::destroyed, this, [this] { OublierJeu(); });
  // -1 means the row count is unknown; MajFleches fills it once every row is read.
  FNbLignes = -1;
}

void TDBGestion2::Delier() {
  disconnect(FLienDestruction);
  // Handlers are written back only when they were saved, so a bar that never bound leaves the
  // dataset untouched.
  if (FJeu && FPropres) {
    TJeuDonnees& j = *FJeu;
    const TGestionnairesJeu& p = *FPropres;
    j.AfterScroll = p.AfterScroll;
    j.AfterOpen = p.AfterOpen;
    j.AfterClose = p.AfterClose;
    j.BeforeInsert = p.BeforeInsert;
    j.AfterInsert = p.AfterInsert;
    j.BeforeEdit = p.BeforeEdit;
    j.AfterEdit = p.AfterEdit;
    j.BeforePost = p.BeforePost;
    j.AfterPost = p.AfterPost;
    j.BeforeDelete = p.BeforeDelete;
    j.AfterDelete = p.AfterDelete;
    j.BeforeCancel = p.BeforeCancel;
    j.AfterCancel = p.AfterCancel;
    j.OnPostError = p.OnPostError;
    j.OnEditError = p.OnEditError;
    j.OnDeleteError = p.OnDeleteError;
  }
  FPropres.reset();
  FJeu = nullptr;
}

void TDBGestion2::OublierJeu() {
  // The dataset is going away: its handlers die with it, nothing to put back.
  FPropres.reset();
  FJeu = nullptr;
  FSignet = 0;
  FLigneMemorisee = false;
  SetEtat(teGrise);
}

// ---------------------------------------------------------------------------------------
// Layout

int TDBGestion2::NbBoutonVisible() const {
  int n = 0;
  for (const auto& d : Definitions)
    if (FRegles.Touches().testFlag(d.Touche)) ++n;
  return n;
}

void TDBGestion2::Disposer() {
  const int n = NbBoutonVisible();
  // With no visible button there is nothing to place, and d would divide by zero.
  if (n == 0) return;
  // The gaps added after the arrows and after Dupliquer are taken from the width before dividing:
  // 8 with the arrows shown, 4 otherwise. For example, a width of 200 with 11 buttons gives d =
  // 192/11 ≈ 17.45.
  const double ecart = FRegles.Touches().testFlag(tvFleches) ? 8 : 4;
  const double d = (width() - ecart) / n;
  double x = 0;
  for (int i = 0; i < NbBoutonsGestion; ++i) {
    QToolButton* b = FBoutons[i];
    if (FRegles.Touches().testFlag(Definitions[i].Touche)) {
      const int gauche = int(std::lround(x));
      // Rounding both edges, not the width, keeps neighbours touching: x = 17.45 gives left 17 and
      // width lround(34.9) − 17 = 18.
      b->setGeometry(gauche, 0, int(std::lround(x + d)) - gauche, b->height());
      b->setVisible(true);
      x += d;
    } else {
      // Hidden buttons wait out of sight below the bar.
      b->move(b->x(), height());
      b->setVisible(false);
    }
    if (i == ibDernier && FRegles.Touches().testFlag(tvFleches)) x += 4;
    // The gap after Dupliquer depends on read-only mode, not on whether Dupliquer is shown.
    if (i == ibDupliquer && !LectureSeule()) x += 4;
  }
}

void TDBGestion2::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Height is pinned to HauteurBarre; Disposer runs on the resize event that has the right height.
  if (height() != HauteurBarre) {
    resize(width(), HauteurBarre);
    return;
  }
  Disposer();
}

// ---------------------------------------------------------------------------------------
// States

bool TDBGestion2::EnModification() const { return FJeu && FJeu->Active() && FJeu->EnEdition(); }

TEtatDonnees TDBGestion2::EtatDonnees() const {
  TEtatDonnees d;
  // A default TEtatDonnees describes an absent or closed dataset.
  if (!FJeu || !FJeu->Active()) return d;
  d.bActif = true;
  d.bInsertion = FJeu->State() == TEtatJeu::dsInsert;
  d.bEdition = FJeu->State() == TEtatJeu::dsEdit;
  d.bVide = FJeu->IsEmpty();
  d.bDebut = FJeu->Bof();
  d.bFin = FJeu->Eof();
  return d;
}

// TReglesGestion chooses the state to apply from the one requested and the dataset's flags.
TTypeEtat TDBGestion2::EtatEffectif(TTypeEtat etat) const { return TReglesGestion::EtatEffectif(etat, EtatDonnees()); }

void TDBGestion2::SetEtat(TTypeEtat v) {
  // While silent, only the requested state is stored; SetPasGestionInterne(false) replays it
  // through SetEtat.
  if (FPasGestion) {
    FEtat = v;
    return;
  }
  const TTypeEtat s = EtatEffectif(v);
  // A greyed bar keeps its buttons disabled but still records the state, so SetGrise(false) can
  // restore it.
  if (!FGrise) ActiverBoutons(s);
  FEtat = s;
  MajFleches();
  if (OnChangeEtat) OnChangeEtat(this);
}

void TDBGestion2::ActiverBoutons(TTypeEtat s) {
  // An edit starting counts as the window's latest opening.
  if (!LectureSeule() && (s == teModif || s == teAjout))
    if (TFormBase* f = FormeProprietaire()) f->SetTickOuverture(TickMaintenant());
  // Only the buttons from ibAjouter on are set here; the four arrows belong to MajFleches.
  const std::array<bool, NbBoutonsGestion> actifs = FRegles.BoutonsActifs(s);
  for (int i = ibAjouter; i < NbBoutonsGestion; ++i) FBoutons[i]->setEnabled(actifs[i]);
}

void TDBGestion2::MajEtat() {
  const TTypeEtat s = TReglesGestion::EtatDuJeu(EtatDonnees());
  // Applied only when it differs, so OnChangeEtat is not raised at every scroll.
  if (s != FEtat) SetEtat(s);
}

void TDBGestion2::MajFleches() {
  if (FGrise) return;
  const auto [premier, dernier] = TReglesGestion::Fleches(EtatDonnees(), FEtat, FTousGriserSiModif);
  // The count is taken only once every row is read; until then the tooltip shows no count.
  if (FJeu && FJeu->Active() && FJeu->ToutLu()) FNbLignes = FJeu->RecordCount();
  FBoutons[ibPremier]->setEnabled(premier);
  FBoutons[ibPrecedent]->setEnabled(premier);
  FBoutons[ibSuivant]->setEnabled(dernier);
  FBoutons[ibDernier]->setEnabled(dernier);
  const QString conseil = QString::fromUtf8(Definitions[ibDernier].Conseil);
  // With 42 rows read, the Dernier tooltip gets a second line giving 42; with 0 or an unknown
  // count only the hint shows.
  FBoutons[ibDernier]->setToolTip(FNbLignes >= 1 ? conseil + QStringLiteral("\r\nNb de fiches : %1").arg(FNbLignes)
                                                 : conseil);
}

// ---------------------------------------------------------------------------------------
// Rights and visibility

void TDBGestion2::AppliquerDroits() {
  // Rights change both which buttons show and which are enabled: layout first, then the current
  // state again.
  Disposer();
  SetEtat(FEtat);
}

void TDBGestion2::SetActionsPossibles(TActionsPossibles a) {
  if (a == FRegles.Actions()) return;
  FRegles.SetActionsPossibles(a);
  AppliquerDroits();
}

void TDBGestion2::SetTouchesVisibles(TTouchesVisibles t) {
  if (t == FRegles.Touches()) return;
  FRegles.SetTouchesVisibles(t);
  AppliquerDroits();
}

void TDBGestion2::SetAjoutPossible(bool b) {
  FRegles.SetAjoutPossible(b);
  AppliquerDroits();
}

void TDBGestion2::SetModifPossible(bool b) {
  FRegles.SetModifPossible(b);
  AppliquerDroits();
}

void TDBGestion2::SetSupprPossible(bool b) {
  FRegles.SetSupprPossible(b);
  AppliquerDroits();
}

void TDBGestion2::SetDuplicationPossible(bool b) {
  FRegles.ChangerTouches(tvDuplication, b);
  AppliquerDroits();
}

void TDBGestion2::SetAvecFleches(bool b) {
  FRegles.ChangerTouches(tvFleches, b);
  AppliquerDroits();
}

void TDBGestion2::SetAvecValideAnnule(bool b) {
  FRegles.ChangerTouches(tvValideAnnule, b);
  AppliquerDroits();
}

void TDBGestion2::SetAvecToucheModif(bool b) {
  FRegles.ChangerTouches(tvModification, b);
  AppliquerDroits();
}

void TDBGestion2::SetLectureSeule(bool b) {
  // Stops when FRegles does not take the change; it is told whether an edit is under way.
  if (!FRegles.SetLectureSeule(b, EnModification())) return;
  Disposer();
  // The dataset is reloaded, so the buttons and the row follow the new mode.
  Rafraichir(false);
  if (SurLectureSeule) SurLectureSeule(this, b);
}

void TDBGestion2::SetGrise(bool b) {
  FGrise = b;
  if (b) {
    // Greying disables every button, arrows included; ungreying reapplies the stored state, which
    // also redoes the arrows.
    for (QToolButton* bt : FBoutons) bt->setEnabled(false);
  } else {
    SetEtat(FEtat);
  }
}

void TDBGestion2::SetPasGestion(bool b) {
  // The controls are disabled only when silent mode is entered; leaving it enables them through
  // every nesting level, whoever disabled them.
  if (FJeu && b && !FPasGestion) FJeu->DisableControls();
  if (FJeu && !b)
    while (FJeu->ControlsDisabled()) FJeu->EnableControls();
  SetPasGestionInterne(b);
}

void TDBGestion2::SetPasGestionInterne(bool b) {
  const bool bAvant = FPasGestion;
  FPasGestion = b;
  // Leaving silent mode replays the state that SetEtat only stored meanwhile.
  if (bAvant && !b) SetEtat(FEtat);
}

// ---------------------------------------------------------------------------------------
// Buttons

void TDBGestion2::ClickBouton(int iIndex) {
  // daBouton tells the dataset notifications that the change came from the bar; AvantEdition
  // passes this to RefusModificationAuto.
  FDerniereAction = daBouton;
  FDerniereErreur = teAucune;
  try {
    switch (iIndex) {
      case ibPremier: Premier(); break;
      case ibPrecedent: Precedent(); break;
      case ibSuivant: Suivant(); break;
      case ibDernier: Dernier(); break;
      case ibAjouter: Ajouter(); break;
      case ibSupprimer: Supprimer(); break;
      case ibModifier: Modifier(); break;
      case ibDupliquer: Dupliquer(); break;
      case ibValider: Valider(); break;
      case ibAnnuler: Annuler(); break;
      case ibRaffraichir: ClickRaffraichir(); break;
      default: break;
    }
  } catch (const EAbandon&) {
    FDerniereAction = daAucune;
    throw;
  } catch (...) {
    // Any other failure beeps first; each exit resets the action before the exception goes on to
    // AppuieBouton.
    FDerniereAction = daAucune;
    Bip();
    throw;
  }
  FDerniereAction = daAucune;
}

void TDBGestion2::AppuieBouton(int iIndex) {
  try {
    // The top of a click and of Enter or Escape: refusals end silently, EErreur shows its message,
    // and anything else propagates.
    ClickBouton(iIndex);
  } catch (const EAbandon&) {
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
  }
}

void TDBGestion2::Premier() {
  FDerniereAction = daBouton;
  // Arrows move the dataset only when FFlechesActives is set; the click event still runs, so a
  // screen can move the dataset itself.
  if (FFlechesActives && FJeu) FJeu->First();
  if (!FPasGestion && OnClickPremier) OnClickPremier(this);
}

void TDBGestion2::Precedent() {
  FDerniereAction = daBouton;
  if (FFlechesActives && FJeu) FJeu->Prior();
  if (!FPasGestion && OnClickPrecedent) OnClickPrecedent(this);
}

void TDBGestion2::Suivant() {
  FDerniereAction = daBouton;
  if (FFlechesActives && FJeu) FJeu->Next();
  if (!FPasGestion && OnClickSuivant) OnClickSuivant(this);
}

void TDBGestion2::Dernier() {
  FDerniereAction = daBouton;
  if (FFlechesActives && FJeu) FJeu->Last();
  if (!FPasGestion && OnClickDernier) OnClickDernier(this);
}

bool TDBGestion2::Demander(const TEvtResultat& evt) {
  // The answer starts true, so an unset event consents.
  bool bResult = true;
  if (evt) evt(this, bResult);
  return bResult;
}

void TDBGestion2::Ajouter() {
  FDerniereAction = daBouton;
  // A plain add clears any pending duplication request.
  FRegles.DemandeDuplication(false);
  // While already inserting, a second Insert is not started.
  if (!FJeu || FJeu->State() == TEtatJeu::dsInsert) return;
  if (!Demander(AvantClickAjout)) return;
  // With FVue set the bar does not touch the dataset: the screen's events perform the add.
  if (!FVue) {
    // Insert errors are shown with the edit title and may be retried.
    AvecReprise([this] { FJeu->Insert(); }, teEdit);
    return;
  }
  if (Demander(AvantAjout) && AvantModifOuAjout) {
    bool b = true;
    AvantModifOuAjout(this, b);
  }
}

void TDBGestion2::Supprimer() {
  FDerniereAction = daBouton;
  if (FJeu && !FVue) {
    AvecReprise([this] { FJeu->Delete(); }, teDelete);
  } else if (AvantSuppression) {
    bool b = true;
    AvantSuppression(this, b);
  }
  // Back to browsing, even when the delete failed or was refused.
  if (FEtat != teDeplacement) SetEtat(teDeplacement);
}

void TDBGestion2::Modifier() {
  FRegles.DemandeDuplication(false);
  FDerniereAction = daBouton;
  // An edit already under way is left as it is.
  if (!FJeu || FJeu->EnEdition()) return;
  if (!FVue) {
    // An empty dataset has nothing to modify: the bar starts an insert instead.
    if (FJeu->IsEmpty()) AvecReprise([this] { FJeu->Insert(); }, teEdit);
    else AvecReprise([this] { FJeu->Edit(); }, teEdit);
    return;
  }
  // With FVue, the screen's add veto is asked for an empty dataset and its modify veto otherwise.
  const bool bResult = Demander(FJeu->IsEmpty() ? AvantAjout : AvantModif);
  if (bResult && AvantModifOuAjout) {
    bool b = true;
    AvantModifOuAjout(this, b);
  }
}

void TDBGestion2::Dupliquer() {
  FDerniereAction = daBouton;
  if (!FJeu || !Demander(AvantClickAjout)) return;
  if (FJeu->EnEdition()) return;
  // Duplication is requested only when there is a row to copy; on an empty dataset it becomes a
  // plain insert.
  FRegles.DemandeDuplication(!FJeu->IsEmpty());
  try {
    AvecReprise([this] { FJeu->Insert(); }, teEdit);
  } catch (...) {
    // Cleared when the insert throws or ends without an edit, so a later plain add copies no
    // fields.
    FRegles.DemandeDuplication(false);
    throw;
  }
  if (!FJeu->EnEdition()) FRegles.DemandeDuplication(false);
}

void TDBGestion2::Valider() {
  FDerniereAction = daBouton;
  FDerniereErreur = teAucune;
  AvecReprise([this] {
    if (EnModification()) FJeu->Post();
    // A failed post leaves FDerniereErreur set by the error handlers, so the bar stays in its edit
    // state.
    if (FDerniereErreur == teAucune && FEtat != teDeplacement) SetEtat(teDeplacement);
  }, tePost);
}

void TDBGestion2::Annuler() {
  FDerniereAction = daBouton;
  FDerniereErreur = teAucune;
  AvecReprise([this] {
    if (FJeu) FJeu->Cancel();
    if (FDerniereErreur == teAucune && FEtat != teDeplacement) SetEtat(teDeplacement);
  }, teAutreCas);
}

// Runs a step until it succeeds, is refused, or the user declines to retry. Each EErreur sets
// FDerniereErreur, asks BoiteErreur and beeps; a retry clears the error and loops. Any other
// exception ends the step with the error recorded, without a message.
void TDBGestion2::AvecReprise(const std::function<void()>& etape, TErreur xErreur) {
  for (;;) {
    try {
      etape();
      return;
    } catch (const EAbandon&) {
      // A refusal, or an error the dataset's error handler already reported.
      return;
    } catch (const EErreur& e) {
      FDerniereErreur = teAutreCas;
      const bool bReessayer = BoiteErreur(e, xErreur);
      Bip();
      if (!bReessayer) return;
      FDerniereErreur = teAucune;
    } catch (...) {
      FDerniereErreur = teAutreCas;
      return;
    }
  }
}

void TDBGestion2::ClickRaffraichir() {
  FDerniereErreur = teAucune;
  QWidget* fenetre = window();
  // The busy cursor is removed on both exits; OnClickRaffaichir runs only after a reload that did
  // not throw.
  fenetre->setCursor(Qt::BusyCursor);
  try {
    Rafraichir(false);
  } catch (...) {
    fenetre->unsetCursor();
    throw;
  }
  if (OnClickRaffaichir) OnClickRaffaichir(this);
  fenetre->unsetCursor();
}

// ---------------------------------------------------------------------------------------
// Dataset notifications

void TDBGestion2::AppelerPropre(const TJeuDonnees::TNotif& n) {
  // Chains to the handler the dataset had before binding, when it had one.
  if (n && FJeu) n(*FJeu);
}

void TDBGestion2::Refuser(const QString& chRefus) {
  if (!chRefus.isEmpty()) MessageBip(chRefus);
  // EAbandon ends the dataset operation; AvecReprise and AppuieBouton take it as a refusal, not as
  // an error.
  throw EAbandon();
}

void TDBGestion2::RefuserSi(const std::optional<QString>& refus) {
  if (refus) Refuser(*refus);
}

void TDBGestion2::DerniereActionAuto() {
  // A change the bar started keeps daBouton; any other change is marked automatic.
  if (FDerniereAction != daBouton) FDerniereAction = daAuto;
}

void TDBGestion2::ApresDeplacement(TJeuDonnees&) {
  // FAucuneGestion turns off every notification handler here.
  if (FAucuneGestion) return;
  if (!FPasGestion) {
    MajEtat();
    MajFleches();
    if (FPropres) AppelerPropre(FPropres->AfterScroll);
    if (OnChangeElement) OnChangeElement(this);
  }
  // Reset even when silent, so the next change is not taken for a button's.
  FDerniereAction = daAucune;
}

void TDBGestion2::ApresOuverture(TJeuDonnees&) {
  if (FAucuneGestion) return;
  // A reopened dataset has an unknown row count again.
  FNbLignes = -1;
  if (FPasGestion) return;
  SetEtat(teDeplacement);
  if (FPropres) AppelerPropre(FPropres->AfterOpen);
}

void TDBGestion2::ApresFermeture(TJeuDonnees&) {
  if (FAucuneGestion) return;
  FNbLignes = -1;
  // A close done with controls disabled, as in the reloads here, leaves the state to whoever
  // disabled them.
  if (FJeu && FJeu->ControlsDisabled()) return;
  SetEtat(teGrise);
  if (!FPasGestion && FPropres) AppelerPropre(FPropres->AfterClose);
}

void TDBGestion2::AvantInsertion(TJeuDonnees& jeu) {
  if (FAucuneGestion) return;
  // Vetoes run in order: the rules, then the screen's add and add-or-modify events. A refusal
  // throws EAbandon before the insert starts.
  RefuserSi(FRegles.RefusInsertion());
  // The current row is saved so that a cancel or a reload can come back to it.
  MemoriserLigne();
  // Kept so that a cancelled insert into an empty dataset reloads it (ApresAbandon).
  FVideAuDebut = jeu.IsEmpty();
  DerniereActionAuto();
  FRegles.DebutInsertion();
  FDerniereErreur = teAucune;
  // Fields to copy are read from the current row before the insert leaves it.
  if (FRegles.DuplicationEnCours() && MemoChampsDuplication) MemoChampsDuplication(this);
  if (!FPasGestion) {
    bool bResult = Demander(AvantAjout);
    if (bResult) bResult = Demander(AvantModifOuAjout);
    if (!bResult) Refuser();
    if (FPropres) AppelerPropre(FPropres->BeforeInsert);
  }
  // FDernierEtat tells Rafraichir that an add or a modify took place.
  FDernierEtat = teAjout;
}

void TDBGestion2::ApresInsertion(TJeuDonnees& jeu) {
  // An insert whose start failed leaves FDerniereErreur set and skips all of this.
  if (FAucuneGestion || FDerniereErreur != teAucune) return;
  if (FRegles.DuplicationEnCours() && RestaureChampsDuplication) RestaureChampsDuplication(this);
  // Required fields still null after the copy get an empty or zero value.
  RemplirRequis();
  if (!FPasGestion) {
    SetEtat(teAjout);
    // The same notification raises the duplicate event or the add event, depending on the pending
    // request.
    const TEvt& evt = FRegles.DuplicationEnCours() ? OnClickDupliquer : OnClickAjouter;
    if (evt) evt(this);
    // The original AfterInsert runs only if no event above ended the insert.
    if (jeu.State() == TEtatJeu::dsInsert && FPropres) AppelerPropre(FPropres->AfterInsert);
  }
  FDerniereAction = daAucune;
}

void TDBGestion2::AvantEdition(TJeuDonnees& jeu) {
  if (FAucuneGestion) return;
  RefuserSi(FRegles.RefusEdition());
  MemoriserLigne();
  FVideAuDebut = jeu.IsEmpty();
  DerniereActionAuto();
  FRegles.DebutModification();
  FDerniereErreur = teAucune;
  if (FPasGestion) return;
  // Whether the edit came from a button, together with ModifAutoEffectif, lets TReglesGestion
  // refuse an edit started some other way.
  RefuserSi(TReglesGestion::RefusModificationAuto(FDerniereAction == daBouton, ModifAutoEffectif()));
  bool bResult = Demander(AvantModif);
  if (bResult) bResult = Demander(AvantModifOuAjout);
  if (!bResult) Refuser();
  if (FPropres) AppelerPropre(FPropres->BeforeEdit);
  FDernierEtat = teModif;
}

void TDBGestion2::ApresEdition(TJeuDonnees&) {
  if (FAucuneGestion || FDerniereErreur != teAucune) return;
  if (!FPasGestion) {
    SetEtat(teModif);
    if (OnClickModifier) OnClickModifier(this);
    if (FPropres) AppelerPropre(FPropres->AfterEdit);
  }
  FDerniereAction = daAucune;
}

void TDBGestion2::AvantEffacement(TJeuDonnees&) {
  if (FAucuneGestion) return;
  RefuserSi(FRegles.RefusEffacement());
  DerniereActionAuto();
  FDerniereErreur = teAucune;
  if (!FPasGestion) {
    if (!Demander(AvantSuppression)) Refuser();
    if (FPropres) AppelerPropre(FPropres->BeforeDelete);
  }
  FDernierEtat = teSuppression;
}

void TDBGestion2::ApresEffacement(TJeuDonnees&) {
  if (FAucuneGestion || FDerniereErreur != teAucune) return;
  if (!FPasGestion) {
    // When FAppliquer is set, the delete is applied and committed before the screen's event; a
    // failure throws out of the notification.
    AppliqueMAJ(taDelete);
    if (OnClickSupprimer) OnClickSupprimer(this);
    if (FPropres) AppelerPropre(FPropres->AfterDelete);
    SetEtat(teDeplacement);
  }
  FDerniereAction = daAucune;
}

void TDBGestion2::AvantEnregistrement(TJeuDonnees&) {
  if (FAucuneGestion) return;
  // A post retried after a lock is not checked a second time.
  if (!FRegles.ControlesPost()) return;
  DerniereActionAuto();
  FRegles.DebutPost();
  FDerniereErreur = teAucune;
  if (FPasGestion) return;
  // The screen's validation veto runs before the original BeforePost.
  if (!Demander(AvantValidation)) Refuser();
  if (FPropres) AppelerPropre(FPropres->BeforePost);
}

void TDBGestion2::ApresEnregistrement(TJeuDonnees& jeu) {
  if (FAucuneGestion) return;
  // Applied even when silent and before the state changes; if it fails, the exception leaves with
  // the row back in edit (AppliqueMAJ).
  AppliqueMAJ(taPost);
  if (!FPasGestion) {
    if (OnClickValider) OnClickValider(this);
    if (FPropres) AppelerPropre(FPropres->AfterPost);
    SetEtat(teDeplacement);
    FRegles.FinPost();
    FRegles.FinEdition();
    // With FRaffraichirApresPost set, every post ends with a reload that comes back to the row.
    if (FRaffraichirApresPost && jeu.Active()) Rafraichir(false);
  }
  FDerniereAction = daAucune;
}

void TDBGestion2::AvantAbandon(TJeuDonnees&) {
  if (FAucuneGestion || FPasGestion) return;
  DerniereActionAuto();
  if (Demander(AvantAnnulation)) {
    if (FPropres) AppelerPropre(FPropres->BeforeCancel);
  } else {
    Refuser();
  }
}

void TDBGestion2::ApresAbandon(TJeuDonnees&) {
  if (FAucuneGestion) return;
  if (!FPasGestion) {
    // On cancel, AppliqueMAJ drops the cached updates and reloads.
    AppliqueMAJ(taCancel);
    if (OnClickAnnuler) OnClickAnnuler(this);
    if (FPropres) AppelerPropre(FPropres->AfterCancel);
    // An insert cancelled in an empty dataset leaves nothing to show: reload it.
    if (FVideAuDebut) Rafraichir(false);
    else SetEtat(teDeplacement);
    FRegles.FinEdition();
  }
  FDerniereAction = daAucune;
  // The saved row is forgotten last, since AppliqueMAJ and Rafraichir above may still use it.
  OublierLigne();
}

void TDBGestion2::RemplirRequis() {
  if (!FJeu) return;
  for (int i = 0; i < FJeu->FieldCount(); ++i) {
    TChamp& f = FJeu->Fields(i);
    // Only writable stored fields that are required and still null are filled.
    if (!f.Required() || f.ReadOnly() || f.Calculated() || f.Lookup() || !f.IsNull()) continue;
    // Strings and memos get an empty text, blobs an empty byte array, dates and times 0, booleans
    // false, and numbers 0.
    switch (f.DataType()) {
      case TTypeChamp::ftString:
      case TTypeChamp::ftFixedChar:
      case TTypeChamp::ftMemo:
        f.SetAsString(QString());
        break;
      case TTypeChamp::ftBlob:
        f.SetValue(QByteArray(""));
        break;
      case TTypeChamp::ftDate:
      case TTypeChamp::ftTime:
      case TTypeChamp::ftDateTime:
        f.SetAsDateTime(0);
        break;
      case TTypeChamp::ftBoolean:
        f.SetAsBoolean(false);
        break;
      case TTypeChamp::ftSmallint:
      case TTypeChamp::ftInteger:
      case TTypeChamp::ftLargeint:
      case TTypeChamp::ftFloat:
      case TTypeChamp::ftBCD:
        f.SetAsInteger(0);
        break;
      case TTypeChamp::ftUnknown:
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Errors

QString TDBGestion2::TexteErreur(const EErreur& e, TErreur xErreur) {
  // Builds the retry question: a title chosen by the failing action, then the database's message,
  // which a plain sentence replaces for duplicate index or primary-key errors.
  QString chTitre;
  switch (xErreur) {
    case tePost: chTitre = QStringLiteral("L'enregistrement à échoué."); break;
    case teEdit: chTitre = QStringLiteral("Tentative de modification ou d'insertion impossible."); break;
    case teDelete: chTitre = QStringLiteral("La suppression a échoué."); break;
    default: chTitre = QStringLiteral("Erreur durant l'accès à la base de donnée."); break;
  }
  const QString chFormat =
      QStringLiteral("Erreur renvoyée par la base de donnée :\n\r%1\n\r\n\rVoulez-vous rééssayer ?");
  if (const auto* b = dynamic_cast<const EErreurBase*>(&e)) {
    QString chDetail = b->Message();
    if (b->ContientCode(CodesErreurBase::IndexEnDouble))
      chDetail = QStringLiteral("Tentative d'insertion d'un enregistrement en double (index)");
    else if (b->ContientCode(CodesErreurBase::CleEnDouble))
      chDetail = QStringLiteral("Tentative d'insertion d'un enregistrement en double (clé primaire)");
    // Database errors get a line break between title and text; other errors follow the title
    // directly.
    return chTitre + QStringLiteral("\r\n") + chFormat.arg(chDetail);
  }
  return chTitre + chFormat.arg(e.Message());
}

bool TDBGestion2::BoiteErreur(const EErreur& e, TErreur xErreur) {
  // A screen handler replaces the dialog and answers retry itself; its answer starts at no retry.
  if (SurMessageErreur) {
    bool bReessayer = false;
    SurMessageErreur(e, xErreur, bReessayer);
    return bReessayer;
  }
  return DemandeReprise(e, xErreur);
}

bool TDBGestion2::DemandeReprise(const EErreur& e, TErreur xErreur) {
  return MsgErreurOuiNon(TexteErreur(e, xErreur));
}

void TDBGestion2::SurErreurEnregistrement(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action) {
  if (FAucuneGestion) return;
  // The dataset's own error handler takes precedence and chooses the action; the rules are still
  // told the post ended.
  if (FPropres && FPropres->OnPostError) {
    FPropres->OnPostError(jeu, e, action);
    FRegles.FinPost();
    return;
  }
  FDerniereErreur = tePost;
  // Abort is the default answer.
  action = TActionErreur::daAbort;
  // A lock or update conflict may be retried through SurRepeterPost without asking, when the rules
  // allow it; the error is then cleared.
  if (FRegles.ReprendrePost(EstVerrou(e), FRepeterPost, bool(SurRepeterPost))) {
    SurRepeterPost(this);
    FDerniereErreur = teAucune;
    action = TActionErreur::daRetry;
    return;
  }
  ReponseBoiteErreur(e, tePost, action);
}

void TDBGestion2::SurErreurEdition(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action) {
  if (FAucuneGestion) return;
  if (FPropres && FPropres->OnEditError) {
    FPropres->OnEditError(jeu, e, action);
    return;
  }
  ReponseBoiteErreur(e, teEdit, action);
}

void TDBGestion2::SurErreurEffacement(TJeuDonnees& jeu, const EErreur& e, TActionErreur& action) {
  if (FAucuneGestion) return;
  if (FPropres && FPropres->OnDeleteError) {
    FPropres->OnDeleteError(jeu, e, action);
    return;
  }
  ReponseBoiteErreur(e, teDelete, action);
}

void TDBGestion2::ReponseBoiteErreur(const EErreur& e, TErreur xErreur, TActionErreur& action) {
  // The error stays the last one unless the user retries.
  FDerniereErreur = xErreur;
  action = TActionErreur::daAbort;
  if (BoiteErreur(e, xErreur)) {
    FDerniereErreur = teAucune;
    action = TActionErreur::daRetry;
  }
}

// ---------------------------------------------------------------------------------------
// Applying, reloading, finding the row again

void TDBGestion2::AppliqueMAJ(TTypeAppliquer xType) {
  // Nothing is applied unless FAppliquer is set.
  if (!FAppliquer || !FJeu) return;
  TTransaction* t = FJeu->Transaction();
  if (xType == taCancel) {
    // The row is saved before the reload when no insert or edit saved it.
    if (!FLigneMemorisee) MemoriserLigne();
    FJeu->CancelUpdates();
    Recharger(true);
    return;
  }
  try {
    // The screen's own writes before the commit belong to the same change: a failure there
    // undoes it all.
    if (AvantMAJ) AvantMAJ(this, xType);
    // Cached updates are sent first, then the transaction is committed and kept open.
    if (FJeu->CachedUpdates()) FJeu->ApplyUpdates();
    if (t && t->InTransaction()) t->CommitRetaining();
  } catch (...) {
    try {
      // A rollback failure is swallowed, so the exception rethrown is the first one.
      if (t && t->InTransaction()) t->RollbackRetaining();
    } catch (...) {
    }
    // The user's values are still in the row, and the rollback undid their write: back in
    // the state they were typed in, so that a retry writes them the same way. An insert
    // posted again as an update would find no row and the new record would be lost.
    if (xType == taPost && FJeu->Active() && !FJeu->EnEdition()) {
      const bool bAncien = FPasGestion;
      // Silent, so re-entering the edit runs neither the screen's vetoes nor its events.
      FPasGestion = true;
      try {
        if (FRegles.ModeInsertion()) FJeu->ReprendInsertion();
        else FJeu->Edit();
      } catch (...) {
      }
      FPasGestion = bAncien;
      // The state is set directly, without EtatEffectif or OnChangeEtat, and only the buttons
      // follow it.
      FEtat = FRegles.ModeInsertion() ? teAjout : teModif;
      ActiverBoutons(FEtat);
      MajFleches();
    }
    // The failure still propagates out of the notification.
    throw;
  }
  if (ApresMAJ) ApresMAJ(this, xType);
}

void TDBGestion2::Recharger(bool bCommit) {
  // Close and open run silent with controls disabled; each failure only beeps, so the other step
  // is still tried.
  const bool bAncien = FPasGestion;
  FPasGestion = true;
  FJeu->DisableControls();
  try {
    try {
      FJeu->Close();
    } catch (const EErreur&) {
      Bip();
    }
    try {
      TTransaction* t = FJeu->Transaction();
      if (bCommit && t && t->InTransaction()) t->CommitRetaining();
      FJeu->Open();
    } catch (const EErreur&) {
      Bip();
    }
  } catch (...) {
    FPasGestion = bAncien;
    FJeu->EnableControls();
    throw;
  }
  FPasGestion = bAncien;
  FJeu->EnableControls();
  // Comes back to the saved row with the earlier silent setting.
  RetourLigne(bAncien);
}

void TDBGestion2::MemoriserLigne() {
  if (!FJeu || !FJeu->Active()) return;
  OublierLigne();
  // The key is the first field: its text for a key search, its value otherwise. Bookmark and row
  // number are kept only without a key search.
  if (FJeu->FieldCount() > 0 && !FJeu->IsEmpty())
    FCleMemo = FCleRecherche ? QVariant(FJeu->Fields(0).AsString()) : FJeu->Fields(0).Value();
  if (!FCleRecherche) {
    FSignet = FJeu->Bookmark();
    FRecNoMemo = FJeu->RecNo();
  }
  FLigneMemorisee = true;
}

void TDBGestion2::OublierLigne() {
  FSignet = 0;
  FRecNoMemo = 0;
  FCleMemo = QVariant();
  FLigneMemorisee = false;
}

// Looks for the saved row. With a key search it matches the first field's text without case;
// otherwise it tries the bookmark, then the first field's value, then the row number. With an
// invalid bookmark, a key not found and FRecNoMemo 5, it moves to row 5; a saved row number of 1
// is not used.
void TDBGestion2::RetourLigne(bool bPasGestionAvant) {
  FPasGestion = true;
  FRechercheEnCours = true;
  try {
    if (FJeu && FJeu->Active() && FLigneMemorisee && !FJeu->IsEmpty()) {
      bool bTrouve = false;
      if (FCleRecherche) {
        if (FCleMemo.isValid()) {
          TOptionsLocate o;
          o.bSansCasse = true;
          bTrouve = FJeu->Locate(FJeu->Fields(0).FieldName(), FCleMemo, o);
        }
      } else if (FSignet != 0 && FJeu->BookmarkValid(FSignet)) {
        FJeu->GotoBookmark(FSignet);
        bTrouve = true;
      } else if (FCleMemo.isValid() && !FCleMemo.isNull()) {
        // A row added since the last reading has no bookmark in the new one: its first field
        // (the key on every screen) finds it.
        bTrouve = FJeu->Locate(FJeu->Fields(0).FieldName(), FCleMemo);
      }
      if (!bTrouve && !FCleRecherche && FRecNoMemo > 1) {
        FJeu->SetRecNo(FRecNoMemo);
        bTrouve = true;
      }
      // Only a key search keeps its saved key for the next reload.
      if (!FCleRecherche) OublierLigne();
      if (bTrouve && RecalageGrilleActif) RecaleGrille();
    }
  } catch (...) {
    FRechercheEnCours = false;
    FPasGestion = bPasGestionAvant;
    throw;
  }
  FRechercheEnCours = false;
  FPasGestion = bPasGestionAvant;
  // Raised after silent mode ends, so the screen's events see the row found.
  if (FJeu) ApresDeplacement(*FJeu);
}

void TDBGestion2::Rafraichir(bool bTestFiltre) {
  if (!FJeu || !FJeu->Active()) {
    SetEtat(teGrise);
    return;
  }
  const bool bAncien = FPasGestion;
  FPasGestion = true;
  FJeu->DisableControls();
  try {
    MemoriserLigne();
    // After an add or modify, the screen's pre-refresh event is asked with true, the dataset
    // closed, then the event asked with false if it answered no. The dataset is reopened only if
    // the event left it closed.
    if (AvantRaffraichir && (FDernierEtat == teModif || FDernierEtat == teAjout)) {
      bool bResult = false;
      AvantRaffraichir(this, true, bResult);
      FJeu->Close();
      if (!bResult) AvantRaffraichir(this, false, bResult);
      if (!FJeu->Active()) FJeu->Open();
    } else {
      // Otherwise the event is asked only when a filter test is requested.
      if (AvantRaffraichir && bTestFiltre) {
        bool bResult = false;
        AvantRaffraichir(this, true, bResult);
      }
      FJeu->Close();
      FJeu->Open();
    }
  } catch (...) {
    FPasGestion = bAncien;
    if (FJeu) FJeu->EnableControls();
    throw;
  }
  FPasGestion = bAncien;
  FJeu->EnableControls();
  RetourLigne(bAncien);
  // Always ends in the browse state.
  SetEtat(teDeplacement);
}

// Finds, depth first, the first item view in this window whose model shows this dataset, and moves
// its current cell to the dataset's row, keeping the column: RecNo 3 selects model row 2.
void TDBGestion2::RecaleGrille() {
  QWidget* fenetre = window();
  QList<QWidget*> aVoir{fenetre};
  while (!aVoir.isEmpty()) {
    QWidget* w = aVoir.takeFirst();
    if (auto* vue = qobject_cast<QAbstractItemView*>(w)) {
      auto* modele = qobject_cast<TModeleJeu*>(vue->model());
      if (modele && modele->DataSet() == FJeu) {
        const int iColonne = qMax(0, vue->currentIndex().column());
        const QModelIndex idx = modele->index(FJeu->RecNo() - 1, iColonne);
        FJeu->DisableControls();
        vue->setCurrentIndex(idx);
        vue->scrollTo(idx);
        FJeu->EnableControls();
        return;
      }
    }
    // Depth first: the children of this widget come before its siblings.
    const QList<QWidget*> enfants = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = enfants.size() - 1; i >= 0; --i) aVoir.prepend(enfants[i]);
  }
}

// Runs AvantLocate and the locate in silent mode, then announces the row reached once through
// ApresDeplacement; it ends with FPasGestion false whatever it was before.
bool TDBGestion2::Recherche(const QString& chChamp, const QVariant& valeur, int iCode, TOptionsLocate options) {
  FRechercheEnCours = true;
  FPasGestion = true;
  bool bTrouve = false;
  try {
    if (AvantLocate) AvantLocate(this, iCode);
    if (!chChamp.isEmpty() && FJeu && FJeu->Active()) bTrouve = FJeu->Locate(chChamp, valeur, options);
  } catch (...) {
    FPasGestion = false;
    FRechercheEnCours = false;
    throw;
  }
  FPasGestion = false;
  FRechercheEnCours = false;
  if (FJeu) ApresDeplacement(*FJeu);
  return bTrouve;
}

TFormBase* TDBGestion2::FormeProprietaire() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFormBase*>(w)) return f;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Keyboard

bool TDBGestion2::eventFilter(QObject* o, QEvent* e) {
  // Only key presses on widgets count, and only while FToucheEntreeEchap is on.
  if (e->type() != QEvent::KeyPress || !FToucheEntreeEchap || !o->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(o);
  // Keys typed anywhere on this bar's window, before the control they are meant for (a key
  // the bar takes goes no further, so it is seen once).
  if (w->window() != window() || !isVisible() || !EnModification()) return false;
  const int iTouche = static_cast<QKeyEvent*>(e)->key();
  const bool bEntree = iTouche == Qt::Key_Return || iTouche == Qt::Key_Enter;
  // Multi-line text boxes keep Enter for their line breaks.
  if (bEntree && (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))) return false;
  if (!bEntree && iTouche != Qt::Key_Escape) return false;
  // Enter validates and Escape cancels the edit; the key is consumed either way.
  AppuieBouton(bEntree ? ibValider : ibAnnuler);
  return true;
}
