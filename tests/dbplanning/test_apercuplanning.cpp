// As a new user would: the demonstration plan in the planning window, zoomed in and scrolled,
// "Aperçu du planning avant impression" from the toolbar, then "Imprimer" with no printer,
// to a PDF file read back with the poppler tools: one page, the visible range's text and
// nothing outside it, white margins and the bars' colours where the range puts them.
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "../report/outilspdf.h"
#include "base/widgets/couleurs.h"
#include "controls/formapercu.h"
#include "controls/formpreparationrapport.h"
#include "dbplanning/formlegende.h"
#include "dbplanning/qrplanning.h"
#include "planning/core/ligne.h"
#include "planning/core/unof.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning_geometrie.h"
#include "report/dialoguesscriptes.h"
#include "test_formrecherche_base.h"

namespace {

using PlanningDim::HauteurEntete;
using PlanningDim::LargeurBarreVerticale;

// The page as pdftoppm renders it at 72 dpi, and the page as the report records it (96 dpi).
constexpr int DpiLecture = 72;
constexpr double DpiEnregistrement = 96;
constexpr double MmParPouce = 25.4;

int Px72(double dPx96) { return int(std::floor(dPx96 * DpiLecture / DpiEnregistrement)); }

// The planning windows as the application opens them, the bars showing their order numbers
// above and their articles below (the toolbar's defaults), so that the PDF's text holds them.
class ApercuPlanning : public FenetresDemo {
 protected:
  void SetUp() override {
    FenetresDemo::SetUp();
    ASSERT_TRUE(FDossier.isValid());
    ASSERT_TRUE(FormToolBar && FormToolBar->isVisible());
    Planning()->SetAffichageSurOFSup(1);
    Planning()->SetAffichageSurOFInf(2);
  }
  void TearDown() override {
    delete FormLegende;
    delete FormApercu;
    delete FormPreparationRapport;
    FenetresDemo::TearDown();
  }
  static void Cliquer(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }

  QTemporaryDir FDossier;
  TDialoguesScriptes FDialogues;
};

TEST_F(ApercuPlanning, LaPlageVisibleImprimeeEnPdfSansImprimante) {
  TDBPlanningZephon* chart = Planning();
  ASSERT_GT(chart->NbLigne(), 0);
  // The phases' own colours are looked for below: closed time lightened inside the bar
  // would hide them where a night falls on the sampled column.
  chart->SetTempsFermeDansOF(false);
  // Zoomed in twice from the toolbar, then scrolled to the middle of the period.
  Cliquer(FormToolBar->BtnZoomPlus);
  Cliquer(FormToolBar->BtnZoomPlus);
  TMonScrollBar* barre = chart->BarreHorizontale();
  barre->SetPosition((barre->Min() + barre->Max()) / 2);
  QTest::qWait(10);
  const TDateTime debut = chart->DebutAffiche(), fin = chart->FinAffiche();
  ASSERT_GT(debut, chart->PlageDebut() + 0.5);
  ASSERT_LT(fin, chart->PlageFin() - 0.5);

  Cliquer(FormToolBar->BtnImprimer);
  ASSERT_TRUE(FormApercu);
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Planning -=- 1 page (fini)"));
  EXPECT_EQ(FormApercu->LabelPapier->text(), QStringLiteral("297*210 (paysage, A4)"));
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join("|").toStdString();

  const QString chPdf = FDossier.filePath(QStringLiteral("planning.pdf"));
  FDialogues.ImprimerVersPdf(chPdf);
  Cliquer(FormApercu->BtnImprimer);
  ASSERT_EQ(NbPagesPdf(chPdf), 1) << FReponses.Textes().join("|").toStdString();

  // The text: every line's name, the days of the visible range, the numbers of the orders
  // that show there; no date of the period outside the range.
  const QString tout = TextePdf(chPdf);
  // Pinned up, the page says what it shows; its title band aside, it shows the range's days.
  for (const QString& attendu : {QStringLiteral("Planning"), TQRPlanning::TextePeriode(debut, fin),
                                 QStringLiteral("Imprimé le "), QStringLiteral("page 1 / 1"),
                                 QStringLiteral("OF d'essai"), QStringLiteral("Maintenant")})
    EXPECT_TRUE(tout.simplified().contains(attendu)) << attendu.toStdString() << "\n" << tout.toStdString();
  QStringList lignes = tout.split(QLatin1Char('\n'));
  lignes.removeIf([](const QString& l) { return l.contains(QStringLiteral("Imprimé le")); });
  const QString texte = lignes.join(QLatin1Char('\n'));
  for (int i = 0; i < chart->NbLigne(); ++i) {
    QString chNom;
    chart->LigneIndex(i)->NomAffiche(chNom);
    EXPECT_TRUE(texte.contains(chNom)) << chNom.toStdString();
  }
  for (TDateTime jour = std::floor(debut); jour < fin; jour += 1) {
    const int j = DateHeure::JourSemaine(jour);
    EXPECT_TRUE(texte.contains(DateHeure::NomJour(j), Qt::CaseInsensitive) ||
                texte.contains(DateHeure::NomJourCourt(j), Qt::CaseInsensitive))
        << DateHeure::NomJour(j).toStdString();
  }
  for (TDateTime jour = std::floor(chart->PlageDebut()); jour <= chart->PlageFin(); jour += 1)
    if (jour + 1 < debut || jour > fin) {
      EXPECT_FALSE(texte.contains(DateHeure::FormatDate(jour).left(5))) << DateHeure::FormatDate(jour).toStdString();
    }
  const TUnOF* large = nullptr;  // the order that takes most of the range
  double dLargeMax = 0;
  for (TBaseOF* item : chart->ListeOF().Items()) {
    auto* of = dynamic_cast<TUnOF*>(item->GetOFReel());
    if (!of || of->CodeLigne == LigneAttente || of != item) continue;
    const double dVisible = std::min(of->FinOF(), fin) - std::max(of->DebutOF(), debut);
    // Wide enough on the page for its number.
    if (dVisible > (fin - debut) / 6) {
      EXPECT_TRUE(texte.contains(of->NumeroOF)) << of->NumeroOF.toStdString();
    }
    if (dVisible > dLargeMax) {
      dLargeMax = dVisible;
      large = of;
    }
  }
  ASSERT_NE(large, nullptr) << "no order in the visible range";

  // The pixels at 72 dpi: 10 mm of white on every side of the sheet.
  const QImage page = PagePdf(chPdf, 1, DpiLecture);
  ASSERT_EQ(page.size(), QSize(842, 595));
  const int iMarge = int(10 * DpiLecture / MmParPouce);  // 28
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) {
      const bool bMarge = x < iMarge || y < iMarge || x >= page.width() - iMarge || y >= page.height() - iMarge;
      if (bMarge) {
        ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  // The drawing, recorded at 96 dpi from 10 mm (38 px): the names column, then the time area
  // to the vertical scroll bar's place; the time scale band on top, the lines sharing the rest.
  // The chart stands between the page's title band and its legend.
  const auto* rapport = dynamic_cast<TQRPlanning*>(FormApercu->Rapport());
  ASSERT_NE(rapport, nullptr);
  const QRect zone = rapport->ZoneGraphique();
  const double dOrigine = 10 * DpiEnregistrement / MmParPouce;
  const double dLargeur = 277 * DpiEnregistrement / MmParPouce, dHauteur = zone.height();
  const double dHaut = zone.top();
  const double dTemps = dOrigine + chart->LargeurNomMachine();
  const double dLargeurTemps = dLargeur - chart->LargeurNomMachine() - LargeurBarreVerticale;
  // The time scale prints on white: its labels and ticks aside, the band is white paper.
  int iBlancs = 0, iPoints = 0;
  for (int y = Px72(dHaut) + 1; y < Px72(dHaut + HauteurEntete) - 1; ++y)
    for (int x = Px72(dTemps) + 1; x < Px72(dTemps + dLargeurTemps); ++x, ++iPoints)
      iBlancs += page.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_GT(iBlancs, iPoints * 6 / 10);
  // The widest order's two phase colours, down the middle of its visible part on its line.
  int iLigne = 0;
  while (iLigne < chart->NbLigne() && chart->CodeLigneIndex(iLigne) != large->CodeLigne) ++iLigne;
  const double dHauteurLigne = (dHauteur - HauteurEntete) / chart->NbLigne();
  const double dMilieu = (std::max(large->DebutOF(), debut) + std::min(large->FinOF(), fin)) / 2;
  const int x = Px72(dTemps + (dMilieu - debut) / (fin - debut) * dLargeurTemps);
  QSet<QRgb> couleurs;
  for (int y = Px72(dHaut + HauteurEntete + iLigne * dHauteurLigne);
       y < Px72(dHaut + HauteurEntete + (iLigne + 1) * dHauteurLigne); ++y)
    for (int dx : {-6, 0, 6}) couleurs.insert(page.pixel(x + dx, y));
  EXPECT_TRUE(couleurs.contains(QColor(VersQColor(large->Couleur1).rgb()).rgb()))
      << large->NumeroOF.toStdString() << " at x " << x;
  EXPECT_TRUE(couleurs.contains(QColor(VersQColor(large->Couleur2).rgb()).rgb()))
      << large->NumeroOF.toStdString() << " at x " << x;
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join("|").toStdString();
}

// "Légende" from the toolbar: the chart's own samples, the trials' colour and the calendar
// states named as the database names them; a colour changed shows at the next paint.
TEST_F(ApercuPlanning, LegendeDepuisLaBarreDOutils) {
  TDBPlanningZephon* chart = Planning();
  Cliquer(FormToolBar->BtnLegende);
  ASSERT_TRUE(FormLegende && FormLegende->isVisible());
  EXPECT_EQ(FormLegende->windowTitle(), QStringLiteral("Légende"));
  QStringList libelles;
  for (const TEntreeLegende& e : chart->EntreesLegende()) libelles << e.Libelle;
  EXPECT_TRUE(libelles.contains(QStringLiteral("OF d'essai"))) << libelles.join('|').toStdString();
  const QStringList calendrier = libelles.mid(libelles.indexOf(QStringLiteral("Maintenant")) + 1);
  ASSERT_FALSE(calendrier.isEmpty()) << "no calendar state in the demonstration plan's legend";
  for (const QString& nom : calendrier)
    EXPECT_FALSE(nom.startsWith(QStringLiteral("État "))) << "unnamed state " << nom.toStdString();

  auto compter = [](const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
  };
  const QImage avant = FormLegende->Surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (qEnvironmentVariableIsSet("VESTRELLE_CAPTURES")) avant.save(qEnvironmentVariable("VESTRELLE_CAPTURES") + "/legende.png");
  ASSERT_GE(avant.height(), 40);
  EXPECT_GT(compter(avant, QColor(VersQColor(chart->CouleurEssai()).rgb())), 100) << "no trial sample";
  chart->SetHachure(false);
  chart->SetCouleurFinalisation(clLime);
  const QImage apres = FormLegende->Surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(compter(apres, QColor(VersQColor(TPlanning::Eclaircir(clLime)).rgb())), 50) << "the new colour not shown";
}

}  // namespace
