#pragma once
// The print, page-setup and file dialogs of the reports go through one replaceable service,
// as message boxes do: the application uses Qt's dialogs; tests install a TDialoguesScriptes
// (report/dialoguesscriptes.h) so that no test waits for a real dialog.

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

class IServiceDialoguesImpression {
 public:
  virtual ~IServiceDialoguesImpression() = default;
  // The print dialog on xPrinter (copies, printer or PDF file...); true when confirmed.
  // bFichierPermis false hides printing to a file.
  virtual bool Imprimer(QPrinter& xPrinter, bool bFichierPermis, QWidget* xParent) = 0;
  // The page-setup dialog on xPrinter; true when confirmed.
  virtual bool MiseEnPage(QPrinter& xPrinter, QWidget* xParent) = 0;
  // Save dialog opening in chDossier with chFiltre chosen: the file chosen (empty: cancelled)
  // and, in chFiltre, the filter chosen.
  virtual QString FichierEnregistrer(const QString& chTitre, const QString& chDossier, const QStringList& filtres,
                                     QString& chFiltre, QWidget* xParent) = 0;
  // Open dialog: the file chosen, empty when cancelled.
  virtual QString FichierOuvrir(const QString& chTitre, const QString& chFiltre,
                                QWidget* xParent) = 0;
};

// Installs a service (not owned); nullptr gives the dialog service back. Returns the previous.
IServiceDialoguesImpression* InstallerServiceDialogues(IServiceDialoguesImpression* xService);
IServiceDialoguesImpression& ServiceDialogues();
