#pragma once
// A data-aware drop-down list of fixed values (the priority "1" / "2"): the field holds the
// chosen item's text as its value; choosing an item starts the edit and writes it at once.

#include <QComboBox>

#include "fb/champ.h"
#include "fb/widgets/lienchamp.h"

class TDBComboValeurs : public QComboBox {
  Q_OBJECT
 public:
  explicit TDBComboValeurs(QWidget* xParent = nullptr) : QComboBox(xParent), FLien(new TLienChamp(this)) {
    FLien->OnDataChange = [this] { Afficher(); };
    FLien->OnUpdateData = [this] {
      if (TChamp* f = FLien->Field()) f->SetAsString(currentText());
    };
    connect(this, &QComboBox::activated, this, [this](int) {
      const QString choix = currentText();
      if (!FLien->Edit()) {
        Afficher();
        return;
      }
      // Starting the edit showed the field's value again: choose once more.
      setCurrentIndex(findText(choix));
      FLien->EcritChoix();
    });
  }

  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }

 private:
  void Afficher() {
    TChamp* f = FLien->Field();
    setCurrentIndex(f && !f->IsNull() ? findText(f->AsString().trimmed()) : -1);
  }

  TLienChamp* FLien;
};
