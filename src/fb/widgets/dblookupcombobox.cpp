#include "fb/widgets/dblookupcombobox.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "fb/champ.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget* xParent) : QComboBox(xParent), FLien(new TLienChamp(this)) {
  setEditable(false);
  FLien->OnDataChange = [this] { Afficher(); };
  FLien->OnUpdateData = [this] { FLien->Field()->SetValue(KeyValue()); };
  connect(this, &QComboBox::activated, this, &TDBLookupComboBox::Choisi);
}

void TDBLookupComboBox::SetListSource(TSourceDonnees* xSource) {
  if (FLienListe) disconnect(FLienListe);
  FListe = xSource;
  if (xSource) FLienListe = connect(xSource, &TSourceDonnees::DataSetChange, this, &TDBLookupComboBox::RemplirListe);
  RemplirListe();
}

void TDBLookupComboBox::SetKeyField(const QString& chNom) {
  FCle = chNom;
  RemplirListe();
}

void TDBLookupComboBox::SetListField(const QString& chNom) {
  FTexte = chNom;
  RemplirListe();
}

QVariant TDBLookupComboBox::KeyValue() const {
  const int i = currentIndex();
  return i >= 0 && i < FCles.size() ? FCles[i] : QVariant();
}

void TDBLookupComboBox::RemplirListe() {
  const QSignalBlocker blocage(this);
  clear();
  FCles.clear();
  TJeuDonnees* jeu = FListe ? FListe->DataSet() : nullptr;
  if (jeu && jeu->Active() && !FCle.isEmpty() && !FTexte.isEmpty()) {
    TChamp* cle = jeu->FindField(FCle);
    TChamp* texte = jeu->FindField(FTexte);
    if (cle && texte) {
      // Read the rows from the buffer: walking the list dataset would move its own
      // controls and notify its record bar.
      jeu->FetchAll();
      for (int r = 0; r < jeu->RecordCount(); ++r) {
        const QVariant k = jeu->ValeurLigne(r, cle->Index());
        FCles << k;
        addItem(texte->TexteLigne(r, true));
      }
    }
  }
  Afficher();
}

void TDBLookupComboBox::Afficher() {
  const QSignalBlocker blocage(this);
  TChamp* f = FLien->Field();
  int i = -1;
  if (f && !f->IsNull()) {
    const QVariant v = f->Value();
    for (int k = 0; k < FCles.size() && i < 0; ++k)
      if (FCles[k] == v || FCles[k].toString() == v.toString()) i = k;
  }
  setCurrentIndex(i);
}

void TDBLookupComboBox::Choisi(int i) {
  if (!FLien->Edit()) {
    Afficher();
    return;
  }
  // The edit's own notifications showed the old value: choose again.
  {
    const QSignalBlocker blocage(this);
    setCurrentIndex(i);
  }
  FLien->EcritChoix();
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape belong to the form (validate, cancel).
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    e->ignore();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void TDBLookupComboBox::wheelEvent(QWheelEvent* e) {
  // A wheel turned over the screen must not change a record by accident.
  if (!hasFocus()) {
    e->ignore();
    return;
  }
  QComboBox::wheelEvent(e);
}
