/*
 * Saves and restores a list of order changes as a JSON file. Ecrire writes a root object holding a
 * format tag, a base name and one object per change. Lire checks the tag and rebuilds the same
 * TContenu, turning every open, parse or layout failure into one EErreur that names the file.
 */
#include "dbplanning/fichierreprise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/ecriturefichier.h"
#include "base/erreur.h"

namespace FichierReprise {

namespace {

// What tells our file from any other JSON file, and its layout's version.
const QString Format = QStringLiteral("vestrelle-planning-non-enregistre-1");

QJsonObject VersJson(const TModificationOF& m) {
  QJsonArray lue;
  for (double v : m.Lue) lue.append(v);
  return {{QStringLiteral("cle"), m.CleOF},   {QStringLiteral("of"), m.NomOF},
          {QStringLiteral("lue"), lue},       {QStringLiteral("ligne"), m.Ligne},
          {QStringLiteral("debut"), m.DebutOF}};
}

// "cle", "ligne" and "debut" must be numbers or this throws. A missing "of" gives an empty name,
// and a missing "lue" gives an empty list. Whole values are truncated, so 3.7 becomes 3.
TModificationOF DepuisJson(const QJsonValue& valeur) {
  const QJsonObject o = valeur.toObject();
  const auto nombre = [&o](const char* chCle) {
    const QJsonValue v = o.value(QLatin1String(chCle));
    if (!v.isDouble()) throw EErreur(QStringLiteral("valeur \"%1\" manquante").arg(QLatin1String(chCle)));
    return v.toDouble();
  };
  TModificationOF m;
  m.CleOF = int(nombre("cle"));
  m.NomOF = o.value(QStringLiteral("of")).toString();
  m.Ligne = int(nombre("ligne"));
  m.DebutOF = nombre("debut");
  for (const QJsonValue v : o.value(QStringLiteral("lue")).toArray()) {
    if (!v.isDouble()) throw EErreur(QStringLiteral("place lue non numérique"));
    m.Lue.append(v.toDouble());
  }
  return m;
}

}  // namespace

void Ecrire(const QString& chFichier, const TContenu& contenu) {
  QJsonArray modifications;
  for (const TModificationOF& m : contenu.Modifications) modifications.append(VersJson(m));
  const QJsonObject racine{{QStringLiteral("format"), Format},
                           {QStringLiteral("base"), contenu.Base},
                           {QStringLiteral("modifications"), modifications}};
  const QByteArray octets = QJsonDocument(racine).toJson();
  // A user's data folder may not exist yet; a folder that cannot be made shows as the
  // file that cannot be written.
  QDir().mkpath(QFileInfo(chFichier).absolutePath());
  EcrireFichier(chFichier, [&octets](QIODevice& d) {
    if (d.write(octets) != octets.size()) throw EErreur(d.errorString());
  });
}

TContenu Lire(const QString& chFichier) {
  const auto illisible = [&chFichier](const QString& chRaison) {
    return EErreur(QString::fromUtf8("Le fichier %1 des modifications non enregistrées n'est pas lisible : %2")
                       .arg(QFileInfo(chFichier).fileName(), chRaison));
  };
  QFile f(chFichier);
  if (!f.open(QIODevice::ReadOnly)) throw illisible(f.errorString());
  QJsonParseError erreur{};
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
  if (erreur.error != QJsonParseError::NoError) throw illisible(erreur.errorString());
  // A document that is not an object gives an empty object, which then fails the format check.
  const QJsonObject racine = doc.object();
  if (racine.value(QStringLiteral("format")).toString() != Format)
    throw illisible(QStringLiteral("ce n'est pas un fichier de modifications du planning"));
  TContenu contenu;
  // A missing "base" reads as an empty string, and a missing "modifications" array gives no
  // changes.
  contenu.Base = racine.value(QStringLiteral("base")).toString();
  try {
    for (const QJsonValue v : racine.value(QStringLiteral("modifications")).toArray())
      contenu.Modifications.append(DepuisJson(v));
  } catch (const EErreur& e) {
    // Layout errors from DepuisJson are rethrown with the file's name added.
    throw illisible(e.Message());
  }
  return contenu;
}

}  // namespace FichierReprise
