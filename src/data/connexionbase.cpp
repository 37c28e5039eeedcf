/*
 * Sets up and opens the connection to the database server. PrepareBase loads the alias and
 * connection parameters from the settings into a TConnexion. AssureBaseDefaut creates the
 * demonstration base when the alias points at the default file. ConnecteBase opens the connection,
 * retrying after server refusals and reporting progress on an optional splash screen. Server
 * errors become French messages chosen by the low byte of their code, after any message about the
 * file itself.
 */
#include "data/connexionbase.h"

#include <QDir>
#include <QFileInfo>

#include "base/messages.h"
#include "data/creationbase.h"
#include "data/ecrandemarrage.h"
#include "data/emplacements.h"
#include "data/refusouverture.h"
#include "data/reglages.h"
#include "fb/connexion.h"
#include "fb/erreurbase.h"

namespace ConnexionBase {

namespace {

// The low byte of a server's error code names the failure well enough to tell the user
// what to check; the codes are those of the client library's status vector.
enum TCodeRefus {
  crBaseIncorrecte = 24,   // file missing or unreadable (335544344)
  crEngineArrete = 55,     // engine not available (335544375)
  crBaseReseau = 145,      // server unreachable (335544721)
  crLoginRefuse = 152,     // user name or password refused (335544472)
};

// The texts carry translation keys bdd03 to bdd13 in this order; with no language set they
// are shown without them.
const char* const TexteTentative = "Tentative de connexion...";
const char* const TexteConnexionOk = "Connexion OK";
const char* const TexteConnexionEchouee = "Connexion échouée.";
const char* const TexteErreurInconnue = "Erreur inconnue. Programme interrompu.";
const char* const TexteCreationBase = "Création de la base de démonstration...";

QString TexteErreur(const QString& chMessage) {
  return QString::fromUtf8("Erreur.\n\rValeur retournée : ") + chMessage;
}

// Names are matched case-insensitively, so "LC_CTYPE=..." counts.
bool AUneLigneLcCtype(const QStringList& params) {
  for (const QString& l : params)
    if (l.startsWith(QLatin1String("lc_ctype="), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

QString CheminBaseDefaut() {
  return QDir(Emplacements::DossierDonnees()).filePath(QString::fromLatin1(NomBaseDefaut));
}

QStringList ParametresConnexion(const QString& chParametres) {
  QString chUtilisateur = QString::fromLatin1(UtilisateurDefaut);
  QString chMotDePasse = QString::fromLatin1(MotDePasseDefaut);
  // Each part is split at its first '='. Parts without '=' or with an empty value are skipped,
  // names other than user_name and password are dropped, and a later part overrides an earlier
  // one. Example: " USER_NAME =bob|password=" sets the user to bob and keeps the default password.
  for (const QString& chPartie : chParametres.split(QLatin1Char('|'))) {
    const int egal = chPartie.indexOf(QLatin1Char('='));
    if (egal < 0) continue;
    const QString chNom = chPartie.left(egal).trimmed().toLower();
    // A password may begin or end with a space: only the name is trimmed.
    const QString chValeur = chPartie.mid(egal + 1);
    if (chValeur.isEmpty()) continue;
    if (chNom == QLatin1String("user_name")) chUtilisateur = chValeur;
    else if (chNom == QLatin1String("password")) chMotDePasse = chValeur;
  }
  // The three lines always come in this order, and the character set is always JeuCaracteres,
  // whatever the setting holds.
  return {QStringLiteral("user_name=") + chUtilisateur,
          QStringLiteral("lc_ctype=") + QString::fromLatin1(JeuCaracteres),
          QStringLiteral("password=") + chMotDePasse};
}

QString MessageRefusServeur(const EErreurBase& e) {
  // Example: 335544344 is 0x14000018, whose low byte 24 selects crBaseIncorrecte. A low byte that
  // matches no case falls through to the generic message with the full text and codes.
  switch (e.CodeErreur() & 0xFF) {
    case crBaseIncorrecte:
      return QString::fromUtf8("Erreur : la base spécifiée semble incorrecte.");
    case crLoginRefuse:
      return QString::fromUtf8(
          "Erreur : utilisateur/mot de passe incorrect.\n\rRemarque : vous devez respecter les "
          "minuscules/majuscules pour le mot de passe.");
    case crBaseReseau:
      return QString::fromUtf8("Erreur : la base réseau spécifiée semble incorrecte.");
    case crEngineArrete:
      return QString::fromUtf8("Erreur : interbase non démarré.");
    default:
      return QString::fromUtf8("Erreur de connexion.\n\rValeur retournée : %1\n\r(sql=%2, erreur=%3).")
          .arg(e.Message())
          .arg(e.SqlCode())
          .arg(e.CodeErreur());
  }
}

QString MessageRefusConnexion(const QString& chBase, const EErreurBase& e) {
  // A message about the file itself comes first; the server's code is used only when that message
  // is empty.
  const QString chFichier = RefusOuverture::MessageFichierInaccessible(chBase, e);
  return chFichier.isEmpty() ? MessageRefusServeur(e) : chFichier;
}

}  // namespace ConnexionBase

using namespace ConnexionBase;

QString AliasBase(const QString& chDefaut) {
  // A stored alias is returned untrimmed. One that is empty or only spaces is replaced by the
  // default, which is also written back so the next start reads it.
  const QString chAlias = Reglages().LitTexte(QString(), QString::fromLatin1(ReglageAlias), QString());
  if (!chAlias.trimmed().isEmpty()) return chAlias;
  Reglages().EcritTexte(QString(), QString::fromLatin1(ReglageAlias), chDefaut);
  return chDefaut;
}

bool PrepareBase(TConnexion& base, const QString& chDefaut, const QString& chRole) {
  // Any exception while filling the connection ends in a beep and false; no message is shown.
  try {
    base.Close();
    base.SetDatabaseName(AliasBase(chDefaut));
    const QString chParametres = Reglages().LitTexte(
        QString(), QString::fromLatin1(ReglageParametres), QString::fromLatin1(ParametresDefaut));
    base.SetParams(ParametresConnexion(chParametres));
    // The role is set only when one is given.
    if (!chRole.isEmpty()) base.SetParam(QStringLiteral("sql_role_name"), chRole);
    return true;
  } catch (...) {
    Bip();
    return false;
  }
}

bool AssureBaseDefaut(TConnexion& base, const QString& chDefaut, IEcranDemarrage* xSplash) {
  const QString chChemin = base.DatabaseName();
  // Only the default base is created on demand; any other path counts as success here and is left
  // to the connection attempt. Paths are compared after cleanPath, so "a/./b" matches "a/b".
  if (QDir::cleanPath(chChemin) != QDir::cleanPath(chDefaut)) return true;
  try {
    // The status line appears only while the file is absent.
    if (xSplash && !QFileInfo::exists(chChemin)) xSplash->Statut(QString::fromUtf8(TexteCreationBase));
    CreationBase::CreerSiAbsente(chChemin, base.Params(), true);
    return true;
  } catch (const EErreur& e) {
    MsgErreur(TexteErreur(e.Message()));
    return false;
  }
}

bool ConnecteBase(TConnexion& base, IEcranDemarrage* xSplash, bool bReessayer,
                  const TSurConnexion& surConnexion) {
  // Without bReessayer there is one attempt; with it, NbTentatives.
  const int iMax = bReessayer ? NbTentatives : 1;
  for (int iTentative = 1; iTentative <= iMax; ++iTentative) {
    if (xSplash) xSplash->Statut(QString::fromUtf8(TexteTentative));
    try {
      base.Close();
      // An lc_ctype already among the parameters is kept; only a missing one is added.
      if (!AUneLigneLcCtype(base.Params()))
        base.SetParam(QStringLiteral("lc_ctype"), QString::fromLatin1(JeuCaracteres));
      base.SetLoginPrompt(false);
      base.Open();
      if (surConnexion)
        surConnexion(base.Param(QStringLiteral("user_name")), base.Param(QStringLiteral("password")));
      if (xSplash) xSplash->Statut(QString::fromUtf8(TexteConnexionOk));
      return true;
    } catch (const EErreurBase& e) {
      base.Close();  // a failed callback must not leave a half-accepted connection behind
      // The server may answer differently once the user has fixed what the message says
      // (started the server, restored the file): try again.
      MsgErreur(MessageRefusConnexion(base.DatabaseName(), e));
    } catch (const EErreur& e) {
      // Any other known error ends the attempts at once.
      base.Close();
      MsgErreur(TexteErreur(e.Message()));
      return false;
    } catch (...) {
      base.Close();
      if (xSplash) xSplash->Statut(QString::fromUtf8(TexteConnexionEchouee));
      MsgErreur(QString::fromUtf8(TexteErreurInconnue));
      return false;
    }
  }
  // Reached only when every attempt was refused by the server.
  return false;
}
