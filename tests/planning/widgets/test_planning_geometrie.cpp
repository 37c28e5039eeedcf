// Geometry of the chart: dates and pixels, tick interval, rows, zoom, scrolling, search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "../../base/applicationtest.h"
#include "base/datetime.h"
#include "base/reponseurscripte.h"
#include "planning/core/unof.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_geometrie.h"

// Lets gtest print a QString in failure messages as quoted text instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Called first in SetUp so that a QApplication exists before any widget is built.
QApplication& Appli() { return ApplicationTest(); }

// Builds a scale whose whole range is eight visible spans long, starting at 46000. LargeurClient
// is iLargeur plus 64: the 50-pixel name column plus 14 pixels for the vertical bar. For example,
// Echelle(1.0, 800) gives a client 864 pixels wide whose time area runs from x = 50 to 850.
TEchelleTemps Echelle(double dtPlage, int iLargeur, int iDecalage = 0) {
  TEchelleTemps e;
  e.PlageDebut = 46000;
  e.PlageFin = 46000 + dtPlage * 8;
  e.dtPlage = dtPlage;
  e.iLargeur = iLargeur;
  e.iDecalage = iDecalage;
  e.LargeurNomMachine = 50;
  e.LargeurClient = iLargeur + 64;
  return e;
}

}  // namespace

// ---- Dates and pixels ---------------------------------------------------------------------------

TEST(EchelleTemps, AllerRetourDateXAChaqueZoom) {
  // The visible span of a 8-day range at each zoom, scrolled to a third of its range.
  for (int zoom : {1, 2, 16, 256, 4096}) {
    // The eight-day range divided by the zoom is the visible span, so the range holds exactly zoom
    // spans.
    const double plage = 8.0 / zoom;
    const int largeur = 800;
    // (zoom - 1) * largeur is the full horizontal scroll length, and this takes a third of it. At
    // zoom 16 that is 15 * 800 / 3 = 4000 pixels.
    const int decalage = (zoom - 1) * largeur / 3;
    TEchelleTemps e = Echelle(plage, largeur, decalage);
    // 51 and 52 sit just right of the name column, and 849 is the last column before the bar at
    // 850.
    for (int x : {51, 52, 300, 849}) {
      const TDateTime d = e.XToDate(x);
      EXPECT_EQ(e.DateToX(d), x) << "zoom " << zoom << " x " << x;
    }
    // A date lands within half a pixel's worth of time of where it came from.
    const TDateTime d = e.DebutAffiche() + plage / 3;
    // The tolerance is the time covered by one pixel.
    EXPECT_NEAR(e.XToDate(e.DateToX(d)), d, plage / largeur) << "zoom " << zoom;
  }
}

TEST(EchelleTemps, BornesEtZonesHorsTemps) {
  TEchelleTemps e = Echelle(1.0, 800);
  // x = 49 falls in the 50-pixel name column, which has no date, so the result is 0.
  EXPECT_EQ(e.XToDate(49), 0) << "left of the time area";
  // 864 - 13 = 851 lies inside the 14-pixel bar that starts at 850.
  EXPECT_EQ(e.XToDate(e.LargeurClient - 13), 0) << "on the vertical bar";
  EXPECT_EQ(e.DateToX(e.PlageDebut), 50);
  // The bounded version clamps into 51..850 rather than returning a column outside the time area.
  EXPECT_EQ(e.DateToXBorne(e.PlageDebut - 3), 51);
  EXPECT_EQ(e.DateToXBorne(e.PlageFin + 3), e.LargeurClient - 14);
  // Half of a one-day span over 800 pixels is 400 pixels, plus the 50-pixel name column gives 450.
  EXPECT_EQ(e.DateToXBorne(e.PlageDebut + 0.5), 450);
  EXPECT_DOUBLE_EQ(e.DateVisible(e.PlageDebut + 0.5), e.PlageDebut + 0.5);
  // DateVisible clamps a date to the visible edges; a date five days out lands on the date of the
  // last column.
  EXPECT_DOUBLE_EQ(e.DateVisible(e.PlageDebut + 5), e.XToDate(e.LargeurClient - 14));
  EXPECT_DOUBLE_EQ(e.DateVisible(e.PlageDebut - 5), e.XToDate(50));
  EXPECT_EQ(e.DureeToLargeur(0), 0);
  // Any positive duration rounds up to one pixel, so a very short order still shows.
  EXPECT_EQ(e.DureeToLargeur(1e-9), 1) << "a visible duration is at least one pixel";
  // A quarter of a one-day span over 800 pixels is 200 pixels.
  EXPECT_EQ(e.DureeToLargeur(0.25), 200);
}

TEST(EchelleTemps, DatesExtremesRestentDansLesEntiers) {
  // 999999 at the deepest zoom is about 10^13 pixels away: the column stays a sane int.
  TEchelleTemps e = Echelle(8.0 / 4096, 4000);
  // The result must be a large positive column, not a wrapped negative one.
  const int loin = e.DateToX(DateHeure::SansLimite);
  EXPECT_GT(loin, 100000000);
  // The client is 4000 + 64 = 4064 pixels wide, so the clamp gives 4050.
  EXPECT_EQ(e.DateToXBorne(DateHeure::SansLimite), e.LargeurClient - 14);
  EXPECT_EQ(e.DateToXBorne(0), 51);
  EXPECT_GT(e.DureeToLargeur(DateHeure::SansLimite), 0);
}

TEST(EchelleTemps, DiviseursNulsSignalesUneFois) {
  // Collects the texts and beeps that the code under test sends to the user, so they can be
  // checked.
  TReponseurScripte r;
  TGardesPlanning gardes;
  TEchelleTemps e = Echelle(0.0, 0);
  e.Gardes = &gardes;
  // With a zero span, both durations fall back to one pixel and report the same fault only once.
  EXPECT_EQ(e.DureeToLargeur(1.0), 1);
  EXPECT_EQ(e.DureeToLargeur(2.0), 1);
  EXPECT_EQ(e.DateToX(e.PlageDebut + 3), 50) << "no span: every date at the left edge";
  // The client width moves x = 60 into the time area, but iLargeur is still zero, so XToDate hits
  // the width guard and returns the range start.
  e.LargeurClient = 200;
  EXPECT_EQ(e.XToDate(60), e.PlageDebut);
  // The user reads what is wrong and what to do, not the guard's own text.
  EXPECT_EQ(r.Textes(), (QStringList{TGardesPlanning::Avis("dtPlage3=0"), TGardesPlanning::Avis("iLargeur4=0")}));
  EXPECT_TRUE(r.Textes().first().startsWith(QString::fromUtf8("Le planning ne peut pas afficher sa période")));
  EXPECT_TRUE(r.Textes().last().contains(QString::fromUtf8("agrandissez sa fenêtre")));
  // Oublier clears what the guards remember, so the same zero span is reported again.
  gardes.Oublier();
  e.DureeToLargeur(1.0);
  EXPECT_EQ(r.Textes().size(), 3) << "a fault after a repair is worth a new message";
}

// ---- Tick interval ------------------------------------------------------------------------------

TEST(Intervalle, PasChoisiSelonLaPlage) {
  struct Cas {
    int iLargeur;
    double dtPlage;
    int pasParJour;
    double intervalle;
  };
  // In the comments, b is the span under 80 pixels, dtPlage * 80 / iLargeur. For example, 2.0 * 80
  // / 800 = 0.2 day, and 1.0 * 80 / 1600 = 0.05 day.
  const Cas cas[] = {
      {800, 2.0, 12, 2.0 / 12},          // b = 0.2 day: first step not above is 1/12
      {800, 30.0, 1, 3.0},               // b = 3 days
      {800, 1.0 / 1440, 1440, 1.0 / 14400},  // below one minute per column
      {1600, 1.0, 24, 1.0 / 24},         // b = 1/20 day
  };
  for (const Cas& c : cas) {
    // No guard object is passed here; the cases are normal ones.
    const TIntervalle i = CalculerIntervalle(c.iLargeur, c.dtPlage, 80, nullptr);
    EXPECT_EQ(i.PasParJour, c.pasParJour) << c.iLargeur << " " << c.dtPlage;
    EXPECT_NEAR(i.dtInterval2Dates, c.intervalle, 1e-12) << c.iLargeur << " " << c.dtPlage;
  }
}

TEST(Intervalle, LargeurTropPetiteOuNegative) {
  TReponseurScripte r;
  TGardesPlanning gardes;
  // Each of these widths is below the 80-pixel minimum. -63 is what ILargeur gives for a
  // 1-pixel-wide client (1 - 64).
  for (int largeur : {0, 79, -63}) {
    const TIntervalle i = CalculerIntervalle(largeur, 1.0, 80, &gardes);
    EXPECT_DOUBLE_EQ(i.dtInterval2Dates, 1.0) << largeur << ": one column for the whole span";
  }
  // One message for three faulty calls, because they share one guard object.
  EXPECT_EQ(r.Textes(), QStringList{TGardesPlanning::Avis("iMaxDate=0")});
}

// ---- Rows ---------------------------------------------------------------------------------------

TEST(Disposition, HauteursEtHauts) {
  struct Cas {
    const char* nom;
    std::vector<int> rangs;
    int dispo, mini;
    bool bAuto;
    int position;
    double hauteur;
    int visibles;
    std::vector<double> hauts;
  };
  // Each case gives the sub-row count per line, the available height, the minimum height, auto or
  // manual mode, and the scroll position in rows. In auto mode the row height is the available
  // height divided by the total sub-rows, floored at the minimum: {2, 1} gives 300 / 3 = 100, so
  // the second line starts at 200. Five rows in 100 pixels would give 20, so they get 25 and only
  // 4 are visible. Scrolling by one row shifts every top by 25, and a two-row first line starts at
  // -25. In manual mode the minimum height is used, and the position is ignored when everything
  // fits. A negative height gives zero-height rows.
  const Cas cas[] = {
      {"3 lignes remplissent 600 px", {1, 1, 1}, 600, 25, true, 0, 200, 3, {0, 200, 400}},
      {"sous-rangs comptés", {2, 1}, 300, 25, true, 0, 100, 3, {0, 200}},
      {"trop de lignes : hauteur mini", {1, 1, 1, 1, 1}, 100, 25, true, 0, 25, 4, {0, 25, 50, 75, 100}},
      {"défilement d'un rang", {1, 1, 1, 1, 1}, 100, 25, true, 1, 25, 4, {-25, 0, 25, 50, 75}},
      {"défilement dans une ligne à 2 rangs", {2, 1, 1, 1}, 75, 25, true, 1, 25, 3, {-25, 25, 50, 75}},
      {"manuel : tout tient, pas de défilement", {1, 1}, 100, 25, false, 3, 25, 4, {0, 25}},
      {"manuel : défilement", {1, 1, 1, 1, 1}, 100, 25, false, 2, 25, 4, {-50, -25, 0, 25, 50}},
      {"contrôle écrasé", {1, 1}, -40, 25, true, 0, 0, 1, {0, 0}},
  };
  for (const Cas& c : cas) {
    const TDisposition d = CalculerDisposition(c.rangs, c.dispo, c.mini, c.bAuto, c.position, 0);
    EXPECT_DOUBLE_EQ(d.HauteurRang, c.hauteur) << c.nom;
    EXPECT_EQ(d.RangsVisibles, c.visibles) << c.nom;
    EXPECT_EQ(d.Hauts, c.hauts) << c.nom;
  }
}

// ---- The control --------------------------------------------------------------------------------

class PlanningGeometrie : public ::testing::Test {
 protected:
  // The eight-day range means zoom z shows 8 / z days.
  void SetUp() override {
    Appli();
    p = std::make_unique<TPlanning>();
    p->SetPlageDebut(46000);
    p->SetPlageFin(46008);
  }
  // Adds lines coded 1..n, named L1..Ln, in that order.
  void Lignes(int n) {
    for (int i = 1; i <= n; ++i) p->AjouterLigne(i, QStringLiteral("L%1").arg(i), 1, 3);
  }
  // An order placed at fixed dates: the geometry is under test, not the scheduling.
  TUnOF* OF(int iLigne, TDateTime dtDebut, double dDuree) {
    TUnOF* of = p->CreerOF();
    of->SetDebutOF(dtDebut);
    // The dates are set again after AjouterOF, so the order keeps the given dates whatever the
    // insertion does to them.
    p->AjouterOF(of, iLigne);
    of->SetDebutOF(dtDebut);
    of->SetDebutProduction(dtDebut);
    of->SetFinProduction(dtDebut + dDuree);
    of->SetFinOF(dtDebut + dDuree);
    return of;
  }
  void Montrer(int w, int h) {
    p->resize(w, h);
    p->show();
    // In a void helper, a failed ASSERT only returns from the helper; the test body still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
  }
  void Roulette(int delta, Qt::KeyboardModifiers mods) {
    const QPointF pos(300, 200);
    // 120 is one wheel notch, and a negative delta is a notch towards the user. sendEvent is
    // synchronous, so the effect can be checked on the next line.
    QWheelEvent e(pos, p->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.get(), &e);
  }
  std::unique_ptr<TPlanning> p;
};

TEST_F(PlanningGeometrie, ValeursACreation) {
  TPlanning q;
  EXPECT_EQ(q.size(), QSize(200, 200));
  EXPECT_EQ(q.Zoom(), 1);
  EXPECT_EQ(q.LargeurNomMachine(), 50);
  EXPECT_EQ(q.HauteurMiniLigne(), 25);
  EXPECT_TRUE(q.HauteurLigneAuto());
  EXPECT_DOUBLE_EQ(q.PlageFin(), q.PlageDebut() + 1);
  EXPECT_DOUBLE_EQ(q.dtPlage(), 1.0);
  EXPECT_EQ(q.BordureOF(), 2);
  EXPECT_TRUE(q.Hachure());
  EXPECT_TRUE(q.GriserAutresOF());
  EXPECT_EQ(q.CouleurPasse(), 11382189);
  EXPECT_EQ(q.CouleurClos(), 9868950);
  EXPECT_TRUE(q.MotifDefini(0));
  EXPECT_FALSE(q.MotifDefini(1));
  EXPECT_FALSE(q.BoutonNormal()->isEnabled());
  EXPECT_TRUE(q.BoutonPlus()->isEnabled());
  EXPECT_FALSE(q.BoutonMoins()->isEnabled());
  // 200 - 50 - 14 = 136 pixels of time area.
  EXPECT_EQ(q.ILargeur(), 200 - 50 - 14);
}

TEST_F(PlanningGeometrie, ZoomHorsLimitesIgnore) {
  int nbEvenements = 0;
  p->OnZoomPlanning = [&](TPlanning*, int) { ++nbEvenements; };
  // 4097, 0 and -1 lie outside 1..4096; 1 is the current zoom. None of them raises an event.
  for (int z : {4097, 0, -1, 1}) p->SetZoom(z);
  EXPECT_EQ(p->Zoom(), 1);
  EXPECT_EQ(nbEvenements, 0);
  p->SetZoom(4096);
  EXPECT_EQ(p->Zoom(), 4096);
  EXPECT_DOUBLE_EQ(p->dtPlage(), 8.0 / 4096);
  // The plus button is disabled at the largest zoom.
  EXPECT_FALSE(p->BoutonPlus()->isEnabled());
  EXPECT_EQ(nbEvenements, 1);
}

TEST_F(PlanningGeometrie, BoutonsDeZoomALaSourisGardentLeCurseurCentre) {
  Lignes(2);
  Montrer(1000, 400);
  int dernierZoom = 0;
  p->OnZoomPlanning = [&](TPlanning*, int z) { dernierZoom = z; };
  QTest::mouseClick(p->BoutonPlus(), Qt::LeftButton);
  EXPECT_EQ(p->Zoom(), 2);
  EXPECT_EQ(dernierZoom, 2);
  EXPECT_TRUE(p->BarreHorizontale()->isEnabled());
  // At zoom 2 the scroll length is (2 - 1) times the time width, 1000 - 64 = 936 pixels.
  EXPECT_EQ(p->BarreHorizontale()->Max(), 1 * (1000 - 64));
  // Move the view to the middle, then zoom in twice: the thumb's centre stays put.
  p->SetPosScrollBarHor(p->BarreHorizontale()->Max() / 2);
  const QRect avant = p->BarreHorizontale()->RectCurseur();
  QTest::mouseClick(p->BoutonPlus(), Qt::LeftButton);
  QTest::mouseClick(p->BoutonPlus(), Qt::LeftButton);
  EXPECT_EQ(p->Zoom(), 8);
  const QRect apres = p->BarreHorizontale()->RectCurseur();
  // Two pixels of tolerance allow for rounding.
  EXPECT_NEAR(apres.center().x(), avant.center().x(), 2);
  EXPECT_LT(apres.width(), avant.width());
  // The visible span is centred where it was: the middle of the range.
  EXPECT_NEAR((p->DebutAffiche() + p->FinAffiche()) / 2, 46004, 8.0 / 8 / 10);

  QTest::mouseClick(p->BoutonMoins(), Qt::LeftButton);
  EXPECT_EQ(p->Zoom(), 4);
  QTest::mouseClick(p->BoutonNormal(), Qt::LeftButton);
  EXPECT_EQ(p->Zoom(), 1);
  // Returning to zoom 1 brings the horizontal scroll back to the start.
  EXPECT_EQ(p->PosScrollBarHor(), 0);
  EXPECT_FALSE(p->BarreHorizontale()->isEnabled());
  EXPECT_FALSE(p->BoutonNormal()->isEnabled());
  EXPECT_FALSE(p->BoutonMoins()->isEnabled());
}

TEST_F(PlanningGeometrie, RouletteAvecEtSansCtrl) {
  Lignes(30);
  Montrer(800, 400);
  ASSERT_TRUE(p->BarreVerticale()->isEnabled());
  Roulette(-120, Qt::NoModifier);
  EXPECT_EQ(p->BarreVerticale()->Position(), 1) << "a notch towards the user scrolls down";
  EXPECT_DOUBLE_EQ(p->LigneIndex(1)->Haut, 0.0);
  Roulette(120, Qt::NoModifier);
  EXPECT_EQ(p->BarreVerticale()->Position(), 0);
  Roulette(120, Qt::NoModifier);
  EXPECT_EQ(p->BarreVerticale()->Position(), 0) << "kept at the top";

  Roulette(-120, Qt::ControlModifier);
  // At zoom 1 the horizontal scroll length is zero.
  EXPECT_EQ(p->PosScrollBarHor(), 0) << "zoom 1: nothing to scroll sideways";
  p->SetZoom(4);  // from zoom 1 the whole-bar thumb shrinks around its centre
  const int milieu = p->PosScrollBarHor();
  Roulette(-120, Qt::ControlModifier);
  // One notch with Ctrl moves 50 pixels sideways.
  EXPECT_EQ(p->PosScrollBarHor(), milieu + 50);
  const TDateTime debut = p->DebutAffiche();
  Roulette(120, Qt::ControlModifier);
  EXPECT_EQ(p->PosScrollBarHor(), milieu);
  // Scrolling back left shows an earlier start date.
  EXPECT_LT(p->DebutAffiche(), debut);
  EXPECT_EQ(p->BarreVerticale()->Position(), 0) << "Ctrl leaves the rows alone";
}

TEST_F(PlanningGeometrie, RouletteSansRienADefiler) {
  Lignes(2);
  Montrer(800, 400);
  // Two lines fit in 400 pixels, so there is nothing to scroll.
  ASSERT_FALSE(p->BarreVerticale()->isEnabled());
  Roulette(-120, Qt::NoModifier);
  EXPECT_EQ(p->BarreVerticale()->Position(), 0);
  EXPECT_DOUBLE_EQ(p->LigneIndex(0)->Haut, 0.0);
}

TEST_F(PlanningGeometrie, TroisLignesAutoEtZones) {
  Lignes(3);
  // 600 pixels of rows, plus the 48-pixel header and the 15-pixel bottom strip.
  Montrer(400, 600 + 48 + 15);
  // Auto height: 600 / 3 = 200.
  EXPECT_DOUBLE_EQ(p->HauteurRang(), 200.0);
  EXPECT_FALSE(p->BarreVerticale()->isEnabled());
  int rang = -1, zone = -1;
  // y = 30 is inside the header, which belongs to no line.
  EXPECT_EQ(p->SourisToLigne(100, 30, rang, zone), -1);
  EXPECT_EQ(zone, zsEntete);
  // 250 pixels into the rows is past the first 200, so it is the second line, first sub-row.
  EXPECT_EQ(p->SourisToLigne(100, 48 + 250, rang, zone), 1);
  EXPECT_EQ(zone, zsGraphique);
  EXPECT_EQ(rang, 0);
  // x = 20 is in the name column, and y is the last pixel of the third line.
  EXPECT_EQ(p->SourisToLigne(20, 48 + 599, rang, zone), 2);
  EXPECT_EQ(zone, zsNomsLignes);
  EXPECT_EQ(p->ZoneSouris(100, 663 - 5), zsBandeBas);
  // x = 395 is within the 14 pixels on the right of a 400-pixel control.
  EXPECT_EQ(p->ZoneSouris(395, 300), zsBarreVerticale);
}

TEST_F(PlanningGeometrie, LargeurNomMachineRefuseLesPetitesValeurs) {
  p->SetLargeurNomMachine(20);
  // A width below the minimum is refused, and the previous value stays.
  EXPECT_EQ(p->LargeurNomMachine(), 50);
  p->SetLargeurNomMachine(120);
  EXPECT_EQ(p->LargeurNomMachine(), 120);
  // 200 - 120 - 14 = 66 pixels of time area.
  EXPECT_EQ(p->ILargeur(), 200 - 120 - 14);
}

TEST_F(PlanningGeometrie, PlagesSeSuivent) {
  p->SetPlageDebut(46100);
  // Moving the start past the end pushes the end to one day after the start; moving the end before
  // the start does the reverse.
  EXPECT_DOUBLE_EQ(p->PlageFin(), 46101);
  p->SetPlageFin(46050);
  EXPECT_DOUBLE_EQ(p->PlageDebut(), 46049);
}

TEST_F(PlanningGeometrie, LignesVidesCacheesPuisRendues) {
  Lignes(4);
  OF(3, 46001, 0.5);
  OF(1, 46001, 0.5);
  p->SetAfficherLigneVide(false);
  EXPECT_EQ(p->NbLignesAffichees(), 2);
  EXPECT_EQ(p->CodeLigneIndex(0), 1);
  EXPECT_EQ(p->CodeLigneIndex(1), 3);
  EXPECT_EQ(p->CodeLigneIndex(2), 2) << "hidden lines keep their order at the end";
  p->SetAfficherLigneVide(true);
  EXPECT_EQ(p->NbLignesAffichees(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->CodeLigneIndex(i), i + 1);
}

TEST_F(PlanningGeometrie, TaillesExtremesSansPanne) {
  TReponseurScripte r;
  Lignes(3);
  OF(1, 46001, 0.5);
  // An order at date 0, far before the range, exercises drawing at extreme columns.
  OF(2, 0, 0.5);
  Montrer(200, 200);
  // Each size goes through painting, mouse lookup and date conversion; a 1x1 control gives a
  // negative time width.
  for (QSize s : {QSize(1, 1), QSize(64, 64), QSize(4000, 300), QSize(200, 200)}) {
    p->resize(s);
    QImage img(p->size(), QImage::Format_RGB32);
    p->render(&img);
    int rang = 0, zone = 0;
    p->SourisToLigne(s.width() / 2, s.height() / 2, rang, zone);
    p->XToDate(s.width() / 2);
  }
  p->SetZoom(4096);
  p->resize(4000, 300);
  QImage img(p->size(), QImage::Format_RGB32);
  p->render(&img);
  // Each guard text at most once while the control stays squeezed.
  QStringList textes = r.Textes();
  textes.removeDuplicates();
  // No text appears twice in the collected messages.
  EXPECT_EQ(textes.size(), r.Textes().size());
}

TEST_F(PlanningGeometrie, RechercheEtCentrage) {
  Lignes(2);
  Montrer(800, 300);
  TUnOF* a = OF(1, 46001, 0.25);
  a->NumeroOF = "A1";
  a->RefProduit = "R";
  a->LibClient = "Dupont";
  TUnOF* b = OF(2, 46006, 0.25);
  b->NumeroOF = "B2";
  b->RefProduit = "R";
  b->LibClient = "Durand";
  b->DateAuPlusTard = 46005;
  p->SetZoom(8);
  p->SetCentrerSurRecherche(true);

  p->Rechercher(crNumeroOF, "B2");
  EXPECT_TRUE(p->OFCorrespond(b));
  EXPECT_FALSE(p->OFCorrespond(a));
  // With centring on, the matching order is fully inside the one-day span visible at zoom 8.
  EXPECT_LE(p->DebutAffiche(), b->DebutOF());
  EXPECT_GE(p->FinAffiche(), b->FinOF());

  const int position = p->PosScrollBarHor();
  p->Rechercher(crRefProduit, "R");  // two matches, nobody chooses: the view stays
  EXPECT_EQ(p->PosScrollBarHor(), position);

  // The same two criteria match both orders with false and neither with true. So the flag decides
  // whether one criterion is enough or both are needed: a meets only the client, and b only the
  // lateness set up by its DateAuPlusTard.
  p->Rechercher2(crRetard, crLibClient, "", "Dupont", false);
  EXPECT_TRUE(p->OFCorrespond(a));
  EXPECT_TRUE(p->OFCorrespond(b));
  p->Rechercher2(crRetard, crLibClient, "", "Dupont", true);
  EXPECT_FALSE(p->OFCorrespond(a));
  EXPECT_FALSE(p->OFCorrespond(b));
  EXPECT_FALSE(p->OFCorrespond(nullptr));

  // Values come sorted and without duplicates: both orders share reference R.
  EXPECT_EQ(p->ListeValeursRecherche(crNumeroOF), (QStringList{"A1", "B2"}));
  EXPECT_EQ(p->ListeValeursRecherche(crRefProduit), QStringList{"R"});
  TReponseurScripte r;
  // Lateness has no value list; asking for one returns nothing and beeps once.
  EXPECT_TRUE(p->ListeValeursRecherche(crRetard).isEmpty());
  EXPECT_EQ(r.NbBips(), 1);
  EXPECT_EQ(p->RechercheSur(), (QStringList{"0=Aucun", "4=Numéro d'OF", "5=Réf. produit",
                                            "6=Libellé client"}));
  p->Rechercher(crAucun, "");
  // With no criterion the search is off, and every order matches again.
  EXPECT_FALSE(p->RechercheActive());
  EXPECT_TRUE(p->OFCorrespond(a));
}
