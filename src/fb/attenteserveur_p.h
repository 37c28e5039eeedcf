#pragma once
// Private to the database access layer: how a call of the interface thread is handed to the
// thread that runs the calls, and waited for (see attenteserveur.h).

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace fbi {

// A database name that goes through a server was attached (or tried) in this process: from
// then on the calls of the interface thread may block on a network.
void ServeurEnJeu();
// The call must be handed over: made on the interface thread while a server is in play.
bool AttenteUtile();
// Runs f on the calls' thread and turns the interface thread's event loop until it is done;
// rethrows what f threw. chOperation names the call ("Commit" cannot be given up).
void AttendreAppel(const char* chOperation, std::function<void()> f);
// A call of the interface thread is waiting: what a stalled server would have cut is left
// to the user, who sees the wait.
bool AttenteEnCoursAtomique();

// Runs f where a stalled server cannot hold the interface: at once on any other thread or
// with no server in play, else on the calls' thread.
template <typename F>
auto HorsInterface(const char* chOperation, F&& f) -> decltype(f()) {
  using R = decltype(f());
  if (!AttenteUtile()) return f();
  if constexpr (std::is_void_v<R>) {
    AttendreAppel(chOperation, [&] { f(); });
  } else {
    std::optional<R> res;
    AttendreAppel(chOperation, [&] { res.emplace(f()); });
    return std::move(*res);
  }
}

}  // namespace fbi
