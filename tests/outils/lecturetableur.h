#pragma once
// Reads an exported spreadsheet back through an independent reader (Python's openpyxl for
// ".xlsx", its csv module for ".csv"), so that the tests see what a spreadsheet program
// would, not what our writer believes it wrote.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVariant>

namespace LectureTableur {

// One cell as read: a text, a number, a date (with the format the sheet gives it), or empty.
struct TCellule {
  enum Sorte { Vide, Texte, Nombre, Date } sorte = Vide;
  QString texte;
  double nombre = 0;
  QDateTime date;
  QString format;  // the cell's number format (".xlsx" only)
};

struct TFeuille {
  QString nom;  // the sheet's name (".xlsx" only)
  QStringList titres;
  QList<QList<TCellule>> lignes;
  bool titresGeles = false;  // first row frozen (".xlsx" only)
  QString erreur;            // set when the reader failed
};

inline const char* ScriptLecture() {
  return R"PY(
import csv, datetime, json, sys
chemin = sys.argv[1]
def cellule(v, fmt=""):
    if v is None or v == "":
        return {"t": "v"}
    if isinstance(v, bool):
        return {"t": "s", "v": str(v)}
    if isinstance(v, (int, float)):
        return {"t": "n", "v": float(v)}
    if isinstance(v, datetime.datetime):
        return {"t": "d", "v": v.isoformat(), "f": fmt}
    if isinstance(v, datetime.date):
        return {"t": "d", "v": datetime.datetime(v.year, v.month, v.day).isoformat(), "f": fmt}
    return {"t": "s", "v": str(v)}
if chemin.lower().endswith(".xlsx"):
    import openpyxl
    classeur = openpyxl.load_workbook(chemin)
    feuille = classeur.worksheets[0]
    lignes = [[cellule(c.value, c.number_format) for c in ligne] for ligne in feuille.iter_rows()]
    sortie = {"nom": feuille.title, "gel": feuille.freeze_panes or "", "lignes": lignes}
else:
    with open(chemin, encoding="utf-8-sig", newline="") as f:
        lignes = [[cellule(v) for v in ligne] for ligne in csv.reader(f, delimiter=";")]
    sortie = {"nom": "", "gel": "", "lignes": lignes}
print(json.dumps(sortie))
)PY";
}

inline TFeuille Lire(const QString& chFichier) {
  TFeuille feuille;
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(ScriptLecture()), chFichier});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    feuille.erreur = QString::fromUtf8(python.readAllStandardError());
    if (feuille.erreur.isEmpty()) feuille.erreur = QStringLiteral("the reader did not finish");
    return feuille;
  }
  const QJsonObject racine = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  feuille.nom = racine.value(QStringLiteral("nom")).toString();
  feuille.titresGeles = racine.value(QStringLiteral("gel")).toString() == QLatin1String("A2");
  const QJsonArray lignes = racine.value(QStringLiteral("lignes")).toArray();
  for (int r = 0; r < lignes.size(); ++r) {
    QList<TCellule> ligne;
    for (const QJsonValue& v : lignes[r].toArray()) {
      const QJsonObject o = v.toObject();
      const QString t = o.value(QStringLiteral("t")).toString();
      TCellule c;
      c.format = o.value(QStringLiteral("f")).toString();
      if (t == QLatin1String("s")) {
        c.sorte = TCellule::Texte;
        c.texte = o.value(QStringLiteral("v")).toString();
      } else if (t == QLatin1String("n")) {
        c.sorte = TCellule::Nombre;
        c.nombre = o.value(QStringLiteral("v")).toDouble();
      } else if (t == QLatin1String("d")) {
        c.sorte = TCellule::Date;
        c.date = QDateTime::fromString(o.value(QStringLiteral("v")).toString(), Qt::ISODate);
      }
      ligne << c;
    }
    if (r == 0) {
      for (const TCellule& c : ligne) feuille.titres << c.texte;
    } else {
      feuille.lignes << ligne;
    }
  }
  return feuille;
}

}  // namespace LectureTableur
