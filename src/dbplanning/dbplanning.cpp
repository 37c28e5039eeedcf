/*
 * Loads a production plan from the database into the chart and writes the planner's changes back.
 * Loading reads lines, then calendars, then orders, each from a dataset that CreerJeuxParDefaut
 * creates; the dataset's transaction is committed once its rows are in memory. Orders not yet in
 * preparation are placed on each line no earlier than the end of the one before them and never
 * before now. Saving writes only the orders whose line and dates differ from the fingerprint taken
 * at the last read or save. A save counter read before the orders reveals saves made elsewhere,
 * and the planner's changes are then replayed on a fresh reading. A progress form reports each
 * stage.
 */
#include "dbplanning/dbplanning.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/datetime.h"
#include "base/etape.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "dbplanning/formchargeplanning.h"
#include "fb/erreurbase.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "controls/majauge.h"
#include "base/trace.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/ofaffichage.h"

#include <QLabel>

namespace {

// Positions of the orders view (SP_VUEOF_PLANNING).
enum TColonneOF : int {
  // Column indexes into a row of the orders view. The view is read with select *, so these follow
  // the view's own column order.
  coCle = 0, coNumero = 1, coOperation = 2, coLigne = 3, coDebutOF = 4, coDebutProd = 5,
  coFinProd = 6, coFinOF = 7, coEtat = 8, coQuantite = 9, coRealise = 10, coValide = 11,
  coCouleur1 = 12, coCouleur2 = 13, coCadence = 14,
};

constexpr TColor Blanc = 0xFFFFFF;
constexpr TColor Bleu = 0xFF0000;
// Saved dates go no further than this many days from today.
constexpr double HorizonSauvegarde = 3650;
// The summary of a save that left orders unsaved lists this many of them at most.
constexpr int EchecsDetailles = 10;

// A dataset is read inside its transaction (started when needed) and the transaction is
// committed once the rows are in memory, so that a read never holds record versions.
void OuvrirJeu(TJeuDonnees& jeu) {
  if (TTransaction* t = jeu.Transaction()) t->AssurerActive();
  jeu.Open();
}

void FermerJeu(TJeuDonnees& jeu) {
  jeu.Close();
  // Commits only when a transaction is running, so closing a dataset that started none does
  // nothing more.
  if (TTransaction* t = jeu.Transaction(); t && t->InTransaction()) t->Commit();
}

// A null field reads as 0 here and as white in CouleurOuBlanc, so a missing value gives a neutral
// number rather than going through the field's conversion.
int Entier(const TJeuDonnees& jeu, int i) { return jeu.Fields(i).IsNull() ? 0 : jeu.Fields(i).AsInteger(); }
double Reel(const TJeuDonnees& jeu, int i) { return jeu.Fields(i).IsNull() ? 0 : jeu.Fields(i).AsDouble(); }
TColor CouleurOuBlanc(const TJeuDonnees& jeu, int i) {
  return jeu.Fields(i).IsNull() ? Blanc : static_cast<TColor>(jeu.Fields(i).AsInteger());
}

void Signaler(const char* chEtape, const std::exception& e) {
  SignalerErreurEtape(QLatin1String(chEtape), e);
}

}  // namespace

TDBPlanning::TDBPlanning(QWidget* xParent) : TPlanning(xParent) {}

// The progress form is closed on destruction, so it never outlives the chart.
TDBPlanning::~TDBPlanning() { FermerInfo(); }

// Creates the default queries and procedures. All are owned by xProprietaire and bound to the same
// connection and transaction, so the reads and the save procedures share that transaction.
void TDBPlanning::CreerJeuxParDefaut(TConnexion* xConnexion, TTransaction* xTransaction,
                                     QObject* xProprietaire) {
  auto requete = [&](const char* nom, const QString& sql) {
    auto* q = new TRequete(xProprietaire);
    q->setObjectName(QLatin1String(nom));
    q->SetDatabase(xConnexion);
    q->SetTransaction(xTransaction);
    q->SetSQL(sql);
    return q;
  };
  SetTableLignes(requete("TableLignes",
                         QStringLiteral("select N_POSTE, LIB_POSTE, CAD_INST, TYPE_FREQUENCE\n"
                                        "from SP_VUEPOSTE_PLANNING\norder by N_POSTE")));
  SetTableCalendriers(requete(
      "TableCalendriers",
      QStringLiteral("select N_POSTE, C_JOUR, LIB_POSTE, EFFICACITE, COULEUR,\n"
                     "   MOTIF, H_DEBUT, C_ETAT_CAL\nfrom SP_VUECAL_POSTE_PLANNING\n"
                     "order by N_POSTE, C_JOUR, H_DEBUT")));
  SetTableCalendriersSpecif(requete(
      "TableCalendriersSpecif",
      QStringLiteral("select N_POSTE, LIB_POSTE, EFFICACITE, COULEUR,\n"
                     "   MOTIF, DH_DEBUT, DH_FIN, C_ETAT_CAL\n"
                     "from SP_VUECAL_PART_POSTE_PLANNING\norder by N_POSTE, DH_DEBUT, DH_FIN")));
  SetTableEtatsCalendrier(requete("TableEtatsCalendrier",
                                  QStringLiteral("select C_ETAT_CAL, LIB_ETAT_CAL\nfrom SP_ETAT_CAL")));
  // Orders arrive sorted by line, then by state descending, then by start. LireOFs relies on this
  // to chain each order after the previous one on its line.
  SetTableOFs(requete("TableOFs", QStringLiteral("select *\nfrom SP_VUEOF_PLANNING\n"
                                                 "order by n_poste,c_etat_of DESC,dhd_of ASC;")));
  SetTableOFsMAJ(requete("TableOFsMAJ", QStringLiteral("select * from SP_VUEOF_PLANNING_BIS_MAJ\n"
                                                       "order by C_OF")));
  // Reads the save counter and the last saving workstation from the single row with ID 1. COALESCE
  // makes a plan that was never saved read as counter 0.
  SetTableEnregistrement(requete("TableEnregistrement",
                                 QStringLiteral("select COALESCE(NUM_ENREGISTREMENT, 0), POSTE_ENREGISTREMENT\n"
                                                "from SP_POSTE_PLANIFICATION where ID = 1")));
  auto procedure = [&](const char* nom, const char* chProcedure) {
    auto* proc = new TProcedureStockee(xProprietaire);
    proc->setObjectName(QLatin1String(nom));
    proc->SetDatabase(xConnexion);
    proc->SetTransaction(xTransaction);
    proc->SetStoredProcName(QLatin1String(chProcedure));
    return proc;
  };
  SetProcPlannifier(procedure("ProcPlannifier", "SP_PLANIFIER"));
  SetProcNoterEnregistrement(procedure("ProcNoterEnregistrement", "SP_NOTER_ENREGISTREMENT"));
}

// ---- Active, ChargerPlanning ----------------------------------------------------------------

void TDBPlanning::SetActive(bool b) {
  // charge becomes the active flag: true only when a requested load succeeded, or when nothing
  // changed.
  bool charge = b;
  try {
    if (b != FActive) {
      Vider();
      // Deactivating always counts as success. The load result matters only when activating.
      if (!ChargerPlanning(b) && b) {
        // A plan read half-way is not shown as if it were the plan: the chart stays empty
        // and inactive, so that activating it again reads everything anew.
        Vider();
        charge = false;
      }
      SetModifPlanning(false);
    }
  } catch (...) {
    // On an exception the requested state is recorded anyway and preparation mode is left before
    // the exception propagates.
    FActive = b;
    SetPreparation(false);
    throw;
  }
  FActive = charge;
  SetPreparation(false);
}

bool TDBPlanning::ChargerPlanning(bool bCharger) {
  // Unloading only refreshes the layout and the waiting list's scrolling over what Vider left.
  if (!bCharger) {
    RafraichirLayout();
    AttenteCalculerDefilement();
    return true;
  }
  // Preparation mode stays on through all three reads and is left before ordering and layout.
  SetPreparation(true);
  try {
    FChargementComplet = false;
    InfoChargement(ecLignes, -1, 0);
    bool ok = ChargerLignes();
    // Each stage runs only if the previous one succeeded. A failure leaves FChargementComplet
    // false and skips the layout steps.
    if (ok) {
      InfoChargement(ecCalendriers, 0, 0);
      ok = ChargerCalendriers();
    }
    if (ok) {
      InfoChargement(ecOFs, 0, 0);
      ok = ChargementOFs();
    }
    FChargementComplet = ok;
    SetPreparation(false);
    if (ok) {
      OrdonnerLignes();
      RafraichirLayout();
      CalculerPlage();
      AttenteCalculerDefilement();
    }
    InfoChargement(ecFermer, 0, 0);
    return ok;
  } catch (...) {
    // An exception closes the progress form before it propagates. Otherwise the ecFermer stage
    // closes it.
    FermerInfo();
    throw;
  }
}

// ---- Lines ----------------------------------------------------------------------------------

bool TDBPlanning::ChargerLignes() {
  const bool ligneVide = AfficherLigneVide();
  const bool preparation = Preparation();
  // The engine's own setter turns empty lines on for the load. The previous choice is put back at
  // the end through this class's setter, and only if it changed.
  TPlanningMoteur::SetAfficherLigneVide(true);
  SetPreparation(true);
  bool ok = true;
  // Without a lines dataset nothing is read and the result is true.
  if (TJeuDonnees* jeu = FTableLignes.data()) {
    try {
      OuvrirJeu(*jeu);
      for (jeu->First(); !jeu->Eof(); jeu->Next()) ChargerUneLigne();
      FermerJeu(*jeu);
    } catch (const std::exception& e) {
      Signaler("ChargerLignes", e);
      ok = false;
    }
  }
  // Runs even when reading failed, so the lines read so far are processed before preparation mode
  // is restored.
  ApresChargementLignes();
  SetPreparation(preparation);
  if (AfficherLigneVide() != ligneVide) SetAfficherLigneVide(ligneVide);
  return ok;
}

void TDBPlanning::ChargerUneLigne() {
  const TJeuDonnees& jeu = *FTableLignes;
  // Columns follow the TableLignes select: code, label, installed rate, frequency type. A null
  // reads as 0.
  AjouterLigne(Entier(jeu, 0), jeu.Fields(1).AsString(), Reel(jeu, 2),
               static_cast<std::uint8_t>(Entier(jeu, 3)));
}

// ---- Calendars ------------------------------------------------------------------------------

bool TDBPlanning::ChargerCalendriers() {
  try {
    // Every loaded line's weekly and specific calendars are cleared first, so a reload never
    // stacks slots on old ones.
    OublierMotifsCalendrier();
    for (int i = 0; i < NbLigne(); ++i) {
      ViderCalendrier(CodeLigneIndex(i));
      ViderCalendrierParticulier(CodeLigneIndex(i));
    }
    if (TJeuDonnees* jeu = FTableCalendriers.data()) {
      // The week of a line wraps around: the time before its first slot belongs to its last
      // slot, so a slot on Sunday 00:00 repeats it.
      struct TDernier {
        int iLigne = 0;
        std::uint8_t iEfficacite = 0, iMotif = 0, iEtat = 0;
        TColor iCouleur = 0;
      } dernier;
      auto boucler = [this](const TDernier& d) {
        // Repeats the line's last slot at day 1, time 0, and only when the line has at least one
        // slot. iLigne 0 means no line has been seen yet.
        if (d.iLigne != 0 && NbCreneauxLigne(d.iLigne) > 0)
          AjouterCalendrier(d.iLigne, 1, 0, d.iEfficacite, d.iCouleur, d.iMotif, d.iEtat, 0);
      };
      OuvrirJeu(*jeu);
      for (jeu->First(); !jeu->Eof(); jeu->Next()) {
        const int ligne = Entier(*jeu, 0);
        // Rows for lines the chart did not load are skipped, and they do not close the previous
        // line's week.
        if (!Ligne(ligne)) continue;
        // Because rows are sorted by line, a change of line ends the previous line's week. The
        // last line is closed after the loop.
        if (ligne != dernier.iLigne) boucler(dernier);
        dernier.iLigne = ligne;
        dernier.iEfficacite = static_cast<std::uint8_t>(Entier(*jeu, 3));
        dernier.iCouleur = static_cast<TColor>(Entier(*jeu, 4));
        dernier.iMotif = static_cast<std::uint8_t>(Entier(*jeu, 5));
        dernier.iEtat = static_cast<std::uint8_t>(Entier(*jeu, 7));
        AjouterCalendrier(ligne, static_cast<std::uint8_t>(Entier(*jeu, 1)),
                          Reel(*jeu, 6), dernier.iEfficacite, dernier.iCouleur, dernier.iMotif,
                          dernier.iEtat);
        DefinirMotifCalendrier(dernier.iEtat, dernier.iMotif, dernier.iCouleur);
      }
      boucler(dernier);
      FermerJeu(*jeu);
    }
    if (TJeuDonnees* jeu = FTableCalendriersSpecif.data()) {
      OuvrirJeu(*jeu);
      for (jeu->First(); !jeu->Eof(); jeu->Next()) {
        const int ligne = Entier(*jeu, 0);
        if (!Ligne(ligne)) continue;
        // The specific query has no day column, so its indexes differ from the weekly one: rate at
        // 2, colour at 3, pattern at 4, dates at 5 and 6, state at 7.
        const auto etat = static_cast<std::uint8_t>(Entier(*jeu, 7));
        const auto motif = static_cast<std::uint8_t>(Entier(*jeu, 4));
        const auto couleur = static_cast<TColor>(Entier(*jeu, 3));
        AjouterCalendrierParticulier(ligne, static_cast<std::uint8_t>(Entier(*jeu, 2)),
                                     Reel(*jeu, 5), Reel(*jeu, 6), couleur, motif, etat);
        // Every state, pattern and colour combination met, weekly or specific, is registered for
        // drawing.
        DefinirMotifCalendrier(etat, motif, couleur);
      }
      FermerJeu(*jeu);
    }
    if (TJeuDonnees* jeu = FTableEtatsCalendrier.data()) {
      OuvrirJeu(*jeu);
      for (jeu->First(); !jeu->Eof(); jeu->Next())
        NommerEtatCalendrier(Entier(*jeu, 0), jeu->Fields(1).IsNull() ? QString() : jeu->Fields(1).AsString());
      FermerJeu(*jeu);
    }
    return true;
  } catch (const std::exception& e) {
    Signaler("ChargerCalendriers", e);
    return false;
  }
}

// ---- Orders ---------------------------------------------------------------------------------

int TDBPlanning::CodeLigneLu() const {
  const TJeuDonnees& jeu = *FTableOFs;
  if (jeu.Fields(coLigne).IsNull()) return LigneAttente;
  const int ligne = jeu.Fields(coLigne).AsInteger();
  if (ligne <= 0 || Reel(jeu, coDebutOF) == 0) return LigneAttente;
  return ligne;
}

void TDBPlanning::OublierSelection() {
  SetOFLiaisons(nullptr);
  // The pointed order is cleared only on this chart's own image, and not while a drag is in
  // progress.
  if (SourisExiste() && Souris().Image && Souris().Image->Planning() == this &&
      !Souris().Image->GlisserEnCours())
    Souris().Image->SetOFPointe(nullptr);
}

bool TDBPlanning::ChargementOFs() {
  // Without an orders dataset there is nothing to read, and that counts as success.
  if (!FTableOFs) return true;
  const bool preparation = Preparation();
  const int tri = TriAttente();
  SetPreparation(true);
  // Sorting of the waiting list is off (-1) during the read. Afterwards a value still negative is
  // replaced by the saved one, or by 0 if that was negative too.
  TPlanningMoteur::SetTriAttente(-1);
  bool ok = true;
  try {
    ok = LireOFs();
  } catch (const std::exception& e) {
    Signaler("ChargementOFs", e);
    ok = false;
  }
  if (!ok) {
    // What was read is not the plan: no order is shown rather than some of them.
    OublierSelection();
    OublierOFImageGlisser();
    ListeOF().ViderOF();
    FChargementComplet = false;
  }
  if (TriAttente() < 0) TPlanningMoteur::SetTriAttente(tri < 0 ? 0 : tri);
  SetPreparation(preparation);
  if (ok) {
    // On success, fingerprints are taken of what was just read, so no order counts as changed.
    NoterEnregistre();
    CalculerHauteurs(HauteurLigneAuto());
    RafraichirBarresDefilement();
    update();
    AttenteRepeindre();
    AttenteOnPlanif();
    if (OnPlanif) OnPlanif(this);
  } else {
    RafraichirLayout();
    AttenteCalculerDefilement();
    AttenteRepeindre();
  }
  return ok;
}

bool TDBPlanning::LireOFs() {
  TJeuDonnees& jeu = *FTableOFs;
  OublierSelection();
  OublierOFImageGlisser();
  ListeOF().ViderOF();
  FPlanStockeNonRepris.clear();
  FEnregistres.clear();
  FEnBase.clear();
  // Before the orders: a save committed between the two readings is then taken for one
  // made after them, which only costs a look at the orders.
  NoterNumEnregistrement();

  OuvrirJeu(jeu);
  // With FFetchOF set, all rows are fetched before RecordCount is taken as the progress total.
  if (FFetchOF) jeu.FetchAll();
  const TChampsPlace champs = ChampsPlace(jeu);
  const int total = jeu.RecordCount();
  InfoChargement(ecOFs, 0, total);
  jeu.First();
  AvantChargementOFs();

  const TDateTime maintenant = Maintenant();
  // auPlusTot is the earliest start allowed for the next order. It is now at the start of each
  // line, then the end of the previous order on the same line, never earlier than now.
  int lignePrec = LigneAttente;
  TDateTime auPlusTot = maintenant;
  TDateTime finPrec = maintenant;
  TDateTime derniereFin = 0;
  FNbEnCours = 0;
  for (int n = 1; !jeu.Eof(); ++n, jeu.Next()) {
    const int ligne = CodeLigneLu();
    // After a waiting order, auPlusTot and the counters stay as they were.
    if (lignePrec != LigneAttente) {
      if (ligne != lignePrec) {
        auPlusTot = maintenant;
        // FNbEnCours counts the orders in progress on a line and gives them their Rang, so it
        // restarts with each line.
        FNbEnCours = 0;
        derniereFin = 0;
      } else {
        auPlusTot = finPrec;
      }
    }
    InfoChargement(ecPosition, n, total);
    // The row's place is noted as stored in the base, before ChargerUnOF adjusts any date.
    NoterEnBase(champs);
    TUnOF* of = CreerOF();
    TDateTime fin = 0;
    try {
      ChargerUnOF(of, ligne, fin, false, auPlusTot);
    } catch (...) {
      // The order is not yet in the list, so it is deleted here before the exception propagates,
      // or it would leak.
      delete of;
      throw;
    }
    AjouterOF(of, of->CodeLigne);
    // An order not yet in preparation whose stored start falls before the previous end on its line
    // is flagged as overlapping. The test uses the stored start, not the start after it was pushed
    // later.
    if (of->CodeLigne >= 0 && of->EtatOF < eoEnPreparation &&
        Reel(jeu, coDebutOF) < derniereFin)
      ChevauchementOF(of, of->CodeLigne);
    if (of->CodeLigne >= 0) {
      // Example: an order that ended yesterday leaves finPrec at now, so the next order on the
      // line cannot start in the past. derniereFin keeps the true end for the overlap test.
      finPrec = of->FinOF();
      derniereFin = of->FinOF();
      if (finPrec < maintenant) finPrec = maintenant;
    }
    lignePrec = of->CodeLigne;
  }
  FermerJeu(jeu);
  InfoChargement(ecRafraichir, 0, 0);
  InfoChargement(ecTriAttente, 0, 0);
  InfoChargement(ecRafraichir, 0, 0);
  // The result is ApresChargementOFs's, after every line is recalculated and chained.
  return ApresChargementOFs();
}

TUnOF* TDBPlanning::ChargerUnOF(TUnOF* xOF, int iCodeLigne, TDateTime& dtFin, bool bGarderDates,
                                TDateTime dtAuPlusTot) {
  if (!xOF) throw EErreur(QStringLiteral("OF non valide (=null)"));
  const TJeuDonnees& jeu = *FTableOFs;
  xOF->CleOF = Entier(jeu, coCle);
  if (iCodeLigne >= 0 && !Ligne(iCodeLigne)) {
    // The stored plan names a line this chart did not read: the order waits here, but a
    // save must not take that for the planner's choice.
    FPlanStockeNonRepris.insert(xOF->CleOF, iCodeLigne);
    iCodeLigne = LigneAttente;
  }
  xOF->CodeLigne = iCodeLigne;
  // PlanifLigne starts out equal to the line actually used, which is waiting when the stored line
  // was not loaded.
  xOF->PlanifLigne = iCodeLigne;
  xOF->NumeroOF = jeu.Fields(coNumero).AsString();
  xOF->NumeroOperation = Entier(jeu, coOperation);
  xOF->SetQuantite(Entier(jeu, coQuantite));
  const int etat = Entier(jeu, coEtat);
  // A negative state is read as 0.
  xOF->EtatOF = static_cast<std::uint8_t>(etat < 0 ? 0 : etat);

  // With bGarderDates set, the order keeps its dates and its done quantity. Only identity,
  // quantity, state, validity and colours are refreshed.
  if (!bGarderDates) {
    xOF->QtRealise = 0;
    if (iCodeLigne >= 0) {
      TDateTime debut = Reel(jeu, coDebutOF);
      // Only orders not yet in preparation are pushed to dtAuPlusTot. Each later date is then
      // raised to at least the one before it: a start moved to 10:00 raises a production start
      // stored at 9:00 to 10:00.
      if (xOF->EtatOF < eoEnPreparation && debut < dtAuPlusTot) debut = dtAuPlusTot;
      const TDateTime debutProd = std::max(Reel(jeu, coDebutProd), debut);
      const TDateTime finProd = std::max(Reel(jeu, coFinProd), debutProd);
      const TDateTime finOF = std::max(Reel(jeu, coFinOF), finProd);
      xOF->SetDebutOF(debut);
      xOF->SetDebutProduction(debutProd);
      xOF->SetFinProduction(finProd);
      xOF->SetFinOF(finOF);
      // Orders from preparation to finalisation are in progress. Each gets a clock time of now,
      // its done quantity, and a rank in reading order on its line.
      if (xOF->EtatOF >= eoEnPreparation && xOF->EtatOF <= eoEnFinalisation) {
        ++FNbEnCours;
        xOF->SetDatePointage(Maintenant());
        // A non-positive clock time falls back to the start, but only for orders in preparation.
        if (xOF->DatePointage() <= 0 && xOF->EtatOF == eoEnPreparation)
          xOF->SetDatePointage(xOF->DebutOF());
        xOF->QtRealise = Entier(jeu, coRealise);
        xOF->Rang = FNbEnCours - 1;
      } else if (xOF->EtatOF == eoTermine) {
        xOF->QtRealise = Entier(jeu, coRealise);
      }
    }
  }
  xOF->Valide = Entier(jeu, coValide) != 0;
  // Invalid orders get the Bleu frame; valid ones get no frame colour.
  xOF->SetCouleurCadreOF(xOF->Valide ? clNone : Bleu);
  xOF->Couleur1 = CouleurOuBlanc(jeu, coCouleur1);
  xOF->Couleur2 = CouleurOuBlanc(jeu, coCouleur2);
  xOF->CadenceOF = Reel(jeu, coCadence);
  xOF->TypeFrequenceOF = 2;
  // Called on the same current row, after every base field is set.
  ChargerComplementOF(xOF);
  dtFin = xOF->FinOF();
  return xOF;
}

bool TDBPlanning::ApresChargementOFs() {
  for (int i = 0; i < NbLigne(); ++i) {
    const int code = CodeLigneIndex(i);
    RecalculerTempsLigne(code);
    EnchainerLigne(code, false);
  }
  // With FRetasserAuto, the orders are then packed again after every line is chained.
  if (FRetasserAuto) RetasserImbrique(-1, true);
  return true;
}

QString TDBPlanning::TexteFiltreCleOF(const QString& chSql, int iCleOF) {
  const QString cle = QString::number(iCleOF);
  const QString bas = chSql.toLower();
  QString insere;
  qsizetype position = -1;  // 0-based insertion point
  // The keywords are searched in a lower-cased copy, so WHERE or Order are found too. Example with
  // key 12: "select * from V where x=1" becomes "select * from V where c_of=12 and  x=1".
  if (const qsizetype p = bas.indexOf(QLatin1String("where")); p >= 0) {
    insere = QStringLiteral(" c_of=") + cle + QStringLiteral(" and ");
    position = p + 5;
  } else if (const qsizetype q = bas.indexOf(QLatin1String("order")); q >= 0) {
    insere = QStringLiteral(" where c_of=") + cle + QStringLiteral(" ");
    position = q;
  } else {
    return chSql + QStringLiteral(" where c_of=") + cle;
  }
  // An insertion point at the very start would give no statement: the text is left as is.
  if (position < 1) return chSql;
  return chSql.left(position) + insere + chSql.mid(position, 10000);
}

void TDBPlanning::ChargerOFs(int iCleOF) {
  auto* requete = qobject_cast<TRequete*>(FTableOFs.data());
  // Only a TRequete with SQL text can be filtered; anything else reloads nothing.
  if (!requete || requete->SQL().isEmpty()) return;
  requete->Close();
  // The original text is kept and put back after the reading, even when the reading failed.
  const QString texte = requete->SQL();
  bool ok = true;
  try {
    requete->SetSQL(TexteFiltreCleOF(texte, iCleOF));
    if (TTransaction* t = requete->Transaction()) t->AssurerActive();
    requete->Prepare();
    requete->Open();
    requete->First();
    TUnOF* of = nullptr;
    // of is the chart's order for this key, or null when the chart does not hold it.
    if (TBaseOF* item = ChercherOF(iCleOF)) of = item->GetOFReel();
    if (requete->IsEmpty()) {
      if (of) {
        // The order left the view (finished, removed): it leaves the chart.
        if (OFLiaisons() == of) SetOFLiaisons(nullptr);
        if (SourisExiste() && Souris().Image && Souris().Image->OFPointe() == of)
          Souris().Image->SetOFPointe(nullptr);
        if (OFGlisse() == of) SetOFGlisse(nullptr);
        const int ligne = of->CodeLigne;
        ListeOF().RetirerVirtuels(of);
        // Virtual copies are removed first, then the order itself. Its object is deleted only
        // after every pointer to it has been cleared.
        ListeOF().Retirer(of, false);
        FPlanStockeNonRepris.remove(iCleOF);
        FEnregistres.remove(iCleOF);
        FEnBase.remove(iCleOF);
        if (ligne >= 0) {
          EnchainerLigne(ligne, false);
          RepeindreLigne(ligne);
        } else {
          AttenteCalculerDefilement();
        }
        delete of;
      }
    } else {
      AvantChargementOFs();
      // FNbEnCours restarts at 0, so an order in progress whose dates are reread alone gets rank
      // 0.
      FNbEnCours = 0;
      TDateTime fin = 0;
      NoterEnBase(ChampsPlace(*requete));
      if (of) {
        // FRechargerOF is passed as bGarderDates: when it is set, a known order keeps its chart
        // dates. dtAuPlusTot 0 imposes no earliest start.
        ChargerUnOF(of, of->CodeLigne, fin, FRechargerOF, 0);
      } else {
        // A new order always arrives in the waiting list, whatever line its row names.
        of = CreerOF();
        const int ligne = CodeLigneLu();
        try {
          ChargerUnOF(of, ligne, fin, FRechargerOF, 0);
        } catch (...) {
          delete of;
          throw;
        }
        // A new order's stored line goes into FPlanStockeNonRepris, so the order waits without its
        // stored plan being taken for the planner's choice.
        if (of->CodeLigne >= 0) FPlanStockeNonRepris.insert(of->CleOF, of->CodeLigne);
        AjouterOF(of, LigneAttente);
      }
      if (of->CodeLigne >= 0) {
        EnchainerLigne(of->CodeLigne, false);
        RepeindreLigne(of->CodeLigne);
      } else {
        AttenteCalculerDefilement();
      }
      // The reread order is fingerprinted, so it does not count as changed until it is edited.
      NoterEnregistre(of);
    }
    requete->Close();
    requete->Unprepare();
    if (TTransaction* t = requete->Transaction(); t && t->InTransaction()) t->Commit();
  } catch (const std::exception& e) {
    Signaler("ChargerOFs", e);
    ok = false;
  }
  requete->SetSQL(texte);
  if (!ok) return;
  AttenteOnPlanif();
  if (OnPlanif) OnPlanif(this);
}

void TDBPlanning::RechargerOFs(bool Complet) {
  // The progress form is closed at the end only if this call opened it.
  const bool fenetreExistait = FForm != nullptr;
  InfoChargement(ecRelecture, 0, 0);
  try {
    AvantRechargement();
    OublierSelection();
    // Complet rereads every order. Otherwise only the rows of TableOFsMAJ are applied, and when
    // neither is possible the call only beeps.
    if (Complet) {
      ChargementOFs();
    } else if (FTableOFsMAJ) {
      RechargerMaj();
    } else {
      Bip();
    }
  } catch (const std::exception& e) {
    // Errors are reported, not propagated. Either way, fingerprints are taken again and the plan
    // is marked unmodified.
    Signaler("ChargerOFs", e);
  }
  if (!fenetreExistait) FermerInfo();
  NoterEnregistre();
  SetModifPlanning(false);
  AttenteOnPlanif();
  if (OnPlanif) OnPlanif(this);
}

void TDBPlanning::RechargerMaj() {
  TJeuDonnees& jeu = *FTableOFsMAJ;
  const int tri = TriAttente();
  TPlanningMoteur::SetTriAttente(-1);
  try {
    OuvrirJeu(jeu);
    jeu.FetchAll();
    InfoChargement(ecRelecture, 0, jeu.RecordCount());
    const TChampsPlace champs = ChampsPlace(jeu);
    for (jeu.First(); !jeu.Eof(); jeu.Next()) {
      NoterEnBase(champs);
      RechargerUnOF();
    }
    FermerJeu(jeu);
  } catch (...) {
    // The waiting-list sort is restored before an error propagates, just as it is on success.
    TPlanningMoteur::SetTriAttente(tri < 0 ? 0 : tri);
    throw;
  }
  InfoChargement(ecTriAttente, 0, 0);
  TPlanningMoteur::SetTriAttente(tri < 0 ? 0 : tri);
  InfoChargement(ecRafraichir, 0, 0);
  // Either packs all lines or recomputes and chains each one, as after a full load.
  if (FRetasserAuto) {
    RetasserImbrique(-1, true);
  } else {
    for (int i = 0; i < NbLigne(); ++i) {
      const int code = CodeLigneIndex(i);
      RecalculerTempsLigne(code);
      EnchainerLigne(code, false);
    }
  }
  RafraichirLayout();
  AttenteRepeindre();
}

// ---- Save -----------------------------------------------------------------------------------

bool TDBPlanning::OFASauvegarder(TUnOF* xOF) {
  // Only orders up to eoPlannifie and before eoTermine are written. A null order is not.
  if (!xOF || xOF->EtatOF > eoPlannifie || xOF->EtatOF >= eoTermine) return false;
  // Waiting here only because its line was not read: its stored plan stays.
  if (xOF->CodeLigne < 0 && FPlanStockeNonRepris.contains(xOF->CleOF)) return false;
  return true;
}

QString TDBPlanning::LibelleErreurSauvegarde(const std::exception& e) {
  // Maps the standard exception families to short labels for the failure summary. Every other
  // type, the base's errors included, gets the generic label.
  if (dynamic_cast<const std::invalid_argument*>(&e)) return QStringLiteral("EInvalidArgument");
  if (dynamic_cast<const std::domain_error*>(&e)) return QStringLiteral("EInvalidOp");
  if (dynamic_cast<const std::overflow_error*>(&e)) return QStringLiteral("EOverflow");
  if (dynamic_cast<const std::underflow_error*>(&e)) return QStringLiteral("EUnderflow");
  if (dynamic_cast<const std::range_error*>(&e)) return QStringLiteral("EMathError");
  return QStringLiteral("Exception");
}

QVector<double> TDBPlanning::EmpreinteOF(const TUnOF* xOF) const {
  // The fingerprint is the line and the four dates, compared exactly. An order without a
  // fingerprint counts as changed.
  return {double(xOF->CodeLigne), xOF->DebutOF(), xOF->DebutProduction(), xOF->FinProduction(), xOF->FinOF()};
}

bool TDBPlanning::OFModifieDepuisEnregistrement(const TUnOF* xOF) const {
  const auto it = FEnregistres.constFind(xOF->CleOF);
  return it == FEnregistres.constEnd() || *it != EmpreinteOF(xOF);
}

void TDBPlanning::NoterEnregistre(const TUnOF* xOF) {
  if (xOF) FEnregistres.insert(xOF->CleOF, EmpreinteOF(xOF));
}

void TDBPlanning::NoterEnregistre() {
  // Clears, then fingerprints every real order. Virtual items are skipped, and orders no longer in
  // the list lose their fingerprint.
  FEnregistres.clear();
  for (TBaseOF* item : ListeOF().Items())
    if (item->IsOFReel()) NoterEnregistre(item->GetOFReel());
}

bool TDBPlanning::DroitPlanifConfirme() {
  TProcedureStockee* proc = FProcDroitPlanif.data();
  // Without the procedure, the right counts as held.
  if (!proc) return true;
  bool bDetenu = false;
  QString chDetenteur;
  {
    // The preparation is scoped to this block, so it ends before any message box shows.
    TPreparationProcedure preparation(*proc);
    proc->ParamByName(QStringLiteral("CHNOMPOSTE")).SetAsString(FNomPoste);
    proc->ExecProc();
    // Outputs first: BPEUTPLANIFIER, then the holder.
    bDetenu = proc->Params()[0].AsInteger() != 0;
    chDetenteur = proc->Params()[1].AsString().trimmed();
  }
  if (bDetenu) return true;
  MsgAttention(chDetenteur.isEmpty()
                   ? QString::fromUtf8("Le planning n'a pas été enregistré : ce poste n'a pas le droit de planifier.")
                   : QString::fromUtf8("Le planning n'a pas été enregistré : le poste %1 a pris le droit de "
                                       "planifier.\n\rVos modifications écraseraient les siennes. "
                                       "Annulez-les pour recharger le planning.")
                         .arg(Tdm5::NomAffiche(chDetenteur)));
  return false;
}

bool TDBPlanning::SauvegarderPlanning() {
  TProcedureStockee* proc = FProcPlannifier.data();
  // Without the save procedure there is nothing to write, and the save counts as done.
  if (!proc) return true;
  InfoChargement(ecSauvegarde, 0, 0);
  QStringList echecs;
  QList<const TUnOF*> ecrits;
  // When nothing is written, the counter stays as it was read.
  int numEnregistrement = FNumEnregistrementLu;
  try {
    // Nothing of a save that fails is kept: not even by a later commit of this transaction.
    TPorteeTransaction transaction(proc->Transaction());
    // The right first, in the transaction that writes: a workstation that lost it (a server
    // restart, another planner since) writes nothing over the other's plan.
    if (!DroitPlanifConfirme()) {
      transaction.Annuler();
      FermerInfo();
      return false;
    }
    // Then whether the plan is still the one this chart read: another workstation may
    // have saved while the right was free (a lost connection).
    if (!EnregistrementAJour(transaction)) return false;
    TPreparationProcedure preparation(*proc);
    AvantSauvegarde();
    // Dates are capped at today plus 3650 days. A finish 12 years ahead is written as 3650 days
    // ahead.
    const TDateTime plafond = DateHeure::Aujourdhui() + HorizonSauvegarde;
    auto borne = [plafond](TDateTime dt) { return dt > plafond ? plafond : dt; };
    const QVector<TBaseOF*> items = ListeOF().Items();
    for (TBaseOF* item : items) {
      if (!item->IsOFReel()) continue;
      TUnOF* of = item->GetOFReel();
      // Skips orders that must not be saved and orders whose line and dates match their last
      // fingerprint.
      if (!OFASauvegarder(of) || !OFModifieDepuisEnregistrement(of)) continue;
      try {
        TParametres& p = proc->Params();
        // Parameters 1 to 6 carry the key, the line, then the four capped dates.
        p[1].SetAsInteger(of->CleOF);
        p[2].SetAsInteger(of->CodeLigne);
        p[3].SetAsDateTime(borne(of->DebutOF()));
        p[4].SetAsDateTime(borne(of->DebutProduction()));
        p[5].SetAsDateTime(borne(of->FinProduction()));
        p[6].SetAsDateTime(borne(of->FinOF()));
        PreparerSauvegardeOF(of);
        proc->ExecProc();
        // Once placed on a line and written, the order's stored plan is its own again.
        if (of->CodeLigne >= 0) FPlanStockeNonRepris.remove(of->CleOF);
        ecrits << of;
      } catch (const EErreurBase& e) {
        // Without the connection no later order can be written either: the whole save
        // stops, and since nothing is committed nothing of it is kept.
        if (e.ConnexionPerdue()) throw;
        // Any other failure is noted for this order and the loop goes on with the next one.
        echecs << NoterEchec(of, e);
      } catch (const std::exception& e) {
        echecs << NoterEchec(of, e);
      }
    }
    ApresSauvegarde();
    // A save that wrote at least one order moves the counter through SP_NOTER_ENREGISTREMENT. The
    // procedure's result becomes the value this chart expects.
    numEnregistrement = ecrits.isEmpty() ? FNumEnregistrementLu : CompterEnregistrement();
  } catch (const std::exception& e) {
    FermerInfo();
    Signaler("SauvegarderPlanning", e);
    return false;
  }
  // This chart's own save, now committed, is no save made elsewhere.
  FNumEnregistrementLu = numEnregistrement;
  const TDateTime plafond = DateHeure::Aujourdhui() + HorizonSauvegarde;
  // Fingerprints and base places are updated only once the transaction scope has ended, and only
  // for orders actually written.
  for (const TUnOF* of : ecrits) {
    NoterEnregistre(of);
    // The place recorded is the one PlaceEcrite derives from what SP_PLANIFIER stores, so a later
    // comparison against a reread finds it unchanged.
    FEnBase.insert(of->CleOF, PlaceEcrite(of, plafond));
  }
  FermerInfo();
  if (!echecs.isEmpty()) {
    // The other orders are written; these stay to be saved, and the plan stays modified.
    MsgErreur(TexteEchecs(echecs));
    return false;
  }
  SetModifPlanning(false);
  return true;
}

QString TDBPlanning::NoterEchec(const TUnOF* xOF, const std::exception& e) {
  const QString texte = QStringLiteral("Erreur %1 sur l'OF %2\n\rFonction XSauvegarderPlanningOF(xOF)\n\r%3")
                            .arg(LibelleErreurSauvegarde(e), xOF->NumeroOF, MessageErreur(e));
  // Every failure is traced, including those beyond the ones listed in the summary.
  EcrireTrace(texte);
  return texte;
}

QString TDBPlanning::TexteEchecs(const QStringList& echecs) {
  QString texte = echecs.size() == 1
                      ? QStringLiteral("1 OF n'a pas été sauvegardé :")
                      : QStringLiteral("%1 OF n'ont pas été sauvegardés :").arg(echecs.size());
  // Example: 13 failures give the count, the first 10 texts, then an ellipsis.
  for (int i = 0; i < echecs.size() && i < EchecsDetailles; ++i)
    texte += QStringLiteral("\n\r\n\r") + echecs[i];
  if (echecs.size() > EchecsDetailles) texte += QStringLiteral("\n\r\n\r...");
  return texte;
}

// ---- Saves made elsewhere, changes put back ------------------------------------------------

TDBPlanning::TChampsPlace TDBPlanning::ChampsPlace(const TJeuDonnees& jeu) {
  // Field pointers are resolved once per dataset, by name, so NoterEnBase works on any view that
  // carries these four columns.
  return {&jeu.FieldByName(QStringLiteral("C_OF")), &jeu.FieldByName(QStringLiteral("N_POSTE")),
          &jeu.FieldByName(QStringLiteral("DHD_OF")), &jeu.FieldByName(QStringLiteral("DHF_OF"))};
}

void TDBPlanning::NoterEnBase(const TChampsPlace& champs) {
  const auto reel = [](const TChamp* c) { return c->IsNull() ? 0.0 : c->AsDouble(); };
  const int ligne = champs.Ligne->IsNull() ? LigneAttente : champs.Ligne->AsInteger();
  TPlaceEnBase place{double(LigneAttente), 0, 0};
  // Same rule as CodeLigneLu: a null or non-positive line, or a zero start, means waiting with
  // zero dates.
  if (ligne > 0 && reel(champs.Debut) != 0) place = {double(ligne), reel(champs.Debut), reel(champs.Fin)};
  FEnBase.insert(champs.Cle->AsInteger(), place);
}

TPlaceEnBase TDBPlanning::PlaceEcrite(const TUnOF* xOF, TDateTime dtPlafond) {
  // SP_PLANIFIER sends an order without a line, or starting before 1900, back to waiting,
  // and never lets a date come before the one it follows.
  constexpr TDateTime Debut1900 = 2;
  const auto borne = [dtPlafond](TDateTime dt) { return dt > dtPlafond ? dtPlafond : dt; };
  const TDateTime debut = borne(xOF->DebutOF());
  if (xOF->CodeLigne <= 0 || debut <= Debut1900) return {double(LigneAttente), 0, 0};
  const TDateTime fin = std::max({debut, borne(xOF->DebutProduction()), borne(xOF->FinProduction()),
                                  borne(xOF->FinOF())});
  return {double(xOF->CodeLigne), debut, fin};
}

bool TDBPlanning::MemePlace(const TPlaceEnBase& a, const TPlaceEnBase& b) {
  // Lines must match exactly and dates within one second, that is 1/86400 of a day. Empty places,
  // or places of different sizes, never match.
  constexpr double UneSeconde = 1.0 / 86400;
  if (a.size() != b.size() || a.isEmpty()) return false;
  if (a[0] != b[0]) return false;
  for (int i = 1; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) >= UneSeconde) return false;
  return true;
}

int TDBPlanning::LireNumEnregistrement(QString& chPoste) {
  TJeuDonnees* jeu = FTableEnregistrement.data();
  // -1 means there is no counter dataset, and every check that compares counters then lets the
  // action through.
  if (!jeu) return -1;
  // Inside the caller's transaction, which it ends (a save keeps the right's row locked).
  if (TTransaction* t = jeu->Transaction()) t->AssurerActive();
  jeu->Open();
  jeu->First();
  // With no row, the counter reads 0 and no workstation is named.
  const int num = jeu->Eof() ? 0 : Entier(*jeu, 0);
  chPoste = jeu->Eof() ? QString() : Tdm5::NomAffiche(jeu->Fields(1).AsString().trimmed());
  jeu->Close();
  return num;
}

void TDBPlanning::NoterNumEnregistrement() {
  QString poste;
  FNumEnregistrementLu = LireNumEnregistrement(poste);
}

int TDBPlanning::CompterEnregistrement() {
  TProcedureStockee* proc = FProcNoterEnregistrement.data();
  if (!proc || !FTableEnregistrement) return -1;
  proc->Prepare();
  proc->ParamByName(QStringLiteral("CHNOMPOSTE")).SetAsString(FNomPoste);
  proc->ExecProc();
  // Output 0 is the new counter.
  const int num = proc->Params()[0].AsInteger();
  proc->Unprepare();
  return num;
}

bool TDBPlanning::EnregistreAilleurs(QString& chPoste) {
  TJeuDonnees* jeu = FTableEnregistrement.data();
  const int num = LireNumEnregistrement(chPoste);
  // Ends the transaction the read used, since no save follows here.
  if (TTransaction* t = jeu ? jeu->Transaction() : nullptr; t && t->InTransaction()) t->Commit();
  // A save elsewhere is reported only when both counters are known and differ, for example read 7,
  // now 9.
  return num >= 0 && FNumEnregistrementLu >= 0 && num != FNumEnregistrementLu;
}

namespace {

QString NomAffichable(const TUnOF* xOF) {
  // Order number and operation: number A12 with operation 3 gives A12-3.
  return xOF->NumeroOF + QLatin1Char('-') + QString::number(xOF->NumeroOperation);
}

}  // namespace

QString TDBPlanning::ListeOFs(const QStringList& chNoms) {
  constexpr int Detailles = 20;
  // Lists at most 20 names, then adds the full count, so 25 orders show 20 names and "(25 OF)".
  QString texte = chNoms.mid(0, Detailles).join(QStringLiteral(", "));
  if (chNoms.size() > Detailles) texte += QStringLiteral(", ... (%1 OF)").arg(chNoms.size());
  return texte;
}

QString TDBPlanning::QuiAEnregistre(const QString& chPoste) {
  return chPoste.isEmpty() ? QStringLiteral("un autre poste") : QStringLiteral("le poste ") + chPoste;
}

void TDBPlanning::RelireEtReporter(const QString& chEntete, const QString& chQui) {
  // Changes are captured before the reread, which rebuilds every order object and every
  // fingerprint.
  const QList<TModificationOF> modifications = ModificationsNonEnregistrees();
  RechargerOFs(true);
  QStringList ailleurs;
  // Puts back only the changes whose order the reread found where this chart had read it. The
  // others are listed as changed elsewhere.
  ReporterModifications(ModificationsReportables(modifications, ailleurs));
  QString texte = chEntete + QString::fromUtf8("\n\rLe planning a été relu et vos modifications y ont été "
                                               "reportées : vérifiez-les puis validez pour les enregistrer.");
  if (!ailleurs.isEmpty())
    texte += QString::fromUtf8("\n\r\n\rCes OF, modifiés aussi par %1, restent comme il les a enregistrés : ")
                 .arg(chQui) +
             ListeOFs(ailleurs);
  MsgAttention(texte);
}

bool TDBPlanning::EnregistrementAJour(TPorteeTransaction& xPortee) {
  QString poste;
  const int num = LireNumEnregistrement(poste);
  // Goes ahead when either counter is unknown or when the two still match.
  if (num < 0 || FNumEnregistrementLu < 0 || num == FNumEnregistrementLu) return true;
  // Nothing is written yet; the right this transaction may have taken is kept, since the
  // changes put back are this workstation's to save.
  xPortee.Valider();
  FermerInfo();
  const QString qui = QuiAEnregistre(poste);
  RelireEtReporter(
      QString::fromUtf8("Le planning n'a pas été enregistré : %1 l'a enregistré depuis que vous l'avez lu.").arg(qui),
      qui);
  return false;
}

bool TDBPlanning::ReprendreSurPlanEnregistre() {
  QString poste;
  // True only when a save elsewhere was found and the changes were put back. Otherwise the chart
  // is left as it is.
  if (!EnregistreAilleurs(poste)) return false;
  const QString qui = QuiAEnregistre(poste);
  RelireEtReporter(QString::fromUtf8("Pendant la coupure avec le serveur, %1 a enregistré le planning.").arg(qui),
                   qui);
  return true;
}

QList<TModificationOF> TDBPlanning::ModificationsNonEnregistrees() {
  QList<TModificationOF> modifications;
  for (TBaseOF* item : ListeOF().Items()) {
    if (!item->IsOFReel()) continue;
    TUnOF* of = item->GetOFReel();
    if (!OFASauvegarder(of) || !OFModifieDepuisEnregistrement(of)) continue;
    // Keeps the place the base held at reading time, from FEnBase, next to the planner's line and
    // start, for the test after the reread.
    modifications.append({of->CleOF, NomAffichable(of), FEnBase.value(of->CleOF), of->CodeLigne, of->DebutOF()});
  }
  return modifications;
}

QList<TModificationOF> TDBPlanning::ModificationsReportables(const QList<TModificationOF>& modifications,
                                                             QStringList& chAilleurs) {
  QList<TModificationOF> reportables;
  for (const TModificationOF& m : modifications) {
    TBaseOF* item = ChercherOF(m.CleOF);
    TUnOF* of = item ? item->GetOFReel() : nullptr;
    // A change carries over only if its order still exists and may be saved, its line (if it has
    // one) is loaded, and its place in the base is the same as when this chart read it.
    const bool bIntact = of && OFASauvegarder(of) &&
                         (m.Ligne < 0 || Ligne(m.Ligne)) && MemePlace(FEnBase.value(m.CleOF), m.Lue);
    if (bIntact)
      reportables << m;
    else
      chAilleurs << m.NomOF;
  }
  return reportables;
}

void TDBPlanning::ReporterModifications(const QList<TModificationOF>& modifications) {
  if (modifications.isEmpty()) return;
  // Line by line, from the first start on: each order is placed as the planner placed it,
  // behind those placed before it.
  QList<TModificationOF> ordre = modifications;
  std::stable_sort(ordre.begin(), ordre.end(), [](const TModificationOF& a, const TModificationOF& b) {
    return a.Ligne != b.Ligne ? a.Ligne < b.Ligne : a.DebutOF < b.DebutOF;
  });
  // What a drop asks (a duration...) was answered when the planner made the change.
  const auto avant = OnAvantPlanificationOF;
  const auto apres = OnPlanificationOF;
  // Both hooks are restored afterwards, even when a placement throws.
  OnAvantPlanificationOF = nullptr;
  OnPlanificationOF = nullptr;
  try {
    for (const TModificationOF& m : ordre) {
      TBaseOF* item = ChercherOF(m.CleOF);
      if (!item) continue;
      // A waiting order is replayed with start 0.
      PlanifierOF(item->GetOFReel(), m.Ligne < 0 ? LigneAttente : m.Ligne, m.Ligne < 0 ? 0 : m.DebutOF);
    }
  } catch (...) {
    OnAvantPlanificationOF = avant;
    OnPlanificationOF = apres;
    throw;
  }
  OnAvantPlanificationOF = avant;
  OnPlanificationOF = apres;
  // The replayed changes are not saved yet, so the plan is marked modified.
  SetModifPlanning(true);
  RafraichirLayout();
  AttenteCalculerDefilement();
  AttenteRepeindre();
  AttenteOnPlanif();
  if (OnPlanif) OnPlanif(this);
}

// ---- Progress -------------------------------------------------------------------------------

bool TDBPlanning::ApplicationActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Label for stages beyond the known ones. Here it is a generic text.
void TDBPlanning::TexteInfoChargement(int iQuoi, QString& S) { S = QStringLiteral("autre"); }

void TDBPlanning::FermerInfo() {
  if (!FForm) return;
  FForm->hide();
  FForm.reset();
}

bool TDBPlanning::InfoChargement(int iQuoi, int iNb, int iMax) {
  // Returns true only when the progress form was updated. Nothing shows unless
  // FAfficherInfoChargement is set.
  if (!FAfficherInfoChargement) return false;
  if (iQuoi == ecFermer) {
    FermerInfo();
    if (OnChargementPlanning) OnChargementPlanning(this, iQuoi, iNb, iMax);
    return false;
  }
  // While the application is inactive, no form is created or updated and the callback is not
  // called.
  if (!ApplicationActive()) return false;
  if (!FForm) {
    FForm = std::make_unique<TFormChargePlanning>();
    // OnCreateForm receives the new form before it shows.
    if (OnCreateForm) OnCreateForm(this, &TFormChargePlanning::staticMetaObject, FForm.get());
    FForm->show();
  }
  FForm->Avancer(iNb, iMax);
  // ecRafraichir and negative stages keep the current label. Negative stages also skip the full
  // refresh.
  if (iQuoi >= 0 && iQuoi != ecRafraichir) {
    QString texte;
    switch (iQuoi) {
      case ecLignes: texte = QStringLiteral("Lecture des lignes ..."); break;
      case ecCalendriers: texte = QStringLiteral("Lecture du calendrier ..."); break;
      case ecOFs: texte = QStringLiteral("Lecture des OFs ..."); break;
      case ecRelecture: texte = QStringLiteral("Relecture des OFs ..."); break;
      case ecSauvegarde: texte = QStringLiteral("Sauvegarde des OFs ..."); break;
      case ecTriAttente: texte = QStringLiteral("Tri des OFs en attente ..."); break;
      default: TexteInfoChargement(iQuoi, texte); break;
    }
    FForm->LabelQuoi()->setText(texte);
  }
  if (iQuoi >= 0) FForm->RafraichirTout();
  if (OnChargementPlanning) OnChargementPlanning(this, iQuoi, iNb, iMax);
  return true;
}
