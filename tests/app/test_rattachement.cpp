// A workstation joined to a server: which join the command line and the settings ask for,
// and the join itself against the loopback server of the CTest fixture: checked once, with
// the usual connection messages, and written only when it succeeded.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "../data/dm5test.h"
#include "../data/serveurtest.h"
#include "app/demarrage.h"
#include "app/lignecommande.h"
#include "app/rattachementposte.h"
#include "appli.h"
#include "base/erreur.h"

namespace {

// Key of the settings value that holds the database the workstation connects to; the tests compare
// it before and after a join.
const QString Alias = QStringLiteral("Alias");
const QString Parametres = QStringLiteral("Parametres");
// The whole text a refused login must report, compared as is, so any change of wording fails the
// wrong-password test.
const QString MessageLogin = QString::fromUtf8(
    "Erreur : utilisateur/mot de passe incorrect.\n\rRemarque : vous devez respecter les "
    "minuscules/majuscules pour le mot de passe.");

class Rattachement : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
  }
  // Reads from the settings' root section; "<absent>" as the default tells a missing value apart
  // from an empty one.
  static QString Lit(const QString& nom) { return Reglages().LitTexte(QString(), nom, QStringLiteral("<absent>")); }
  static void Ecrit(const QString& nom, const QString& valeur) { Reglages().EcritTexte(QString(), nom, valeur); }
  // Puts a program name first, as the first argument of a real command line, so the switches under
  // test start at the second entry.
  static QStringList Ligne(const QStringList& args) { return QStringList{QStringLiteral("vestrelle")} + args; }
};

TEST_F(Rattachement, LaLigneDeCommandeDonneLaBaseEtLUtilisateurEnsemble) {
  const auto demande = DemandeRattachement(
      Ligne({QStringLiteral("/multi"), QStringLiteral("--BASE"), QStringLiteral("serveur:/srv/v.fdb"),
             Switch::Utilisateur, QStringLiteral("VESTRELLE")}));
  ASSERT_TRUE(demande.has_value());
  EXPECT_EQ(demande->Base, QStringLiteral("serveur:/srv/v.fdb"));
  EXPECT_EQ(demande->Utilisateur, QStringLiteral("VESTRELLE"));

  // Each line lacks one half of the pair (base without user, user without base, or a switch with
  // no value), and each must throw rather than yield a partial request.
  const QList<QStringList> incompletes = {
      {Switch::Base, QStringLiteral("serveur:/srv/v.fdb")},
      {Switch::Utilisateur, QStringLiteral("VESTRELLE")},
      {Switch::Base, Switch::Utilisateur, QStringLiteral("VESTRELLE")},
      {Switch::Base, QStringLiteral("serveur:/srv/v.fdb"), Switch::Utilisateur},
  };
  for (const QStringList& args : incompletes)
    EXPECT_THROW(DemandeRattachement(Ligne(args)), EErreur) << args.join(' ').toStdString();
  // With neither switch on the line and no settings written, nothing is requested.
  EXPECT_FALSE(DemandeRattachement(Ligne({QStringLiteral("/multi")})).has_value());
}

// "Base" and "Utilisateur" ask for a join until Alias equals the base, the password is filled and
// the user matches; "vestrelle" against "VESTRELLE" still counts as joined, so the user is
// compared without case.
TEST_F(Rattachement, LesReglagesDemandentUnRattachementTantQuIlNestPasFait) {
  struct TCas {
    const char* Nom;
    QString Alias, Parametres;
    bool bDemande;
  };
  const QString base = QStringLiteral("serveur:/srv/v.fdb");
  const QList<TCas> cas = {
      {"another database", QStringLiteral("/home/p/Dorvanel.gdb"), QStringLiteral("user_name=VESTRELLE|password=x"), true},
      {"no password yet", base, QStringLiteral("user_name=VESTRELLE|password="), true},
      {"another user", base, QStringLiteral("user_name=AUTRE|password=x"), true},
      {"joined already", base, QStringLiteral("user_name=vestrelle|password=x"), false},
  };
  Ecrit(QStringLiteral("Base"), base);
  Ecrit(QStringLiteral("Utilisateur"), QStringLiteral("VESTRELLE"));
  for (const TCas& c : cas) {
    Ecrit(Alias, c.Alias);
    Ecrit(Parametres, c.Parametres);
    // No switches: the request can only come from the settings written above.
    const auto demande = DemandeRattachement(Ligne({}));
    EXPECT_EQ(demande.has_value(), c.bDemande) << c.Nom;
    if (demande) EXPECT_EQ(demande->Base, base) << c.Nom;
  }
}

TEST_F(Rattachement, SansReglagesRienNEstDemandeNiEcrit) {
  EXPECT_FALSE(DemandeRattachement(Ligne({})).has_value());
  // Read without being created: a default-settings file that only adds values can still give them.
  for (const char* nom : {"Base", "Utilisateur"})
    EXPECT_FALSE(Reglages().Registre().LitValeur(TReglages::CleStore(Reglages().CheminBase()), QString::fromLatin1(nom)))
        << nom;
}

// Creates a database on the loopback server for each test and deletes it afterwards.
class RattachementServeur : public Rattachement {
 protected:
  void SetUp() override {
    Rattachement::SetUp();
    ASSERT_NO_FATAL_FAILURE(FBase.Creer(QStringLiteral("rattachement"), false));
    // What the workstation used before: left as it is by every failed join.
    Ecrit(Alias, QStringLiteral("/home/p/Dorvanel.gdb"));
    Ecrit(Parametres, QStringLiteral("user_name=|password="));
  }
  void TearDown() override {
    FBase.Supprimer();
    Rattachement::TearDown();
  }

  // The password is the text after the last '=' of the database's parameters:
  // "user_name=SYSDBA|password=abc" gives "abc".
  QString MotDePasse() const { return FBase.ParametresReglage().section('=', -1); }

  // Joins as SYSDBA through the command-line switches; the lambda plays the password prompt, where
  // std::nullopt means the user declined.
  bool Rattache(const std::optional<QString>& motDePasse) {
    return RattachementDemarrage(Ligne({Switch::Base, FBase.Alias(), Switch::Utilisateur, QStringLiteral("SYSDBA")}),
                                 [&](const TDemandeRattachement&) { return motDePasse; }, &FSplash);
  }
  void AttendInchange() {
    EXPECT_EQ(Lit(Alias), QStringLiteral("/home/p/Dorvanel.gdb"));
    EXPECT_EQ(Lit(Parametres), QStringLiteral("user_name=|password="));
  }

  TBaseServeur FBase;
  TSplashEnregistre FSplash;
};

// A wrong password yields exactly one message, the login error, and the previous alias and
// parameters remain.
TEST_F(RattachementServeur, UnMauvaisMotDePasseEstDitUneFoisEtNeChangeRien) {
  EXPECT_FALSE(Rattache(QStringLiteral("faux")));
  EXPECT_EQ(FReponses.Textes(), QStringList{MessageLogin});
  AttendInchange();
}

TEST_F(RattachementServeur, UnRefusDeDonnerLeMotDePasseNeChangeRien) {
  EXPECT_FALSE(Rattache(std::nullopt));
  EXPECT_EQ(FReponses.Textes(), QStringList{QString::fromUtf8("Connexion annulée.")});
  AttendInchange();
}

// The parameters are stored as "user_name=...|password=...", so a password containing '|' could
// not be split back; it is refused, and the message quotes the character.
TEST_F(RattachementServeur, UnMotDePasseQueLesParametresNeRelisentPasEstRefuse) {
  EXPECT_FALSE(Rattache(QStringLiteral("a|b")));
  ASSERT_EQ(FReponses.Textes().size(), 1);
  EXPECT_TRUE(FReponses.Textes().first().contains(QStringLiteral("« | »")));
  AttendInchange();
}

// The password is right: no message at all, and Alias and Parameters name the server's database
// and SYSDBA.
TEST_F(RattachementServeur, ReussiIlEcritLaBaseEtLUtilisateurLisiblesDeLUtilisateurSeul) {
  ASSERT_TRUE(Rattache(MotDePasse())) << FReponses.Textes().join('|').toStdString();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
  EXPECT_EQ(Lit(Alias), FBase.Alias());
  EXPECT_EQ(Lit(Parametres), QStringLiteral("user_name=SYSDBA|password=") + MotDePasse());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(FFichier).constData(), &st), 0);
  // Only the owner may read and write the settings file, since it holds the password.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The same asked by the default settings is then done already.
  Ecrit(QStringLiteral("Base"), FBase.Alias());
  // Lowercase "sysdba" against the stored SYSDBA: the comparison ignores case, so no second join
  // is asked.
  Ecrit(QStringLiteral("Utilisateur"), QStringLiteral("sysdba"));
  EXPECT_FALSE(DemandeRattachement(Ligne({})).has_value());
}

// Two complete start-ups from a default-settings file that names the base and user; only the first
// should prompt.
TEST_F(RattachementServeur, LeFichierDeReglagesParDefautRattacheLePosteAuPremierDemarrage) {
  // What an administrator copies beside the executable of every workstation: no password.
  const QString dossier = Chemin(QStringLiteral("programme"));
  ASSERT_TRUE(QDir().mkpath(dossier));
  EcritFichier(QStringLiteral("programme/Vestrelle-init.reg"),
               QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Vurt\\VestrelleDemo]\r\n"
                              "\"Base\"=\"%1\"\r\n\"Utilisateur\"=\"SYSDBA\"\r\n")
                   .arg(FBase.Alias())
                   .toUtf8());
  // Counts password prompts across both start-ups; it must stay at 1.
  int iDemandes = 0;
  const auto demarre = [&] {
    QStringList journal;
    TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
    demarrage.DossierProgramme = dossier;
    demarrage.CheminBaseDefaut = Chemin(QStringLiteral("programme/Dorvanel.gdb"));
    demarrage.DemandeMotDePasse = [&](const TDemandeRattachement& demande) -> std::optional<QString> {
      ++iDemandes;
      EXPECT_EQ(demande.Base, FBase.Alias());
      EXPECT_EQ(demande.Utilisateur, QStringLiteral("SYSDBA"));
      return MotDePasse();
    };
    demarrage.OnJournal = [&](const QString& ch) { journal << ch; };
    // Returns at once instead of running an event loop, so Executer comes back and its result can
    // be checked.
    demarrage.BoucleMessages = [] { return 0; };
    EXPECT_EQ(demarrage.Executer(), csNormal) << FReponses.Textes().join('|').toStdString();
    // The data module connected to the server: the windows after it were made.
    EXPECT_TRUE(journal.contains(QStringLiteral("boucle"))) << journal.join('|').toStdString();
  };
  demarre();
  EXPECT_EQ(iDemandes, 1);
  EXPECT_EQ(Lit(Alias), FBase.Alias());
  EXPECT_EQ(Lit(Parametres), QStringLiteral("user_name=SYSDBA|password=") + MotDePasse());
  // Joined to the server, the start-up never creates the local default database at the path given
  // above.
  EXPECT_FALSE(QFileInfo::exists(Chemin(QStringLiteral("programme/Dorvanel.gdb"))));
  // Joined: the next start-up, which imports the same file again, asks nothing.
  demarre();
  // The second start-up imports the same file but finds the join done, so it neither prompts nor
  // reports anything.
  EXPECT_EQ(iDemandes, 1);
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
}

}  // namespace
