#pragma once
// The application object of the program. A silent refusal (EAbandon) means "the user's
// action stops here, nothing to say"; every handler that starts such an action stops it
// itself. Should one let it through all the same, the event that carried it ends there, as
// the refusal means, rather than taking the whole program down with it. Errors are not
// affected: they still reach the start-up's last-resort handler.

#include <QApplication>

class TApplicationVestrelle : public QApplication {
  Q_OBJECT
 public:
  TApplicationVestrelle(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* xReceveur, QEvent* e) override;
};
