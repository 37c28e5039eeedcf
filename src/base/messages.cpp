/*
 * Routes every message box and beep through one global service pointer. The pointer starts at a
 * console service that writes to standard error and answers every question No, and
 * InstallerServiceMessages can swap it for another.
 */
#include "base/messages.h"

#include <cstdio>

namespace {

class TServiceConsole : public IServiceMessages {
 public:
  void Attention(const QString& chTexte) override { Ecrire("Attention", chTexte); }
  void Erreur(const QString& chTexte) override { Ecrire("Erreur", chTexte); }
  bool Confirmation(const QString& chTexte) override {
    Ecrire("Question (réponse : Non)", chTexte);
    return false;
  }
  bool ErreurOuiNon(const QString& chTexte) override {
    Ecrire("Erreur (réponse : Non)", chTexte);
    return false;
  }
  void Bip() override {}

 private:
  static void Ecrire(const char* chGenre, const QString& chTexte) {
    std::fprintf(stderr, "[%s] %s\n", chGenre, chTexte.toUtf8().constData());
  }
};

TServiceConsole gConsole;
IServiceMessages* gService = &gConsole;

}  // namespace

IServiceMessages* InstallerServiceMessages(IServiceMessages* xService) {
  IServiceMessages* ancien = gService;
  // Null restores the console, so gService is never null; the previous service is returned so that
  // a caller can put it back when done.
  gService = xService ? xService : &gConsole;
  return ancien;
}

IServiceMessages& ServiceMessages() { return *gService; }

void MsgAttention(const QString& chTexte) { gService->Attention(chTexte); }
void MsgErreur(const QString& chTexte) { gService->Erreur(chTexte); }
bool MsgConfirmation(const QString& chTexte) { return gService->Confirmation(chTexte); }
bool MsgErreurOuiNon(const QString& chTexte) { return gService->ErreurOuiNon(chTexte); }
void Bip() { gService->Bip(); }

void MessageBip(const QString& chTexte) {
  gService->Bip();
  gService->Attention(chTexte);
}

QString LignesAffichees(const QString& chTexte) {
  QString s = chTexte;
  // The two-character breaks are replaced before lone carriage returns; the other order would turn
  // "\r\n" into two breaks.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}
