#include "forms/formbase.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <chrono>

#include "base/erreur.h"
#include "base/messages.h"
#include "controls/traduction.h"
#include "data/reglagesfenetres.h"
#include "fb/jeudonnees.h"
#include "forms/fenetres.h"

namespace {

// Live base forms in creation order: the data module hands events over in that order.
QList<TFormBase*>& FormesVivantes() {
  static QList<TFormBase*> liste;
  return liste;
}

}  // namespace

quint32 TickMaintenant() {
  using namespace std::chrono;
  return static_cast<quint32>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TFormBase::TFormBase(QWidget* xProprietaire) : QWidget(xProprietaire, Qt::Window) {
  FTickOuverture = TickMaintenant();
  FormesVivantes().append(this);
}

TFormBase::~TFormBase() {
  FormesVivantes().removeOne(this);
  if (FBoucleModale) FBoucleModale->exit(FModalResult == mrNone ? int(mrCancel) : FModalResult);
  // Freed by its owner rather than by its own release: the reference must not dangle.
  if (FEffaceVariable) FEffaceVariable();
}

void TFormBase::DiffuseEvenement(QObject* xEmetteur, const QString& chEvenement) {
  // A handler may close (and free) forms, its own included: walk a guarded copy.
  QList<QPointer<TFormBase>> formes;
  for (TFormBase* f : FormesVivantes()) formes.append(f);
  for (const QPointer<TFormBase>& f : formes)
    if (f && f->OnIBEventAlert) f->OnIBEventAlert(xEmetteur, chEvenement);
}

void TFormBase::TermineCreation() {
  if (FCreationTerminee) return;
  FCreationTerminee = true;
  RestaureEmplacement();
  FermeJeuxOuverts();
  Traduit();
}

bool TFormBase::EstRedimensionnable() const {
  // The position lock fixes the size only for as long as it holds: the form's own limits,
  // kept aside by the lock, say whether it is a sizeable form whose size is worth keeping.
  if (FTailleFigee) return FMinAvantVerrou != FMaxAvantVerrou;
  return minimumSize() != maximumSize();
}

void TFormBase::RestaureEmplacement() {
  try {
    if (EstRedimensionnable()) {
      // Taken first so that a stored size replaces it and a first opening is centred at it.
      if (minimumWidth() > 0 && minimumHeight() > 0) resize(minimumSize());
      LitPositionTaille(this);
    } else {
      LitPosition(this);
    }
  } catch (const EErreur&) {
    Bip();
  }
}

void TFormBase::FermeJeuxOuverts() {
  const QList<TJeuDonnees*> jeux = findChildren<TJeuDonnees*>();
  for (qsizetype i = jeux.size() - 1; i >= 0; --i)
    if (jeux[i]->Active()) jeux[i]->Close();
}

void TFormBase::Traduit() {
  if (Traduction().Actif()) Traduction().TraduireFiche(this);
}

void TFormBase::SauveEmplacement() {
  if (EstRedimensionnable())
    SauvePositionTaille(this);
  else
    SauvePosition(this);
}

void TFormBase::setVisible(bool bVisible) {
  if (bVisible && !FCreationTerminee) TermineCreation();
  // The lock fixes the size before the window system first sees the window: a window manager
  // decides on a first showing whether the frame gets a resize grip, and keeps it.
  if (bVisible && FVerrouillerPosition && !isVisible()) FigeTaille();
  QWidget::setVisible(bVisible);
}

void TFormBase::showEvent(QShowEvent* e) {
  FPasEncoreAffichee = false;
  FTickOuverture = TickMaintenant();
  QWidget::showEvent(e);
  if (FVerrouillerPosition) AppliqueVerrou();
  if (OnShow) EtapeProtegee(QStringLiteral("Show"), [this] { OnShow(this); });
}

bool TFormBase::CloseQuery() {
  bool bPeutFermer = true;
  if (OnCloseQuery) OnCloseQuery(this, bPeutFermer);
  return bPeutFermer;
}

void TFormBase::closeEvent(QCloseEvent* e) {
  // Back to the normal state first, so that the normal place and size are what is saved.
  if (isMaximized()) {
    // Some window systems give the normal geometry back later, or not at all.
    const QRect normale = normalGeometry();
    showNormal();
    if (normale.isValid() && geometry() != normale) setGeometry(normale);
  }
  if (!CloseQuery()) {
    e->ignore();
    return;
  }
  e->accept();
  SauveEmplacement();
  if (FBoucleModale && FModalResult == mrNone) FModalResult = mrCancel;
  if (FLibereALaFermeture) Libere();
}

void TFormBase::Libere() {
  if (FLiberationDemandee) return;
  FLiberationDemandee = true;
  // A form on its way out must not be handed out again by the next AfficheFiche.
  if (FEffaceVariable) {
    FEffaceVariable();
    FEffaceVariable = nullptr;
  }
  deleteLater();
}

void TFormBase::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    const quint32 maintenant = TickMaintenant();
    if (maintenant - FTickOuverture > AgeMaxTickOuverture)
      FTickOuverture = maintenant - AgeMaxTickOuverture;
    // The standard activation makes it now all the same.
    FTickOuverture = maintenant;
    QWidget::changeEvent(e);
    if (OnActivate) EtapeProtegee(QStringLiteral("Activate"), [this] { OnActivate(this); });
    return;
  }
  QWidget::changeEvent(e);
}

void TFormBase::SetVerrouillerPosition(bool b) {
  if (b == FVerrouillerPosition) return;
  FVerrouillerPosition = b;
  if (b) {
    if (!FPasEncoreAffichee) AppliqueVerrou();
  } else if (FTailleFigee) {
    FVerrouPose = false;
    FTailleFigee = false;
    setMinimumSize(FMinAvantVerrou);
    setMaximumSize(FMaxAvantVerrou);
  }
}

void TFormBase::FigeTaille() {
  if (FTailleFigee) return;
  FTailleFigee = true;
  FMinAvantVerrou = minimumSize();
  FMaxAvantVerrou = maximumSize();
  setFixedSize(size());
}

void TFormBase::AppliqueVerrou() {
  if (FVerrouPose) return;
  FigeTaille();
  FVerrouPose = true;
  // Taken once shown: before, the window system has not said where the frame goes.
  FPositionVerrouillee = pos();
}

void TFormBase::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (FVerrouPose && pos() != FPositionVerrouillee) move(FPositionVerrouillee);
}

void TFormBase::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (FBoucleModale) FBoucleModale->exit(FModalResult);
}

void TFormBase::keyPressEvent(QKeyEvent* e) {
  // Escape closes a modally shown form with mrCancel, and Enter presses its default
  // button, as in a dialog box. Enter typed in a single-line field reaches here too: the
  // field lets it through.
  if (FBoucleModale && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    SetModalResult(mrCancel);
    return;
  }
  const bool bEntree = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (FBoucleModale && bEntree && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (QPushButton* b = BoutonParDefaut()) {
      b->click();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

QPushButton* TFormBase::BoutonParDefaut() const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible() && b->isEnabled()) return b;
  return nullptr;
}

void TFormBase::SetModalResult(int i) {
  FModalResult = i;
  if (FBoucleModale && i != mrNone) close();
}

int TFormBase::AfficheModale() {
  if (FBoucleModale) throw EErreur(QStringLiteral("La fenêtre est déjà affichée en modal."));
  FModalResult = mrNone;
  QEventLoop boucle;
  FBoucleModale = &boucle;
  const Qt::WindowModality avant = windowModality();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QPointer<TFormBase> moi(this);
  // Hidden (hideEvent) or freed (destructor): the showing is over.
  const int iResultat = isVisible() ? boucle.exec() : FModalResult;
  if (!moi) return iResultat == mrNone ? mrCancel : iResultat;
  FBoucleModale = nullptr;
  if (isVisible()) hide();
  setWindowModality(avant);
  if (FModalResult == mrNone) FModalResult = mrCancel;
  return FModalResult;
}
