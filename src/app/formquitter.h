#pragma once
// The question asked before the application ends. Created at start-up and kept: closing it
// only hides it. Only the result 1 ("&Oui") confirms.
#include "forms/formbase.h"

class QLabel;
class QPushButton;

class TFormQuitter : public TFormBase {
  Q_OBJECT
 public:
  // The answers as the main window reads them.
  static constexpr int ResultatOui = 1;
  static constexpr int ResultatNon = -1;

  explicit TFormQuitter(QWidget* xProprietaire = nullptr);

  QPushButton* BtnOui() const { return FBtnOui; }
  QPushButton* BtnNon() const { return FBtnNon; }
  QPushButton* BtnAide() const { return FBtnAide; }

  // Takes the main window's font and lays the dialog out again so that every text fits.
  void AdaptePolice(const QFont& police);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Dispose();

  QLabel* FIcone = nullptr;
  QLabel* FLigne1 = nullptr;
  QLabel* FLigne2 = nullptr;
  QPushButton* FBtnOui = nullptr;
  QPushButton* FBtnNon = nullptr;
  QPushButton* FBtnAide = nullptr;
};

extern TFormQuitter* FormQuitter;
