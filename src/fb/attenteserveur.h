#pragma once
// A call to a database server made from the user-interface thread runs on a thread of the
// database layer while the interface thread turns its event loop: a server that stalls (its
// process stopped, a machine that no longer answers with its connections still open) holds
// the call, never the windows. Calls stay strictly sequential: the interface thread waits
// for each one before it goes on, and one thread runs them all in turn.
//
// While a call waits, what may call the database again from the event loop (the listener's
// deliveries, timers that reload) is held back through Differer until the wait is over, so
// that nothing runs in the middle of another step. What the user sees meanwhile is the
// application's: this layer knows no windows and calls the hooks of TAffichage.

#include <QObject>
#include <QPointer>
#include <functional>

class TAttenteServeur {
 public:
  // How long a call waits before the application is told that the server does not answer.
  static constexpr int DelaiAvantMessageMs = 1000;

  // Filled by the application. Debut: a call has waited DelaiAvantMessageMs (bAbandonPossible:
  // giving it up now is safe, see AbandonPossible). Fin: the call is over, whatever its end.
  // Both run on the interface thread, inside the wait: they show and hide, they never block.
  struct TAffichage {
    std::function<void(bool bAbandonPossible)> Debut;
    std::function<void()> Fin;
  };
  static void SetAffichage(TAffichage affichage);

  // A call of the interface thread is waiting on a server.
  static bool EnCours();
  // Runs f at once, or, while a call waits, on the event loop once the wait is over (in the
  // order given). f is dropped when xContexte is destroyed first.
  static void Differer(QObject* xContexte, std::function<void()> f);

  // Giving up is safe unless a commit is under way: sent to a stalled server, its outcome is
  // known only when the server answers again.
  static bool AbandonPossible();
  // Gives up the waiting call: the connections to the servers are cut on this side, and the
  // call fails with the words of a server that does not answer; the server rolls back what it
  // had not committed. Nothing when giving up is not possible.
  static void Abandonner();
};
