/*
 * Checks the reader and writer of registry export files. FichierReg::Analyse turns bytes into a
 * parsed file, or throws EErreurRegistre with a code, a line and the file name.
 * FichierReg::Applique merges a parsed file into a TArbreRegistre, and FichierReg::Ecrit turns a
 * tree back into bytes. The helper Lit chains the first two on an empty tree, so each test can
 * query values by path. The cases cover both file headers, UTF-16, UTF-8 and an 8-bit code page,
 * each value form, malformed input, size limits, round trips and trees far deeper than the call
 * stack.
 */
#include <gtest/gtest.h>

#include "data/fichierreg.h"
#include "reglagestemporaires.h"

namespace {

// Applies with overwriting on an empty tree, so the result holds exactly what the file sets; the
// file name only shows up in error messages.
TArbreRegistre Lit(const QByteArray& octets) {
  TArbreRegistre arbre;
  FichierReg::Applique(FichierReg::Analyse(octets, QStringLiteral("essai.reg")), arbre, true);
  return arbre;
}

// Gives null when either the key path or the value is absent, so comparing with nullptr tests
// absence; the path is split on backslashes by DecoupeCheminRegistre.
const TValeurRegistre* Valeur(const TArbreRegistre& arbre, const QString& chCle,
                              const QString& chNom) {
  const TCleRegistre* cle = arbre.Cherche(DecoupeCheminRegistre(chCle));
  return cle ? cle->Valeur(chNom) : nullptr;
}

}  // namespace

TEST(FichierReg, Version5EnUtf16) {
  // The version 5 header marks a UTF-16 file, and each line tries one value form: escaped
  // backslashes and quotes, a dword in hex, hex (binary), hex(2) continued over two lines by a
  // trailing backslash, hex(4), hex(7), the default value written @, and a comment line starting
  // with ';'.
  const QString texte = QStringLiteral(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo]\r\n"
      "\"Alias\"=\"C:\\\\Data\\\\Dorvanel.gdb\"\r\n"
      "\"Guillemet\"=\"dit \\\"oui\\\" = non\"\r\n"
      "\"FreqRefresh\"=dword:0000000A\r\n"
      "\"Negatif\"=dword:ff000005\r\n"
      "\"Binaire\"=hex:01,02,03\r\n"
      "\"Chemin\"=hex(2):25,00,41,00,\\\r\n"
      "  25,00,00,00\r\n"
      "\"Mot\"=hex(4):2a,00,00,00\r\n"
      "\"Multi\"=hex(7):41,00,00,00,00,00\r\n"
      "@=\"défaut été\"\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo\\Init]\r\n"
      "; commentaire\r\n"
      "\"Vide\"=\"\"\r\n");
  const TArbreRegistre arbre = Lit(Utf16(texte));
  const QString base = QStringLiteral("HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo");
  EXPECT_EQ(*Valeur(arbre, base, "Alias"), TValeurRegistre::DeTexte("C:\\Data\\Dorvanel.gdb"));
  EXPECT_EQ(*Valeur(arbre, base, "Guillemet"), TValeurRegistre::DeTexte("dit \"oui\" = non"));
  // The dword digits are hex: 0000000A gives 10.
  EXPECT_EQ(*Valeur(arbre, base, "FreqRefresh"), TValeurRegistre::DeEntier(10));
  EXPECT_EQ(*Valeur(arbre, base, "Negatif"), TValeurRegistre::DeEntier(clWindow));
  // Binary and multi-string values are not kept: the lookup gives null, not a converted value.
  EXPECT_EQ(Valeur(arbre, base, "Binaire"), nullptr);
  EXPECT_EQ(Valeur(arbre, base, "Multi"), nullptr);
  // hex(2) bytes are read as UTF-16 text. The continuation joins both lines, and the %A% reference
  // stays as written, unexpanded.
  EXPECT_EQ(*Valeur(arbre, base, "Chemin"), TValeurRegistre::DeTexte("%A%"));
  // hex(4) is read little-endian: bytes 2a,00,00,00 give 0x2a, that is 42.
  EXPECT_EQ(*Valeur(arbre, base, "Mot"), TValeurRegistre::DeEntier(42));
  // The @ line stores the key's default value, found under the empty name.
  EXPECT_EQ(*Valeur(arbre, base, ""), TValeurRegistre::DeTexte(QStringLiteral("défaut été")));
  EXPECT_EQ(*Valeur(arbre, base + "\\Init", "Vide"), TValeurRegistre::DeTexte(""));
  // Names are found whatever their case, as in the registry.
  EXPECT_NE(Valeur(arbre, "hkey_current_user\\SOFTWARE\\vurt\\VestrelleDemo", "alias"), nullptr);
}

TEST(FichierReg, Regedit4EnPageDeCode8Bits) {
  // "é" and "€" as the Western European code page writes them, with a bare ini-style value
  // and a section that names no root.
  const QByteArray octets(
      "REGEDIT4\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo\\Init]\r\n"
      "\"Libell\xE9\"=\"12 \x80\"\r\n"
      "Nu = texte brut \r\n"
      "\"Notes\"=hex(1):41,e9,00\r\n"
      "[Software\\Autre]\r\n"
      "\"x\"=dword:1\r\n");
  // Under REGEDIT4, bytes that are not UTF-8 are decoded with the 8-bit code page, for names as
  // well as values.
  const TArbreRegistre arbre = Lit(octets);
  const QString init = QStringLiteral("HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo\\Init");
  EXPECT_EQ(*Valeur(arbre, init, QStringLiteral("Libellé")),
            TValeurRegistre::DeTexte(QStringLiteral("12 €")));
  // A bare Name = value line is accepted, and the blanks around the value are trimmed.
  EXPECT_EQ(*Valeur(arbre, init, "Nu"), TValeurRegistre::DeTexte("texte brut"));
  // hex(1) is read as text in the file's encoding: three bytes give two characters, so the final
  // zero ends the string instead of becoming a character.
  EXPECT_EQ(*Valeur(arbre, init, "Notes"), TValeurRegistre::DeTexte(QStringLiteral("Aé")));
  // A section that names no root lands under HKEY_CURRENT_USER, and a one-digit dword is accepted.
  EXPECT_EQ(*Valeur(arbre, "HKEY_CURRENT_USER\\Software\\Autre", "x"), TValeurRegistre::DeEntier(1));
}

TEST(FichierReg, Utf8SansMarqueEtAutresRacines) {
  const QByteArray octets(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\X]\n\"Libell\xC3\xA9\"=\"\xC3\xA9t\xC3\xA9\"\n");
  // Valid UTF-8 without a byte order mark is recognised as UTF-8, even under the REGEDIT4 header.
  const TArbreRegistre arbre = Lit(octets);
  EXPECT_EQ(*Valeur(arbre, "HKEY_LOCAL_MACHINE\\Software\\X", QStringLiteral("Libellé")),
            TValeurRegistre::DeTexte(QStringLiteral("été")));
  // Only the roots the file names exist; nothing is made for HKEY_CURRENT_USER.
  EXPECT_EQ(arbre.Cherche({"HKEY_CURRENT_USER"}), nullptr);
}

TEST(FichierReg, FichiersFautifs) {
  const QByteArray v4("REGEDIT4\r\n");
  const QByteArray cle("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n");
  // One character over the text limit, so the case reaches ecTropLong rather than a syntax error.
  const QByteArray texteLong = "\"a\"=\"" + QByteArray(LimitesRegistre::Texte + 1, 'x') + "\"\r\n";
  struct TCas {
    const char* quoi;
    QByteArray octets;
    TCodeErreurRegistre code;
    int iLigne;
  };
  const TCas cas[] = {
      {"sans en-tête", "[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"b\"\r\n",
       TCodeErreurRegistre::ecFormatInconnu, 1},
      {"fichier vide", "\r\n\r\n", TCodeErreurRegistre::ecFormatInconnu, 0},
      {"crochet manquant", v4 + "\r\n[HKEY_CURRENT_USER\\X\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"valeur hors clé", v4 + "\"a\"=\"b\"\r\n", TCodeErreurRegistre::ecSyntaxe, 2},
      {"texte tronqué", cle + "\"a\"=\"abc", TCodeErreurRegistre::ecSyntaxe, 3},
      {"nom tronqué", cle + "\"abc", TCodeErreurRegistre::ecSyntaxe, 3},
      {"sans signe égal", cle + "\"a\" \"b\"\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"ligne sans égal", cle + "n'importe quoi\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"après le guillemet", cle + "\"a\"=\"b\"c\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"dword non hexadécimal", cle + "\"a\"=dword:00zz\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"dword vide", cle + "\"a\"=dword:\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"dword sur 9 chiffres", cle + "\"a\"=dword:123456789\r\n", TCodeErreurRegistre::ecTropLong, 3},
      {"octet invalide", cle + "\"a\"=hex:01,0g\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"hexa tronqué", cle + "\"a\"=hex:01,02,\\\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"hex(4) de 3 octets", cle + "\"a\"=hex(4):01,02,03\r\n", TCodeErreurRegistre::ecSyntaxe, 3},
      {"texte trop long", cle + texteLong, TCodeErreurRegistre::ecTropLong, 3},
      {"nom de clé trop long", v4 + "[HKEY_CURRENT_USER\\" + QByteArray(256, 'k') + "]\r\n",
       TCodeErreurRegistre::ecTropLong, 2},
      {"nom de valeur trop long", cle + "\"" + QByteArray(16384, 'n') + "\"=\"x\"\r\n",
       TCodeErreurRegistre::ecTropLong, 3},
      {"UTF-16 sans marque", QByteArray("R\0E\0G\0", 6), TCodeErreurRegistre::ecEncodage, 1},
      {"octet nul en ligne 2", v4 + QByteArray("[A\0]\r\n", 7), TCodeErreurRegistre::ecEncodage, 2},
      {"UTF-16 tronqué", Utf16("Windows Registry Editor Version 5.00\r\n").chopped(1),
       TCodeErreurRegistre::ecEncodage, 1},
      {"UTF-16 tronqué en ligne 3",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n\"a\"").chopped(1),
       TCodeErreurRegistre::ecEncodage, 3},
      {"UTF-16 demi-caractère",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n\"a\"=\"") +
           QByteArray("\x00\xD8", 2) + Utf16("\"\r\n").mid(2),
       TCodeErreurRegistre::ecEncodage, 3},
      {"UTF-16 grand-boutiste demi-caractère",
       QByteArray("\xFE\xFF\0R\0E\0G\0E\0D\0I\0T\0004\0\r\0\n\0[\0A\0]\0\n\xDC\0\0\n", 32),
       TCodeErreurRegistre::ecEncodage, 3},
      {"UTF-16 tronqué au milieu d'une paire",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n") + QByteArray("\x3D\xD8", 2),
       TCodeErreurRegistre::ecEncodage, 3},
      {"texte hex(1) demi-caractère",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n\"a\"=hex(1):00,dc,00,00\r\n"),
       TCodeErreurRegistre::ecEncodage, 3},
      {"UTF-8 invalide", "\xEF\xBB\xBFREGEDIT4\r\n[A]\r\n\"a\"=\"\xE9\"\r\n",
       TCodeErreurRegistre::ecEncodage, 3},
      {"texte UTF-16 impair en version 5",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n\"a\"=hex(1):41,00,42\r\n"),
       TCodeErreurRegistre::ecEncodage, 3},
      {"clé à 513 niveaux", v4 + "[HKEY_CURRENT_USER" + QByteArray("\\a").repeated(513) + "]\r\n",
       TCodeErreurRegistre::ecTropLong, 2},
      {"retour chariot seul dans un nom", cle + "\"a\rb\"=\"x\"\r\n",
       TCodeErreurRegistre::ecInvalide, 3},
      {"caractère de contrôle dans une clé", v4 + "[HKEY_CURRENT_USER\\a\x01z]\r\n",
       TCodeErreurRegistre::ecInvalide, 2},
      {"caractère nul dans un texte",
       Utf16("Windows Registry Editor Version 5.00\r\n[A]\r\n\"a\"=\"x") + QByteArray("\0\0", 2) +
           Utf16("y\"\r\n").mid(2),
       TCodeErreurRegistre::ecInvalide, 3},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.quoi);
    try {
      // Analyse alone must throw: no tree is involved, so each fault is caught while parsing.
      FichierReg::Analyse(c.octets, QStringLiteral("defaut.reg"));
      ADD_FAILURE() << "aucune erreur";
    } catch (const EErreurRegistre& e) {
      EXPECT_EQ(e.Code(), c.code) << e.what();
      EXPECT_EQ(e.Ligne(), c.iLigne) << e.what();
      // Each message must name the file, so the user knows which one failed.
      EXPECT_TRUE(e.Message().contains("defaut.reg")) << e.what();
    }
  }
}

TEST(FichierReg, AllerRetour) {
  TArbreRegistre arbre;
  // The values are picked to need escaping on the way out: quotes and backslashes in a path, CRLF
  // inside a text, brackets and '=' in the default value, a negative integer, and a name with
  // quotes, a backslash and '='.
  TCleRegistre& cle = arbre.Cree({"HKEY_CURRENT_USER", "Software", "Vurt", "VestrelleDemo"});
  cle.EcritValeur("Alias", TValeurRegistre::DeTexte("C:\\Data\\\"base\".gdb"));
  cle.EcritValeur("CustomColor", TValeurRegistre::DeTexte("ColorA=FFFFFF\r\nColorB=00FF00"));
  cle.EcritValeur("", TValeurRegistre::DeTexte(QStringLiteral("défaut ✓ [x] = y")));
  cle.EcritValeur("Negatif", TValeurRegistre::DeEntier(-16777211));
  cle.EcritValeur(QStringLiteral("Nom \"cité\" \\ ="), TValeurRegistre::DeEntier(7));
  cle.EcritValeur("Vide", TValeurRegistre::DeTexte(""));
  arbre.Cree({"HKEY_CURRENT_USER", "Software", "Vurt", "VestrelleDemo", "Init"});  // empty key
  arbre.Cree({"HKEY_LOCAL_MACHINE", "X"}).EcritValeur("y", TValeurRegistre::DeEntier(1));
  // Names that differ only by their blanks at the end stay apart; "-" opens the key deletion
  // syntax only at the start of a section.
  const QStringList finsDeNom = {"a", "a ", QStringLiteral("a\u00A0"), "a\t", " a", "-a", "a]"};
  // Each name gets its own key. If the writer trimmed or altered one of them, two keys would merge
  // or '-a' would read as a deletion, and the round trip would differ.
  for (const QString& nom : finsDeNom)
    arbre.Cree({"HKEY_CURRENT_USER", "Blancs", nom})
        .EcritValeur("v", TValeurRegistre::DeTexte(nom));
  // A character outside the basic plane, held as a surrogate pair in UTF-16.
  cle.EcritValeur("Emoji", TValeurRegistre::DeTexte(QStringLiteral("fin \U0001F600")));
  arbre.Cree({"HKEY_USERS"});  // an empty root
  QStringList profonde = {"HKEY_CURRENT_USER"};
  // Exactly LimitesRegistre::Profondeur levels under the root, named by cycling through 0 to 9;
  // the round trip shows the writer and reader accept this depth.
  for (int i = 0; i < LimitesRegistre::Profondeur; ++i) profonde.append(QString::number(i % 10));
  arbre.Cree(profonde).EcritValeur("tout en bas", TValeurRegistre::DeEntier(512));

  // The tree is written in the version 5 UTF-16 form, and reading it back must give a tree equal
  // under operator==.
  const QByteArray octets = FichierReg::Ecrit(arbre);
  EXPECT_TRUE(octets.startsWith(Utf16("Windows Registry Editor Version 5.00\r\n")));
  EXPECT_TRUE(Lit(octets) == arbre);
}

TEST(FichierReg, CheminsProfondsEcritsUneFois) {
  // A key without values is implied by the path of the keys below it: writing every level of
  // a deep chain would make the file grow with the square of its depth.
  TArbreRegistre arbre;
  QStringList chemin = {"HKEY_CURRENT_USER"};
  // Each level's name has the full key-name length, filled with one letter cycling from a to z.
  for (int i = 0; i < LimitesRegistre::Profondeur; ++i)
    chemin.append(QString(LimitesRegistre::NomCle, QChar(u'a' + i % 26)));
  arbre.Cree(chemin).EcritValeur("x", TValeurRegistre::DeEntier(1));
  const QByteArray octets = FichierReg::Ecrit(arbre);
  // The bound is two bytes per UTF-16 unit, times two for slack, times one header line holding
  // every name and its backslash, plus 1000 bytes for the file header and the value. One header
  // per level would need about depth squared over two names and would far exceed it.
  EXPECT_LT(octets.size(),
            2 * 2 * LimitesRegistre::Profondeur * (LimitesRegistre::NomCle + 1) + 1000);
  EXPECT_TRUE(Lit(octets) == arbre);
}

TEST(FichierReg, ArbreTresProfondSansRecursion) {
  // Far deeper than the call stack would allow one frame a level: copied, compared, refused
  // by the writer and freed without recursion.
  constexpr int kNiveaux = 400000;
  TArbreRegistre arbre;
  // Built with CreeSousCle one level at a time, giving 400000 nested keys with one value at the
  // bottom.
  TCleRegistre* cle = &arbre.CreeSousCle("HKEY_CURRENT_USER");
  for (int i = 0; i < kNiveaux; ++i) cle = &cle->CreeSousCle("a");
  cle->EcritValeur("fond", TValeurRegistre::DeEntier(1));
  {
    // The copy must be independent of the original: changing the bottom value after copying makes
    // the two trees differ.
    TArbreRegistre copie = arbre;
    EXPECT_TRUE(copie == arbre);
    cle->EcritValeur("fond", TValeurRegistre::DeEntier(2));
    EXPECT_FALSE(copie == arbre);
  }
  try {
    // The depth is far over LimitesRegistre::Profondeur, so the writer throws ecTropLong instead
    // of producing a file.
    FichierReg::Ecrit(arbre);
    ADD_FAILURE() << "arbre trop profond écrit";
  } catch (const EErreurRegistre& e) {
    EXPECT_EQ(e.Code(), TCodeErreurRegistre::ecTropLong);
  }
}

TEST(FichierReg, SansEcraserNiSupprimer) {
  TArbreRegistre arbre;
  TCleRegistre& cle = arbre.Cree({"HKEY_CURRENT_USER", "A"});
  cle.EcritValeur("garde", TValeurRegistre::DeTexte("mien"));
  cle.EcritValeur("retire", TValeurRegistre::DeEntier(1));
  arbre.Cree({"HKEY_CURRENT_USER", "A", "Vieille"});
  // The file changes one existing value, adds one, deletes one with =- and deletes a subkey with a
  // [-...] section.
  const TFichierReg fichier = FichierReg::Analyse(
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"garde\"=\"sien\"\r\n\"neuf\"=dword:2\r\n"
      "\"retire\"=-\r\n[-HKEY_CURRENT_USER\\A\\Vieille]\r\n",
      "f.reg");

  // Works on a copy, so the second Applique below starts again from the original tree.
  TArbreRegistre sansEcraser = arbre;
  // Without overwriting, existing values win, new values are added and both deletions are ignored.
  FichierReg::Applique(fichier, sansEcraser, false);
  const TCleRegistre* a = sansEcraser.Cherche({"HKEY_CURRENT_USER", "A"});
  EXPECT_EQ(a->Valeur("garde")->Texte, "mien");
  EXPECT_EQ(a->Valeur("neuf")->Entier, 2);
  EXPECT_NE(a->Valeur("retire"), nullptr);
  EXPECT_NE(a->SousCle("Vieille"), nullptr);

  // With overwriting, the file's value replaces the tree's, and both deletions take effect.
  FichierReg::Applique(fichier, arbre, true);
  a = arbre.Cherche({"HKEY_CURRENT_USER", "A"});
  EXPECT_EQ(a->Valeur("garde")->Texte, "sien");
  EXPECT_EQ(a->Valeur("retire"), nullptr);
  EXPECT_EQ(a->SousCle("Vieille"), nullptr);
}
