#pragma once
// The database event listener: a list of event names, registered and unregistered; each
// event posted by a committed transaction is delivered by name on the user-interface
// thread. It holds its own attachment (same database and parameters as the connection it
// is given) and watches it: after a server restart or a lost connection it attaches again
// and registers again, and tells the program that events may have been missed meanwhile.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "fb/connexion.h"

// Where the listener stands.
enum class TEtatEcouteur {
  Inactif,   // not registered
  AlEcoute,  // registered, its attachment holds
  Perdu,     // registered, its attachment lost: ConnexionPerdue was emitted, each check
             // tries to attach again
};

class TEcouteurEvenements : public QObject {
  Q_OBJECT
 public:
  explicit TEcouteurEvenements(QObject* parent = nullptr);
  ~TEcouteurEvenements() override;

  TConnexion* Database() const { return FConnexion.data(); }
  void SetDatabase(TConnexion* c) { FConnexion = c; }
  const QStringList& Events() const { return FNoms; }
  void SetEvents(const QStringList& noms);

  // Throws EErreurBase when the database cannot be reached at registration time.
  void RegisterEvents();
  // Never throws.
  void UnRegisterEvents();
  bool Registered() const { return FEtatEcoute != TEtatEcouteur::Inactif; }
  // The attachment is currently lost (registered, waiting to reach the server again).
  bool EnAttente() const { return FEtatEcoute == TEtatEcouteur::Perdu; }
  TEtatEcouteur EtatEcoute() const { return FEtatEcoute; }

  // How often the attachment is checked, in milliseconds (default IntervalleParDefaut).
  static constexpr int IntervalleParDefaut = 3000;
  int IntervalleSurveillance() const { return FTimer.interval(); }
  void SetIntervalleSurveillance(int ms) { FTimer.setInterval(ms); }

  // Called for each event, on the user-interface thread (after the signal below).
  std::function<void(TEcouteurEvenements&, const QString&)> OnEventAlert;

  struct Etat;  // attachment, registrations, buffers (client-library side)

 signals:
  void EventAlert(const QString& chNom);
  void ConnexionPerdue();
  // Registered again after a loss: events posted in between were not seen.
  void ConnexionRetablie();

 public slots:
  // Starts a check of the attachment (the timer calls it): a lost one is attached and
  // registered again. The network part runs on a thread of its own; what it finds comes
  // back through the event loop.
  void Surveiller();

 private:
  friend class RappelEvenements;
  void Attacher();
  // Registers the names on a new attachment; detaches it when that fails.
  void Inscrire(Firebird::IAttachment* att);
  void Detacher();
  // The ends of a check made on its own thread (Surveiller).
  void FinVerification(const Etat* etat, bool bRepond);
  void FinAttache(Firebird::IAttachment* att);
  void QueueBloc(size_t i, bool bInitial);
  // Waits for the first answer of every new registration and starts counting from it.
  void AttendreComptesInitiaux();
  void Recu(size_t iBloc, quint64 iGeneration, quint64 iNumero, const QByteArray& tampon);
  void Perte();

  QPointer<TConnexion> FConnexion;
  // Taken from the connection at registration: attaching again needs only this.
  TConnexion::TAcces FAcces;
  QStringList FNoms;
  TEtatEcouteur FEtatEcoute = TEtatEcouteur::Inactif;
  QTimer FTimer;
  std::shared_ptr<Etat> FEtat;
  bool FVerification = false;  // a check is under way on its own thread
  QElapsedTimer FDebutVerification;
  bool FSondeLancee = false;  // the servers were probed for this check
  // Deliveries received while a check was under way, taken up when it ends.
  struct TRecu {
    size_t iBloc;
    quint64 iGeneration, iNumero;
    QByteArray tampon;
  };
  std::vector<TRecu> FRecusEnAttente;
  std::shared_ptr<struct PartageEvenements> FPartage;
};
