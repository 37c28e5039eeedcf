// The planning report on a small plan: three lines, four orders of known colours, "now" fixed.
// The page is read as a user would read the PDF (pages, text, pixels) and compared with the
// chart's own printing at the same place.
//
// Geometry of the page (recorded at 96 dpi): 10 mm = 38 pixels; the drawing is 1047 x 718
// pixels (277 x 190 mm) from (38, 38); under the 48-pixel time scale the three lines share
// 670 pixels; the time area starts 50 pixels right of the drawing's left edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "../report/outilspdf.h"
#include "base/erreur.h"
#include "base/reponseurscripte.h"
#include "base/widgets/couleurs.h"
#include "dbplanning/qrplanning.h"
#include "planning/core/unof.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "report/dialoguesscriptes.h"

namespace {

QApplication& Appli() {
  static int argc = 1;
  static char nom[] = "test_qrplanning";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

QColor Rvb(TColor c) { return QColor(VersQColor(c).rgb()); }

struct TOFEssai {
  int iLigne;
  const char* numero;
  TDateTime debut, debutProd, finProd, fin;
  TColor c1, c2;
};
// Days 46000 to 46008; the visible half after zooming in and scrolling right is 46004-46008.
const TOFEssai OFsEssai[] = {
    {1, "OF-A1", 46000.2, 46000.4, 46000.8, 46001, clRed, clBlue},
    {1, "OF-B2", 46005, 46005.25, 46006.25, 46006.5, clRed, clBlue},
    {2, "OF-C3", 46006, 46006.1, 46006.9, 46007, clLime, clYellow},
    {3, "OF-D4", 46001, 46001.2, 46001.8, 46002, clFuchsia, clAqua},
};

class QRPlanningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    chart.SetPlageDebut(46000);
    chart.SetPlageFin(46008);
    chart.SetMaintenant(46003.5);
    chart.SetHachure(false);
    chart.SetAffichageSurOFSup(aoNumeroOF);
    chart.AjouterLigne(1, QStringLiteral("Presse"), 1, 3);
    chart.AjouterLigne(2, QStringLiteral("Tour"), 1, 3);
    chart.AjouterLigne(3, QStringLiteral("Four"), 1, 3);
    for (const TOFEssai& e : OFsEssai) {
      TUnOF* of = chart.CreerOF();
      chart.AjouterOF(of, e.iLigne);
      of->SetDebutOF(e.debut);
      of->SetDebutProduction(e.debutProd);
      of->SetFinProduction(e.finProd);
      of->SetFinOF(e.fin);
      of->NumeroOF = QString::fromLatin1(e.numero);
      of->Couleur1 = e.c1;
      of->Couleur2 = e.c2;
    }
    // Dates set by hand: each line is put back in start order.
    for (int iLigne : {1, 2, 3}) chart.ListeOF().TrierLigne(iLigne);
    chart.resize(900, 400);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    rapport.Graphique = &chart;
  }
  // Zoomed in twice and scrolled to the end, as a user looking at the second half.
  void ZoomerEtDefiler() {
    chart.SetZoom(2);
    chart.BarreHorizontale()->SetPosition(chart.BarreHorizontale()->Max());
    ASSERT_NEAR(chart.DebutAffiche(), 46004, 0.05);
    ASSERT_NEAR(chart.FinAffiche(), 46008, 0.05);
  }
  // What the toolbar's preparation callback does.
  void PlageDuGraphique() {
    rapport.PlageDebutImp = chart.DebutAffiche();
    rapport.PlageFinImp = chart.FinAffiche();
  }
  QString Chemin(const QString& chNom) const { return dossier.filePath(chNom); }

  // The application exists before the chart.
  QApplication& app = Appli();
  QTemporaryDir dossier;
  TReponseurScripte messages;
  TDialoguesScriptes dialogues;
  TPlanning chart;
  TQRPlanning rapport;
};

TEST_F(QRPlanningTest, ReglagesDuRapport) {
  EXPECT_EQ(rapport.ReportTitle, QStringLiteral("Planning"));
  EXPECT_EQ(rapport.Page.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(rapport.LargeurPapier(), 2970);
  EXPECT_EQ(rapport.HauteurPapier(), 2100);
  EXPECT_EQ(rapport.Page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
  EXPECT_TRUE(rapport.PrintIfEmpty);
  EXPECT_EQ(rapport.Font.pixelSize(), 13);
  EXPECT_TRUE(rapport.DetailBand1.ForceNewPage);
  EXPECT_FALSE(rapport.OnFonctionDessin);
  EXPECT_FALSE(rapport.OnNouvellePage);
}

// The drawing function receives the drawing area 10 mm inside the sheet, the print range and
// a canvas with the chart's font.
TEST_F(QRPlanningTest, LaFonctionDeDessinRecoitLaZoneEtLaPlage) {
  ZoomerEtDefiler();
  PlageDuGraphique();
  QFont police(QStringLiteral("DejaVu Serif"));
  police.setPixelSize(17);
  chart.setFont(police);
  int iAppels = 0;
  rapport.OnFonctionDessin = [&](QObject* Sender, QPainter* xCanvas, int iLargeur, int iHauteur, int iX,
                                 int iY, TDateTime dtDebut, TDateTime dtFin) {
    ++iAppels;
    EXPECT_EQ(Sender, &rapport);
    EXPECT_EQ(xCanvas->font().family(), police.family());
    EXPECT_EQ(xCanvas->font().pixelSize(), 17);
    EXPECT_EQ(std::tuple(iLargeur, iHauteur, iX, iY), std::tuple(1047, 718, 38, 38));
    EXPECT_DOUBLE_EQ(dtDebut, chart.DebutAffiche());
    EXPECT_DOUBLE_EQ(dtFin, chart.FinAffiche());
  };
  rapport.Prepare();
  EXPECT_EQ(iAppels, 1);
  EXPECT_EQ(rapport.QRPrinter()->PageCount(), 1);
}

// OnNouvellePage decides the pages; the page counter starts again at every run.
TEST_F(QRPlanningTest, DouzePagesDemandeesParOnNouvellePage) {
  QList<int> compteurs;
  rapport.OnNouvellePage = [&](QObject*, int iPage) {
    compteurs << iPage;
    return iPage < 12;
  };
  for (int iRun = 0; iRun < 2; ++iRun) {
    compteurs.clear();
    rapport.Prepare();
    EXPECT_EQ(rapport.QRPrinter()->PageCount(), 12);
    EXPECT_EQ(compteurs.first(), 0);
    EXPECT_EQ(compteurs.last(), 12);
    EXPECT_EQ(rapport.CompteurPage(), 13);
  }
}

// As a user would print the visible part: one page, the lines and the visible orders in the
// PDF's text and nothing of the hidden days, white margins and time scale, the phase colours.
TEST_F(QRPlanningTest, LaPartieVisibleSurUnePagePdf) {
  ZoomerEtDefiler();
  PlageDuGraphique();
  rapport.Prepare();
  const QString chPdf = Chemin(QStringLiteral("planning.pdf"));
  rapport.QRPrinter()->ExporterPDF(chPdf);
  EXPECT_EQ(NbPagesPdf(chPdf), 1);
  EXPECT_TRUE(InfoPdf(chPdf, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
  const QString texte = TextePdf(chPdf);
  for (const char* attendu : {"Presse", "Tour", "Four", "OF-B2", "OF-C3"})
    EXPECT_TRUE(texte.contains(QLatin1String(attendu))) << attendu << "\n" << texte.toStdString();
  for (const char* cache : {"OF-A1", "OF-D4"})
    EXPECT_FALSE(texte.contains(QLatin1String(cache))) << cache << "\n" << texte.toStdString();

  // At 72 dpi: 10 mm = 28 pixels; a recorded pixel is 0.75 of one.
  const QImage page = PagePdf(chPdf, 1, 72);
  ASSERT_EQ(page.size(), QSize(842, 595));
  for (int x = 0; x < 842; x += 7) {
    EXPECT_EQ(page.pixelColor(x, 10), QColor(Qt::white)) << x;
    EXPECT_EQ(page.pixelColor(x, 585), QColor(Qt::white)) << x;
  }
  for (int y = 0; y < 595; y += 7) {
    EXPECT_EQ(page.pixelColor(10, y), QColor(Qt::white)) << y;
    EXPECT_EQ(page.pixelColor(832, y), QColor(Qt::white)) << y;
  }
  // The range's 4 days over the 983-pixel time area: OF-B2 produces from day 1.25 to 2.25,
  // on the first line (rows 86 to 309 of the recorded page).
  const auto X = [](double jours) { return int((38 + 50 + jours * 983 / 4.0) * 0.75); };
  const auto Y = [](double recorded) { return int(recorded * 0.75); };
  EXPECT_EQ(page.pixelColor(X(1.75), Y(86 + 50)), Rvb(clRed)) << "production, upper half";
  EXPECT_EQ(page.pixelColor(X(1.75), Y(86 + 170)), Rvb(clBlue)) << "production, lower half";
  EXPECT_EQ(page.pixelColor(X(2.5), Y(309 + 50)), Rvb(clLime)) << "OF-C3 on the second line";
  EXPECT_EQ(page.pixelColor(X(3.5), Y(38 + 5)), QColor(Qt::white)) << "white time scale";
}

// The page is the chart's own printing, pixel for pixel, placed 10 mm inside the sheet.
TEST_F(QRPlanningTest, LaPageEstLImpressionDuGraphique) {
  PlageDuGraphique();
  rapport.Prepare();
  const QImage page = rapport.QRPrinter()->Image(1, 96);
  // The chart keeps the drawing's width between the title band and the legend.
  const QRect zone = rapport.ZoneGraphique();
  EXPECT_EQ(zone.left(), 38);
  EXPECT_EQ(zone.width(), 1047);
  EXPECT_GT(zone.top(), 38);
  EXPECT_LT(zone.bottom(), 38 + 718);
  EXPECT_GT(zone.height(), 718 * 3 / 4);
  QImage attendu(page.size(), QImage::Format_RGB32);
  attendu.fill(Qt::white);
  {
    QPainter p(&attendu);
    p.setFont(chart.font());
    chart.ImprimerGANTT(&p, zone.width(), rapport.PlageFinImp, rapport.PlageDebutImp, zone.top(), zone.left(),
                        zone.height());
  }
  // Text replayed from the recorded page may be smoothed a little differently; everything
  // else lands on the same pixels.
  int iDifferents = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) iDifferents += page.pixel(x, y) != attendu.pixel(x, y);
  EXPECT_LT(iDifferents, zone.width() * zone.height() / 200);
  for (const QPoint pt : {QPoint(160, 150), QPoint(160, 250), QPoint(800, 150), QPoint(880, 350),
                          QPoint(270, zone.bottom() - 10), QPoint(20, 400), QPoint(600, zone.top() + 20)})
    EXPECT_EQ(page.pixel(pt), attendu.pixel(pt)) << pt.x() << "," << pt.y();
}

// A page pinned up on its own says what it shows: the title, the period, when it was printed,
// which page of how many, and the legend of the colours; read from the PDF as a user would.
TEST_F(QRPlanningTest, ChaquePageDitCeQuElleMontre) {
  ZoomerEtDefiler();
  PlageDuGraphique();
  rapport.Horloge = [] { return QDateTime(QDate(2026, 3, 12), QTime(14, 5, 30)); };
  rapport.OnNouvellePage = [](QObject*, int iPage) { return iPage < 3; };
  rapport.Prepare();
  const QString chPdf = Chemin(QStringLiteral("trois.pdf"));
  rapport.QRPrinter()->ExporterPDF(chPdf);
  ASSERT_EQ(NbPagesPdf(chPdf), 3);
  const QStringList pages = TextePdf(chPdf).split(QLatin1Char('\f'));
  ASSERT_GE(pages.size(), 3);
  const QString periode = TQRPlanning::TextePeriode(chart.DebutAffiche(), chart.FinAffiche());
  EXPECT_TRUE(periode.startsWith(QStringLiteral("Période du ") + DateHeure::FormatDate(46004))) << periode.toStdString();
  for (int i = 0; i < 3; ++i) {
    const QString texte = pages[i].simplified();
    for (const QString& attendu :
         {QStringLiteral("Planning"), periode, QStringLiteral("Imprimé le 12/03/2026 à 14:05"),
          QStringLiteral("page %1 / 3").arg(i + 1), QStringLiteral("Préparation"), QStringLiteral("Finalisation"),
          QStringLiteral("OF en retard"), QStringLiteral("Maintenant"), QStringLiteral("OF-B2")})
      EXPECT_TRUE(texte.contains(attendu)) << "page " << i + 1 << ": " << attendu.toStdString() << "\n"
                                           << texte.toStdString();
  }

  // The pixels at the recording's 96 dpi: dark title text above the chart, and under it the
  // legend with the red "now" sample and the finalisation sample in its lightened grey.
  const QImage page = PagePdf(chPdf, 2, 96);
  const QRect zone = rapport.ZoneGraphique();
  ASSERT_EQ(zone.left(), 38);
  auto compter = [&](int y0, int y1, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 38; x < 38 + 1047; ++x) n += test(page.pixelColor(x, y));
    return n;
  };
  EXPECT_GT(compter(38, zone.top(), [](QColor c) { return c.lightness() < 80; }), 50) << "no title";
  const int basLegende = 38 + 718;
  EXPECT_GT(compter(zone.bottom() + 2, basLegende, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }),
            5)
      << "no red line of the now sample";
  const QColor gris = Rvb(TPlanning::Eclaircir(chart.CouleurFinalisation()));
  EXPECT_GT(compter(zone.bottom() + 2, basLegende, [&](QColor c) { return c == gris; }), 20)
      << "no finalisation sample";
  EXPECT_EQ(compter(basLegende + 2, page.height(), [](QColor c) { return c != QColor(Qt::white); }), 0)
      << "the legend runs into the bottom margin";
}

TEST_F(QRPlanningTest, UnPlanVideDonneUnePage) {
  chart.Vider();
  PlageDuGraphique();
  rapport.Prepare();
  EXPECT_EQ(rapport.QRPrinter()->PageCount(), 1);
  EXPECT_TRUE(messages.Textes().isEmpty()) << messages.Textes().join('\n').toStdString();
}

// A sheet with no room for the names column and the time scale: refused at set-up with the
// previous sheet kept, and refused with a message if it is forced, never drawn inside out.
TEST_F(QRPlanningTest, PapierTropPetitRefuse) {
  dialogues.RepondreMiseEnPage([](QPrinter& printer) {
    printer.setPageSize(QPageSize(QSizeF(40, 60), QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  int iCopies = 1;
  EXPECT_FALSE(rapport.ConfigurerImprimante(iCopies));
  EXPECT_EQ(rapport.LargeurPapier(), 2970);
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention).size(), 1);

  messages.Effacer();
  rapport.Page = QPageLayout(QPageSize(QSizeF(40, 60), QPageSize::Millimeter), QPageLayout::Landscape,
                             QMarginsF(), QPageLayout::Millimeter);
  PlageDuGraphique();
  try {
    rapport.Prepare();
    ADD_FAILURE() << "page trop petite imprimée";
  } catch (const EErreur& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Le papier (60*40 mm) est trop petit pour imprimer le planning."));
  }
  EXPECT_TRUE(messages.Textes().isEmpty()) << "no guard box: " << messages.Textes().join('\n').toStdString();
}

}  // namespace
