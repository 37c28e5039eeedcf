// The plan exported from the command line, as a user runs it: the real program, no display,
// no printer, on a copy of the demonstration database; the files read back with the poppler
// tools. Bad requests end with one French line on the error output and no file.
#include <gtest/gtest.h>

#include "../outils/lecturetableur.h"
#include "../report/outilspdf.h"
#include "app/exportplanning.h"
#include "base/erreur.h"
#include "data/connexionbase.h"
#include "data/creationbase.h"
#include "fb/connexion.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "test_exportplanning_base.h"

#include <QProcess>
#include <functional>
#include <QStandardPaths>

namespace {

// The program's own credentials, as it connects.
QStringList ParamsBase() { return ConnexionBase::ParametresConnexion(QString()); }

// The demonstration database, shared by the suite, and a store pointing at it.
class ExportPlanning : public BaseExportPlanning {
 protected:
  // Builds the demonstration database once for the whole suite inside a temporary directory; each
  // test then only rewrites the settings store so that the launched program opens this same file.
  static void SetUpTestSuite() {
    Appli();
    FDossier = new QTemporaryDir;
    FBase = FDossier->filePath(QStringLiteral("demo.fdb"));
    CreationBase::CreerBase(FBase, ParamsBase(), true);
  }
  // Deleting the QTemporaryDir removes the directory and the database in it. The pointer is reset
  // so that a later setup of the suite starts from nothing.
  static void TearDownTestSuite() {
    delete FDossier;
    FDossier = nullptr;
  }
  // The base SetUp must run first: it sets FStore, the store that EcrireReglages writes. The
  // default period is 1; tests that need fixed dates write the store again with -1 and their own
  // dates.
  void SetUp() override {
    BaseExportPlanning::SetUp();
    EcrireReglages(FBase);
  }

  // Each row of a query on the demonstration database, read through a connection of its own.
  static void PourChaqueLigne(const QString& chSql, const std::function<void(TRequete&)>& lire) {
    // Opens a connection of its own and closes it before returning, so no connection from the test
    // is left open when the program is launched next.
    TConnexion cnx;
    cnx.SetDatabaseName(FBase);
    cnx.SetParams(ParamsBase());
    cnx.Open();
    TTransaction t;
    t.SetDefaultDatabase(&cnx);
    cnx.SetDefaultTransaction(&t);
    TRequete q;
    q.SetDatabase(&cnx);
    q.SetTransaction(&t);
    q.SetSQL(chSql);
    q.Open();
    // Calls lire once per row, with the query standing on that row; an empty result never calls
    // it.
    for (; !q.Eof(); q.Next()) lire(q);
    q.Close();
    t.Commit();
    cnx.Close();
  }

  // Order numbers of the planned orders lying wholly inside, or wholly outside, a period.
  static QStringList NumerosOF(TDateTime dtDebut, TDateTime dtFin, bool bDedans) {
    QStringList numeros;
    // Rows with a null N_POSTE are orders on no line, so they are left out of both lists.
    PourChaqueLigne(QStringLiteral("select N_OF, DHD_OF, DHF_OF from SP_VUEOF_PLANNING where N_POSTE is not null"),
                    [&](TRequete& q) {
                      const TDateTime d = q.FieldByName(QStringLiteral("DHD_OF")).AsDateTime();
                      const TDateTime f = q.FieldByName(QStringLiteral("DHF_OF")).AsDateTime();
                      // Inside means starting at or after dtDebut and ending at or before dtFin.
                      // Outside means ending more than a day before dtDebut or starting more than
                      // a day after dtFin. With dtDebut = 10 and dtFin = 13, outside means f < 9
                      // or d > 14, so orders close to either edge fall in neither list.
                      const bool bDedans2 = d >= dtDebut && f <= dtFin;
                      const bool bDehors = f < dtDebut - 1 || d > dtFin + 1;
                      if (bDedans ? bDedans2 : bDehors) numeros << q.FieldByName(QStringLiteral("N_OF")).AsString().trimmed();
                    });
    return numeros;
  }

  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. FBase is the
  // path of demo.fdb inside it.
  static inline QTemporaryDir* FDossier = nullptr;
  static inline QString FBase;
};

TEST(DemandeExport, ArgumentsLus) {
  // format is read only when erreur is empty, that is when the request must be accepted.
  struct Cas {
    QStringList arguments;
    QString erreur;  // empty: accepted
    TFormatExport format;
  } cas[] = {
      {{"--exporter-planning", "plan.pdf"}, {}, TFormatExport::PDF},
      {{"--EXPORTER-PLANNING", "Plan.PNG"}, {}, TFormatExport::PNG},
      {{"--exporter-planning", "plan.xlsx"}, {}, TFormatExport::XLSX},
      {{"--exporter-planning", "Plan.CSV"}, {}, TFormatExport::CSV},
      {{"--exporter-planning", "plan.pdf", "--du", "01/02/2030", "--au", "03/02/2030"}, {}, TFormatExport::PDF},
      {{"--exporter-planning"}, "Aucun nom de fichier après --exporter-planning (fichier.pdf, .png, .xlsx ou .csv).", {}},
      {{"--exporter-planning", "--du", "01/02/2030"}, "Aucun nom de fichier après --exporter-planning (fichier.pdf, .png, .xlsx ou .csv).", {}},
      {{"--exporter-planning", "plan.doc"}, "Type de fichier inconnu : « plan.doc » (attendu .pdf, .png, .xlsx ou .csv).", {}},
      {{"--exporter-planning", "plan"}, "Type de fichier inconnu : « plan » (attendu .pdf, .png, .xlsx ou .csv).", {}},
      {{"--exporter-planning", "plan.pdf", "--du", "31/02/2030", "--au", "03/03/2030"},
       "Date illisible après --du : « 31/02/2030 » (attendu JJ/MM/AAAA).", {}},
      {{"--exporter-planning", "plan.pdf", "--du", "01/02/2030", "--au", "demain"},
       "Date illisible après --au : « demain » (attendu JJ/MM/AAAA).", {}},
      {{"--exporter-planning", "plan.pdf", "--du", "01/02/2030"},
       "--du et --au vont ensemble : donnez les deux dates ou aucune.", {}},
      {{"--exporter-planning", "plan.pdf", "--du", "05/02/2030", "--au", "03/02/2030"},
       "La date de fin (03/02/2030) précède la date de début (05/02/2030).", {}},
      // Thousands of years printed ticks without dates: refused, with what to do.
      {{"--exporter-planning", "plan.pdf", "--du", "01/01/0001", "--au", "31/12/9999"},
       "La date du 01/01/0001 est hors des dates du planning : choisissez un jour entre le 01/01/1900 et le 31/12/2999.",
       {}},
      {{"--exporter-planning", "plan.pdf", "--du", "01/01/2030", "--au", "01/01/2050"},
       "La période du 01/01/2030 au 01/01/2050 dépasse dix ans (3660 jours) : choisissez une période plus courte.", {}},
      {{"--exporter-planning", "plan.pdf", "--du", "01/01/2030", "--au", "31/12/2039"}, {}, TFormatExport::PDF},
  };
  // Each case, refused ones included, must count as an export request. ExportDemande only spots
  // the switch, while LireDemandeExport checks the rest and throws. "vestrelle" is put first as
  // the program name. The ten-year cases show the limit: 01/01/2030 to 31/12/2039 passes, and
  // 01/01/2030 to 01/01/2050 is refused.
  for (const Cas& c : cas) {
    const QStringList parametres = QStringList{"vestrelle"} + c.arguments;
    EXPECT_TRUE(ExportDemande(parametres));
    try {
      // If a case expecting an error is accepted, the check below fails. If an accepted case
      // throws, its message is compared with an empty string and the check fails as well.
      const TDemandeExport d = LireDemandeExport(parametres);
      EXPECT_TRUE(c.erreur.isEmpty()) << c.arguments.join(' ').toStdString();
      EXPECT_EQ(d.Format, c.format) << c.arguments.join(' ').toStdString();
    } catch (const EErreur& e) {
      EXPECT_EQ(e.Message(), c.erreur) << c.arguments.join(' ').toStdString();
    }
  }
  // "/multi" alone is not an export request.
  EXPECT_FALSE(ExportDemande({"vestrelle", "/multi"}));
}

// As a user with no printer and no display: the plan of three days on one PDF page.
TEST_F(ExportPlanning, PdfDUnePeriodeDonnee) {
  // Today and the two days after: three days in all.
  const TDateTime debut = DateHeure::Aujourdhui(), fin = debut + 2;
  const QString chPdf = Sortie(QStringLiteral("plan.pdf"));
  const TResultat r = Lancer({"--exporter-planning", chPdf, "--du", DateHeure::FormatDate(debut), "--au",
                              DateHeure::FormatDate(fin)});
  // ASSERT ends the test if the program failed, and prints its error lines.
  ASSERT_EQ(r.iCode, 0) << r.Erreurs.join('\n').toStdString();
  EXPECT_EQ(NbPagesPdf(chPdf), 1);
  const QString texte = TextePdf(chPdf);
  for (const char* ligne : {"Alice Moreau", "Bruno Lef", "David Roux"})
    EXPECT_TRUE(texte.contains(QLatin1String(ligne))) << ligne << "\n" << texte.toStdString();
  for (TDateTime jour = debut; jour <= fin; ++jour) {
    const QString chJour = DateHeure::VersQDate(jour).toString(QStringLiteral("dd/MM"));
    EXPECT_TRUE(texte.contains(chJour)) << chJour.toStdString();
  }
  // Days three days before and after the period must not appear as date labels.
  for (TDateTime jour : {debut - 3, fin + 3}) {
    const QString chJour = DateHeure::VersQDate(jour).toString(QStringLiteral("dd/MM"));
    EXPECT_FALSE(texte.contains(chJour)) << chJour.toStdString();
  }
  // fin + 1 moves the end of the window to the day after the last one, so an order that ends
  // during the third day counts as inside.
  const QStringList dedans = NumerosOF(debut, fin + 1, true), dehors = NumerosOF(debut, fin + 1, false);
  ASSERT_FALSE(dedans.isEmpty());
  int iVus = 0;
  // contains() gives 0 or 1, so iVus counts the inside orders that are shown. At least one of them
  // must be shown, not all. Every order wholly outside must be absent.
  for (const QString& n : dedans) iVus += texte.contains(n);
  EXPECT_GT(iVus, 0) << dedans.join(' ').toStdString() << "\n" << texte.toStdString();
  for (const QString& n : dehors) EXPECT_FALSE(texte.contains(n)) << n.toStdString();
  // White 10 mm margins around the drawing.
  const QImage page = PagePdf(chPdf, 1, 72);
  ASSERT_EQ(page.size(), QSize(842, 595));
  for (int x = 0; x < 842; x += 5) EXPECT_EQ(page.pixelColor(x, 12), QColor(Qt::white)) << x;
  for (int y = 0; y < 595; y += 5) EXPECT_EQ(page.pixelColor(12, y), QColor(Qt::white)) << y;
  // A successful run writes nothing on the error output.
  EXPECT_TRUE(r.Erreurs.isEmpty()) << r.Erreurs.join('\n').toStdString();
}

// The plan as a spreadsheet: every order of the plan once, planned ones with their line and
// dates, waiting ones under "Attente"; the same rows in ".xlsx" and ".csv".
TEST_F(ExportPlanning, TableurUneLigneParOF) {
  // QMap keeps its keys sorted, so the key comparison with vus further down does not depend on row
  // order.
  QMap<QString, bool> planifies;  // order number -> on a line
  PourChaqueLigne(QStringLiteral("select N_OF, N_POSTE from SP_VUEOF_PLANNING"), [&](TRequete& q) {
    planifies[q.FieldByName(QStringLiteral("N_OF")).AsString().trimmed()] = !q.FieldByName(QStringLiteral("N_POSTE")).IsNull();
  });
  ASSERT_FALSE(planifies.isEmpty());

  // The header row is compared exactly, column order included, for both formats.
  const QStringList titres = {"Ligne", "N° OF", "Article", "Client", "Début préparation", "Début production",
                              "Fin production", "Fin finalisation", "Délai", "Etat", "En retard"};
  QList<QStringList> lignesCsv;
  // The same check runs on .xlsx and then on .csv. SCOPED_TRACE marks failures with the extension,
  // and an ASSERT inside the loop ends the whole test.
  for (const char* extension : {"xlsx", "csv"}) {
    SCOPED_TRACE(extension);
    const QString chemin = Sortie(QStringLiteral("plan.") + QLatin1String(extension));
    const TResultat r = Lancer({"--exporter-planning", chemin});
    ASSERT_EQ(r.iCode, 0) << r.Erreurs.join('\n').toStdString();
    const LectureTableur::TFeuille f = LectureTableur::Lire(chemin);
    ASSERT_TRUE(f.erreur.isEmpty()) << f.erreur.toStdString();
    EXPECT_EQ(f.titres, titres);
    QMap<QString, int> vus;
    for (const auto& ligne : f.lignes) {
      // Column 1 holds the order number. Column 0 holds the line, or "Attente" for an order on no
      // line.
      const QString numero = ligne.value(1).texte;
      ++vus[numero];
      ASSERT_TRUE(planifies.contains(numero)) << numero.toStdString();
      const bool surLigne = ligne.value(0).texte != QStringLiteral("Attente");
      EXPECT_EQ(surLigne, planifies[numero]) << numero.toStdString();
      // Typed dates are checked in the xlsx only. Column 4 (start of preparation) must not come
      // after column 7 (end of finalisation).
      if (surLigne && QLatin1String(extension) == QLatin1String("xlsx")) {
        EXPECT_EQ(ligne.value(4).sorte, LectureTableur::TCellule::Date) << numero.toStdString();
        EXPECT_LE(ligne.value(4).date, ligne.value(7).date) << numero.toStdString();
      }
      // Column 10, "En retard", holds only Oui or Non.
      EXPECT_TRUE(ligne.value(10).texte == QStringLiteral("Oui") || ligne.value(10).texte == QStringLiteral("Non"));
    }
    // Every order of the view appears, and the loop below requires each to appear exactly once.
    EXPECT_EQ(vus.keys(), planifies.keys());
    for (auto it = vus.cbegin(); it != vus.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  }
}

// The PNG: A4 at 150 dpi, the same page as the PDF's.
TEST_F(ExportPlanning, PngCommeLePdf) {
  // A period of -1 stores explicit dates, yesterday to tomorrow. Neither run passes --du or --au,
  // so both exports must use these stored dates.
  EcrireReglages(FBase, -1, DateHeure::Aujourdhui() - 1, DateHeure::Aujourdhui() + 1);
  const QString chPdf = Sortie(QStringLiteral("plan.pdf")), chPng = Sortie(QStringLiteral("plan.png"));
  ASSERT_EQ(Lancer({"--exporter-planning", chPdf}).iCode, 0);
  ASSERT_EQ(Lancer({"--exporter-planning", chPng}).iCode, 0);
  // Converted to RGB32 so that its pixels compare on the same footing as the rendered PDF page.
  const QImage png = QImage(chPng).convertToFormat(QImage::Format_RGB32);
  // Landscape A4 at 150 dpi: 297 mm gives 1754 pixels and 210 mm gives 1240.
  ASSERT_EQ(png.size(), QSize(1754, 1240));
  // The PDF's renderer rounds the page up to the next pixel.
  const QImage pdf = PagePdf(chPdf, 1, 150);
  ASSERT_LE((pdf.size() - png.size()).width(), 1);
  ASSERT_LE((pdf.size() - png.size()).height(), 1);
  // Bars and backgrounds in place: most pixels agree, text smoothing aside.
  int iEgaux = 0, iTotal = 0;
  // Every fourth pixel in each direction, which is 439 x 310 = 136090 samples. A sample agrees
  // when the summed channel differences are under 30, and more than 97% must agree.
  for (int y = 0; y < png.height(); y += 4)
    for (int x = 0; x < png.width(); x += 4, ++iTotal) {
      const QColor a = png.pixelColor(x, y), b = pdf.pixelColor(x, y);
      iEgaux += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
    }
  EXPECT_GT(iEgaux, iTotal * 97 / 100);
  const QString texte = TextePdf(chPdf);
  // Yesterday lies inside the stored period and four days ago lies outside it, which shows the
  // stored period was used.
  const QString chHier = DateHeure::VersQDate(DateHeure::Aujourdhui() - 1).toString(QStringLiteral("dd/MM"));
  const QString chAvant = DateHeure::VersQDate(DateHeure::Aujourdhui() - 4).toString(QStringLiteral("dd/MM"));
  EXPECT_TRUE(texte.contains(chHier)) << "the stored period";
  EXPECT_FALSE(texte.contains(chAvant));
}

// "--exporter-planning out/lien.pdf" where the link points to another file replaced that
// file (and, run as root, a device node): the export refuses to write through a link.
TEST_F(ExportPlanning, UnLienNEstPasEcritAuTravers) {
  // "ailleurs" holds a file with known content, and links to it are made in "out".
  EcrireReglages(FBase, -1, DateHeure::Aujourdhui() - 1, DateHeure::Aujourdhui() + 1);
  ASSERT_TRUE(QDir(FSortie.path()).mkdir(QStringLiteral("out")));
  ASSERT_TRUE(QDir(FSortie.path()).mkdir(QStringLiteral("ailleurs")));
  const QString autre = Sortie(QStringLiteral("ailleurs/rapport.pdf"));
  {
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("le rapport d'un autre");
  }
  for (const char* nom : {"out/lien.pdf", "out/lien.png"}) {
    SCOPED_TRACE(nom);
    const QString lien = Sortie(QString::fromLatin1(nom));
    // QFile::link makes a symbolic link; the PDF and PNG exports are each tried through one.
    ASSERT_TRUE(QFile::link(autre, lien));
    const TResultat r = Lancer({"--exporter-planning", lien});
    // Refusal means a non-zero exit, one error line naming the link's file name, the target's
    // bytes unchanged, and the link still a link rather than a file written in its place.
    EXPECT_NE(r.iCode, 0);
    ASSERT_EQ(r.Erreurs.size(), 1) << r.Erreurs.join('\n').toStdString();
    EXPECT_TRUE(r.Erreurs.first().startsWith(QStringLiteral("Impossible d'enregistrer le fichier : ") +
                                             QFileInfo(lien).fileName() + QStringLiteral(" C'est un lien symbolique")))
        << r.Erreurs.first().toStdString();
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("le rapport d'un autre"));
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
  }
}

// Each refused request must exit non-zero, write exactly one error line starting with the expected
// words, and leave no .pdf or .png in the output directory. In "dossier absent" the missing
// directory is not created either.
TEST_F(ExportPlanning, RefusEnUneLigneSansFichier) {
  struct Cas {
    const char* nom;
    QStringList arguments;
    QString debut;  // what the line starts with
  } cas[] = {
      {"sans nom", {"--exporter-planning"}, "Aucun nom de fichier"},
      {"extension", {"--exporter-planning", Sortie("plan.txt")}, "Type de fichier inconnu"},
      {"date", {"--exporter-planning", Sortie("plan.pdf"), "--du", "1er mai", "--au", "02/05/2030"}, "Date illisible"},
      {"fin avant debut", {"--exporter-planning", Sortie("plan.pdf"), "--du", "03/05/2030", "--au", "02/05/2030"},
       "La date de fin"},
      {"dossier absent", {"--exporter-planning", Sortie("absent/plan.pdf")}, "Impossible d'enregistrer le fichier"},
  };
  for (const Cas& c : cas) {
    const TResultat r = Lancer(c.arguments);
    EXPECT_NE(r.iCode, 0) << c.nom;
    ASSERT_EQ(r.Erreurs.size(), 1) << c.nom << ": " << r.Erreurs.join('\n').toStdString();
    EXPECT_TRUE(r.Erreurs.first().startsWith(c.debut)) << c.nom << ": " << r.Erreurs.first().toStdString();
    EXPECT_TRUE(FichiersSortie().isEmpty()) << c.nom;
  }
  // The store now names a database that does not exist. The message must give its full path, and
  // no file may be created at that path.
  EcrireReglages(Sortie(QStringLiteral("inexistante.fdb")));
  const TResultat r = Lancer({"--exporter-planning", Sortie("plan.pdf")});
  EXPECT_NE(r.iCode, 0);
  ASSERT_EQ(r.Erreurs.size(), 1) << r.Erreurs.join('\n').toStdString();
  EXPECT_EQ(r.Erreurs.first(),
            QStringLiteral("La base de données « %1 » est introuvable.").arg(Sortie(QStringLiteral("inexistante.fdb"))));
  EXPECT_TRUE(FichiersSortie().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Sortie(QStringLiteral("inexistante.fdb")))) << "no database created";
}

// The embedded file open in a running instance (here this test's own connection): the
// export opens it beside it, as the program's instances share it.
TEST_F(ExportPlanning, BaseOuverteParUneInstanceEnCours) {
  // The test's connection stays open during the export and must still be connected afterwards.
  TConnexion cnx;
  cnx.SetDatabaseName(FBase);
  cnx.SetParams(ParamsBase());
  cnx.Open();
  const QString chPdf = Sortie(QStringLiteral("plan.pdf"));
  const TResultat r = Lancer({"--exporter-planning", chPdf});
  EXPECT_TRUE(cnx.Connected());
  cnx.Close();
  ASSERT_EQ(r.iCode, 0) << r.Erreurs.join('\n').toStdString();
  EXPECT_EQ(NbPagesPdf(chPdf), 1);
}

// Held by a program whose engine keeps the file to itself (isql with the system's
// configuration): the export says so, and what to do.
TEST_F(ExportPlanning, BaseTenueParUnProgrammeQuiNeLaPartagePas) {
  // A missing isql-fb fails the test rather than skipping it.
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is missing";
  QProcess autre;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // FIREBIRD is removed so that isql runs with the system's configuration and not with this
  // process's.
  env.remove(QStringLiteral("FIREBIRD"));
  autre.setProcessEnvironment(env);
  autre.setProcessChannelMode(QProcess::MergedChannels);
  autre.start(isql, {"-q", "-user", "SYSDBA", FBase});
  ASSERT_TRUE(autre.waitForStarted(10000));
  // Reads for up to 200 x 100 ms, about 20 s, until the answer appears, so the file is surely open
  // when the export starts. Closing isql's input afterwards ends it.
  autre.write("select 'ouverte' from rdb$database;\n");
  QByteArray sortie;
  for (int i = 0; i < 200 && !sortie.contains("ouverte"); ++i) {
    autre.waitForReadyRead(100);
    sortie += autre.readAll();
  }
  ASSERT_TRUE(sortie.contains("ouverte")) << sortie.toStdString();
  const TResultat r = Lancer({"--exporter-planning", Sortie("plan.pdf")});
  autre.closeWriteChannel();
  autre.waitForFinished(10000);
  EXPECT_NE(r.iCode, 0);
  ASSERT_EQ(r.Erreurs.size(), 1) << r.Erreurs.join('\n').toStdString();
  // The line must name the database path and also say what to do.
  EXPECT_TRUE(r.Erreurs.first().startsWith(
      QStringLiteral("La base de données %1 est ouverte par un autre programme qui ne la partage pas").arg(FBase)))
      << r.Erreurs.first().toStdString();
  EXPECT_TRUE(r.Erreurs.first().contains(QStringLiteral("Fermez cet autre programme"))) << r.Erreurs.first().toStdString();
  EXPECT_TRUE(FichiersSortie().isEmpty());
}

}  // namespace
