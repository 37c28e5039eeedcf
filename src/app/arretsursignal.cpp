/*
 * Turns a terminate signal into a call on the user-interface thread: the handler writes the signal
 * number as one byte into a socket pair, and a QSocketNotifier on the other end reads it and calls
 * OnSignal. Installer() creates the pair and the notifier only once and can be called again to put
 * the handler back on the signals.
 */
#include "app/arretsursignal.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/erreur.h"

const int TArretSurSignal::Signaux[3] = {SIGTERM, SIGINT, SIGHUP};

namespace {

// The pipe's two ends: the handler writes, the notifier reads. One pair per process.
int Tube[2] = {-1, -1};
std::atomic<int> SignauxRecus{0};

// Only what is safe in a signal handler: a counter, a write, and for an insisting sender
// the default action.
void Gestionnaire(int iSignal) {
  const int sauveErrno = errno;
  // The counter is never reset, so every signal after the first restores the default action and
  // raises it again, and a repeated SIGINT ends the process at once.
  if (SignauxRecus.fetch_add(1) > 0) {
    std::signal(iSignal, SIG_DFL);
    std::raise(iSignal);
    return;
  }
  const unsigned char octet = static_cast<unsigned char>(iSignal);
  // The write end is non-blocking, so a full pipe drops the byte instead of hanging inside the
  // handler.
  [[maybe_unused]] const ssize_t n = ::write(Tube[1], &octet, 1);
  errno = sauveErrno;
}

QString RaisonSysteme() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

TArretSurSignal::TArretSurSignal(QObject* xParent) : QObject(xParent) {}

TArretSurSignal::~TArretSurSignal() {
  for (int s : Signaux)
    if (Installe(s)) std::signal(s, SIG_DFL);
}

void TArretSurSignal::Installer() {
  if (Tube[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Tube) != 0)
      throw EErreur(QStringLiteral("Préparation de l'arrêt sur signal impossible : ") + RaisonSysteme());
    ::fcntl(Tube[1], F_SETFL, ::fcntl(Tube[1], F_GETFL) | O_NONBLOCK);
  }
  if (!FNotificateur) {
    FNotificateur = new QSocketNotifier(Tube[0], QSocketNotifier::Read, this);
    connect(FNotificateur, &QSocketNotifier::activated, this, &TArretSurSignal::Lire);
  }
  struct sigaction action {};
  action.sa_handler = &Gestionnaire;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : Signaux)
    if (::sigaction(s, &action, nullptr) != 0)
      throw EErreur(QStringLiteral("Arrêt sur le signal %1 impossible à préparer : ").arg(s) + RaisonSysteme());
}

bool TArretSurSignal::Installe(int iSignal) {
  struct sigaction actuelle {};
  if (::sigaction(iSignal, nullptr, &actuelle) != 0) return false;
  return !(actuelle.sa_flags & SA_SIGINFO) && actuelle.sa_handler == &Gestionnaire;
}

void TArretSurSignal::Lire() {
  unsigned char octet = 0;
  if (::read(Tube[0], &octet, 1) != 1) return;
  if (OnSignal) OnSignal(octet);
}
