#pragma once
// The links between windows (anything that lists them with PourChaqueLien: LiensPlanning,
// LiensEcrans(), the toolbar's and the data module's hooks) as a test wants them: all empty
// while the guard lives and all empty again when it goes, so that no test leaks a link into
// the next nor resets globals by hand; or all answering neutrally and noting their use.
#include <QString>
#include <QStringList>
#include <functional>

template <class TLiens>
class TLiensTest {
 public:
  explicit TLiensTest(TLiens& liens) : FLiens(liens) { Vider(); }
  ~TLiensTest() { Vider(); }
  TLiensTest(const TLiensTest&) = delete;
  TLiensTest& operator=(const TLiensTest&) = delete;

  void Vider() {
    FLiens.PourChaqueLien([](const char*, auto& lien) { lien = nullptr; });
  }
  // Every link set: it answers the neutral value of its type (false, 0, nullptr) and adds
  // its name to Appels() each time it is used.
  void Etablir() {
    FLiens.PourChaqueLien([this](const char* chNom, auto& lien) { Bouchon(lien, QString::fromLatin1(chNom)); });
  }
  const QStringList& Appels() const { return FAppels; }

 private:
  template <class R, class... A>
  void Bouchon(std::function<R(A...)>& lien, const QString& chNom) {
    lien = [this, chNom](A...) {
      FAppels << chNom;
      return R();
    };
  }

  TLiens& FLiens;
  QStringList FAppels;
};
