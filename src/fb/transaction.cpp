/*
 * Drives one Firebird transaction of a connection. StartTransaction turns the parameter list into
 * a transaction parameter buffer. The hard ends first tell each registered link, then commit or
 * roll back and drop the handle. Abandonner is the quiet end, used by the destructor.
 * TPorteeTransaction binds a transaction to a scope: its destructor commits, or rolls back when a
 * new exception is in flight, and Valider or Annuler end it early, only once.
 */
#include "fb/transaction.h"

#include <exception>

#include "fb/connexion.h"
#include "fb/fbinterne_p.h"

using namespace Firebird;
using namespace fbi;

TTransaction::TTransaction(QObject* parent) : QObject(parent) {}

// Any running transaction is rolled back without throwing before the object leaves its
// connection's list and stops being its default.
TTransaction::~TTransaction() {
  Abandonner();
  if (FConnexion) {
    FConnexion->FTransactions.removeAll(this);
    if (FConnexion->FTransDefaut == this) FConnexion->FTransDefaut = nullptr;
  }
}

void TTransaction::SetDefaultDatabase(TConnexion* c) {
  if (c == FConnexion) return;
  // The running handle was started on the current connection's attachment, so the connection
  // cannot change under it.
  if (InTransaction()) throw EErreur(QStringLiteral("Transaction active : connexion non modifiable."));
  if (FConnexion) FConnexion->FTransactions.removeAll(this);
  FConnexion = c;
  if (c) c->FTransactions << this;
}

void TTransaction::SetActive(bool b) {
  // Deactivating commits; it never rolls back.
  if (b && !InTransaction()) StartTransaction();
  else if (!b && InTransaction()) Commit();
}

// Example: {"read_committed", "rec_version", "nowait"} gives version3, read_committed,
// rec_version, nowait, then write, since neither read nor write was listed.
QByteArray TTransaction::ConstruireTpb() const {
  QByteArray tpb;
  tpb += char(isc_tpb_version3);
  bool bLecture = false;
  for (const QString& p : FParams) {
    const QString n = p.trimmed().toLower();
    // Blank entries are skipped; an unknown one throws, quoting the entry as given.
    if (n.isEmpty()) continue;
    if (n == QLatin1String("read_committed")) tpb += char(isc_tpb_read_committed);
    else if (n == QLatin1String("rec_version")) tpb += char(isc_tpb_rec_version);
    else if (n == QLatin1String("no_rec_version")) tpb += char(isc_tpb_no_rec_version);
    else if (n == QLatin1String("concurrency")) tpb += char(isc_tpb_concurrency);
    else if (n == QLatin1String("consistency")) tpb += char(isc_tpb_consistency);
    else if (n == QLatin1String("wait")) tpb += char(isc_tpb_wait);
    else if (n == QLatin1String("nowait")) tpb += char(isc_tpb_nowait);
    else if (n == QLatin1String("read")) { tpb += char(isc_tpb_read); bLecture = true; }
    else if (n == QLatin1String("write")) tpb += char(isc_tpb_write);
    else throw EErreur(QStringLiteral("Paramètre de transaction inconnu : %1").arg(p));
  }
  // Write access is the default when read is not asked for.
  if (!bLecture && !FParams.contains(QStringLiteral("write"), Qt::CaseInsensitive)) tpb += char(isc_tpb_write);
  return tpb;
}

void TTransaction::StartTransaction() {
  if (InTransaction()) throw EErreur(QStringLiteral("La transaction est déjà active."));
  if (!FConnexion) throw EErreur(QStringLiteral("Transaction sans connexion."));
  if (!FConnexion->Connected()) throw EErreur(QStringLiteral("La connexion n'est pas ouverte."));
  const QByteArray tpb = ConstruireTpb();
  // If startTransaction throws, FTransaction keeps its null value and the transaction stays
  // inactive.
  Appel("StartTransaction", [&] {
    Statut st;
    FTransaction = FConnexion->Attachement()->startTransaction(
        &st, LongueurClient(tpb.size(), "paramètres de transaction"), reinterpret_cast<const unsigned char*>(tpb.constData()));
  });
}

bool TTransaction::AssurerActive() {
  if (InTransaction()) return false;
  StartTransaction();
  return true;
}

void TTransaction::Terminer(bool bCommit) {
  if (!InTransaction()) throw EErreur(QStringLiteral("La transaction n'est pas active."));
  // Cursors do not outlive their transaction.
  const QList<Lien*> liens = FLiens;
  // Links end before the commit or rollback, while the handle is still valid.
  for (Lien* l : liens) l->FinTransaction();
  Appel(bCommit ? "Commit" : "Rollback", [&] {
    Statut st;
    if (bCommit) FTransaction->commit(&st);
    else FTransaction->rollback(&st);
  });
  // On success the client library has released the interface.
  FTransaction = nullptr;
}

void TTransaction::Commit() { Terminer(true); }
void TTransaction::Rollback() { Terminer(false); }

// The retaining forms keep the handle and do not tell the links, so the datasets stay open.
void TTransaction::CommitRetaining() {
  if (!InTransaction()) throw EErreur(QStringLiteral("La transaction n'est pas active."));
  Appel("CommitRetaining", [&] {
    Statut st;
    FTransaction->commitRetaining(&st);
  });
}

void TTransaction::RollbackRetaining() {
  if (!InTransaction()) throw EErreur(QStringLiteral("La transaction n'est pas active."));
  Appel("RollbackRetaining", [&] {
    Statut st;
    FTransaction->rollbackRetaining(&st);
  });
}

void TTransaction::Abandonner() {
  if (!FTransaction) return;
  const QList<Lien*> liens = FLiens;
  for (Lien* l : liens) l->FinTransaction();
  // A rollback that throws FbException falls back to release; either way the handle is given up
  // and FTransaction cleared.
  HorsInterface("Rollback", [&] {
    Statut st;
    try {
      FTransaction->rollback(&st);
    } catch (const FbException&) {
      FTransaction->release();
    }
  });
  FTransaction = nullptr;
}

// ---- Scope ----------------------------------------------------------------------------------

TPorteeTransaction::TPorteeTransaction(TTransaction* xTransaction, TFinPortee iFin)
    : FTransaction(xTransaction), FFin(iFin), FExceptions(std::uncaught_exceptions()) {
  if (!xTransaction) throw EErreur(QStringLiteral("aucune transaction associée."));
  // FEtaitActive decides, for pfEmprunt, both Retenue and whether Annuler rolls back.
  FEtaitActive = xTransaction->InTransaction();
  if (!FEtaitActive) xTransaction->StartTransaction();
}

TPorteeTransaction::~TPorteeTransaction() noexcept(false) {
  if (FTermine) return;
  // Only exceptions begun after the constructor count. Example: a scope built inside a destructor
  // during unwinding has FExceptions 1; ending normally it still sees 1 and commits.
  if (std::uncaught_exceptions() > FExceptions)
    AnnulerSansErreur();
  else
    Valider();
}

void TPorteeTransaction::Valider() {
  if (FTermine) return;
  // Marked done before committing, so a commit that throws is not attempted again by the
  // destructor.
  FTermine = true;
  // A transaction gone with its connection has nothing left to keep.
  if (!FTransaction || !FTransaction->InTransaction()) return;
  if (Retenue())
    FTransaction->CommitRetaining();
  else
    FTransaction->Commit();
}

void TPorteeTransaction::Annuler() {
  if (FTermine) return;
  FTermine = true;
  if (!FTransaction || !FTransaction->InTransaction()) return;
  // A borrowed transaction that was already running is left to its owner.
  if (FFin == pfEmprunt && FEtaitActive) return;
  if (Retenue())
    FTransaction->RollbackRetaining();
  else
    FTransaction->Rollback();
}

bool TPorteeTransaction::Retenue() const {
  // pfTerminer is never retaining, pfRetenir always, and pfEmprunt only when the transaction was
  // running before the scope.
  return FFin == pfRetenir || (FFin == pfEmprunt && FEtaitActive);
}

void TPorteeTransaction::AnnulerSansErreur() noexcept {
  // The error that is leaving the scope is the one to report; a failing rollback (a lost
  // connection) drops the transaction on the client side all the same.
  try {
    Annuler();
  } catch (...) {
    // Annuler has already set FTermine, so this only drops the handle and ends the links without
    // throwing.
    if (FTransaction) FTransaction->Abandonner();
  }
}
