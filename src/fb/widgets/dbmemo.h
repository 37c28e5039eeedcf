#pragma once
// A multi-line data-aware text box for memo and long text fields: Enter writes a line
// break here, so it is not passed on to the form.

#include <QPlainTextEdit>

#include "fb/widgets/lienchamp.h"

class TDBMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TDBMemo(QWidget* xParent = nullptr);

  TSourceDonnees* DataSource() const { return FLien->DataSource(); }
  void SetDataSource(TSourceDonnees* xSource) { FLien->SetDataSource(xSource); }
  const QString& DataField() const { return FLien->DataField(); }
  void SetDataField(const QString& chNom) { FLien->SetDataField(chNom); }
  TChamp* Field() const { return FLien->Field(); }
  TLienChamp* Lien() const { return FLien; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Afficher();

  TLienChamp* FLien;
  bool FAffichage = false;
};
