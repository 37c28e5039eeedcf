/*
 * Reads and writes registry export texts for the settings store. Analyse picks a decoding from the
 * byte order mark, or from the bytes when there is none, checks the header, then lets TAnalyseur
 * turn the lines into sections of value lines; the store's own rules are applied there, so every
 * refusal names the file and the line. Applique merges those sections into a TArbreRegistre, and
 * bEcrase decides whether deletions apply and whether existing values are replaced. Ecrit checks
 * the whole tree, then writes it as a version 5 text in UTF-16LE with a byte order mark. Every
 * failure is raised through Echec as an EErreurRegistre.
 */
#include "data/fichierreg.h"

#include <QStringDecoder>
#include <vector>

namespace FichierReg {

namespace {

const QString kEnteteV4 = QStringLiteral("REGEDIT4");
const QString kEnteteV5 = QStringLiteral("Windows Registry Editor Version 5.00");

// Characters 0x80..0x9F of the Western European 8-bit code page; the five unassigned bytes
// keep their own value, as the platform's conversion does.
const char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

[[noreturn]] void Echec(TCodeErreurRegistre code, const QString& chFichier, int iLigne,
                        const QString& chQuoi) {
  QString message = QStringLiteral("Fichier de registre \"%1\"").arg(chFichier);
  if (iLigne > 0) message += QStringLiteral(", ligne %1").arg(iLigne);
  message += QStringLiteral(" : ") + chQuoi;
  throw EErreurRegistre(code, message, iLigne);
}

QString DecodeCp1252(const QByteArray& octets) {
  QString texte;
  texte.reserve(octets.size());
  for (char c : octets) {
    const auto o = static_cast<unsigned char>(c);
    texte.append(o >= 0x80 && o < 0xA0 ? QChar(kCp1252[o - 0x80]) : QChar(o));
  }
  return texte;
}

// 8-bit text: UTF-8 when it is valid UTF-8 (files written on this system), otherwise the
// Western European code page of the files written by the original platform.
QString Decode8Bits(const QByteArray& octets) {
  // A stateless decoder over the whole buffer: a single invalid sequence anywhere sends the entire
  // text to the code page, not just the line it is on.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texte = utf8.decode(octets);
  if (!utf8.hasError()) return texte;
  return DecodeCp1252(octets);
}

bool DecodeSansFaute(const QByteArray& octets, QStringDecoder::Encoding encodage) {
  QStringDecoder decodeur(encodage, QStringDecoder::Flag::Stateless);
  const QString texte = decodeur.decode(octets);
  // Qt's UTF-16 decoder lets unpaired surrogates through: they are checked apart.
  return !decodeur.hasError() && !ReglesRegistre::PaireCoupee(texte);
}

// The line (from 1) of the first fault of a text that does not decode, so that the refusal
// can name it: a line break is a whole character in each of the file's encodings, so the
// lines can be decoded one by one. A half character at the very end is on the last line.
int LigneFautive(const QByteArray& corps, QStringDecoder::Encoding encodage) {
  // A code unit is 1 byte wide in UTF-8 and 2 bytes wide in UTF-16. iPoidsFaible is the offset of
  // the byte that carries 0x0A: 0 in little-endian, 1 in big-endian, where a break is the bytes 00
  // 0A.
  const qsizetype iLargeur = encodage == QStringDecoder::Utf8 ? 1 : 2;
  const qsizetype iPoidsFaible = encodage == QStringDecoder::Utf16BE ? 1 : 0;
  int iLigne = 1;
  qsizetype iDebut = 0;
  // Only whole code units are visited, so with an odd size the trailing byte is never looked at
  // and falls into the last line.
  for (qsizetype i = 0; i + iLargeur <= corps.size(); i += iLargeur) {
    const bool bSaut =
        corps[i + iPoidsFaible] == '\n' && (iLargeur == 1 || corps[i + 1 - iPoidsFaible] == '\0');
    if (!bSaut) continue;
    // Each complete line before a break is decoded on its own, and the first one that fails gives
    // the answer.
    if (!DecodeSansFaute(corps.mid(iDebut, i - iDebut), encodage)) return iLigne;
    ++iLigne;
    iDebut = i + iLargeur;
  }
  // The text after the last break is not checked: the caller only asks once the whole body has
  // failed, so when every earlier line decodes, the fault lies in this last line.
  return iLigne;
}

QString DecodeTexte(const QByteArray& octets, const QString& chFichier) {
  // iSaut skips the byte order mark, and lines are counted in the body that follows it, so the
  // mark shifts no line number.
  auto strict = [&](QStringDecoder::Encoding encodage, qsizetype iSaut,
                    const char* nom) -> QString {
    const QByteArray corps = octets.mid(iSaut);
    // An odd byte count cannot be UTF-16, so it is refused before any decoding is tried.
    if (encodage != QStringDecoder::Utf8 && corps.size() % 2 != 0)
      Echec(TCodeErreurRegistre::ecEncodage, chFichier, LigneFautive(corps, encodage),
            QStringLiteral("texte %1 tronqué (nombre impair d'octets).").arg(QLatin1String(nom)));
    QStringDecoder decodeur(encodage, QStringDecoder::Flag::Stateless);
    const QString texte = decodeur.decode(corps);
    if (decodeur.hasError() || ReglesRegistre::PaireCoupee(texte))
      Echec(TCodeErreurRegistre::ecEncodage, chFichier, LigneFautive(corps, encodage),
            QStringLiteral("octets invalides pour l'encodage %1.").arg(QLatin1String(nom)));
    return texte;
  };
  // A byte order mark selects a strict decoding in which any fault is refused. Without a mark the
  // text is taken as 8-bit.
  if (octets.startsWith("\xFF\xFE")) return strict(QStringDecoder::Utf16LE, 2, "UTF-16");
  if (octets.startsWith("\xFE\xFF")) return strict(QStringDecoder::Utf16BE, 2, "UTF-16");
  if (octets.startsWith("\xEF\xBB\xBF")) return strict(QStringDecoder::Utf8, 3, "UTF-8");
  if (const qsizetype iNul = octets.indexOf('\0'); iNul >= 0)
    Echec(TCodeErreurRegistre::ecEncodage, chFichier,
          static_cast<int>(octets.left(iNul).count('\n')) + 1,
          QStringLiteral("octets nuls dans un texte 8 bits (texte UTF-16 sans marque d'ordre "
                         "des octets ?)."));
  return Decode8Bits(octets);
}

bool EstHexa(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// An empty text is refused, so "dword:" with no digits fails here.
bool ToutHexa(QStringView ch) {
  if (ch.isEmpty()) return false;
  for (QChar c : ch)
    if (!EstHexa(c)) return false;
  return true;
}

// Holds the lines and the index FIndex of the current one. Valeur and Hexa take their line numbers
// from FIndex, and Hexa moves it past continuation lines, so the loop in Analyse resumes after
// them.
class TAnalyseur {
 public:
  TAnalyseur(const QString& chFichier, const QStringList& lignes, bool bVersion5)
      : FFichier(chFichier), FLignes(lignes), FVersion5(bVersion5) {}

  QList<TSectionReg> Analyse(int iPremiere) {
    QList<TSectionReg> sections;
    for (FIndex = iPremiere; FIndex < FLignes.size(); ++FIndex) {
      const QString ligne = FLignes[FIndex].trimmed();
      // Lines are trimmed first, so blank lines and lines that begin with ';' after their
      // indentation are both skipped.
      if (ligne.isEmpty() || ligne.startsWith(QLatin1Char(';'))) continue;
      if (ligne.startsWith(QLatin1Char('['))) {
        sections.append(Section(ligne));
      } else {
        // A value that comes before any section is refused, and so is a value under a "[-...]"
        // deletion section.
        if (sections.isEmpty()) Erreur(QStringLiteral("valeur hors de toute clé."));
        if (sections.last().bSuppression)
          Erreur(QStringLiteral("valeur sous une clé à supprimer."));
        // The untrimmed line is passed on; Valeur trims it itself.
        sections.last().Lignes.append(Valeur(FLignes[FIndex]));
      }
    }
    return sections;
  }

 private:
  // FIndex is 0-based and counts lines of the decoded text, which excludes any byte order mark, so
  // FIndex + 1 is the file's own line number.
  int NumeroLigne() const { return FIndex + 1; }

  [[noreturn]] void Erreur(const QString& chQuoi,
                           TCodeErreurRegistre code = TCodeErreurRegistre::ecSyntaxe) const {
    Echec(code, FFichier, NumeroLigne(), chQuoi);
  }

  // The store's own rules, so that an import brings in nothing that a write would refuse,
  // and the refusal names the file and the line.
  void Exige(const std::optional<TRefusRegistre>& refus) const {
    if (refus) Erreur(refus->Motif + QLatin1Char('.'), refus->Code);
  }

  TSectionReg Section(const QString& ligne) {
    // The line is already trimmed, so the ']' must be its last non-blank character.
    if (!ligne.endsWith(QLatin1Char(']')))
      Erreur(QStringLiteral("crochet fermant manquant."));
    TSectionReg section;
    section.iLigne = NumeroLigne();
    // Blanks at the end belong to the last key's name: "a" and "a " are two keys. A section
    // written here always begins with its root, so blanks before it are only layout.
    QString nom = ligne.mid(1, ligne.size() - 2);
    while (!nom.isEmpty() && nom.front().isSpace()) nom.remove(0, 1);
    if (nom.startsWith(QLatin1Char('-'))) {
      section.bSuppression = true;
      nom = nom.mid(1);
    }
    QString racine = Racine;
    for (const QString& r : RacinesRegistre()) {
      // A root matches only as a whole first component: root "R" matches "R" and "R\a" but not
      // "Rx". A name that begins with no known root is placed under Racine.
      if (nom.startsWith(r) && (nom.size() == r.size() || nom.at(r.size()) == QLatin1Char('\\'))) {
        racine = r;
        nom = nom.mid(r.size());
        break;
      }
    }
    section.Chemin = QStringList{racine} + DecoupeCheminRegistre(nom);
    // A path of size 1 is the root alone, and deleting a root is refused.
    if (section.bSuppression && section.Chemin.size() < 2)
      Erreur(QStringLiteral("une racine ne peut pas être supprimée."));
    Exige(ReglesRegistre::Chemin(section.Chemin));
    return section;
  }

  // A quoted text starting at ligne[i] == '"'; i ends after the closing quote.
  QString Guillemets(const QString& ligne, qsizetype& i) const {
    QString texte;
    for (++i; i < ligne.size(); ++i) {
      const QChar c = ligne.at(i);
      if (c == QLatin1Char('"')) {
        ++i;
        return texte;
      }
      if (c == QLatin1Char('\\') && i + 1 < ligne.size() &&
          (ligne.at(i + 1) == QLatin1Char('\\') || ligne.at(i + 1) == QLatin1Char('"'))) {
        ++i;
        texte.append(ligne.at(i));
      } else {
        texte.append(c);
      }
    }
    Erreur(QStringLiteral("guillemet fermant manquant (ligne tronquée ?)."));
  }

  TLigneReg Valeur(const QString& brute) {
    TLigneReg resultat;
    resultat.iLigne = NumeroLigne();
    const QString ligne = brute.trimmed();
    qsizetype i = 0;
    if (ligne.startsWith(QLatin1Char('"'))) {
      resultat.Nom = Guillemets(ligne, i);
      while (i < ligne.size() && ligne.at(i).isSpace()) ++i;
      if (i >= ligne.size() || ligne.at(i) != QLatin1Char('='))
        Erreur(QStringLiteral("signe \"=\" manquant après le nom."));
    } else {
      i = ligne.indexOf(QLatin1Char('='));
      if (i < 0) Erreur(QStringLiteral("ligne sans signe \"=\"."));
      resultat.Nom = ligne.left(i).trimmed();
      if (resultat.Nom.isEmpty()) Erreur(QStringLiteral("nom de valeur vide."));
      // Only a bare @ names the default value, which is stored under the empty name. A quoted "@"
      // stays a value named @.
      if (resultat.Nom == QLatin1String("@")) resultat.Nom.clear();
    }
    Exige(ReglesRegistre::NomValeur(resultat.Nom));
    QString valeur = ligne.mid(i + 1).trimmed();
    // The first six characters are lowercased so that "DWORD:" and "Hex" match as well.
    const QString minuscules = valeur.left(6).toLower();

    if (valeur == QLatin1String("-")) {
      resultat.Genre = TLigneReg::lgSuppression;
    } else if (valeur.startsWith(QLatin1Char('"'))) {
      qsizetype j = 0;
      const QString texte = Guillemets(valeur, j);
      // j counts from the start of valeur, so the closing quote must be the last character of the
      // value.
      if (j != valeur.size()) Erreur(QStringLiteral("texte après le guillemet fermant."));
      resultat.Valeur = TValeurRegistre::DeTexte(texte);
    } else if (minuscules.startsWith(QLatin1String("dword:"))) {
      const QString chiffres = valeur.mid(6).trimmed();
      if (!ToutHexa(chiffres))
        Erreur(QStringLiteral("valeur dword invalide \"%1\" (chiffres hexadécimaux attendus).")
                   .arg(chiffres.left(40)));
      // At most 8 digits are allowed, which is 32 bits; leading zeros count too, so "000000001" is
      // refused. The unsigned result is stored as signed, so ffffffff becomes -1.
      if (chiffres.size() > 8)
        Erreur(QStringLiteral("valeur dword trop longue (%1 chiffres, 8 au plus).")
                   .arg(chiffres.size()),
               TCodeErreurRegistre::ecTropLong);
      resultat.Valeur = TValeurRegistre::DeEntier(static_cast<qint32>(chiffres.toUInt(nullptr, 16)));
    } else if (minuscules.startsWith(QLatin1String("hex"))) {
      Hexa(valeur, resultat);
    } else {
      // A bare value (hand-written files) is taken as text, as it stands.
      resultat.Valeur = TValeurRegistre::DeTexte(valeur);
    }
    // Only text values are checked against the text rules; integers, deletions and ignored lines
    // are not.
    if (resultat.Genre == TLigneReg::lgValeur && resultat.Valeur.Type == TValeurRegistre::vtTexte)
      Exige(ReglesRegistre::Texte(resultat.Nom, resultat.Valeur.Texte));
    return resultat;
  }

  // hex:..., hex(N):... with its continuation lines (a line ending with a backslash).
  void Hexa(QString valeur, TLigneReg& resultat) {
    // Each trailing backslash is dropped and the next trimmed line is appended. When that next
    // line is missing or blank, FIndex goes back to the value's first line so the error names that
    // line.
    while (valeur.endsWith(QLatin1Char('\\'))) {
      valeur.chop(1);
      if (FIndex + 1 >= FLignes.size() || FLignes[FIndex + 1].trimmed().isEmpty()) {
        FIndex = resultat.iLigne - 1;
        Erreur(QStringLiteral("valeur hexadécimale tronquée."));
      }
      ++FIndex;
      valeur += FLignes[FIndex].trimmed();
    }
    const qsizetype deuxPoints = valeur.indexOf(QLatin1Char(':'));
    if (deuxPoints < 0) Erreur(QStringLiteral("\":\" manquant après \"hex\"."));
    // The text between "hex" and ':': empty means binary, type 3. Otherwise it must be "(N)" with
    // at most 8 hex digits. For example, "hex(2):" gives "(2)", which is type 2.
    const QString type = valeur.mid(3, deuxPoints - 3);
    int iType = 3;  // hex: is binary data
    if (!type.isEmpty()) {
      if (!type.startsWith(QLatin1Char('(')) || !type.endsWith(QLatin1Char(')')) ||
          !ToutHexa(QStringView(type).mid(1, type.size() - 2)) || type.size() > 10)
        Erreur(QStringLiteral("type hexadécimal invalide \"%1\".").arg(type.left(20)));
      iType = static_cast<int>(type.mid(1, type.size() - 2).toUInt(nullptr, 16));
    }
    QByteArray octets;
    // Blanks are removed, so "01, 02" is accepted. No data gives no bytes. A trailing comma leaves
    // an empty item, which ToutHexa refuses.
    const QString donnees = valeur.mid(deuxPoints + 1).remove(QLatin1Char(' '))
                                .remove(QLatin1Char('\t'));
    if (!donnees.isEmpty()) {
      for (const QString& octet : donnees.split(QLatin1Char(','))) {
        if (octet.size() > 2 || !ToutHexa(octet))
          Erreur(QStringLiteral("octet hexadécimal invalide \"%1\".").arg(octet.left(20)));
        octets.append(static_cast<char>(octet.toUInt(nullptr, 16)));
      }
    }
    if (iType == 1 || iType == 2) {  // text, and text with variables
      QString texte;
      // Version 5 files hold this text as UTF-16LE; version 4 files hold it as 8-bit text.
      if (FVersion5) {
        if (octets.size() % 2 != 0)
          Erreur(QStringLiteral("texte UTF-16 tronqué (nombre impair d'octets)."),
                 TCodeErreurRegistre::ecEncodage);
        QStringDecoder decodeur(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        texte = decodeur.decode(octets);
        if (decodeur.hasError() || ReglesRegistre::PaireCoupee(texte))
          Erreur(QStringLiteral("octets invalides pour l'encodage UTF-16."),
                 TCodeErreurRegistre::ecEncodage);
      } else {
        texte = Decode8Bits(octets);
      }
      // The text is cut at its first NUL, which drops the terminator and anything after it.
      const qsizetype nul = texte.indexOf(QChar(0));
      if (nul >= 0) texte.truncate(nul);
      resultat.Valeur = TValeurRegistre::DeTexte(texte);
    } else if (iType == 4) {  // 32-bit integer, low byte first
      if (octets.size() != 4) Erreur(QStringLiteral("un entier hex(4) tient sur 4 octets."));
      quint32 n = 0;
      // Low byte first: the bytes 01,00,00,00 give 1.
      for (int k = 3; k >= 0; --k) n = (n << 8) | static_cast<unsigned char>(octets[k]);
      resultat.Valeur = TValeurRegistre::DeEntier(static_cast<qint32>(n));
    } else {
      // Other types are kept as lines but marked to be skipped, and Applique never writes them.
      resultat.Genre = TLigneReg::lgIgnoree;
    }
  }

  QString FFichier;
  QStringList FLignes;
  bool FVersion5;
  qsizetype FIndex = 0;
};

// The reverse of Guillemets. Backslashes are doubled before quotes are escaped, so the backslash
// added in front of a quote is not doubled again.
QString Echappe(const QString& ch) {
  QString resultat = ch;
  resultat.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  resultat.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + resultat + QLatin1Char('"');
}

// Any control character other than a tab would break the quoted one-line form.
bool TientSurUneLigne(const QString& ch) {
  for (QChar c : ch)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t')) return false;
  return true;
}

// A text that cannot stand between quotes on one line (line breaks...) is written as
// hex(1): its UTF-16 bytes and terminator, 25 bytes a line.
QString TexteHexa(const QString& ch) {
  // Each UTF-16 unit is written low byte first, followed by two zero bytes, and a line break comes
  // after every 25 bytes. For example, "a\nb" gives 61,00,0a,00,62,00,00,00. Ecrit always writes
  // the version 5 header, so Hexa reads this back as UTF-16LE and cuts it at the NUL.
  QString resultat = QStringLiteral("hex(1):");
  QList<QString> octets;
  for (QChar c : ch) {
    octets.append(QString::asprintf("%02x", c.unicode() & 0xFF));
    octets.append(QString::asprintf("%02x", c.unicode() >> 8));
  }
  octets << QStringLiteral("00") << QStringLiteral("00");
  for (qsizetype k = 0; k < octets.size(); ++k) {
    resultat += octets[k];
    if (k + 1 < octets.size()) {
      resultat += QLatin1Char(',');
      if ((k + 1) % 25 == 0) resultat += QStringLiteral("\\\r\n  ");
    }
  }
  return resultat;
}

// One section: the key's path and its values in name order.
void EcritSection(const TCleRegistre& cle, const QString& chChemin, QString& sortie) {
  sortie += QLatin1Char('[') + chChemin + QStringLiteral("]\r\n");
  for (const QString& nom : cle.NomsValeurs()) {
    const TValeurRegistre& v = *cle.Valeur(nom);
    // The empty name is written as @, and a value really named "@" is written quoted, so the two
    // stay apart when read back.
    sortie += nom.isEmpty() ? QStringLiteral("@") : Echappe(nom);
    sortie += QLatin1Char('=');
    if (v.Type == TValeurRegistre::vtEntier)
      sortie += QString::asprintf("dword:%08x", static_cast<quint32>(v.Entier));
    else
      sortie += TientSurUneLigne(v.Texte) ? Echappe(v.Texte) : TexteHexa(v.Texte);
    sortie += QStringLiteral("\r\n");
  }
  sortie += QStringLiteral("\r\n");
}

}  // namespace

TFichierReg Analyse(const QByteArray& octets, const QString& chNomFichier) {
  const QString texte = DecodeTexte(octets, chNomFichier);
  // The text is split on '\n' and a trailing '\r' is dropped, so both CRLF and LF files are read.
  QStringList lignes = texte.split(QLatin1Char('\n'));
  for (QString& ligne : lignes)
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);

  int iEntete = 0;
  while (iEntete < lignes.size() && lignes[iEntete].trimmed().isEmpty()) ++iEntete;
  if (iEntete >= lignes.size())
    Echec(TCodeErreurRegistre::ecFormatInconnu, chNomFichier, 0, QStringLiteral("fichier vide."));
  const QString entete = lignes[iEntete].trimmed();
  TFichierReg fichier;
  // The first non-blank line, trimmed, must equal one of the two headers exactly; it also decides
  // how hex(1) and hex(2) data are decoded.
  if (entete == kEnteteV5)
    fichier.bVersion5 = true;
  else if (entete != kEnteteV4)
    Echec(TCodeErreurRegistre::ecFormatInconnu, chNomFichier, iEntete + 1,
          QStringLiteral("ce n'est pas un export du registre (en-tête \"%1\" ou \"%2\" attendu).")
              .arg(kEnteteV4, kEnteteV5));
  fichier.Sections = TAnalyseur(chNomFichier, lignes, fichier.bVersion5).Analyse(iEntete + 1);
  return fichier;
}

// Sections are applied in file order, so a later one wins. Keys are always created. With bEcrase
// false, deletions are ignored and only missing values are added. With bEcrase true, deletions
// apply and values are replaced.
void Applique(const TFichierReg& fichier, TArbreRegistre& arbre, bool bEcrase) {
  for (const TSectionReg& section : fichier.Sections) {
    if (section.bSuppression) {
      if (bEcrase) arbre.Supprime(section.Chemin);
      continue;
    }
    TCleRegistre& cle = arbre.Cree(section.Chemin);
    for (const TLigneReg& ligne : section.Lignes) {
      if (ligne.Genre == TLigneReg::lgIgnoree) continue;
      if (ligne.Genre == TLigneReg::lgSuppression) {
        if (bEcrase) cle.SupprimeValeur(ligne.Nom);
        continue;
      }
      if (!bEcrase && cle.Valeur(ligne.Nom)) continue;
      cle.EcritValeur(ligne.Nom, ligne.Valeur);
    }
  }
}

QByteArray Ecrit(const TArbreRegistre& arbre) {
  // The last guard before the file: what the text could not give back is refused whole.
  ReglesRegistre::Exige(ReglesRegistre::Arbre(arbre));
  QString sortie = kEnteteV5 + QStringLiteral("\r\n\r\n");
  // Depth first in name order, with a stack of our own (no recursion).
  struct TAEcrire {
    const TCleRegistre* Cle;
    QString Chemin;
  };
  std::vector<TAEcrire> pile;
  auto empileSousCles = [&](const TCleRegistre& parent, const QString& chChemin) {
    const QList<const TCleRegistre*> sousCles = parent.SousCles();
    // Sub-keys are pushed in reverse so that they pop in the order SousCles gives; each key is
    // written before its own sub-keys.
    for (auto it = sousCles.crbegin(); it != sousCles.crend(); ++it)
      pile.push_back(
          {*it, chChemin.isEmpty() ? (*it)->Nom() : chChemin + QLatin1Char('\\') + (*it)->Nom()});
  };
  empileSousCles(arbre, QString());
  while (!pile.empty()) {
    const TAEcrire cle = std::move(pile.back());
    pile.pop_back();
    // A key without values is implied by the paths of its sub-keys: writing every level of a
    // deep chain would make the file grow with the square of its depth.
    if (!cle.Cle->NomsValeurs().isEmpty() || cle.Cle->SousCles().isEmpty())
      EcritSection(*cle.Cle, cle.Chemin, sortie);
    empileSousCles(*cle.Cle, cle.Chemin);
  }
  // UTF-16LE with a byte order mark, which DecodeTexte reads back with its strict decoding.
  QStringEncoder encodeur(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  return encodeur.encode(sortie);
}

}  // namespace FichierReg
