#pragma once
// The program's start-up, from the single-instance check to the message loop and the
// release of everything at the end. The windows are created as a list of steps, each shown
// on the splash, so that a screen that comes into being takes its place in the list.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/arretsursignal.h"
#include "app/instanceunique.h"
#include "app/rattachementposte.h"

class IEcranDemarrage;

// How the process ends.
enum TCodeSortie {
  csNormal = 0,
  csAutreInstance = 0,     // another instance was brought to the front instead
  csEchecConnexion = 1,    // no database: the data module has said why
  csErreurProgramme = 2,   // an error while the windows were created
};

struct TEtapeCreation {
  // Shown on the splash (and counted on its gauge) before the step; empty: no step text.
  QString Texte;
  std::function<void()> Action;
};

class TDemarrage {
 public:
  explicit TDemarrage(const QStringList& parametres);
  ~TDemarrage();

  // The whole start-up, the message loop and the release; the process's exit code.
  int Executer();

  // The windows made before the data module, then those made once it is connected.
  QList<TEtapeCreation> EtapesAvantConnexion();
  QList<TEtapeCreation> EtapesApresConnexion();
  static inline const QString TexteEtapeDonnees = QStringLiteral("Cr\u00E9ation de l'\u00E9cran 'Data5' ...");

  // Creates the data module, which connects; true when connected. The program's Tdm5
  // unless replaced.
  std::function<bool(IEcranDemarrage* xSplash)> CreeModuleDonnees;
  // Frees the data module at the end (after the windows were told nothing more).
  std::function<void()> LibereModuleDonnees;
  // The message loop; QApplication::exec unless replaced.
  std::function<int()> BoucleMessages;
  // Every stage as it happens: "instance", "titre", "splash", each step's text, "boucle",
  // "fin"; and "autre instance", "echec rattachement" or "echec connexion" when the start-up
  // stops there.
  std::function<void(const QString&)> OnJournal;
  // The password of a workstation being joined to a server (--base, --utilisateur);
  // DemandeMotDePasseParDefaut unless replaced.
  TDemandeMotDePasse DemandeMotDePasse;
  // Where the splash looks for the default-settings files (the executable's folder).
  QString DossierProgramme;
  // Where the program's data module opens (and first creates) its embedded database when no
  // "Alias" is set; empty: beside the executable.
  QString CheminBaseDefaut;
  // This workstation's name in the planning-right protocol; empty: the computer's name.
  // Several workstations run on one computer only with names of their own.
  QString NomPoste;

  // SIGTERM, SIGINT and SIGHUP close the application without asking, as the backup
  // announcement does (the program's own start-up sets it; tests run without).
  bool ArretSurSignal = false;

  TInstanceUnique& Instance() { return FInstance; }

 private:
  void Journal(const QString& chTexte);
  void ExecuteEtapes(const QList<TEtapeCreation>& etapes);
  int DemarreEtBoucle();
  void ActiveCetteInstance();
  void LibereTout();
  void PrepareArretSurSignal();
  void ArretDemande();

  QStringList FParametres;
  TInstanceUnique FInstance;
  std::unique_ptr<TArretSurSignal> FArretSurSignal;
  bool FArretDemande = false;
};
