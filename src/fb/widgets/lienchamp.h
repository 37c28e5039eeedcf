#pragma once
// The link of a data-aware control to one field of a data source. The control asks it to
// start an edit before the user's change reaches the control (so that the dataset's
// notifications redisplay the old value first, never the user's keys), marks itself
// modified, and writes its value when the dataset asks for pending edits (before a post)
// or when it loses the focus.

#include <QObject>
#include <QPointer>
#include <functional>

#include "fb/sourcedonnees.h"

class TChamp;

class TLienChamp : public QObject {
  Q_OBJECT
 public:
  explicit TLienChamp(QObject* xParent = nullptr) : QObject(xParent) {}

  TSourceDonnees* DataSource() const { return FSource; }
  void SetDataSource(TSourceDonnees* xSource);
  const QString& DataField() const { return FNomChamp; }
  void SetDataField(const QString& chNom);

  // The bound field of the open dataset; nullptr while it is closed or the name unknown.
  TChamp* Field() const;
  // The field can be written once an edit is started.
  bool CanModify() const;
  bool Editing() const { return FSource && FSource->State() != TEtatJeu::dsInactive && FSource->DataSet()->EnEdition(); }
  // Before a change by the user: starts an edit when the data source allows it. False
  // when the change must be refused (closed dataset, read-only field, no auto-edit, a
  // refusal of the record bar, an error, which is shown): the control then leaves its
  // value as it was.
  bool Edit();
  // The control now holds a value the field does not have yet.
  void Modified() { FModifie = true; }
  bool IsModified() const { return FModifie; }
  // Writes the control's pending value now (focus leaving the control).
  void UpdateRecord();
  // A choice the user made in one gesture (a click, an entry of a list) goes into the field
  // at once; a value the field refuses is explained and the field's own value shown again.
  void EcritChoix();

  // Shows the field's value (also when the field becomes unavailable: Field() is then null).
  std::function<void()> OnDataChange;
  // Writes the control's value into Field().
  std::function<void()> OnUpdateData;

 private:
  void DonneesChangees(TChamp* f);
  void Afficher();
  void Ecrire();

  QPointer<TSourceDonnees> FSource;
  QList<QMetaObject::Connection> FLiens;
  QString FNomChamp;
  bool FModifie = false;
  bool FEcriture = false;
};
