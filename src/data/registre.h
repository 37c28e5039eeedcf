#pragma once
// The settings store of one user: a tree of keys and typed values kept in one file, in
// registry export text. Reads come from a copy in memory, refreshed whenever the file has
// changed on disk. Every change is one transaction: take the lock file, read the file as it
// is now, apply the change, write a new file beside it and rename it over the old one, let
// go of the lock. Two processes writing at once thus never lose each other's values, and a
// crash in the middle of a write leaves the previous file whole.
//
// Key paths name the root first: "HKEY_CURRENT_USER\Software\Vurt".

#include <QString>
#include <functional>
#include <optional>

#include "data/arbreregistre.h"
#include "data/erreurregistre.h"

class TRegistre {
 public:
  explicit TRegistre(QString chFichier);

  const QString& Fichier() const { return FFichier; }

  // The store file of the current user: $VESTRELLE_REGISTRE when set, otherwise
  // "vestrelle/registre.reg" under the user's configuration folder (XDG_CONFIG_HOME).
  static QString FichierParDefaut();

  // How long a change waits for another process's lock before giving up (ecVerrou).
  void SetDelaiVerrou(int iMillisecondes) { FDelaiVerrou = iMillisecondes; }

  // Reading. A store file that cannot be read throws EErreurRegistre; a missing file is an
  // empty store.
  bool CleExiste(const QString& chCle);
  std::optional<TValeurRegistre> LitValeur(const QString& chCle, const QString& chNom);
  // A copy of the whole tree as it is now.
  TArbreRegistre Arbre();

  // Changing (each call is one transaction). The key is created when missing. A name or text
  // beyond the store's limits throws ecTropLong, one that the file could not give back as it
  // is (see ReglesRegistre) throws ecInvalide, and nothing changes.
  void CreeCle(const QString& chCle);
  void EcritEntier(const QString& chCle, const QString& chNom, qint32 iValeur);
  void EcritTexte(const QString& chCle, const QString& chNom, const QString& chValeur);
  void SupprimeValeur(const QString& chCle, const QString& chNom);
  void SupprimeCle(const QString& chCle);

  // Runs xModif on the tree read under the lock and saves the result. When xModif throws,
  // nothing is written and the exception goes on to the caller; a tree that breaks the
  // store's rules, or that the new file would not give back whole, is refused the same way.
  void Modifie(const std::function<void(TArbreRegistre&)>& xModif);

 private:
  struct TSignature {
    bool bExiste = false;
    qint64 iTaille = 0, iInode = 0, iSecondes = 0, iNanosecondes = 0, iChangement = 0;
    bool operator==(const TSignature&) const = default;
  };
  TSignature SignatureFichier() const;
  // Reads the file into FArbre when it changed since the last read.
  void Rafraichit();
  TArbreRegistre LitFichier(TSignature& signature, QByteArray* xOctets = nullptr) const;
  void Enregistre(const QByteArray& octets);
  // Throws ecInvalide unless octets read back as arbre.
  void VerifieRelecture(const QByteArray& octets, const TArbreRegistre& arbre) const;
  // The names of a key path to write in, its root spelt as the file spells it; throws when
  // the store could not keep such a key.
  static QStringList CheminEcrit(const QString& chCle);

  QString FFichier;
  int FDelaiVerrou = 10000;
  TArbreRegistre FArbre;
  TSignature FSignature;
  bool FCharge = false;
};
