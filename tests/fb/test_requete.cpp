// Read-only queries: named parameters, typed values, navigation, errors.

#include "basetest.h"

#include "fb/requete.h"

#include <cmath>
#include <string>

namespace {

// Gives each test table T with one column per value type handled, and q bound to the connection.
// Statements given only SetDatabase are later committed through FTrans, so the tests rely on their
// running in that transaction.
class Requete : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, PETIT SMALLINT, GRAND BIGINT, "
         "MONTANT NUMERIC(15,2), TAUX DOUBLE PRECISION, NOM VARCHAR(5), CODE CHAR(4), "
         "JOUR DATE, HEURE TIME, MOMENT TIMESTAMP, ACTIF BOOLEAN, NOTE BLOB SUB_TYPE TEXT)"});
    q.SetDatabase(&FCnx);
  }

  // Reuses one statement, changing only its parameters, to insert ids id to id+n-1 named "n<id>",
  // then commits so that readers see them. For example, Inserer(1, 5) gives ids 1..5 named n1..n5.
  void Inserer(int id, int n = 1) {
    TRequete ins;
    ins.SetDatabase(&FCnx);
    ins.SetSQL("INSERT INTO T (ID, NOM) VALUES (:ID, :NOM)");
    for (int i = 0; i < n; ++i) {
      ins.ParamByName("ID").SetAsInteger(id + i);
      ins.ParamByName("NOM").SetAsString(QString("n%1").arg(id + i));
      ins.ExecSQL();
    }
    FTrans.Commit();
  }

  TRequete q;
};

TEST_F(Requete, EveryTypeMakesTheRoundTripThroughParametersAndFields) {
  // 29 February of a leap year, checked again as displayed text and as the server's own date.
  const TDateTime jour = DateHeure::EncodeDate(2024, 2, 29);
  const TDateTime heure = DateHeure::EncodeTime(13, 45, 30);
  const TDateTime moment = DateHeure::EncodeDateHeure(1999, 12, 31, 23, 59, 58);
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetSQL("INSERT INTO T VALUES (:ID, :PETIT, :GRAND, :MONTANT, :TAUX, :NOM, :CODE, :JOUR, "
             ":HEURE, :MOMENT, :ACTIF, :NOTE)");
  ins.ParamByName("ID").SetAsInteger(1);
  ins.ParamByName("PETIT").SetAsInteger(-7);
  // Above the 32-bit range, so only a 64-bit path keeps it.
  ins.ParamByName("GRAND").SetAsLargeInt(9000000000LL);
  ins.ParamByName("MONTANT").SetAsDouble(1234.56);
  ins.ParamByName("TAUX").SetAsDouble(0.125);
  ins.ParamByName("NOM").SetAsString("ééàçÿ");  // five characters, five bytes in ISO8859_1
  ins.ParamByName("CODE").SetAsString("AB");
  ins.ParamByName("JOUR").SetAsDate(jour);
  ins.ParamByName("HEURE").SetAsTime(heure);
  ins.ParamByName("MOMENT").SetAsDateTime(moment);
  ins.ParamByName("ACTIF").SetAsBoolean(true);
  // 13 characters of prefix plus 5000, giving the 5013 checked when reading back.
  ins.ParamByName("NOTE").SetAsString(QString("Texte long : ") + QString(5000, QChar(0xE9)));
  ins.ExecSQL();
  EXPECT_EQ(ins.RowsAffected(), 1);
  // Index 0 is ID. Clearing every other parameter makes row 2 null in all remaining columns, which
  // the second half of the test reads back.
  ins.ParamByName("ID").SetAsInteger(2);
  for (int i = 1; i < ins.ParamCount(); ++i) ins.Params()[i].Clear();
  ins.ExecSQL();
  FTrans.Commit();

  q.SetSQL("SELECT * FROM T ORDER BY ID");
  q.Open();
  EXPECT_EQ(q.FieldByName("PETIT").AsInteger(), -7);
  EXPECT_EQ(q.FieldByName("GRAND").AsLargeInt(), 9000000000LL);
  EXPECT_DOUBLE_EQ(q.FieldByName("MONTANT").AsDouble(), 1234.56);
  // NUMERIC(15,2) is reported as a BCD field, not as a double.
  EXPECT_EQ(q.FieldByName("MONTANT").DataType(), TTypeChamp::ftBCD);
  EXPECT_DOUBLE_EQ(q.FieldByName("TAUX").AsDouble(), 0.125);
  EXPECT_EQ(q.FieldByName("NOM").AsString(), QString("ééàçÿ"));
  EXPECT_EQ(q.FieldByName("NOM").Size(), 5);
  EXPECT_EQ(q.FieldByName("CODE").AsString(), QString("AB"));  // padding removed
  EXPECT_DOUBLE_EQ(q.FieldByName("JOUR").AsDateTime(), jour);
  // A tolerance of 1e-9 day, about 86 µs, is allowed because time values are fractional numbers.
  EXPECT_NEAR(q.FieldByName("HEURE").AsDateTime(), heure, 1e-9);
  EXPECT_NEAR(q.FieldByName("MOMENT").AsDateTime(), moment, 1e-9);
  EXPECT_EQ(q.FieldByName("JOUR").DisplayText(), QString("29/02/2024"));
  EXPECT_TRUE(q.FieldByName("ACTIF").AsBoolean());
  EXPECT_EQ(q.FieldByName("NOTE").AsString().size(), 5013);
  EXPECT_EQ(q.FieldByName("NOTE").AsString().right(1), QString(QChar(0xE9)));
  for (int i = 0; i < q.FieldCount(); ++i) EXPECT_FALSE(q.Fields(i).IsNull()) << i;
  q.Next();
  // Starts at 1 to skip ID, the only non-null column of row 2. Null fields must read as 0 and as
  // an empty string.
  for (int i = 1; i < q.FieldCount(); ++i) {
    EXPECT_TRUE(q.Fields(i).IsNull()) << i;
    EXPECT_EQ(q.Fields(i).AsInteger(), 0) << i;
    EXPECT_EQ(q.Fields(i).AsString(), QString()) << i;
  }
  // The server sees the dates as dates, not as numbers.
  EXPECT_EQ(Valeur("SELECT CAST(JOUR AS VARCHAR(10)) FROM T WHERE ID = 1").toString(), QString("2024-02-29"));
  // The server's text form of a timestamp carries four fractional digits.
  EXPECT_EQ(Valeur("SELECT CAST(MOMENT AS VARCHAR(24)) FROM T WHERE ID = 1").toString(), QString("1999-12-31 23:59:58.0000"));
}

TEST_F(Requete, WindowsWesternCharactersSurviveOthersAreRefused) {
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetSQL("INSERT INTO T (ID, NOTE) VALUES (:ID, :NOTE)");
  // Every character here has a place in the Windows Western code page, so the whole text must be
  // stored and read back unchanged.
  const QString texte = QString::fromUtf8("5 € – “Œuvre” l’été Ÿ");
  ins.ParamByName("ID").SetAsInteger(1);
  ins.ParamByName("NOTE").SetAsString(texte);
  ins.ExecSQL();
  ins.ParamByName("ID").SetAsInteger(2);
  ins.ParamByName("NOTE").SetAsString(QString::fromUtf8("Tokyo 東京"));
  // The failed row is not stored, so only row 1 remains, as the count below confirms.
  EXPECT_THROW(ins.ExecSQL(), EErreur);  // refused, not stored as "?"
  FTrans.Commit();
  EXPECT_EQ(Valeur("SELECT CAST(NOTE AS VARCHAR(100)) FROM T").toString(), texte);
  // One byte per character in the database, the euro sign as 0x80.
  EXPECT_EQ(Valeur("SELECT OCTET_LENGTH(CAST(NOTE AS VARCHAR(100))) FROM T").toInt(), texte.size());
  // The third character is the euro sign that follows "5 ".
  EXPECT_EQ(Valeur("SELECT ASCII_VAL(SUBSTRING(CAST(NOTE AS VARCHAR(100)) FROM 3 FOR 1)) FROM T").toInt(), 0x80);
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM T").toInt(), 1);
}

// Accents typed as a separate combining mark (as some keyboards and pasted texts give them)
// are the code page's own letters once composed: stored as those letters, read back composed.
TEST_F(Requete, DecomposedAccentsAreStoredAsTheComposedLetter) {
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetSQL("INSERT INTO T (ID, NOTE) VALUES (:ID, :NOTE)");
  // Builds 'e' followed by U+0301 and 'c' followed by U+0327. Once composed, "Préparation ça" is
  // 14 characters of one byte each, hence the 14 expected below.
  const QString decompose = QStringLiteral("Pre") + QChar(0x0301) + QStringLiteral("paration c") + QChar(0x0327) +
                            QStringLiteral("a");
  ins.ParamByName("ID").SetAsInteger(1);
  ins.ParamByName("NOTE").SetAsString(decompose);
  ins.ExecSQL();
  FTrans.Commit();
  EXPECT_EQ(Valeur("SELECT CAST(NOTE AS VARCHAR(100)) FROM T").toString(), QString::fromUtf8("Préparation ça"));
  EXPECT_EQ(Valeur("SELECT OCTET_LENGTH(CAST(NOTE AS VARCHAR(100))) FROM T").toInt(), 14);
}

TEST_F(Requete, TextTooLongForTheColumnIsAServerErrorAndNothingIsStored) {
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetSQL("INSERT INTO T (ID, NOM) VALUES (1, :NOM)");
  // Six characters for a VARCHAR(5) column.
  ins.ParamByName("NOM").SetAsString("éééééé");
  try {
    ins.ExecSQL();
    FAIL();
  } catch (const EErreurBase& e) {
    EXPECT_EQ(e.SqlCode(), -303);  // string truncation
    EXPECT_TRUE(e.Message().contains("truncation"));
  }
  FTrans.Commit();
  // Even after the commit the refused insert has left no row.
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM T").toInt(), 0);
}

// A text longer than its column is refused by the server whatever its length, nothing
// stored: a length carried in 16 bits once kept 5 characters of 65,541.
TEST_F(Requete, TextOfAnyLengthTooLongForItsColumnIsRefusedAndNothingIsStored) {
  // Row 2 holding 'xxxxx' detects any write from a length cut to 16 bits. For example, 65541 mod
  // 65536 = 5 would turn the parameter into exactly that value.
  Sql({"CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, COURT VARCHAR(10), GRAND VARCHAR(32765))",
       "INSERT INTO L (ID, COURT) VALUES (2, 'xxxxx')"});
  struct Cas {
    QString sql;
    int longueur;
  };
  const QString insertion = "INSERT INTO L (ID, COURT) VALUES (1, :V)";
  // Lengths straddle multiples of 65536. 65536+65541 also wraps to 5, 32766 is one over GRAND's
  // limit, and the UPDATE and DELETE values would wrap to 3 and 5 characters.
  const Cas cas[] = {
      {insertion, 11},
      {insertion, 40000},
      {insertion, 65535},
      {insertion, 65536},
      {insertion, 65541},  // once stored "xxxxx"
      {insertion, 70000},
      {insertion, 65536 + 65541},
      {"INSERT INTO L (ID, GRAND) VALUES (1, :V)", 32766},
      {"INSERT INTO L (ID, GRAND) VALUES (1, :V)", 65536 + 10},
      {"INSERT INTO L (ID, GRAND) VALUES (1, :V)", 1 << 20},
      {"UPDATE L SET COURT = :V WHERE ID = 2", 65536 + 3},
      {"DELETE FROM L WHERE COURT = :V", 65536 + 5},  // once deleted the row "xxxxx"
  };
  for (const Cas& c : cas) {
    const std::string nom = c.sql.toStdString() + " / " + std::to_string(c.longueur);
    TRequete ins;
    ins.SetDatabase(&FCnx);
    ins.SetSQL(c.sql);
    ins.ParamByName("V").SetAsString(QString(c.longueur, 'x'));
    try {
      ins.ExecSQL();
      ADD_FAILURE() << nom << ": accepted";
    } catch (const EErreurBase& e) {
      EXPECT_EQ(e.SqlCode(), -303) << nom;  // as any text too long for its column
      EXPECT_TRUE(e.ContientCode(CodesErreurBase::DepassementArithmetique)) << nom;
      EXPECT_TRUE(e.Message().contains("truncation")) << nom << ": " << e.Message().toStdString();
    }
    FTrans.Commit();
    // L must still hold only row 2, unchanged, with its null GRAND counted as length 0, giving
    // "2:xxxxx:0".
    EXPECT_EQ(Valeur("SELECT LIST(ID || ':' || COALESCE(COURT, '-') || ':' || COALESCE(CHAR_LENGTH(GRAND), 0)) FROM L").toString(),
              QString("2:xxxxx:0")) << nom;
  }
}

// Texts that fit are stored whole at the limits: the longest column, and a memo of many
// blob segments sent as a text parameter.
TEST_F(Requete, LongestTextsThatFitAreStoredWhole) {
  Sql({"CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, GRAND VARCHAR(32765), MEMO BLOB SUB_TYPE TEXT)"});
  QString memo;
  // Grows line by line until it reaches at least 200000 characters, each line carrying é and €, so
  // the memo spans many blob segments.
  for (int i = 0; memo.size() < 200000; ++i) memo += QString("ligne %1 é€\n").arg(i);
  // 32764 + 1 = 32765 characters, exactly GRAND's length. The final "!" shows whether the end was
  // cut.
  const QString grand = QString(32764, QChar(0xE9)) + "!";
  TRequete ins;
  ins.SetDatabase(&FCnx);
  ins.SetSQL("INSERT INTO L (ID, GRAND, MEMO) VALUES (1, :GRAND, :MEMO)");
  ins.ParamByName("GRAND").SetAsString(grand);
  ins.ParamByName("MEMO").SetAsString(memo);
  ins.ExecSQL();
  FTrans.Commit();
  EXPECT_EQ(Valeur("SELECT CHAR_LENGTH(GRAND) FROM L").toInt(), 32765);
  EXPECT_EQ(Valeur("SELECT GRAND FROM L").toString(), grand);
  EXPECT_EQ(Valeur("SELECT CHAR_LENGTH(MEMO) FROM L").toInt(), memo.size());
  EXPECT_EQ(Valeur("SELECT MEMO FROM L").toString(), memo);
  // A long text compared with a blob reaches the server whole too.
  TRequete cherche;
  cherche.SetDatabase(&FCnx);
  cherche.SetSQL("SELECT COUNT(*) FROM L WHERE MEMO = :MEMO");
  cherche.ParamByName("MEMO").SetAsString(memo);
  cherche.Open();
  EXPECT_EQ(cherche.Fields(0).AsInteger(), 1);
  cherche.Close();
  // A 65541-character prefix must compare unequal, showing the comparison sees the parameter's
  // full length rather than a wrapped one.
  cherche.ParamByName("MEMO").SetAsString(memo.left(65536 + 5));
  cherche.Open();
  EXPECT_EQ(cherche.Fields(0).AsInteger(), 0);
}

TEST_F(Requete, NamedParametersRepeatedQuotedOrInCommentsAreHandled) {
  Inserer(1, 5);
  q.SetSQL("SELECT ID, ':PASUN' AS LIT FROM T /* :NONPLUS */ WHERE ID >= :BORNE -- :JAMAIS\n"
           " AND ID <= :BORNE + 1 AND NOM <> :nom ORDER BY ID");
  EXPECT_EQ(q.Params().Names(), QStringList({"BORNE", "NOM"}));
  // Parameter lookup ignores case.
  q.ParamByName("borne").SetAsInteger(2);
  q.ParamByName("NOM").SetAsString("n3");
  q.Open();
  q.FetchAll();
  // ID between 2 and 3 with NOM different from 'n3' leaves only ID 2.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(q.FieldByName("LIT").AsString(), QString(":PASUN"));
  EXPECT_THROW(q.ParamByName("JAMAIS"), EErreur);
  // Changing a value and reopening reads again.
  q.Close();
  q.ParamByName("BORNE").SetAsString("4");  // text converted by the server
  q.Open();
  q.FetchAll();
  // A bound of "4" selects ids 4 and 5, neither named n3.
  EXPECT_EQ(q.RecordCount(), 2);
  // A text with a quote is a value, never SQL.
  q.Close();
  q.ParamByName("NOM").SetAsString("n2'--");
  q.ParamByName("BORNE").SetAsInteger(1);
  q.Open();
  q.FetchAll();
  // A bound of 1 selects ids 1 and 2; the quote and dashes stay inside the compared value.
  EXPECT_EQ(q.RecordCount(), 2);  // rows 1 and 2: "n2'--" differs from "n2"

}

TEST_F(Requete, NavigationFetchesOnDemandAndTracksEnds) {
  Inserer(1, 50);
  q.SetSQL("SELECT ID FROM T ORDER BY ID");
  int defilements = 0;
  // Counts scroll notifications; opening the query fires one.
  q.AfterScroll = [&](TJeuDonnees&) { ++defilements; };
  q.Open();
  EXPECT_EQ(defilements, 1);
  EXPECT_TRUE(q.Bof());
  EXPECT_FALSE(q.Eof());
  EXPECT_FALSE(q.ToutLu());
  // Fewer than 50 rows are fetched right after Open; the rest come as navigation needs them.
  EXPECT_LT(q.RecordCount(), 50);  // fetched as needed
  int n = 0, somme = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    ++n;
    somme += q.FieldByName("ID").AsInteger();
  }
  EXPECT_EQ(n, 50);
  // 1 + 2 + … + 50 = 1275.
  EXPECT_EQ(somme, 50 * 51 / 2);
  EXPECT_EQ(q.RecordCount(), 50);
  EXPECT_EQ(q.RecNo(), 50);  // Next at the end stays on the last row
  q.Prior();
  EXPECT_EQ(q.Fields(0).AsInteger(), 49);
  EXPECT_FALSE(q.Eof());
  q.First();
  // Prior on the first row sets Bof and stays on row 1.
  q.Prior();
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 1);
  q.SetRecNo(10);
  EXPECT_EQ(q.Fields(0).AsInteger(), 10);
  // Row 51 does not exist among the 50, so positioning there throws.
  EXPECT_THROW(q.SetRecNo(51), EErreur);
  q.Last();
  // Last sets Eof while staying on row 50.
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.Fields(0).AsInteger(), 50);
  // MoveBy returns the distance actually moved: 50 - 5 = 45.
  EXPECT_EQ(q.MoveBy(-5), -5);
  EXPECT_EQ(q.Fields(0).AsInteger(), 45);
}

TEST_F(Requete, EmptyResultIsBofAndEof) {
  q.SetSQL("SELECT ID FROM T");
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.Bof());
  // An empty result has record number 0 and reads its fields as null.
  EXPECT_EQ(q.RecNo(), 0);
  EXPECT_TRUE(q.Fields(0).IsNull());
  q.Next();
  EXPECT_TRUE(q.Eof());
}

TEST_F(Requete, ReadOnlyQueryRefusesEditing) {
  Inserer(1);
  q.SetSQL("SELECT ID FROM T");
  q.Open();
  EXPECT_FALSE(q.CanModify());
  EXPECT_THROW(q.Edit(), EErreur);
  EXPECT_THROW(q.Insert(), EErreur);
  EXPECT_THROW(q.Delete(), EErreur);
  // Even a field setter refuses, and the state stays dsBrowse after all four attempts.
  EXPECT_THROW(q.Fields(0).SetAsInteger(2), EErreur);
  EXPECT_EQ(q.State(), TEtatJeu::dsBrowse);
}

TEST_F(Requete, ErrorsOfTheServerComeWithTheirCodes) {
  Inserer(1);
  struct Cas {
    QString sql;
    qint64 code;
    int sqlcode;
  };
  // Unknown column and unknown table share one error code and differ only by their SQL code, -206
  // against -204.
  const Cas cas[] = {
      {"INSERT INTO T (ID) VALUES (1)", CodesErreurBase::CleEnDouble, -803},
      {"SELECT NOPE FROM T", 335544569, -206},
      {"SELECT * FROM PAS_DE_TABLE", 335544569, -204},
  };
  for (const Cas& c : cas) {
    TRequete r;
    r.SetDatabase(&FCnx);
    r.SetSQL(c.sql);
    try {
      // SELECT statements go through Open and the others through ExecSQL, matching how each would
      // be run.
      if (c.sql.startsWith("SELECT")) r.Open();
      else r.ExecSQL();
      ADD_FAILURE() << c.sql.toStdString();
    } catch (const EErreurBase& e) {
      EXPECT_EQ(e.CodeErreur(), c.code) << c.sql.toStdString();
      EXPECT_EQ(e.SqlCode(), c.sqlcode) << c.sql.toStdString();
      EXPECT_FALSE(e.Message().isEmpty());
    }
    // Whichever call failed, the dataset is left inactive.
    EXPECT_FALSE(r.Active());
  }
  FTrans.Commit();
  // The refused duplicate left row 1 as Inserer stored it.
  EXPECT_EQ(Valeur("SELECT NOM FROM T WHERE ID = 1").toString(), QString("n1"));
}

TEST_F(Requete, FieldsByNameAndUnknownField) {
  Inserer(1);
  q.SetSQL("SELECT ID, NOM AS LIBELLE FROM T");
  q.Open();
  EXPECT_EQ(q.FieldNames(), QStringList({"ID", "LIBELLE"}));
  EXPECT_EQ(q.FieldByName("libelle").AsString(), QString("n1"));
  // The column renamed by AS is found only under its alias. FindField answers nullptr where
  // FieldByName throws, and index 2 is past the two fields.
  EXPECT_EQ(q.FindField("NOM"), nullptr);
  EXPECT_THROW(q.FieldByName("NOM"), EErreur);
  EXPECT_THROW(q.Fields(2), EErreur);
}

TEST_F(Requete, DatasetsOnAClosedConnectionReportInsteadOfCrashing) {
  q.SetSQL("SELECT ID FROM T");
  q.Open();
  // Closing the connection deactivates the open dataset; reopening it, or opening a query with no
  // database, throws an EErreur.
  FCnx.Close();
  EXPECT_FALSE(q.Active());
  EXPECT_THROW(q.Open(), EErreur);
  TRequete sansBase;
  sansBase.SetSQL("SELECT 1 FROM RDB$DATABASE");
  EXPECT_THROW(sansBase.Open(), EErreur);
}

// Groups thousands with a space and uses a comma for decimals. The pattern "0" rounds 2.5 to 3,
// and literal text after the pattern is kept.
TEST(FormatNombre, FrenchSeparatorsAndPatterns) {
  struct Cas {
    const char* format;
    double v;
    const char* attendu;
  } cas[] = {
      {"#,##0.00", 1234567.891, "1 234 567,89"},
      {"#,##0.00", -0.5, "-0,50"},
      {"#,##0.00", 0, "0,00"},
      {"0.##", 2.5, "2,5"},
      {"0", 2.5, "3"},
      {"#,##0.00 €", 12, "12,00 €"},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormatNombre(c.format, c.v), QString::fromUtf8(c.attendu)) << c.format;
}

}  // namespace
