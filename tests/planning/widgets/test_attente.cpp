// The waiting list: its grid of cells and scroll range, the cells' painting read back from
// the rendered image, the hit test, and the mouse (refusals, drags to and from the chart).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "base/datetime.h"
#include "base/reponseurscripte.h"
#include "base/widgets/couleurs.h"
#include "planning/widgets/attente.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"

// Lets googletest print a QString in failure messages, such as the message lists compared below,
// as quoted UTF-8 text. It is declared at global scope and not in the anonymous namespace, so
// argument-dependent lookup finds it next to QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// QApplication keeps a reference to argc and to the argv array, so both have static lifetime
// rather than being locals of Application().
int argc = 1;
char nomProgramme[] = "test_attente";
char* argv[] = {nomProgramme, nullptr};
QApplication& Application() {
  // Created on the first call and never deleted, so one application serves every fixture and test
  // of the run.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

constexpr TColor kRouge = 0x0000FF;   // TColor: red in the low byte
constexpr TColor kBleu = 0xFF0000;
constexpr TColor kVert = 0x00FF00;
// Grey frame drawn around each default cell, checked at the cell edges in CelluleAuxCouleursDeLOF.
constexpr TColor kCadreCellule = 0x808080;

// Swaps the bytes of a TColor into a QRgb and drops alpha. For example kRouge 0x0000FF gives
// qRgb(0xFF, 0, 0), which is 0xFF0000 once masked.
QRgb Rgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; }
// Masking off alpha lets pixels of any image format compare equal to Rgb() values.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// Grabs the widget afresh on each call, so the pixel reflects the latest repaint.
QRgb Pixel(QWidget& w, int x, int y) { return Pixel(w.grab().toImage(), x, y); }
// The list's background at creation (clWindow from its palette).
QRgb Fond(const TAttente& a) { return VersQColor(clWindow, a.palette()).rgb() & 0xFFFFFF; }

// Fixture with a planning of one line whose calendar is set for all seven days, and a 120 x 48
// list attached to it.
class AttenteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed current time keeps every date derived from Maintenant() the same on every run.
    p.SetMaintenant(DateHeure::EncodeDate(2027, 1, 4));
    p.AjouterLigne(1, QStringLiteral("Ligne 1"), 1.0, 2);
    for (int jour = 1; jour <= 7; ++jour)  // works around the clock
      p.AjouterCalendrier(1, jour, 0, 100, clWhite, 0, 1);
    // With the default 24 x 24 cells this gives (120 - 14) div 24 = 4 columns and 48 div 24 = 2
    // rows, so 8 cells are visible.
    a.resize(120, 48);
    a.SetPlanning(&p);
  }

  // Waiting orders named "A00", "A01"... so that the default sort keeps them in this order.
  std::vector<TUnOF*> Remplir(int n) {
    std::vector<TUnOF*> ofs;
    for (int i = 0; i < n; ++i) {
      TUnOF* of = p.CreerOF();
      of->CleOF = 100 + i;
      // Zero-padding to two digits keeps the textual sort equal to creation order up to 100
      // orders; for example "A09" sorts before "A10".
      of->NumeroOF = QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
      of->SetQuantite(2);
      of->Couleur1 = kRouge;
      of->Couleur2 = kBleu;
      // Line code -1 puts the order in the waiting list, which the attached widget shows at once.
      p.AjouterOF(of, -1);
      ofs.push_back(of);
    }
    return ofs;
  }

  QApplication& app = Application();  // before any widget
  // Declared after app so the application exists first; members are destroyed in reverse order, so
  // a goes before p.
  TPlanning p;
  TAttente a;
};

TEST_F(AttenteTest, AttacherRelieLesDeuxControles) {
  EXPECT_EQ(p.Attente(), &a);
  {
    TAttente b;
    b.SetPlanning(&p);
    EXPECT_EQ(p.Attente(), &b);
    // Attaching a second list detaches the first on both sides.
    EXPECT_EQ(a.Planning(), nullptr);
  }
  EXPECT_EQ(p.Attente(), nullptr);  // the list went away: the planning forgets it

  // Allocated on the heap so the planning can be destroyed while the list still lives; the list
  // must then drop its pointer.
  auto* planning = new TPlanning;
  a.SetPlanning(planning);
  delete planning;
  EXPECT_EQ(a.Planning(), nullptr);
}

// Columns = (client width + border - 14) div cell width; rows = client height div cell
// height; Max = (n - rows x columns - 1) div columns + 1 when the orders do not fit.
struct CasDefilement {
  const char* nom;
  int nbOF, largeur, hauteur;
  TBorderStyle bordure;
  int largeurOF, hauteurOF;
  // Expected column count and scroll maximum.
  int colonnes, max;
};

// Reuses AttenteTest's SetUp, so each case starts from a list already attached to a one-line
// planning.
class DefilementTest : public AttenteTest, public ::testing::WithParamInterface<CasDefilement> {};

TEST_P(DefilementTest, ColonnesEtMax) {
  const CasDefilement& c = GetParam();
  // Border and cell size are set before the resize and the filling, so the final geometry and
  // count drive the range.
  a.SetBordure(c.bordure);
  a.SetLargeurOF(c.largeurOF);
  a.SetHauteurOF(c.hauteurOF);
  a.resize(c.largeur, c.hauteur);
  Remplir(c.nbOF);
  EXPECT_EQ(a.NbColonnes(), c.colonnes);
  EXPECT_EQ(a.BarreDefilement()->Max(), c.max);
  EXPECT_EQ(a.BarreDefilement()->isEnabled(), c.max > 0);
  a.grab();  // paints without trouble, whatever the size
}

// Worked cases: ten orders in 4 x 2 give Max = (10 - 8 - 1) div 4 + 1 = 1, and thirteen give 2.
// With 30 x 20 cells, (120 - 14) div 30 = 3 columns and 2 rows give (10 - 6 - 1) div 3 + 1 = 2.
// With one pixel, (1 - 14) div 24 gives 0 columns and the expected Max is 0.
INSTANTIATE_TEST_SUITE_P(
    Attente, DefilementTest,
    ::testing::Values(
        CasDefilement{"DixOFDans120x48", 10, 120, 48, bsNone, 24, 24, 4, 1},
        CasDefilement{"HuitOFRemplissentJuste", 8, 120, 48, bsNone, 24, 24, 4, 0},
        CasDefilement{"NeufOF", 9, 120, 48, bsNone, 24, 24, 4, 1},
        CasDefilement{"TreizeOFDemandentDeuxRangs", 13, 120, 48, bsNone, 24, 24, 4, 2},
        CasDefilement{"AucunOF", 0, 120, 48, bsNone, 24, 24, 4, 0},
        CasDefilement{"BordureSimple", 10, 122, 50, bsSingle, 24, 24, 4, 1},
        CasDefilement{"CellulesDe30x20", 10, 120, 48, bsNone, 30, 20, 3, 2},
        CasDefilement{"UnPixel", 10, 1, 1, bsNone, 24, 24, 0, 0},
        CasDefilement{"TresLarge", 10, 4000, 48, bsNone, 24, 24, 166, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(AttenteTest, SansPlanningLeMaxEstNulEtLeTexteEstEcrit) {
  Remplir(10);
  // Never attached to a planning, unlike the fixture's list.
  TAttente seule;
  seule.resize(120, 48);
  EXPECT_EQ(seule.BarreDefilement()->Max(), 0);
  EXPECT_EQ(seule.OFSousSouris(5, 5), nullptr);
  const QImage img = seule.grab().toImage();
  int sombres = 0;  // the text "Pas de planning/liste of" from (3, 3)
  for (int y = 3; y < 20; ++y)
    for (int x = 3; x < 60; ++x) sombres += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(sombres, 20);

  // Read afterwards for the beeps and messages the click produced: one beep and no message.
  TReponseurScripte reponseur;
  seule.show();
  QTest::mouseClick(&seule, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(reponseur.NbBips(), 1);
  EXPECT_TRUE(reponseur.Messages().isEmpty());
}

TEST_F(AttenteTest, LeMaxSuitLaZoneDAttente) {
  // Eight orders exactly fill the 4 x 2 grid, so no scrolling is needed.
  std::vector<TUnOF*> ofs = Remplir(8);
  EXPECT_EQ(a.BarreDefilement()->Max(), 0);
  int nbPlanif = 0;
  a.OnPlanif = [&](TAttente*) { ++nbPlanif; };
  Remplir(1);
  EXPECT_EQ(a.BarreDefilement()->Max(), 1);
  // Placing an order on a line takes it out of the list: the range follows at once.
  p.PlanifierOF(ofs[0], 1, p.Maintenant());
  EXPECT_EQ(a.NbOFAttente(), 8);
  EXPECT_EQ(a.BarreDefilement()->Max(), 0);
  EXPECT_EQ(nbPlanif, 1);
  // Line -1 with date 0 sends the order back to the waiting list: nine orders again give Max 1,
  // and a second notification.
  p.PlanifierOF(ofs[0], -1, 0);
  EXPECT_EQ(a.BarreDefilement()->Max(), 1);
  EXPECT_EQ(nbPlanif, 2);
}

TEST_F(AttenteTest, UnePositionAuDelaDuNouveauMaxEstRamenee) {
  // Thirteen orders give Max 2. Once one is placed, twelve give (12 - 8 - 1) div 4 + 1 = 1, so
  // position 2 must be clamped to 1.
  std::vector<TUnOF*> ofs = Remplir(13);
  a.BarreDefilement()->SetPosition(2);
  ASSERT_EQ(a.BarreDefilement()->Position(), 2);
  p.PlanifierOF(ofs[12], 1, p.Maintenant());
  EXPECT_EQ(a.BarreDefilement()->Max(), 1);
  EXPECT_EQ(a.BarreDefilement()->Position(), 1);
}

struct CasSouris {
  int position, x, y;
  int index;  // -1: no order
};

// The index is position x columns + (y div 24) x columns + x div 24. For example {1, 24, 24} gives
// 4 + 4 + 1 = 9, and {1, 48, 24} gives 10, past the ten orders. An x of 96 or more falls in a
// fifth column that does not exist.
TEST_F(AttenteTest, OFSousSouris) {
  std::vector<TUnOF*> ofs = Remplir(10);
  const CasSouris cas[] = {
      {0, 0, 0, 0},   {0, 23, 23, 0}, {0, 24, 0, 1},  {0, 95, 0, 3},  {0, 0, 24, 4},
      {0, 95, 47, 7}, {0, 96, 0, -1},  // right of the last full column
      {0, 105, 30, -1}, {1, 0, 0, 4}, {1, 24, 24, 9}, {1, 48, 24, -1},  // past the list
  };
  for (const CasSouris& c : cas) {
    a.BarreDefilement()->SetPosition(c.position);
    TUnOF* attendu = c.index < 0 ? nullptr : ofs[c.index];
    EXPECT_EQ(a.OFSousSouris(c.x, c.y), attendu)
        << "position " << c.position << " point (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(AttenteTest, PositionOFEtOFSousSourisSeCorrespondent) {
  std::vector<TUnOF*> ofs = Remplir(13);
  for (int position = 0; position <= 2; ++position) {
    a.BarreDefilement()->SetPosition(position);
    // At a given position the first visible order is position x 4, and at most 8 are visible.
    for (int i = position * 4; i < position * 4 + 8 && i < 13; ++i) {
      int x, y;
      a.PositionOF(ofs[i], x, y);
      // Adding 12 to each coordinate aims at the centre of the 24 x 24 cell whose top-left
      // PositionOF returns.
      EXPECT_EQ(a.OFSousSouris(x + 12, y + 12), ofs[i]) << "OF " << i << " position " << position;
    }
  }
  int x = -1, y = -1;
  a.PositionOF(nullptr, x, y);
  EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
  p.PlanifierOF(ofs[5], 1, p.Maintenant());
  a.PositionOF(ofs[5], x, y);
  EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

TEST_F(AttenteTest, CelluleAuxCouleursDeLOF) {
  std::vector<TUnOF*> ofs = Remplir(2);
  ofs[1]->Couleur1 = kVert;
  const QImage img = a.grab().toImage();
  // Couleur1 fills rows 1 to 11 and Couleur2 starts at 24 div 2 = 12; row 0 and row 23 are the
  // frame.
  EXPECT_EQ(Pixel(img, 5, 3), Rgb(kRouge));     // upper half
  EXPECT_EQ(Pixel(img, 5, 11), Rgb(kRouge));
  EXPECT_EQ(Pixel(img, 5, 12), Rgb(kBleu));     // the lower half starts at H div 2
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(kCadreCellule));
  EXPECT_EQ(Pixel(img, 23, 5), Rgb(kCadreCellule));
  EXPECT_EQ(Pixel(img, 5, 23), Rgb(kCadreCellule));
  EXPECT_EQ(Pixel(img, 24, 0), Rgb(kCadreCellule));  // the next cell's frame
  EXPECT_EQ(Pixel(img, 30, 3), Rgb(kVert));
  // Column 2 is empty with only two orders, so the list background shows there.
  EXPECT_EQ(Pixel(img, 60, 5), Fond(a));
  // The scroll bar keeps its place at the right edge.
  EXPECT_EQ(a.BarreDefilement()->geometry(), QRect(106, 0, 14, 48));
}

TEST_F(AttenteTest, UneRechercheGriseLesAutresOF) {
  std::vector<TUnOF*> ofs = Remplir(2);
  // Only "A01" matches, so order A00 is drawn grey in both halves while A01 keeps its colours.
  p.Rechercher(crNumeroOF, QStringLiteral("A01"));
  QImage img = a.grab().toImage();
  EXPECT_EQ(Pixel(img, 5, 3), Rgb(p.CouleurGrise()));
  EXPECT_EQ(Pixel(img, 5, 20), Rgb(p.CouleurGrise()));
  EXPECT_EQ(Pixel(img, 30, 3), Rgb(kRouge));
  p.SetGriserAutresOF(false);
  img = a.grab().toImage();
  // With greying off, the non-matching cell shows the list background at that point while the
  // match stays red.
  EXPECT_EQ(Pixel(img, 5, 3), Fond(a));
  EXPECT_EQ(Pixel(img, 30, 3), Rgb(kRouge));
}

// A template of 4 x 2 pixels: the four template colours, then a colour of its own that
// must stay, and three white ones.
QImage Modele(QImage::Format format) {
  // Built in RGB32 and converted at the end, so only the requested format differs between callers.
  QImage m(4, 2, QImage::Format_RGB32);
  // Rgb converts these TColor values the same way as the orders' colours, so the list can
  // recognise them in the template.
  m.setPixel(0, 0, Rgb(16777215));  // Couleur0
  m.setPixel(1, 0, Rgb(8421504));   // Couleur1
  m.setPixel(2, 0, Rgb(0));         // Couleur2
  m.setPixel(3, 0, Rgb(0x00FFFF));  // CouleurCadre, as set by the test
  m.setPixel(0, 1, qRgb(0x12, 0x34, 0x56));
  for (int x = 1; x < 4; ++x) m.setPixel(x, 1, Rgb(16777215));
  return m.convertToFormat(format);
}

// The template sets the cell size to 4 x 2, so order A00 occupies x 0 to 3 and A01 x 4 to 7 on the
// first row.
TEST_F(AttenteTest, ModeleRecoloreParOF) {
  std::vector<TUnOF*> ofs = Remplir(3);
  ofs[0]->SetCouleurCadreOF(kVert);
  // Matches the template's pixel (3, 0), marking it as the frame pixel to recolour.
  a.SetCouleurCadre(0x00FFFF);
  // Replaces the template's Couleur0 pixels, which serve as the cell background.
  a.SetColor(0x204060);
  a.SetDessinOF(Modele(QImage::Format_RGB888));
  EXPECT_EQ(a.LargeurOF(), 4);
  EXPECT_EQ(a.HauteurOF(), 2);
  // A00 matches, so A01 and A02 are drawn greyed.
  p.Rechercher(crNumeroOF, QStringLiteral("A00"));

  const QImage img = a.grab().toImage();
  // The matching order: background, its two colours, its frame colour.
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(0x204060));
  EXPECT_EQ(Pixel(img, 1, 0), Rgb(kRouge));
  EXPECT_EQ(Pixel(img, 2, 0), Rgb(kBleu));
  EXPECT_EQ(Pixel(img, 3, 0), Rgb(kVert));
  EXPECT_EQ(Pixel(img, 0, 1), qRgb(0x12, 0x34, 0x56) & 0xFFFFFF);
  // A greyed one: both colours grey, the frame pixel kept.
  EXPECT_EQ(Pixel(img, 4, 0), Rgb(0x204060));
  EXPECT_EQ(Pixel(img, 5, 0), Rgb(p.CouleurGrise()));
  EXPECT_EQ(Pixel(img, 6, 0), Rgb(p.CouleurGrise()));
  EXPECT_EQ(Pixel(img, 7, 0), Rgb(0x00FFFF));

  // An order without frame colour keeps the template's frame pixels.
  p.Rechercher(crAucun, QString());
  // With no search, A01 is drawn normally. Having no frame colour of its own, its pixel at x 7
  // stays the template's value.
  EXPECT_EQ(Pixel(a, 7, 0), Rgb(0x00FFFF));

  // A template with transparency is not a 24-bit one: nothing is drawn.
  a.SetDessinOF(Modele(QImage::Format_ARGB32));
  EXPECT_EQ(Pixel(a, 1, 0), Rgb(0x204060));
}

TEST_F(AttenteTest, OnDessinOFDonneLeModeleDUnOF) {
  std::vector<TUnOF*> ofs = Remplir(2);
  // The default fast scaling repeats each template pixel 6 times across and 12 times down.
  // Template column 1 therefore covers cell x 6 to 11.
  const QImage modele = Modele(QImage::Format_RGB32).scaled(24, 24);
  // Setting img to a template draws that order from it; leaving it null draws the order from its
  // own two colours.
  a.OnDessinOF = [&](TAttente*, TUnOF* of, const QImage*& img) {
    if (of == ofs[1]) img = &modele;
  };
  const QImage img = a.grab().toImage();
  EXPECT_EQ(Pixel(img, 5, 3), Rgb(kRouge));  // drawn from its colours: upper half
  EXPECT_EQ(Pixel(img, 24 + 6, 0), Rgb(kRouge));  // the template's Couleur1 column
}

TEST_F(AttenteTest, LeTriDeLaZoneDAttenteSeVoit) {
  std::vector<TUnOF*> ofs = Remplir(3);
  // The quantities 9, 2 and 1 sort by quantity into A02, A01, A00. So x 53, column 53 div 24 = 2,
  // holds A00, painted green.
  ofs[0]->SetQuantite(9);
  ofs[0]->Couleur1 = kVert;
  ofs[2]->SetQuantite(1);
  p.SetTriAttente(2);  // by quantity
  EXPECT_EQ(a.OFSousSouris(5, 5), ofs[2]);
  EXPECT_EQ(a.OFSousSouris(53, 5), ofs[0]);
  EXPECT_EQ(Pixel(a, 53, 3), Rgb(kVert));
}

// Counts the paints a widget receives.
struct CompteurPeintures : QObject {
  int n = 0;
  // Returning false lets each event reach the widget, so painting still happens while it is
  // counted.
  bool eventFilter(QObject*, QEvent* e) override {
    n += e->type() == QEvent::Paint;
    return false;
  }
};

TEST_F(AttenteTest, UnChangementDeTriRepeintLaListeAffichee) {
  Remplir(3);
  a.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
  // Drains the paints of the first show before the filter goes in, so only repaints caused by the
  // sort are counted.
  QApplication::processEvents();
  CompteurPeintures compteur;
  a.installEventFilter(&compteur);
  p.SetTriAttente(2);
  QApplication::processEvents();
  EXPECT_GT(compteur.n, 0);
}

TEST_F(AttenteTest, AllerSurRechercheMontreLeRangDuPremierOFTrouve) {
  std::vector<TUnOF*> ofs = Remplir(20);
  // Twenty orders give (20 - 8 - 1) div 4 + 1 = 3.
  ASSERT_EQ(a.BarreDefilement()->Max(), 3);
  // A13 is in row 13 div 4 = 3, so the list scrolls to 3. At (24, 0), column 1 then holds order 3
  // x 4 + 1 = 13.
  p.Rechercher(crNumeroOF, QStringLiteral("A13"));
  a.AllerSurRecherche();
  EXPECT_EQ(a.BarreDefilement()->Position(), 3);
  EXPECT_EQ(a.OFSousSouris(24, 0), ofs[13]);
  p.Rechercher(crNumeroOF, QStringLiteral("A05"));
  a.AllerSurRecherche();
  EXPECT_EQ(a.BarreDefilement()->Position(), 1);
  p.Rechercher(crAucun, QString());
  a.AllerSurRecherche();  // no criterion: stays
  EXPECT_EQ(a.BarreDefilement()->Position(), 1);
}

TEST_F(AttenteTest, UnOFNonValideNeSortPasDeLaListe) {
  std::vector<TUnOF*> ofs = Remplir(2);
  ofs[1]->Valide = false;
  TReponseurScripte reponseur;
  a.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
  // Presses on the second cell, which holds the invalid order, then moves far enough to try a
  // drag.
  QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(30, 10));
  QTest::mouseMove(&a, QPoint(40, 14));
  QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(40, 14));
  EXPECT_EQ(reponseur.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QString::fromUtf8("Plannification interdite : cet OF n'est pas validé")});
  EXPECT_EQ(reponseur.NbBips(), 1);
  EXPECT_EQ(ofs[1]->CodeLigne, -1);
  // The shared mouse state must be back at rest, with no pointed order and no drag left open.
  EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
  EXPECT_EQ(Souris().Image->OFPointe(), nullptr);
  EXPECT_FALSE(Souris().Image->GlisserEnCours());
}

TEST_F(AttenteTest, UnPlanningEnLectureSeuleRefuseLeGlisser) {
  Remplir(1);
  p.SetLectureSeule(true);
  TReponseurScripte reponseur;
  a.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
  QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(&a, QPoint(9, 9));
  QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(9, 9));
  EXPECT_EQ(reponseur.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QStringLiteral("Plannification interdite : en lecture seule")});
  EXPECT_EQ(reponseur.NbBips(), 1);
}

TEST_F(AttenteTest, UnClicHorsDesCellulesBipe) {
  Remplir(1);
  TReponseurScripte reponseur;
  a.show();
  // Point (60, 30) is column 2, row 1, index 6, past the single order, so it hits no cell.
  QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(reponseur.NbBips(), 1);
  EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
}

TEST_F(AttenteTest, ClicDroitEtDoubleClic) {
  std::vector<TUnOF*> ofs = Remplir(2);
  TUnOF* droit = nullptr;
  QPoint point;
  TUnOF* double_ = nullptr;
  a.OnClickDroit = [&](TAttente*, int X, int Y, TUnOF* of) { droit = of, point = QPoint(X, Y); };
  a.OnDblClickOF = [&](TAttente*, TUnOF* of) { double_ = of; };
  a.show();
  // The right click reports both the order under the cursor and the click point in list
  // coordinates.
  QTest::mouseClick(&a, Qt::RightButton, {}, QPoint(30, 5));
  EXPECT_EQ(droit, ofs[1]);
  EXPECT_EQ(point, QPoint(30, 5));
  QTest::mouseDClick(&a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(double_, ofs[0]);
}


// ---- Drags between the list and the chart, with real mouse events -------------------------

// A chart of one line working around the clock, Monday to Saturday over its time area, with
// its waiting list below it in one window.
class GlisserTest : public ::testing::Test {
 protected:
  // An 800 x 360 window: the planning takes the top 300 pixels and the list the 60 below them.
  void SetUp() override {
    fenetre.resize(800, 360);
    p->setGeometry(0, 0, 800, 300);
    a->setGeometry(0, 300, 800, 60);
    a->SetPlanning(p);
    // Now is set a week before the visible range that starts on that Monday.
    p->SetMaintenant(Lundi() - 7);
    p->AjouterLigne(1, QStringLiteral("Ligne 1"), 1.0, 2);
    for (int jour = 1; jour <= 7; ++jour) p->AjouterCalendrier(1, jour, 0, 100, clWhite, 0, 1);
    p->SetPlageDebut(Lundi());
    p->SetPlageFin(Lundi() + 5);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QTest::mouseMove(&fenetre, {1, 1});
  }
  // Every drag test must leave the shared mouse state at rest, whatever its asserts found.
  void TearDown() override {
    EXPECT_EQ(Souris().Etat, TEtatSouris::Repos);
    EXPECT_FALSE(Souris().Image->GlisserEnCours());
  }

  static TDateTime Lundi() { return DateHeure::EncodeDate(2027, 1, 4); }
  TUnOF* NouvelOF(int cle, int heures) {
    TUnOF* of = p->CreerOF();
    of->CleOF = cle;
    of->NumeroOF = QStringLiteral("OF%1").arg(cle);
    of->SetQuantite(heures);
    return of;
  }
  // A point of the chart in the list's coordinates (the list holds the mouse after a press).
  QPoint DepuisListe(QPoint ptPlanning) const { return a->mapFrom(&fenetre, p->mapTo(&fenetre, ptPlanning)); }
  // Inverse of DepuisListe, for a point of the list seen from the planning that holds the mouse.
  QPoint DepuisPlanning(QPoint ptListe) const { return p->mapFrom(&fenetre, a->mapTo(&fenetre, ptListe)); }
  QPoint PointLigne(TDateTime dt) const {
    return {p->DateToX(dt), PlanningDim::HauteurEntete + int(p->Ligne(1)->Haut + p->HauteurRang() / 2)};
  }

  QApplication& app = Application();
  QWidget fenetre;
  // Children of the window, so Qt deletes them with it; the fixture's planning can be replaced as
  // in LaListeRefuseCeQueLePlanningGarde.
  TPlanning* p = new TPlanning(&fenetre);
  TAttente* a = new TAttente(&fenetre);
};

TEST_F(GlisserTest, DeLaListeSurUneLigneEnUnGroupeAnnulable) {
  TUnOF* of = NouvelOF(1, 2);
  p->AjouterOF(of, -1);
  ASSERT_EQ(a->OFSousSouris(5, 5), of);
  const QPoint vers = PointLigne(Lundi() + 1 + 10 * DateHeure::UneHeure);
  // The expected start is read back from the drop's x, so the pixel rounding of the date is the
  // same as the planning's.
  const TDateTime dtDepot = p->XToDate(vers.x());

  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Souris().Etat, TEtatSouris::Appuye);
  // Moving 4 pixels after the press turns the press into a drag.
  QTest::mouseMove(a, QPoint(9, 9));
  EXPECT_TRUE(Souris().Image->GlisserEnCours());
  EXPECT_EQ(Souris().Image->parentWidget(), a);  // a cell over its own list
  EXPECT_EQ(Souris().Image->Mode, TModeImage::SurAttente);
  EXPECT_EQ(Souris().Image->size(), QSize(24, 24));
  QTest::mouseMove(a, DepuisListe(vers + QPoint(0, -30)));
  QTest::mouseMove(a, DepuisListe(vers));
  EXPECT_EQ(Souris().Image->parentWidget(), p);
  EXPECT_EQ(Souris().Image->Mode, TModeImage::SurPlanning);
  EXPECT_TRUE(Souris().Image->isVisible());
  // Sent to the list, which holds the mouse since the press, at the point over the chart.
  QTest::mouseRelease(a, Qt::LeftButton, {}, DepuisListe(vers));

  EXPECT_EQ(of->CodeLigne, 1);
  EXPECT_NEAR(of->DebutOF(), dtDepot, 1e-6);
  EXPECT_NEAR(of->FinOF(), dtDepot + 2 * DateHeure::UneHeure, 1e-6);
  EXPECT_EQ(a->NbOFAttente(), 0);
  EXPECT_EQ(a->OFSousSouris(5, 5), nullptr);
  // One undo must restore the whole drag: the order returns to the list and nothing else remains
  // to undo.
  ASSERT_TRUE(p->PeutAnnuler());
  TReponseurScripte reponseur;
  reponseur.RepondreOui();  // "Annuler les dernières modifications ?"
  EXPECT_TRUE(p->AnnulerDerniereModif());
  EXPECT_EQ(of->CodeLigne, -1);
  EXPECT_FALSE(p->PeutAnnuler());  // one group for the whole drag
  EXPECT_EQ(a->OFSousSouris(5, 5), of);
}

TEST_F(GlisserTest, DUneLigneVersLaListe) {
  TUnOF* of = NouvelOF(1, 4);
  of->EtatOF = eoPlannifie;
  of->SetDebutOF(Lundi() + 8 * DateHeure::UneHeure);
  p->AjouterOF(of, 1);
  p->AjouterOF(NouvelOF(2, 1), -1);
  int nbPlanif = 0;
  a->OnPlanif = [&](TAttente*) { ++nbPlanif; };
  // Presses at 10:00, inside the order that runs from 08:00 to 12:00.
  const QPoint de = PointLigne(Lundi() + 10 * DateHeure::UneHeure);
  const QPoint vers = DepuisPlanning(QPoint(40, 10));

  QTest::mousePress(p, Qt::LeftButton, {}, de);
  QTest::mouseMove(p, de + QPoint(5, 0));
  ASSERT_TRUE(Souris().Image->GlisserEnCours());
  QTest::mouseMove(p, vers);
  TOFAffichage* image = Souris().Image;
  EXPECT_EQ(image->parentWidget(), a);
  EXPECT_EQ(image->Mode, TModeImage::SurAttente);
  // The image sits 2 pixels up and left of the cursor at (40, 10) in the list.
  EXPECT_EQ(image->pos(), QPoint(38, 8));
  EXPECT_TRUE(image->isVisible());
  QTest::mouseRelease(p, Qt::LeftButton, {}, vers);

  EXPECT_EQ(of->CodeLigne, -1);
  // Dates reset to 0 once the order is back in the waiting list.
  EXPECT_EQ(of->DebutOF(), 0);
  EXPECT_EQ(of->FinOF(), 0);
  EXPECT_EQ(a->NbOFAttente(), 2);
  EXPECT_EQ(nbPlanif, 1);
  EXPECT_EQ(a->OFSousSouris(5, 5), of);  // "OF1" sorts before "OF2"
}

// A planning that keeps its orders on their lines.
class TPlanningSansRetour : public TPlanning {
 public:
  using TPlanning::TPlanning;
  // Refuses every order, so nothing can leave its line for the list.
  bool PeutDeplanifier(TUnOF*) override { return false; }
};

TEST_F(GlisserTest, LaListeRefuseCeQueLePlanningGarde) {
  auto* garde = new TPlanningSansRetour(&fenetre);
  garde->setGeometry(p->geometry());
  // Deleting the fixture's planning clears the list's pointer, which SetPlanning then sets to the
  // replacement.
  delete p;
  p = garde;
  a->SetPlanning(p);
  p->AjouterLigne(1, QStringLiteral("Ligne 1"), 1.0, 2);
  for (int jour = 1; jour <= 7; ++jour) p->AjouterCalendrier(1, jour, 0, 100, clWhite, 0, 1);
  p->SetPlageDebut(Lundi());
  p->SetPlageFin(Lundi() + 5);
  // A child added after its window was shown stays hidden until shown explicitly.
  p->show();
  TUnOF* of = NouvelOF(1, 4);
  of->EtatOF = eoPlannifie;
  of->SetDebutOF(Lundi() + 8 * DateHeure::UneHeure);
  p->AjouterOF(of, 1);
  const TDateTime debut = of->DebutOF();
  const QPoint de = PointLigne(Lundi() + 10 * DateHeure::UneHeure);
  const QPoint vers = DepuisPlanning(QPoint(40, 10));

  QTest::mousePress(p, Qt::LeftButton, {}, de);
  QTest::mouseMove(p, de + QPoint(5, 0));
  QTest::mouseMove(p, vers);
  // Over a list that refuses the order, the dragged image is hidden.
  EXPECT_FALSE(Souris().Image->isVisible());
  QTest::mouseRelease(p, Qt::LeftButton, {}, vers);
  EXPECT_EQ(of->CodeLigne, 1);
  // The refused drop leaves the order on its line with its start unchanged.
  EXPECT_EQ(of->DebutOF(), debut);
}

}  // namespace
