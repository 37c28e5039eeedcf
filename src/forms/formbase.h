#pragma once
// The base of every application window except the main window and the splash window.

#include <QWidget>
#include <functional>

enum class TGestionCouleurBarre { cbAuto, cbTjsActive, cbTjsInactive };

class TFormBase : public QWidget {
  Q_OBJECT
 public:
  explicit TFormBase(QWidget* xProprietaire = nullptr);
  ~TFormBase() override;

  // Called by the data module for every database event.
  std::function<void(QObject* Sender, const QString& EventName)> OnIBEventAlert;
};
