// The week view: the bands, colours and markers checked on the rendered picture, first drawn
// from shifts given directly, then read from a real database through the window, driven with
// the mouse.

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ecranstest.h"
#include "base/widgets/couleurs.h"
#include "forms/fenetres.h"
#include "screens/formvisucalendrier.h"

namespace {

using DateHeure::EncodeDate;
using DateHeure::EncodeDateHeure;
using DateHeure::EncodeTime;

// The drawing area as the window has it: 673 x 369, so rows of 46 pixels and hours of 24.
constexpr int L = TFormVisuCalendrier::LargeurDessin;
constexpr int H = TFormVisuCalendrier::HauteurDessin;
constexpr int h = 46;

// Sunday 8 March 2026 starts the week of every fixture.
TDateTime Dimanche() { return EncodeDate(2026, 3, 8); }
TDateTime Jour(int iJour, int iHeure, int iMinute = 0) {  // iJour: 1 = Sunday
  return Dimanche() + (iJour - 1) + EncodeTime(iHeure, iMinute);
}

// Three teams of eight hours round the clock, every day of the week.
QList<TPlageEquipe> TroisHuit() {
  QList<TPlageEquipe> plages;
  for (int j = 1; j <= 7; ++j)
    for (int e = 0; e < 3; ++e)
      plages.append({Jour(j, 8 * e), Jour(j, 8 * e) + 8 * DateHeure::UneHeure, e + 1});
  return plages;
}

bool EstRouge(const QImage& im, int x, int y) { return QColor(im.pixel(x, y)) == QColor(Qt::red); }
int NbPixelsRouges(const QImage& im) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += EstRouge(im, x, y);
  return n;
}
int NbPixelsRougesHors(const QImage& im, int xMin, int xMax) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += (x < xMin || x > xMax) && EstRouge(im, x, y);
  return n;
}
QColor Pixel(const QImage& im, int x, int y) { return QColor(im.pixel(x, y)); }

QImage Dessine(const QList<TPlageEquipe>& plages, QList<TDateTime>* instants = nullptr) {
  ApplicationEcrans();
  QImage im(L, H, QImage::Format_RGB32);
  const QList<TDateTime> i = DessinerSemaine(im, Dimanche(), plages, QFont());
  if (instants) *instants = i;
  return im;
}

}  // namespace

TEST(GeometrieSemaine, PositionsDesHeures) {
  const TGeometrieSemaine g(L, H);
  EXPECT_EQ(g.h, h);
  EXPECT_EQ(g.u, 24);
  struct TCas {
    int iHeure, iMinute, x;
  } const cas[] = {{0, 0, 75}, {8, 0, 267}, {8, 1, 267}, {8, 2, 268}, {12, 30, 375}, {23, 59, 651}};
  for (const TCas& c : cas)
    EXPECT_EQ(g.XHeure(EncodeTime(c.iHeure, c.iMinute)), c.x) << c.iHeure << ":" << c.iMinute;
}

TEST(GeometrieSemaine, BandesEtCouleursDesEquipes) {
  struct TCas {
    int iEquipe, iPrecedente, iBande;
    TColor couleur;
  } const cas[] = {
      {3, -1, 0, 16760832}, {6, 0, 1, 33023},  {4, 0, 1, 16769024}, {4, 1, 2, 16769024},
      {14, 2, 0, 16711680}, {15, 0, 1, 16736256}, {-1, -1, 2, 16711680}, {-1, 2, 0, 16711680},
      {-4, 0, 2, 65408},    {-15, 0, 1, 16736256},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(BandeEquipe(c.iEquipe, c.iPrecedente), c.iBande) << c.iEquipe << " après " << c.iPrecedente;
    EXPECT_EQ(CouleurEquipe(c.iEquipe), c.couleur) << c.iEquipe;
  }
}

TEST(DessinSemaine, EquipesQuiSeSuiventSansMarque) {
  QList<TDateTime> instants;
  const QImage im = Dessine(TroisHuit(), &instants);
  EXPECT_TRUE(instants.isEmpty());
  EXPECT_EQ(NbPixelsRouges(im), 0);
  // Every day alike: team 1 in band 1, team 2 in band 2, team 3 in band 0 (a shift ending
  // at midnight leaves no piece on the next day to push the bands round).
  for (int j = 1; j <= 7; ++j) {
    const int y = j * h + 1;
    EXPECT_EQ(Pixel(im, 260, y + 15 + 7), VersQColor(CouleurEquipe(1))) << j;
    EXPECT_EQ(Pixel(im, 450, y + 30 + 7), VersQColor(CouleurEquipe(2))) << j;
    EXPECT_EQ(Pixel(im, 640, y + 7), VersQColor(CouleurEquipe(3))) << j;
    // Outside its band a shift leaves the background.
    EXPECT_EQ(Pixel(im, 260, y + 7), VersQColor(clBtnFace)) << j;
  }
}

TEST(DessinSemaine, UneMinuteDeTrouDonneDeuxMarques) {
  QList<TPlageEquipe> plages = TroisHuit();
  plages[7].dtDebut += DateHeure::UneMinute;  // Tuesday's second team starts at 08:01
  QList<TDateTime> instants;
  const QImage im = Dessine(plages, &instants);
  ASSERT_EQ(instants.size(), 2);
  EXPECT_DOUBLE_EQ(instants[0], Jour(3, 8));
  EXPECT_DOUBLE_EQ(instants[1], Jour(3, 8, 1));
  // 08:00 and 08:01 both fall on x = 267: the outline's sides at 263 and 271, its points
  // 3 pixels beyond the Tuesday row.
  const int haut = 3 * h;
  for (int y : {haut + 5, haut + h / 2, haut + h - 5}) {
    EXPECT_TRUE(EstRouge(im, 263, y)) << y;
    EXPECT_TRUE(EstRouge(im, 271, y)) << y;
  }
  EXPECT_TRUE(EstRouge(im, 267, haut - 3));
  EXPECT_TRUE(EstRouge(im, 267, haut + h + 3));
  EXPECT_FALSE(EstRouge(im, 267, haut + h / 2));
  EXPECT_EQ(NbPixelsRougesHors(im, 263, 271), 0);
}

TEST(DessinSemaine, DeuxMarquesDistinctesAutourDUnTrou) {
  QList<TPlageEquipe> plages = TroisHuit();
  plages[10].dtFin -= 2 * DateHeure::UneHeure;  // Wednesday's second team leaves at 14:00
  QList<TDateTime> instants;
  const QImage im = Dessine(plages, &instants);
  ASSERT_EQ(instants.size(), 2);
  const int y = 4 * h + h / 2;
  // 14:00 at x = 411, 16:00 at x = 459.
  for (int x : {407, 415, 455, 463}) EXPECT_TRUE(EstRouge(im, x, y)) << x;
  EXPECT_FALSE(EstRouge(im, 435, y));
}

TEST(DessinSemaine, RecouvrementMarque) {
  QList<TPlageEquipe> plages = TroisHuit();
  plages[4].dtDebut -= DateHeure::UneHeure;  // Monday's second team comes at 07:00
  QList<TDateTime> instants;
  Dessine(plages, &instants);
  ASSERT_EQ(instants.size(), 2);
  EXPECT_DOUBLE_EQ(instants[0], Jour(2, 8));
  EXPECT_DOUBLE_EQ(instants[1], Jour(2, 7));
}

TEST(DessinSemaine, DixInstantsAuPlus) {
  QList<TPlageEquipe> plages;
  for (int j = 1; j <= 7; ++j) plages.append({Jour(j, 6), Jour(j, 14), 1});  // six gaps
  QList<TDateTime> instants;
  const QImage im = Dessine(plages, &instants);
  ASSERT_EQ(instants.size(), MaxInstantsDiscontinuite);
  EXPECT_DOUBLE_EQ(instants.first(), Jour(1, 14));
  EXPECT_DOUBLE_EQ(instants.last(), Jour(6, 6));
  // Thursday 14:00 is marked (x = 411); the sixth gap, Friday 14:00 to Saturday 06:00
  // (x = 219), is not.
  EXPECT_TRUE(EstRouge(im, 411 + 4, 5 * h + h / 2));
  EXPECT_TRUE(EstRouge(im, 219 + 4, 6 * h + h / 2));
  EXPECT_FALSE(EstRouge(im, 411 + 4, 6 * h + h / 2));
  EXPECT_FALSE(EstRouge(im, 219 + 4, 7 * h + h / 2));
}

TEST(DessinSemaine, EquipesDeMemeBandeSeparees) {
  const QImage im = Dessine({{Jour(2, 6), Jour(2, 14), 3}, {Jour(2, 14), Jour(2, 22), 6}});
  const int y = 2 * h + 1;
  EXPECT_EQ(Pixel(im, 300, y + 7), VersQColor(CouleurEquipe(3)));       // band 0
  EXPECT_EQ(Pixel(im, 500, y + 15 + 7), VersQColor(CouleurEquipe(6)));  // band 1
  EXPECT_EQ(Pixel(im, 500, y + 7), VersQColor(clBtnFace));
}

TEST(DessinSemaine, EquipeDeNumeroNegatif) {
  const QImage im = Dessine({{Jour(2, 6), Jour(2, 14), -1}});
  // -1 takes band 2 and the colour of 14.
  EXPECT_EQ(Pixel(im, 300, 2 * h + 1 + 30 + 7), VersQColor(CouleurEquipe(14)));
}

TEST(DessinSemaine, NuitEnFinDeSemaineSurLeSeulSamedi) {
  const QImage im = Dessine({{Jour(7, 22), Jour(8, 6), 1}});
  const int bande1 = 1 + 15 + 7;
  EXPECT_EQ(Pixel(im, 640, 7 * h + bande1), VersQColor(CouleurEquipe(1)));
  // Nothing in the Sunday row of the week shown, in any band.
  for (int dy : {8, 23, 38}) EXPECT_EQ(Pixel(im, 120, 1 * h + dy), VersQColor(clBtnFace)) << dy;
}

TEST(DessinSemaine, NuitEnMilieuDeSemaineSurDeuxJours) {
  const QImage im = Dessine({{Jour(3, 22), Jour(4, 6), 1}});
  // Tuesday from 22:00 to the end in band 1; Wednesday from the margin to 06:00, its band
  // chosen again after the first part's: band 2.
  EXPECT_EQ(Pixel(im, 640, 3 * h + 1 + 15 + 7), VersQColor(CouleurEquipe(1)));
  EXPECT_EQ(Pixel(im, 120, 4 * h + 1 + 30 + 7), VersQColor(CouleurEquipe(1)));
  EXPECT_EQ(Pixel(im, 240, 4 * h + 1 + 30 + 7), VersQColor(clBtnFace));
}

TEST(DessinSemaine, GrilleEtEnTete) {
  const QImage im = Dessine({});
  // Row separators from x = 55 to 75 + 24 x 24 = 651.
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(Pixel(im, 55, i * h), QColor(Qt::black)) << i;
    EXPECT_EQ(Pixel(im, 651, i * h), QColor(Qt::black)) << i;
    EXPECT_EQ(Pixel(im, 54, i * h), VersQColor(clBtnFace)) << i;
  }
  // Every fourth hour a line down to the bottom; other hours a tick only.
  EXPECT_EQ(Pixel(im, 75 + 4 * 24, 300), QColor(Qt::black));
  EXPECT_EQ(Pixel(im, 75 + 5 * 24, h + 3), QColor(Qt::black));
  EXPECT_EQ(Pixel(im, 75 + 5 * 24, 300), VersQColor(clBtnFace));
}

// ---------------------------------------------------------------------------------------
// The window on a fresh database.

namespace {

TDateTime gAujourdhui = 0;
TDateTime HorlogeTest() { return gAujourdhui; }

class VisuCalendrier : public EcransTest {
 protected:
  void SetUp() override {
    EcransTest::SetUp();
    // Round-the-clock teams every day, and on Tuesday 10 March 2026 a special day whose
    // second team starts one minute late.
    Executer(QStringLiteral("INSERT INTO SP_JOURNEE (C_JOUR, LIB_JOUR) VALUES (8, 'Pont')"));
    for (int j = 1; j <= 8; ++j) {
      const QString debut2 = j == 8 ? QStringLiteral("08:01") : QStringLiteral("08:00");
      for (const QString& v : {QStringLiteral("1, '00:00', '08:00'"), "2, '" + debut2 + "', '16:00'",
                               QStringLiteral("3, '16:00', '00:00'")})
        Executer(QStringLiteral("INSERT INTO SP_EQUIPE (C_JOUR, C_EQUIPE, HD_EQUIPE, HF_EQUIPE) "
                                "VALUES (%1, %2)")
                     .arg(j)
                     .arg(v));
    }
    Executer(QStringLiteral("INSERT INTO SP_JOUR_PARTICULIER (C_JOUR, DATE_JOUR) VALUES (8, '2026-03-10')"));
    gAujourdhui = EncodeDateHeure(2026, 3, 11, 10, 30);
    DateHeure::FixerHorloge(HorlogeTest);
  }
  void TearDown() override {
    delete FormVisuCalendrier;
    DateHeure::FixerHorloge(nullptr);
    EcransTest::TearDown();
  }

  TFormVisuCalendrier* Ouvre() {
    OuvreFormVisuCalendrier();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormVisuCalendrier));
    return FormVisuCalendrier;
  }
  static QImage Rendu(TFormVisuCalendrier* f) { return f->ImageCalendrier()->grab().toImage(); }

  static QString MessageTrous() {
    return QStringLiteral(
        "Il y a des plages sans calendrier\n\rou des plages comportent plusieurs calendrier.\n\r"
        "Si vous ne corrigez pas les dates, les rapports par équipes ne seront pas corrects.");
  }

};

}  // namespace

// A week with a one-minute gap: two red markers, a beep and the warning; the next week,
// continuous, redraws without any.
TEST_F(VisuCalendrier, SemaineAvecUnTrouPuisSemaineSuivante) {
  TFormVisuCalendrier* f = Ouvre();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Calendrier d'une semaine"));
  EXPECT_EQ(f->LabelSemaine()->text(), QStringLiteral("Semaine 11"));
  EXPECT_DOUBLE_EQ(f->Dimanche(), Dimanche());
  EXPECT_EQ(f->Instants().size(), 2);
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_EQ(FReponses.Textes(), QStringList{MessageTrous()});

  QImage im = Rendu(f);
  ASSERT_EQ(im.size(), QSize(L, H));
  const int haut = 3 * h;  // Tuesday
  EXPECT_TRUE(EstRouge(im, 263, haut + h / 2));
  EXPECT_TRUE(EstRouge(im, 271, haut + h / 2));
  EXPECT_TRUE(EstRouge(im, 267, haut - 3));
  EXPECT_EQ(NbPixelsRougesHors(im, 263, 271), 0);
  // The special day's teams and the ordinary days' read through the procedure.
  EXPECT_EQ(Pixel(im, 450, haut + 1 + 30 + 7), VersQColor(CouleurEquipe(2)));
  EXPECT_EQ(Pixel(im, 450, 5 * h + 1 + 30 + 7), VersQColor(CouleurEquipe(2)));

  QTest::mouseClick(f->BtnSuivante(), Qt::LeftButton);
  EXPECT_EQ(f->EditDate()->date(), QDate(2026, 3, 18));
  EXPECT_EQ(f->LabelSemaine()->text(), QStringLiteral("Semaine 12"));
  EXPECT_DOUBLE_EQ(f->Dimanche(), Dimanche() + 7);
  EXPECT_TRUE(f->Instants().isEmpty());
  EXPECT_EQ(FReponses.NbBips(), 1);
  im = Rendu(f);
  EXPECT_EQ(NbPixelsRouges(im), 0);
  EXPECT_EQ(Pixel(im, 450, haut + 1 + 30 + 7), VersQColor(CouleurEquipe(2)));

  QTest::mouseClick(f->BtnPrecedente(), Qt::LeftButton);
  QTest::mouseClick(f->BtnPrecedente(), Qt::LeftButton);
  EXPECT_EQ(f->EditDate()->date(), QDate(2026, 3, 4));
  EXPECT_EQ(f->LabelSemaine()->text(), QStringLiteral("Semaine 10"));
  EXPECT_EQ(FReponses.NbBips(), 2);  // back over the special day's week
  EXPECT_EQ(NbPixelsRouges(Rendu(f)), 0);  // the week before is continuous
}

TEST_F(VisuCalendrier, NumerosDeSemaineIso) {
  TFormVisuCalendrier* f = Ouvre();
  struct TCas {
    int a, m, j, semaine;
  } const cas[] = {{2021, 1, 1, 53}, {2021, 1, 4, 1}, {2020, 12, 31, 53}, {2024, 12, 30, 1},
                   {2026, 1, 1, 1},  {2027, 1, 1, 53}, {2026, 3, 8, 10}};
  for (const TCas& c : cas) {
    f->SetDate(EncodeDate(c.a, c.m, c.j));
    EXPECT_EQ(f->LabelSemaine()->text(), QStringLiteral("Semaine %1").arg(c.semaine))
        << c.j << "/" << c.m << "/" << c.a;
  }
}

TEST_F(VisuCalendrier, ErreurGardeLeDessin) {
  TFormVisuCalendrier* f = Ouvre();
  const QImage avant = Rendu(f);
  FReponses.Effacer();
  FDm->DBOrdo->Close();
  QTest::mouseClick(f->BtnSuivante(), Qt::LeftButton);
  ASSERT_EQ(FReponses.Textes().size(), 1);
  EXPECT_TRUE(FReponses.Textes().first().startsWith(QStringLiteral("Erreur dans AfficherCalendrier\n\r")))
      << FReponses.Textes().first().toStdString();
  EXPECT_EQ(Rendu(f), avant);
}

TEST_F(VisuCalendrier, GardeeApresFermeture) {
  TFormVisuCalendrier* f = Ouvre();
  const QImage avant = Rendu(f);
  QTest::mouseClick(f->BtnFermer(), Qt::LeftButton);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(f->Transaction()->InTransaction());
  EXPECT_EQ(FormVisuCalendrier, f);
  // Shown again: the same window and picture, no second warning.
  OuvreFormVisuCalendrier();
  EXPECT_EQ(FormVisuCalendrier, f);
  EXPECT_EQ(Rendu(f), avant);
  EXPECT_EQ(FReponses.NbBips(), 1);
}
