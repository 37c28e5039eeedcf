#pragma once
// The application's one data module: the connection DBOrdo shared by every dataset of every
// window, the planning-station protocol (one workstation at a time may change the plan),
// the database events handed to the open windows, and a clean release at the end.
//
// The windows and the planning sit in layers above this one: the module reaches them only
// through the On... hooks, which the application sets before dm5Create.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/datetime.h"

class IEcranDemarrage;
class TChamp;
class TConnexion;
class TEcouteurEvenements;
class TProcedureStockee;
class TRequete;
class TTransaction;

class Tdm5 : public QObject {
  Q_OBJECT
 public:
  // What GestionPostePlanif is asked to do.
  enum TModePostePlanif {
    mppDemander = 0,  // may this workstation plan?
    mppPrendre = 1,   // take the right
    mppLiberer = 2,   // give it up
  };

  // The workstation name the database keeps is cut to this length.
  static constexpr int LongueurNomPoste = 30;
  // What ends an identity and makes it this instance's own: separator and token length.
  static constexpr char SeparateurInstance = '#';
  static constexpr int LongueurJetonInstance = 6;
  // A plan saved here less than this long ago raised the "SP_PLANNIFICATION" being
  // received: reloading on it would only redo what this workstation just wrote.
  static constexpr int MargeSauvegardePropreSecondes = 5;

  explicit Tdm5(QObject* xProprietaire = nullptr);
  // Runs DataModuleDestroy.
  ~Tdm5() override;

  TConnexion* DBOrdo;
  TTransaction* IBTransaction1;  // DBOrdo's default transaction
  TTransaction* IBTransCle;
  TTransaction* IBTransDroit;
  TTransaction* IBTransPlanif;
  TRequete* QNouvelleCle;  // scratch query of the key generator (outilsjeux)
  TProcedureStockee* SPLectureDroits;
  TProcedureStockee* SPGestionPostePlanif;
  TEcouteurEvenements* IBEvents;  // registered by the main window (EnregistreEvenements)

  // Connects (the start-up's creation of the module): prepares the connection from the
  // settings, creates the embedded default database when it is missing, connects with up to
  // three attempts, asks who holds the planning right. Every failure has been shown to the
  // user when it returns; EstConnecte() then is false and DBOrdo is closed.
  void dm5Create(IEcranDemarrage* xSplash);
  bool EstConnecte() const { return FConnecte; }

  // Asks, takes or gives up the planning right for this workstation; true when this
  // workstation may plan. With bMessage a refusal is shown. A call made while another is
  // running (from a message loop inside it) returns false at once. Database errors
  // propagate.
  bool GestionPostePlanif(bool bConnecte, TModePostePlanif mode, bool bMessage);
  // Whether a planning station is known and its identity, as the database last said.
  bool PlanifEnCours() const { return FPlanifEnCours; }
  const QString& PostePlanificateur() const { return FPostePlanificateur; }
  // Another workstation (or another instance on this computer) holds the right.
  bool AutrePostePlanifie();
  // The holder as the users know it: host name and user.
  QString PostePlanificateurAffiche() const { return NomAffiche(FPostePlanificateur); }

  // This instance's identity in the protocol, made on first use: the host name and the
  // user (what other workstations are shown) and a token of this instance, so that two
  // users of one computer, or two instances of one user, never pass for each other.
  const QString& NomPoste();
  // Gives the workstation an identity of the caller's choice; before the first use of the
  // protocol.
  void SetNomPoste(const QString& chNom);
  // The identity of host chHote, user chUtilisateur and instance chJeton, within the
  // column's width: the host and user are cut, the token never.
  static QString IdentitePoste(const QString& chHote, const QString& chUtilisateur, const QString& chJeton);
  // What users are shown of an identity: all but its instance token.
  static QString NomAffiche(const QString& chIdentite);

  // When this workstation last saved a plan: set at creation and by the planning toolbar
  // just before it announces a save.
  TDateTime HeureDerniereSauvegarde() const { return FHeureDerniereSauvegarde; }
  void SetHeureDerniereSauvegarde(TDateTime dt) { FHeureDerniereSauvegarde = dt; }

  // Where the embedded database goes when no "Alias" is set: the executable's folder.
  const QString& CheminBaseDefaut() const { return FCheminBaseDefaut; }
  void SetCheminBaseDefaut(const QString& chChemin) { FCheminBaseDefaut = chChemin; }

  // The events the listener registers: those the module and the main window act on, and
  // those of the relations the data screens show.
  static const QStringList& NomsEvenements();
  // Registers IBEvents on DBOrdo unless it is registered already; throws EErreurBase when
  // the database cannot be reached.
  void EnregistreEvenements();
  // One event: handed to every open window, then acted on (see the .cpp).
  void IBEventsEventAlert(const QString& chEvenement);

  // Field display handler: "O" for a true value, "N" otherwise.
  static void GetTextOuiNon(TChamp& Sender, QString& Text, bool DisplayText);

  // Gives up the planning right, commits the module's transactions and disconnects;
  // swallows every error. Runs once.
  void DataModuleDestroy();

  // Hooks set by the application.
  // Hands the event to every open base form (TFormBase::DiffuseEvenement).
  std::function<void(QObject* Sender, const QString& EventName)> OnDiffuserEvenement;
  // Closes the application without asking (the backup announcement); runs after the event
  // handler has returned.
  std::function<void()> OnFermerApplication;
  // Another workstation saved a plan: reload it (the main window's PlanningModifieAilleurs).
  std::function<void()> OnRechargerPlanning;
  // Whether this workstation holds unsaved changes of the plan.
  std::function<bool()> OnPlanningModifie;
  // The planning right was asked or changed: refresh what shows it (MajPostePlanif).
  std::function<void()> OnMajPostePlanif;
  // This workstation, with unsaved changes, took the planning right back after a lost
  // connection: whoever held the plan's changes checks that nobody saved meanwhile.
  std::function<void()> OnDroitRepris;
  // Loads the grid colours once connected.
  std::function<void()> OnChargerCouleursGrille;

  // Calls f(name, hook) for every hook above, so that start-up can check them all.
  template <class F>
  void PourChaqueLien(F&& f) {
    f("dm5.OnDiffuserEvenement", OnDiffuserEvenement);
    f("dm5.OnFermerApplication", OnFermerApplication);
    f("dm5.OnRechargerPlanning", OnRechargerPlanning);
    f("dm5.OnPlanningModifie", OnPlanningModifie);
    f("dm5.OnMajPostePlanif", OnMajPostePlanif);
    f("dm5.OnChargerCouleursGrille", OnChargerCouleursGrille);
  }

 private:
  void ReagitPlanification();
  // The listener attached again after a loss: events may have been missed meanwhile.
  void ReprendApresPerte();
  // After a loss the database may have forgotten that this workstation plans (a server
  // restart ends every attachment): with unsaved changes the right is taken back when it
  // is free, and the planner is told when another workstation took it meanwhile.
  void ReprendDroitApresPerte();
  // Opens DBOrdo again when its attachment was lost too.
  void RetablitConnexion();
  void Initialise(IEcranDemarrage* xSplash);

  bool FConnecte = false;
  bool FDetruit = false;
  bool FGestionPosteEnCours = false;  // the re-entrancy flag of GestionPostePlanif
  bool FPlanifEnCours = false;
  QString FPostePlanificateur;
  QString FNomPoste;
  bool FNomPosteLu = false;
  TDateTime FHeureDerniereSauvegarde = 0;
  QString FCheminBaseDefaut;
};

// The application's data module (the last one created; cleared when it is destroyed).
extern Tdm5* dm5;
