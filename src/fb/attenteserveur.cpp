#include "fb/attenteserveur.h"
#include "fb/attenteserveur_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <chrono>
#include <thread>
#include <vector>

#include "fb/surveillanceserveur_p.h"

namespace fbi {

namespace {

// One call handed over; the interface thread waits for it.
struct TTache {
  std::function<void()> f;
  const char* chOperation = "";
  std::exception_ptr erreur;
  std::atomic<bool> bFinie{false};
  QEventLoop* boucle = nullptr;  // the interface thread's loop that waits; read there only
};

// The one thread that runs the calls, in the order they come: a call on an attachment never
// overlaps another. It is never stopped: a call blocked on a stalled server at the end of the
// program must not hold the exit.
class TExecutant {
 public:
  static TExecutant& Instance() {
    static auto* e = new TExecutant;
    return *e;
  }

  void Confier(std::shared_ptr<TTache> t) {
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      FFile.push_back(std::move(t));
    }
    FCv.notify_one();
  }

 private:
  TExecutant() { std::thread([this] { Executer(); }).detach(); }

  void Executer() {
    for (;;) {
      std::shared_ptr<TTache> t;
      {
        std::unique_lock<std::mutex> verrou(FMutex);
        FCv.wait(verrou, [&] { return !FFile.empty(); });
        t = std::move(FFile.front());
        FFile.pop_front();
      }
      try {
        t->f();
      } catch (...) {
        t->erreur = std::current_exception();
      }
      t->f = nullptr;  // it refers to the waiting frame
      t->bFinie = true;
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [t] { if (t->boucle) t->boucle->quit(); }, Qt::QueuedConnection);
    }
  }

  std::mutex FMutex;
  std::condition_variable FCv;
  std::deque<std::shared_ptr<TTache>> FFile;
};

struct TDiffere {
  QPointer<QObject> contexte;
  std::function<void()> f;
};

// The waits in progress and what they hold back; interface thread only.
struct TEtatAttentes {
  TAttenteServeur::TAffichage affichage;
  std::vector<TTache*> pile;  // innermost last
  std::vector<TDiffere> differes;
};

TEtatAttentes& Etat() {
  static TEtatAttentes e;
  return e;
}

std::atomic<bool> g_bServeurEnJeu{false};
std::atomic<int> g_iAttentes{0};

bool ThreadInterface() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

bool EstCommit(const char* chOperation) {
  return std::strcmp(chOperation, "Commit") == 0 || std::strcmp(chOperation, "CommitRetaining") == 0;
}

// What was held back runs on the event loop, in order, once the last wait is over; held back
// again if another wait has begun by then.
void RendreDifferes() {
  std::vector<TDiffere> differes = std::move(Etat().differes);
  Etat().differes.clear();
  for (TDiffere& d : differes)
    if (QObject* c = d.contexte.data())
      QMetaObject::invokeMethod(c, [c, f = std::move(d.f)] { TAttenteServeur::Differer(c, f); }, Qt::QueuedConnection);
}

// Turns the event loop until the call is done or, when bJusquAuDelai, until the delay of
// the message is over. Input is left queued unless the application shows the wait: its
// window keeps the others from the user.
void Tourner(TTache& t, bool bJusquAuDelai, QEventLoop::ProcessEventsFlags flags) {
  if (t.bFinie) return;
  QEventLoop boucle;
  t.boucle = &boucle;
  QTimer delai;
  if (bJusquAuDelai) {
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
    delai.start(TAttenteServeur::DelaiAvantMessageMs);
  }
  if (!t.bFinie) boucle.exec(flags);
  t.boucle = nullptr;
}

}  // namespace

void ServeurEnJeu() { g_bServeurEnJeu = true; }

bool AttenteUtile() { return g_bServeurEnJeu && ThreadInterface(); }

bool AttenteEnCoursAtomique() { return g_iAttentes.load() > 0; }

void AttendreAppel(const char* chOperation, std::function<void()> f) {
  TEtatAttentes& etat = Etat();
  auto t = std::make_shared<TTache>();
  t->f = std::move(f);
  t->chOperation = chOperation;
  etat.pile.push_back(t.get());
  ++g_iAttentes;
  TExecutant::Instance().Confier(t);

  // Only the outermost wait is shown: an inner one ends before it anyway.
  const bool bAfficher = etat.pile.size() == 1 && etat.affichage.Debut;
  Tourner(*t, bAfficher, QEventLoop::ExcludeUserInputEvents);
  bool bAnnonce = false;
  if (!t->bFinie && bAfficher) {
    bAnnonce = true;
    etat.affichage.Debut(TAttenteServeur::AbandonPossible());
    Tourner(*t, false, QEventLoop::AllEvents);
  } else {
    Tourner(*t, false, QEventLoop::ExcludeUserInputEvents);
  }
  // The application leaving ends every event loop (exit), the waiting one included: the call
  // still refers to this frame, so the rest of the wait blocks until it has run.
  while (!t->bFinie) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  etat.pile.pop_back();
  --g_iAttentes;
  if (bAnnonce && etat.affichage.Fin) etat.affichage.Fin();
  if (etat.pile.empty()) RendreDifferes();
  if (t->erreur) std::rethrow_exception(t->erreur);
}

}  // namespace fbi

using namespace fbi;

void TAttenteServeur::SetAffichage(TAffichage affichage) { Etat().affichage = std::move(affichage); }

bool TAttenteServeur::EnCours() { return ThreadInterface() && !Etat().pile.empty(); }

void TAttenteServeur::Differer(QObject* xContexte, std::function<void()> f) {
  if (!EnCours()) {
    f();
    return;
  }
  Etat().differes.push_back({xContexte, std::move(f)});
}

bool TAttenteServeur::AbandonPossible() {
  if (!EnCours()) return false;
  for (const TTache* t : Etat().pile)
    if (EstCommit(t->chOperation)) return false;
  return true;
}

void TAttenteServeur::Abandonner() {
  if (AbandonPossible()) CouperServeurs();
}
