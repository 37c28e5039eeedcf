/*
 * Holds the one dialog service the reports call. By default it is a Qt-dialog implementation kept
 * in a file-scope object. InstallerServiceDialogues swaps the current pointer and returns the
 * previous one, so a caller can put it back. ServiceDialogues dereferences whichever service is
 * installed.
 */
#include "report/servicedialogues.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class TDialoguesQt : public IServiceDialoguesImpression {
 public:
  bool Imprimer(QPrinter& xPrinter, bool bFichierPermis, QWidget* xParent) override {
    QPrintDialog dialogue(&xPrinter, xParent);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, bFichierPermis);
    return dialogue.exec() == QDialog::Accepted;
  }
  bool MiseEnPage(QPrinter& xPrinter, QWidget* xParent) override {
    QPageSetupDialog dialogue(&xPrinter, xParent);
    return dialogue.exec() == QDialog::Accepted;
  }
  QString FichierEnregistrer(const QString& chTitre, const QString& chDossier, const QStringList& filtres,
                             QString& chFiltre, QWidget* xParent) override {
    // Filters are joined with ";;", Qt's separator. chFiltre both selects the filter shown first
    // and receives the filter chosen.
    return QFileDialog::getSaveFileName(xParent, chTitre, chDossier, filtres.join(QStringLiteral(";;")),
                                        &chFiltre);
  }
  QString FichierOuvrir(const QString& chTitre, const QString& chFiltre, QWidget* xParent) override {
    // Opens in the dialog's default folder.
    return QFileDialog::getOpenFileName(xParent, chTitre, QString(), chFiltre);
  }
};

TDialoguesQt DialoguesQt;
IServiceDialoguesImpression* ServiceCourant = &DialoguesQt;

}  // namespace

IServiceDialoguesImpression* InstallerServiceDialogues(IServiceDialoguesImpression* xService) {
  IServiceDialoguesImpression* precedent = ServiceCourant;
  // nullptr falls back to the built-in Qt service, so ServiceDialogues never dereferences null.
  ServiceCourant = xService ? xService : &DialoguesQt;
  return precedent;
}

IServiceDialoguesImpression& ServiceDialogues() { return *ServiceCourant; }
