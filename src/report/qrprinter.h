#pragma once
// The prepared pages of a report: recorded once, replayed on any device (screen preview,
// printer, PDF writer, image), saved as a ".qrp" file of ours and read back from one.
// Every failure (a device that refuses to start, a file that cannot be written or read)
// raises an EErreur saying what was being done; files are written through a temporary file,
// so that a failed write leaves nothing truncated and keeps an existing file.

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "report/pageenregistree.h"
#include "report/statutrapport.h"

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QPrinter;
class TConversionPapier;

class TQRPrinter {
 public:
  TQRPrinter();
  ~TQRPrinter();
  TQRPrinter(const TQRPrinter&) = delete;
  TQRPrinter& operator=(const TQRPrinter&) = delete;

  // ---- The page list -----------------------------------------------------------------------
  QString Titre() const { return FTitre; }
  void SetTitre(const QString& chTitre) { FTitre = chTitre; }
  // The sheet of every page (size and orientation, millimetres).
  QPageLayout Page() const { return FPage; }
  void SetPage(const QPageLayout& page) { FPage = page; }
  // The page being drawn counts.
  int PageCount() const { return int(FPages.size()) + (FPainter ? 1 : 0); }
  TStatutRapport Statut() const { return FStatut; }
  int Copies() const { return FCopies; }
  void SetCopies(int iCopies);

  // Page production (the report calls these): Commencer empties the list and sets the
  // status to generating; each NouvellePage opens a page whose painter draws in device
  // pixels of ResolutionEnregistrement(), origin at the sheet's corner; Terminer closes the
  // last page and sets the status to finished.
  void Commencer();
  QPainter* NouvellePage();
  void Terminer();
  // A run stopped by an error: the page being drawn is closed, the status back to ready.
  void Abandonner();
  static int ResolutionEnregistrement();
  // Told each time a page is complete (page count so far) and once more when generation is
  // over (status finished); the preview follows it.
  std::function<void(int iNbPages)> OnPageDisponible;

  // ---- Replay ------------------------------------------------------------------------------
  // Draws page iPage (1-based) with its sheet's top-left corner at the painter's origin,
  // xConversion giving the device's resolution and unprintable edge.
  void DessinerPage(QPainter& p, int iPage, const TConversionPapier& xConversion) const;
  // Every page on a paged device (new page between pages), iCopies times, the device's page
  // layout set from the report's.
  void Imprimer(QPagedPaintDevice& xDevice, int iCopies = 1) const;
  // Every page on a printer, as many copies as asked; a printer set to PDF output writes its
  // file through a temporary file.
  void Imprimer(QPrinter& xPrinter) const;
  // One page as an image at dpi dots per inch, white paper.
  QImage Image(int iPage, int iDpi) const;

  // ---- Files -------------------------------------------------------------------------------
  // The save dialog's types, PDF first, then the report's own file type and the image.
  static QString FiltreQRP();          // "Fichier rapports (*.qrp)"
  static QString FiltrePDF();          // "Document PDF (*.pdf)"
  static QString FiltrePNG();          // "Image PNG (*.png)"
  static QStringList FiltresEnregistrement();
  // The name to save under: ".qrp" appended when the file's own name has no dot.
  static QString NomFichierQRP(const QString& chChemin);
  // The same rule for any type: "." + chSuffixe appended when the file's own name has no dot.
  static QString NomAvecSuffixe(const QString& chChemin, const QString& chSuffixe);
  void Enregistrer(const QString& chFichier) const;  // ".qrp"
  // Reads a ".qrp" file; on any fault nothing changes and EErreur says
  // "Impossible de charger le fichier : <name>". Faults include a page holding a call that
  // could not be replayed (TPageEnregistree::Valide) and a sheet no printer takes (a side
  // beyond A0's 1189 mm).
  void Charger(const QString& chFichier);
  void ExporterPDF(const QString& chFichier, int iDpi = 1200) const;
  // PNG: one file for one page; for more pages "name-2.png"... beside the first.
  void ExporterPNG(const QString& chFichier, int iDpi = 150) const;
  // Saves or exports after the filter chosen in the save dialog, the type's suffix added to a
  // name without a dot; returns the file written.
  QString EnregistrerSelonFiltre(const QString& chFichier, const QString& chFiltre) const;

 private:
  QString FTitre;
  QPageLayout FPage;
  QList<TPageEnregistree> FPages;
  std::unique_ptr<TEnregistreurPage> FEnregistreur;  // the page being drawn
  QPainter* FPainter = nullptr;
  TStatutRapport FStatut = TStatutRapport::Pret;
  int FCopies = 1;
  void FermerPage();
  // Every page in turn, iCopies times, on a painter begun on xDevice.
  void DessinerPages(QPainter& p, QPagedPaintDevice& xDevice, const TConversionPapier& xConversion,
                     int iCopies) const;
  void EcrirePDF(const QString& chFichier, int iDpi, int iCopies) const;
};
