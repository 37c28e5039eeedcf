/*
 * Writes a TTableau as a spreadsheet file, choosing the form from the file name's extension. The
 * ".csv" form is built in memory as text, one row per line, then written with EcrireOctets. The
 * ".xlsx" form is built with libxlsxwriter in a temporary folder through TClasseur, which owns the
 * workbook and closes it. EcritCellule types the cells and CreeFormats supplies the shared
 * formats. The finished workbook is read back and also written with EcrireOctets.
 * DemandeFichierTableur asks for the name through the dialog service and adds a missing extension
 * from the chosen filter.
 */
#include "report/tableur.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "base/ecriturefichier.h"
#include "base/erreur.h"
#include "report/servicedialogues.h"

namespace {

// Limits of the ".xlsx" form: a cell holds at most this many characters, a sheet's name
// at most 31 and none of the characters below.
constexpr int CaracteresCelluleMaxi = 32767;
constexpr int CaracteresNomFeuilleMaxi = 31;
const QString CaracteresInterditsFeuille = QStringLiteral("[]:*?/\\");
// Column widths, in characters: at least the title's, at most a readable line.
constexpr int LargeurColonneMini = 6;
constexpr int LargeurColonneMaxi = 60;
// Day counts below this are before 01/03/1900, where spreadsheets count days differently
// (they keep a 29/02/1900 that never was): such dates are written as texts.
constexpr double PremierJourSerieTableur = 61;

constexpr char SeparateurCsv = ';';

QString EchappeCsv(const QString& ch) {
  // Only cells holding the separator, a quote or a line break are quoted, and inner quotes are
  // doubled. For example, a;"b" becomes "a;""b""".
  const bool aProteger = ch.contains(QLatin1Char(SeparateurCsv)) || ch.contains(QLatin1Char('"')) ||
                         ch.contains(QLatin1Char('\n')) || ch.contains(QLatin1Char('\r'));
  if (!aProteger) return ch;
  QString copie = ch;
  copie.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + copie + QLatin1Char('"');
}

QString NomFeuille(const QString& chNom) {
  QString nom;
  // Each forbidden character becomes an underscore before trimming and cutting to 31 characters,
  // e.g. "Stock a/b" becomes "Stock a_b". A name left empty, including one of spaces only, becomes
  // "Liste".
  for (const QChar c : chNom) nom += CaracteresInterditsFeuille.contains(c) ? QChar(u'_') : c;
  nom = nom.trimmed().left(CaracteresNomFeuilleMaxi);
  return nom.isEmpty() ? QStringLiteral("Liste") : nom;
}

// Cut by QString length, which counts UTF-16 units, before encoding to UTF-8.
QByteArray Utf8Cellule(const QString& ch) { return ch.left(CaracteresCelluleMaxi).toUtf8(); }

// A value below the lower bound, or at or above the upper one, is written as its text instead.
bool DateEcrivable(double jours) { return jours >= PremierJourSerieTableur && jours < 2958466; }

// The library reports its failures by code; the reason, for the user, in French.
QString RaisonEchecXlsx(lxw_error code) {
  // Every file or zip failure gets one disk message; any other code carries the library's own
  // text.
  switch (code) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("Mémoire insuffisante.");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("Le fichier temporaire du classeur n'a pas pu être écrit (disque plein ?).");
    default: return QStringLiteral("Le classeur n'a pas pu être construit (%1).").arg(QString::fromUtf8(lxw_strerror(code)));
  }
}

class TClasseur {
 public:
  explicit TClasseur(const QString& chFichier) {
    // encodeName gives the name in the local file-system encoding that the C library expects.
    const QByteArray nom = QFile::encodeName(chFichier);
    lxw_workbook_options options{};
    // The library's own temporary files go to the system's folder; constant memory is not
    // used, so that columns can be sized after every row is known.
    FClasseur = workbook_new_opt(nom.constData(), &options);
    // A null workbook is reported as the memory failure.
    if (!FClasseur) throw EErreur(RaisonEchecXlsx(LXW_ERROR_MEMORY_MALLOC_FAILED));
  }
  ~TClasseur() {
    // Only reached with a live workbook when Fermer was not called, e.g. after an exception while
    // filling the sheet.
    if (FClasseur) workbook_close(FClasseur);
  }
  TClasseur(const TClasseur&) = delete;
  TClasseur& operator=(const TClasseur&) = delete;

  lxw_workbook* operator->() const { return FClasseur; }
  lxw_workbook* Get() const { return FClasseur; }

  void Fermer() {
    const lxw_error code = workbook_close(FClasseur);
    // Nulled before the error can throw, so the destructor does not close the workbook a second
    // time.
    FClasseur = nullptr;
    if (code != LXW_NO_ERROR) throw EErreur(RaisonEchecXlsx(code));
  }

 private:
  lxw_workbook* FClasseur = nullptr;
};

struct TFormats {
  lxw_format* Titre;
  lxw_format* Date;
  lxw_format* DateHeure;
  lxw_format* DateHeureSecondes;
};

TFormats CreeFormats(lxw_workbook* classeur) {
  TFormats f{};
  f.Titre = workbook_add_format(classeur);
  format_set_bold(f.Titre);
  format_set_bottom(f.Titre, LXW_BORDER_THIN);
  f.Date = workbook_add_format(classeur);
  format_set_num_format(f.Date, "dd/mm/yyyy");
  format_set_align(f.Date, LXW_ALIGN_LEFT);
  f.DateHeure = workbook_add_format(classeur);
  format_set_num_format(f.DateHeure, "dd/mm/yyyy hh:mm");
  format_set_align(f.DateHeure, LXW_ALIGN_LEFT);
  f.DateHeureSecondes = workbook_add_format(classeur);
  format_set_num_format(f.DateHeureSecondes, "dd/mm/yyyy hh:mm:ss");
  format_set_align(f.DateHeureSecondes, LXW_ALIGN_LEFT);
  return f;
}

// The format that shows the day count v as the text the user saw; none when that text is
// not one of the program's date forms (a date before 1900, a motif of a screen's own).
lxw_format* FormatDateMontree(double v, const QString& chTexte, const TFormats& formats) {
  if (!DateEcrivable(v)) return nullptr;
  // The forms are tried in order: day, minutes, seconds. The first whose text equals the shown
  // text sets the cell's format, so the cell keeps exactly the precision the user saw.
  if (chTexte == DateHeure::FormatDate(v)) return formats.Date;
  if (chTexte == DateHeure::FormatDateHeure(v)) return formats.DateHeure;
  if (chTexte == DateHeure::FormatDateHeureSecondes(v)) return formats.DateHeureSecondes;
  return nullptr;
}

void EcritCellule(lxw_worksheet* feuille, lxw_row_t r, lxw_col_t c, const TColonneTableur& colonne,
                  const TCelluleTableur& cellule, const TFormats& formats) {
  // A number column writes any value as a number. A date column does so only when the text matches
  // one of the forms; otherwise it falls through to the text. A text column ignores the value.
  if (cellule.Valeur) {
    const double v = *cellule.Valeur;
    switch (colonne.Genre) {
      case TGenreColonne::Nombre: worksheet_write_number(feuille, r, c, v, nullptr); return;
      case TGenreColonne::Date:
        if (lxw_format* format = FormatDateMontree(v, cellule.Texte, formats)) {
          worksheet_write_number(feuille, r, c, v, format);
          return;
        }
        break;
      case TGenreColonne::Texte: break;
    }
  }
  // Nothing is written for an empty text, so the cell stays blank instead of holding an empty
  // string.
  if (cellule.Texte.isEmpty()) return;
  worksheet_write_string(feuille, r, c, Utf8Cellule(cellule.Texte).constData(), nullptr);
}

// The failure as every file the program writes reports it (see EcrireFichier).
EErreur Echec(const QString& chFichier, const QString& chRaison) {
  // Only the file's name, not its folder, appears in the message.
  return EErreur(QStringLiteral("Impossible d'enregistrer le fichier : %1\n%2").arg(QFileInfo(chFichier).fileName(), chRaison));
}

void EcrireOctets(const QString& chFichier, const QByteArray& octets) {
  EcrireFichier(chFichier, [&octets](QIODevice& d) {
    // A short write counts as a failure, reported with the device's own reason.
    if (d.write(octets) != octets.size()) throw EErreur(d.errorString());
  });
}

void EcritXlsx(const TTableau& tableau, const QString& chFichier) {
  TClasseur classeur(chFichier);
  const TFormats formats = CreeFormats(classeur.Get());
  lxw_worksheet* feuille = workbook_add_worksheet(classeur.Get(), NomFeuille(tableau.Nom).toUtf8().constData());
  if (!feuille) throw EErreur(RaisonEchecXlsx(LXW_ERROR_MEMORY_MALLOC_FAILED));

  std::vector<int> largeurs(tableau.Colonnes.size(), LargeurColonneMini);
  for (size_t c = 0; c < tableau.Colonnes.size(); ++c) {
    worksheet_write_string(feuille, 0, lxw_col_t(c), Utf8Cellule(tableau.Colonnes[c].Titre).constData(), formats.Titre);
    // Titles get two extra characters and cells one. For example, an 8-character title gives 10,
    // and a 75-character cell gives 76, which is later cut to 60.
    largeurs[c] = std::max(largeurs[c], int(tableau.Colonnes[c].Titre.size()) + 2);
  }
  for (size_t r = 0; r < tableau.Lignes.size(); ++r) {
    const auto& ligne = tableau.Lignes[r];
    // Cells beyond the column count are dropped, and short rows leave the rest blank. Data rows
    // start at 1, below the titles.
    for (size_t c = 0; c < ligne.size() && c < tableau.Colonnes.size(); ++c) {
      EcritCellule(feuille, lxw_row_t(r + 1), lxw_col_t(c), tableau.Colonnes[c], ligne[c], formats);
      // Widths follow the shown text even where a number or a date was written.
      largeurs[c] = std::max(largeurs[c], int(ligne[c].Texte.size()) + 1);
    }
  }
  for (size_t c = 0; c < largeurs.size(); ++c)
    worksheet_set_column(feuille, lxw_col_t(c), lxw_col_t(c), std::min(largeurs[c], LargeurColonneMaxi), nullptr);
  worksheet_freeze_panes(feuille, 1, 0);
  // Skipped when there are no columns, where size() - 1 would wrap around. The filter spans from
  // the title row to the last data row, whose index is Lignes.size().
  if (!tableau.Colonnes.empty())
    worksheet_autofilter(feuille, 0, 0, lxw_row_t(tableau.Lignes.size()), lxw_col_t(tableau.Colonnes.size() - 1));
  // Closed here rather than by the destructor, so that a failure to write the workbook throws.
  classeur.Fermer();
}

}  // namespace

std::optional<TFormatTableur> FormatTableur(const QString& chFichier) {
  // The suffix is lower-cased, e.g. "Plan.XLSX" gives Xlsx. A name with no suffix or another
  // suffix gives none.
  const QString extension = QFileInfo(chFichier).suffix().toLower();
  if (extension == QLatin1String("xlsx")) return TFormatTableur::Xlsx;
  if (extension == QLatin1String("csv")) return TFormatTableur::Csv;
  return std::nullopt;
}

QByteArray TexteCsv(const TTableau& tableau) {
  QString texte;
  const auto ligne = [&texte](const QStringList& cellules) {
    for (int i = 0; i < cellules.size(); ++i) {
      if (i > 0) texte += QLatin1Char(SeparateurCsv);
      texte += EchappeCsv(cellules[i]);
    }
    texte += QStringLiteral("\r\n");
  };
  QStringList titres;
  for (const TColonneTableur& c : tableau.Colonnes) titres << c.Titre;
  ligne(titres);
  for (const auto& l : tableau.Lignes) {
    QStringList cellules;
    // Each row is padded or cut to the column count, so every line has as many cells as the
    // header.
    for (size_t c = 0; c < tableau.Colonnes.size(); ++c) cellules << (c < l.size() ? l[c].Texte : QString());
    ligne(cellules);
  }
  // The byte-order mark goes before the UTF-8 text; lines end with CR LF.
  return QByteArrayLiteral("\xEF\xBB\xBF") + texte.toUtf8();
}

void EcritTableur(const TTableau& tableau, const QString& chFichier) {
  const std::optional<TFormatTableur> format = FormatTableur(chFichier);
  // An unknown extension is refused before any file is touched.
  if (!format) throw Echec(chFichier, QStringLiteral("Seuls les classeurs .xlsx et les fichiers .csv sont proposés."));
  if (*format == TFormatTableur::Csv) {
    EcrireOctets(chFichier, TexteCsv(tableau));
    return;
  }
  // The library writes its own file: it is made aside, then put in place like every file
  // the program writes.
  QTemporaryDir dossier;
  // The temporary folder and the workbook in it are removed when dossier goes out of scope.
  if (!dossier.isValid()) throw Echec(chFichier, QStringLiteral("Aucun dossier temporaire n'a pu être créé."));
  const QString provisoire = dossier.filePath(QStringLiteral("classeur.xlsx"));
  try {
    EcritXlsx(tableau, provisoire);
  } catch (const EErreur& e) {
    // Library errors are wrapped with the target's name, in the same form as a failed write.
    throw Echec(chFichier, e.Message());
  }
  QFile lu(provisoire);
  if (!lu.open(QIODevice::ReadOnly)) throw Echec(chFichier, lu.errorString());
  EcrireOctets(chFichier, lu.readAll());
}

QStringList FiltresTableur() {
  return {QStringLiteral("Classeur (*.xlsx)"), QStringLiteral("Fichier CSV, séparateur point-virgule (*.csv)")};
}

QString DemandeFichierTableur(QWidget* xParent, const QString& chTitre) {
  const QStringList filtres = FiltresTableur();
  // The dialog opens with the ".xlsx" filter chosen.
  QString chFiltre = filtres.first();
  // Spreadsheets, like saved pages, go to the user's documents first.
  QString chFichier = ServiceDialogues().FichierEnregistrer(
      chTitre, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filtres, chFiltre, xParent);
  if (chFichier.isEmpty() || FormatTableur(chFichier)) return chFichier;
  // A name without either extension gets the chosen filter's. For example, "bilan" with the CSV
  // filter becomes "bilan.csv", and "bilan.txt" with the ".xlsx" filter becomes "bilan.txt.xlsx".
  return chFichier + (chFiltre == filtres.last() ? QStringLiteral(".csv") : QStringLiteral(".xlsx"));
}
