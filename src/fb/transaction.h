#pragma once
// A transaction of a connection, with its parameter list ("read_committed", "rec_version",
// "no_rec_version", "concurrency", "consistency", "wait", "nowait", "read", "write").
// Several transactions may run on one connection at once. A hard commit or rollback
// closes the datasets bound to the transaction; the "retaining" forms keep them open.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>

namespace Firebird { class ITransaction; }
class TConnexion;

class TTransaction : public QObject {
  Q_OBJECT
 public:
  explicit TTransaction(QObject* parent = nullptr);
  ~TTransaction() override;

  TConnexion* DefaultDatabase() const { return FConnexion; }
  void SetDefaultDatabase(TConnexion* c);
  const QStringList& Params() const { return FParams; }
  void SetParams(const QStringList& params) { FParams = params; }

  void StartTransaction();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();
  bool InTransaction() const { return FTransaction != nullptr; }
  bool Active() const { return InTransaction(); }
  void SetActive(bool b);

  // Datasets that must close when the transaction ends.
  class Lien {
   public:
    virtual ~Lien() = default;
    virtual void FinTransaction() = 0;
  };
  void AjouterLien(Lien* l) { if (!FLiens.contains(l)) FLiens << l; }
  void RetirerLien(Lien* l) { FLiens.removeAll(l); }

  Firebird::ITransaction* Handle() const { return FTransaction; }
  // Starts the transaction when it is not active; true when it was started here.
  bool AssurerActive();

 private:
  friend class TConnexion;
  friend class TPorteeTransaction;
  QByteArray ConstruireTpb() const;
  void Terminer(bool bCommit);
  void Abandonner();  // connection closing: roll back, never throw

  TConnexion* FConnexion = nullptr;
  QStringList FParams;
  Firebird::ITransaction* FTransaction = nullptr;
  QList<Lien*> FLiens;
};

// A transaction as a scope: the work done inside it is committed when the scope ends
// normally and rolled back when it ends by an exception (which goes on to the caller). The
// transaction is started when it is not running. Every stored-procedure call of the windows
// runs in one, so that no failure leaves half a change waiting for someone else's commit.
//
//   TPorteeTransaction portee(IBTransPlanning);
//   proc->ExecProc();           // throws: rolled back
//                               // end of scope: committed
class TPorteeTransaction {
 public:
  // How the scope ends its work.
  enum TFinPortee : std::uint8_t {
    pfTerminer,  // commit or rollback: the transaction ends and its datasets close
    pfRetenir,   // commit or rollback retaining: the transaction and its datasets stay open
    pfEmprunt,   // a helper working in its caller's transaction: one that was running is
                 // committed retaining and, after a failure, left to its owner (the failed
                 // statement wrote nothing); one the scope started ends as with pfTerminer
  };

  // Starts the transaction when it is not running.
  explicit TPorteeTransaction(TTransaction* xTransaction, TFinPortee iFin = pfTerminer);
  // Commits, or rolls back while an exception leaves the scope. A failed commit raises.
  ~TPorteeTransaction() noexcept(false);
  TPorteeTransaction(const TPorteeTransaction&) = delete;
  TPorteeTransaction& operator=(const TPorteeTransaction&) = delete;

  // Commits now (the end of the scope then does nothing): for work that must be kept before
  // the scope's later steps.
  void Valider();
  // Rolls back now, for a scope that leaves early without an exception (a refusal).
  void Annuler();

 private:
  void AnnulerSansErreur() noexcept;
  // The end keeps the transaction open (retaining).
  bool Retenue() const;

  QPointer<TTransaction> FTransaction;
  TFinPortee FFin;
  bool FEtaitActive = false;
  bool FTermine = false;
  int FExceptions = 0;  // exceptions already in flight when the scope began
};
