// The sortable grid over a real table: title clicks with the mouse, the arrow on the
// rendered title row, stripes on the rendered cells, type-ahead with real keys, the wheel
// and the current row both ways.

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWheelEvent>

#include "../base/applicationtest.h"
#include "../fb/basetest.h"
#include "base/reponseurscripte.h"
#include "base/widgets/couleurs.h"
#include "data/reglages.h"
#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "forms/dbgridplus.h"

namespace {

QApplication& Appli() { return ApplicationTest(); }

QColor Rvb(const QColor& c) { return QColor(c.rgb()); }

struct AvecAppli {
  AvecAppli() { Appli(); }
};

class Grille : public AvecAppli, public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    ReglagesGrilles() = TReglagesGrilles();
    Sql({"CREATE TABLE SP_PERSONNE (C_PERSONNE INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(20), VILLE VARCHAR(20))",
         "INSERT INTO SP_PERSONNE VALUES (1, 'Martin', 'Lyon')",
         "INSERT INTO SP_PERSONNE VALUES (2, 'Bernard', 'Metz')",
         "INSERT INTO SP_PERSONNE VALUES (3, 'Dubois', 'Albi')",
         "INSERT INTO SP_PERSONNE VALUES (4, 'Durand', 'Nice')",
         "INSERT INTO SP_PERSONNE VALUES (5, 'Robert', 'Dax')"});
    jeu.setObjectName("IBPersonne");
    jeu.SetDatabase(&FCnx);
    jeu.SetSelectSQL("SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE ORDER BY C_PERSONNE");
    jeu.SetModifySQL("UPDATE SP_PERSONNE SET NOM = :NOM WHERE C_PERSONNE = :OLD_C_PERSONNE");
    source.SetDataSet(&jeu);
    grille = std::make_unique<TDBGridPlus>();
    grille->setObjectName("GridPersonne");
    grille->resize(400, 200);
    grille->SetDataSource(&source);
  }
  void TearDown() override {
    grille.reset();
    jeu.Close();
    BaseTest::TearDown();
  }

  bool Montrer() {
    grille->show();
    grille->activateWindow();
    return QTest::qWaitForWindowActive(grille.get());
  }

  // A real click in the middle of the title of a column (display position).
  void CliquerTitre(int iColonne) {
    QHeaderView* h = grille->horizontalHeader();
    const int l = h->logicalIndex(iColonne);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(l) + h->sectionSize(l) / 2, h->height() / 2));
  }

  QStringList Colonne(const QString& chChamp) {
    QStringList l;
    for (int r = 0; r < jeu.RecordCount(); ++r) l << jeu.ValeurLigne(r, jeu.FieldByName(chChamp).Index()).toString();
    return l;
  }

  // Colour of the title row at the centre of where the arrow of a column goes.
  QColor CentreFleche(int iColonne) {
    QHeaderView* h = grille->horizontalHeader();
    const int l = h->logicalIndex(iColonne);
    const QImage im = h->grab().toImage();
    return QColor(im.pixelColor(h->sectionViewportPosition(l) + h->sectionSize(l) - 16 + 7, 1 + 8).rgb());
  }

  QColor Cellule(int r, int iColonne) {
    const int l = grille->horizontalHeader()->logicalIndex(iColonne);
    const QRect rc = grille->visualRect(grille->model()->index(r, l));
    const QImage im = grille->viewport()->grab().toImage();
    return im.pixelColor(rc.right() - 2, rc.top() + 2);
  }

  TJeuModifiable jeu;
  TSourceDonnees source;
  std::unique_ptr<TDBGridPlus> grille;
  TReponseurScripte messages;
};

TEST_F(Grille, TitleClicksSortAscendingThenDescendingThenAnotherColumnAscending) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  ASSERT_EQ(grille->NbColonnes(), 3);
  EXPECT_EQ(grille->ColonneTri(), TDBGridPlus::AucuneColonne);
  const QColor sansFleche = CentreFleche(1);
  struct Pas { int iColonne; bool bCroissant; QStringList noms; const char* ordre; };
  const Pas pas[] = {
      {1, true, {"Bernard", "Dubois", "Durand", "Martin", "Robert"}, "ORDER BY NOM"},
      {1, false, {"Robert", "Martin", "Durand", "Dubois", "Bernard"}, "ORDER BY NOM DESC"},
      {2, true, {"Dubois", "Robert", "Martin", "Bernard", "Durand"}, "ORDER BY VILLE"},
  };
  for (const Pas& p : pas) {
    SCOPED_TRACE(p.ordre);
    CliquerTitre(p.iColonne);
    EXPECT_EQ(grille->ColonneTri(), p.iColonne);
    EXPECT_EQ(grille->TriCroissant(), p.bCroissant);
    EXPECT_TRUE(jeu.Active());
    EXPECT_TRUE(jeu.SelectSQL().endsWith(p.ordre)) << jeu.SelectSQL().toStdString();
    EXPECT_EQ(jeu.SelectSQL().count("ORDER BY"), 1);
    jeu.FetchAll();
    EXPECT_EQ(Colonne("NOM"), p.noms);
    EXPECT_NE(CentreFleche(p.iColonne), sansFleche);  // the arrow is drawn on the sort column
    EXPECT_EQ(CentreFleche(3 - p.iColonne), sansFleche);
  }
  EXPECT_TRUE(messages.Textes().isEmpty());
}

TEST_F(Grille, TheArrowPointsUpAscendingAndDownDescending) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  // Two pixels of the arrow square: the middle of its top part, and its left part just
  // below the top. The ascending arrow has only the first, the descending one both.
  QHeaderView* h = grille->horizontalHeader();
  auto pixels = [&] {
    const QImage im = h->grab().toImage();
    const int x = h->sectionViewportPosition(1) + h->sectionSize(1) - 16;
    return std::make_pair(im.pixelColor(x + 7, 1 + 5), im.pixelColor(x + 4, 1 + 5));
  };
  const auto fond = pixels();
  EXPECT_EQ(fond.first, fond.second);
  CliquerTitre(1);
  const auto az = pixels();
  EXPECT_NE(az.first, fond.first);
  EXPECT_EQ(az.second, fond.second);
  CliquerTitre(1);
  ASSERT_FALSE(grille->TriCroissant());
  const auto za = pixels();
  EXPECT_NE(za.first, fond.first);
  EXPECT_NE(za.second, fond.second);
}

TEST_F(Grille, TheSortClauseIsFoundOutsideStringsAndSubqueries) {
  struct Cas { const char* nom; QString avant; QString apres; };
  const Cas cas[] = {
      {"own clause replaced", "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE order  by VILLE",
       "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE ORDER BY NOM"},
      {"clause in a string kept", "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE WHERE NOM <> 'x order by y'",
       "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE WHERE NOM <> 'x order by y'\nORDER BY NOM"},
      {"clause of a subquery kept",
       "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE WHERE C_PERSONNE IN "
       "(SELECT FIRST 9 C_PERSONNE FROM SP_PERSONNE ORDER BY C_PERSONNE)",
       "SELECT C_PERSONNE, NOM, VILLE FROM SP_PERSONNE WHERE C_PERSONNE IN "
       "(SELECT FIRST 9 C_PERSONNE FROM SP_PERSONNE ORDER BY C_PERSONNE)\nORDER BY NOM"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    jeu.SetSelectSQL(c.avant);
    jeu.Open();
    grille->TrieColonne(-1, true);
    grille->TrieColonne(1, true);
    EXPECT_EQ(jeu.SelectSQL(), c.apres);
    EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Bernard"));
    // Back to no sort column for the next case.
    grille = std::make_unique<TDBGridPlus>();
    grille->SetDataSource(&source);
  }
}

TEST_F(Grille, AQueryKeepsItsParametersThroughTheSort) {
  TRequete q;
  q.SetDatabase(&FCnx);
  q.SetSQL("SELECT C_PERSONNE, NOM FROM SP_PERSONNE WHERE C_PERSONNE >= :MINI AND VILLE <> :SAUF");
  q.ParamByName("MINI").SetValue(3);
  q.ParamByName("SAUF").SetValue(QString("Dax"));
  source.SetDataSet(&q);
  q.Open();
  grille->TrieColonne(1, false);
  EXPECT_TRUE(q.SQL().endsWith("\nORDER BY NOM DESC"));
  ASSERT_TRUE(q.Active());
  q.FetchAll();
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("NOM").AsString(), QString("Durand"));
  source.SetDataSet(&jeu);
}

TEST_F(Grille, ASortThatFailsKeepsTheStatementTheRowsAndTheArrow) {
  // An expression gets a name of the server's own, which no ORDER BY can name.
  jeu.SetSelectSQL("SELECT C_PERSONNE, NOM, VILLE, NOM || '' FROM SP_PERSONNE");
  jeu.Open();
  const QString avant = jeu.SelectSQL();
  grille->TrieColonne(1, true);
  ASSERT_EQ(grille->ColonneTri(), 1);
  const QString trie = jeu.SelectSQL();
  messages.Effacer();
  grille->TrieColonne(3, true);
  ASSERT_EQ(messages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
  EXPECT_TRUE(messages.Textes().first().startsWith("Erreur dans le tri.")) << messages.Textes().first().toStdString();
  EXPECT_EQ(jeu.SelectSQL(), trie);
  EXPECT_TRUE(jeu.Active());
  EXPECT_EQ(grille->ColonneTri(), 1);
  EXPECT_NE(avant, trie);
}

TEST_F(Grille, RefusalsOfTheTitleClick) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  const int iSansChamp = grille->AjouteColonne("INCONNU", "Rien");
  CliquerTitre(grille->PositionColonne(iSansChamp));
  EXPECT_EQ(messages.Textes(), QStringList({"Erreur : champ non affecté (=nil)"}));
  EXPECT_EQ(grille->ColonneTri(), TDBGridPlus::AucuneColonne);
  // While a row is being edited the rows cannot be reloaded: a beep, nothing sorted.
  CliquerTitre(1);
  jeu.Edit();
  const QString avant = jeu.SelectSQL();
  CliquerTitre(2);
  EXPECT_EQ(messages.NbBips(), 1);
  EXPECT_EQ(jeu.SelectSQL(), avant);
  EXPECT_EQ(grille->ColonneTri(), 1);
  EXPECT_EQ(jeu.State(), TEtatJeu::dsEdit);
}

TEST_F(Grille, AScreenThatSortsByItselfOnlyGetsTheColumn) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  QList<int> clics;
  grille->OnTitleClick = [&](TDBGridPlus*, int i) { clics << i; };
  const QString avant = jeu.SelectSQL();
  CliquerTitre(2);
  CliquerTitre(2);
  EXPECT_EQ(clics, QList<int>({2, 2}));
  EXPECT_FALSE(grille->TriCroissant());
  EXPECT_EQ(jeu.SelectSQL(), avant);
}

TEST_F(Grille, ProgrammaticSortKeepsItsDirectionAndWorksOnAClosedDataset) {
  grille->AjouteColonne("C_PERSONNE");
  grille->AjouteColonne("NOM");
  grille->TrieColonne(1, false);
  EXPECT_EQ(grille->ColonneTri(), 1);
  EXPECT_FALSE(grille->TriCroissant());
  EXPECT_TRUE(jeu.SelectSQL().endsWith("ORDER BY NOM DESC"));
  jeu.Open();
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Robert"));
  EXPECT_EQ(grille->NbColonnes(), 2);  // its own columns: none added at the opening
  // The same column in the other direction: the rows follow.
  grille->TrieColonne(1, true);
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Bernard"));
}

// Columns given no width fit their title and the widest value shown when rows first come;
// a column given a width (by the screen or its stored layout) grows to show its title and
// its values whole, again when wider values come; a width the user drags stays his.
TEST_F(Grille, ColumnsFitTheirTitlesAndValues) {
  Sql({"UPDATE SP_PERSONNE SET NOM = 'Bernard-Castelnau-Ro' WHERE C_PERSONNE = 2"});
  grille->AjouteColonne("C_PERSONNE");
  grille->AjouteColonne("NOM");
  grille->AjouteColonne("VILLE");
  grille->SetLargeurColonne(2, 33);
  grille->resize(900, 300);
  jeu.Open();
  ASSERT_TRUE(Montrer());
  const QFontMetrics fm(grille->font());
  const auto plusLarge = [&](int iColonne) {
    int l = grille->horizontalHeader()->fontMetrics().horizontalAdvance(grille->TitreColonne(iColonne)) + 16;
    QAbstractItemModel* m = grille->model();
    for (int r = 0; r < m->rowCount(); ++r)
      l = qMax(l, fm.horizontalAdvance(m->index(r, grille->IdColonne(iColonne)).data().toString()) + 6);
    return l;
  };
  EXPECT_GE(grille->LargeurColonne(1), fm.horizontalAdvance("Bernard-Castelnau-Ro"));
  EXPECT_LE(grille->LargeurColonne(1), TDBGridPlus::LargeurAutoMaxi);
  EXPECT_GT(grille->LargeurColonne(2), 33);
  for (int c = 0; c < 3; ++c) EXPECT_GE(grille->LargeurColonne(c), plusLarge(c)) << c;
  // A wider value read at a reopening widens its column.
  Sql({"UPDATE SP_PERSONNE SET VILLE = 'Saint-Rémy-de-Proven' WHERE C_PERSONNE = 3"});
  jeu.Close();
  jeu.Open();
  EXPECT_GE(grille->LargeurColonne(2), fm.horizontalAdvance("Saint-Rémy-de-Proven"));
  // Dragged narrower by the user, the name column keeps his width at the next reopening.
  QHeaderView* titres = grille->horizontalHeader();
  const int iBord = titres->sectionViewportPosition(1) + titres->sectionSize(1) - 1;
  const int y = titres->height() / 2;
  QTest::mousePress(titres->viewport(), Qt::LeftButton, {}, QPoint(iBord, y));
  QTest::mouseMove(titres->viewport(), QPoint(iBord - 20, y));
  QTest::mouseMove(titres->viewport(), QPoint(iBord - 40, y));
  QTest::mouseRelease(titres->viewport(), Qt::LeftButton, {}, QPoint(iBord - 40, y));
  const int iUtilisateur = grille->LargeurColonne(1);
  ASSERT_LT(iUtilisateur, fm.horizontalAdvance("Bernard-Castelnau-Ro"));
  jeu.Close();
  jeu.Open();
  EXPECT_EQ(grille->LargeurColonne(1), iUtilisateur);
}

TEST_F(Grille, MovingColumnsKeepsTheArrowOnItsField) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  CliquerTitre(1);  // NOM
  grille->DeplaceColonne(1, 2);  // the sort column itself
  EXPECT_EQ(grille->ColonneTri(), 2);
  EXPECT_EQ(grille->ChampColonne(grille->ColonneTri()), QString("NOM"));
  grille->DeplaceColonne(0, 2);  // another one across it
  EXPECT_EQ(grille->ColonneTri(), 1);
  EXPECT_EQ(grille->ChampColonne(1), QString("NOM"));
  EXPECT_EQ(grille->IdColonne(1), 1);
  CliquerTitre(1);  // still the sort column: the direction turns
  EXPECT_FALSE(grille->TriCroissant());
}

TEST_F(Grille, StripesByRowFromTheSettingsAndByColumnOnTheirOwn) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  grille->clearSelection();
  grille->setCurrentIndex({});
  // Settings by default: by row, record 1 in GridCouleur2, record 2 in GridCouleur1.
  EXPECT_FALSE(grille->CouleurVerticale());
  EXPECT_EQ(Rvb(Cellule(2, 0)), Rvb(VersQColor(0xFFFFFF)));
  EXPECT_EQ(Rvb(Cellule(1, 0)), Rvb(VersQColor(0xD7D7D7)));
  EXPECT_EQ(Rvb(Cellule(1, 2)), Rvb(VersQColor(0xD7D7D7)));
  // A grid of its own: setters count only once Tous is off.
  grille->SetCouleur1(clRed);
  EXPECT_EQ(grille->Couleur1(), 0xD7D7D7);
  grille->SetTous(false);
  grille->SetCouleur1(RGBCouleur(200, 0, 0));
  grille->SetCouleur2(RGBCouleur(0, 0, 200));
  grille->SetCouleurVerticale(true);
  grille->SetColonneVisible(1, false);
  EXPECT_EQ(Rvb(Cellule(1, 0)), QColor(200, 0, 0));
  EXPECT_EQ(Rvb(Cellule(1, 2)), QColor(0, 0, 200));  // the hidden column does not count
  EXPECT_EQ(grille->CouleurColonne(2), RGBCouleur(0, 0, 200));
  grille->SetTous(true);
  EXPECT_EQ(grille->Couleur1(), 0xD7D7D7);
  EXPECT_FALSE(grille->CouleurVerticale());
}

TEST_F(Grille, TypeAheadFindsTheFirstNameStartingWithTheLetters) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  qint64 maintenant = 100000;
  grille->SetHorloge([&] { return maintenant; });
  QStringList recherches;
  grille->OnRecherche = [&](TDBGridPlus*, bool bDebut, bool bTrouve) {
    recherches << QString("%1%2").arg(bDebut ? "debut" : "fin").arg(bDebut ? "" : bTrouve ? ":trouve" : ":absent");
  };
  grille->setCurrentIndex(grille->model()->index(0, 1));  // the NOM column
  struct Cas { const char* nom; qint64 pause; const char* attendu; };
  const Cas cas[] = {{"within a second", 500, "Durand"}, {"after 4 seconds", 4000, "Robert"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    jeu.First();
    recherches.clear();
    QTest::keyClick(grille.get(), Qt::Key_D, Qt::NoModifier);
    maintenant += c.pause;
    QTest::keyClick(grille.get(), Qt::Key_U, Qt::NoModifier);
    maintenant += 10000;
    if (QString(c.attendu) == "Durand") {
      EXPECT_EQ(grille->TexteRecherche(), QString("du"));
      QTest::keyClick(grille.get(), Qt::Key_R);
      EXPECT_EQ(grille->TexteRecherche(), QString("r"));  // the long pause starts a new word
      maintenant -= 10000;
      QTest::keyClick(grille.get(), Qt::Key_Backspace);
      QTest::keyClick(grille.get(), Qt::Key_D);
      QTest::keyClick(grille.get(), Qt::Key_U);
      QTest::keyClick(grille.get(), Qt::Key_R);
      EXPECT_EQ(grille->TexteRecherche(), QString("dur"));
    } else {
      EXPECT_EQ(grille->TexteRecherche(), QString("u"));
      QTest::keyClick(grille.get(), Qt::Key_Backspace);
      QTest::keyClick(grille.get(), Qt::Key_R);
    }
    ASSERT_TRUE(Attendre([&] { return recherches.size() == 2; }, 3000));
    EXPECT_EQ(recherches, QStringList({"debut", "fin:trouve"}));
    EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString(c.attendu));
    EXPECT_EQ(grille->currentIndex().row(), jeu.RecNo() - 1);
    EXPECT_TRUE(grille->TexteRecherche().isEmpty());
    maintenant += 10000;
  }
  QTest::keyClicks(grille.get(), "zz");
  ASSERT_TRUE(Attendre([&] { return recherches.size() == 4; }, 3000));
  EXPECT_EQ(recherches.last(), QString("fin:absent"));
  EXPECT_EQ(messages.NbBips(), 1);
}

TEST_F(Grille, WheelAndClicksMoveTheRowAndTheGridFollowsTheDataset) {
  jeu.Open();
  ASSERT_TRUE(Montrer());
  EXPECT_EQ(grille->currentIndex().row(), 0);
  auto roue = [&](int dy) {
    const QPointF pt(50, 50);
    QWheelEvent ev(pt, grille->viewport()->mapToGlobal(pt), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(grille->viewport(), &ev);
  };
  roue(-120);
  roue(-120);
  EXPECT_EQ(jeu.RecNo(), 3);
  roue(120);
  EXPECT_EQ(jeu.RecNo(), 2);
  EXPECT_EQ(grille->currentIndex().row(), 1);
  jeu.Last();
  EXPECT_EQ(grille->currentIndex().row(), 4);
  const QRect rc = grille->visualRect(grille->model()->index(2, 1));
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, rc.center());
  EXPECT_EQ(jeu.RecNo(), 3);
}

TEST_F(Grille, LayoutAndSortComeBackFromTheSettings) {
  QTemporaryDir dossier;
  Reglages().ChangeFichier(dossier.filePath("registre.reg"));
  OuvreLocalisation("VestrelleEssai", true);
  QWidget fiche;
  fiche.setObjectName("FormPersonne");
  jeu.Open();
  // A first opening without a stored layout sorts on the first column, ascending.
  ChargeColonnes(&fiche, grille.get());
  EXPECT_EQ(grille->ColonneTri(), 0);
  EXPECT_TRUE(grille->TriCroissant());
  EXPECT_EQ(grille->TitreColonne(1), QString("nom"));  // a title that was the field name
  grille->DeplaceColonne(2, 0);  // VILLE first
  grille->SetLargeurColonne(1, 77);
  grille->SetColonneVisible(2, false);  // NOM hidden
  grille->TrieColonne(0, false);        // VILLE descending
  // The key column grew to show its title when the sort read the rows again.
  const int iLargeurCle = grille->LargeurColonne(1);
  EXPECT_GE(iLargeurCle, 77);
  SauveColonnes(&fiche, grille.get());
  EXPECT_EQ(LitTexte("Personne", "GridGridPersonneCol", ""),
            QString("V02=%1;V00=%2;I01=000;")
                .arg(grille->LargeurColonne(0), 3, 10, QChar('0'))
                .arg(iLargeurCle, 3, 10, QChar('0')));
  EXPECT_EQ(LitEntier("Personne", "GridGridPersonneTri", 0), -1);

  grille = std::make_unique<TDBGridPlus>();
  grille->setObjectName("GridPersonne");
  grille->SetDataSource(&source);
  ChargeColonnes(&fiche, grille.get());
  EXPECT_EQ(grille->ChampColonne(0), QString("VILLE"));
  EXPECT_EQ(grille->ChampColonne(1), QString("C_PERSONNE"));
  EXPECT_EQ(grille->LargeurColonne(1), iLargeurCle);
  EXPECT_FALSE(grille->ColonneVisible(2));
  EXPECT_EQ(grille->ColonneTri(), 0);
  EXPECT_FALSE(grille->TriCroissant());
  EXPECT_EQ(jeu.FieldByName("VILLE").AsString(), QString("Nice"));

  // Another column count: the design layout stays, the sort still comes back.
  grille = std::make_unique<TDBGridPlus>();
  grille->setObjectName("GridPersonne");
  grille->AjouteColonne("NOM");
  grille->AjouteColonne("VILLE");
  grille->SetDataSource(&source);
  ChargeColonnes(&fiche, grille.get());
  EXPECT_EQ(grille->ChampColonne(0), QString("NOM"));
  EXPECT_TRUE(grille->ColonneVisible(0));
  EXPECT_EQ(grille->ColonneTri(), 0);
  EXPECT_FALSE(grille->TriCroissant());
  EXPECT_EQ(jeu.FieldByName("NOM").AsString(), QString("Robert"));

  // A damaged entry ends the decoding: the columns before it are placed, not the others.
  EcritTexte("Personne", "GridGridPersonneCol", "V01=050;X00=100;V02=060;");
  EcritEntier("Personne", "GridGridPersonneNb", 3);
  grille = std::make_unique<TDBGridPlus>();
  grille->setObjectName("GridPersonne");
  grille->SetDataSource(&source);
  ChargeColonnes(&fiche, grille.get());
  EXPECT_EQ(grille->ChampColonne(0), QString("NOM"));
  EXPECT_EQ(grille->LargeurColonne(0), 50);
  EXPECT_NE(grille->LargeurColonne(2), 60);
}

}  // namespace
