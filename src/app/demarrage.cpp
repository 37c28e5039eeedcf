#include "app/demarrage.h"

#include <QApplication>

#include "app/constantes.h"
#include "app/formapropos.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "app/formquitter.h"
#include "app/lignecommande.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "forms/fenetres.h"
#include "forms/formbase.h"
#include "planning/core/trace.h"

namespace {

bool CreeDm5(IEcranDemarrage* xSplash) {
  auto* dm = new Tdm5();
  dm->OnDiffuserEvenement = &TFormBase::DiffuseEvenement;
  dm->OnFermerApplication = [] {
    if (FormPrincipale) FormPrincipale->DemandeFermetureForcee();
  };
  dm->dm5Create(xSplash);
  return dm->EstConnecte();
}

void LibereDm5() { delete dm5; }

// The main window's first showing registers the database events (the listener needs the
// message loop that is about to run).
void EnregistreEvenementsBase() {
  if (!dm5 || !dm5->EstConnecte()) return;
  EtapeProtegee(QStringLiteral("EnregistreEvenements"), [] { dm5->EnregistreEvenements(); });
}

}  // namespace

TDemarrage::TDemarrage(const QStringList& parametres)
    : CreeModuleDonnees(&CreeDm5),
      LibereModuleDonnees(&LibereDm5),
      BoucleMessages([] { return QApplication::exec(); }),
      DossierProgramme(QCoreApplication::applicationDirPath()),
      FParametres(parametres),
      FInstance(TInstanceUnique::NomParDefaut()) {}

TDemarrage::~TDemarrage() { LibereTout(); }

void TDemarrage::Journal(const QString& chTexte) {
  if (OnJournal) OnJournal(chTexte);
}

QList<TEtapeCreation> TDemarrage::EtapesAvantConnexion() {
  return {
      // The planning report and the clients screen join the main window here.
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran principal..."),
       [] {
         FormPrincipale = new TFormPrincipale();
         FormPrincipale->OnPremierAffichage = &EnregistreEvenementsBase;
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
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Options' ..."), aVenir},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Planning' ..."), aVenir},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran Attente..."), aVenir},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran ToolsBar..."), aVenir},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'OFs' ..."), aVenir},
      // The lines may have changed since the last run: the planning reads them again.
      {QString(), [] { EcritBooleen(QStringLiteral("Ligne"), QStringLiteral("ModifLignes"), true); }},
      {QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Recherche' ..."), aVenir},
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

  const bool bDebug = ParametrePresent(FParametres, Switch::Debug);
  auto* splash = new TFormPatienter(!bDebug);
  splash->SetDossierProgramme(DossierProgramme);
  if (bDebug) DebutTrace();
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

  if (FormPatienter) FormPatienter->Etape(TexteEtapeDonnees);
  Journal(TexteEtapeDonnees);
  if (!CreeModuleDonnees(FormPatienter)) {
    // The data module has told the user why; nothing else is created.
    delete FormPatienter;
    Journal(QStringLiteral("echec connexion"));
    return csEchecConnexion;
  }

  ExecuteEtapes(EtapesApresConnexion());

  if (FormPatienter) {
    FormPatienter->SetDemarrageTermine(true);
    FormPatienter->Termine(Application::SecondesMiniPatienter, true);
  }
  FormPrincipale->show();
  Journal(QStringLiteral("boucle"));
  return BoucleMessages();
}

void TDemarrage::LibereTout() {
  // The splash first (it records its steps), then the module while the windows it tells
  // about still exist, then the windows.
  delete FormPatienter;
  if (LibereModuleDonnees) LibereModuleDonnees();
  delete FormQuitter;
  delete FormAPropos;
  if (FormPrincipale) {
    SetFenetrePrincipale(nullptr);
    delete FormPrincipale;
    FormPrincipale = nullptr;
  }
}
