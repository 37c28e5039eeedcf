/*
 * Holds a report's pages as recorded painter calls and replays them on printers, PDF writers and
 * images. While a report runs, Commencer, then NouvellePage once per page, then Terminer or
 * Abandonner fill FPages. Each new page closes the previous one and announces it through
 * OnPageDisponible; the painter handed out stays owned here until FermerPage ends it. Replay goes
 * through DessinerPage for one page and DessinerPages for paged devices. Saving writes a
 * length-prefixed ".qrp" file whose pages are QPictures, and Charger checks the whole file into
 * locals before changing any member.
 */
#include "report/qrprinter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

#include "base/ecriturefichier.h"
#include "base/erreur.h"
#include "report/conversionpapier.h"

namespace {

// ".qrp" files: a signature, a format version, then the title, the sheet and the pages, each
// block preceded by its length so that a reader checks it against what is left in the file.
constexpr char SignatureQRP[] = "VQRP";
// Charger refuses any other value, so a change to what Enregistrer writes needs a new number here.
constexpr quint16 VersionQRP = 1;
// Writer and reader both set this so that the sheet's doubles and the counts are encoded the same
// way on both sides.
constexpr QDataStream::Version VersionFlux = QDataStream::Qt_6_0;

// The sheet as a page layout that paints the whole sheet: positions on our pages are
// measured from the sheet's corner, the report's margins being part of the drawing.
QPageLayout FeuilleEntiere(const QPageLayout& page) {
  // With empty margins and full-page mode, the painter's origin is the sheet's corner rather than
  // the printable area, matching where the pages were recorded.
  QPageLayout feuille(page.pageSize(), page.orientation(), QMarginsF(), QPageLayout::Millimeter);
  feuille.setMode(QPageLayout::FullPageMode);
  return feuille;
}

// An A4 sheet (210 × 297 mm) at 150 dpi gives 1240 × 1754 pixels after rounding.
QSize TaillePixels(const QPageLayout& page, int iDpi) {
  const QSizeF mm = page.fullRect(QPageLayout::Millimeter).size();
  return QSize(int(std::lround(mm.width() * iDpi / MmParPouce)),
               int(std::lround(mm.height() * iDpi / MmParPouce)));
}

// Reads a block written with its length, refusing a length beyond the end of the file.
bool LireBloc(QDataStream& s, const QIODevice& d, QByteArray& bloc) {
  quint32 n = 0;
  s >> n;
  // The status check catches a file ending inside the length. The comparison with the bytes left
  // stops a corrupt length from resizing the array far beyond the file.
  if (s.status() != QDataStream::Ok || n > quint64(d.size() - d.pos())) return false;
  bloc.resize(qsizetype(n));
  // A short read, when the file ends early, makes the block fail.
  return s.readRawData(bloc.data(), int(n)) == int(n);
}

void EcrireBloc(QDataStream& s, const QByteArray& bloc) {
  // The length is written as a quint32, the width LireBloc reads back.
  s << quint32(bloc.size());
  s.writeRawData(bloc.constData(), int(bloc.size()));
}

// A sheet a printer takes: each side at most the long side of A0. Beyond it a page only
// costs memory (a 9,999 mm sheet needs 14 GB to be shown at 150 dots per inch).
constexpr double CoteFeuilleMaxMm = 1189;

// A NaN fails every comparison, so it is refused as well.
bool FeuilleImprimable(double dLargeurMm, double dHauteurMm) {
  return dLargeurMm > 0 && dHauteurMm > 0 && dLargeurMm <= CoteFeuilleMaxMm && dHauteurMm <= CoteFeuilleMaxMm;
}

QByteArray DonneesPage(const TPageEnregistree& page) {
  QByteArray donnees;
  QBuffer tampon(&donnees);
  tampon.open(QIODevice::WriteOnly);
  // The page is saved into memory first so that it can be written as one length-prefixed block.
  page.VersPicture().save(&tampon);
  return donnees;
}

}  // namespace

TQRPrinter::TQRPrinter()
    : FPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter) {}

// Ends any open painter before FEnregistreur, the device it paints on, is destroyed.
TQRPrinter::~TQRPrinter() { FermerPage(); }

// For example 0 becomes 1 and 5000 becomes 999.
void TQRPrinter::SetCopies(int iCopies) { FCopies = std::clamp(iCopies, 1, 999); }

int TQRPrinter::ResolutionEnregistrement() { return TEnregistreurPage::ResolutionEnregistrement(); }

// ---- Production ---------------------------------------------------------------------------

void TQRPrinter::Commencer() {
  // A page left open by an earlier run is closed so its painter ends; the clear then drops it.
  FermerPage();
  FPages.clear();
  FStatut = TStatutRapport::EnCours;
}

QPainter* TQRPrinter::NouvellePage() {
  // The first page announces nothing. Later pages announce the count after the previous page is
  // closed: the third NouvellePage reports 2.
  if (FPainter) {
    FermerPage();
    if (OnPageDisponible) OnPageDisponible(PageCount());
  }
  // Each page gets a fresh recorder sized from the current sheet, so a SetPage between pages
  // affects only later pages.
  FEnregistreur = std::make_unique<TEnregistreurPage>(TaillePixels(FPage, ResolutionEnregistrement()));
  FPainter = new QPainter(FEnregistreur->Device());
  return FPainter;
}

void TQRPrinter::FermerPage() {
  if (!FPainter) return;
  // The painter must be ended before Page() takes what it drew.
  FPainter->end();
  delete FPainter;
  FPainter = nullptr;
  FPages.append(FEnregistreur->Page());
  FEnregistreur.reset();
}

void TQRPrinter::Terminer() {
  // The open page is noted before it is closed so that the last page is announced. The call after
  // the status change then repeats that count with the status finished. With no page open, only
  // that final call is made.
  const bool bPageOuverte = FPainter != nullptr;
  FermerPage();
  if (bPageOuverte && OnPageDisponible) OnPageDisponible(PageCount());
  FStatut = TStatutRapport::Fini;
  if (OnPageDisponible) OnPageDisponible(PageCount());
}

void TQRPrinter::Abandonner() {
  // Pages already closed, including the one being drawn, stay in the list.
  FermerPage();
  FStatut = TStatutRapport::Pret;
}

// ---- Replay -------------------------------------------------------------------------------

void TQRPrinter::DessinerPage(QPainter& p, int iPage, const TConversionPapier& xConversion) const {
  // A page number out of range draws nothing and raises no error.
  if (iPage < 1 || iPage > int(FPages.size())) return;
  FPages[iPage - 1].Rejouer(p, xConversion);
}

void TQRPrinter::DessinerPages(QPainter& p, QPagedPaintDevice& xDevice, const TConversionPapier& xConversion,
                               int iCopies) const {
  for (int c = 0; c < iCopies; ++c)
    for (int i = 1; i <= PageCount(); ++i) {
      // newPage comes only between pages: two pages and two copies give the order 1, 2, 1, 2 with
      // three newPage calls.
      if (c > 0 || i > 1) xDevice.newPage();
      DessinerPage(p, i, xConversion);
    }
}

void TQRPrinter::Imprimer(QPagedPaintDevice& xDevice, int iCopies) const {
  xDevice.setPageLayout(FeuilleEntiere(FPage));
  QPainter p;
  if (!p.begin(&xDevice))
    throw EErreur(QStringLiteral("Impossible de commencer l'impression du rapport \"%1\".").arg(FTitre));
  // A copy count below 1 is taken as one copy.
  DessinerPages(p, xDevice, TConversionPapier::Pour(xDevice), std::max(1, iCopies));
  if (!p.end())
    throw EErreur(QStringLiteral("Impossible de terminer l'impression du rapport \"%1\".").arg(FTitre));
}

void TQRPrinter::Imprimer(QPrinter& xPrinter) const {
  // Qt's own PDF output writes straight into the file: ours goes through a temporary one.
  if (xPrinter.outputFormat() == QPrinter::PdfFormat) {
    if (xPrinter.outputFileName().isEmpty())
      throw EErreur(QStringLiteral("Impossible d'imprimer le rapport \"%1\" : aucun fichier choisi.").arg(FTitre));
    EcrirePDF(xPrinter.outputFileName(), xPrinter.resolution(), xPrinter.copyCount());
    return;
  }
  xPrinter.setDocName(FTitre);
  // The printer takes the report's sheet. The conversion below gives its resolution and
  // unprintable edge for the replay.
  xPrinter.setPageLayout(FPage);
  QPainter p;
  if (!p.begin(&xPrinter))
    throw EErreur(QStringLiteral("Impossible d'imprimer le rapport \"%1\" sur l'imprimante \"%2\".")
                      .arg(FTitre, xPrinter.printerName()));
  // The printer makes the copies itself.
  DessinerPages(p, xPrinter, TConversionPapier::Pour(xPrinter), 1);
  if (!p.end())
    throw EErreur(QStringLiteral("L'impression du rapport \"%1\" a échoué.").arg(FTitre));
}

void TQRPrinter::EcrirePDF(const QString& chFichier, int iDpi, int iCopies) const {
  // A throw from Imprimer leaves the lambda, so the temporary file is dropped and any existing
  // file is kept.
  EcrireFichier(chFichier, [&](QIODevice& d) {
    QPdfWriter pdf(&d);
    pdf.setResolution(iDpi);
    pdf.setTitle(FTitre);
    pdf.setCreator(QStringLiteral("Vestrelle"));
    Imprimer(pdf, iCopies);
  });
}

QImage TQRPrinter::Image(int iPage, int iDpi) const {
  QImage image(TaillePixels(FPage, iDpi), QImage::Format_RGB32);
  // At 150 dpi: 150 / 0.0254 = 5905.5, rounded to 5906 dots per metre.
  const int iPointsParMetre = int(std::lround(iDpi / 0.0254));
  image.setDotsPerMeterX(iPointsParMetre);
  image.setDotsPerMeterY(iPointsParMetre);
  // The image's pixels are not set when it is created; filling gives the white paper. A page
  // number out of range leaves a blank white image.
  image.fill(Qt::white);
  QPainter p(&image);
  DessinerPage(p, iPage, TConversionPapier(iDpi, iDpi));
  return image;
}

// ---- Files --------------------------------------------------------------------------------

QString TQRPrinter::FiltreQRP() { return QStringLiteral("Fichier rapports (*.qrp)"); }
QString TQRPrinter::FiltrePDF() { return QStringLiteral("Document PDF (*.pdf)"); }
QString TQRPrinter::FiltrePNG() { return QStringLiteral("Image PNG (*.png)"); }
QStringList TQRPrinter::FiltresEnregistrement() { return {FiltrePDF(), FiltreQRP(), FiltrePNG()}; }

QString TQRPrinter::NomFichierQRP(const QString& chChemin) { return NomAvecSuffixe(chChemin, QStringLiteral("qrp")); }

QString TQRPrinter::NomAvecSuffixe(const QString& chChemin, const QString& chSuffixe) {
  // Only the file's own name counts: "out.d/rapport" gets the suffix, while "rapport.v2" is kept
  // as it is.
  if (QFileInfo(chChemin).fileName().contains(QLatin1Char('.'))) return chChemin;
  return chChemin + QLatin1Char('.') + chSuffixe;
}

void TQRPrinter::Enregistrer(const QString& chFichier) const {
  EcrireFichier(chFichier, [this](QIODevice& d) {
    QDataStream s(&d);
    s.setVersion(VersionFlux);
    // The order written here is the order Charger reads.
    s.writeRawData(SignatureQRP, 4);
    s << VersionQRP;
    EcrireBloc(s, FTitre.toUtf8());
    const QSizeF taille = FPage.pageSize().size(QPageSize::Millimeter);
    // Both the size id and the size in millimetres are kept: Charger uses the id for a standard
    // size and the millimetres otherwise.
    s << qint32(FPage.pageSize().id()) << taille.width() << taille.height()
      << qint32(FPage.orientation()) << qint32(FCopies) << quint32(FPages.size());
    for (const TPageEnregistree& page : FPages) EcrireBloc(s, DonneesPage(page));
    // Throwing inside the lambda drops the temporary file.
    if (s.status() != QDataStream::Ok) throw EErreur(QStringLiteral("Ecriture interrompue."));
  });
}

void TQRPrinter::Charger(const QString& chFichier) {
  // Every fault raises this same error.
  const EErreur illisible(QStringLiteral("Impossible de charger le fichier : %1").arg(chFichier));
  QFile f(chFichier);
  if (!f.open(QIODevice::ReadOnly)) throw illisible;
  QDataStream s(&f);
  s.setVersion(VersionFlux);
  char signature[4] = {};
  quint16 iVersion = 0;
  if (s.readRawData(signature, 4) != 4 || memcmp(signature, SignatureQRP, 4) != 0) throw illisible;
  s >> iVersion;
  if (iVersion != VersionQRP) throw illisible;
  QByteArray titre;
  if (!LireBloc(s, f, titre)) throw illisible;
  qint32 iTaille = 0, iOrientation = 0, iCopies = 1;
  double dLargeur = 0, dHauteur = 0;
  quint32 nPages = 0;
  s >> iTaille >> dLargeur >> dHauteur >> iOrientation >> iCopies >> nPages;
  if (s.status() != QDataStream::Ok || !FeuilleImprimable(dLargeur, dHauteur) ||
      (iOrientation != QPageLayout::Portrait && iOrientation != QPageLayout::Landscape))
    throw illisible;
  // Each page takes at least its length: a count beyond what is left cannot be true.
  if (nPages > quint64(f.size() - f.pos()) / sizeof(quint32)) throw illisible;
  // Pages go into a local list; members are assigned only after the whole file has passed its
  // checks.
  QList<TPageEnregistree> pages;
  for (quint32 i = 0; i < nPages; ++i) {
    QByteArray donnees;
    if (!LireBloc(s, f, donnees)) throw illisible;
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::ReadOnly);
    QPicture picture;
    if (!picture.load(&tampon)) throw illisible;
    const TPageEnregistree page = TPageEnregistree::DepuisPicture(picture);
    if (!page.Valide()) throw illisible;
    pages.append(page);
  }
  // Bytes left after the last page make the file unreadable.
  if (!s.atEnd()) throw illisible;
  const auto id = QPageSize::PageSizeId(iTaille);
  // An id that is Custom or out of range falls back to the sheet size in millimetres read above.
  const QPageSize taille = id != QPageSize::Custom && id >= 0 && id <= QPageSize::LastPageSize
                               ? QPageSize(id)
                               : QPageSize(QSizeF(dLargeur, dHauteur), QPageSize::Millimeter);
  // A page still open is closed before the pages are replaced.
  FermerPage();
  FTitre = QString::fromUtf8(titre);
  FPage = QPageLayout(taille, QPageLayout::Orientation(iOrientation), QMarginsF(), QPageLayout::Millimeter);
  // Clamped the same way as SetCopies.
  FCopies = std::clamp(int(iCopies), 1, 999);
  FPages = pages;
  FStatut = TStatutRapport::Fini;
}

void TQRPrinter::ExporterPDF(const QString& chFichier, int iDpi) const { EcrirePDF(chFichier, iDpi, 1); }

void TQRPrinter::ExporterPNG(const QString& chFichier, int iDpi) const {
  const QFileInfo info(chFichier);
  // For "rapport.png", page 2 is written as "rapport-2.png" in the same folder. With no pages,
  // nothing is written.
  for (int i = 1; i <= PageCount(); ++i) {
    const QString chPage =
        i == 1 ? chFichier
               : info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(i).arg(info.suffix()));
    // Each image is built and written before the next one, so only one page is held in memory at a
    // time.
    const QImage image = Image(i, iDpi);
    EcrireFichier(chPage, [&](QIODevice& d) {
      if (!image.save(&d, "PNG")) throw EErreur(QStringLiteral("Image non écrite."));
    });
  }
}

QString TQRPrinter::EnregistrerSelonFiltre(const QString& chFichier, const QString& chFiltre) const {
  // Filters are compared by their exact text; any other filter, empty included, saves as ".qrp".
  if (chFiltre == FiltrePDF()) {
    const QString chPDF = NomAvecSuffixe(chFichier, QStringLiteral("pdf"));
    ExporterPDF(chPDF);
    return chPDF;
  }
  if (chFiltre == FiltrePNG()) {
    const QString chPNG = NomAvecSuffixe(chFichier, QStringLiteral("png"));
    ExporterPNG(chPNG);
    return chPNG;
  }
  const QString chQRP = NomFichierQRP(chFichier);
  Enregistrer(chQRP);
  return chQRP;
}
