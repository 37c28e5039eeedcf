#include "fb/ecouteurevenements.h"

#include "fb/attenteserveur.h"
#include "fb/connexion.h"
#include "fb/fbinterne_p.h"
#include "fb/surveillanceserveur_p.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace Firebird;
using namespace fbi;

// What the client library's thread may reach: the listener, as long as it lives.
struct PartageEvenements {
  std::mutex m;
  TEcouteurEvenements* cible = nullptr;
  // The first answer of each new registration, by registration number: the counts to start
  // from. The server gives them with the counts it holds when it answers, which may already
  // include an event posted just after the registration; so the listener waits for them
  // before it declares itself registered, instead of taking the first delivery as a baseline.
  std::condition_variable cv;
  std::map<quint64, QByteArray> initiaux;
};

class RappelEvenements : public IEventCallbackImpl<RappelEvenements, ThrowStatusWrapper> {
 public:
  RappelEvenements(std::shared_ptr<PartageEvenements> p, size_t iBloc, quint64 iGen, quint64 iNumero,
                   bool bInitial)
      : FPartage(std::move(p)), FBloc(iBloc), FGeneration(iGen), FNumero(iNumero),
        FInitial(bInitial) {}

  void addRef() override { ++FRefs; }
  int release() override {
    if (--FRefs == 0) {
      delete this;
      return 0;
    }
    return 1;
  }

  // Runs on a thread of the client library: copy, then hand over to the listener's thread.
  void eventCallbackFunction(unsigned length, const ISC_UCHAR* events) override {
    QByteArray copie;
    if (events && length) copie = QByteArray(reinterpret_cast<const char*>(events), qsizetype(length));
    std::lock_guard<std::mutex> verrou(FPartage->m);
    if (FInitial) {
      FPartage->initiaux[FNumero] = copie;
      FPartage->cv.notify_all();
      return;
    }
    TEcouteurEvenements* c = FPartage->cible;
    if (!c) return;
    const size_t b = FBloc;
    const quint64 g = FGeneration, n = FNumero;
    // Held back while a call of the interface thread waits: a delivery acts on the database.
    QMetaObject::invokeMethod(
        c, [c, b, g, n, copie] { TAttenteServeur::Differer(c, [c, b, g, n, copie] { c->Recu(b, g, n, copie); }); },
        Qt::QueuedConnection);
  }

 private:
  std::atomic<int> FRefs{1};
  std::shared_ptr<PartageEvenements> FPartage;
  size_t FBloc;
  quint64 FGeneration;
  quint64 FNumero;
  bool FInitial;
};

namespace {
constexpr int NomsParBloc = 15;  // limit of one registration of the client library
// The registration block: a version byte, then for each name its length (one byte, so at
// most 255), the name and its 4-byte count.
constexpr char VersionBlocEvenements = 1;
constexpr int LongueurMaxNom = 255;
constexpr int OctetsCompteur = 4;
// How long a registration waits for the server's first answer.
constexpr auto AttenteComptesInitiaux = std::chrono::seconds(5);

struct Bloc {
  QStringList noms;
  QByteArray tampon;  // names and counts, as last returned by the server
  IEvents* ev = nullptr;
  RappelEvenements* rappel = nullptr;
  quint64 numero = 0;  // of the current registration
  bool premier = true;  // no counts to start from yet
};

// A name is registered as it is written or refused: cut or with a character replaced, it
// would be another event.
void VerifierNoms(const QStringList& noms) {
  for (const QString& n : noms) {
    const QByteArray l = n.toLatin1();
    if (l.isEmpty() || l.size() > LongueurMaxNom || QString::fromLatin1(l) != n)
      throw EErreur(QStringLiteral("Nom d'événement incorrect (%1 caractères latins au plus) : « %2 »")
                        .arg(LongueurMaxNom).arg(n.left(LongueurMaxNom)));
  }
}

QByteArray ConstruireTampon(const QStringList& noms) {
  QByteArray b;
  b += VersionBlocEvenements;
  for (const QString& n : noms) {
    const QByteArray l = n.toLatin1();  // checked by VerifierNoms
    b += static_cast<char>(static_cast<unsigned char>(l.size()));
    b += l;
    b += QByteArray(OctetsCompteur, '\0');
  }
  return b;
}

std::vector<quint32> Compteurs(const QByteArray& b) {
  std::vector<quint32> res;
  int pos = 1;
  while (pos < b.size()) {
    const int n = static_cast<unsigned char>(b[pos]);
    pos += 1 + n;
    if (pos + OctetsCompteur > b.size()) break;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + pos);
    res.push_back(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    pos += OctetsCompteur;
  }
  return res;
}

quint64 ProchaineGeneration() {
  static std::atomic<quint64> g{0};
  return ++g;
}
}  // namespace

struct TEcouteurEvenements::Etat {
  IAttachment* att = nullptr;
  std::vector<Bloc> blocs;
  quint64 generation = 0;
  // The attachment is being checked on a thread of its own (Surveiller): whoever lets go
  // of it meanwhile only marks it given up, and the check releases it when it ends.
  std::mutex m;
  bool bVerification = false;
  bool bAbandonne = false;
};

namespace {

// Cancels the registrations and detaches, on whatever thread lets go last (never blocking
// the interface thread on a stalled server).
void LibererIci(TEcouteurEvenements::Etat& etat) {
  Statut st;
  for (Bloc& b : etat.blocs) {
    if (b.ev) {
      try {
        b.ev->cancel(&st);
      } catch (const FbException&) {
        b.ev->release();
      }
      b.ev = nullptr;
    }
    if (b.rappel) b.rappel->release();
    b.rappel = nullptr;
  }
  if (etat.att) {
    RetirerAttachement(etat.att);
    try {
      etat.att->detach(&st);
    } catch (const FbException&) {
      etat.att->release();
    }
    etat.att = nullptr;
  }
}

void Liberer(TEcouteurEvenements::Etat& etat) {
  HorsInterface("Detach", [&] { LibererIci(etat); });
}

void DetacherAttachement(IAttachment* att) {
  if (!att) return;
  RetirerAttachement(att);
  HorsInterface("Detach", [&] {
    Statut st;
    try {
      att->detach(&st);
    } catch (const FbException&) {
      att->release();
    }
  });
}

// Hands f over to the listener's thread, if the listener still lives; false otherwise. What
// it does acts on the database: held back while a call of the interface thread waits.
template <class F>
bool Rendre(const std::shared_ptr<PartageEvenements>& partage, F&& f) {
  std::lock_guard<std::mutex> verrou(partage->m);
  TEcouteurEvenements* c = partage->cible;
  if (!c) return false;
  QMetaObject::invokeMethod(
      c, [c, f = std::forward<F>(f)] { TAttenteServeur::Differer(c, [c, f] { f(c); }); }, Qt::QueuedConnection);
  return true;
}

}  // namespace

TEcouteurEvenements::TEcouteurEvenements(QObject* parent)
    : QObject(parent), FPartage(std::make_shared<PartageEvenements>()) {
  FPartage->cible = this;
  FTimer.setInterval(IntervalleParDefaut);
  connect(&FTimer, &QTimer::timeout, this, &TEcouteurEvenements::Surveiller);
}

TEcouteurEvenements::~TEcouteurEvenements() {
  {
    std::lock_guard<std::mutex> verrou(FPartage->m);
    FPartage->cible = nullptr;
  }
  UnRegisterEvents();
}

void TEcouteurEvenements::SetEvents(const QStringList& noms) {
  if (noms == FNoms) return;
  const bool inscrit = Registered();
  if (inscrit) UnRegisterEvents();
  FNoms = noms;
  if (inscrit) RegisterEvents();
}

void TEcouteurEvenements::RegisterEvents() {
  if (Registered()) return;
  if (!FConnexion) throw EErreur(QStringLiteral("Écouteur d'événements sans base de données."));
  if (FNoms.isEmpty()) throw EErreur(QStringLiteral("Aucun événement à enregistrer."));
  VerifierNoms(FNoms);
  FAcces = FConnexion->Acces(TConnexion::TModeAttache::Ouvrir);
  Attacher();
  FEtatEcoute = TEtatEcouteur::AlEcoute;
  FTimer.start();
}

void TEcouteurEvenements::UnRegisterEvents() {
  FTimer.stop();
  FEtatEcoute = TEtatEcouteur::Inactif;
  Detacher();
}

void TEcouteurEvenements::Attacher() { Inscrire(FAcces.Attacher()); }

void TEcouteurEvenements::Inscrire(IAttachment* att) {
  auto etat = std::make_shared<Etat>();
  etat->generation = ProchaineGeneration();
  etat->att = att;
  for (int i = 0; i < FNoms.size(); i += NomsParBloc) {
    Bloc b;
    b.noms = FNoms.mid(i, NomsParBloc);
    b.tampon = ConstruireTampon(b.noms);
    etat->blocs.push_back(b);
  }
  FEtat = std::move(etat);
  try {
    for (size_t i = 0; i < FEtat->blocs.size(); ++i) QueueBloc(i, true);
    AttendreComptesInitiaux();
  } catch (...) {
    Detacher();
    throw;
  }
}

void TEcouteurEvenements::AttendreComptesInitiaux() {
  std::map<size_t, QByteArray> recus;
  {
    std::unique_lock<std::mutex> verrou(FPartage->m);
    const bool bComplet = FPartage->cv.wait_for(verrou, AttenteComptesInitiaux, [&] {
      for (const Bloc& b : FEtat->blocs)
        if (!FPartage->initiaux.count(b.numero)) return false;
      return true;
    });
    for (size_t i = 0; i < FEtat->blocs.size(); ++i) {
      auto it = FPartage->initiaux.find(FEtat->blocs[i].numero);
      if (it == FPartage->initiaux.end()) continue;
      recus[i] = it->second;
      FPartage->initiaux.erase(it);
    }
    if (!bComplet)
      throw EErreur(QString::fromUtf8("Le serveur n'a pas répondu à l'inscription aux événements."));
  }
  for (auto& [i, tampon] : recus) {
    Bloc& b = FEtat->blocs[i];
    if (b.ev) {
      b.ev->release();
      b.ev = nullptr;
    }
    // A registration that ended at once (empty answer) keeps no counts: the first delivery
    // of the next one will give them.
    if (tampon.size() == b.tampon.size()) {
      b.tampon = tampon;
      b.premier = false;
    }
    QueueBloc(i, false);
  }
}

void TEcouteurEvenements::QueueBloc(size_t i, bool bInitial) {
  // The call may wait its turn behind a server call in progress, and the listener may be
  // detached meanwhile (a close, a lost connection): it works on the state it was asked
  // for, kept alive, and does nothing once that state has lost its attachment.
  const std::shared_ptr<Etat> etat = FEtat;
  Bloc& b = etat->blocs[i];
  if (b.rappel) b.rappel->release();
  b.numero = ProchaineGeneration();
  b.rappel = new RappelEvenements(FPartage, i, etat->generation, b.numero, bInitial);
  Appel("QueueEvents", [&b, etat] {
    if (!etat->att) return;
    Statut st;
    b.ev = etat->att->queEvents(&st, b.rappel, LongueurClient(b.tampon.size(), "noms d'événements"),
                                reinterpret_cast<const unsigned char*>(b.tampon.constData()));
  });
}

void TEcouteurEvenements::Detacher() {
  if (!FEtat) return;
  std::shared_ptr<Etat> etat = std::move(FEtat);
  {
    std::lock_guard<std::mutex> verrou(etat->m);
    if (etat->bVerification) {
      // The check holds the attachment: it is cut on this side, so that a check blocked on
      // a stalled server returns, and the check releases it.
      etat->bAbandonne = true;
      try {
        Statut st;
        etat->att->cancelOperation(&st, fb_cancel_abort);
      } catch (const FbException&) {
      }
      return;
    }
  }
  Liberer(*etat);
}

void TEcouteurEvenements::Perte() {
  Detacher();
  if (FEtatEcoute == TEtatEcouteur::AlEcoute) {
    FEtatEcoute = TEtatEcouteur::Perdu;
    emit ConnexionPerdue();
  }
}

// The network part of a check runs on a thread of its own: a server that does not answer
// holds that thread, never the user-interface one. One check at a time.
void TEcouteurEvenements::Surveiller() {
  if (!Registered()) return;
  if (FVerification) {
    // A check that gets no answer: the servers are probed, and those that do not answer
    // have their connections cut, this check's included.
    if (!FSondeLancee && FDebutVerification.elapsed() > DelaiSansPoulsMs) {
      FSondeLancee = true;
      std::thread(&VerifierServeursMaintenant).detach();
    }
    return;
  }
  FVerification = true;
  FSondeLancee = false;
  FDebutVerification.start();
  const std::shared_ptr<PartageEvenements> partage = FPartage;
  if (FEtat) {
    std::shared_ptr<Etat> etat = FEtat;
    {
      std::lock_guard<std::mutex> verrou(etat->m);
      etat->bVerification = true;
    }
    std::thread([partage, etat] {
      bool bRepond = true;
      try {
        Statut st;
        etat->att->ping(&st);
      } catch (const FbException&) {
        bRepond = false;
      }
      bool bAbandonne;
      {
        std::lock_guard<std::mutex> verrou(etat->m);
        etat->bVerification = false;
        bAbandonne = etat->bAbandonne;
      }
      if (bAbandonne) Liberer(*etat);
      Rendre(partage, [etat, bRepond](TEcouteurEvenements* c) { c->FinVerification(etat.get(), bRepond); });
    }).detach();
    return;
  }
  // Lost: attach again, where waiting does no harm.
  const TConnexion::TAcces acces = FAcces;
  std::thread([partage, acces] {
    IAttachment* att = nullptr;
    try {
      att = acces.Attacher();
    } catch (const EErreur&) {
    }
    if (!Rendre(partage, [att](TEcouteurEvenements* c) { c->FinAttache(att); })) DetacherAttachement(att);
  }).detach();
}

void TEcouteurEvenements::FinVerification(const Etat* etat, bool bRepond) {
  FVerification = false;
  const std::vector<TRecu> recus = std::move(FRecusEnAttente);
  FRecusEnAttente.clear();
  if (!Registered() || FEtat.get() != etat) return;
  if (!bRepond) {
    Perte();
    Surveiller();
    return;
  }
  for (const TRecu& r : recus) Recu(r.iBloc, r.iGeneration, r.iNumero, r.tampon);
}

void TEcouteurEvenements::FinAttache(IAttachment* att) {
  FVerification = false;
  if (!att) return;  // still unreachable: the timer tries again
  if (!Registered() || FEtat) {
    DetacherAttachement(att);
    return;
  }
  try {
    Inscrire(att);
  } catch (const EErreur&) {
    return;
  }
  if (FEtatEcoute == TEtatEcouteur::Perdu) {
    FEtatEcoute = TEtatEcouteur::AlEcoute;
    emit ConnexionRetablie();
  }
}

void TEcouteurEvenements::Recu(size_t iBloc, quint64 iGeneration, quint64 iNumero, const QByteArray& tampon) {
  if (!Registered() || !FEtat || iGeneration != FEtat->generation || iBloc >= FEtat->blocs.size()) return;
  // The check under way holds the attachment until the server answers it: registering
  // again now would wait as long, here. The delivery is taken up when the check ends.
  if (FVerification) {
    FRecusEnAttente.push_back({iBloc, iGeneration, iNumero, tampon});
    return;
  }
  Bloc& b = FEtat->blocs[iBloc];
  // A registration replaced since (the client library reports the end of the old one with
  // an empty buffer) is no longer ours.
  if (iNumero != b.numero) return;
  if (b.ev) {
    b.ev->release();
    b.ev = nullptr;
  }
  if (tampon.size() != b.tampon.size()) {
    // Our registration ended without an event: register again (a lost attachment refuses
    // at once) and check the attachment.
    try {
      QueueBloc(iBloc, false);
    } catch (const EErreur&) {
      Perte();
    }
    Surveiller();
    return;
  }
  QStringList recus;
  if (!b.premier) {
    const auto avant = Compteurs(b.tampon), apres = Compteurs(tampon);
    for (size_t i = 0; i < avant.size() && i < apres.size() && i < size_t(b.noms.size()); ++i)
      if (apres[i] > avant[i]) recus << b.noms[int(i)];
  }
  b.tampon = tampon;
  b.premier = false;
  try {
    QueueBloc(iBloc, false);
  } catch (const EErreur&) {
    Perte();
  }
  for (const QString& n : recus) {
    emit EventAlert(n);
    if (OnEventAlert) OnEventAlert(*this, n);
  }
}
