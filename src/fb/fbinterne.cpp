/*
 * Converts between the program's values and the Firebird client library's message buffers, and
 * turns the library's failures into EErreurBase. LireColonnes turns output metadata into Colonne
 * records whose offsets let LireValeur, the fast Lire* readers and EcrireValeur reach each value
 * and its null indicator in a raw buffer. Codage routes every text that crosses the boundary
 * through UTF-8 or through the 8-bit path of EncodeTexte8 and DecodeTexte8. Dates and times are
 * shifted between the program's day counts and the server's day and tick units. Blobs are read and
 * written in segments, and TraduireParametres rewrites named parameters as positional ones before
 * preparation. Maitre loads the engine on first use, and Util and each Statut go through it.
 */
#include "fb/fbinterne_p.h"
#include "fb/surveillanceserveur_p.h"

#include "base/nombre.h"
#include "fb/lexiquesql.h"
#include "fb/moteurembarque.h"

#include <ibase.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace fbi {

// A function-local static: on the first call only, the comma expression runs
// MoteurEmbarque::Preparer and then fetches the master interface. Later calls return the same
// pointer.
IMaster* Maitre() {
  // The engine reads its configuration once, when first loaded: the project's comes first.
  static IMaster* maitre = (MoteurEmbarque::Preparer(), fb_get_master_interface());
  return maitre;
}

// Cached on its first call, like Maitre, which it forces to load first.
IUtil* Util() {
  static IUtil* util = Maitre()->getUtilInterface();
  return util;
}

// Characters of the Windows code page at 0x80..0x9F (0 where it has none).
static const char16_t Cp1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Writes one byte per UTF-16 unit of the composed text, so the result has exactly s.size() bytes.
// A character outside ASCII, Latin-1 and the table makes the whole call throw, naming that
// character (both halves of a surrogate pair). Nothing is replaced.
QByteArray EncodeTexte8(const QString& chTexte) {
  // An accent typed or pasted as a separate mark (e + U+0301) is the same letter as é,
  // which the code page holds: composed first, it is stored as that letter.
  const QString s = chTexte.normalized(QString::NormalizationForm_C);
  QByteArray b(s.size(), Qt::Uninitialized);
  char* out = b.data();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    // ASCII and the Latin-1 letters 0xA0..0xFF have the same code in the 8-bit set, so the unit
    // itself is the byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out[i] = static_cast<char>(c);
      continue;
    }
    int code = -1;
    // Otherwise the character is looked up in the table, and its index k gives the byte 0x80 + k.
    for (int k = 0; k < 32 && code < 0; ++k)
      if (Cp1252[k] == c) code = 0x80 + k;
    // A control character U+0080..U+009F whose table slot is empty is what DecodeTexte8 makes of
    // that byte. It therefore goes back as the same byte, and a read-then-write round trip keeps
    // it.
    if (code < 0 && c >= 0x80 && c < 0xA0 && Cp1252[c - 0x80] == 0) code = c;  // kept as read
    if (code < 0)
      throw EErreur(QStringLiteral("Le texte contient un caractère que la base ne peut pas enregistrer : « %1 ».")
                        .arg(s.mid(i, s[i].isHighSurrogate() ? 2 : 1)));
    out[i] = static_cast<char>(code);
  }
  return b;
}

QString DecodeTexte8(const char* p, qsizetype n) {
  QString s = QString::fromLatin1(p, n);
  for (qsizetype i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80 && c < 0xA0 && Cp1252[c - 0x80]) s[i] = QChar(Cp1252[c - 0x80]);
  }
  return s;
}

// Negative sizes, and sizes above the largest unsigned (possible with a 64-bit qsizetype, e.g. a 5
// GB array), throw instead of being truncated. chQuoi names the data in the message.
unsigned LongueurClient(qsizetype n, const char* chQuoi) {
  if (n < 0 || static_cast<quint64>(n) > std::numeric_limits<unsigned>::max())
    throw EErreur(QStringLiteral("Donnée trop longue pour la base de données (%1 : %2 octets).")
                      .arg(QLatin1String(chQuoi)).arg(n));
  return static_cast<unsigned>(n);
}

static QString TexteMessage(const char* p) {
  // Server messages are plain ASCII, but they may quote user data or file names.
  QByteArray b(p);
  // The bytes are decoded as UTF-8 first. Any replacement character shows they were not valid
  // UTF-8, so they are then read as Latin-1, which maps every byte.
  QString s = QString::fromUtf8(b);
  if (s.contains(QChar::ReplacementCharacter)) s = QString::fromLatin1(b);
  return s.trimmed();
}

// Walks the status vector and keeps every isc_arg_gds code in order; the first one becomes the
// main error code, or 0 when there is none. The message comes from formatStatus and the SQLCODE
// from isc_sqlcode over the same vector.
EErreurBase ErreurDepuis(IStatus* status, const char* chOperation, const QString& chSql) {
  const intptr_t* v = status->getErrors();
  QList<qint64> codes;
  // Each entry is a tag followed by one value, except isc_arg_cstring, which carries a length and
  // a pointer and so spans two. The walk ends at isc_arg_end.
  for (const intptr_t* p = v; *p != isc_arg_end;) {
    const intptr_t arg = *p++;
    if (arg == isc_arg_gds) codes << static_cast<qint64>(*p);
    if (arg == isc_arg_cstring) p += 2;
    else p += 1;
  }
  // formatStatus writes the messages into this fixed buffer, cut at its size if they are longer.
  char tampon[2048];
  Util()->formatStatus(tampon, sizeof tampon, status);
  const int sqlcode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
  EErreurBase e(TexteMessage(tampon), sqlcode, codes.isEmpty() ? 0 : codes.first(), codes,
                QString::fromLatin1(chOperation), chSql);
  // On a lost connection the message is replaced, but the SQLCODE, codes, operation and statement
  // are kept. The client library's own text is still passed along as the last argument.
  if (e.ConnexionPerdue()) {
    // The connection was cut here because the server stopped answering: say so, rather than
    // the client library's words for a broken connection.
    const QString texte = ServeurSansReponse() ? TexteServeurMuet() : EErreurBase::TexteConnexionPerdue();
    return EErreurBase(texte, sqlcode, e.CodeErreur(), codes, e.Operation(), chSql, e.Message());
  }
  return e;
}

QString TexteServeurMuet() {
  return QString::fromUtf8(
      "Le serveur de la base de données ne répond plus : la liaison a été coupée pour que "
      "l'application reste utilisable.\n\rElle sera rétablie dès que le serveur répondra de "
      "nouveau. Ce qui n'a pas été enregistré reste à l'écran : enregistrez-le alors de nouveau.");
}

// A hair below midnight is that midnight: the day and time are taken a nanoday later.
ISC_DATE VersIscDate(TDateTime dt) {
  // The day is the whole-day part of the shifted value. Example: dt = 2.9999999999 becomes
  // 3.0000000009, so the day is 3 and the server date is 3 + 15018.
  return static_cast<ISC_DATE>(DateHeure::Int(dt + 1e-9)) + DecalageJours;
}

ISC_TIME VersIscTime(TDateTime dt) {
  // The same shifted day is subtracted, so for dt = 2.9999999999 f is slightly negative and is
  // clamped to 0: midnight, matching VersIscDate's day 3. Example: dt = 5.5 gives f = 0.5 and
  // 432000000 ticks, which is noon.
  double f = dt - DateHeure::Int(dt + 1e-9);
  if (f < 0) f = 0;
  auto t = static_cast<qint64>(std::llround(f * 864000000.0));
  // Keeps the result within one day's 864000000 ticks of 1/10000 s, whatever the rounding gives.
  if (t >= 864000000) t = 863999999;
  return static_cast<ISC_TIME>(t);
}

TDateTime DepuisIsc(ISC_DATE d, ISC_TIME t) {
  // The inverse of the two functions above: the day count moved back to the program's origin, plus
  // the ticks as a fraction of a day. A time alone is read with d = DecalageJours, which gives day
  // 0.
  return static_cast<double>(d - DecalageJours) + static_cast<double>(t) / 864000000.0;
}

// The offsets and types come from the metadata of the same message, so the records index the
// getMessageLength-byte buffer that fetches fill. A metadata failure throws FbException through
// the Statut and is left to the caller's Appel.
std::vector<Colonne> LireColonnes(IMessageMetadata* meta) {
  Statut st;
  std::vector<Colonne> cols;
  const unsigned n = meta->getCount(&st);
  cols.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    Colonne c;
    c.chNom = QString::fromUtf8(meta->getAlias(&st, i));
    c.chRelation = QString::fromUtf8(meta->getRelation(&st, i));
    c.chChamp = QString::fromUtf8(meta->getField(&st, i));
    // An expression without an alias falls back to its field name, which may also be empty.
    if (c.chNom.isEmpty()) c.chNom = c.chChamp;
    // The low bit of the type marks a nullable column. It is stripped so that the switches compare
    // plain SQL_xxx values.
    c.type = meta->getType(&st, i) & ~1u;
    c.sousType = meta->getSubType(&st, i);
    c.echelle = meta->getScale(&st, i);
    c.longueur = meta->getLength(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.offsetNull = meta->getNullOffset(&st, i);
    c.charset = meta->getCharSet(&st, i);
    c.bNullable = meta->isNullable(&st, i);
    cols.push_back(c);
  }
  return cols;
}

// Fetched rows are stored side by side, so a value may sit at any address: read it by copy.
template <class T>
static T Lire(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

static double Puissance10(int e) {
  static const double t[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                             1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  // Table values give exact powers for 0..18, the usual scales; any other exponent goes to pow.
  return (e >= 0 && e <= 18) ? t[e] : std::pow(10.0, e);
}

QVariant LireValeur(const unsigned char* buf, const Colonne& c, const Codage& cod,
                    const QByteArray* pBlob) {
  // A nonzero null indicator means NULL, returned as an invalid QVariant before the data is looked
  // at.
  if (Lire<short>(buf + c.offsetNull)) return {};
  const unsigned char* p = buf + c.offset;
  switch (c.type) {
    case SQL_SHORT: {
      const qint16 v = Lire<qint16>(p);
      // A negative scale means a fixed-point number, returned as a double: a stored 12345 with
      // scale -2 becomes 123.45. Unscaled values stay integers.
      if (c.echelle < 0) return v / Puissance10(-c.echelle);
      return static_cast<int>(v);
    }
    case SQL_LONG: {
      const qint32 v = Lire<qint32>(p);
      if (c.echelle < 0) return v / Puissance10(-c.echelle);
      return static_cast<int>(v);
    }
    case SQL_INT64: {
      const qint64 v = Lire<qint64>(p);
      if (c.echelle < 0) return static_cast<double>(v) / Puissance10(-c.echelle);
      return v;
    }
    case SQL_FLOAT: return static_cast<double>(Lire<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Lire<double>(p);
    case SQL_TEXT: {
      // CHAR values are padded with blanks to the declared byte length; they are trimmed here,
      // except for OCTETS.
      int n = static_cast<int>(c.longueur);
      if (c.charset != JeuOctets)  // OCTETS keep their padding bytes
        while (n > 0 && p[n - 1] == ' ') --n;
      return cod.Decode(reinterpret_cast<const char*>(p), n);
    }
    case SQL_VARYING: {
      // A VARCHAR is a 16-bit byte count followed by that many bytes.
      const quint16 n = Lire<quint16>(p);
      return cod.Decode(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_TYPE_DATE: return DepuisIsc(Lire<ISC_DATE>(p), 0);
    case SQL_TYPE_TIME:
      // A time alone becomes a fraction of day 0, for example 0.5 for noon.
      return DepuisIsc(DecalageJours, Lire<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
      const auto ts = Lire<ISC_TIMESTAMP>(p);
      return DepuisIsc(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB:
      // A blob column holds only an id, so without the loaded content the value is NULL. The text
      // subtype is decoded; other subtypes stay as bytes.
      if (!pBlob) return {};
      if (c.sousType == SousTypeBlobTexte) return cod.Decode(pBlob->constData(), pBlob->size());
      return *pBlob;
    default:
      return {};
  }
}

// Scaled numbers are refused so that the caller's general path divides them; a column of scale -2
// returns false.
bool LireEntier(const unsigned char* buf, const Colonne& c, qint64& v) {
  if (c.echelle != 0) return false;
  const unsigned char* p = buf + c.offset;
  switch (c.type) {
    case SQL_SHORT: v = Lire<qint16>(p); return true;
    case SQL_LONG: v = Lire<qint32>(p); return true;
    case SQL_INT64: v = Lire<qint64>(p); return true;
    default: return false;
  }
}

bool LireReel(const unsigned char* buf, const Colonne& c, double& v) {
  const unsigned char* p = buf + c.offset;
  switch (c.type) {
    case SQL_DOUBLE: case SQL_D_FLOAT: v = Lire<double>(p); return true;
    case SQL_FLOAT: v = Lire<float>(p); return true;
    case SQL_TIMESTAMP: {
      const auto ts = Lire<ISC_TIMESTAMP>(p);
      v = DepuisIsc(ts.timestamp_date, ts.timestamp_time);
      return true;
    }
    case SQL_TYPE_DATE: v = DepuisIsc(Lire<ISC_DATE>(p), 0); return true;
    // Integers are widened through LireEntier, so a scaled integer returns false here, as does a
    // time.
    default: {
      qint64 i;
      if (!LireEntier(buf, c, i)) return false;
      v = static_cast<double>(i);
      return true;
    }
  }
}

// Only VARCHAR and non-OCTETS CHAR are handled. Fixed OCTETS text returns false, so LireValeur
// keeps its padding bytes.
bool LireTexte(const unsigned char* buf, const Colonne& c, const Codage& cod, QString& v) {
  const unsigned char* p = buf + c.offset;
  if (c.type == SQL_VARYING) {
    v = cod.Decode(reinterpret_cast<const char*>(p + 2), Lire<quint16>(p));
    return true;
  }
  if (c.type == SQL_TEXT && c.charset != JeuOctets) {
    int n = static_cast<int>(c.longueur);
    while (n > 0 && p[n - 1] == ' ') --n;
    v = cod.Decode(reinterpret_cast<const char*>(p), n);
    return true;
  }
  return false;
}

// A number given as a number or as a text (read as the screens read it, see Nombre).
static double VersReel(const QVariant& v) {
  bool ok = true;
  double d = 0;
  // A string goes through Nombre::LitReel, so it is read the way the screens read numbers; other
  // types use QVariant's conversion. A failure throws, naming the value.
  if (v.typeId() == QMetaType::QString) ok = Nombre::LitReel(v.toString(), d);
  else d = v.toDouble(&ok);
  if (!ok) throw EErreur(QStringLiteral("Valeur numérique incorrecte : %1").arg(v.toString()));
  return d;
}

static qint64 VersEntierEchelle(const QVariant& v, int echelle) {
  // Multiplies by 10^-scale and rounds half away from zero: 0.125 with scale -2 becomes 12.5, then
  // 13.
  return std::llround(VersReel(v) * Puissance10(-echelle));
}

void EcrireValeur(unsigned char* buf, const Colonne& c, const QVariant& v, const Codage& cod,
                  QByteArray* pBlob) {
  auto* null = reinterpret_cast<short*>(buf + c.offsetNull);
  unsigned char* p = buf + c.offset;
  // An invalid or null QVariant sets the null indicator to -1, zeroes the value bytes and clears
  // any pending blob content.
  if (!v.isValid() || v.isNull()) {
    *null = -1;
    std::memset(p, 0, c.longueur);
    if (pBlob) pBlob->clear();
    return;
  }
  switch (c.type) {
    case SQL_SHORT: {
      const qint64 x = VersEntierEchelle(v, c.echelle);
      // The range is checked after scaling, so 400 in a SMALLINT of scale -2 becomes 40000 and
      // throws.
      if (x < -32768 || x > 32767) throw EErreur(QStringLiteral("Valeur hors limites : %1").arg(x));
      *reinterpret_cast<qint16*>(p) = static_cast<qint16>(x);
      break;
    }
    case SQL_LONG: {
      const qint64 x = VersEntierEchelle(v, c.echelle);
      if (x < INT32_MIN || x > INT32_MAX) throw EErreur(QStringLiteral("Valeur hors limites : %1").arg(x));
      *reinterpret_cast<qint32*>(p) = static_cast<qint32>(x);
      break;
    }
    case SQL_INT64: *reinterpret_cast<qint64*>(p) = VersEntierEchelle(v, c.echelle); break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      const double d = VersReel(v);
      if (c.type == SQL_FLOAT) *reinterpret_cast<float*>(p) = static_cast<float>(d);
      else *reinterpret_cast<double*>(p) = d;
      break;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
      // The length is counted in bytes after encoding, so with UTF-8 a text with fewer characters
      // than the column may still be refused.
      const QByteArray b = cod.Encode(v.toString());
      if (b.size() > static_cast<qsizetype>(c.longueur))  // compared unnarrowed: no length wraps
        throw EErreur(QStringLiteral("Texte trop long (%1 caractères au plus) : %2")
                          .arg(c.longueur).arg(v.toString()));
      if (c.type == SQL_TEXT) {
        // For CHAR, the whole column is filled with blanks first and then the bytes are copied in,
        // matching the padding that LireValeur trims.
        std::memset(p, ' ', c.longueur);
        std::memcpy(p, b.constData(), b.size());
      } else {
        *reinterpret_cast<quint16*>(p) = static_cast<quint16>(b.size());
        std::memcpy(p + 2, b.constData(), b.size());
      }
      break;
    }
    // Dates and times arrive as day counts (TDateTime doubles) and go through the same conversions
    // as parameters.
    case SQL_TYPE_DATE: *reinterpret_cast<ISC_DATE*>(p) = VersIscDate(v.toDouble()); break;
    case SQL_TYPE_TIME: *reinterpret_cast<ISC_TIME*>(p) = VersIscTime(v.toDouble()); break;
    case SQL_TIMESTAMP: {
      auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(p);
      ts->timestamp_date = VersIscDate(v.toDouble());
      ts->timestamp_time = VersIscTime(v.toDouble());
      break;
    }
    case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
    case SQL_BLOB:
      // The content waits in *pBlob, as bytes if given as a QByteArray or else encoded as text,
      // and the id slot is zeroed. The null indicator is cleared only after a successful write, so
      // a refused value leaves it as it was.
      if (!pBlob) throw EErreur(QStringLiteral("Champ blob non modifiable"));
      *pBlob = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : cod.Encode(v.toString());
      std::memset(p, 0, c.longueur);
      break;
    default:
      throw EErreur(QStringLiteral("Type de colonne non géré : %1").arg(c.chNom));
  }
  *null = 0;
}

// Reads segment after segment until getSegment returns neither RESULT_OK nor RESULT_SEGMENT;
// RESULT_SEGMENT means the segment was longer than the buffer and goes on at the next call. Errors
// throw through the Statut, and the blob interface is released before the error goes on.
QByteArray LireBlob(IAttachment* att, ITransaction* tra, const ISC_QUAD& id) {
  Statut st;
  ISC_QUAD q = id;
  IBlob* blob = att->openBlob(&st, tra, &q, 0, nullptr);
  QByteArray res;
  char morceau[OctetsParSegment];
  try {
    for (;;) {
      unsigned lu = 0;
      const int r = blob->getSegment(&st, sizeof morceau, morceau, &lu);
      if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) res.append(morceau, lu);
      else break;
    }
    blob->close(&st);
  } catch (...) {
    blob->release();
    throw;
  }
  return res;
}

// Writes data in segments of OctetsParSegment: 70000 bytes go as 32768, 32768 and 4464. Empty data
// writes no segment, giving an empty blob. On a throw the blob interface is released and the error
// goes on.
ISC_QUAD CreerBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
  Statut st;
  ISC_QUAD id;
  IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
  try {
    for (qsizetype pos = 0; pos < data.size(); pos += OctetsParSegment) {
      const unsigned n = LongueurClient(qMin<qsizetype>(OctetsParSegment, data.size() - pos), "segment");
      blob->putSegment(&st, n, data.constData() + pos);
    }
    blob->close(&st);
  } catch (...) {
    blob->release();
    throw;
  }
  return id;
}

static bool CarIdent(QChar c) {
  return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Only code pieces from LexiqueSql are scanned, so a colon inside a literal, quoted name or
// comment is copied unchanged. Example: WHERE ID = :id AND N = :"Nom" gives WHERE ID = ? AND N = ?
// with the names ID and Nom.
QString TraduireParametres(const QString& chSql, QStringList& noms) {
  using LexiqueSql::TGenreMorceau;
  noms.clear();
  QString res;
  res.reserve(chSql.size());
  const std::vector<LexiqueSql::TMorceau> morceaux = LexiqueSql::Decouper(chSql);
  for (size_t k = 0; k < morceaux.size(); ++k) {
    const QStringView texte = morceaux[k].Texte(chSql);
    if (morceaux[k].genre != TGenreMorceau::Code) {
      res += texte;
      continue;
    }
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n;) {
      if (texte[i] != ':') {
        res += texte[i++];
        continue;
      }
      if (i + 1 < n && CarIdent(texte[i + 1])) {  // :NOM, named in upper case
        qsizetype j = i + 1;
        while (j < n && CarIdent(texte[j])) ++j;
        noms << texte.mid(i + 1, j - i - 1).toString().toUpper();
        res += '?';
        i = j;
      } else if (i + 1 == n && k + 1 < morceaux.size() &&
                 morceaux[k + 1].genre == TGenreMorceau::NomCite) {  // :"Nom", kept as written
        // The colon ends this code piece and the next piece is a quoted name. That piece is
        // consumed here (++k), with its outer quotes dropped and doubled quotes undone.
        const QStringView cite = morceaux[++k].Texte(chSql);
        noms << cite.mid(1, cite.size() - 2).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
        res += '?';
        ++i;
      } else {
        // A colon followed by anything else is kept as written.
        res += texte[i++];
      }
    }
  }
  return res;
}

}  // namespace fbi

// True when any of the collected codes is one of the listed network or attachment losses, not only
// the first code.
bool EErreurBase::ConnexionPerdue() const {
  using namespace CodesErreurBase;
  static constexpr qint64 CodesDePerte[] = {ErreurReseau,   CodesErreurBase::ConnexionPerdue,
                                            ArretServeur,   LectureReseau,
                                            EcritureReseau, LiaisonRompue,
                                            AttachementArrete, AttachementInvalide};
  for (qint64 c : FCodes)
    if (std::find(std::begin(CodesDePerte), std::end(CodesDePerte), c) != std::end(CodesDePerte)) return true;
  return false;
}

QString EErreurBase::TexteConnexionPerdue() {
  return QStringLiteral("La connexion à la base de données est perdue (serveur arrêté, redémarré ou injoignable "
                        "par le réseau).\n\rVérifiez que le serveur de base de données fonctionne et que ce poste "
                        "le joint, puis recommencez.");
}

// Example: "Prepare [SELECT X FROM T] : SQLCODE -204, codes 1,2 : line one / line two". An empty
// operation shows as "?", and the statement is whitespace-simplified.
QString EErreurBase::Detail() const {
  QStringList codes;
  for (qint64 c : FCodes) codes << QString::number(c);
  QString s = FOperation.isEmpty() ? QStringLiteral("?") : FOperation;
  if (!FSql.isEmpty()) s += QStringLiteral(" [%1]").arg(FSql.simplified());
  return s + QStringLiteral(" : SQLCODE %1, codes %2 : %3")
                 .arg(FSqlCode)
                 .arg(codes.join(QLatin1Char(',')), QString(FMessageMoteur).replace(QLatin1Char('\n'), QLatin1String(" / ")));
}
