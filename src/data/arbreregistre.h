#pragma once
// The in-memory tree of the settings store: keys holding sub-keys and typed values (32-bit
// integers and texts), as the registry has them. Names of keys and values are compared
// without regard to case and keep the case they were first written with. The first level of
// the tree holds the roots ("HKEY_CURRENT_USER"...).

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "data/erreurregistre.h"

struct TValeurRegistre {
  enum TType { vtEntier, vtTexte };
  TType Type = vtTexte;
  qint32 Entier = 0;
  QString Texte;

  static TValeurRegistre DeEntier(qint32 i) { return {vtEntier, i, {}}; }
  static TValeurRegistre DeTexte(const QString& ch) { return {vtTexte, 0, ch}; }
  bool operator==(const TValeurRegistre&) const = default;
};

// Limits of the store, those of the registry: a key name of 255 characters, a value name
// of 16383, a text of 1 MiB in UTF-16 with its terminator, 512 levels of keys below a root.
namespace LimitesRegistre {
constexpr int Profondeur = 512;
constexpr int NomCle = 255;
constexpr int NomValeur = 16383;
constexpr int Texte = 524287;
}  // namespace LimitesRegistre

// The roots, in the order in which a section name of the export text is matched against them.
const QStringList& RacinesRegistre();

// Splits "\Software\Vurt" or "HKEY_CURRENT_USER\Software" into its names, ignoring empty
// names (leading, trailing or doubled backslashes).
QStringList DecoupeCheminRegistre(const QString& chChemin);

class TCleRegistre {
 public:
  explicit TCleRegistre(QString chNom = {}) : FNom(std::move(chNom)) {}
  TCleRegistre(const TCleRegistre& autre);
  TCleRegistre& operator=(const TCleRegistre& autre);
  TCleRegistre(TCleRegistre&&) = default;
  TCleRegistre& operator=(TCleRegistre&&) = default;
  ~TCleRegistre();

  const QString& Nom() const { return FNom; }

  // Sub-keys.
  TCleRegistre* SousCle(const QString& chNom);
  const TCleRegistre* SousCle(const QString& chNom) const;
  TCleRegistre& CreeSousCle(const QString& chNom);
  bool SupprimeSousCle(const QString& chNom);
  // Sub-keys in name order (case ignored).
  QList<const TCleRegistre*> SousCles() const;

  // Keys below this one, by path of names; nullptr when one of them is missing.
  TCleRegistre* Cherche(const QStringList& chemin);
  const TCleRegistre* Cherche(const QStringList& chemin) const;
  TCleRegistre& Cree(const QStringList& chemin);
  bool Supprime(const QStringList& chemin);

  // Values ("" is the key's default value).
  const TValeurRegistre* Valeur(const QString& chNom) const;
  void EcritValeur(const QString& chNom, const TValeurRegistre& valeur);
  bool SupprimeValeur(const QString& chNom);
  // Value names in name order (case ignored), as first written.
  QStringList NomsValeurs() const;

  bool operator==(const TCleRegistre& autre) const;

 private:
  static QString Pli(const QString& ch) { return ch.toCaseFolded(); }

  QString FNom;
  std::map<QString, std::unique_ptr<TCleRegistre>> FSousCles;               // by folded name
  std::map<QString, std::pair<QString, TValeurRegistre>> FValeurs;          // by folded name
};

// The whole tree: an unnamed top whose sub-keys are the roots.
using TArbreRegistre = TCleRegistre;

// What the store accepts: exactly what its export text gives back as it was written. Each
// rule gives the reason of a refusal (a French phrase, without capital or final stop, for the
// caller to place in its message), or nothing when the name or text can be kept.
struct TRefusRegistre {
  TCodeErreurRegistre Code;
  QString Motif;
};

namespace ReglesRegistre {
std::optional<TRefusRegistre> NomCle(const QString& chNom);
std::optional<TRefusRegistre> NomValeur(const QString& chNom);
std::optional<TRefusRegistre> Texte(const QString& chNomValeur, const QString& chTexte);
// A known root, spelt as the export text spells it, then at most Profondeur valid key names.
std::optional<TRefusRegistre> Chemin(const QStringList& chemin);
// Every key, value name and text of the tree, level by level without recursion.
std::optional<TRefusRegistre> Arbre(const TArbreRegistre& arbre);
// Half of a UTF-16 pair without its other half: no encoding of the file can hold it.
bool PaireCoupee(const QString& ch);
// Throws the refusal, if any, as EErreurRegistre: "Réglage refusé : <motif>."
void Exige(const std::optional<TRefusRegistre>& refus);
}  // namespace ReglesRegistre
