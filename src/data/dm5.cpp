#include "data/dm5.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSysInfo>

#include "base/messages.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "data/ecrandemarrage.h"
#include "data/outilsjeux.h"
#include "fb/champ.h"
#include "fb/connexion.h"
#include "fb/ecouteurevenements.h"
#include "fb/erreurbase.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"

Tdm5* dm5 = nullptr;

namespace {

// Events acted on here.
const char* const EvtSauvegarde = "SP_SAUVEGARDE";
const char* const EvtPlanification = "SP_PLANNIFICATION";
const char* const EvtPostePlanification = "SP_POSTE_PLANIFICATION";

// BPLANIFIER as SP_GESTION_POSTE_PLANIF reads it.
enum TCodePlanifier { cpDemander = -2, cpPrendre = -1, cpLiberer = 0 };

TCodePlanifier CodePlanifier(Tdm5::TModePostePlanif mode) {
  switch (mode) {
    case Tdm5::mppPrendre: return cpPrendre;
    case Tdm5::mppLiberer: return cpLiberer;
    case Tdm5::mppDemander: break;
  }
  return cpDemander;
}

const QStringList ParametresTransaction{QStringLiteral("read_committed"), QStringLiteral("rec_version")};

TTransaction* NouvelleTransaction(TConnexion* xBase, QObject* xProprietaire, const QString& chNom) {
  auto* t = new TTransaction(xProprietaire);
  t->setObjectName(chNom);
  t->SetDefaultDatabase(xBase);
  t->SetParams(ParametresTransaction);
  return t;
}

// Clears a flag however the scope is left.
class TLeveDrapeau {
 public:
  explicit TLeveDrapeau(bool& b) : FDrapeau(b) { FDrapeau = true; }
  ~TLeveDrapeau() { FDrapeau = false; }
  TLeveDrapeau(const TLeveDrapeau&) = delete;
  TLeveDrapeau& operator=(const TLeveDrapeau&) = delete;

 private:
  bool& FDrapeau;
};

}  // namespace

Tdm5::Tdm5(QObject* xProprietaire) : QObject(xProprietaire) {
  setObjectName(QStringLiteral("dm5"));
  DBOrdo = new TConnexion(this);
  DBOrdo->setObjectName(QStringLiteral("DBOrdo"));
  DBOrdo->SetLoginPrompt(false);
  IBTransaction1 = NouvelleTransaction(DBOrdo, this, QStringLiteral("IBTransaction1"));
  DBOrdo->SetDefaultTransaction(IBTransaction1);
  IBTransCle = NouvelleTransaction(DBOrdo, this, QStringLiteral("IBTransCle"));
  IBTransDroit = NouvelleTransaction(DBOrdo, this, QStringLiteral("IBTransDroit"));
  IBTransPlanif = NouvelleTransaction(DBOrdo, this, QStringLiteral("IBTransPlanif"));

  QNouvelleCle = new TRequete(this);
  QNouvelleCle->setObjectName(QStringLiteral("QNouvelleCle"));
  QNouvelleCle->SetDatabase(DBOrdo);
  QNouvelleCle->SetTransaction(IBTransCle);

  SPLectureDroits = new TProcedureStockee(this);
  SPLectureDroits->setObjectName(QStringLiteral("SPLectureDroits"));
  SPLectureDroits->SetDatabase(DBOrdo);
  SPLectureDroits->SetTransaction(IBTransDroit);
  SPLectureDroits->SetStoredProcName(QStringLiteral("LECTURE_DROITS"));

  SPGestionPostePlanif = new TProcedureStockee(this);
  SPGestionPostePlanif->setObjectName(QStringLiteral("SPGestionPostePlanif"));
  SPGestionPostePlanif->SetDatabase(DBOrdo);
  SPGestionPostePlanif->SetTransaction(IBTransPlanif);
  SPGestionPostePlanif->SetStoredProcName(QStringLiteral("SP_GESTION_POSTE_PLANIF"));

  IBEvents = new TEcouteurEvenements(this);
  IBEvents->setObjectName(QStringLiteral("IBEvents"));
  IBEvents->SetDatabase(DBOrdo);
  IBEvents->SetEvents(NomsEvenements());
  connect(IBEvents, &TEcouteurEvenements::EventAlert, this, &Tdm5::IBEventsEventAlert);
  connect(IBEvents, &TEcouteurEvenements::ConnexionRetablie, this, &Tdm5::ReprendApresPerte);
  // A server that stopped answering has had its connections cut: the planner hears it now
  // rather than at the next step that fails.
  connect(IBEvents, &TEcouteurEvenements::ConnexionPerdue, this, [] {
    if (TConnexion::ServeurSansReponse()) MsgAttention(TConnexion::TexteServeurSansReponse());
  });

  FHeureDerniereSauvegarde = DateHeure::Maintenant();
  FCheminBaseDefaut = ConnexionBase::CheminBaseDefaut();
  dm5 = this;
}

Tdm5::~Tdm5() {
  DataModuleDestroy();
  // The listener and the statements go before the connection they hold on to.
  delete IBEvents;
  delete SPGestionPostePlanif;
  delete SPLectureDroits;
  delete QNouvelleCle;
  delete IBTransPlanif;
  delete IBTransDroit;
  delete IBTransCle;
  delete IBTransaction1;
  delete DBOrdo;
  if (dm5 == this) dm5 = nullptr;
}

const QStringList& Tdm5::NomsEvenements() {
  static const QStringList noms{
      // Acted on by the module and the main window, or by the screens of these relations.
      QStringLiteral("SP_ARTICLE"), QStringLiteral("SP_ATELIER"), QStringLiteral("SP_CLIENT"),
      QStringLiteral("SP_COLORANT"), QStringLiteral("SP_OUTIL"), QString::fromLatin1(EvtPlanification),
      QString::fromLatin1(EvtPostePlanification), QStringLiteral("SP_RESPONSABLE"),
      QString::fromLatin1(EvtSauvegarde), QStringLiteral("SP_TYPE_POSTE"),
      // The database posts these too, so that every open screen follows changes made on
      // another workstation.
      QStringLiteral("SP_OF"), QStringLiteral("SP_ESSAI"), QStringLiteral("SP_POSTE"),
      QStringLiteral("SP_ETAT_POSTE"), QStringLiteral("SP_EQUIPE"), QStringLiteral("SP_CAL_POSTE"),
      QStringLiteral("SP_CAL_PART_POSTE"), QStringLiteral("SP_ETAT_CAL"), QStringLiteral("SP_JOURNEE"),
      QStringLiteral("SP_JOUR_PARTICULIER")};
  return noms;
}

void Tdm5::dm5Create(IEcranDemarrage* xSplash) {
  FHeureDerniereSauvegarde = DateHeure::Maintenant();
  FConnecte = false;
  if (DBOrdo->Connected() && xSplash) xSplash->Erreur(QString::fromUtf8("ATTENTION : base déja connectée."));
  if (PrepareBase(*DBOrdo, FCheminBaseDefaut)) {
    EnregistreRequeteCle(QNouvelleCle);
    EnregistreLectureDroits(SPLectureDroits);
    Initialise(xSplash);
  }
  if (!FConnecte) DBOrdo->Close();
}

void Tdm5::Initialise(IEcranDemarrage* xSplash) {
  try {
    if (xSplash) xSplash->Etape(QString::fromUtf8("Connection base de données ..."));
    if (!AssureBaseDefaut(*DBOrdo, FCheminBaseDefaut, xSplash)) return;
    if (!ConnecteBase(*DBOrdo, xSplash, true)) return;
    // A database of an earlier version gets what the planning relies on now.
    CreationBase::MettreAJour(*DBOrdo);
    if (xSplash) {
      xSplash->RelanceChrono();
      xSplash->Avance(4);
      xSplash->Statut(QStringLiteral("Connection OK"));
      xSplash->AfficheVersion();
    }
    FConnecte = true;
    if (OnChargerCouleursGrille) OnChargerCouleursGrille();
    GestionPostePlanif(true, mppDemander, false);
    if (IBTransaction1->InTransaction()) IBTransaction1->Commit();
  } catch (const EErreur& e) {
    FConnecte = false;
    MsgErreur(QString::fromUtf8("Erreur pendant l'initialisation du programme avec le message :\n\r\n\r") +
              e.Message() + QStringLiteral("\n\r\n\r Programme interrompu"));
  } catch (...) {
    FConnecte = false;
  }
}

namespace {

QString NomUtilisateur() {
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"})
    if (const QString nom = qEnvironmentVariable(variable).trimmed(); !nom.isEmpty()) return nom;
  return QDir::home().dirName();
}

// Letters and digits drawn at random: two instances started at the same moment on one
// computer, or on two computers whose names share their first characters, still differ.
QString JetonInstance() {
  static const char chiffres[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  QString jeton;
  for (int i = 0; i < Tdm5::LongueurJetonInstance; ++i)
    jeton += QLatin1Char(chiffres[QRandomGenerator::system()->bounded(36)]);
  return jeton;
}

}  // namespace

QString Tdm5::IdentitePoste(const QString& chHote, const QString& chUtilisateur, const QString& chJeton) {
  const QString suffixe = QLatin1Char(SeparateurInstance) + chJeton;
  QString nom = chHote.trimmed();
  if (!chUtilisateur.trimmed().isEmpty()) nom += QLatin1Char('/') + chUtilisateur.trimmed();
  nom.remove(QLatin1Char(SeparateurInstance));
  return nom.left(LongueurNomPoste - suffixe.size()) + suffixe;
}

QString Tdm5::NomAffiche(const QString& chIdentite) {
  const int i = chIdentite.lastIndexOf(QLatin1Char(SeparateurInstance));
  return i < 0 ? chIdentite : chIdentite.left(i);
}

const QString& Tdm5::NomPoste() {
  if (!FNomPosteLu) {
    FNomPoste = IdentitePoste(QSysInfo::machineHostName(), NomUtilisateur(), JetonInstance());
    FNomPosteLu = true;
  }
  return FNomPoste;
}

bool Tdm5::AutrePostePlanifie() { return FPlanifEnCours && FPostePlanificateur != NomPoste(); }

void Tdm5::SetNomPoste(const QString& chNom) {
  FNomPoste = chNom.left(LongueurNomPoste);
  FNomPosteLu = true;
}

bool Tdm5::GestionPostePlanif(bool bConnecte, TModePostePlanif mode, bool bMessage) {
  if (FGestionPosteEnCours) return false;
  TLeveDrapeau enCours(FGestionPosteEnCours);

  bool bPeutPlanifier = false;
  QString chPoste;
  {
    // What the procedure wrote before failing is not kept.
    TPorteeTransaction transaction(IBTransPlanif);
    TPreparationProcedure preparation(*SPGestionPostePlanif);
    SPGestionPostePlanif->ParamByName(QStringLiteral("CHNOMPOSTE")).SetAsString(NomPoste());
    SPGestionPostePlanif->ParamByName(QStringLiteral("BCONNECTE")).SetAsInteger(bConnecte ? 1 : 0);
    SPGestionPostePlanif->ParamByName(QStringLiteral("BPLANIFIER")).SetAsInteger(CodePlanifier(mode));
    SPGestionPostePlanif->ExecProc();
    // Outputs come first: BPEUTPLANIFIER, then the planning station's name.
    bPeutPlanifier = SPGestionPostePlanif->Params()[0].AsInteger() != 0;
    chPoste = SPGestionPostePlanif->Params()[1].AsString().trimmed();
  }

  if (bMessage && !bPeutPlanifier)
    MessageBip(QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (") + NomAffiche(chPoste) +
               QLatin1Char(')'));
  switch (mode) {
    case mppDemander:
      FPlanifEnCours = !bPeutPlanifier;
      FPostePlanificateur = chPoste;
      break;
    case mppPrendre:
      FPlanifEnCours = true;
      FPostePlanificateur = chPoste;
      break;
    case mppLiberer:
      FPlanifEnCours = false;
      FPostePlanificateur.clear();
      break;
  }
  if (OnMajPostePlanif) OnMajPostePlanif();
  return bPeutPlanifier;
}

void Tdm5::EnregistreEvenements() {
  if (IBEvents->Registered()) return;
  IBEvents->SetDatabase(DBOrdo);
  IBEvents->SetEvents(NomsEvenements());
  IBEvents->RegisterEvents();
}

// Every window hears of the event first (a screen reopens the relation it names); then the
// module acts on the three events that concern the whole application.
void Tdm5::IBEventsEventAlert(const QString& chEvenement) {
  try {
    if (OnDiffuserEvenement) OnDiffuserEvenement(this, chEvenement);
    if (chEvenement == QLatin1String(EvtSauvegarde)) {
      // Posted: the close must not run inside the listener's delivery.
      QMetaObject::invokeMethod(
          this, [this] { if (OnFermerApplication) OnFermerApplication(); }, Qt::QueuedConnection);
    } else if (chEvenement == QLatin1String(EvtPlanification)) {
      ReagitPlanification();
    } else if (chEvenement == QLatin1String(EvtPostePlanification)) {
      GestionPostePlanif(true, mppDemander, false);
    }
  } catch (const EErreur& e) {
    MsgErreur(QStringLiteral("Erreur dans IBEventsEventAlert : \n") + e.Message());
  }
}

void Tdm5::ReagitPlanification() {
  const TDateTime dtLimite = DateHeure::Maintenant() - MargeSauvegardePropreSecondes / 86400.0;
  if (dtLimite < FHeureDerniereSauvegarde) return;
  // Reloading would throw away what the planner has not saved yet: only a beep tells.
  if (OnPlanningModifie && OnPlanningModifie()) {
    Bip();
    return;
  }
  if (OnRechargerPlanning) OnRechargerPlanning();
}

void Tdm5::ReprendApresPerte() {
  try {
    RetablitConnexion();
    ReagitPlanification();
    if (FConnecte) ReprendDroitApresPerte();
  } catch (const EErreur& e) {
    MsgErreur(QStringLiteral("Erreur dans ReprendApresPerte : \n") + e.Message());
  }
}

void Tdm5::ReprendDroitApresPerte() {
  const bool bModifie = OnPlanningModifie && OnPlanningModifie();
  if (!bModifie) {
    GestionPostePlanif(true, mppDemander, false);
    return;
  }
  if (GestionPostePlanif(true, mppPrendre, false)) {
    // Taken back: the plan may have been saved elsewhere while the right was free.
    if (OnDroitRepris) OnDroitRepris();
    return;
  }
  MsgAttention(QString::fromUtf8("La liaison avec le serveur a été coupée puis rétablie ; pendant la coupure, "
                                 "le poste %1 a pris le droit de planifier.\n\r"
                                 "Vos modifications du planning ne peuvent plus être enregistrées : "
                                 "elles écraseraient les siennes. Annulez-les pour recharger le planning.")
                   .arg(PostePlanificateurAffiche()));
}

// What lost the listener's attachment (a server restart, the network) usually took DBOrdo
// with it: without opening it again nothing could be reloaded, nor the right asked.
void Tdm5::RetablitConnexion() {
  if (!FConnecte) return;
  try {
    DBOrdo->Ping();
  } catch (const EErreurBase& e) {
    if (!e.ConnexionPerdue()) throw;
    DBOrdo->Close();
    DBOrdo->Open();
  }
}

void Tdm5::GetTextOuiNon(TChamp& Sender, QString& Text, bool /*DisplayText*/) {
  Text = Sender.AsBoolean() ? QStringLiteral("O") : QStringLiteral("N");
}

void Tdm5::DataModuleDestroy() {
  if (FDetruit) return;
  FDetruit = true;
  // The windows the hooks reach may be gone already at the end of the application.
  OnDiffuserEvenement = nullptr;
  OnFermerApplication = nullptr;
  OnRechargerPlanning = nullptr;
  OnPlanningModifie = nullptr;
  OnMajPostePlanif = nullptr;
  OnDroitRepris = nullptr;
  OnChargerCouleursGrille = nullptr;
  // Each step on its own: a right that cannot be given up must not keep the connection open.
  IBEvents->UnRegisterEvents();
  if (FConnecte) {
    try {
      GestionPostePlanif(false, mppLiberer, false);
    } catch (...) {
    }
    for (TTransaction* t : {IBTransaction1, IBTransCle, IBTransDroit, IBTransPlanif}) {
      try {
        if (t->InTransaction()) t->Commit();
      } catch (...) {
      }
    }
  }
  DBOrdo->Close();
  FConnecte = false;
  if (dm5 == this) {
    EnregistreRequeteCle(nullptr);
    EnregistreLectureDroits(nullptr);
  }
}
