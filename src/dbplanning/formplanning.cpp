/*
 * Builds the main planning chart window: a TDBPlanningZephon chart whose datasets and stored
 * procedures all share one transaction, a right-click menu acting on orders, and a refresh timer.
 * Other windows are reached only through the LiensPlanning hooks, and the data module dm5 calls
 * back through hooks set in BrancherModuleDonnees. A session opens with OuvrirPlanning and ends
 * with ValiderPlanning or AnnulerPlanning. Hiding the window deactivates the chart and hides its
 * satellite windows. The right to plan is taken through dm5->GestionPostePlanif before a change
 * and released once no unsaved change remains. Unsaved changes can be written to a recovery file
 * when the program stops and offered back at the next opening.
 */
#include "dbplanning/formplanning.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "data/emplacements.h"
#include "dbplanning/fichierreprise.h"
#include "base/trace.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formconfirmation.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formplanningmodifie.h"
#include "fb/attenteserveur.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "forms/fenetres.h"

// Hooks to other windows and dialogs; any of them may be empty, and each use in this file tests
// the hook before calling it.
TLiensPlanning LiensPlanning;
// Used by the dm5 hooks, which do nothing while it is null. The destructor clears it.
TFormPlanning* FormPlanning = nullptr;

namespace {

const QString kNomProduit = QStringLiteral("Vestrelle");
// The view name searched for in the SQL of QOFs. ChoixOFSoldeSupprime adds or removes a '2' right
// after it.
const QString kVueOFs = QStringLiteral("SP_VUEOF_PLANNING");
// The planning datasets read what other workstations committed, without waiting on them.
const QStringList kParamsTransPlanning = {QStringLiteral("read_committed"),
                                          QStringLiteral("rec_version")};
// A closed order still takes a produced quantity this many days after its end.
constexpr double kJoursQuantiteApresSolde = 7;
// The names column: its stored width, widened for longer line names up to a limit that
// leaves the chart most of a small window.
constexpr int kLargeurNomsStockee = 80;
// Upper bound of the clamp in AjusterLargeurNoms.
constexpr int kLargeurNomsMaxi = 200;

// Returns null for an empty hook, so the loops over satellite windows simply skip it.
TFormBase* Fenetre(const std::function<TFormBase*()>& lien) { return lien ? lien() : nullptr; }

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

TFormPlanning::TFormPlanning(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormPlanning"));
  setWindowFlags(Qt::Tool);
  setWindowTitle(kNomProduit);
  CreerComposants();
  CreerMenu();

  // With no stored place: the whole width of the screen, below the main window.
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* principale = FenetrePrincipale();
  const int haut = principale ? principale->frameGeometry().height() - 4 : 0;
  setGeometry(ecran.left(), ecran.top() + haut, ecran.width(), ecran.height() - haut);

  DBPlanning1->SetRetasserAuto(false);
  ChoixOFSoldeSupprime(ReglagesInit::OFSoldeSupprime.Lit());
  // A title template: DBPlanning1Planif replaces each %d in it with the number of planned orders.
  FFormatCaption = windowTitle() + QString::fromUtf8(FormatCaption);
  DBPlanning1->SetAfficherInfoChargement(false);
  BrancherModuleDonnees();
}

TFormPlanning::~TFormPlanning() {
  if (FormPlanning == this) FormPlanning = nullptr;
}

void TFormPlanning::CreerComposants() {
  // The transaction exists before the chart so that CreerJeuxParDefaut can attach the datasets to
  // it. Without dm5, no database is set on it.
  IBTransPlanning = new TTransaction(this);
  IBTransPlanning->setObjectName(QStringLiteral("IBTransPlanning"));
  IBTransPlanning->SetParams(kParamsTransPlanning);
  TConnexion* base = dm5 ? dm5->DBOrdo : nullptr;
  if (base) IBTransPlanning->SetDefaultDatabase(base);

  DBPlanning1 = new TDBPlanningZephon(this);
  DBPlanning1->setObjectName(QStringLiteral("DBPlanning1"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(DBPlanning1);

  // The stored values of the chart in this window.
  DBPlanning1->SetAfficherCalendrier(true);
  DBPlanning1->SetAffichageSurOFSup(1);
  DBPlanning1->SetAffichageSurOFInf(4);
  DBPlanning1->SetPreparation(false);
  // Only a starting width: AjusterLargeurNoms widens it once the lines are loaded.
  DBPlanning1->SetLargeurNomMachine(kLargeurNomsStockee);
  DBPlanning1->SetHauteurMiniLigne(30);
  DBPlanning1->SetHauteurLigneAuto(false);
  DBPlanning1->SetCouleurPasse(clSilver);
  DBPlanning1->SetCouleurFutur(15132390);
  DBPlanning1->SetCouleurLignePaire(14342910);
  DBPlanning1->SetCouleurLigneImpaire(15592926);
  DBPlanning1->SetCouleurSeparation(10329501);
  DBPlanning1->SetCouleurGrise(10526880);
  DBPlanning1->SetTypeCadence(tcCadenceOF);
  QFont police(QStringLiteral("Times New Roman"));
  police.setPixelSize(9);
  DBPlanning1->setFont(police);
  DBPlanning1->SetBordureOF(0);
  DBPlanning1->SetTriAttente(0);
  DBPlanning1->SetEcritLumiere(true);
  DBPlanning1->SetEcritGras(true);
  DBPlanning1->SetInfoSemaine(false);
  DBPlanning1->SetCentrerSurRecherche(false);
  DBPlanning1->SetRechargerOF(false);
  DBPlanning1->SetTypeDatePointage(dpDateMaintenant);

  // The datasets and the save procedure on the planning transaction, under this window's names.
  DBPlanning1->CreerJeuxParDefaut(base, IBTransPlanning, this);
  // The chart creates the datasets. This window only keeps the pointers and names them.
  QPoste = DBPlanning1->TableLignes();
  QCalendrier = DBPlanning1->TableCalendriers();
  QCalendrierPart = DBPlanning1->TableCalendriersSpecif();
  QOFs = DBPlanning1->TableOFs();
  QOFMaj = DBPlanning1->TableOFsMAJ();
  SPPlanifier = DBPlanning1->ProcPlannifier();
  QPoste->setObjectName(QStringLiteral("QPoste"));
  QCalendrier->setObjectName(QStringLiteral("QCalendrier"));
  QCalendrierPart->setObjectName(QStringLiteral("QCalendrierPart"));
  QOFs->setObjectName(QStringLiteral("QOFs"));
  QOFMaj->setObjectName(QStringLiteral("QOFMaj"));
  SPPlanifier->setObjectName(QStringLiteral("SPPlanifier"));
  // Every procedure built here runs in IBTransPlanning. The database is set only when dm5 exists.
  auto procedure = [this, base](const char* nom, const char* procedure) {
    auto* p = new TProcedureStockee(this);
    p->setObjectName(QLatin1String(nom));
    if (base) p->SetDatabase(base);
    p->SetTransaction(IBTransPlanning);
    p->SetStoredProcName(QLatin1String(procedure));
    return p;
  };
  SPPostPlannification = procedure("SPPostPlannification", "SP_POST_PLANNIFICATION");
  SPSolderOF = procedure("SPSolderOF", "SP_SOLDER_OF");
  SPDebuterOF = procedure("SPDebuterOF", "SP_DEBUTER_OF");
  SPQuantiteOF = procedure("SPQuantiteOF", "SP_QUANTITE_OF");
  // A save first confirms, in its own transaction, that this workstation still plans.
  SPDroitPlanif = procedure("SPDroitPlanif", "SP_VERIFIER_POSTE_PLANIF");
  // Without dm5, the chart gets neither the planning-right procedure nor the workstation name.
  if (dm5) {
    DBPlanning1->SetProcDroitPlanif(SPDroitPlanif);
    DBPlanning1->SetNomPoste(dm5->NomPoste());
  }

  TimerRaffraichissement = new QTimer(this);
  TimerRaffraichissement->setObjectName(QStringLiteral("TimerRaffraichissement"));
  // The default interval until AppliquerReglagesInit applies the stored frequency.
  TimerRaffraichissement->setInterval(FreqRefreshDefaut);
  // A tick that comes while a call waits on the server reloads once that call is over, and
  // only once however many ticks came meanwhile.
  connect(TimerRaffraichissement, &QTimer::timeout, this, [this] {
    // FRechargementDiffere is true only while a deferred reload is pending, and it is cleared just
    // before that reload runs.
    if (FRechargementDiffere) return;
    FRechargementDiffere = TAttenteServeur::EnCours();
    TAttenteServeur::Differer(this, [this] {
      FRechargementDiffere = false;
      TimerRaffraichissementTimer();
    });
  });

  // Only real orders (not EstEssai) on a line whose code is at least 1 ask for a duration. A true
  // answer makes the engine recompute the order.
  DBPlanning1->OnPlanificationOF = [](TPlanningMoteur*, TUnOF* xOF, int, TActionPlanif& bAction) {
    auto* of = dynamic_cast<TUnOfZephon*>(xOF);
    if (!of || of->EstEssai || of->CodeLigne < 1 || !LiensPlanning.SaisirDuree) return;
    if (LiensPlanning.SaisirDuree(of)) bAction = apRecalculOF;
  };
  DBPlanning1->OnZoomPlanning = [](TPlanning*, int iZoom) {
    if (LiensPlanning.MajBoutonsZoom) LiensPlanning.MajBoutonsZoom(iZoom);
  };
  DBPlanning1->OnDblClickOF = [this](TPlanning* Sender, TUnOF* xOF) { DBPlanning1ClickOF(Sender, xOF); };
  DBPlanning1->OnClickDroit = [this](TPlanning* Sender, int X, int Y, int iSurLigne, TUnOF* xSurOF) {
    DBPlanning1ClickDroit(Sender, X, Y, iSurLigne, xSurOF);
  };
  DBPlanning1->OnModifPlanning = [this](TPlanningMoteur*) { MajPlanningModifie(); };
  DBPlanning1->OnTestPeutCommencerPlanif = [this](TPlanningMoteur*, bool& bPeutPlanifier) {
    DBPlanning1TestPeutCommencerPlanif(bPeutPlanifier);
  };
  DBPlanning1->OnPlanif = [this](TPlanningMoteur*) { DBPlanning1Planif(); };
}

void TFormPlanning::CreerMenu() {
  MnuClickDroit = new QMenu(this);
  MnuClickDroit->setObjectName(QStringLiteral("MnuClickDroit"));
  // Creates a named menu entry wired to its action, so the enabling code can address each entry by
  // its member.
  auto entree = [this](const char* nom, const QString& chTexte, auto action) {
    QAction* a = MnuClickDroit->addAction(chTexte);
    a->setObjectName(QLatin1String(nom));
    connect(a, &QAction::triggered, this, action);
    return a;
  };
  MnuDebuterOF = entree("MnuDebuterOF", QStringLiteral("Debuter l'OF (en prépration)"),
                        [this] { DebuterOF(true); });
  MnuDebuterOFBis = entree("MnuDebuterOFBis", QStringLiteral("Débuter l'OF (en production)"),
                           [this] { DebuterOF(false); });
  MnuQuantiteOF = entree("MnuQuantiteOF", QStringLiteral("Quantité produite"), [this] { SaisirQuantiteOF(); });
  MnuSolderOF = entree("MnuSolderOF", QStringLiteral("Solder l'OF"), [this] { SolderOF(); });
  MnuClickDroit->addSeparator();
  MnuEditerOF = entree("MnuEditerOF", QStringLiteral("Editer l'OF"),
                       [this] { DBPlanning1ClickOF(DBPlanning1, OFClickDroit()); });
  // Only an order on a line (CodeLigne ≥ 0) is moved, and only when both the drop on the waiting
  // line and the start of a move are allowed.
  MnuDeplanifierOF = entree("MnuDeplanifierOF", QStringLiteral("Déplanifier l'OF"), [this] {
    TUnOF* of = OFClickDroit();
    // A drag to the waiting zone by other means: the same rules, the planning right last.
    if (of && of->CodeLigne >= 0 &&
        DBPlanning1->InterdictionGlisser(of, egDeposer, LigneAttente) == inAucune &&
        DBPlanning1->InterdictionGlisser(of, egCommencer) == inAucune)
      DBPlanning1->PlanifierOF(of, LigneAttente, 0);
  });
  MnuZoomerSurOF = entree("MnuZoomerSurOF", QStringLiteral("Zoomer sur l'OF"), [this] {
    TUnOF* of = OFClickDroit();
    if (of && of->CodeLigne >= 0) DBPlanning1->ZoomerSurOF(of);
  });
  MnuClickDroit->addSeparator();
  MnuEditerLigne = entree("MnuEditerLigne", QStringLiteral("Editer la ligne"), [this] {
    if (LiensPlanning.EditerLigne)
      EtapeProtegee(QStringLiteral("EditerLigne"), [this] { LiensPlanning.EditerLigne(FLigneClickDroit); });
  });
  // The entries' enabled and visible states are recomputed each time the menu is about to show.
  connect(MnuClickDroit, &QMenu::aboutToShow, this, [this] { MnuClickDroitPopup(); });
}

void TFormPlanning::BrancherModuleDonnees() {
  if (!dm5) return;
  // These lambdas capture nothing and go through FormPlanning, so once the destructor has cleared
  // the pointer they do nothing.
  dm5->OnRechargerPlanning = [] {
    if (FormPlanning) FormPlanning->PlanningModifieAilleurs();
  };
  // Reports no change while no planning window exists.
  dm5->OnPlanningModifie = [] { return FormPlanning && FormPlanning->PlanningModifie(); };
  dm5->OnDroitRepris = [] {
    if (FormPlanning)
      EtapeProtegee(QStringLiteral("ReprendreSurPlanEnregistre"),
                    [] { FormPlanning->DBPlanning1->ReprendreSurPlanEnregistre(); });
  };
}

// ---- Opening, reloading -------------------------------------------------------------------------

void TFormPlanning::setVisible(bool bVisible) {
  // Locked before its first showing, so that its size is fixed when the window manager
  // frames it (see TFormBase::setVisible).
  if (bVisible) AppliquerVerrouillage();
  TFormBase::setVisible(bVisible);
}

void TFormPlanning::AppliquerVerrouillage() {
  // Locked only when the hook exists and returns true.
  SetVerrouillerPosition(LiensPlanning.FenetresVerrouillees && LiensPlanning.FenetresVerrouillees());
}

void TFormPlanning::OuvrirPlanning() {
  // Order matters here. The timer is stopped before the settings change its interval. The waiting
  // list is attached before the chart is activated. Names are measured after loading.
  // ProposerReprise runs last because it needs an active chart.
  AppliquerVerrouillage();
  TimerRaffraichissement->stop();
  AppliquerReglagesInit();
  // A window still at the top of the screen is treated like a first start and arranged again.
  if (ReglagesBase::PremierDemarrage.Lit() || y() == 0) {
    if (LiensPlanning.ArrangerFenetres) LiensPlanning.ArrangerFenetres();
    ReglagesBase::PremierDemarrage.Ecrit(false);
  }
  DBPlanning1->SetMaintenant(DateHeure::Maintenant());
  if (LiensPlanning.ControleAttente) {
    // The waiting list must exist for the chart to fill it.
    if (LiensPlanning.OuvrirAttente) LiensPlanning.OuvrirAttente();
    DBPlanning1->SetAttente(LiensPlanning.ControleAttente());
  }
  DBPlanning1->SetActive(true);
  AjusterLargeurNoms();
  FPeutFermer = false;
  for (auto* lien : {&LiensPlanning.OuvrirAttente, &LiensPlanning.OuvrirToolBar})
    if (*lien)
      if (TFormBase* f = (*lien)()) f->show();
  DBPlanning1->Rechercher(crAucun, QString());
  ProposerReprise();
}

void TFormPlanning::AppliquerReglagesInit() {
  DBPlanning1->SetBordureOF(std::uint8_t(ReglagesInit::BordureOF.Lit()));
  const int freq = ReglagesInit::FreqRefresh.Lit();
  // A stored frequency of zero or less falls back to the default.
  TimerRaffraichissement->setInterval(freq > 0 ? freq : FreqRefreshDefaut);
  // The options window keeps the list of the colour settings, their defaults and what each sets.
  for (const TLigneCouleur& couleur : TFormOption::LignesCouleur) (DBPlanning1->*couleur.Fixer)(couleur.Stockee());
  for (const TOptionAffichage& option : TFormOption::OptionsAffichage)
    (DBPlanning1->*option.Fixer)(option.Stockee());
}

// Automatic loading makes the chart read-only. Switching it on runs one complete reload at once,
// then starts the periodic ones. Switching it on while the timer already runs does nothing.
void TFormPlanning::ChargementAutomatique(bool Value) {
  DBPlanning1->SetLectureSeule(Value);
  if (!Value) {
    TimerRaffraichissement->stop();
    return;
  }
  if (TimerRaffraichissement->isActive()) return;
  FRechargementComplet = true;
  TimerRaffraichissementTimer();
  TimerRaffraichissement->start();
}

bool TFormPlanning::ChargementAutomatiqueActif() const { return TimerRaffraichissement->isActive(); }

void TFormPlanning::TimerRaffraichissementTimer() {
  DBPlanning1->SetMaintenant(DateHeure::Maintenant());
  // Only the first reload after switching on is complete. The flag is cleared after each call.
  DBPlanning1->RechargerOFs(FRechargementComplet);
  FRechargementComplet = false;
}

void TFormPlanning::Recharger() {
  DBPlanning1->SetMaintenant(DateHeure::Maintenant());
  // Switching the chart off and on reopens every dataset with the current time.
  DBPlanning1->SetActive(false);
  DBPlanning1->SetActive(true);
  AjusterLargeurNoms();
}

void TFormPlanning::AjusterLargeurNoms() {
  // Example: names needing 150 pixels get 150, names needing 40 get 80, and names needing 260 get
  // 200.
  DBPlanning1->SetLargeurNomMachine(
      std::clamp(DBPlanning1->LargeurNomsLignes(), kLargeurNomsStockee, kLargeurNomsMaxi));
}

void TFormPlanning::ChoixOFSoldeSupprime(bool Value) {
  auto* requete = qobject_cast<TRequete*>(QOFs);
  if (!requete) return;
  // The query is closed before its SQL changes. It is not reopened here.
  if (requete->Active()) requete->Close();
  QString sql = requete->SQL();
  const int pos = sql.indexOf(kVueOFs);
  if (pos < 0) {
    MsgErreur(QStringLiteral("Erreur dans ChoixOFSoldeSupprime"));
    return;
  }
  const int apres = pos + kVueOFs.size();
  // Checks whether the view name is already followed by '2', guarding the end of the text. Value
  // true removes the '2' and false inserts it, so "SP_VUEOF_PLANNING" becomes
  // "SP_VUEOF_PLANNING2". When the SQL already has the wanted form, it is left alone.
  const bool bVue2 = apres < sql.size() && sql.at(apres) == QLatin1Char('2');
  if (Value && bVue2)
    sql.remove(apres, 1);
  else if (!Value && !bVue2)
    sql.insert(apres, QLatin1Char('2'));
  else
    return;
  requete->SetSQL(sql);
}

void TFormPlanning::PlanningModifieAilleurs() {
  // A hidden window is not reloaded either. A visible one without changes shows the notice, then
  // reloads.
  if (!isVisible() || PlanningModifie()) {
    // The planner's unsaved work comes first: only tell that the plan moved elsewhere.
    Bip();
    return;
  }
  AfficheFiche(FormPlanningModifie);
  Recharger();
}

bool TFormPlanning::PlanningModifie() const { return DBPlanning1->ModifPlanning(); }

// Writes only when unsaved changes exist. Any failure is traced rather than shown.
void TFormPlanning::GarderModificationsNonEnregistrees() {
  if (!PlanningModifie()) return;
  try {
    const QList<TModificationOF> modifications = DBPlanning1->ModificationsNonEnregistrees();
    if (modifications.isEmpty()) return;
    FichierReprise::Ecrire(Emplacements::CheminReprise(),
                           {dm5 ? dm5->DBOrdo->DatabaseName() : QString(), modifications});
    EcrireTrace(QStringLiteral("Modifications du planning gardées : %1 OF").arg(modifications.size()));
  } catch (const std::exception& e) {
    // Stopping asks nothing: the trace and the terminal are all that is left to tell.
    const auto* erreur = dynamic_cast<const EErreur*>(&e);
    const QString texte = QString::fromUtf8("Modifications du planning non gardées : ") +
                          (erreur ? erreur->Message() : QString::fromUtf8(e.what()));
    EcrireTrace(texte);
    qWarning("%s", qPrintable(texte));
  }
}

void TFormPlanning::ProposerReprise() {
  const QString chemin = Emplacements::CheminReprise();
  // Offered at most once per window, since the flag is set before the other checks. When dm5 is
  // missing, the chart is inactive or it is read-only, the file stays on disk.
  if (FReprisePropose || !QFileInfo::exists(chemin)) return;
  FReprisePropose = true;
  if (!dm5 || !DBPlanning1->Active() || DBPlanning1->LectureSeule()) return;
  FichierReprise::TContenu contenu;
  try {
    contenu = FichierReprise::Lire(chemin);
  } catch (const EErreur& e) {
    // Put aside rather than offered at every start.
    QFile::remove(chemin + QStringLiteral(".illisible"));
    QFile::rename(chemin, chemin + QStringLiteral(".illisible"));
    MsgErreur(QStringLiteral("Erreur dans ProposerReprise : \n\r") + e.Message());
    return;
  }
  // A file written for another database stays on disk untouched.
  if (contenu.Base != dm5->DBOrdo->DatabaseName()) return;
  QStringList ailleurs;
  // Returns the changes that can still be applied, and fills ailleurs with the orders changed on
  // another workstation since.
  const QList<TModificationOF> reportables = DBPlanning1->ModificationsReportables(contenu.Modifications, ailleurs);
  const QString arret = QString::fromUtf8(
                            "Le programme a été arrêté alors que le planning avait des modifications non "
                            "enregistrées (%1 OF).")
                            .arg(contenu.Modifications.size());
  const QString listeAilleurs =
      QString::fromUtf8("Ces OF ont été modifiés depuis sur un autre poste et restent comme la base les a : ") +
      TDBPlanning::ListeOFs(ailleurs);
  // When nothing is left to apply, the planner is told which orders were changed elsewhere, and
  // the file is deleted.
  if (reportables.isEmpty()) {
    MsgAttention(arret + QStringLiteral("\n\r") + listeAilleurs);
    QFile::remove(chemin);
    return;
  }
  QString question = arret + QString::fromUtf8("\n\rVoulez-vous les remettre sur le planning ? Elles ne seront "
                                               "enregistrées qu'en validant le planning.");
  if (!ailleurs.isEmpty()) question += QStringLiteral("\n\r\n\r") + listeAilleurs;
  // A refusal deletes the file.
  if (!MsgConfirmation(question)) {
    QFile::remove(chemin);
    return;
  }
  // Changing the plan takes the right, as a drag does; refused, the planner has been told
  // who holds it and the changes wait for a later start.
  bool bDroit = false;
  EtapeProtegee(QStringLiteral("GestionPostePlanif"),
                [&bDroit] { bDroit = dm5->GestionPostePlanif(true, Tdm5::mppPrendre, true); });
  if (!bDroit) return;
  // The changes come back as unsaved changes. The indicator is updated, and the file is deleted
  // only after they are applied.
  DBPlanning1->ReporterModifications(reportables);
  MajPlanningModifie();
  QFile::remove(chemin);
}

// ---- Leaving the planning -----------------------------------------------------------------------

void TFormPlanning::AnnulerDerniereAction() { AnnulerDerniereActionSur(DBPlanning1); }

void TFormPlanning::AnnulerDerniereActionSur(TPlanning* xPlanning) {
  if (xPlanning && xPlanning->PeutAnnuler())
    xPlanning->AnnulerDerniereModif();
  else
    MsgAttention(QStringLiteral("Rien à annuler"));
}

TIssueValidation TFormPlanning::ValiderPlanning() {
  // The local object restores the wait cursor at each return below.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestaureCurseur {
    ~TRestaureCurseur() { QGuiApplication::restoreOverrideCursor(); }
  } restaure;

  // With no unsaved change the answer stays mrAll, so the window just closes. mrYes saves and
  // stays open, mrAll saves and closes, and any other answer abandons.
  int reponse = mrAll;
  if (PlanningModifie()) {
    TFormConfirmation* confirmation = nullptr;
    // An arrow cursor is stacked over the wait cursor for the dialog, then popped.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    reponse = AfficheFicheModale(confirmation, this);
    QGuiApplication::restoreOverrideCursor();
    // AfficheFicheModale creates the dialog, and it is deleted here after each use.
    delete confirmation;
    if (reponse != mrYes && reponse != mrAll) return TIssueValidation::ivAbandon;
    // A save that failed has told the planner why; its changes stay to be saved again.
    if (!DBPlanning1->SauvegarderPlanning()) {
      MajPlanningModifie();
      return TIssueValidation::ivEchec;
    }
    if (!EtapeProtegee(QStringLiteral("PostPlannification"), [this] { PostPlannification(); })) {
      MajPlanningModifie();
      return TIssueValidation::ivEchec;
    }
  }
  const bool bFermer = reponse == mrAll;
  if (bFermer) FermerPlanning();
  MajPlanningModifie();
  // The right is released only when nothing unsaved remains.
  if (!PlanningModifie()) LibererDroit();
  return bFermer ? TIssueValidation::ivFerme : TIssueValidation::ivEnregistre;
}

void TFormPlanning::PostPlannification() {
  // Both objects are scoped to this call.
  TPorteeTransaction transaction(IBTransPlanning);
  TPreparationProcedure preparation(*SPPostPlannification);
  if (dm5) dm5->SetHeureDerniereSauvegarde(DateHeure::Maintenant());
  // The workshop number goes into parameter 1 only when the procedure declares more than one
  // parameter. A number of 0 or less is sent as 0.
  if (SPPostPlannification->ParamCount() > 1) {
    const int atelier = DBPlanning1->NumAtelier();
    SPPostPlannification->Params()[1].SetAsInteger(atelier > 0 ? atelier : 0);
  }
  SPPostPlannification->ExecProc();
}

bool TFormPlanning::AnnulerPlanning() {
  bool bFerme = false;
  // Closes at once when there is no change, otherwise only after the planner confirms.
  if (!PlanningModifie() ||
      MsgConfirmation(QStringLiteral("Fermer le planning sans enregistrer les modification ?"))) {
    FermerPlanning();
    bFerme = true;
  }
  MajPlanningModifie();
  // Kept while the planner stays on unsaved changes: no one else may plan over them.
  if (bFerme) LibererDroit();
  return bFerme;
}

void TFormPlanning::FermerPlanning() {
  DBPlanning1->SetActive(false);
  close();
}

void TFormPlanning::LibererDroit() {
  // Nothing is released when dm5 is missing or disconnected.
  if (!dm5 || !dm5->EstConnecte()) return;
  EtapeProtegee(QStringLiteral("LibererDroit"),
                [] { dm5->GestionPostePlanif(true, Tdm5::mppLiberer, false); });
}

void TFormPlanning::MajPlanningModifie() {
  if (LiensPlanning.AfficherPlanningModifie) LiensPlanning.AfficherPlanningModifie(PlanningModifie());
}

bool TFormPlanning::CloseQuery() {
  // The base check comes first. Unsaved changes then refuse the close, and
  // SetFermetureEnCours(false) is called whenever the close is refused.
  FPeutFermer = TFormBase::CloseQuery();
  if (FPeutFermer && PlanningModifie()) {
    FPeutFermer = false;
    MsgAttention(QStringLiteral("Cliquez sur un des boutons \"Valider\" ou \"Annuler\" du haut de l'écran"));
  }
  if (!FPeutFermer) {
    SetFermetureEnCours(false);
    return false;
  }
  // Closed, not only hidden with this window: a closing window keeps its place. A window
  // that fails there says so and does not keep the planning open.
  FFermeSatellites = true;
  for (auto* lien : {&LiensPlanning.FenetreAttente, &LiensPlanning.FenetreToolBar})
    if (TFormBase* f = Fenetre(*lien)) EtapeProtegee(QStringLiteral("Close"), [f] { f->close(); });
  FFermeSatellites = false;
  return true;
}

void TFormPlanning::closeEvent(QCloseEvent* e) {
  TFormBase::closeEvent(e);
  // The transaction is committed only once the close has been accepted.
  if (!e->isAccepted()) return;
  EtapeProtegee(QStringLiteral("FormClose"), [this] {
    if (IBTransPlanning->Active()) IBTransPlanning->Commit();
  });
}

void TFormPlanning::hideEvent(QHideEvent* e) {
  TFormBase::hideEvent(e);
  // Minimising is not leaving the planning.
  if (e->spontaneous()) return;
  // Every way out of the planning (closing, validating, cancelling) hides the search with it.
  if (LiensPlanning.CacherRecherche) EtapeProtegee(QStringLiteral("CacherRecherche"), LiensPlanning.CacherRecherche);
  // The timer stops before the chart is deactivated, so no refresh runs against an inactive chart.
  TimerRaffraichissement->stop();
  DBPlanning1->SetActive(false);
  for (auto* lien : {&LiensPlanning.FenetreAttente, &LiensPlanning.FenetreToolBar})
    if (TFormBase* f = Fenetre(*lien)) f->hide();
}

void TFormPlanning::changeEvent(QEvent* e) {
  TFormBase::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  const TGestionCouleurBarre mode =
      isActiveWindow() ? TGestionCouleurBarre::cbTjsActive : TGestionCouleurBarre::cbAuto;
  // The satellite windows follow the same title-bar colour mode as this one.
  SetGestionCouleurBarre(mode);
  for (auto* lien : {&LiensPlanning.FenetreAttente, &LiensPlanning.FenetreToolBar})
    if (TFormBase* f = Fenetre(*lien)) f->SetGestionCouleurBarre(mode);
  // On activation, the undo button and the title are refreshed.
  if (isActiveWindow()) DBPlanning1Planif();
}

void TFormPlanning::wheelEvent(QWheelEvent* e) {
  // The wheel scrolls the chart wherever it turns over this window; what the chart leaves
  // comes back here, hence the guard.
  if (FRenvoiMolette) return;
  // The flag stops the event the chart sends back here from being forwarded again.
  FRenvoiMolette = true;
  QCoreApplication::sendEvent(DBPlanning1, e);
  FRenvoiMolette = false;
}

// ---- Chart events -------------------------------------------------------------------------------

void TFormPlanning::DBPlanning1Planif() {
  if (LiensPlanning.ActiverAnnulerAction) LiensPlanning.ActiverAnnulerAction(DBPlanning1->PeutAnnuler());
  QString titre = FFormatCaption;
  // Example: with 12 planned orders, each "%d" in the template becomes "12".
  setWindowTitle(titre.replace(QStringLiteral("%d"), QString::number(DBPlanning1->NbOFPlanifies())));
}

void TFormPlanning::DBPlanning1TestPeutCommencerPlanif(bool& bPeutPlanifier) {
  // Stays false unless dm5 exists and GestionPostePlanif grants the right.
  bPeutPlanifier = false;
  if (!dm5) return;
  EtapeProtegee(QStringLiteral("GestionPostePlanif"), [&bPeutPlanifier] {
    bPeutPlanifier = dm5->GestionPostePlanif(true, Tdm5::mppPrendre, true);
  });
}

void TFormPlanning::DBPlanning1ClickOF(TPlanning*, TUnOF* xOF) {
  // A missing order, an order at eoTermine or beyond, or a missing hook gets a beep.
  if (!xOF || xOF->EtatOF >= eoTermine || !LiensPlanning.EditerOF) {
    Bip();
    return;
  }
  EtapeProtegee(QStringLiteral("EditerOF"), [xOF] { LiensPlanning.EditerOF(xOF); });
}

void TFormPlanning::DBPlanning1ClickDroit(TPlanning*, int X, int Y, int iSurLigne, TUnOF* xSurOF) {
  // The key is kept rather than the pointer. OFClickDroit looks the order up again when an entry
  // runs, so it acts on whatever the chart holds for that key at that moment.
  FLigneClickDroit = iSurLigne;
  FOFClickDroit = xSurOF != nullptr;
  FCleOFClickDroit = xSurOF ? xSurOF->CleOF : 0;
  MnuClickDroit->popup(DBPlanning1->mapToGlobal(QPoint(X, Y)));
}

TUnOF* TFormPlanning::OFClickDroit() const {
  if (!FOFClickDroit) return nullptr;
  // The key is searched again, and GetOFReel gives the order behind the item found.
  TBaseOF* item = DBPlanning1->ChercherOF(FCleOFClickDroit);
  return item ? item->GetOFReel() : nullptr;
}

void TFormPlanning::MnuClickDroitPopup() {
  TUnOF* of = OFClickDroit();
  const bool bLecture = DBPlanning1->LectureSeule();
  // Every entry that writes to the database also needs the plan free of unsaved changes. etat is
  // -1 without an order, so the eoTermine test below only runs with one.
  const bool bEditable = of && !bLecture && of->EtatOF < eoTermine;
  const bool bSansModif = !PlanningModifie();
  const int etat = of ? of->EtatOF : -1;
  MnuDebuterOF->setEnabled(bEditable && !of->EnCours() && bSansModif);
  MnuDebuterOFBis->setEnabled(bEditable && etat <= eoEnPreparation && bSansModif);
  // Example: an order at eoTermine whose end is 3 days before today still accepts a quantity. At 8
  // days it no longer does.
  const bool bEtatQuantite =
      (etat >= eoEnPreparation && etat <= eoEnFinalisation) ||
      (etat == eoTermine && of->FinOF() > DateHeure::Aujourdhui() - kJoursQuantiteApresSolde);
  MnuQuantiteOF->setEnabled(of && !bLecture && of->EnCours() && bSansModif && bEtatQuantite);
  MnuSolderOF->setEnabled(bEditable && bSansModif);
  MnuEditerOF->setEnabled(bEditable);
  MnuDeplanifierOF->setEnabled(bEditable && !of->Verrouille());
  MnuZoomerSurOF->setEnabled(of != nullptr);
  MnuEditerLigne->setEnabled(FLigneClickDroit >= 0 && !bLecture);
  // The screens this build does not have are not offered.
  MnuQuantiteOF->setVisible(bool(LiensPlanning.SaisirQuantite));
  MnuEditerOF->setVisible(bool(LiensPlanning.EditerOF));
  MnuEditerLigne->setVisible(bool(LiensPlanning.EditerLigne));
}

// ---- Context menu actions on the database -------------------------------------------------------

namespace {
QString NomOF(const TUnOF* xOF) {
  // Formats the order as its number and its operation joined by a dash.
  return xOF->NumeroOF + QLatin1Char('-') + QString::number(xOF->NumeroOperation);
}
}  // namespace

void TFormPlanning::DebuterOF(bool bPreparation) {
  TUnOF* of = OFClickDroit();
  if (!of) return;
  if (!MsgConfirmation(QStringLiteral("Etes vous sûr de vouloir débuter l'OF ") + NomOF(of) +
                       QStringLiteral(" ?")))
    return;
  // The second input is 1 for a start in preparation and 0 for a start in production.
  ExecuterProcedureOF(SPDebuterOF, bPreparation ? 1 : 0);
}

void TFormPlanning::SaisirQuantiteOF() {
  TUnOF* of = OFClickDroit();
  if (!of || !LiensPlanning.SaisirQuantite) return;
  int quantite = 0;
  if (LiensPlanning.SaisirQuantite(of, quantite)) ExecuterProcedureOF(SPQuantiteOF, quantite);
}

void TFormPlanning::SolderOF() {
  TUnOF* of = OFClickDroit();
  if (!of) return;
  if (!MsgConfirmation(QStringLiteral("Etes vous sûr de vouloir solder définitivement l'OF ") +
                       NomOF(of) + QStringLiteral(" ?")))
    return;
  // Closing passes 0 as the second input.
  ExecuterProcedureOF(SPSolderOF, 0);
}

bool TFormPlanning::ExecuterProcedureOF(TProcedureStockee* xProc, int iParam2) {
  TUnOF* of = OFClickDroit();
  if (!of) return false;
  // The key is copied before the call so the reload below can find the order again.
  const int cle = of->CleOF;
  const bool bOk = EtapeProtegee(xProc->StoredProcName(), [this, xProc, cle, iParam2] {
    TPorteeTransaction transaction(IBTransPlanning);
    TPreparationProcedure preparation(*xProc);
    // Only the inputs the database declares, in its order: the order's key, then the value.
    const int valeurs[] = {cle, iParam2};
    // Inputs are filled from index NbSorties onward, at most two of them. For example, with one
    // output and two inputs, parameter 1 gets the key and parameter 2 gets iParam2.
    for (int i = xProc->NbSorties(), v = 0; i < xProc->ParamCount() && v < 2; ++i, ++v)
      xProc->Params()[i].SetAsInteger(valeurs[v]);
    xProc->ExecProc();
  });
  // On a failure the chart keeps what it showed: the database did not change.
  if (bOk) DBPlanning1->ChargerOFs(cle);
  return bOk;
}
