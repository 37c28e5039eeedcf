#pragma once
// The test server's process stopped (SIGSTOP) for as long as this object says: it freezes the
// way a stalled machine does, its connections open and silent. Whatever the test meets, the
// server goes on again: at Reprendre, after a guard delay, and at destruction.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

class TServeurGele {
 public:
  // chDossier: the folder of the server started by the test fixture (its "pid" file).
  explicit TServeurGele(const QString& chDossier) {
    QFile f(chDossier + "/pid");
    if (f.open(QIODevice::ReadOnly)) FPid = static_cast<pid_t>(f.readAll().trimmed().toLongLong());
  }
  ~TServeurGele() { Reprendre(); }

  // Stops the server; call under ASSERT_NO_FATAL_FAILURE.
  void Geler() {
    ASSERT_GT(FPid, 0) << "no server process";
    ASSERT_EQ(::kill(FPid, SIGSTOP), 0);
    FGele = true;
    FGarde = std::thread([this] {
      std::unique_lock<std::mutex> verrou(FMutex);
      FCv.wait_for(verrou, std::chrono::seconds(120), [&] { return FRepris; });
      ::kill(FPid, SIGCONT);
    });
  }

  void Reprendre() {
    if (!FGele) return;
    {
      std::lock_guard<std::mutex> verrou(FMutex);
      FRepris = true;
    }
    FCv.notify_all();
    FGarde.join();
    ::kill(FPid, SIGCONT);
    FGele = false;
  }
  bool Gele() const { return FGele; }

 private:
  pid_t FPid = 0;
  bool FGele = false;
  bool FRepris = false;
  std::mutex FMutex;
  std::condition_variable FCv;
  std::thread FGarde;
};
