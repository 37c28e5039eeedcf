#pragma once
// The about window: the product's picture, its version and copyright.
#include "forms/formbase.h"

class QPushButton;

class TFormAPropos : public TFormBase {
  Q_OBJECT
 public:
  explicit TFormAPropos(QWidget* xProprietaire = nullptr);
  QPushButton* BtnOK() const { return FBtnOK; }

 private:
  QPushButton* FBtnOK = nullptr;
};

extern TFormAPropos* FormAPropos;
