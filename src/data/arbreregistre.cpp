/*
 * Implements the case-insensitive key tree and the checks that decide what it may hold. Each key
 * owns its sub-keys through unique_ptr in a map keyed by case-folded name. Its values sit in a
 * second map that keeps the name as first written beside the value. Destruction, copying and
 * comparison walk the tree with explicit stacks, so depth costs heap rather than call stack. The
 * ReglesRegistre functions return the first problem found as a TRefusRegistre, which Exige turns
 * into an EErreurRegistre; Arbre applies the name, text and depth rules to a whole tree.
 */
#include "data/arbreregistre.h"

#include <vector>

const QStringList& RacinesRegistre() {
  static const QStringList racines = {
      QStringLiteral("HKEY_CLASSES_ROOT"),     QStringLiteral("HKEY_CURRENT_USER"),
      QStringLiteral("HKEY_LOCAL_MACHINE"),    QStringLiteral("HKEY_USERS"),
      QStringLiteral("HKEY_PERFORMANCE_DATA"), QStringLiteral("HKEY_CURRENT_CONFIG"),
      QStringLiteral("HKEY_DYN_DATA"),
  };
  return racines;
}

QStringList DecoupeCheminRegistre(const QString& chChemin) {
  return chChemin.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The tree is walked with stacks of its own rather than by recursion: an imported file or a
// caller's change may nest keys far deeper than the call stack allows one frame a level.

TCleRegistre::TCleRegistre(const TCleRegistre& autre) { *this = autre; }

TCleRegistre::~TCleRegistre() {
  // Sub-keys are detached before they die, so that each destructor has nothing below it.
  std::vector<std::unique_ptr<TCleRegistre>> aLiberer;
  // Each key popped below hands its children to the vector before its unique_ptr goes out of scope
  // at the end of the iteration. So every key is destroyed with no children left, at any depth.
  for (auto& [pli, cle] : FSousCles) aLiberer.push_back(std::move(cle));
  FSousCles.clear();
  while (!aLiberer.empty()) {
    std::unique_ptr<TCleRegistre> cle = std::move(aLiberer.back());
    aLiberer.pop_back();
    for (auto& [pli, sous] : cle->FSousCles) aLiberer.push_back(std::move(sous));
    cle->FSousCles.clear();
  }
}

TCleRegistre& TCleRegistre::operator=(const TCleRegistre& autre) {
  if (this == &autre) return *this;
  // Built aside first: autre may lie below this key.
  TCleRegistre copie(autre.FNom);
  copie.FValeurs = autre.FValeurs;
  // Each entry pairs a key to read with the copy to fill. Every copied sub-key is pushed, so its
  // own children are copied later, keeping the same folded keys and original names at every level.
  std::vector<std::pair<const TCleRegistre*, TCleRegistre*>> aCopier = {{&autre, &copie}};
  while (!aCopier.empty()) {
    const auto [source, cible] = aCopier.back();
    aCopier.pop_back();
    for (const auto& [pli, sous] : source->FSousCles) {
      auto double_ = std::make_unique<TCleRegistre>(sous->FNom);
      double_->FValeurs = sous->FValeurs;
      aCopier.emplace_back(sous.get(), double_.get());
      cible->FSousCles.emplace(pli, std::move(double_));
    }
  }
  *this = std::move(copie);
  return *this;
}

TCleRegistre* TCleRegistre::SousCle(const QString& chNom) {
  auto it = FSousCles.find(Pli(chNom));
  return it == FSousCles.end() ? nullptr : it->second.get();
}

const TCleRegistre* TCleRegistre::SousCle(const QString& chNom) const {
  auto it = FSousCles.find(Pli(chNom));
  return it == FSousCles.end() ? nullptr : it->second.get();
}

TCleRegistre& TCleRegistre::CreeSousCle(const QString& chNom) {
  // operator[] inserts an empty slot for a new name. An existing key is returned as it is, so
  // creating "software" after "Software" gives the same key, still named Software.
  auto& emplacement = FSousCles[Pli(chNom)];
  if (!emplacement) emplacement = std::make_unique<TCleRegistre>(chNom);
  return *emplacement;
}

// Erasing destroys the whole subtree below the removed key.
bool TCleRegistre::SupprimeSousCle(const QString& chNom) { return FSousCles.erase(Pli(chNom)) > 0; }

QList<const TCleRegistre*> TCleRegistre::SousCles() const {
  QList<const TCleRegistre*> liste;
  // The map orders by folded name, so the list comes out in that order.
  for (const auto& [pli, cle] : FSousCles) liste.append(cle.get());
  return liste;
}

TCleRegistre* TCleRegistre::Cherche(const QStringList& chemin) {
  // An empty path returns this key itself.
  TCleRegistre* cle = this;
  for (const QString& nom : chemin) {
    cle = cle->SousCle(nom);
    if (!cle) return nullptr;
  }
  return cle;
}

const TCleRegistre* TCleRegistre::Cherche(const QStringList& chemin) const {
  return const_cast<TCleRegistre*>(this)->Cherche(chemin);
}

TCleRegistre& TCleRegistre::Cree(const QStringList& chemin) {
  TCleRegistre* cle = this;
  for (const QString& nom : chemin) cle = &cle->CreeSousCle(nom);
  return *cle;
}

bool TCleRegistre::Supprime(const QStringList& chemin) {
  if (chemin.isEmpty()) return false;
  // The last name is removed from the key that the other names lead to. Supprime({"A","B"})
  // removes B under A, and can never remove this key; a missing parent gives false.
  TCleRegistre* parent = Cherche(chemin.mid(0, chemin.size() - 1));
  return parent && parent->SupprimeSousCle(chemin.last());
}

const TValeurRegistre* TCleRegistre::Valeur(const QString& chNom) const {
  auto it = FValeurs.find(Pli(chNom));
  return it == FValeurs.end() ? nullptr : &it->second.second;
}

void TCleRegistre::EcritValeur(const QString& chNom, const TValeurRegistre& valeur) {
  // A new name is stored as given; an existing one keeps the spelling it was first written with,
  // and only its value changes.
  auto it = FValeurs.find(Pli(chNom));
  if (it == FValeurs.end())
    FValeurs.emplace(Pli(chNom), std::make_pair(chNom, valeur));
  else
    it->second.second = valeur;
}

bool TCleRegistre::SupprimeValeur(const QString& chNom) { return FValeurs.erase(Pli(chNom)) > 0; }

QStringList TCleRegistre::NomsValeurs() const {
  QStringList noms;
  for (const auto& [pli, paire] : FValeurs) noms.append(paire.first);
  return noms;
}

bool TCleRegistre::operator==(const TCleRegistre& autre) const {
  // Stops at the first difference. Sub-keys pair up in folded-name order, and equal sizes let the
  // two iterators walk together.
  std::vector<std::pair<const TCleRegistre*, const TCleRegistre*>> aComparer = {{this, &autre}};
  while (!aComparer.empty()) {
    const auto [a, b] = aComparer.back();
    aComparer.pop_back();
    // Key names are compared exactly, case included. The value maps compare the folded key, the
    // name as written and the value.
    if (a->FNom != b->FNom || a->FValeurs != b->FValeurs ||
        a->FSousCles.size() != b->FSousCles.size())
      return false;
    for (auto i = a->FSousCles.begin(), j = b->FSousCles.begin(); i != a->FSousCles.end();
         ++i, ++j) {
      if (i->first != j->first) return false;
      aComparer.emplace_back(i->second.get(), j->second.get());
    }
  }
  return true;
}

namespace ReglesRegistre {

namespace {

std::optional<TRefusRegistre> Refus(TCodeErreurRegistre code, const QString& chMotif) {
  return TRefusRegistre{code, chMotif};
}

// A name as it can be shown in a message: short, on one line.
QString Cite(const QString& ch) {
  // A 100-character name shows its first 60 characters followed by an ellipsis. Control characters
  // and every surrogate, even one of a complete pair, become U+FFFD.
  QString court = ch.left(60);
  for (QChar& c : court)
    if (c.unicode() < 0x20 || c.isSurrogate()) c = QChar(0xFFFD);
  return QLatin1Char('"') + court + (ch.size() > 60 ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// A name stands on one line of the file, between quotes or brackets: no line break, no
// control character but the tab.
std::optional<TRefusRegistre> CaracteresNom(const QString& chQuoi, const QString& chNom) {
  for (QChar c : chNom)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
      return Refus(TCodeErreurRegistre::ecInvalide,
                   QStringLiteral("%1 %2 avec un caractère de contrôle").arg(chQuoi, Cite(chNom)));
  if (PaireCoupee(chNom))
    return Refus(TCodeErreurRegistre::ecInvalide,
                 QStringLiteral("%1 %2 avec un caractère coupé en deux (moitié de paire UTF-16)")
                     .arg(chQuoi, Cite(chNom)));
  return std::nullopt;
}

std::optional<TRefusRegistre> Valeurs(const TCleRegistre& cle) {
  for (const QString& nom : cle.NomsValeurs()) {
    if (auto refus = NomValeur(nom)) return refus;
    // Never null: the name comes from this key's own NomsValeurs. Integer values are not checked;
    // only value names and texts are.
    const TValeurRegistre& valeur = *cle.Valeur(nom);
    if (valeur.Type == TValeurRegistre::vtTexte)
      if (auto refus = Texte(nom, valeur.Texte)) return refus;
  }
  return std::nullopt;
}

std::optional<TRefusRegistre> DansCle(const QStringList& chemin,
                                      std::optional<TRefusRegistre> refus) {
  if (refus) {
    // The path prefix is cut at 200 characters, so a deep key still gives a short message.
    QString nom = chemin.join(QLatin1Char('\\'));
    if (nom.size() > 200) nom = nom.left(200) + QStringLiteral("…");
    refus->Motif = QStringLiteral("clé \"%1\" : %2").arg(nom, refus->Motif);
  }
  return refus;
}

}  // namespace

bool PaireCoupee(const QString& ch) {
  for (qsizetype i = 0; i < ch.size(); ++i) {
    // A high surrogate followed by a low one is a whole pair, and both are skipped. Any other
    // surrogate, such as a high one at the end or a lone low one, returns true.
    if (ch.at(i).isHighSurrogate() && i + 1 < ch.size() && ch.at(i + 1).isLowSurrogate())
      ++i;
    else if (ch.at(i).isSurrogate())
      return true;
  }
  return false;
}

std::optional<TRefusRegistre> NomCle(const QString& chNom) {
  // Key names may not be empty, unlike value names, where "" is the default value.
  if (chNom.isEmpty())
    return Refus(TCodeErreurRegistre::ecInvalide, QStringLiteral("nom de clé vide"));
  if (chNom.size() > LimitesRegistre::NomCle)
    return Refus(TCodeErreurRegistre::ecTropLong,
                 QStringLiteral("nom de clé trop long (%1 caractères, %2 au plus)")
                     .arg(chNom.size())
                     .arg(LimitesRegistre::NomCle));
  // The backslash separates the keys of a path.
  if (chNom.contains(QLatin1Char('\\')))
    return Refus(TCodeErreurRegistre::ecInvalide,
                 QStringLiteral("nom de clé %1 avec une barre oblique inverse").arg(Cite(chNom)));
  return CaracteresNom(QStringLiteral("nom de clé"), chNom);
}

std::optional<TRefusRegistre> NomValeur(const QString& chNom) {
  // The empty name is accepted here: it is the key's default value.
  if (chNom.size() > LimitesRegistre::NomValeur)
    return Refus(TCodeErreurRegistre::ecTropLong,
                 QStringLiteral("nom de valeur trop long (%1 caractères, %2 au plus)")
                     .arg(chNom.size())
                     .arg(LimitesRegistre::NomValeur));
  return CaracteresNom(QStringLiteral("nom de valeur"), chNom);
}

std::optional<TRefusRegistre> Texte(const QString& chNomValeur, const QString& chTexte) {
  // Length is counted in UTF-16 units, as QString stores them.
  if (chTexte.size() > LimitesRegistre::Texte)
    return Refus(TCodeErreurRegistre::ecTropLong,
                 QStringLiteral("valeur %1 trop longue (%2 caractères, %3 au plus)")
                     .arg(Cite(chNomValeur))
                     .arg(chTexte.size())
                     .arg(LimitesRegistre::Texte));
  // A registry text ends at its first NUL: what follows would be lost on the way back.
  if (chTexte.contains(QChar(0)))
    return Refus(
        TCodeErreurRegistre::ecInvalide,
        QStringLiteral("valeur %1 avec un caractère nul (un texte du registre s'arrête au premier)")
            .arg(Cite(chNomValeur)));
  if (PaireCoupee(chTexte))
    return Refus(
        TCodeErreurRegistre::ecInvalide,
        QStringLiteral("valeur %1 avec un caractère coupé en deux (moitié de paire UTF-16)")
            .arg(Cite(chNomValeur)));
  return std::nullopt;
}

// The root must match an entry of RacinesRegistre exactly, case included, so "hkey_users" is
// refused. The message offers the second root as an example.
std::optional<TRefusRegistre> Chemin(const QStringList& chemin) {
  // A section of the file names its root first, exactly; anything else (a leading "-" is the
  // deletion syntax) would be read back as another key, or not at all.
  if (chemin.isEmpty() || !RacinesRegistre().contains(chemin.first()))
    return Refus(TCodeErreurRegistre::ecInvalide,
                 QStringLiteral("la clé %1 ne commence pas par une racine du registre (%2...)")
                     .arg(Cite(chemin.join(QLatin1Char('\\'))), RacinesRegistre().at(1)));
  // The root itself does not count: a path of 513 names is 512 levels, the most allowed.
  if (chemin.size() - 1 > LimitesRegistre::Profondeur)
    return Refus(TCodeErreurRegistre::ecTropLong,
                 QStringLiteral("clé à %1 niveaux sous sa racine (%2 au plus)")
                     .arg(chemin.size() - 1)
                     .arg(LimitesRegistre::Profondeur));
  // The root is checked here too, and passes as a known name.
  for (const QString& nom : chemin)
    if (auto refus = NomCle(nom)) return refus;
  return std::nullopt;
}

std::optional<TRefusRegistre> Arbre(const TArbreRegistre& arbre) {
  // Values on the unnamed top lie outside every root and are refused; the message names the first
  // of them.
  if (!arbre.NomsValeurs().isEmpty())
    return Refus(
        TCodeErreurRegistre::ecInvalide,
        QStringLiteral("valeur %1 hors de toute racine").arg(Cite(arbre.NomsValeurs().first())));
  // Depth first; the stack holds the key being checked and its ancestors, root first.
  struct TNiveau {
    const TCleRegistre* Cle;
    // A snapshot of the key's sub-keys in folded-name order; iSuivante is the index of the next
    // one to visit.
    QList<const TCleRegistre*> SousCles;
    qsizetype iSuivante = 0;
  };
  std::vector<TNiveau> pile;
  auto chemin = [&] {
    // Built only when a refusal is reported. It lists the names on the stack, so it ends with the
    // last key pushed.
    QStringList noms;
    for (const TNiveau& niveau : pile) noms.append(niveau.Cle->Nom());
    return noms;
  };
  for (const TCleRegistre* racine : arbre.SousCles()) {
    // A one-name path checks only that the root is a known root name.
    if (auto refus = Chemin({racine->Nom()})) return refus;
    pile.push_back({racine, racine->SousCles()});
    if (auto refus = Valeurs(*racine)) return DansCle(chemin(), refus);
    while (!pile.empty()) {
      TNiveau& niveau = pile.back();
      if (niveau.iSuivante == niveau.SousCles.size()) {
        pile.pop_back();
        continue;
      }
      const TCleRegistre* sous = niveau.SousCles[niveau.iSuivante++];
      // The stack holds the parent and its ancestors, so its size is the depth of sub below the
      // root. With 512 levels allowed, a key 513 levels down is the first one refused.
      if (static_cast<qsizetype>(pile.size()) > LimitesRegistre::Profondeur)
        return DansCle(chemin(), Refus(TCodeErreurRegistre::ecTropLong,
                                       QStringLiteral("sous-clés au-delà de %1 niveaux")
                                           .arg(LimitesRegistre::Profondeur)));
      // A bad name is reported under the parent's path, because sub is not pushed yet.
      if (auto refus = NomCle(sous->Nom())) return DansCle(chemin(), refus);
      pile.push_back({sous, sous->SousCles()});
      // sub is pushed before its values are checked, so a value refusal names sub's own path.
      if (auto refus = Valeurs(*sous)) return DansCle(chemin(), refus);
    }
  }
  return std::nullopt;
}

void Exige(const std::optional<TRefusRegistre>& refus) {
  if (refus)
    throw EErreurRegistre(refus->Code, QStringLiteral("Réglage refusé : %1.").arg(refus->Motif));
}

}  // namespace ReglesRegistre
