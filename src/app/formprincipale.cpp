#include "app/formprincipale.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include "app/constantes.h"
#include "app/formapropos.h"
#include "app/formquitter.h"
#include "base/messages.h"
#include "forms/fenetres.h"

TFormPrincipale* FormPrincipale = nullptr;

namespace {
QEvent::Type TypeFermetureForcee() {
  return static_cast<QEvent::Type>(QEvent::User + TFormPrincipale::EvenementFermetureForcee);
}
}  // namespace

TFormPrincipale::TFormPrincipale(QWidget* xParent) : QMainWindow(xParent) {
  setObjectName(QStringLiteral("FormPrincipale"));
  setWindowTitle(Application::TitreComplet());
  // A strip even when maximised.
  setMinimumHeight(HauteurBande);
  setMaximumHeight(HauteurBande);
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    setGeometry(0, 0, ecran->geometry().width(), HauteurBande);
  CreeMenus();
  SetFenetrePrincipale(this);
}

void TFormPrincipale::CreeMenus() {
  FActQuitter = new QAction(QStringLiteral("&Quitter"), this);
  FActQuitter->setObjectName(QStringLiteral("ActQuitter"));
  FActQuitter->setStatusTip(QStringLiteral("Quitter le logiciel"));
  FActQuitter->setToolTip(QStringLiteral("Quitter le logiciel"));
  connect(FActQuitter, &QAction::triggered, this, &QWidget::close);

  FActAideAbout = new QAction(QStringLiteral("&A propos ..."), this);
  FActAideAbout->setObjectName(QStringLiteral("ActAideAbout"));
  FActAideAbout->setStatusTip(QStringLiteral("A propos du logiciel"));
  FActAideAbout->setToolTip(QStringLiteral("A propos du logiciel"));
  connect(FActAideAbout, &QAction::triggered, this, [this] { AfficheFicheModale(FormAPropos, this); });

  QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
  fichier->setObjectName(QStringLiteral("MnuFichier"));
  fichier->addAction(FActQuitter);
  QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
  aide->setObjectName(QStringLiteral("MnuAide"));
  aide->addAction(FActAideAbout);
}

void TFormPrincipale::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!FEnCreation) return;
  FEnCreation = false;
  if (OnPremierAffichage) OnPremierAffichage();
}

void TFormPrincipale::ActiveFenetre() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TFormPrincipale::DemandeFermetureForcee() {
  QCoreApplication::postEvent(this, new QEvent(TypeFermetureForcee()));
}

void TFormPrincipale::customEvent(QEvent* e) {
  if (e->type() != TypeFermetureForcee()) return QMainWindow::customEvent(e);
  Bip();
  FFermetureForcee = true;
  close();
}

void TFormPrincipale::closeEvent(QCloseEvent* e) {
  if (FFermetureForcee || QuitterConfirme()) {
    e->accept();
    return;
  }
  e->ignore();
}

bool TFormPrincipale::QuitterConfirme() {
  if (AfficheFicheModale(FormQuitter, this) != TFormQuitter::ResultatOui) return false;
  return FermeLesAutresFenetres();
}

bool TFormPrincipale::FermeLesAutresFenetres() {
  // The last opened first; a screen with an edit under way clears the flag and the
  // application stays.
  SetFermetureEnCours(true);
  QList<QPointer<QWidget>> fenetres;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) fenetres.prepend(w);
  for (const QPointer<QWidget>& w : fenetres) {
    if (!FermetureEnCours()) break;
    if (w) w->close();
  }
  const bool bToutesFermees = FermetureEnCours();
  SetFermetureEnCours(false);
  return bToutesFermees;
}
