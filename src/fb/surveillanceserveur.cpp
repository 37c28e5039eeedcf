#include "fb/surveillanceserveur_p.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "fb/attenteserveur_p.h"
#include "fb/fbinterne_p.h"

using namespace Firebird;

namespace fbi {

namespace {

using Horloge = std::chrono::steady_clock;

qint64 MaintenantMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now().time_since_epoch()).count();
}

constexpr int IntervallePoulsMs = 500;
constexpr int IntervalleVeilleMs = 500;

struct TInscrit {
  IAttachment* att;
  QString chBase;
  QByteArray dpb;
};

// The answer of one probe, shared with its thread, which may outlive the wait.
struct TSonde {
  std::mutex m;
  std::condition_variable cv;
  bool bFinie = false;
};

class TSurveillance {
 public:
  static TSurveillance& Instance() {
    static TSurveillance s;
    return s;
  }

  void Inscrire(IAttachment* att, const QString& chBase, const QByteArray& dpb) {
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      FInscrits.push_back({att, chBase, dpb});
      FBasesCoupees.erase(chBase);
      if (!FFil.joinable()) FFil = std::thread([this] { Veiller(); });
    }
    DemarrerPouls();
  }

  void Retirer(IAttachment* att) {
    std::lock_guard<std::mutex> verrou(FMutex);
    for (auto it = FInscrits.begin(); it != FInscrits.end(); ++it)
      if (it->att == att) {
        FInscrits.erase(it);
        return;
      }
  }

  bool SansReponse() {
    std::lock_guard<std::mutex> verrou(FMutex);
    return !FBasesCoupees.empty();
  }

  void VerifierMaintenant() { Verifier(); }

  void CouperTout() {
    std::set<QString> bases;
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      for (const TInscrit& i : FInscrits) bases.insert(i.chBase);
    }
    for (const QString& b : bases) Couper(b);
  }

  ~TSurveillance() {
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      FArret = true;
    }
    FCv.notify_all();
    if (FFil.joinable()) FFil.join();
  }

 private:
  // The user-interface thread's pulse: a timer of that thread.
  void DemarrerPouls() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || FPoulsDemarre.exchange(true)) return;
    FDernierPouls = MaintenantMs();
    QMetaObject::invokeMethod(
        app,
        [this, app] {
          auto* t = new QTimer(app);
          t->setInterval(IntervallePoulsMs);
          QObject::connect(t, &QTimer::timeout, t, [this] { FDernierPouls = MaintenantMs(); });
          t->start();
        },
        QThread::currentThread() == app->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
  }

  void Veiller() {
    std::unique_lock<std::mutex> verrou(FMutex);
    while (!FArret) {
      FCv.wait_for(verrou, std::chrono::milliseconds(IntervalleVeilleMs));
      if (FArret || FInscrits.empty()) continue;
      const qint64 t = MaintenantMs();
      if (t - FDernierPouls.load() < DelaiSansPoulsMs || t - FDerniereSonde < DelaiSansPoulsMs) continue;
      FDerniereSonde = t;
      verrou.unlock();
      Verifier();
      verrou.lock();
    }
  }

  // Each server listed is probed once; those that do not answer are cut, unless a call of
  // the interface thread waits on them: the user sees that wait, and decides whether to give
  // it up (a commit cut in flight would leave its outcome unknown).
  void Verifier() {
    std::vector<TInscrit> bases;
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      for (const TInscrit& i : FInscrits) {
        bool bVue = false;
        for (const TInscrit& b : bases) bVue = bVue || b.chBase == i.chBase;
        if (!bVue) bases.push_back(i);
      }
    }
    for (const TInscrit& b : bases)
      if (!Repond(b) && !AttenteEnCoursAtomique()) Couper(b.chBase);
  }

  // Attaches anew on a thread of its own, which is left to finish by itself when the server
  // does not answer in time (it detaches what it got, or gives up with the client library's
  // connection timeout). Any answer in time counts, a refusal too: a server that is down
  // refuses at once, and a call made on it fails at once as well.
  static bool Repond(const TInscrit& b) {
    auto sonde = std::make_shared<TSonde>();
    const QByteArray nom = b.chBase.toUtf8();
    const QByteArray dpb = b.dpb;
    std::thread([sonde, nom, dpb] {
      Statut st;
      IProvider* prov = Maitre()->getDispatcher();
      try {
        IAttachment* att = prov->attachDatabase(&st, nom.constData(), static_cast<unsigned>(dpb.size()),
                                                reinterpret_cast<const unsigned char*>(dpb.constData()));
        try {
          att->detach(&st);
        } catch (const FbException&) {
          att->release();
        }
      } catch (const FbException&) {
      }
      prov->release();
      std::lock_guard<std::mutex> verrou(sonde->m);
      sonde->bFinie = true;
      sonde->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> verrou(sonde->m);
    return sonde->cv.wait_for(verrou, std::chrono::milliseconds(DelaiSondeMs), [&] { return sonde->bFinie; });
  }

  // Closes the client side of every attachment to the server: a call blocked on one of them
  // returns with a lost connection. They leave the list: their owners detach them.
  void Couper(const QString& chBase) {
    std::lock_guard<std::mutex> verrou(FMutex);
    for (auto it = FInscrits.begin(); it != FInscrits.end();) {
      if (it->chBase != chBase) {
        ++it;
        continue;
      }
      try {
        Statut st;
        it->att->cancelOperation(&st, fb_cancel_abort);
      } catch (const FbException&) {
      }
      it = FInscrits.erase(it);
    }
    FBasesCoupees.insert(chBase);
  }

  std::mutex FMutex;
  std::condition_variable FCv;
  std::vector<TInscrit> FInscrits;
  std::thread FFil;
  bool FArret = false;
  qint64 FDerniereSonde = 0;
  std::atomic<qint64> FDernierPouls{0};
  std::set<QString> FBasesCoupees;
  std::atomic<bool> FPoulsDemarre{false};
};

}  // namespace

bool BaseDistante(const QString& chBase) {
  const QString b = chBase.trimmed();
  if (b.startsWith(QLatin1String("inet")) || b.startsWith(QLatin1String("xnet"))) return b.contains(QLatin1String("://"));
  const int deuxPoints = b.indexOf(QLatin1Char(':'));
  // A local path: absolute, relative, or a drive letter.
  if (deuxPoints <= 0 || b.startsWith(QLatin1Char('/')) || b.startsWith(QLatin1Char('.'))) return false;
  return !(deuxPoints == 1 && b.size() > 2 && (b[2] == QLatin1Char('\\') || b[2] == QLatin1Char('/')));
}

void InscrireAttachement(IAttachment* att, const QString& chBase, const QByteArray& dpb) {
  if (att && BaseDistante(chBase)) TSurveillance::Instance().Inscrire(att, chBase, dpb);
}

void RetirerAttachement(IAttachment* att) {
  if (att) TSurveillance::Instance().Retirer(att);
}

bool ServeurSansReponse() { return TSurveillance::Instance().SansReponse(); }

void VerifierServeursMaintenant() { TSurveillance::Instance().VerifierMaintenant(); }

void CouperServeurs() { TSurveillance::Instance().CouperTout(); }

}  // namespace fbi
