/*
 * Implements the settings store on one file. Reads parse the whole file into a tree kept in
 * FArbre, and parse it again only when a fresh stat differs from the signature taken at the last
 * read. Each change runs under a lock file beside the store: Verrouille takes the lock, LitFichier
 * reads the file as it is now, the caller's function edits that tree, FichierReg::Ecrit turns it
 * into text, VerifieRelecture checks the text parses back to the same tree, and Enregistre
 * replaces the file through QSaveFile. FArbre and FSignature are then set from the written tree
 * and the new file, so the next read does not parse it again.
 */
#include "data/registre.h"

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>

#include "base/ecriturefichier.h"
#include "data/fichierreg.h"

TRegistre::TRegistre(QString chFichier) : FFichier(std::move(chFichier)) {}

// An empty variable counts as unset. The folder under the configuration location is not created
// here but by Modifie, on the first change.
QString TRegistre::FichierParDefaut() {
  const QString env = qEnvironmentVariable("VESTRELLE_REGISTRE");
  if (!env.isEmpty()) return env;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/vestrelle/registre.reg");
}

TRegistre::TSignature TRegistre::SignatureFichier() const {
  struct stat st {};
  TSignature s;
  // If stat fails (a missing file or any other error), the default signature is returned with
  // bExiste false, which LitFichier reads as an empty store.
  if (::stat(QFile::encodeName(FFichier).constData(), &st) != 0) return s;
  s.bExiste = true;
  s.iTaille = st.st_size;
  s.iInode = static_cast<qint64>(st.st_ino);
  s.iSecondes = st.st_mtim.tv_sec;
  s.iNanosecondes = st.st_mtim.tv_nsec;
  // Mixes ctime's seconds and nanoseconds into one number. It is only ever compared for equality,
  // never taken apart.
  s.iChangement = st.st_ctim.tv_nsec ^ (static_cast<qint64>(st.st_ctim.tv_sec) << 20);
  return s;
}

TArbreRegistre TRegistre::LitFichier(TSignature& signature, QByteArray* xOctets) const {
  // The file is replaced by renaming, never rewritten in place: whatever we open is whole.
  for (int essai = 0;; ++essai) {
    // The signature is taken before the open. If the file is replaced between the two, the stored
    // signature belongs to the old file, so the next Rafraichit sees a difference and reads again.
    signature = SignatureFichier();
    if (!signature.bExiste) return TArbreRegistre();
    QFile fichier(FFichier);
    if (!fichier.open(QIODevice::ReadOnly)) {
      // Renamed away between stat and open: read the new one.
      if (fichier.error() == QFileDevice::OpenError && !QFileInfo::exists(FFichier) && essai < 3)
        continue;
      throw EErreurRegistre(TCodeErreurRegistre::ecLecture,
                            QStringLiteral("Impossible de lire les réglages \"%1\" : %2")
                                .arg(FFichier, fichier.errorString()),
                            0, fichier.error());
    }
    const QByteArray octets = fichier.readAll();
    if (xOctets) *xOctets = octets;
    TArbreRegistre arbre;
    // Parsed into a fresh tree, so what is read never mixes with the copy already in memory.
    FichierReg::Applique(FichierReg::Analyse(octets, FFichier), arbre, true);
    return arbre;
  }
}

void TRegistre::Rafraichit() {
  // FCharge forces the first read even when the file is missing and the default signature would
  // compare equal.
  if (FCharge && SignatureFichier() == FSignature) return;
  TSignature signature;
  FArbre = LitFichier(signature);
  // The signature and FCharge change only after a successful read; if LitFichier throws, the next
  // call tries again.
  FSignature = signature;
  FCharge = true;
}

bool TRegistre::CleExiste(const QString& chCle) {
  Rafraichit();
  return FArbre.Cherche(DecoupeCheminRegistre(chCle)) != nullptr;
}

std::optional<TValeurRegistre> TRegistre::LitValeur(const QString& chCle, const QString& chNom) {
  Rafraichit();
  const TCleRegistre* cle = FArbre.Cherche(DecoupeCheminRegistre(chCle));
  if (!cle) return std::nullopt;
  const TValeurRegistre* valeur = cle->Valeur(chNom);
  if (!valeur) return std::nullopt;
  return *valeur;
}

TArbreRegistre TRegistre::Arbre() {
  Rafraichit();
  return FArbre;
}

void TRegistre::Enregistre(const QByteArray& octets) {
  // Replaced by renaming: a link or a device in its place would be replaced with it.
  const QString refus = RefusCibleEcriture(FFichier);
  if (!refus.isEmpty())
    throw EErreurRegistre(TCodeErreurRegistre::ecEcriture,
                          QStringLiteral("Impossible d'enregistrer les réglages \"%1\" : %2").arg(FFichier, refus));
  QSaveFile fichier(FFichier);
  // The store may hold connection parameters: readable by its owner only.
  if (!fichier.open(QIODevice::WriteOnly) ||
      !fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      fichier.write(octets) < 0 || !fichier.commit()) {
    const int code = fichier.error();
    const QString raison = fichier.errorString();
    // Error code and text are taken first; cancelling leaves the existing store as it was.
    fichier.cancelWriting();
    throw EErreurRegistre(TCodeErreurRegistre::ecEcriture,
                          QStringLiteral("Impossible d'enregistrer les réglages \"%1\" : %2")
                              .arg(FFichier, raison),
                          0, code);
  }
}

namespace {

QString RaisonSysteme(int iErrno) {
  // errno 0 yields a fixed text rather than a system message for "no error".
  return iErrno != 0 ? qt_error_string(iErrno) : QStringLiteral("erreur inconnue");
}

// Takes the lock file beside the store, polling, or throws ecVerrou with the reason.
void Verrouille(QLockFile& verrou, const QString& chFichier, int iDelai) {
  // Short polls rather than QLockFile's own growing waits: a change holds the lock for a few
  // milliseconds only.
  QDeadlineTimer delai(iDelai);
  // tryLock(0) returns at once, and a failed try sleeps 3 ms before the next one. With the default
  // 10000 ms delay, that is at most about 3,300 tries.
  while (!verrou.tryLock(0)) {
    // Left by the lock file's creation, which tryLock reports on at once.
    const int iErrno = errno;
    // Only LockFailedError means another process holds the lock and is worth waiting for; any
    // other error (rights, a missing folder) throws at once.
    if (verrou.error() != QLockFile::LockFailedError)
      throw EErreurRegistre(TCodeErreurRegistre::ecVerrou,
                            QStringLiteral("Impossible de verrouiller les réglages \"%1\" : %2.")
                                .arg(chFichier, RaisonSysteme(iErrno)),
                            0, iErrno);
    if (delai.hasExpired()) {
      qint64 iPid = 0;
      QString hote, programme;
      QString detenteur;
      // When the holder cannot be read, the message has no parenthesis. A holder with pid 4321 and
      // no program name gives " (processus 4321)".
      if (verrou.getLockInfo(&iPid, &hote, &programme))
        detenteur = programme.isEmpty()
                        ? QStringLiteral(" (processus %1)").arg(iPid)
                        : QStringLiteral(" (%1, processus %2)").arg(programme).arg(iPid);
      throw EErreurRegistre(
          TCodeErreurRegistre::ecVerrou,
          QStringLiteral("Les réglages \"%1\" sont bloqués par un autre programme%2.")
              .arg(chFichier, detenteur),
          0, verrou.error());
    }
    QThread::msleep(3);
  }
}

}  // namespace

void TRegistre::VerifieRelecture(const QByteArray& octets, const TArbreRegistre& arbre) const {
  TArbreRegistre relu;
  try {
    // Parsed exactly as LitFichier parses, so passing means the next reader gets this tree.
    FichierReg::Applique(FichierReg::Analyse(octets, FFichier), relu, true);
  } catch (const EErreurRegistre& e) {
    // A parse failure becomes ecInvalide and keeps the parser's own message.
    throw EErreurRegistre(TCodeErreurRegistre::ecInvalide,
                          QStringLiteral("Réglage refusé : le fichier écrit ne se relirait pas "
                                         "(%1).")
                              .arg(e.Message()));
  }
  if (!(relu == arbre))
    throw EErreurRegistre(TCodeErreurRegistre::ecInvalide,
                          QStringLiteral("Réglage refusé : le fichier écrit ne rendrait pas les "
                                         "réglages tels qu'ils sont."));
}

void TRegistre::Modifie(const std::function<void(TArbreRegistre&)>& xModif) {
  const QFileInfo info(FFichier);
  // mkpath also succeeds when the folder already exists. errno is read at once, before any other
  // call can change it.
  if (!QDir().mkpath(info.absolutePath())) {
    const int iErrno = errno;
    throw EErreurRegistre(TCodeErreurRegistre::ecEcriture,
                          QStringLiteral("Impossible de créer le dossier des réglages \"%1\" : %2.")
                              .arg(info.absolutePath(), RaisonSysteme(iErrno)),
                          0, iErrno);
  }
  // The lock is let go when verrou is destroyed at the end of Modifie, including when xModif,
  // Ecrit, VerifieRelecture or Enregistre throws.
  QLockFile verrou(FFichier + QStringLiteral(".lock"));
  Verrouille(verrou, FFichier, FDelaiVerrou);
  TSignature signature;
  QByteArray avant;
  // Read from the file under the lock, not from FArbre, so values written meanwhile by other
  // processes are kept.
  TArbreRegistre arbre = LitFichier(signature, &avant);
  xModif(arbre);
  // Refuses what the text cannot hold.
  const QByteArray apres = FichierReg::Ecrit(arbre);
  // Nothing changed (a key that already exists...): the file is left as it is.
  if (!signature.bExiste || apres != avant) {
    // The file is the only copy that lasts: it must give back exactly this tree, or the old
    // one stays.
    VerifieRelecture(apres, arbre);
    Enregistre(apres);
  }
  // Updated only once everything above has succeeded; after any exception FArbre keeps its
  // previous state.
  FArbre = std::move(arbre);
  // A fresh stat of the file just written, so Rafraichit does not parse it again.
  FSignature = SignatureFichier();
  FCharge = true;
}

QStringList TRegistre::CheminEcrit(const QString& chCle) {
  QStringList chemin = DecoupeCheminRegistre(chCle);
  // The tree finds a root whatever its case, but the file names it in capitals only.
  if (!chemin.isEmpty())
    for (const QString& racine : RacinesRegistre())
      if (chemin.first().compare(racine, Qt::CaseInsensitive) == 0) chemin.first() = racine;
  // Checked before the lock is taken, so a path the store cannot keep throws without touching the
  // file.
  ReglesRegistre::Exige(ReglesRegistre::Chemin(chemin));
  return chemin;
}

void TRegistre::CreeCle(const QString& chCle) {
  const QStringList chemin = CheminEcrit(chCle);
  Modifie([&](TArbreRegistre& arbre) { arbre.Cree(chemin); });
}

void TRegistre::EcritEntier(const QString& chCle, const QString& chNom, qint32 iValeur) {
  const QStringList chemin = CheminEcrit(chCle);
  // Checked before Modifie, so a bad name costs no lock and no read.
  ReglesRegistre::Exige(ReglesRegistre::NomValeur(chNom));
  Modifie([&](TArbreRegistre& arbre) {
    arbre.Cree(chemin).EcritValeur(chNom, TValeurRegistre::DeEntier(iValeur));
  });
}

void TRegistre::EcritTexte(const QString& chCle, const QString& chNom, const QString& chValeur) {
  const QStringList chemin = CheminEcrit(chCle);
  ReglesRegistre::Exige(ReglesRegistre::NomValeur(chNom));
  ReglesRegistre::Exige(ReglesRegistre::Texte(chNom, chValeur));
  Modifie([&](TArbreRegistre& arbre) {
    arbre.Cree(chemin).EcritValeur(chNom, TValeurRegistre::DeTexte(chValeur));
  });
}

void TRegistre::SupprimeValeur(const QString& chCle, const QString& chNom) {
  // Deletions skip CheminEcrit: no rule check and no root respelling. A key that is not found is
  // simply skipped by the change function.
  const QStringList chemin = DecoupeCheminRegistre(chCle);
  Modifie([&](TArbreRegistre& arbre) {
    if (TCleRegistre* cle = arbre.Cherche(chemin)) cle->SupprimeValeur(chNom);
  });
}

void TRegistre::SupprimeCle(const QString& chCle) {
  const QStringList chemin = DecoupeCheminRegistre(chCle);
  Modifie([&](TArbreRegistre& arbre) { arbre.Supprime(chemin); });
}
