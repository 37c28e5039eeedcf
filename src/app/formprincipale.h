#pragma once
// The main window: a strip across the top of the screen with the menus. It asks before the
// application ends and can be closed without asking (the backup event). The screens it
// opens join it as they come into being.
#include <QMainWindow>
#include <functional>

class QAction;

class TFormPrincipale : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int HauteurBande = 125;
  // Posted to ask for a close without the question (user message 100).
  static constexpr int EvenementFermetureForcee = 100;

  explicit TFormPrincipale(QWidget* xParent = nullptr);

  QAction* ActQuitter() const { return FActQuitter; }
  QAction* ActAideAbout() const { return FActAideAbout; }
  bool EnCreation() const { return FEnCreation; }

  // Another instance was started: this one comes to the front instead.
  void ActiveFenetre();
  // The close that skips the question, queued so that the caller's step ends first.
  void DemandeFermetureForcee();

  // Run on the first showing, once the window is up (the database events, the planning).
  std::function<void()> OnPremierAffichage;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void customEvent(QEvent* e) override;

 private:
  void CreeMenus();
  bool QuitterConfirme();
  bool FermeLesAutresFenetres();

  QAction* FActQuitter = nullptr;
  QAction* FActAideAbout = nullptr;
  bool FEnCreation = true;
  bool FFermetureForcee = false;
};

extern TFormPrincipale* FormPrincipale;
