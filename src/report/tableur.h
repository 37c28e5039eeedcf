#pragma once
// Lists and the plan leave the program as spreadsheets, in the two forms a shop's other tools
// read:
// - ".xlsx": typed cells (numbers stay numbers, dates stay dates with the grid's French
//   format), titles in bold on a frozen first row, columns as wide as their texts;
// - ".csv": UTF-8 with its byte-order mark (so that a spreadsheet program does not take it
//   for the local code page), ";" between cells, every cell written as the grid shows it
//   (decimal commas, dates dd/mm/yyyy), quoted when it holds a separator, a quote or a line.
// The file goes through EcrireFichier: written beside its name and put in place at the end.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "base/datetime.h"

enum class TFormatTableur { Xlsx, Csv };

// What a column holds, which sets the cell type in ".xlsx" (a date's format, day or time,
// follows the text each cell shows).
enum class TGenreColonne { Texte, Nombre, Date };

struct TColonneTableur {
  QString Titre;
  TGenreColonne Genre = TGenreColonne::Texte;
};

struct TCelluleTableur {
  // The text as shown: what ".csv" writes, and ".xlsx" for a text column or a cell
  // without a value.
  QString Texte;
  // For a number column, the number; for a date column, the day count (TDateTime), kept
  // as a date when Texte is that date in one of the program's forms (day, minutes or
  // seconds; the cell's format follows). Otherwise the cell is the text (an empty text
  // leaves the cell empty).
  std::optional<double> Valeur;
};

struct TTableau {
  QString Nom;  // the sheet's name
  std::vector<TColonneTableur> Colonnes;
  std::vector<std::vector<TCelluleTableur>> Lignes;
};

// The format a file name asks for, by its extension (case ignored); none for others.
std::optional<TFormatTableur> FormatTableur(const QString& chFichier);

// The ".csv" form of the table, as bytes.
QByteArray TexteCsv(const TTableau& tableau);

// Writes the table to chFichier in the format of its extension. Throws EErreur with what
// went wrong ("Impossible d'enregistrer le fichier : …"); the file is then left as it was.
void EcritTableur(const TTableau& tableau, const QString& chFichier);

// The filters of the save dialogs offering both forms, ".xlsx" first.
QStringList FiltresTableur();

class QWidget;
// The save dialog (through the replaceable dialog service) for a spreadsheet: the name
// chosen, given the extension of the filter chosen when it has none of the two; empty when
// cancelled.
QString DemandeFichierTableur(QWidget* xParent, const QString& chTitre);
