#pragma once
// Ends the application cleanly on a terminate signal (SIGTERM, SIGINT, SIGHUP), as the
// backup announcement does: windows closed without questions, the planning right given
// back, the database closed. The database engine loaded in the process puts handlers of its
// own on some of these signals, which shut the database and leave the windows open on it:
// Installer() is called again once the engine is loaded, so that these handlers are ours.
//
// The handler only writes the signal's number into a pipe; the user-interface thread reads
// it (QSocketNotifier) and calls OnSignal there. A second signal while the first is being
// handled ends the process at once, as the signal's default would.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TArretSurSignal : public QObject {
  Q_OBJECT
 public:
  explicit TArretSurSignal(QObject* xParent = nullptr);
  // Gives the signals their default handling back.
  ~TArretSurSignal() override;

  // Puts (back) this handler on every signal it handles; throws EErreur when the pipe or a
  // handler cannot be set.
  void Installer();
  // Whether this handler is the one the signal has now.
  static bool Installe(int iSignal);
  // The signals handled.
  static const int Signaux[3];

  // Called on the user-interface thread with the signal received.
  std::function<void(int iSignal)> OnSignal;

 private:
  void Lire();

  QSocketNotifier* FNotificateur = nullptr;
};
