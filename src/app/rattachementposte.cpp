/*
 * Joins this workstation to a shop database at start-up. RattachementDemarrage takes the request
 * from the --base and --utilisateur switches or, without them, from the stored settings, then gets
 * a password through the supplied callback. RattachePoste tries a connection before it writes the
 * alias and the connection parameters. A stored request whose alias, user and own password are
 * already saved is skipped. Each failure is shown with MsgErreur and returns false; no request
 * returns true.
 */
#include "app/rattachementposte.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "app/lignecommande.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "data/connexionbase.h"
#include "data/reglages.h"
#include "fb/connexion.h"

namespace {

const char* const TexteConnexionAnnulee = "Connexion annulée.";
// "Parametres" separates its names with "|": a password holding one would be read back cut.
const QChar SeparateurParametres = QLatin1Char('|');

// A text of the base key, read without being created: an empty "Base" written into every
// store would keep a later default-settings file that only adds values from giving one.
QString LitSansCreer(const char* chNom) {
  // Any read error gives an empty text, which the callers treat as no request.
  try {
    const std::optional<TValeurRegistre> valeur = Reglages().Registre().LitValeur(
        TReglages::CleStore(Reglages().CheminBase()), QString::fromLatin1(chNom));
    return valeur && valeur->Type == TValeurRegistre::vtTexte ? valeur->Texte : QString();
  } catch (const EErreur&) {
    return {};  // a store that cannot be read asks nothing
  }
}

QString ParametresRattachement(const QString& chUtilisateur, const QString& chMotDePasse) {
  // User "U" with password "p" gives "user_name=U|password=p".
  return QStringLiteral("user_name=") + chUtilisateur + SeparateurParametres + QStringLiteral("password=") +
         chMotDePasse;
}

// Whether "Alias" and "Parametres" already name this database, this user and a password of
// their own (not the built-in one that an empty password stands for).
bool DejaRattache(const TDemandeRattachement& demande) {
  using namespace ConnexionBase;
  if (LitSansCreer(ReglageAlias).trimmed() != demande.Base) return false;
  const QStringList params = ParametresConnexion(LitSansCreer(ReglageParametres));
  // Database user names are not case-sensitive.
  return params.contains(QStringLiteral("user_name=") + demande.Utilisateur, Qt::CaseInsensitive) &&
         !params.contains(QStringLiteral("password=") + QString::fromLatin1(MotDePasseDefaut));
}

}  // namespace

std::optional<TDemandeRattachement> DemandeRattachement(const QStringList& parametres) {
  const bool bBase = ParametrePresent(parametres, Switch::Base);
  const bool bUtilisateur = ParametrePresent(parametres, Switch::Utilisateur);
  // Either switch alone selects the command line, so both must carry values. In "--base
  // --utilisateur U" the base value read is "--utilisateur", which is refused.
  if (bBase || bUtilisateur) {
    TDemandeRattachement demande{ValeurParametre(parametres, Switch::Base).trimmed(),
                                 ValeurParametre(parametres, Switch::Utilisateur).trimmed()};
    if (demande.Base.isEmpty() || demande.Base.startsWith(QLatin1String("--")) || demande.Utilisateur.isEmpty() ||
        demande.Utilisateur.startsWith(QLatin1String("--")))
      throw EErreur(QStringLiteral("%1 et %2 vont ensemble : %1 hôte:chemin %2 utilisateur.")
                        .arg(Switch::Base, Switch::Utilisateur));
    return demande;
  }
  // Without switches, the stored values are used. An empty base or user, or a workstation already
  // joined, means nothing to do.
  TDemandeRattachement demande{LitSansCreer(Rattachement::ReglageBase).trimmed(),
                               LitSansCreer(Rattachement::ReglageUtilisateur).trimmed()};
  if (demande.Base.isEmpty() || demande.Utilisateur.isEmpty() || DejaRattache(demande)) return std::nullopt;
  return demande;
}

std::optional<QString> DemandeMotDePasseParDefaut(const TDemandeRattachement& demande) {
  // When the variable is set, its value is taken and no dialog is shown.
  if (qEnvironmentVariableIsSet(Rattachement::VariableMotDePasse))
    return qEnvironmentVariable(Rattachement::VariableMotDePasse);
  bool bOk = false;
  const QString chMotDePasse = QInputDialog::getText(
      nullptr, QGuiApplication::applicationDisplayName(),
      QStringLiteral("Mot de passe de l'utilisateur %1\npour la base %2 :").arg(demande.Utilisateur, demande.Base),
      QLineEdit::Password, QString(), &bOk);
  // A cancel gives no password; an accepted empty field gives an empty one.
  if (!bOk) return std::nullopt;
  return chMotDePasse;
}

bool RattachePoste(const TDemandeRattachement& demande, const QString& chMotDePasse, IEcranDemarrage* xSplash) {
  using namespace ConnexionBase;
  // Refused before any connection attempt, since the separator would split the stored parameters.
  if (chMotDePasse.contains(SeparateurParametres)) {
    MsgErreur(QStringLiteral("Le mot de passe de l'utilisateur %1 ne peut pas contenir « %2 ».")
                  .arg(demande.Utilisateur, SeparateurParametres));
    return false;
  }
  const QString chParametres = ParametresRattachement(demande.Utilisateur, chMotDePasse);
  {
    // The trial connection lives in its own scope, so it is closed and destroyed before the
    // settings change.
    TConnexion essai;
    essai.SetDatabaseName(demande.Base);
    essai.SetParams(ParametresConnexion(chParametres));
    if (!ConnecteBase(essai, xSplash, false)) return false;
    essai.Close();
  }
  // The settings are written only after the trial connection succeeded.
  Reglages().EcritTexte(QString(), QString::fromLatin1(ReglageAlias), demande.Base);
  Reglages().EcritTexte(QString(), QString::fromLatin1(ReglageParametres), chParametres);
  return true;
}

bool RattachementDemarrage(const QStringList& parametres, const TDemandeMotDePasse& demandeMotDePasse,
                           IEcranDemarrage* xSplash) {
  std::optional<TDemandeRattachement> demande;
  try {
    demande = DemandeRattachement(parametres);
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
    return false;
  }
  // Nothing to join: start-up goes on.
  if (!demande) return true;
  const std::optional<QString> motDePasse = demandeMotDePasse(*demande);
  if (!motDePasse) {
    MsgErreur(QString::fromUtf8(TexteConnexionAnnulee));
    return false;
  }
  return RattachePoste(*demande, *motDePasse, xSplash);
}
