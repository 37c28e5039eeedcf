#pragma once
// "Rapport": the small modal window that runs one report. It creates the report, lets the
// caller prepare it, then sends it to the preview window or straight to the printer; the
// user may cancel with its button or Escape. Errors of the run are shown in a box with a beep.

#include <QDialog>
#include <QString>
#include <functional>

class QCursor;
class QLabel;
class QPushButton;
class TQuickRep;

// One report run, as the caller gives it just before the window shows.
struct TDemandeRapport {
  // Makes the report (the report's class).
  std::function<TQuickRep*()> Creer;
  // The caller's variable for the report: given the report while it runs, nullptr after.
  std::function<void(TQuickRep*)> Affecter;
  // True: the preview window; false: straight to the printer.
  bool Apercu = true;
  // Prepares the report before it runs (print range...); false vetoes the run.
  std::function<bool(TQuickRep&)> Preparer;
};

class TFormPreparationRapport : public QDialog {
  Q_OBJECT
 public:
  static constexpr int Largeur = 270, Hauteur = 81;

  explicit TFormPreparationRapport(QWidget* xParent = nullptr);
  ~TFormPreparationRapport() override;

  QLabel* Label1 = nullptr;
  QPushButton* BtnAnnuler = nullptr;

  // Loads the request; the window's first activation runs it.
  void Charger(TDemandeRapport demande);
  // The report of the run in progress (none between runs).
  TQuickRep* Rapport() const { return FRapport; }
  bool Annule() const { return FAnnule; }
  // Button and Escape: stops the run and closes the preview that shows it.
  void Annuler();
  void reject() override { Annuler(); }
  // The busy cursor of the run goes with the window, however it closes.
  void done(int iResultat) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  TDemandeRapport FDemande;
  bool FArme = false;
  bool FAnnule = false;
  bool FEnCours = false;
  bool FCurseurPris = false;
  TQuickRep* FRapport = nullptr;

  void Executer();
  void Lancer(TQuickRep& xRapport);
  void ImprimerDirectement(TQuickRep& xRapport);
  void RendreCurseur();
};

extern TFormPreparationRapport* FormPreparationRapport;

// Runs a report through the preparation window (created when needed), shown modally. An
// error while setting it up is shown with a beep.
void LancerRapport(TDemandeRapport demande);

// The same for a report class T, with its variable and a preparation taking the report as T.
template <class T>
void LancerRapport(T*& xVariable, bool bApercu, std::function<bool(T&)> preparer = {}) {
  TDemandeRapport demande;
  demande.Creer = [] { return new T; };
  demande.Affecter = [&xVariable](TQuickRep* r) { xVariable = static_cast<T*>(r); };
  demande.Apercu = bApercu;
  if (preparer)
    demande.Preparer = [preparer = std::move(preparer)](TQuickRep& r) {
      return preparer(static_cast<T&>(r));
    };
  LancerRapport(std::move(demande));
}
