// Spreadsheet files: what a spreadsheet reader finds in them (types, texts, dates, the
// separators of ".csv"), and the refusals that keep the user's files safe.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../outils/lecturetableur.h"
#include "base/datetime.h"
#include "base/erreur.h"
#include "report/tableur.h"

namespace {

using LectureTableur::TCellule;

// Every kind of cell the lists and the plan give, and the texts that break naive writers.
TTableau TableauEpreuve() {
  TTableau t;
  // Brackets, colon, slash, star and question mark cannot stand in a sheet name, so each becomes
  // an underscore: the name is read back as "OF _en cours__ liste___".
  t.Nom = QStringLiteral("OF [en cours]: liste/*?");
  t.Colonnes = {{QStringLiteral("Numéro"), TGenreColonne::Texte},
                {QStringLiteral("Quantité"), TGenreColonne::Nombre},
                {QStringLiteral("Début"), TGenreColonne::Date},
                {QStringLiteral("Délai"), TGenreColonne::Date}};
  const TDateTime debut = DateHeure::EncodeDateHeure(2026, 12, 14, 6, 30, 0);
  const TDateTime delai = DateHeure::EncodeDate(2027, 1, 8);
  const TDateTime ancien = DateHeure::EncodeDate(1834, 3, 3);
  // Each cell pairs the text shown with its value. "OF;1" holds the CSV separator, the second
  // row's first cell holds quotes and a line break, and "Oui" sits in a number column with no
  // value.
  t.Lignes = {
      {{QStringLiteral("OF;1"), {}}, {QStringLiteral("12,5"), 12.5}, {QStringLiteral("14/12/2026 06:30"), debut},
       {QStringLiteral("08/01/2027"), delai}},
      {{QStringLiteral("dit \"urgent\"\nsur deux lignes"), {}}, {QStringLiteral("-3"), -3.0}, {}, {QStringLiteral("03/03/1834"), ancien}},
      {{QStringLiteral("é composé, Œuvre ½"), {}}, {QStringLiteral("Oui"), {}}, {QString(), {}}, {QString(), {}}},
  };
  return t;
}

class Tableur : public ::testing::Test {
 protected:
  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
  // The folder and every file written in it are removed when the fixture ends, so each test starts
  // from an empty folder.
  QTemporaryDir FDossier;
};

TEST_F(Tableur, LeClasseurGardeTypesTextesEtDates) {
  const QString chemin = Chemin(QStringLiteral("liste.xlsx"));
  EcritTableur(TableauEpreuve(), chemin);
  const LectureTableur::TFeuille f = LectureTableur::Lire(chemin);
  // An empty erreur is the reader's only sign of success; its text is printed when the read fails.
  ASSERT_TRUE(f.erreur.isEmpty()) << f.erreur.toStdString();
  EXPECT_EQ(f.nom, QStringLiteral("OF _en cours__ liste___"));
  // The title row is expected to stay frozen when the sheet scrolls.
  EXPECT_TRUE(f.titresGeles);
  EXPECT_EQ(f.titres, QStringList({"Numéro", "Quantité", "Début", "Délai"}));
  ASSERT_EQ(f.lignes.size(), 3);

  const auto& l1 = f.lignes[0];
  EXPECT_EQ(l1[0].texte, QStringLiteral("OF;1"));
  EXPECT_EQ(l1[1].sorte, TCellule::Nombre);
  EXPECT_DOUBLE_EQ(l1[1].nombre, 12.5);
  EXPECT_EQ(l1[2].sorte, TCellule::Date);
  EXPECT_EQ(l1[2].date, QDateTime(QDate(2026, 12, 14), QTime(6, 30)));
  // The start date has a time, so it gets the longer format; the deadline below, at midnight,
  // keeps the date-only one.
  EXPECT_EQ(l1[2].format, QStringLiteral("dd/mm/yyyy hh:mm"));
  EXPECT_EQ(l1[3].date, QDateTime(QDate(2027, 1, 8), QTime(0, 0)));
  EXPECT_EQ(l1[3].format, QStringLiteral("dd/mm/yyyy"));

  const auto& l2 = f.lignes[1];
  EXPECT_EQ(l2[0].texte, QStringLiteral("dit \"urgent\"\nsur deux lignes"));
  EXPECT_DOUBLE_EQ(l2[1].nombre, -3);
  // A cell left as {} has neither text nor value and must come back empty, not as zero.
  EXPECT_EQ(l2[2].sorte, TCellule::Vide);
  // Spreadsheets count days differently before March 1900: such a date stays the text shown.
  EXPECT_EQ(l2[3].sorte, TCellule::Texte);
  EXPECT_EQ(l2[3].texte, QStringLiteral("03/03/1834"));

  const auto& l3 = f.lignes[2];
  EXPECT_EQ(l3[0].texte, QStringLiteral("é composé, Œuvre ½"));
  // A number column showing a word keeps the word.
  EXPECT_EQ(l3[1].sorte, TCellule::Texte);
  EXPECT_EQ(l3[1].texte, QStringLiteral("Oui"));
}

TEST_F(Tableur, LeCsvDonneLesTextesAffichesSeparesParDesPointsVirgules) {
  const QString chemin = Chemin(QStringLiteral("liste.csv"));
  EcritTableur(TableauEpreuve(), chemin);
  QFile brut(chemin);
  ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
  const QByteArray octets = brut.readAll();
  EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF")) << "a byte-order mark, so that the reader takes UTF-8";
  // Trace of the first row: "OF;1" is quoted because it holds ';', "12,5" keeps its decimal comma
  // unquoted, and the row ends with CR LF.
  EXPECT_TRUE(octets.contains("\"OF;1\";12,5;14/12/2026 06:30;08/01/2027\r\n"));

  const LectureTableur::TFeuille f = LectureTableur::Lire(chemin);
  ASSERT_TRUE(f.erreur.isEmpty()) << f.erreur.toStdString();
  EXPECT_EQ(f.titres, QStringList({"Numéro", "Quantité", "Début", "Délai"}));
  const TTableau t = TableauEpreuve();
  ASSERT_EQ(f.lignes.size(), int(t.Lignes.size()));
  for (int r = 0; r < f.lignes.size(); ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(f.lignes[r].value(c).texte, t.Lignes[size_t(r)][size_t(c)].Texte) << "row " << r << " column " << c;
}

TEST_F(Tableur, UnLienUnDossierOuUneExtensionInconnueSontRefusesSansRienToucher) {
  const QString autre = Chemin(QStringLiteral("autre.txt"));
  {
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("à garder");
  }
  const QString lien = Chemin(QStringLiteral("lien.xlsx"));
  // The link carries a writable extension but points at autre.txt: writing through it would
  // replace that file's bytes.
  ASSERT_TRUE(QFile::link(autre, lien));
  // A folder named like a CSV file must be refused rather than written into.
  ASSERT_TRUE(QDir(FDossier.path()).mkdir(QStringLiteral("dossier.csv")));

  struct TCas {
    QString chemin;
    QString attendu;
  } cas[] = {{lien, QStringLiteral("lien symbolique")},
             {Chemin(QStringLiteral("dossier.csv")), QStringLiteral("dossier")},
             {Chemin(QStringLiteral("liste.ods")), QStringLiteral(".xlsx")},
             {Chemin(QStringLiteral("absent/liste.xlsx")), QString()}};
  // The fourth case aims into a folder that was never made.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.chemin.toStdString());
    try {
      EcritTableur(TableauEpreuve(), c.chemin);
      // Reached only when EcritTableur returns without throwing.
      ADD_FAILURE() << "written";
    } catch (const EErreur& e) {
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible d'enregistrer le fichier : "))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(c.attendu)) << e.Message().toStdString();
    }
  }
  QFile f(autre);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The link's target still holds its first bytes, so no refused case wrote through the link.
  EXPECT_EQ(f.readAll(), QByteArray("à garder"));
  // A refused extension must leave no file behind.
  EXPECT_FALSE(QFileInfo::exists(Chemin(QStringLiteral("liste.ods"))));
}

}  // namespace
