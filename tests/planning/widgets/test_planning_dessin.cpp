// Painting of the chart, checked on the rendered image at known pixels.
//
// The fixture: 8 days over the 736 pixels of an 800-pixel chart (92 pixels a day, the time
// area starting at x = 50), one line of 237 pixels under the 48-pixel scale, "now" on day 4
// (x = 418). The order runs preparation 46001-46001.5 (x 142-188), production to 46002.5
// (x 280), finalisation to 46003 (x 326).
#include <gtest/gtest.h>

#include <climits>

#include <QApplication>
#include <functional>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include "base/reponseurscripte.h"
#include "base/widgets/couleurs.h"
#include "planning/core/unof.h"
#include "planning/demo/jeuplanning.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_textes_p.h"

namespace {

QApplication& Appli() {
  static int argc = 1;
  static char nom[] = "test";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

QColor Rvb(TColor c) { return QColor(VersQColor(c).rgb()); }

class PlanningDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    p = std::make_unique<TPlanning>();
    p->SetPlageDebut(46000);
    p->SetPlageFin(46008);
    p->SetMaintenant(46004);
    p->SetHachure(false);
    p->AjouterLigne(1, "L1", 1, 3);
    of = p->CreerOF();
    p->AjouterOF(of, 1);
    of->SetDebutOF(46001);
    of->SetDebutProduction(46001.5);
    of->SetFinProduction(46002.5);
    of->SetFinOF(46003);
    of->NumeroOF = "A1";
    of->Couleur1 = clRed;
    of->Couleur2 = clBlue;
    p->resize(800, 300);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
  }
  QImage Rendu() {
    p->Repeindre();
    QImage img(p->size(), QImage::Format_RGB32);
    p->render(&img);
    return img;
  }
  // A pixel of the chart area (y from the top of the first line).
  static QColor Pixel(const QImage& img, int x, int y) { return img.pixelColor(x, 48 + y); }

  std::unique_ptr<TPlanning> p;
  TUnOF* of = nullptr;
};

}  // namespace

TEST_F(PlanningDessin, TroisPhasesDuneBarre) {
  ASSERT_DOUBLE_EQ(p->HauteurRang(), 237.0);
  const QImage img = Rendu();
  EXPECT_EQ(Pixel(img, 165, 100), QColor(128, 128, 128)) << "preparation: lightened black";
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(clRed)) << "production, upper half";
  EXPECT_EQ(Pixel(img, 230, 200), Rvb(clBlue)) << "production, lower half";
  EXPECT_EQ(Pixel(img, 300, 100), QColor(192, 192, 192)) << "finalisation: lightened grey";
  // The phases are a half-height band; production takes the whole row less the border.
  EXPECT_EQ(Pixel(img, 165, 30), Rvb(p->CouleurPasse()));
  EXPECT_EQ(Pixel(img, 230, 4), Rvb(clRed));
}

TEST_F(PlanningDessin, FondsPasseFuturEtLigneMaintenant) {
  const QImage img = Rendu();
  EXPECT_EQ(p->PosLigneMaintenant(), 418);
  EXPECT_EQ(Pixel(img, 400, 120), Rvb(p->CouleurPasse()));
  EXPECT_EQ(Pixel(img, 440, 120), QColor(VersQColor(clWindow, p->palette()).rgb()));
  EXPECT_EQ(Pixel(img, 418, 120), Rvb(clRed)) << "now line across the line";
  EXPECT_EQ(img.pixelColor(418, 40), Rvb(clRed)) << "and across the scale";
  EXPECT_EQ(img.pixelColor(20, 48 + 120), QColor(VersQColor(clBtnFace, p->palette()).rgb()))
      << "name cell";
}

TEST_F(PlanningDessin, OFNonCorrespondantGriseOuCache) {
  p->Rechercher(crNumeroOF, "Z9");
  QImage img = Rendu();
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(p->CouleurGrise()));
  EXPECT_EQ(Pixel(img, 230, 200), Rvb(p->CouleurGrise()));
  EXPECT_EQ(Pixel(img, 165, 100), Rvb(p->CouleurGrise()));
  p->SetGriserAutresOF(false);
  img = Rendu();
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(p->CouleurPasse())) << "not drawn at all";
  p->Rechercher(crNumeroOF, "A1");
  img = Rendu();
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(clRed));
}

TEST_F(PlanningDessin, CadresRetardAvanceEtClos) {
  struct Cas {
    const char* nom;
    TDateTime auPlusTot, auPlusTard;
  };
  const Cas cas[] = {
      {"en retard", 0, 46002},
      {"en avance, testé d'abord", 46002, 46002},
  };
  p->SetCouleurOFRetard(clLime);
  p->SetCouleurOFAvance(clFuchsia);
  for (const Cas& c : cas) {
    of->DateAuPlusTot = c.auPlusTot;
    of->DateAuPlusTard = c.auPlusTard;
    const QImage img = Rendu();
    const QColor attendu = Rvb(c.auPlusTot > of->DebutOF() ? clFuchsia : clLime);
    // Production zone: x 188..279, top T = 3 (border 2): frame rows 3 and 4.
    EXPECT_EQ(Pixel(img, 230, 3), attendu) << c.nom;
    EXPECT_EQ(Pixel(img, 230, 4), attendu) << c.nom << ": double frame";
    EXPECT_EQ(Pixel(img, 230, 5), Rvb(clRed)) << c.nom;
    EXPECT_EQ(Pixel(img, 189, 100), attendu) << c.nom << ": left side";
  }
  of->EtatOF = eoTermine;
  QImage img = Rendu();
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(p->CouleurClos())) << "closed: one colour";
  EXPECT_EQ(Pixel(img, 230, 3), Rvb(p->CouleurClos())) << "closed: no frame";
  p->Rechercher(crVerrouille, "");
  img = Rendu();
  EXPECT_EQ(Pixel(img, 230, 50), Rvb(clRed)) << "closed and found: red";
}

TEST_F(PlanningDessin, HachureDunCreneauFerme) {
  // A closed special period on day 5 (future): horizontal lines of blue every 4 rows.
  p->AjouterCalendrierParticulier(1, 0, 46005, 46006, clBlue, 2, 3);
  p->SetAfficherCalendrier(true);
  p->SetHachure(true);
  QImage img = Rendu();
  const QColor fond = QColor(VersQColor(clWindow, p->palette()).rgb());
  for (int y : {88, 92, 96}) EXPECT_EQ(img.pixelColor(550, y), Rvb(clBlue)) << y;
  for (int y : {89, 90, 91}) EXPECT_EQ(img.pixelColor(550, y), fond) << y;
  EXPECT_EQ(Pixel(img, 480, 90), fond) << "outside the period";
  EXPECT_TRUE(p->MotifDefini(3));
  // Without hatching the period is its colour lightened.
  p->SetHachure(false);
  img = Rendu();
  EXPECT_EQ(Pixel(img, 550, 41), QColor(128, 128, 255));
}

TEST_F(PlanningDessin, MotifsDesEtats) {
  // Motif 1 is never painted; a state above 20 shares the pattern of state 20; the first
  // definition of a state wins.
  p->DefinirMotifCalendrier(25, 6, clLime);
  EXPECT_TRUE(p->MotifDefini(20));
  p->DefinirMotifCalendrier(20, 2, clRed);
  p->AjouterCalendrierParticulier(1, 0, 46005, 46006, clBlue, 3, 30);
  p->AjouterCalendrierParticulier(1, 0, 46006, 46007, clBlue, 1, 4);
  p->SetAfficherCalendrier(true);
  p->SetHachure(true);
  const QImage img = Rendu();
  const QColor fond = QColor(VersQColor(clWindow, p->palette()).rgb());
  // Grid (motif 6) in lime: rows and columns that are multiples of 4 (image coordinates).
  EXPECT_EQ(img.pixelColor(552, 48 + 41), Rvb(clLime));
  EXPECT_EQ(img.pixelColor(553, 48 + 40), Rvb(clLime));
  EXPECT_EQ(img.pixelColor(553, 48 + 41), fond);
  EXPECT_EQ(img.pixelColor(600 + 20, 48 + 40), fond) << "motif 1: not painted";
}

TEST_F(PlanningDessin, TextesDesBarresEtListeDesChoix) {
  of->RefProduit = "REF";
  of->SetQuantite(42);
  QString s = "avant";
  p->SetAffichageSurOFSup(aoQuantite);
  p->TexteSurOFSup(of, s);
  EXPECT_EQ(s, "42");
  p->SetAffichageSurOFInf(aoEtatOF);
  p->TexteSurOFInf(of, s);
  EXPECT_EQ(s, TexteEtatOF(eoPasPlannifie));
  p->SetAffichageSurOFInf(9);
  s = "garde";
  p->TexteSurOFInf(of, s);
  EXPECT_EQ(s, "garde");
  QStringList l{"x"};
  p->ListeAffichageSurOF(l);
  EXPECT_EQ(l, (QStringList{"0=Rien", "1=Numéro d'OF", "2=Réf. produit", "3=Etat OF",
                            "4=Quantité"}));
  // With a text the upper half still wears its colour around the letters.
  p->SetAffichageSurOFSup(aoNumeroOF);
  p->SetEcritLumiere(false);
  const QImage img = Rendu();
  EXPECT_EQ(Pixel(img, 270, 10), Rvb(clRed));
}

TEST_F(PlanningDessin, CouleursCalculees) {
  EXPECT_EQ(TPlanning::Eclaircir(0), RGBCouleur(128, 128, 128));
  EXPECT_EQ(TPlanning::Eclaircir(clWhite), clWhite);
  EXPECT_EQ(p->CouleurContraste(RGBCouleur(10, 200, 128), false), RGBCouleur(138, 72, 0));
  EXPECT_EQ(p->CouleurContraste(clWhite, true), clBlack);
}

TEST_F(PlanningDessin, ImpressionSurUneImageEtUnPdf) {
  p->SetHachure(true);
  QImage page(900, 500, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter pp(&page);
    p->ImprimerGANTT(&pp, 800, 46008, 46000, 20, 10, 400);
  }
  // Same columns as on screen, shifted by the origin; rows fill the page.
  EXPECT_EQ(page.pixelColor(10 + 230, 20 + 48 + 50), Rvb(clRed));
  EXPECT_EQ(page.pixelColor(10 + 230, 20 + 48 + 300), Rvb(clBlue));
  EXPECT_EQ(page.pixelColor(10 + 165, 20 + 48 + 176), QColor(128, 128, 128));
  EXPECT_EQ(page.pixelColor(10 + 400, 20 + 2), QColor(Qt::white)) << "white scale on paper";
  EXPECT_EQ(page.pixelColor(10 + 400, 20 + 48 + 150), QColor(Qt::white)) << "no past background";
  // The screen state comes back.
  EXPECT_DOUBLE_EQ(p->HauteurRang(), 237.0);
  EXPECT_TRUE(p->Hachure());
  EXPECT_EQ(p->ILargeur(), 736);

  QByteArray pdf;
  QBuffer tampon(&pdf);
  tampon.open(QIODevice::WriteOnly);
  {
    QPdfWriter w(&tampon);
    QPainter pp(&w);
    p->ImprimerGANTT(&pp, w.width(), 46008, 46000, 0, 0, w.height());
  }
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 1000);
  p->ImprimerGANTT(nullptr, 800, 46008, 46000, 0, 0, 400);
}

// Printing draws from a view of its own: the chart on screen keeps its scroll, its rows and
// its image, and a paint after the print shows what was shown before it.
TEST_F(PlanningDessin, ImprimerLaisseLeGraphiqueTelQuel) {
  for (int code = 2; code <= 30; ++code) p->AjouterLigne(code, QStringLiteral("L%1").arg(code), 1, 3);
  p->SetHauteurLigneAuto(false);
  p->SetHauteurMiniLigne(30);
  p->SetZoom(4);
  p->BarreHorizontale()->SetPosition(p->BarreHorizontale()->Max() / 2);
  ASSERT_TRUE(p->BarreVerticale()->isEnabled());
  p->BarreVerticale()->SetPosition(12);
  const QImage avant = Rendu();
  struct TEtat {
    int vertical, horizontal;
    double haut, hauteurRang, debut, fin;
    int largeur, maintenant;
    bool operator==(const TEtat&) const = default;
  };
  auto etat = [&] {
    return TEtat{p->BarreVerticale()->Position(), p->BarreHorizontale()->Position(), p->Ligne(20)->Haut,
                 p->HauteurRang(), p->DebutAffiche(), p->FinAffiche(), p->ILargeur(), p->PosLigneMaintenant()};
  };
  const TEtat attendu = etat();

  QImage page(1200, 900, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter pp(&page);
    p->ImprimerGANTT(&pp, 1100, 46008, 46000, 30, 30, 800);
  }
  EXPECT_TRUE(etat() == attendu) << "vertical " << p->BarreVerticale()->Position() << ", line 20 at "
                                 << p->Ligne(20)->Haut << " (was " << attendu.haut << ")";
  // No paint ran in between: the images are the ones drawn before the print...
  QImage image(p->size(), QImage::Format_RGB32);
  p->render(&image);
  EXPECT_EQ(image, avant) << "the chart on screen changed";
  // ...and drawn again they are the same.
  EXPECT_EQ(Rendu(), avant);
  // The page holds every line, the last one included, rows shrunk to fit.
  QImage ligneTrente(page.copy(30, 30 + 48 + 752 - 30, 50, 30));
  EXPECT_NE(ligneTrente.pixelColor(10, 15), QColor(Qt::white)) << "no name cell of the last line";
}

// The legend's samples are the chart's own painting with its settings of the moment: a colour
// changed is a sample changed; a calendar state shows as its slots do, an unpainted one not.
TEST_F(PlanningDessin, LegendeDessineeCommeLeGraphique) {
  p->SetCouleurPreparation(clGreen);
  p->SetCouleurOFRetard(clFuchsia);
  p->SetCouleurOFAvance(clTeal);
  p->DefinirMotifCalendrier(3, 4, clNavy);
  p->NommerEtatCalendrier(3, QStringLiteral(" Fermé "));
  p->DefinirMotifCalendrier(5, 1, clOlive);  // motif 1: slots never painted
  p->DefinirMotifCalendrier(7, 0, clMaroon);
  const std::vector<TEntreeLegende> entrees = p->EntreesLegende();
  QStringList libelles;
  for (const TEntreeLegende& e : entrees) libelles << e.Libelle;
  EXPECT_EQ(libelles, (QStringList{"Préparation", "Production (couleurs de l'OF)", "Finalisation", "OF en retard",
                                   "OF en avance", "OF soldé", "Repère d'OF en retard", "Temps fermé dans un OF",
                                   "Maintenant", "Fermé", "État 7"}));
  auto echantillon = [&](const QString& chLibelle) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pp(&img);
    entrees[libelles.indexOf(chLibelle)].Dessiner(pp, img.rect());
    return img;
  };
  EXPECT_EQ(echantillon("Préparation").pixelColor(20, 10), Rvb(TPlanning::Eclaircir(clGreen)));
  EXPECT_EQ(echantillon("Finalisation").pixelColor(20, 10), Rvb(TPlanning::Eclaircir(p->CouleurFinalisation())));
  // Late and early orders: a double frame in their colour around the production zone.
  for (const auto& [libelle, couleur] : {std::pair{"OF en retard", clFuchsia}, std::pair{"OF en avance", clTeal}}) {
    const QImage img = echantillon(QString::fromUtf8(libelle));
    EXPECT_EQ(img.pixelColor(20, 3), Rvb(couleur)) << libelle;
    EXPECT_EQ(img.pixelColor(20, 4), Rvb(couleur)) << libelle;
    EXPECT_NE(img.pixelColor(20, 8), Rvb(couleur)) << libelle;
  }
  EXPECT_EQ(echantillon("OF soldé").pixelColor(20, 10), Rvb(p->CouleurClos()));
  const QImage maintenant = echantillon("Maintenant");
  EXPECT_EQ(maintenant.pixelColor(maintenant.rect().center().x(), 10), Rvb(clRed));
  EXPECT_EQ(maintenant.pixelColor(maintenant.rect().center().x() + 2, 10), QColor(Qt::white));
  EXPECT_EQ(echantillon("Fermé").pixelColor(5, 10), Rvb(TPlanning::Eclaircir(clNavy)));
  // With hatching on, the state's pattern: its colour on the diagonal, the background beside.
  p->SetHachure(true);
  const QImage hachure = echantillon("Fermé");
  EXPECT_EQ(hachure.pixelColor(4, 4), Rvb(clNavy));
  EXPECT_EQ(hachure.pixelColor(5, 4), Rvb(p->CouleurPasse()));

  // Entries flow in rows: a narrower legend is taller, and a zone wide enough takes one row.
  QImage page(1600, 400, QImage::Format_RGB32);
  QPainter pp(&page);
  const int hLarge = p->DessinerLegende(pp, QRect(0, 0, 1600, 400), false, false);
  const int hEtroit = p->DessinerLegende(pp, QRect(0, 0, 300, 400), false, false);
  EXPECT_GE(hLarge, 20);
  EXPECT_GT(hEtroit, 3 * hLarge);
}

namespace {
// Pixels of a colour within a part of the image, and how far apart the outermost columns are.
struct TCompte {
  int n = 0;
  int gauche = INT_MAX, droite = INT_MIN;
};
TCompte Compter(const QImage& img, const QRect& r, const QColor& c) {
  TCompte t;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) == c) {
        ++t.n;
        t.gauche = std::min(t.gauche, x);
        t.droite = std::max(t.droite, x);
      }
  return t;
}
// A colour half-blended with white, as closed time shows over a bar (one step of rounding).
QColor Voile(const QColor& c) {
  auto v = [](int x) { return (x * 127 + 255 * 128) / 255; };
  return QColor(v(c.red()), v(c.green()), v(c.blue()));
}
bool Proche(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
         std::abs(a.blue() - b.blue()) <= 1;
}
}  // namespace

// Over 400 days the two-day order is a bar of 4 pixels (x 52-55): the marker is wider than
// it, in a colour no phase uses, and only a late order that is not finished has it.
TEST_F(PlanningDessin, MarqueurDeRetardVisibleMemeSurUneBarreEtroite) {
  p->SetPlageFin(46400);
  p->SetMaintenant(46300);  // the now line away from the marker
  const QColor marque = Rvb(p->CouleurMarqueurRetard());
  ASSERT_EQ(marque, QColor(255, 0, 255));
  const QRect ligne(0, 48, 800, 237);
  struct Cas {
    const char* nom;
    TDateTime delai;
    std::uint8_t etat;
    bool marque;
  };
  const Cas cas[] = {
      {"late", 46002, eoPlannifie, true},
      {"ends on its due date", 46003, eoPlannifie, false},
      {"late but finished", 46002, eoTermine, false},
  };
  for (const Cas& c : cas) {
    of->DateAuPlusTard = c.delai;
    of->EtatOF = c.etat;
    const QImage rendu = Rendu();
    const TCompte t = Compter(rendu, ligne, marque);
    if (!c.marque) {
      EXPECT_EQ(t.n, 0) << c.nom;
      continue;
    }
    EXPECT_GE(t.n, 12) << c.nom;
    EXPECT_LE(t.gauche, 53) << c.nom << ": reaches left of the bar's end";
    EXPECT_GE(t.droite, 57) << c.nom << ": and right of it, past the bar";
    EXPECT_EQ(Pixel(Rendu(), 55, 2), marque) << c.nom << ": over the bar's last column";
  }
  of->DateAuPlusTard = 46002;
  of->EtatOF = eoPlannifie;
  p->SetMarqueurRetard(false);
  EXPECT_EQ(Compter(Rendu(), ligne, marque).n, 0) << "switched off";
}

TEST_F(PlanningDessin, CouleurDuMarqueurLibreDesPhases) {
  struct Cas {
    TColor preparation, finalisation, attendue;
  };
  const Cas cas[] = {
      {0, 8421504, 0xFF00FF},
      {0xFF00FF, 8421504, 0x0080FF},
      {0xFF00FF, 0x0080FF, 0xFFFF00},
  };
  for (const Cas& c : cas) {
    p->SetCouleurPreparation(c.preparation);
    p->SetCouleurFinalisation(c.finalisation);
    EXPECT_EQ(p->CouleurMarqueurRetard(), c.attendue) << c.preparation << " " << c.finalisation;
  }
}

// Every day works from 00:00 and closes at 12:00 (slots of motif 1: the calendar paints
// nothing). Production (x 188-280) is closed on its first half, finalisation (x 280-326)
// wholly; preparation (x 142-188) works.
TEST_F(PlanningDessin, TempsFermeEclairciDansLesBarres) {
  for (std::uint8_t jour = 1; jour <= 7; ++jour) {
    p->AjouterCalendrier(1, jour, 0, 100, clWhite, 1, 1);
    p->AjouterCalendrier(1, jour, 0.5, 0, clGray, 1, 2);
  }
  QImage img = Rendu();
  EXPECT_PRED2(Proche, Pixel(img, 210, 50), Voile(Rvb(clRed))) << "production, closed, upper";
  EXPECT_PRED2(Proche, Pixel(img, 210, 200), Voile(Rvb(clBlue))) << "production, closed, lower";
  EXPECT_EQ(Pixel(img, 260, 50), Rvb(clRed)) << "production while the line works";
  EXPECT_PRED2(Proche, Pixel(img, 300, 100), Voile(QColor(192, 192, 192))) << "finalisation";
  EXPECT_EQ(Pixel(img, 165, 100), QColor(128, 128, 128)) << "preparation while the line works";
  EXPECT_EQ(Pixel(img, 300, 30), Rvb(p->CouleurPasse())) << "nothing outside the bar";

  // The printed page shows it the same way.
  QImage page(900, 500, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter pp(&page);
    p->ImprimerGANTT(&pp, 800, 46008, 46000, 20, 10, 400);
  }
  EXPECT_PRED2(Proche, page.pixelColor(10 + 210, 20 + 48 + 50), Voile(Rvb(clRed)));
  EXPECT_EQ(page.pixelColor(10 + 260, 20 + 48 + 50), Rvb(clRed));

  // An order in progress whose production began before its own start (x 211).
  of->SetDebutOF(46001.75);
  img = Rendu();
  EXPECT_PRED2(Proche, Pixel(img, 200, 50), Voile(Rvb(clRed))) << "production before the start";

  p->SetTempsFermeDansOF(false);
  img = Rendu();
  EXPECT_EQ(Pixel(img, 210, 50), Rvb(clRed)) << "switched off";
}

// A holiday from 46002 00:00 to 06:00 (x 234-257) under the production zone: hatched in the
// holiday's colour over the bar lightened, inside the bar only.
TEST_F(PlanningDessin, JourFerieHachureDansLaBarre) {
  p->AjouterCalendrierParticulier(1, 0, 46002, 46002.25, clLime, 2, 3);
  const QImage img = Rendu();
  const QRect sousLeFerie(236, 48 + 10, 20, 90);  // x 236-255, upper half of production
  EXPECT_GT(Compter(img, sousLeFerie, Rvb(clLime)).n, 100) << "hatching lines";
  EXPECT_GT(Compter(img, sousLeFerie, Voile(Rvb(clRed))).n +
                Compter(img, sousLeFerie, QColor(255, 127, 127)).n,
            100)
      << "the bar lightened between them";
  EXPECT_EQ(Compter(img, sousLeFerie, Rvb(clRed)).n, 0);
  EXPECT_EQ(Pixel(img, 220, 50), Rvb(clRed)) << "before the holiday";
  EXPECT_EQ(Pixel(img, 245, 234), Rvb(p->CouleurPasse())) << "below the bar";
}

TEST_F(PlanningDessin, EntreesDegenerees) {
  TReponseurScripte r;
  // Orders dated 0 and 999999, a line without calendar and one always closed.
  p->AjouterLigne(2, "L2", 1, 3);
  p->AjouterLigne(3, "L3", 1, 3);
  for (int jour = 1; jour <= 7; ++jour) p->AjouterCalendrier(3, jour, 0, 0, clGray, 3, 2);
  TUnOF* zero = p->CreerOF();
  p->AjouterOF(zero, 2);
  zero->SetDebutOF(0);
  zero->SetFinOF(0);
  TUnOF* loin = p->CreerOF();
  p->AjouterOF(loin, 2);
  loin->SetDebutOF(46002);
  loin->SetFinOF(DateHeure::SansLimite);
  loin->SetDebutProduction(46002);
  loin->SetFinProduction(DateHeure::SansLimite);
  p->ListeOF().TrierLigne(2);  // dates set by hand: the line is put back in start order
  p->SetAfficherCalendrier(true);
  p->SetZoom(4096);
  Rendu();
  p->SetZoom(1);
  const QImage img = Rendu();
  // The endless order runs to the right edge of the time area.
  const int y2 = static_cast<int>(p->Ligne(2)->Haut) + 40;
  EXPECT_EQ(Pixel(img, 700, y2), Rvb(loin->Couleur1));
  p->Vider();
  Rendu();
}

// A period reaching back to year 1 (the end before the start): the chart paints, opens no box
// while painting, and afterwards tells once, in French, what is wrong and what to do.
TEST_F(PlanningDessin, PeriodeALEnversPeinteSansBoiteEtDiteUneFois) {
  TReponseurScripte r;
  const struct {
    const char* nom;
    TDateTime debut, fin;
  } cas[] = {
      {"2026 à l'an 1", DateHeure::EncodeDate(2026, 1, 1), DateHeure::DateMin},
      {"9999 à l'an 1", DateHeure::EncodeDate(9999, 12, 31), DateHeure::DateMin},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    r.Effacer();
    p->SetPlageDebut(c.debut);
    p->SetPlageFin(c.fin);
    Rendu();
    p->resize(790, 300);
    Rendu();
    EXPECT_EQ(r.Textes(), QStringList()) << "a box opened while painting";
    QApplication::processEvents();
    ASSERT_EQ(r.Textes().size(), 1) << r.Textes().join('|').toStdString();
    EXPECT_TRUE(r.Textes().first().startsWith(QString::fromUtf8("Le planning ne peut pas afficher sa période")));
    EXPECT_FALSE(r.Textes().first().contains(QLatin1String("=0")));
    p->SetPlageDebut(46000);
    p->SetPlageFin(46008);
    p->resize(800, 300);
    Rendu();
  }
}

// Texts laid out once must land on the same pixels as the painter's own text drawing, with
// and without kerning pairs, bold, and when cut short to a narrow bar: those laid out by
// adding up their glyphs' advances as those shaped in full.
TEST(TextesMis, MemesPixelsQueDrawText) {
  Appli();
  // Kerning pairs, ligatures, accents, spaces at the ends, a character of another font.
  const QString textes[] = {"O1000001",     "AV Ta.",        "Réf. produit", "Samedi (S53)",
                            "W",            "office ffi fl", "Yo LT P. Vé",  " A1 ",
                            "a\u00ADb c",  "Ω ≠ €1",        "A10001",       "14:30"};
  QFont normale = QApplication::font();
  QFont grasse = normale;
  grasse.setBold(true);
  TCacheTextes cache;
  for (const QFont& f : {normale, grasse}) {
    for (const QString& s : textes) {
      for (int largeur : {40, 180}) {
        QImage attendu(200, 30, QImage::Format_RGB32), obtenu(200, 30, QImage::Format_RGB32);
        attendu.fill(Qt::yellow);
        obtenu.fill(Qt::yellow);
        {
          QPainter p(&attendu);
          p.setFont(f);
          p.setClipRect(QRect(3, 0, largeur, 30));
          p.drawText(4, 20, s);
        }
        {
          QPainter p(&obtenu);
          p.setFont(f);
          p.setClipRect(QRect(3, 0, largeur, 30));
          TPoliceMise& police = cache.Police(p.font(), p.device());
          police.Ecrire(p, 4, 20, police.Texte(s).Avant(largeur + police.DebordGauche()));
        }
        EXPECT_EQ(obtenu, attendu) << s.toStdString() << (f.bold() ? " gras " : " ") << largeur;
      }
      QImage image(10, 10, QImage::Format_RGB32);
      EXPECT_EQ(cache.Police(f, &image).Texte(s).Avance,
                QFontMetrics(f, &image).horizontalAdvance(s))
          << s.toStdString();
    }
  }
}

namespace {
// A bar text as the painter's own drawText writes it in place over the filled half: starting
// one pixel in, centred vertically, four white copies at the diagonals under the ink.
void DrawTextDansBarre(QPainter& p, const QRect& barre, const QString& s, const QColor& encre,
                       bool bHalo) {
  p.save();
  p.setClipRect(barre);
  p.setFont(QApplication::font());
  const QFontMetrics fm(p.font(), p.device());
  const int x = barre.left() + 1;
  const int y = barre.top() + (barre.height() - fm.height()) / 2 + fm.ascent();
  if (bHalo) {
    p.setPen(Qt::white);
    for (const QPoint& d : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
      p.drawText(x + d.x(), y + d.y(), s);
  }
  p.setPen(encre);
  p.drawText(x, y, s);
  p.restore();
}

struct TCasBarre {
  const char* texte;
  bool halo;
  int largeur;
  qreal dpr;
};

// Copies each case's text from the cache into a bar and compares it with drawText in place.
void VerifierCopies(const std::function<TPoliceMise&(QPainter&)>& police,
                    const std::vector<TCasBarre>& cas) {
  for (const TCasBarre& c : cas) {
    const QRect barre(7, 5, c.largeur, 11);
    const QColor fond(200, 30, 60), encre(Qt::black);
    QImage attendu(QSize(100, 24) * c.dpr, QImage::Format_RGB32);
    attendu.setDevicePixelRatio(c.dpr);
    attendu.fill(Qt::yellow);
    QImage obtenu = attendu;
    {
      QPainter p(&attendu);
      p.fillRect(barre, fond);
      DrawTextDansBarre(p, barre, QString::fromUtf8(c.texte), encre, c.halo);
    }
    {
      QPainter p(&obtenu);
      p.fillRect(barre, fond);
      police(p).CopierDansBarre(p, barre, QString::fromUtf8(c.texte), fond, encre, c.halo);
    }
    EXPECT_EQ(obtenu, attendu) << c.texte << " " << c.largeur << " px, ratio " << c.dpr;
  }
}
}  // namespace

// A bar text copied from its kept image matches drawText in place: halo or not, a bar
// narrower or wider than the text, the same text met again in a bar of another width (as
// after a zoom), at pixel ratios 1 and 2.
TEST(TextesMis, CopieIdentiqueADrawTextEnPlace) {
  Appli();
  TCacheTextes cache;
  // Each bar in a paint of its own: the painter of the images' page ends between them.
  auto police = [&](QPainter& p) -> TPoliceMise& {
    cache.NouvellePeinture();
    return cache.Police(QApplication::font(), p.device());
  };
  // Narrow bars first: an image drawn as far as one bar needs serves a wider one after it.
  VerifierCopies(police, {{"O1000001", true, 9, 1},
                          {"O1000001", true, 40, 1},
                          {"O1000001", true, 80, 1},
                          {"A1034", false, 30, 1},
                          {"Réf. W", true, 3, 1},
                          {"AV Ta.", true, 60, 1},
                          {"O1000001", true, 9, 2},
                          {"O1000001", true, 80, 2},
                          {"A1034", false, 14, 2}});
}

// Images outlive the filling of several pages and the forgetting of their generation: a
// text asked for again after both, narrow then wide, is still the text drawn in place.
TEST(TextesMis, CopieIdentiqueApresPagesEtGenerations) {
  Appli();
  QImage image(10, 10, QImage::Format_RGB32);
  // A budget of some forty images a generation.
  TPoliceMise police(QApplication::font(), &image, 200 * 1024);
  auto meme = [&](QPainter&) -> TPoliceMise& { return police; };
  for (int i = 0; i < 3000; ++i) {
    if (i % 25 == 0) {
      const QByteArray texte = QByteArray::number(1000000 + i / 50);
      VerifierCopies(meme, {{texte.constData(), true, i % 50 == 0 ? 9 : 80, 1},
                            {"A1034", false, 9, 1}});
    }
    police.Tuile(QStringLiteral("X%1").arg(i), Qt::red, Qt::black, true, 11 + i % 2, 1, 100);
  }
}

// Time-scale labels never run into the next one: halfway between two labelled ticks the band
// stays blank, whatever the zoom; the labels shorten (or a row is left out) instead.
TEST_F(PlanningDessin, LibellesEchelleSansChevauchement) {
  struct Cas {
    int largeur, zoom;
    bool semaine;
  };
  const Cas cas[] = {{800, 4, true}, {800, 4, false}, {1600, 4, true},
                     {800, 1, true}, {800, 16, true}, {500, 2, true}};
  p->SetPlageDebut(46389 - 5);  // around Saturday 02/01/2027, week 53
  p->SetPlageFin(46389 - 5 + 42);
  for (const Cas& c : cas) {
    p->resize(c.largeur, 300);
    p->SetZoom(c.zoom);
    p->SetInfoSemaine(c.semaine);
    const QImage img = Rendu();
    const QRgb fond = VersQColor(clBtnFace, p->palette()).rgb();
    // Long ticks stand from y 42 down; short ones start at 45.
    std::vector<int> ticks;
    for (int x = 0; x < p->width(); ++x)
      if (img.pixel(x, 43) == qRgb(0, 0, 0)) ticks.push_back(x);
    ASSERT_GE(ticks.size(), 3u) << c.largeur << " px, zoom " << c.zoom;
    int encre = 0;
    for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
      const int milieu = (ticks[i] + ticks[i + 1]) / 2;
      if (std::abs(milieu - p->PosLigneMaintenant()) <= 1) continue;
      for (int y = 1; y < 41; ++y)
        EXPECT_EQ(img.pixel(milieu, y), fond)
            << c.largeur << " px, zoom " << c.zoom << (c.semaine ? ", semaines" : "")
            << ": label across x " << milieu << " y " << y;
      for (int y = 1; y < 41; ++y) encre += img.pixel(ticks[i], y) != fond;
    }
    EXPECT_GT(encre, 0) << "the labels are still drawn";
  }
}

// The drop marker is drawn by the small repaint that moving it asks for: a blue triangle
// pointing down onto the first line at the marker's date, gone once the date is 0.
TEST_F(PlanningDessin, MarqueurDeDepot) {
  Rendu();
  const QRgb fond = VersQColor(clBtnFace, p->palette()).rgb();
  const QRgb bleu = VersQColor(clBlue).rgb();
  auto zone = [](int x) { return QRect(x - 5, 38, 11, 11); };
  auto rendreZone = [&](int x) {
    QImage img(p->size(), QImage::Format_RGB32);
    img.fill(Qt::green);
    p->render(&img, zone(x).topLeft(), QRegion(zone(x)));
    return img;
  };
  p->MarqueurDepot(46002.5);  // x 280
  QImage img = rendreZone(280);
  EXPECT_EQ(img.pixel(280, 47), bleu) << "tip";
  EXPECT_EQ(img.pixel(280, 43), bleu);
  EXPECT_EQ(img.pixel(278, 43), bleu) << "wider at the top";
  EXPECT_EQ(img.pixel(276, 40), fond) << "outside the triangle";
  EXPECT_EQ(img.pixel(284, 44), fond);
  p->MarqueurDepot(0);
  img = rendreZone(280);
  EXPECT_EQ(img.pixel(280, 43), fond) << "hidden";
  // A date outside the range draws nothing.
  p->MarqueurDepot(46100);
  img = rendreZone(280);
  EXPECT_EQ(img.pixel(280, 43), fond);
}

namespace {
// The engine links no orders: this chart links its first order to the next one.
class TPlanningLie : public TPlanning {
 public:
  TUnOF* Premier = nullptr;
  TUnOF* Second = nullptr;
  TUnOF* OFLie(TUnOF* xOF, bool bSuivant, bool) override {
    if (bSuivant && xOF == Premier) return Second;
    if (!bSuivant && xOF == Second) return Premier;
    return nullptr;
  }
};
}  // namespace

// A link runs from the end of production of the earlier order to the start of production of
// the later one at the middle of their sub-row, black with a dark green shadow one pixel down
// and right, ending in an arrowhead; it is drawn only with DessinerLiaison.
TEST_F(PlanningDessin, LiaisonEntreDeuxOF) {
  auto lie = std::make_unique<TPlanningLie>();
  TPlanningLie& q = *lie;
  q.SetPlageDebut(46000);
  q.SetPlageFin(46008);
  q.SetMaintenant(46004);
  q.SetHachure(false);
  q.AjouterLigne(1, "L1", 1, 3);
  auto creer = [&](TDateTime debut) {
    TUnOF* o = q.CreerOF();
    q.AjouterOF(o, 1);
    o->SetDebutOF(debut);
    o->SetDebutProduction(debut + 0.5);
    o->SetFinProduction(debut + 1.5);
    o->SetFinOF(debut + 2);
    return o;
  };
  q.Premier = creer(46001);  // production ends at x 280
  q.Second = creer(46004);   // production starts at x 464
  q.ListeOF().TrierLigne(1);
  q.resize(800, 300);
  q.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
  q.SetOFLiaisons(q.Premier);
  auto rendu = [&] {
    q.Repeindre();
    QImage img(q.size(), QImage::Format_RGB32);
    q.render(&img);
    return img;
  };
  const int y = 48 + static_cast<int>(q.LigneIndex(0)->Haut + 0.5 * q.HauteurRang());
  const QRgb noir = qRgb(0, 0, 0), vert = VersQColor(18432).rgb();
  QImage img = rendu();
  EXPECT_NE(img.pixel(380, y), noir) << "no link without DessinerLiaison";
  q.SetDessinerLiaison(true);
  img = rendu();
  EXPECT_EQ(img.pixel(380, y), noir) << "across";
  EXPECT_EQ(img.pixel(380, y + 1), vert) << "its shadow";
  EXPECT_EQ(img.pixel(282, y), noir) << "out of the earlier bar";
  EXPECT_EQ(img.pixel(468 - 5, y - 3), noir) << "arrowhead at the later bar";
  EXPECT_EQ(img.pixel(468 - 5, y + 3), noir);
}

// On a screen of pixel ratio 2 the images hold twice the pixels and the bar stands at twice
// its coordinates: the chart is sharp, not a blown-up copy.
TEST_F(PlanningDessin, RapportDePixels2) {
  const QImage simple = Rendu();
  QImage img(p->size() * 2, QImage::Format_RGB32);
  img.setDevicePixelRatio(2);
  p->Repeindre();
  p->render(&img);
  EXPECT_EQ(p->ImageGraphique().size(), QSize(800 - 14, 300 - 15 - 48) * 2);
  EXPECT_EQ(p->ImageGraphique().devicePixelRatio(), 2);
  for (int x : {165, 230, 300, 418})
    for (int y : {4, 50, 100, 200})
      EXPECT_EQ(img.pixelColor(2 * x, 2 * (48 + y)), simple.pixelColor(x, 48 + y))
          << x << ", " << y;
  EXPECT_EQ(img.pixelColor(2 * 230 + 1, 2 * (48 + 4) + 1), Rvb(clRed));
  // The production zone's top frame row is one logical pixel: two device rows.
  const int haut = 2 * (48 + 3);
  EXPECT_EQ(img.pixelColor(2 * 230, haut - 1), Rvb(p->CouleurPasse()));
  EXPECT_NE(img.pixelColor(2 * 230, haut), Rvb(p->CouleurPasse()));
}

namespace {
// Where two images first differ, for a readable failure.
std::string PremiereDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("first at (%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y), 8, 16)
            .arg(b.pixel(x, y), 8, 16)
            .toStdString();
  return "none";
}
}  // namespace

// A horizontal scroll moves the images already drawn and draws only what that cannot give
// (the uncovered strip, bars held at the left edge); the result is the image a whole
// repaint gives, pixel for pixel: hatching, texts with halos, the now line, bars cut by
// either edge, steps both ways, small and large, at pixel ratios 1 and 2.
TEST(DefilementHorizontal, ImageDecaleeIdentiqueAImageRedessinee) {
  Appli();
  TPlanning p;
  TOptionsJeuPlanning o;
  o.NbLignes = 6;
  o.NbOFParLigne = 30;
  o.NbOFAttente = 0;
  RemplirJeuPlanning(p, o);
  p.SetPlageDebut(o.Debut - 2);
  p.SetPlageFin(o.Debut + 60);
  p.SetZoom(8);
  p.SetAfficherCalendrier(true);
  p.SetHachure(true);
  // Late markers and closed time inside the bars are on: they move with their bars too.
  p.SetAffichageSurOFSup(aoNumeroOF);
  p.SetAffichageSurOFInf(aoRefProduit);
  p.resize(900, 400);
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  const int pas[] = {7, 50, 1, -13, 300, -50, -301, 64, 3, -1, 555};
  for (qreal dpr : {1.0, 2.0}) {
    QImage ecran(p.size() * dpr, QImage::Format_RGB32);
    ecran.setDevicePixelRatio(dpr);
    p.SetPosScrollBarHor(0);
    p.Repeindre();
    p.render(&ecran);
    for (int delta : pas) {
      const int avant = p.PosScrollBarHor();
      p.SetPosScrollBarHor(std::clamp(avant + delta, 0, p.BarreHorizontale()->Max()));
      p.render(&ecran);
      const QImage decalee = p.ImageGraphique().copy();
      const QImage entete = p.ImageEntete().copy();
      p.Repeindre();
      p.render(&ecran);
      const std::string cas = "from " + std::to_string(avant) + " by " + std::to_string(delta) +
                              ", ratio " + std::to_string(int(dpr));
      EXPECT_TRUE(decalee == p.ImageGraphique())
          << cas << ": " << PremiereDifference(decalee, p.ImageGraphique());
      EXPECT_TRUE(entete == p.ImageEntete()) << cas;
    }
  }
}

namespace {
// A chart whose page holds far more bar texts than a frame writes new, and several pages of
// lines, shown in its own window.
class TextesEntreImages : public ::testing::Test {
 protected:
  void SetUp() override {
    Appli();
    TOptionsJeuPlanning o;
    o.NbLignes = 60;
    o.NbOFParLigne = 40;
    o.NbOFAttente = 0;
    RemplirJeuPlanning(p, o);
    p.SetPlageDebut(o.Debut - 2);
    p.SetPlageFin(o.Debut + 120);
    p.SetZoom(4);
    p.SetAfficherCalendrier(true);
    p.SetHachure(true);
    p.SetAffichageSurOFSup(aoNumeroOF);
    p.SetAffichageSurOFInf(aoRefProduit);
    p.SetHauteurLigneAuto(false);
    p.SetHauteurMiniLigne(30);
    p.resize(900, 400);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ASSERT_GT(p.BarreVerticale()->Max(), 2 * p.RangsVisibles());
  }
  // Runs the event loop until nothing is left to make between frames.
  void Attendre() {
    for (int i = 0; i < 10000 && p.PreparationTextesEnCours(); ++i)
      QApplication::processEvents();
    ASSERT_FALSE(p.PreparationTextesEnCours());
    QApplication::processEvents();
  }
  // The chart image of a frame that wrote all its texts at once, and of one without texts.
  QImage ImageImmediate() {
    p.SetTextesNeufsParImage(-1);
    p.Repeindre();
    p.repaint();
    p.SetTextesNeufsParImage(32);
    return p.ImageGraphique().copy();
  }
  QImage ImageSansTextes() {
    p.SetAffichageSurOFSup(aoRien);
    p.SetAffichageSurOFInf(aoRien);
    p.repaint();
    const QImage img = p.ImageGraphique().copy();
    p.SetAffichageSurOFSup(aoNumeroOF);
    p.SetAffichageSurOFInf(aoRefProduit);
    return img;
  }
  QApplication& app = Appli();
  TPlanning p;
};
}  // namespace

// A frame meeting more new texts than it may write draws the bars and calendars, leaves
// those texts out, and the frame after they are made is the one that writes them all at
// once, pixel for pixel. No frame shows a text that is not its bar's: each pixel of the
// frame without them is the one with texts or the one without. Also when the view moved
// to another page before the texts came.
TEST_F(TextesEntreImages, ImageFinaleIdentiqueAuxTextesEcritsDEmblee) {
  struct TCas {
    int neufsParImage;
    bool defilerAvant;
  };
  for (const TCas& c : {TCas{0, false}, TCas{5, false}, TCas{32, false}, TCas{0, true}}) {
    const std::string cas = "new texts per frame " + std::to_string(c.neufsParImage) +
                            (c.defilerAvant ? ", scrolled before" : "");
    p.BarreVerticale()->SetPosition(c.defilerAvant ? p.RangsVisibles() : 0);
    const QImage avec = ImageImmediate();
    const QImage sans = ImageSansTextes();
    p.BarreVerticale()->SetPosition(0);
    Attendre();
    p.OublierTextes();
    p.SetTextesNeufsParImage(c.neufsParImage);
    p.Repeindre();
    p.repaint();
    if (c.defilerAvant) {
      // The texts of the first page are not made yet when the view leaves it.
      ASSERT_TRUE(p.PreparationTextesEnCours()) << cas;
      p.BarreVerticale()->SetPosition(p.RangsVisibles());
      p.repaint();
    }
    const QImage premiere = p.ImageGraphique().copy();
    EXPECT_FALSE(premiere == avec) << cas << ": every text written in the first frame";
    ASSERT_EQ(premiere.size(), avec.size());
    int etrangers = 0;
    for (int y = 0; y < premiere.height(); ++y)
      for (int x = 0; x < premiere.width(); ++x) {
        const QRgb px = premiere.pixel(x, y);
        etrangers += px != avec.pixel(x, y) && px != sans.pixel(x, y);
      }
    EXPECT_EQ(etrangers, 0) << cas;
    Attendre();
    EXPECT_TRUE(p.ImageGraphique() == avec)
        << cas << ": " << PremiereDifference(p.ImageGraphique(), avec);
  }
}

// A capture of the chart is all its reader gets: it never waits for its texts.
TEST_F(TextesEntreImages, RenduAilleursToujoursComplet) {
  const QImage avec = ImageImmediate();
  p.OublierTextes();
  p.SetTextesNeufsParImage(0);
  QImage img(p.size(), QImage::Format_RGB32);
  p.Repeindre();
  p.render(&img);
  EXPECT_TRUE(p.ImageGraphique() == avec) << PremiereDifference(p.ImageGraphique(), avec);
}

// Once a page is shown, the texts of the pages above and below it are made between frames:
// scrolling to either makes no text image, and shows them all in its first frame.
TEST_F(TextesEntreImages, PagesVoisinesPreteesAvantDYAller) {
  const int page = p.RangsVisibles();
  p.BarreVerticale()->SetPosition(page);
  Attendre();
  // Without the steps between frames the next page would make its texts.
  p.OublierTextes();
  p.SetTextesNeufsParImage(-1);
  p.Repeindre();
  p.repaint();
  qint64 avant = p.ManquesTextes();
  p.BarreVerticale()->SetPosition(2 * page);
  p.repaint();
  EXPECT_GT(p.ManquesTextes(), avant) << "the next page was met before";
  p.BarreVerticale()->SetPosition(page);
  p.OublierTextes();
  p.SetTextesNeufsParImage(32);
  p.repaint();
  Attendre();
  for (int position : {2 * page, 0}) {
    p.BarreVerticale()->SetPosition(page);
    p.repaint();
    Attendre();
    avant = p.ManquesTextes();
    p.BarreVerticale()->SetPosition(position);
    p.repaint();
    EXPECT_EQ(p.ManquesTextes(), avant) << "page at " << position;
  }
}

// A zoom or a new period moves every bar: the neighbours' texts being made for the old
// view stop, and the new view's neighbours are made after its first frame.
TEST_F(TextesEntreImages, ZoomOuPeriodeArreteLaPreparation) {
  const TDateTime debut = p.PlageDebut(), fin = p.PlageFin();
  const std::vector<std::pair<std::string, std::function<void()>>> changements = {
      {"zoom", [&] { p.SetZoom(8); }},
      {"period start", [&] { p.SetPlageDebut(debut + 3); }},
      {"period end", [&] { p.SetPlageFin(fin + 5); }},
  };
  for (const auto& [nom, changer] : changements) {
    p.SetZoom(4);
    p.SetPlageDebut(debut);
    p.SetPlageFin(fin);
    p.BarreVerticale()->SetPosition(0);
    p.repaint();
    Attendre();
    p.OublierTextes();
    p.Repeindre();
    p.repaint();
    Attendre();
    // The view moved by a page: its neighbours are being made.
    p.BarreVerticale()->SetPosition(p.RangsVisibles());
    p.repaint();
    ASSERT_TRUE(p.PreparationTextesEnCours()) << nom;
    changer();
    EXPECT_FALSE(p.PreparationTextesEnCours()) << nom;
    p.repaint();
    Attendre();
    const qint64 avant = p.ManquesTextes();
    p.BarreVerticale()->SetPosition(2 * p.RangsVisibles());
    p.repaint();
    EXPECT_EQ(p.ManquesTextes(), avant) << nom << ": the new view's next page";
  }
}
