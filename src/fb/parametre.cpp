/*
 * Converts parameter values between QVariant and the typed storage of TParametre, and manages the
 * named list in TParametres. SetValue chooses a value type from the variant's type. The As
 * accessors read the stored value back: they parse text, and they return zero, false or an empty
 * string for a null. Definir rebuilds the list from a set of names and keeps the objects of names
 * that were already there.
 */
#include "fb/parametre.h"

#include "base/erreur.h"
#include "base/nombre.h"

void TParametre::SetValue(const QVariant& v) {
  // An invalid variant and a null one both make the parameter null.
  if (!v.isValid() || v.isNull()) { Clear(); return; }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
      Fixer(TTypeValeur::Entier, v.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float: Fixer(TTypeValeur::Reel, v.toDouble()); break;
    case QMetaType::Bool: Fixer(TTypeValeur::Booleen, v.toBool()); break;
    case QMetaType::QByteArray: Fixer(TTypeValeur::Binaire, v.toByteArray()); break;
    case QMetaType::QDate: Fixer(TTypeValeur::Date, DateHeure::DepuisQDate(v.toDate())); break;
    case QMetaType::QDateTime:
      Fixer(TTypeValeur::DateHeure, DateHeure::DepuisQDateTime(v.toDateTime()));
      break;
    // Any other variant type, QString and QTime included, is stored as text.
    default: Fixer(TTypeValeur::Texte, v.toString()); break;
  }
}

// Narrowed from AsLargeInt with static_cast.
int TParametre::AsInteger() const { return static_cast<int>(AsLargeInt()); }

qint64 TParametre::AsLargeInt() const {
  if (FType == TTypeValeur::Nul) return 0;
  if (FType == TTypeValeur::Texte) {
    bool ok = false;
    // The text is trimmed first, so " 42 " reads as 42; "4.5" does not parse and throws.
    const qint64 v = FValeur.toString().trimmed().toLongLong(&ok);
    if (!ok) throw EErreur(QStringLiteral("'%1' n'est pas un entier valide").arg(FValeur.toString()));
    return v;
  }
  if (FType == TTypeValeur::Reel || FType == TTypeValeur::Date || FType == TTypeValeur::DateHeure ||
      FType == TTypeValeur::Heure)
    return static_cast<qint64>(FValeur.toDouble());
  return FValeur.toLongLong();
}

double TParametre::AsDouble() const {
  if (FType == TTypeValeur::Nul) return 0;
  if (FType == TTypeValeur::Texte) {
    double v = 0;
    if (!Nombre::LitReel(FValeur.toString(), v))
      throw EErreur(QStringLiteral("'%1' n'est pas un nombre valide").arg(FValeur.toString()));
    return v;
  }
  return FValeur.toDouble();
}

QString TParametre::AsString() const {
  switch (FType) {
    case TTypeValeur::Nul: return {};
    case TTypeValeur::Date: return DateHeure::FormatDate(FValeur.toDouble());
    case TTypeValeur::DateHeure: return DateHeure::FormatDateHeureSecondes(FValeur.toDouble());
    case TTypeValeur::Heure: return DateHeure::FormatHeure(FValeur.toDouble());
    case TTypeValeur::Booleen: return FValeur.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return FValeur.toString();
  }
}

bool TParametre::AsBoolean() const {
  if (FType == TTypeValeur::Nul) return false;
  if (FType == TTypeValeur::Texte) {
    const QString s = FValeur.toString().trimmed().toUpper();
    // Text is false only when it is empty, 0, N, F or FALSE after trimming and uppercasing; "no"
    // counts as true.
    return !(s.isEmpty() || s == "0" || s == "N" || s == "F" || s == "FALSE");
  }
  // Any other type is true when its numeric value is not zero.
  return FValeur.toDouble() != 0;
}

TParametre* TParametres::FindParam(const QString& chNom) const {
  for (const auto& p : FListe)
    if (p->Name().compare(chNom, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

TParametre& TParametres::ParamByName(const QString& chNom) const {
  TParametre* p = FindParam(chNom);
  if (!p) throw EErreur(QStringLiteral("Paramètre inconnu : %1").arg(chNom));
  return *p;
}

QStringList TParametres::Names() const {
  QStringList l;
  for (const auto& p : FListe) l << p->Name();
  return l;
}

void TParametres::Definir(const QStringList& noms) {
  std::vector<std::unique_ptr<TParametre>> nouv;
  for (const QString& n : noms) {
    bool deja = false;
    // Duplicate names, compared case-insensitively, keep only their first occurrence.
    for (const auto& p : nouv)
      if (p->Name().compare(n, Qt::CaseInsensitive) == 0) deja = true;
    if (deja) continue;
    std::unique_ptr<TParametre> existant;
    for (auto& p : FListe)
      if (p && p->Name().compare(n, Qt::CaseInsensitive) == 0) existant = std::move(p);
    nouv.push_back(existant ? std::move(existant) : std::make_unique<TParametre>(n));
  }
  // Parameters whose names are not in noms are dropped, and the new order is the order of noms.
  FListe = std::move(nouv);
}

TParametre& TParametres::Ajouter(const QString& chNom) {
  // Adds the parameter without checking whether the name already exists.
  FListe.push_back(std::make_unique<TParametre>(chNom));
  return *FListe.back();
}
