#pragma once
// The base of every application window except the main window and the splash window: place
// and size remembered between runs, refusal to close, release on close with the program's
// reference to the form cleared, the hook through which the data module hands over database
// events, translation of the form, and a modal showing of its own.
//
// C++ builds the derived form after this base, so what needs the derived form's components
// and class name (the place is stored under the class name, open datasets are closed, the
// texts are translated) runs once, in TermineCreation: OuvreFiche calls it right after
// creating the form, and the first showing calls it otherwise. For the same reason the
// place is saved when the form closes rather than in its destructor, which no longer knows
// the derived class: a closed form has been left where the user last put it.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

class QEventLoop;
class QPushButton;

enum class TGestionCouleurBarre { cbAuto, cbTjsActive, cbTjsInactive };

// The results of a modal showing.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                    mrYes = 6, mrNo = 7 };

// A millisecond tick that wraps like the system's 32-bit tick count.
quint32 TickMaintenant();

class TFormBase : public QWidget {
  Q_OBJECT
 public:
  // The tick stays at most this far in the past when the form is activated.
  static constexpr quint32 AgeMaxTickOuverture = 60000;

  explicit TFormBase(QWidget* xProprietaire = nullptr);
  ~TFormBase() override;

  // Once the form has been shown it can be neither moved nor resized.
  bool VerrouillerPosition() const { return FVerrouillerPosition; }
  void SetVerrouillerPosition(bool b);
  // The caption bar is the window system's here: the setting is kept for the screens that
  // set it, and has no effect on the painting.
  TGestionCouleurBarre GestionCouleurBarre() const { return FGestionCouleurBarre; }
  void SetGestionCouleurBarre(TGestionCouleurBarre g) { FGestionCouleurBarre = g; }
  // Time of the last creation, showing, activation or start of an edit in the form's
  // record-management bar.
  quint32 TickOuverture() const { return FTickOuverture; }
  void SetTickOuverture(quint32 t) { FTickOuverture = t; }
  // The form frees itself when it closes (data screens set it at creation).
  bool LibereALaFermeture() const { return FLibereALaFermeture; }
  void SetLibereALaFermeture(bool b) { FLibereALaFermeture = b; }
  // True from creation to the first showing.
  bool PasEncoreAffichee() const { return FPasEncoreAffichee; }

  // The program's reference to the form, cleared when the form frees itself (OuvreFiche
  // records it).
  template <class F>
  void SetVariableFiche(F*& xVariable) {
    FEffaceVariable = [&xVariable, this] { if (xVariable == this) xVariable = nullptr; };
  }
  void OublieVariableFiche() { FEffaceVariable = nullptr; }

  // Called by the data module for every database event (Sender: the data module).
  std::function<void(QObject* Sender, const QString& EventName)> OnIBEventAlert;
  // Hands a database event to every live base form with the hook set, in creation order.
  static void DiffuseEvenement(QObject* xEmetteur, const QString& chEvenement);

  // The screen's steps at each showing and each activation; an error ends the step with
  // "Erreur dans Show : " or "Erreur dans Activate : " and the form stays open.
  std::function<void(QObject* Sender)> OnShow, OnActivate;
  // The screen's answer to a close request (the standard OnCloseQuery).
  std::function<void(QObject* Sender, bool& CanClose)> OnCloseQuery;

  // The creation steps that need the derived form (see above); runs once.
  void TermineCreation();
  // Saves place (and size for a sizeable form) in the settings store.
  void SauveEmplacement();
  // A form is sizeable unless its own minimum and maximum sizes are equal (the position lock,
  // which fixes the size while it holds, does not count).
  bool EstRedimensionnable() const;

  // Modal showing: runs until the form is hidden or ModalResult is set; returns it.
  int AfficheModale();
  int ModalResult() const { return FModalResult; }
  // A result other than mrNone closes a modally shown form.
  void SetModalResult(int i);

  void setVisible(bool bVisible) override;

 protected:
  // Whether the form may close now: the standard request (OnCloseQuery).
  virtual bool CloseQuery();

  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // The visible, enabled default button of the form, pressed by Enter when it is modal.
  QPushButton* BoutonParDefaut() const;

 private:
  void RestaureEmplacement();
  void FermeJeuxOuverts();
  void Traduit();
  void AppliqueVerrou();
  // The size part of the lock, which may come before the first showing.
  void FigeTaille();
  void Libere();

  bool FVerrouillerPosition = false;
  TGestionCouleurBarre FGestionCouleurBarre = TGestionCouleurBarre::cbAuto;
  quint32 FTickOuverture = 0;
  bool FLibereALaFermeture = false;
  bool FPasEncoreAffichee = true;
  bool FCreationTerminee = false;
  bool FLiberationDemandee = false;
  std::function<void()> FEffaceVariable;

  // The lock: where the form stays, and the size limits it had before.
  bool FVerrouPose = false;
  bool FTailleFigee = false;
  QPoint FPositionVerrouillee;
  QSize FMinAvantVerrou, FMaxAvantVerrou;

  int FModalResult = mrNone;
  QEventLoop* FBoucleModale = nullptr;
};
