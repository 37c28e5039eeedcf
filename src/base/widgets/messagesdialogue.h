#pragma once
#include <QMessageBox>

#include "base/messages.h"

// The message service of the running application: real modal boxes in French, and the
// system beep.
class TServiceMessagesDialogue : public IServiceMessages {
 public:
  void Attention(const QString& chTexte) override;
  void Erreur(const QString& chTexte) override;
  bool Confirmation(const QString& chTexte) override;
  bool ErreurOuiNon(const QString& chTexte) override;
  void Bip() override;

 private:
  // A box with Oui and Non, Non pressed by Enter; true when the user answers Oui.
  static bool OuiNon(QMessageBox::Icon icone, const QString& chTitre, const QString& chTexte);
};
