#pragma once
// A data-aware drop-down list whose choices come from another dataset: the field holds the
// key (KeyField of the list), the box shows the matching ListField text. Choosing an item
// starts the edit and writes the key at once; a choice that cannot start an edit is undone.
// The choices are read again whenever the list dataset is reopened.
// Whether the box may be used at all is the screen's to say (setEnabled): the box never
// changes it, so that a box the screen disabled stays disabled whatever the row shows;
// without a field to write, or when no edit can start, a choice is simply undone.

#include <QComboBox>
#include <QPointer>
#include <QVariantList>

#include "fb/widgets/lienchamp.h"

class TDBLookupComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TDBLookupComboBox(QWidget* xParent = nullptr);

  TSourceDonnees* DataSource() const { return FLien->DataSource(); }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  const QString& DataField() const { return FLien->DataField(); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }
  TChamp* Field() const { return FLien->Field(); }

  TSourceDonnees* ListSource() const { return FListe; }
  void SetListSource(TSourceDonnees* xSource);
  const QString& KeyField() const { return FCle; }
  void SetKeyField(const QString& chNom);
  const QString& ListField() const { return FTexte; }
  void SetListField(const QString& chNom);

  // The key of the item shown (invalid when none).
  QVariant KeyValue() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void RemplirListe();
  void Afficher();
  void Choisi(int i);

  TLienChamp* FLien;
  QPointer<TSourceDonnees> FListe;
  QMetaObject::Connection FLienListe;
  QString FCle, FTexte;
  QVariantList FCles;
};
