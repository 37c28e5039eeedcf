// The report engine as the preview and the planning report use it: pages produced by the
// need-data loop, replayed on images, PDF files and printers at their own resolutions, kept
// in ".qrp" files, and the sheet changed through the printer set-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QPainterPath>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include "../base/applicationtest.h"
#include "base/ecriturefichier.h"
#include "base/erreur.h"
#include "base/reponseurscripte.h"
#include "outilspdf.h"
#include "report/conversionpapier.h"
#include "report/dialoguesscriptes.h"
#include "report/quickrep.h"
#include "report/vueapercu.h"

namespace {

// Returns the shared test application, so a QApplication exists before any painter, font or widget
// is used; SetUp calls it for every fixture test.
QApplication& Appli() { return ApplicationTest(); }

// Pure colours, so replayed pages can be checked pixel by pixel with exact equality against what
// the band filled.
const QColor Rouge(0xff, 0x00, 0x00);
const QColor Bleu(0x00, 0x00, 0xff);

// A report of iPages pages (A4 landscape): on each, a red block from 20 to 40 mm across and
// 20 to 30 mm down, a blue block from 250 to 277 mm across on page 2 and after, and the text
// "Page n" at 20 mm, 60 mm.
struct TRapportTest : TQuickRep {
  // iPagesDemandees is how many bands the need-data event allows; iBandes counts the bands
  // actually printed, one per AfterPrint call.
  int iPagesDemandees = 1;
  int iBandes = 0;
  // Returned by TailleMiniPapierMm; left default-constructed (an invalid QSizeF) except in the
  // printer set-up test, which sets 120 × 90 mm.
  QSizeF mini;
  explicit TRapportTest(int iPages) : iPagesDemandees(iPages) {
    ReportTitle = QStringLiteral("Essai");
    Page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
    Font = QFont(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(13);
    // Asks for another band while fewer than iPagesDemandees were printed, so the loop stops after
    // exactly that many; with 0 no band is ever printed.
    OnNeedData = [this](TQuickRep*, bool& bEncore) { bEncore = iBandes < iPagesDemandees; };
    DetailBand1.AfterPrint = [this](TQRBandeDetail*, bool) {
      ++iBandes;
      QPainter* p = Canvas();
      // XPos and YPos take tenths of a millimetre, so 200 to 400 is 20 to 40 mm. The far corner is
      // one pixel in because QRect built from two points includes both corners.
      p->fillRect(QRect(QPoint(XPos(200), YPos(200)), QPoint(XPos(400) - 1, YPos(300) - 1)), Rouge);
      // iBandes was already incremented above, so the blue block appears from the second band on
      // and page 1 stays white there.
      if (iBandes > 1)
        p->fillRect(QRect(QPoint(XPos(2500), YPos(200)), QPoint(XPos(2770) - 1, YPos(300) - 1)), Bleu);
      p->setPen(Qt::black);
      // Text is drawn with its baseline at 60 mm, so the glyphs sit just above that line, where
      // the ink-height test looks for them.
      p->drawText(XPos(200), YPos(600), QStringLiteral("Page %1").arg(iBandes));
    };
  }
  // The smallest sheet the report accepts in the printer set-up; an invalid size unless a test
  // sets mini.
  QSizeF TailleMiniPapierMm() const override { return mini; }
};

// The pixel of a paper position (mm) on an image at iDpi.
QColor PixelMm(const QImage& image, double xMm, double yMm, int iDpi) {
  // Truncates to the pixel containing the position: 30 mm at 150 dpi is 30 × 150 / 25.4 = 177.2,
  // so pixel 177.
  return image.pixelColor(int(xMm * iDpi / 25.4), int(yMm * iDpi / 25.4));
}

// Each test gets its own temporary folder for files, removed with the fixture, plus scripted
// message and dialog responders that tests program and read back.
class Rapport : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    // Tests write into the folder, so a failure to create it stops the test before any path is
    // used.
    ASSERT_TRUE(dossier.isValid());
  }
  QString Chemin(const QString& chNom) const { return dossier.filePath(chNom); }
  QTemporaryDir dossier;
  TReponseurScripte messages;
  TDialoguesScriptes dialogues;
};

// ---- Paper positions ------------------------------------------------------------------------

TEST(ConversionPapier, PositionsEnDixiemesDeMillimetreVersLeDevice) {
  // One conversion: resolution, unprintable edge in mm, a position in tenths of a millimetre and
  // the device coordinate expected on each axis.
  struct Cas {
    double dpi;
    QPointF bordMm;
    int dixiemes;
    int attenduX, attenduY;
  } cas[] = {
      {254, {}, 100, 100, 100},          // 10 dots per mm
      {254, {4.0, 6.0}, 100, 60, 40},    // the device starts past the unprintable edge
      {96, {}, 2970, 1123, 1123},        // 297 mm at screen resolution
      {1200, {}, 2100, 9921, 9921},
      {72, {5.0, 5.0}, 0, -14, -14},     // the sheet's corner lies before the device's origin
  };
  for (const Cas& c : cas) {
    // Same resolution on both axes, so each case expects the same value horizontally and
    // vertically once the edge is the same on both.
    const TConversionPapier conv(c.dpi, c.dpi, c.bordMm);
    EXPECT_EQ(conv.Horizontal(c.dixiemes), c.attenduX) << c.dpi << " dpi, " << c.dixiemes;
    EXPECT_EQ(conv.Vertical(c.dixiemes), c.attenduY) << c.dpi << " dpi, " << c.dixiemes;
  }
}

TEST_F(Rapport, ConversionDUneImprimanteTientCompteDeSaZoneImprimable) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(5, 7, 5, 7), QPageLayout::Millimeter));
  // Pour reads the resolution and the unprintable edge from the printer's layout; here the 5 and 7
  // mm margins become the edge.
  const TConversionPapier conv = TConversionPapier::Pour(printer);
  EXPECT_NEAR(conv.BordMm().x(), 5.0, 0.01);
  EXPECT_NEAR(conv.BordMm().y(), 7.0, 0.01);
  // 50 tenths is 5 mm, exactly the left edge, so it lands on device x 0.
  EXPECT_EQ(conv.Horizontal(50), 0);
  printer.setFullPage(true);
  // A full-page printer draws from the sheet's corner, so no edge is subtracted.
  EXPECT_EQ(TConversionPapier::Pour(printer).BordMm(), QPointF());
}

// ---- Page loop ------------------------------------------------------------------------------

TEST_F(Rapport, BoucleDesPagesSelonLEvenementDeDonnees) {
  struct Cas {
    const char* nom;
    // For each case, iPagesAttendues counts pages produced and iBandesAttendues counts AfterPrint
    // calls; a veto from BeforePrint gives neither, and PrintIfEmpty decides whether a report with
    // no data still yields one blank page.
    int iDemandes;  // -1: need-data event unassigned
    bool bImprimeVide, bVeto, bForceNouvellePage;
    int iPagesAttendues, iBandesAttendues;
  } cas[] = {
      {"sans evenement, une bande", -1, true, false, true, 1, 1},
      {"douze pages", 12, true, false, true, 12, 12},
      {"aucune donnee, imprime vide", 0, true, false, true, 1, 0},
      {"aucune donnee, pas vide", 0, false, false, true, 0, 0},
      {"veto avant impression", 3, true, true, true, 0, 0},
      {"bandes sur la meme page", 3, true, false, false, 1, 3},
  };
  for (const Cas& c : cas) {
    TRapportTest rapport(c.iDemandes);
    // The report is built with -1 but then has no need-data event, and the engine then prints a
    // single band.
    if (c.iDemandes < 0) rapport.OnNeedData = nullptr;
    rapport.PrintIfEmpty = c.bImprimeVide;
    // Without a forced new page the three bands share one page.
    rapport.DetailBand1.ForceNewPage = c.bForceNouvellePage;
    if (c.bVeto) rapport.BeforePrint = [](TQuickRep*, bool& b) { b = false; };
    rapport.Prepare();
    EXPECT_EQ(rapport.QRPrinter()->PageCount(), c.iPagesAttendues) << c.nom;
    EXPECT_EQ(rapport.iBandes, c.iBandesAttendues) << c.nom;
    // Whatever the case, including the veto and empty ones, Prepare leaves the status Fini and the
    // title copied from ReportTitle.
    EXPECT_EQ(rapport.QRPrinter()->Statut(), TStatutRapport::Fini) << c.nom;
    EXPECT_EQ(rapport.QRPrinter()->Titre(), QStringLiteral("Essai")) << c.nom;
  }
}

TEST_F(Rapport, ChaquePageEstAnnonceeEnCoursPuisLaFinUneFois) {
  TRapportTest rapport(3);
  QList<std::pair<int, TStatutRapport>> annonces;
  // Records each announcement together with the status at that moment, to show pages are announced
  // while still EnCours.
  rapport.QRPrinter()->OnPageDisponible = [&](int n) { annonces.append({n, rapport.QRPrinter()->Statut()}); };
  rapport.Prepare();
  // Three pages announced while running, then page 3 announced once more when the status becomes
  // Fini.
  const QList<std::pair<int, TStatutRapport>> attendu{{1, TStatutRapport::EnCours},
                                                      {2, TStatutRapport::EnCours},
                                                      {3, TStatutRapport::EnCours},
                                                      {3, TStatutRapport::Fini}};
  EXPECT_EQ(annonces, attendu);
  EXPECT_EQ(TexteStatut(TStatutRapport::Pret), QStringLiteral("(ok)"));
  EXPECT_EQ(TexteStatut(TStatutRapport::EnCours), QStringLiteral("(en cours)"));
  EXPECT_EQ(TexteStatut(TStatutRapport::Fini), QStringLiteral("(fini)"));
}

TEST_F(Rapport, AnnulationArreteApresLaPageEnCours) {
  TRapportTest rapport(10);
  rapport.QRPrinter()->OnPageDisponible = [&](int n) {
    // Cancelling from the page-2 announcement still lets the loop finish one more page, hence
    // three pages below.
    if (n == 2) rapport.Cancel();
  };
  rapport.Prepare();
  EXPECT_TRUE(rapport.Annule());
  EXPECT_EQ(rapport.QRPrinter()->PageCount(), 3);  // the page open when cancelled is finished
}

TEST_F(Rapport, UneErreurDansLaBandeRemonteEtLaissePretAReprendre) {
  TRapportTest rapport(3);
  // Replaces the drawing band with one that throws on the first band.
  rapport.DetailBand1.AfterPrint = [](TQRBandeDetail*, bool) { throw EErreur(QStringLiteral("panne")); };
  EXPECT_THROW(rapport.Prepare(), EErreur);
  // After the exception the engine is back to Pret with no canvas left, so Prepare can be called
  // again.
  EXPECT_EQ(rapport.QRPrinter()->Statut(), TStatutRapport::Pret);
  EXPECT_EQ(rapport.Canvas(), nullptr);
}

// ---- Replay ---------------------------------------------------------------------------------

TEST_F(Rapport, LaPageRejoueeALaResolutionDeChaqueImage) {
  TRapportTest rapport(2);
  rapport.Prepare();
  for (int iDpi : {72, 150, 300}) {
    // The recorded page 2 is replayed at each resolution, not scaled from one bitmap.
    const QImage page = rapport.QRPrinter()->Image(2, iDpi);
    // The image is the landscape sheet in pixels: at 72 dpi 297 mm gives 841.9, rounded to 842,
    // and 210 mm gives 595.3, rounded to 595.
    EXPECT_EQ(page.size(), QSize(qRound(297 / 25.4 * iDpi), qRound(210 / 25.4 * iDpi))) << iDpi;
    EXPECT_EQ(PixelMm(page, 30, 25, iDpi), Rouge) << iDpi;
    EXPECT_EQ(PixelMm(page, 260, 25, iDpi), Bleu) << iDpi;
    // 15 and 45 mm fall left and right of the red block's 20 to 40 mm, and 35 mm below its 30 mm
    // bottom.
    EXPECT_EQ(PixelMm(page, 15, 25, iDpi), QColor(Qt::white)) << iDpi;
    EXPECT_EQ(PixelMm(page, 45, 25, iDpi), QColor(Qt::white)) << iDpi;
    EXPECT_EQ(PixelMm(page, 30, 35, iDpi), QColor(Qt::white)) << iDpi;
  }
  // Page 1 has no blue block, as the band draws it only from the second band on.
  EXPECT_EQ(PixelMm(rapport.QRPrinter()->Image(1, 150), 260, 25, 150), QColor(Qt::white));
}

// The report's font keeps its size on paper whether it is sized in pixels (13 screen pixels
// are 13/96 inch) or in points, at any resolution.
TEST_F(Rapport, LeTexteGardeSaTailleSurLePapier) {
  // A point-sized font to compare with the pixel-sized one TRapportTest sets.
  QFont enPoints(QStringLiteral("DejaVu Sans"));
  enPoints.setPointSize(10);
  TRapportTest enPixels(1);
  for (const QFont& police : {enPixels.Font, enPoints}) {
    TRapportTest rapport(1);
    rapport.Font = police;
    rapport.Prepare();
    // Height in pixels of the dark ink found between 20 and 60 mm across and 45 and 65 mm down,
    // around the "Page 1" text.
    const auto hauteurEncre = [&](int iDpi) {
      const QImage page = rapport.QRPrinter()->Image(1, iDpi);
      int haut = page.height(), bas = -1;
      const int x0 = int(20 / 25.4 * iDpi), x1 = int(60 / 25.4 * iDpi);
      for (int y = int(45 / 25.4 * iDpi); y < int(65 / 25.4 * iDpi); ++y)
        for (int x = x0; x < x1; ++x)
          if (qGray(page.pixel(x, y)) < 128) {
            haut = std::min(haut, y);
            bas = std::max(bas, y);
          }
      // With no ink found bas stays -1 and haut the page height, giving a negative height that the
      // assertion below rejects.
      return bas - haut + 1;
    };
    const double d96 = hauteurEncre(96), d384 = hauteurEncre(384);
    // Makes sure text was found before comparing sizes.
    ASSERT_GT(d96, 5) << police.toString().toStdString();
    // 384 dpi is four times 96, so the ink should be four times as tall; 0.6 allows for glyph
    // rounding at the small size.
    EXPECT_NEAR(d384 / d96, 4.0, 0.6) << police.toString().toStdString();
  }
}

// A page using what the chart's printing uses (transforms, clips set under a transform and
// given back by a restore, hatching, images, texts in pixels and points) replays as it was
// drawn, and so does the page saved and read back.
void DessinerPageRiche(QPainter& p) {
  p.fillRect(QRect(10, 10, 200, 100), QColor(0x80, 0xc0, 0xff));
  // The outer save keeps the first clip and translation until the restore before the magenta
  // block.
  p.save();
  p.translate(40, 130);
  // With the origin at (40, 130) this clip covers device pixels 40 to 160 across and 130 to 170
  // down.
  p.setClipRect(QRect(0, 0, 120, 40));
  p.setBrush(QBrush(Qt::red, Qt::BDiagPattern));
  p.drawRect(QRect(-20, -20, 200, 200));  // cut by the clip
  p.translate(10, 0);  // the clip stays where it was set
  p.save();
  p.scale(2, 2);
  // Under origin (50, 130) and scale 2 the rectangle becomes device 70 to 110 across and 140 to
  // 160 down, inside the first clip, so only that part turns green.
  p.setClipRect(QRect(10, 5, 20, 10), Qt::IntersectClip);
  p.fillRect(QRect(0, 0, 100, 100), Qt::darkGreen);
  p.restore();
  // At origin (50, 130) this is device 150 to 210 by 160 to 190, cut by the first clip to 150 to
  // 160 by 160 to 170.
  p.fillRect(QRect(100, 30, 60, 30), Qt::blue);  // under the first clip again
  p.restore();
  // After the outer restore the origin is back at (0, 0) and nothing clips.
  p.fillRect(QRect(200, 130, 30, 30), Qt::magenta);  // no clip any more
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPoint(10, 200), QPoint(300, 220));
  p.drawEllipse(QRect(250, 20, 60, 40));
  p.drawPolygon(QPolygon({QPoint(320, 100), QPoint(380, 160), QPoint(320, 160)}));
  QImage motif(8, 8, QImage::Format_RGB32);
  motif.fill(Qt::yellow);
  motif.setPixelColor(3, 3, Qt::black);
  p.drawImage(QRect(400, 20, 32, 32), motif);
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setPointSize(12);
  p.setFont(police);
  p.drawText(QPoint(20, 260), QStringLiteral("Texte en points"));
  // Setting a pixel size replaces the 12-point size, so the second text is pixel-sized.
  police.setPixelSize(15);
  p.setFont(police);
  p.drawText(QPoint(20, 290), QStringLiteral("Texte en pixels"));
}

TEST_F(Rapport, UnePageEnregistreeSeRejoueCommeDessinee) {
  TQRPrinter pages;
  pages.SetPage(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
  pages.Commencer();
  DessinerPageRiche(*pages.NouvellePage());
  pages.Terminer();
  // Replay at the resolution the page was recorded at, so the replayed image can be compared
  // exactly with a direct drawing.
  const int iDpi = TQRPrinter::ResolutionEnregistrement();
  const QImage rejouee = pages.Image(1, iDpi);
  QImage directe(rejouee.size(), QImage::Format_RGB32);
  // The direct image gets the replayed image's dots per metre so point-sized text converts to the
  // same number of pixels on both.
  directe.setDotsPerMeterX(rejouee.dotsPerMeterX());
  directe.setDotsPerMeterY(rejouee.dotsPerMeterY());
  directe.fill(Qt::white);
  {
    QPainter p(&directe);
    DessinerPageRiche(p);
  }
  // Pixel-exact equality: replay reproduces clips, transforms, patterns, images and both kinds of
  // text.
  EXPECT_EQ(rejouee, directe);
  // On a painter left with other pens, brushes, fonts and opacity the page is the same.
  QImage surPeintreUse(rejouee.size(), QImage::Format_RGB32);
  surPeintreUse.setDotsPerMeterX(rejouee.dotsPerMeterX());
  surPeintreUse.setDotsPerMeterY(rejouee.dotsPerMeterY());
  surPeintreUse.fill(Qt::white);
  {
    QPainter p(&surPeintreUse);
    p.setPen(QPen(Qt::red, 5));
    p.setBrush(Qt::green);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 30));
    p.setOpacity(0.5);
    // The painter's leftover pen, brush, font and opacity must not leak into the page; the result
    // still equals the direct drawing.
    pages.DessinerPage(p, 1, TConversionPapier(iDpi, iDpi));
  }
  EXPECT_EQ(surPeintreUse, directe);

  const QString chFichier = Chemin(QStringLiteral("riche.qrp"));
  pages.Enregistrer(chFichier);
  TQRPrinter relu;
  relu.Charger(chFichier);
  // At the recording resolution the page read back from the file is identical to the one replayed
  // before saving.
  EXPECT_EQ(relu.Image(1, iDpi), rejouee);
  // Scaled, the picture's own rounding moves a few pixels along the slanted line.
  const QImage relue150 = relu.Image(1, 150), rejouee150 = pages.Image(1, 150);
  ASSERT_EQ(relue150.size(), rejouee150.size());
  int nDifferents = 0;
  for (int y = 0; y < relue150.height(); ++y)
    for (int x = 0; x < relue150.width(); ++x) nDifferents += relue150.pixel(x, y) != rejouee150.pixel(x, y);
  // At 150 dpi a small number of differing pixels is tolerated.
  EXPECT_LT(nDifferents, 50);
}

// ---- Preview surface --------------------------------------------------------------------------

TEST_F(Rapport, LaVueApercuMontreLaPageAuZoomChoisiOuAjustee) {
  TRapportTest rapport(2);
  rapport.Prepare();
  TVueApercu vue;
  // The view asks for its pages through this callback each time it refreshes.
  vue.Pages = [&rapport]() -> const TQRPrinter* { return rapport.QRPrinter(); };
  vue.resize(900, 700);
  vue.show();
  QSignalSpy changements(&vue, &TVueApercu::previewChanged);
  vue.updatePreview();
  EXPECT_EQ(vue.pageCount(), 2);
  EXPECT_EQ(vue.currentPage(), 1);
  // At zoom 1 the page is drawn at the view's logical dpi, so positions in mm map with that dpi.
  vue.setZoomFactor(1.0);
  const int iDpi = vue.logicalDpiY();
  QImage page = vue.widget()->grab().toImage();
  EXPECT_EQ(page.width(), qRound(297 / 25.4 * iDpi));
  EXPECT_EQ(PixelMm(page, 30, 25, iDpi), Rouge);
  EXPECT_EQ(PixelMm(page, 260, 25, iDpi), QColor(Qt::white));

  // An out-of-range page number is clamped to the last page.
  vue.setCurrentPage(5);  // beyond the last page: the last one
  EXPECT_EQ(vue.currentPage(), 2);
  vue.setZoomFactor(2.0);
  page = vue.widget()->grab().toImage();
  // At zoom 2 positions map at twice the dpi.
  EXPECT_EQ(PixelMm(page, 260, 25, 2 * iDpi), Bleu);
  EXPECT_EQ(PixelMm(page, 45, 25, 2 * iDpi), QColor(Qt::white));
  // One previewChanged per change above: the update, two zooms and the page change.
  EXPECT_EQ(changements.count(), 4);

  // Fitted: the whole sheet inside the view, then its width across it.
  vue.setZoomMode(TVueApercu::TModeZoom::Page);
  // The space a fitted page may take: the viewport less MargePage on each side.
  const QSize place = vue.maximumViewportSize() - QSize(2, 2) * TVueApercu::MargePage;
  EXPECT_LE(vue.widget()->width(), place.width());
  EXPECT_LE(vue.widget()->height(), place.height());
  // Fitting fills at least one dimension, within a pixel of rounding.
  EXPECT_TRUE(vue.widget()->width() >= place.width() - 1 || vue.widget()->height() >= place.height() - 1);
  const double dPage = vue.zoomFactor();
  vue.resize(900, 350);
  // Shrinking the view recomputes the fitted zoom.
  EXPECT_LT(vue.zoomFactor(), dPage);  // the fitted zoom follows the view's size
  vue.setZoomMode(TVueApercu::TModeZoom::Largeur);
  // Fitted to width, the page is taller than the view, so the vertical scroll bar takes its width
  // from the room.
  EXPECT_NEAR(vue.widget()->width(), place.width() - vue.verticalScrollBar()->sizeHint().width(), 1);
  // Positions still map at the view's dpi times the current zoom.
  EXPECT_EQ(PixelMm(vue.widget()->grab().toImage(), 260, 25, iDpi * vue.zoomFactor()), Bleu);
}

TEST_F(Rapport, ExportPdfLisibleParUnUtilisateur) {
  TRapportTest rapport(2);
  rapport.Prepare();
  const QString chPdf = Chemin(QStringLiteral("essai.pdf"));
  rapport.QRPrinter()->ExporterPDF(chPdf);
  EXPECT_EQ(NbPagesPdf(chPdf), 2);
  // 842 × 595 points is A4 landscape at 72 points per inch: 297 mm is 841.9 points.
  EXPECT_TRUE(InfoPdf(chPdf, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595 pts (A4)")))
      << InfoPdf(chPdf, QStringLiteral("Page size")).toStdString();
  EXPECT_EQ(InfoPdf(chPdf, QStringLiteral("Title")), QStringLiteral("Essai"));
  const QString texte = TextePdf(chPdf);
  // pdftotext finding both page texts shows the text went into the PDF as text, not only as
  // pixels.
  EXPECT_TRUE(texte.contains(QStringLiteral("Page 1")) && texte.contains(QStringLiteral("Page 2"))) << texte.toStdString();
  const QImage page2 = PagePdf(chPdf, 2, 72);
  EXPECT_EQ(PixelMm(page2, 30, 25, 72), Rouge);
  EXPECT_EQ(PixelMm(page2, 260, 25, 72), Bleu);
  // 5 mm from the corner is inside the 10 mm margin, so nothing is drawn there.
  EXPECT_EQ(PixelMm(page2, 5, 5, 72), QColor(Qt::white));
}

TEST_F(Rapport, ExportPngUnFichierParPage) {
  TRapportTest rapport(2);
  rapport.Prepare();
  const QString chPng = Chemin(QStringLiteral("essai.png"));
  // The filter writes one PNG per page and returns the first file's path; later pages get "-2" and
  // so on before the suffix.
  EXPECT_EQ(rapport.QRPrinter()->EnregistrerSelonFiltre(chPng, TQRPrinter::FiltrePNG()), chPng);
  const QImage page1(chPng), page2(Chemin(QStringLiteral("essai-2.png")));
  // 1754 × 1240 is A4 landscape at 150 dpi: 297 / 25.4 × 150 = 1753.9 and 210 / 25.4 × 150 =
  // 1240.2.
  EXPECT_EQ(page1.size(), QSize(1754, 1240));
  EXPECT_EQ(PixelMm(page1, 260, 25, 150), QColor(Qt::white));
  EXPECT_EQ(PixelMm(page2, 260, 25, 150), Bleu);
}

// Printing to a PDF file from the print dialog, as without any printer: copies repeat the pages.
TEST_F(Rapport, ImpressionVersUnFichierPdfAvecCopies) {
  TRapportTest rapport(2);
  const QString chPdf = Chemin(QStringLiteral("copies.pdf"));
  // Scripts the print dialog to answer with PDF output to this file and 2 copies.
  dialogues.ImprimerVersPdf(chPdf, 2);
  QPrinter printer(QPrinter::HighResolution);
  // Copies the report's sheet onto the printer before the dialog.
  rapport.PreparerImprimante(printer);
  ASSERT_TRUE(ServiceDialogues().Imprimer(printer, true, nullptr));
  rapport.Print(printer);
  // Two pages times two copies; page 4 is page 2 of the second copy, so it carries the blue block.
  EXPECT_EQ(NbPagesPdf(chPdf), 4);
  EXPECT_EQ(PixelMm(PagePdf(chPdf, 4, 72), 260, 25, 72), Bleu);
}

// Qt's engines fail by returning false from QPainter::begin: with no printer installed the
// printer falls back to PDF output, and without a file name nothing could be written.
TEST_F(Rapport, UneImpressionQuiNePeutCommencerEstUneErreur) {
  TRapportTest rapport(1);
  rapport.Prepare();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // PDF output with no file name makes QPainter::begin fail, which Imprimer must turn into an
  // EErreur.
  printer.setOutputFileName(QString());
  try {
    rapport.QRPrinter()->Imprimer(printer);
    ADD_FAILURE() << "impression annoncée réussie";
  } catch (const EErreur& e) {
    // The message names the report by its title.
    EXPECT_EQ(e.Message(), QStringLiteral("Impossible d'imprimer le rapport \"Essai\" : aucun fichier choisi."));
  }
}

// ---- Files ----------------------------------------------------------------------------------

TEST(NomFichierQRP, LeSuffixeAjouteQuandLeNomDuFichierNaPasDePoint) {
  const std::pair<QString, QString> cas[] = {
      {"plan", "plan.qrp"},
      {"/tmp/plan", "/tmp/plan.qrp"},
      {"/tmp/plans.2025/plan", "/tmp/plans.2025/plan.qrp"},
      {"/tmp/plan.v2", "/tmp/plan.v2"},
      {"plan.qrp", "plan.qrp"},
  };
  // The ".qrp" suffix is added only when the last path component has no dot; a dot in a folder
  // name does not count.
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(TQRPrinter::NomFichierQRP(nom), attendu) << nom.toStdString();
}

TEST_F(Rapport, RapportEnregistrePuisRelu) {
  TRapportTest rapport(2);
  // Copies are set before preparing so the count is saved with the pages.
  rapport.QRPrinter()->SetCopies(3);
  rapport.Prepare();
  const QString chFichier =
      rapport.QRPrinter()->EnregistrerSelonFiltre(Chemin(QStringLiteral("plan")), TQRPrinter::FiltreQRP());
  // EnregistrerSelonFiltre returns the name actually written, with the suffix added.
  EXPECT_EQ(chFichier, Chemin(QStringLiteral("plan.qrp")));
  TQRPrinter relu;
  relu.Charger(chFichier);
  EXPECT_EQ(relu.Titre(), QStringLiteral("Essai"));
  EXPECT_EQ(relu.PageCount(), 2);
  EXPECT_EQ(relu.Copies(), 3);
  EXPECT_EQ(relu.Statut(), TStatutRapport::Fini);
  EXPECT_EQ(relu.Page().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(relu.Page().pageSize().id(), QPageSize::A4);
  // Each page read back replays to the same image as the original at 150 dpi.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(relu.Image(i, 150), rapport.QRPrinter()->Image(i, 150)) << i;
}

TEST_F(Rapport, UnFichierIlliseNeChargeRienEtLeDit) {
  TRapportTest rapport(2);
  rapport.Prepare();
  const QString chBon = Chemin(QStringLiteral("bon.qrp"));
  rapport.QRPrinter()->Enregistrer(chBon);
  QFile f(chBon);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  QByteArray faussee = contenu;
  // XOR flips bits in the middle byte, damaging a page's content without changing the file's
  // length.
  faussee[faussee.size() / 2] = char(faussee[faussee.size() / 2] ^ 0x5a);
  QByteArray longueurEnorme = contenu;
  longueurEnorme[6] = char(0x7f);  // the title's length
  const std::pair<const char*, QByteArray> cas[] = {
      {"vide", {}},
      {"signature seule", contenu.left(4)},
      {"tronque au milieu", contenu.left(contenu.size() / 2)},
      {"tronque d'un octet", contenu.left(contenu.size() - 1)},
      {"octet de trop", contenu + 'x'},
      {"longueur au-dela du fichier", longueurEnorme},
      {"pas un rapport", QByteArray("%PDF-1.4 rien d'autre")},
      {"page faussee", faussee},
  };
  // Loads a good file first so each failed load below can be shown to leave it untouched.
  TQRPrinter charge;
  charge.Charger(chBon);
  const QImage avant = charge.Image(1, 72);
  for (const auto& [nom, octets] : cas) {
    const QString chFichier = Chemin(QStringLiteral("mauvais.qrp"));
    QFile mauvais(chFichier);
    ASSERT_TRUE(mauvais.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mauvais.write(octets);
    mauvais.close();
    try {
      charge.Charger(chFichier);
      ADD_FAILURE() << nom << " : lu sans erreur";
    } catch (const EErreur& e) {
      // Every kind of damage gives the same message naming the file.
      EXPECT_EQ(e.Message(), QStringLiteral("Impossible de charger le fichier : ") + chFichier) << nom;
    }
    EXPECT_EQ(charge.PageCount(), 2) << nom;
    // Loading is all or nothing: after a refused file the previous two pages are still there and
    // replay the same.
    EXPECT_EQ(charge.Image(1, 72), avant) << nom;
  }
  // A missing file is also refused with an EErreur.
  EXPECT_THROW(charge.Charger(Chemin(QStringLiteral("absent.qrp"))), EErreur);
}

// ---- Mutated files -------------------------------------------------------------------------------
// A page of the engine's own file with one value changed and the page's checksum made right
// again: a path element of no known type made the preview's replay loop for ever and the PDF
// export abort. Every recorded call is checked when the file is read; a call that could not
// be replayed refuses the file, as a broken file is refused.

namespace {
// Encodes the value as a default QDataStream writes it, so the bytes can be searched for in the
// saved file.
QByteArray Double(double v) {
  QByteArray b;
  QDataStream s(&b, QIODevice::WriteOnly);
  s << v;
  return b;
}
QByteArray Entier(qint32 v) {
  QByteArray b;
  QDataStream s(&b, QIODevice::WriteOnly);
  s << v;
  return b;
}

// The page drawn: a curved path, a dashed line and a block, with values easy to find in the
// file.
void DessinerPageAMuter(QPainter& p) {
  QPainterPath chemin;
  chemin.moveTo(123.25, 456.5);
  chemin.cubicTo(150.75, 470.5, 180.25, 420.5, 210.75, 456.5);
  p.drawPath(chemin);
  QPen pointilles(Qt::black, 1, Qt::CustomDashLine);
  pointilles.setDashPattern({3.5, 2.25});
  p.setPen(pointilles);
  p.drawLine(QPointF(10, 20), QPointF(300, 20));
  p.fillRect(QRect(20, 40, 60, 30), Qt::red);
}

// The file with `avant` replaced by `apres` (same length) in its page, and the page's
// checksum computed again.
QByteArray Muter(QByteArray fichier, const QByteArray& avant, const QByteArray& apres) {
  // Finds the page's tag; the four bytes before it are read as the recorded length.
  const qsizetype iPicture = fichier.indexOf("QPIC");
  // The tag must be preceded by at least the four length bytes.
  EXPECT_GT(iPicture, 4);
  QDataStream longueur(fichier.mid(iPicture - 4, 4));
  quint32 n = 0;
  longueur >> n;
  // Searching from the tag on keeps the match inside the page's data.
  const qsizetype i = fichier.indexOf(avant, iPicture);
  EXPECT_GT(i, iPicture) << "value not found in the page";
  // Same length, so the recorded length and every offset after the change stay valid.
  EXPECT_EQ(avant.size(), apres.size());
  fichier.replace(i, avant.size(), apres);
  // The checksum follows the tag and covers everything after it.
  const quint16 somme = qChecksum(QByteArrayView(fichier.constData() + iPicture + 6, qsizetype(n) - 6));
  // The checksum is written back high byte first, after the four tag bytes.
  fichier[iPicture + 4] = char(somme >> 8);
  fichier[iPicture + 5] = char(somme & 0xff);
  return fichier;
}
}  // namespace

TEST_F(Rapport, UnFichierMuteQuiNePeutEtreRejoueEstRefuse) {
  TQRPrinter pages;
  pages.SetPage(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  pages.Commencer();
  DessinerPageAMuter(*pages.NouvellePage());
  pages.Terminer();
  const QString chBon = Chemin(QStringLiteral("bon.qrp"));
  pages.Enregistrer(chBon);
  QFile f(chBon);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bon = f.readAll();
  // The path's first element as stored: its type, then x and y.
  const QByteArray moveTo = Entier(QPainterPath::MoveToElement) + Double(123.25) + Double(456.5);
  const QByteArray curveTo = Entier(QPainterPath::CurveToElement) + Double(150.75) + Double(470.5);
  const QByteArray motif = Double(3.5) + Double(2.25);
  // The sheet size in mm, changed directly with replace rather than through Muter, so no page
  // checksum is recomputed for it.
  const QByteArray largeurA4 = Double(210) + Double(297);

  struct Cas {
    const char* nom;
    QByteArray octets;
    bool bCharge;
  } cas[] = {
      {"coordonnée changée, toujours un chemin", Muter(bon, moveTo, Entier(0) + Double(124.25) + Double(456.5)), true},
      {"élément de type inconnu", Muter(bon, moveTo, Entier(7) + Double(123.25) + Double(456.5)), false},
      {"élément de type négatif", Muter(bon, curveTo, Entier(-1) + Double(150.75) + Double(470.5)), false},
      {"chemin commençant par un point de contrôle",
       Muter(bon, moveTo, Entier(QPainterPath::CurveToDataElement) + Double(123.25) + Double(456.5)), false},
      {"courbe sans ses points de contrôle",
       Muter(bon, curveTo, Entier(QPainterPath::LineToElement) + Double(150.75) + Double(470.5)), false},
      {"pointillés de longueur nulle", Muter(bon, motif, Double(1e-300) + Double(1e-300)), false},
      {"pointillés pas des nombres", Muter(bon, motif, Double(std::nan("")) + Double(2.25)), false},
      {"feuille de 9999 mm", QByteArray(bon).replace(largeurA4, Double(9999) + Double(297)), false},
      {"feuille de 1189 mm (A0)", QByteArray(bon).replace(largeurA4, Double(841) + Double(1189)), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case must really change the file, otherwise the mutation was not found.
    ASSERT_NE(c.octets, bon);
    const QString chFichier = Chemin(QStringLiteral("mute.qrp"));
    QFile mute(chFichier);
    ASSERT_TRUE(mute.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mute.write(c.octets);
    mute.close();
    // A fresh printer per case, so a refused file shows as zero pages.
    TQRPrinter charge;
    try {
      charge.Charger(chFichier);
      EXPECT_TRUE(c.bCharge) << "lu sans erreur";
      // What loads replays, and exports.
      EXPECT_FALSE(charge.Image(1, 72).isNull());
      // An accepted file must also replay and export without failing.
      charge.ExporterPDF(Chemin(QStringLiteral("mute.pdf")), 72);
    } catch (const EErreur& e) {
      EXPECT_FALSE(c.bCharge) << e.Message().toStdString();
      EXPECT_EQ(e.Message(), QStringLiteral("Impossible de charger le fichier : ") + chFichier);
      EXPECT_EQ(charge.PageCount(), 0);
    }
  }
}

// Files go through a temporary file: a failed write leaves the old file as it was and no
// half-written one.
TEST_F(Rapport, UneEcritureRateeGardeLAncienFichier) {
  const QString chFichier = Chemin(QStringLiteral("plan.pdf"));
  QFile ancien(chFichier);
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("ancien");
  ancien.close();
  EXPECT_THROW(EcrireFichier(chFichier,
                             [](QIODevice& d) {
                               // Part of the content is written before the failure, to show it
                               // never replaces the old file.
                               d.write("moitie");
                               throw EErreur(QStringLiteral("panne"));
                             }),
               EErreur);
  ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
  EXPECT_EQ(ancien.readAll(), QByteArray("ancien"));
  // No temporary or half-written file is left beside the old one.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.pdf")});

  TRapportTest rapport(1);
  rapport.Prepare();
  // Its folder cannot be created because plan.pdf is a file.
  const QString chSousFichier = chFichier + QStringLiteral("/dedans.pdf");  // its folder is a file
  try {
    rapport.QRPrinter()->ExporterPDF(chSousFichier);
    ADD_FAILURE() << "écrit sous un fichier";
  } catch (const EErreur& e) {
    // The message names only the file, not its folder.
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible d'enregistrer le fichier : dedans.pdf")))
        << e.Message().toStdString();
  }
  // Saving onto a folder's path fails too.
  EXPECT_THROW(rapport.QRPrinter()->Enregistrer(dossier.path()), EErreur);
}

// ---- Printer set-up -------------------------------------------------------------------------

TEST_F(Rapport, ConfigurationDeLImprimanteSelonLaFeuilleChoisie) {
  struct Cas {
    const char* nom;
    QPageSize feuille;
    QPageLayout::Orientation orientation;
    bool bAcceptee;
    // The paper code expected after the set-up; a refused sheet leaves it at A4.
    TCodePapier code;
  } cas[] = {
      {"A3 paysage", QPageSize(QPageSize::A3), QPageLayout::Landscape, true, TCodePapier::A3},
      {"A4 portrait", QPageSize(QPageSize::A4), QPageLayout::Portrait, true, TCodePapier::A4},
      {"presque A4", QPageSize(QSizeF(205, 303), QPageSize::Millimeter), QPageLayout::Portrait, true,
       TCodePapier::A4},
      {"feuille hors format", QPageSize(QSizeF(250, 350), QPageSize::Millimeter), QPageLayout::Landscape, true,
       TCodePapier::Personnalise},
      {"A7 trop petit", QPageSize(QPageSize::A7), QPageLayout::Landscape, false, TCodePapier::A4},
  };
  for (const Cas& c : cas) {
    // Clears messages so each case checks only its own warnings.
    messages.Effacer();
    TRapportTest rapport(1);
    // A7 landscape is 105 × 74 mm, smaller than 120 × 90 in both directions, so it is refused; the
    // other sheets exceed it.
    rapport.mini = QSizeF(120, 90);
    // Scripts the page set-up dialog to choose this case's sheet and accept.
    dialogues.RepondreMiseEnPage([&c](QPrinter& printer) {
      printer.setPageSize(c.feuille);
      printer.setPageOrientation(c.orientation);
      return true;
    });
    int iCopies = 4;
    EXPECT_EQ(rapport.ConfigurerImprimante(iCopies), c.bAcceptee) << c.nom;
    EXPECT_EQ(rapport.CodePapier, c.code) << c.nom;
    if (c.bAcceptee) {
      EXPECT_TRUE(rapport.Page.pageSize().isEquivalentTo(c.feuille)) << c.nom;
      EXPECT_EQ(rapport.Page.orientation(), c.orientation) << c.nom;
      // Accepting the set-up keeps the copies count and passes it to the printer.
      EXPECT_EQ(iCopies, 4) << c.nom;
      EXPECT_EQ(rapport.QRPrinter()->Copies(), 4) << c.nom;
      EXPECT_TRUE(messages.Textes().isEmpty()) << c.nom;
    } else {
      // A refused sheet leaves the constructor's A4 landscape and gives one warning saying the
      // sheet is too small.
      EXPECT_EQ(rapport.Page.pageSize().id(), QPageSize::A4) << c.nom;
      EXPECT_EQ(rapport.Page.orientation(), QPageLayout::Landscape) << c.nom;
      ASSERT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention).size(), 1) << c.nom;
      EXPECT_TRUE(messages.Textes().first().contains(QStringLiteral("trop petit"))) << c.nom;
    }
  }
  TRapportTest rapport(1);
  int iCopies = 2;
  // With no scripted answer the dialog counts as unexpected and returns false, so the set-up
  // changes nothing.
  EXPECT_FALSE(rapport.ConfigurerImprimante(iCopies));  // dialog cancelled: nothing changes
  EXPECT_EQ(dialogues.NbDialoguesImprevus(), 1);
}

}  // namespace
