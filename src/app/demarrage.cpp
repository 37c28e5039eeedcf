#include "app/demarrage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/constantes.h"
#include "app/formapropos.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "app/liensecrans.h"
#include "app/lignecommande.h"
#include "app/relevefenetres.h"
#include "base/ecriturefichier.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "data/emplacements.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "dbplanning/formattente.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formperiodeplanning.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formrecherche.h"
#include "dbplanning/formtoolbar.h"
#include "dbplanning/qrplanning.h"
#include "forms/dbgridplus.h"
#include "forms/fenetres.h"
#include "forms/formbase.h"
#include "base/trace.h"
#include "screens/formgestion.h"
#include "screens/formofs.h"

namespace {

bool CreeDm5(IEcranDemarrage* xSplash, const QString& chCheminBaseDefaut, const QString& chNomPoste) {
  auto* dm = new Tdm5();
  if (!chCheminBaseDefaut.isEmpty()) dm->SetCheminBaseDefaut(chCheminBaseDefaut);
  if (!chNomPoste.isEmpty()) dm->SetNomPoste(chNomPoste);
  dm->OnDiffuserEvenement = &TFormBase::DiffuseEvenement;
  dm->OnFermerApplication = [] {
    if (FormPrincipale) FormPrincipale->DemandeFermetureForcee();
  };
  dm->OnRechargerPlanning = [] {
    if (FormPrincipale) FormPrincipale->PlanningModifieAilleurs();
  };
  dm->OnMajPostePlanif = [] {
    if (FormPrincipale) FormPrincipale->MajPostePlanif();
  };
  // Unsaved changes are never reloaded over, and they keep the right across a lost
  // connection.
  dm->OnPlanningModifie = [] { return FormPlanning && FormPlanning->PlanningModifie(); };
  dm->OnChargerCouleursGrille = &LitReglagesGrilles;
  dm->dm5Create(xSplash);
  return dm->EstConnecte();
}

void LibereDm5() { delete dm5; }

// What the screen shows, made of the visible windows at their places (no window manager is
// needed, so that the capture works under a virtual display or offscreen).
QImage ImageEcran() {
  QScreen* ecran = QGuiApplication::primaryScreen();
  // On an X display the screen itself is read back, window manager frames included, so that
  // the picture shows what a planner sees; elsewhere (offscreen) the windows are composed.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    if (const QImage image = ecran->grabWindow(0).toImage(); !image.isNull()) return image;
  QImage image(ecran->geometry().size(), QImage::Format_RGB32);
  image.fill(QColor(0x3a, 0x6e, 0xa5));
  QPainter p(&image);
  QList<QWidget*> fenetres;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized()) fenetres << w;
  // The main window lies below the planning windows, and they below the other windows.
  const auto couche = [](const QWidget* w) {
    if (w == FormPrincipale) return 0;
    if (w == FormPlanning || w == FormAttente || w == FormToolBar) return 1;
    return 2;
  };
  std::stable_sort(fenetres.begin(), fenetres.end(),
                   [&](QWidget* a, QWidget* b) { return couche(a) < couche(b); });
  for (QWidget* w : fenetres) p.drawPixmap(w->geometry().topLeft(), w->grab());
  return image;
}

// VESTRELLE_CAPTURE=file.png: once the planning is shown and loaded, the screen is written
// to the file and the application closes without asking. VESTRELLE_CAPTURE_ACTION names an
// action or a button (say "ActPlanOFs") run first, so that a screen shows too.
void PrepareCapture(const QString& chFichier) {
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(250);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, chFichier] {
    if (FormPatienter || !FormPlanning || !FormPlanning->isVisible() || !FormAttente ||
        !FormAttente->isVisible() || !FormToolBar || !FormToolBar->isVisible())
      return;
    minuterie->stop();
    minuterie->deleteLater();
    if (const QString chAction = qEnvironmentVariable("VESTRELLE_CAPTURE_ACTION");
        !chAction.isEmpty())
      // Queued: a modal window it opens must not hold back the capture. A button of another
      // window (the planning toolbar's "BtnImprimer") is clicked the same way.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* a = w->findChild<QAction*>(chAction)) {
          QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
          break;
        }
        if (auto* b = w->findChild<QAbstractButton*>(chAction)) {
          QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
          break;
        }
      }
    // Left time to paint at their places.
    QTimer::singleShot(1500, qApp, [chFichier] {
      try {
        const QImage image = ImageEcran();
        const QByteArray format = QFileInfo(chFichier).suffix().toLatin1();
        EcrireFichier(chFichier, [&](QIODevice& d) {
          if (!image.save(&d, format.isEmpty() ? "PNG" : format.constData()))
            throw EErreur(QStringLiteral("Image non écrite."));
        });
      } catch (const EErreur& e) {
        qWarning("Capture impossible : %s", qPrintable(e.Message()));
      }
      if (FormPrincipale) FormPrincipale->DemandeFermetureForcee();
    });
  });
  minuterie->start();
}

template <class F>
void Libere(F*& xFiche) {
  delete xFiche;
  xFiche = nullptr;
}

}  // namespace

TDemarrage::TDemarrage(const QStringList& parametres)
    : CreeModuleDonnees([this](IEcranDemarrage* xSplash) { return CreeDm5(xSplash, CheminBaseDefaut, NomPoste); }),
      LibereModuleDonnees(&LibereDm5),
      BoucleMessages([] { return QApplication::exec(); }),
      DemandeMotDePasse(&DemandeMotDePasseParDefaut),
      DossierProgramme(QCoreApplication::applicationDirPath()),
      FParametres(parametres),
      FInstance(TInstanceUnique::NomParDefaut()) {}

TDemarrage::~TDemarrage() { LibereTout(); }

void TDemarrage::Journal(const QString& chTexte) {
  if (OnJournal) OnJournal(chTexte);
}

QList<TEtapeCreation> TDemarrage::EtapesAvantConnexion() {
  return {
      // The clients screen joins the main window and the planning report here.
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran principal..."),
       [] {
         FormPrincipale = new TFormPrincipale();
         QRPlanning = new TQRPlanning();
       }},
  };
}

QList<TEtapeCreation> TDemarrage::EtapesApresConnexion() {
  // Screens still to come keep their place and their step, so that the gauge counts them.
  const auto aVenir = [] {};
  return {
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'A propos' ..."),
       [] { OuvreFiche(FormAPropos); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Quitter' ..."),
       [] { OuvreFiche(FormQuitter); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Options' ..."),
       [] { OuvreFiche(FormOption); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Planning' ..."),
       [] { OuvreFiche(FormPlanning); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran Attente..."),
       [] {
         InscrireFormAttente();
         LiensPlanning.OuvrirAttente();
       }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran ToolsBar..."),
       [] {
         InscrireFormToolBar();
         LiensPlanning.OuvrirToolBar();
       }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'OFs' ..."), [] { CreeFormOFs(); }},
      // The lines may have changed since the last run: the planning reads them again.
      {QString(), [] { ReglagesLigne::ModifLignes.Ecrit(true); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Recherche' ..."), &InscrireFormRecherche},
  };
}

void TDemarrage::ExecuteEtapes(const QList<TEtapeCreation>& etapes) {
  for (const TEtapeCreation& etape : etapes) {
    if (!etape.Texte.isEmpty()) {
      if (FormPatienter) FormPatienter->Etape(etape.Texte);
      Journal(etape.Texte);
    }
    etape.Action();
  }
}

void TDemarrage::ActiveCetteInstance() {
  if (FormPrincipale && FormPrincipale->isVisible())
    FormPrincipale->ActiveFenetre();
  else if (FormPatienter) {
    FormPatienter->raise();
    FormPatienter->activateWindow();
  }
}

int TDemarrage::Executer() {
  FormPatienter = nullptr;
  const bool bPlusieurs = ParametrePresent(FParametres, Switch::Redemarrer) ||
                          ParametrePresent(FParametres, Switch::Multi);
  if (!bPlusieurs && FInstance.ActiveAutreInstance(true)) {
    Journal(QStringLiteral("autre instance"));
    return csAutreInstance;
  }
  // Later instances find this one; with "/multi" a living instance keeps its socket.
  FInstance.OnActivation = [this] { ActiveCetteInstance(); };
  FInstance.Ecoute(!bPlusieurs);
  Journal(QStringLiteral("instance"));

  QGuiApplication::setApplicationDisplayName(Application::TitreComplet());
  Journal(QStringLiteral("titre"));
  if (ArretSurSignal) PrepareArretSurSignal();

  const bool bDebug = ParametrePresent(FParametres, Switch::Debug);
  auto* splash = new TFormPatienter(!bDebug);
  splash->SetDossierProgramme(DossierProgramme);
  if (bDebug) {
    SetFichierTrace(Emplacements::CheminTrace(DossierProgramme));
    DebutTrace();
  }
  splash->show();
  splash->Activation();
  Journal(QStringLiteral("splash"));

  int iCode = csNormal;
  try {
    iCode = DemarreEtBoucle();
  } catch (const EErreur& e) {
    MsgErreur(QStringLiteral("Echec : erreur dans le programme avec le message :\n\r") + e.Message());
    iCode = csErreurProgramme;
  } catch (const std::exception& e) {
    MsgErreur(QStringLiteral("Echec : erreur dans le programme avec le message :\n\r") +
              QString::fromUtf8(e.what()));
    iCode = csErreurProgramme;
  }
  LibereTout();
  Journal(QStringLiteral("fin"));
  return iCode;
}

int TDemarrage::DemarreEtBoucle() {
  ExecuteEtapes(EtapesAvantConnexion());

  // A workstation joined to a server now writes where the data module connects.
  if (!RattachementDemarrage(FParametres, DemandeMotDePasse, FormPatienter)) {
    delete FormPatienter;
    Journal(QStringLiteral("echec rattachement"));
    return csEchecConnexion;
  }

  if (FormPatienter) FormPatienter->Etape(TexteEtapeDonnees);
  Journal(TexteEtapeDonnees);
  if (!CreeModuleDonnees(FormPatienter)) {
    // The data module has told the user why; nothing else is created.
    delete FormPatienter;
    Journal(QStringLiteral("echec connexion"));
    return csEchecConnexion;
  }
  // The database engine, now loaded, has put its own handlers on the terminate signals:
  // they would shut the database under the open windows.
  if (FArretSurSignal) FArretSurSignal->Installer();

  ExecuteEtapes(EtapesApresConnexion());
  // A window that failed to join the others would only show as a missing feature.
  VerifieLiens();

  if (FormPatienter) {
    FormPatienter->SetDemarrageTermine(true);
    FormPatienter->Termine(Application::SecondesMiniPatienter, true);
  }
  FormPrincipale->show();
  if (const QString chCapture = qEnvironmentVariable("VESTRELLE_CAPTURE"); !chCapture.isEmpty())
    PrepareCapture(chCapture);
  if (const QString chReleve = qEnvironmentVariable("VESTRELLE_RELEVE_FENETRES"); !chReleve.isEmpty())
    PrepareReleveFenetres(chReleve);
  Journal(QStringLiteral("boucle"));
  // Asked to end during the start-up: nothing is left to run.
  if (FArretDemande) return csNormal;
  return BoucleMessages();
}

void TDemarrage::PrepareArretSurSignal() {
  FArretSurSignal = std::make_unique<TArretSurSignal>();
  FArretSurSignal->OnSignal = [this](int) { ArretDemande(); };
  FArretSurSignal->Installer();
}

void TDemarrage::ArretDemande() {
  FArretDemande = true;
  Journal(QStringLiteral("signal"));
  // Not written to the shared database, where others would reload a half-made plan: kept
  // for this user's next start.
  if (FormPlanning) FormPlanning->GarderModificationsNonEnregistrees();
  if (FormPrincipale) FormPrincipale->DemandeFermetureForcee();
}

void TDemarrage::LibereTout() {
  // The splash first (it records its steps), then the planning windows (their datasets and
  // transactions stand on the module's connection), then the module while the main window
  // it tells about still exists, then the other windows.
  delete FormPatienter;
  // A close that did not go through the planning (the backup announcement) has left its
  // windows open: their places are kept as a close would have kept them.
  for (TFormBase* f : {static_cast<TFormBase*>(FormToolBar), static_cast<TFormBase*>(FormAttente),
                       static_cast<TFormBase*>(FormPlanning)})
    if (f && f->isVisible()) f->SauveEmplacement();
  // The search and period windows drive the chart: they go before it.
  Libere(FormRecherche);
  Libere(FormPeriodePlanning);
  Libere(FormOption);
  Libere(FormToolBar);
  Libere(FormAttente);
  Libere(FormPlanning);
  // The data screens still alive (the orders screen made at start-up, a screen kept hidden)
  // hold datasets on the module's connection too; freeing one may free others it owns.
  Libere(FormOFs);
  QList<QPointer<TFormGestion>> ecrans;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TFormGestion*>(w)) ecrans << e;
  for (const QPointer<TFormGestion>& e : ecrans) delete e.data();
  if (LibereModuleDonnees) LibereModuleDonnees();
  delete FormQuitter;
  delete FormAPropos;
  Libere(QRPlanning);
  if (FormPrincipale) {
    SetFenetrePrincipale(nullptr);
    delete FormPrincipale;
    FormPrincipale = nullptr;
  }
}
