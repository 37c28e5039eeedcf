// The data module on a real embedded database: first start-up, the refusals at connection,
// the planning-station protocol between two workstations (two modules of one process on one
// file), the events handed to the windows and the module's own reactions.

#include "dm5test.h"

#include <atomic>
#include <thread>

#include "fb/ecouteurevenements.h"
#include "fb/erreurbase.h"
#include "fb/procedurestockee.h"

#include <QDirIterator>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

const QString TexteBaseIncorrecte = QString::fromUtf8("Erreur : la base spécifiée semble incorrecte.");
const QString TexteBaseReseau = QString::fromUtf8("Erreur : la base réseau spécifiée semble incorrecte.");

// The files under a folder, the settings store's own apart.
QStringList Fichiers(const QString& chDossier) {
  QStringList l;
  QDirIterator it(chDossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    if (!f.contains(QLatin1String("/config/"))) l << f;
  }
  l.sort();
  return l;
}

class Dm5 : public Dm5Test {};

TEST_F(Dm5, FirstStartWithoutSettingsCreatesTheDemoDatabaseNextToTheProgramAndWritesAlias) {
  const QString defaut = Chemin("programme/Dorvanel.gdb");
  TSplashEnregistre splash;
  TCrochets crochets;
  {
    Tdm5 dm;
    crochets.Brancher(dm);
    dm.SetCheminBaseDefaut(defaut);
    dm.SetNomPoste("POSTE-A");
    dm.dm5Create(&splash);
    ASSERT_TRUE(dm.EstConnecte()) << FReponses.Textes().join(" | ").toStdString();
    EXPECT_EQ(dm.DBOrdo->DatabaseName(), defaut);
    EXPECT_GT(Valeur(*dm.DBOrdo, "SELECT COUNT(*) FROM SP_POSTE").toInt(), 0);
    EXPECT_GT(Valeur(*dm.DBOrdo, "SELECT COUNT(*) FROM SP_OF").toInt(), 0);
    EXPECT_FALSE(dm.PlanifEnCours());
    EXPECT_FALSE(dm.IBTransaction1->InTransaction());
    EXPECT_FALSE(dm.IBTransPlanif->InTransaction());
  }
  EXPECT_TRUE(QFileInfo::exists(defaut));
  EXPECT_EQ(Reglages().LitTexte(QString(), "Alias", "?"), defaut);
  EXPECT_EQ(Reglages().LitTexte(QString(), "Parametres", "?"), QString("user_name=|password="));
  EXPECT_EQ(splash.Journal, QStringList({
                                QString::fromUtf8("Etape:Connection base de données ..."),
                                QString::fromUtf8("Statut:Création de la base de démonstration..."),
                                "Statut:Tentative de connexion...", "Statut:Connexion OK", "RelanceChrono",
                                "Avance:4", "Statut:Connection OK", "AfficheVersion"}));
  EXPECT_TRUE(FReponses.Textes().isEmpty());
  EXPECT_EQ(crochets.Couleurs, 1);
  // Asked at creation; at the end the windows may be gone and are not told.
  EXPECT_EQ(crochets.MajPoste, 1);

  // The next start-up opens the same file and creates nothing.
  TSplashEnregistre splash2;
  Tdm5 dm;
  dm.SetCheminBaseDefaut(defaut);
  dm.dm5Create(&splash2);
  EXPECT_TRUE(dm.EstConnecte());
  EXPECT_FALSE(splash2.Journal.join('|').contains(QString::fromUtf8("Création")));
  EXPECT_EQ(Fichiers(Chemin("programme")), QStringList({defaut}));
}

// Each bad input ends with its exact message, as many times as attempts were made, nothing
// connected and no file made or changed.
TEST_F(Dm5, EveryBadInputGivesItsMessageAndLeavesNothingConnectedNorWritten) {
  const QString erreurPrefixe = QString::fromUtf8("Erreur.\n\rValeur retournée : ");
  struct Cas {
    const char* nom;
    QString alias;
    QString defaut;
    QByteArray contenuDefaut;  // written at the default path first, when not empty
    bool dossierEstUnFichier;
    QStringList messages;      // exact
    QString debut, contient;   // or: one message with this start and this part
  };
  const QString absent = Chemin("ailleurs/absent.gdb");
  const QString texte = Chemin("programme/Dorvanel.gdb");
  const QString sousFichier = Chemin("bloque/Dorvanel.gdb");
  const QList<Cas> cas{
      {"Alias pointing at a missing file", absent, Chemin("programme/Dorvanel.gdb"), {}, false,
       {TexteBaseIncorrecte, TexteBaseIncorrecte, TexteBaseIncorrecte}, {}, {}},
      {"Alias on a server that is not running", "127.0.0.1/1:/nulle/part.gdb", Chemin("programme/Dorvanel.gdb"),
       {}, false, {TexteBaseReseau, TexteBaseReseau, TexteBaseReseau}, {}, {}},
      {"default file that is not a database", {}, texte, "ceci n'est pas une base\n", false, {},
       erreurPrefixe + "Le fichier " + texte, QString::fromUtf8("n'est pas une base de planification complète")},
      {"default folder that cannot be made", {}, sousFichier, {}, true, {},
       erreurPrefixe + "Erreur dans CreerBase : ", QString::fromUtf8("Impossible de créer le dossier")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FReponses.Effacer();
    Reglages().EcritTexte(QString(), "Alias", c.alias);
    if (!c.contenuDefaut.isEmpty()) {
      QDir().mkpath(Chemin("programme"));
      EcritFichier("programme/Dorvanel.gdb", c.contenuDefaut);
    }
    if (c.dossierEstUnFichier) EcritFichier("bloque", "un fichier, pas un dossier");
    const QStringList avant = Fichiers(FDossier.path());
    const QByteArray contenuAvant = [&] {
      QFile f(c.defaut);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    TSplashEnregistre splash;
    TCrochets crochets;
    Tdm5 dm;
    crochets.Brancher(dm);
    dm.SetCheminBaseDefaut(c.defaut);
    dm.dm5Create(&splash);

    EXPECT_FALSE(dm.EstConnecte());
    EXPECT_FALSE(dm.DBOrdo->Connected());
    if (!c.messages.isEmpty()) {
      EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Erreur), c.messages);
    } else {
      ASSERT_EQ(FReponses.Textes().size(), 1) << FReponses.Textes().join(" | ").toStdString();
      EXPECT_TRUE(FReponses.Textes()[0].startsWith(c.debut)) << FReponses.Textes()[0].toStdString();
      EXPECT_TRUE(FReponses.Textes()[0].contains(c.contient)) << FReponses.Textes()[0].toStdString();
    }
    EXPECT_EQ(splash.Journal.count("Statut:Tentative de connexion..."), c.messages.size());
    EXPECT_FALSE(splash.Journal.contains("Statut:Connection OK"));
    EXPECT_EQ(crochets.MajPoste + crochets.Couleurs, 0);
    // Only the settings store may have changed.
    QStringList apres = Fichiers(FDossier.path());
    EXPECT_EQ(apres, avant);
    QFile f(c.defaut);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), contenuAvant);
    QFile::remove(c.defaut);
  }
}

// A local file held by another program or closed by the rights is told so at each attempt,
// not taken for "a database that seems wrong"; a server's refusal keeps its message.
TEST(Dm5Messages, AHeldOrForbiddenLocalFileIsToldSo) {
  using namespace CodesErreurBase;
  // A file that is there: a missing one is no matter of rights or of another program.
  QTemporaryDir dossier;
  const QString local = dossier.filePath(QStringLiteral("Dorvanel.gdb"));
  {
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\0'));
  }
  const QString serveur = QStringLiteral("atelier:/srv/plan/Dorvanel.gdb");
  const struct {
    QString base;
    QList<qint64> codes;
    QString debut;
  } cas[] = {
      {local, {ErreurES, DejaOuverte}, "La base de données " + local + " est ouverte par un autre programme"},
      {local, {ErreurES, OuvertureFichier}, "Vos droits ne permettent pas d'ouvrir la base de données " + local},
      {local, {DroitEcriture}, "Vos droits ne permettent pas d'ouvrir la base de données " + local},
      {local, {ErreurES}, TexteBaseIncorrecte},
      {dossier.filePath(QStringLiteral("absente.gdb")), {ErreurES, OuvertureFichier}, TexteBaseIncorrecte},
      {serveur, {ErreurES, DejaOuverte}, TexteBaseIncorrecte},
  };
  for (const auto& c : cas) {
    const EErreurBase e("refus", -902, c.codes.first(), c.codes);
    const QString message = ConnexionBase::MessageRefusConnexion(c.base, e);
    EXPECT_TRUE(message.startsWith(c.debut)) << message.toStdString();
    EXPECT_FALSE(message.contains("supprime", Qt::CaseInsensitive)) << message.toStdString();
  }
}

TEST(Dm5Messages, ServerRefusalsAreToldByTheLowByteOfTheirCode) {
  struct Cas {
    qint64 code;
    int sql;
    QString message;
  };
  const QList<Cas> cas{
      {CodesErreurBase::ErreurES, -902, TexteBaseIncorrecte},
      {CodesErreurBase::LoginRefuse, -902,
       QString::fromUtf8("Erreur : utilisateur/mot de passe incorrect.\n\rRemarque : vous devez respecter les "
                         "minuscules/majuscules pour le mot de passe.")},
      {CodesErreurBase::ErreurReseau, -902, TexteBaseReseau},
      {335544375, -904, QString::fromUtf8("Erreur : interbase non démarré.")},
      {335544323, -902,
       QString::fromUtf8("Erreur de connexion.\n\rValeur retournée : pas une base\n\r(sql=-902, erreur=335544323).")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ConnexionBase::MessageRefusServeur(EErreurBase("pas une base", c.sql, c.code)), c.message);
  }
}

// Non-empty user_name and password of "Parametres" replace the built-in ones.
TEST(Dm5Parametres, TheSettingReplacesOnlyWhatItGives) {
  struct Cas {
    QString parametres;
    QString utilisateur, motDePasse;
  };
  const QList<Cas> cas{
      {"", "SYSDBA", "zozudodez"},
      {"user_name=|password=", "SYSDBA", "zozudodez"},
      {"user_name=PLANIF|password=", "PLANIF", "zozudodez"},
      {"user_name=|password=S3cret", "SYSDBA", "S3cret"},
      {" PASSWORD = a b |user_name=x", "x", " a b "},
      {"role=ADMIN|n'importe quoi", "SYSDBA", "zozudodez"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.parametres.toStdString());
    EXPECT_EQ(ConnexionBase::ParametresConnexion(c.parametres),
              QStringList({"user_name=" + c.utilisateur, "lc_ctype=ISO8859_1", "password=" + c.motDePasse}));
  }
}

TEST_F(Dm5, PrepareBaseTakesTheAliasTheCredentialsAndTheRole) {
  Reglages().EcritTexte(QString(), "Alias", "serveur/3051:/bases/plan.gdb");
  Reglages().EcritTexte(QString(), "Parametres", "user_name=PLANIF|password=autre");
  TConnexion cnx;
  ASSERT_TRUE(PrepareBase(cnx, Chemin("Dorvanel.gdb"), "PLANIFICATEUR"));
  EXPECT_EQ(cnx.DatabaseName(), QString("serveur/3051:/bases/plan.gdb"));
  EXPECT_EQ(cnx.Param("user_name"), QString("PLANIF"));
  EXPECT_EQ(cnx.Param("password"), QString("autre"));
  EXPECT_EQ(cnx.Param("lc_ctype"), QString("ISO8859_1"));
  EXPECT_EQ(cnx.Param("sql_role_name"), QString("PLANIFICATEUR"));
}

TEST_F(Dm5, OneWorkstationAtATimeHoldsThePlanningRight) {
  const QString base = CopieBase();
  TCrochets ca, cb;
  auto a = Connecte(base, "POSTE-A");
  auto b = Connecte(base, "POSTE-B");
  ca.Brancher(*a);
  cb.Brancher(*b);

  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_TRUE(a->PlanifEnCours());
  EXPECT_EQ(a->PostePlanificateur(), QString("POSTE-A"));
  // Taking twice is harmless.
  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, true));

  EXPECT_FALSE(b->GestionPostePlanif(true, Tdm5::mppDemander, false));
  EXPECT_TRUE(FReponses.Textes().isEmpty());
  EXPECT_FALSE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList({QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (POSTE-A)")}));
  EXPECT_EQ(FReponses.NbBips(), 1);
  EXPECT_TRUE(b->PlanifEnCours());
  EXPECT_EQ(b->PostePlanificateur(), QString("POSTE-A"));
  EXPECT_EQ(cb.MajPoste, 2);

  // Given up by A, the right goes to B.
  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppLiberer, false));
  EXPECT_FALSE(a->PlanifEnCours());
  EXPECT_TRUE(a->PostePlanificateur().isEmpty());
  EXPECT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));

  // A module that ends holding the right gives it up: A may take it afterwards.
  b.reset();
  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes().size(), 1);
  EXPECT_FALSE(a->IBTransPlanif->InTransaction());
}

// Two instances of the program on one machine ("/multi"), each its own process, on the one
// embedded default database: both open it, they carry the same workstation name yet the
// right stays with one of them, and a save by either is reloaded by the other through the
// database events.
TEST_F(Dm5, TwoInstancesOfOneMachineShareTheDefaultDatabaseButNotTheRight) {
  const QString base = CopieBase(QStringLiteral("programme/Dorvanel.gdb"));
  TCrochets crochets;
  auto ici = Module(QString(), QSysInfo::machineHostName());
  ici->SetCheminBaseDefaut(base);
  crochets.Brancher(*ici);
  ici->dm5Create(nullptr);
  ASSERT_TRUE(ici->EstConnecte()) << FReponses.Textes().join(" | ").toStdString();
  ici->EnregistreEvenements();

  QProcess autre;
  autre.setProcessChannelMode(QProcess::SeparateChannels);
  autre.start(INSTANCE_DM5, {base, Chemin("autre.reg")});
  QStringList lignes;
  // The other instance's next line, while this one keeps hearing its events.
  auto reponse = [&](int ms = 20000) -> QString {
    AttendreQue([&] {
      while (autre.canReadLine()) lignes << QString::fromUtf8(autre.readLine()).trimmed();
      return !lignes.isEmpty() || autre.state() == QProcess::NotRunning;
    }, ms);
    return lignes.isEmpty() ? QStringLiteral("<rien : %1>").arg(QString::fromUtf8(autre.readAllStandardError()))
                            : lignes.takeFirst();
  };
  auto demander = [&](const char* commande) {
    autre.write(QByteArray(commande) + '\n');
    return reponse();
  };
  ASSERT_EQ(reponse(), QString("pret"));

  // The right is this instance's: the other may neither take it nor be told it may.
  EXPECT_TRUE(ici->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  EXPECT_EQ(demander("prendre"), QString("prendre:0"));
  EXPECT_EQ(demander("demander"), QString("demander:0 %1").arg(ici->NomPoste()));
  // Giving up what it does not hold frees nothing.
  EXPECT_EQ(demander("liberer"), QString("liberer:0"));
  EXPECT_TRUE(ici->GestionPostePlanif(true, Tdm5::mppDemander, false));

  // A save here: the other reloads, this one does not reload its own save.
  ici->SetHeureDerniereSauvegarde(DateHeure::Maintenant());
  Valeur(*ici->DBOrdo, "SELECT * FROM SP_POST_PLANNIFICATION");
  EXPECT_EQ(reponse(), QString("recharge"));
  EXPECT_EQ(crochets.Rechargements, 0);

  // The right changes hands; the other's save is reloaded here.
  EXPECT_TRUE(ici->GestionPostePlanif(true, Tdm5::mppLiberer, false));
  EXPECT_EQ(demander("prendre"), QString("prendre:1"));
  EXPECT_FALSE(ici->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  ici->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1);
  EXPECT_EQ(demander("sauver"), QString("sauver:ok"));
  EXPECT_TRUE(AttendreQue([&] { return crochets.Rechargements == 1; }, 10000));

  // The other ends holding the right: it is free again.
  autre.write("fin\n");
  ASSERT_TRUE(autre.waitForFinished(20000));
  EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
  EXPECT_TRUE(ici->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
}

TEST_F(Dm5, AWorkstationWithoutANameNeverGetsTheRight) {
  auto dm = Connecte(CopieBase(), QString());
  EXPECT_FALSE(dm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  EXPECT_FALSE(dm->GestionPostePlanif(true, Tdm5::mppDemander, false));
  EXPECT_TRUE(Valeur(*dm->DBOrdo, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").isNull());
}

TEST_F(Dm5, EachInstanceHasItsOwnIdentityShownAsHostAndUser) {
  struct TCas {
    const char* hote;
    const char* utilisateur;
    const char* identite;
    const char* affiche;
  };
  const TCas cas[] = {
      {"atelier", "martin", "atelier/martin#K3X9Q2", "atelier/martin"},
      {"atelier", "", "atelier#K3X9Q2", "atelier"},
      // The host and the user are cut to leave the token whole within 30 characters.
      {"serveur-de-terminaux-du-bureau", "dupont", "serveur-de-terminaux-du#K3X9Q2", "serveur-de-terminaux-du"},
      {"tse", "jean-christophe.de-la-fontaine", "tse/jean-christophe.de-#K3X9Q2", "tse/jean-christophe.de-"},
      // The separator cannot come from the names.
      {"poste#1", "a#b", "poste1/ab#K3X9Q2", "poste1/ab"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.hote);
    const QString identite = Tdm5::IdentitePoste(c.hote, c.utilisateur, "K3X9Q2");
    EXPECT_EQ(identite, QString(c.identite));
    EXPECT_LE(identite.size(), Tdm5::LongueurNomPoste);
    EXPECT_EQ(Tdm5::NomAffiche(identite), QString(c.affiche));
  }
  // A name given by the caller is shown whole.
  EXPECT_EQ(Tdm5::NomAffiche("POSTE-A"), QString("POSTE-A"));

  // Two instances of one user on one computer: the same name shown, never the same identity.
  Tdm5 a, b;
  EXPECT_NE(a.NomPoste(), b.NomPoste());
  EXPECT_EQ(Tdm5::NomAffiche(a.NomPoste()), Tdm5::NomAffiche(b.NomPoste()));
  EXPECT_TRUE(a.NomPoste().startsWith(QSysInfo::machineHostName().left(10)));
  EXPECT_LE(a.NomPoste().size(), Tdm5::LongueurNomPoste);
  a.SetNomPoste(QString(40, 'x'));
  EXPECT_EQ(a.NomPoste(), QString(30, 'x'));
}

// Two instances on one computer (two users of a terminal server, or /multi) race for the
// right: exactly one wins each round, and the other is told who plans, by host and user.
TEST_F(Dm5, TwoInstancesOfOneComputerRacingForTheRightNeverBothWin) {
  const QString base = CopieBase();
  Reglages().EcritTexte(QString(), QStringLiteral("Alias"), base);
  std::unique_ptr<Tdm5> instances[2];
  for (auto& dm : instances) {
    dm = std::make_unique<Tdm5>();
    dm->SetCheminBaseDefaut(Chemin(QStringLiteral("programme/Dorvanel.gdb")));
    dm->dm5Create(nullptr);
    ASSERT_TRUE(dm->EstConnecte()) << FReponses.Textes().join(" | ").toStdString();
  }
  Tdm5& a = *instances[0];
  Tdm5& b = *instances[1];

  ASSERT_TRUE(a.GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_FALSE(b.GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(FReponses.Textes(), QStringList({QString::fromUtf8("Impossible de planifier : un autre poste planifi déja (") +
                                              Tdm5::NomAffiche(a.NomPoste()) + ")"}));
  EXPECT_TRUE(b.AutrePostePlanifie());
  EXPECT_FALSE(a.AutrePostePlanifie());
  a.GestionPostePlanif(true, Tdm5::mppLiberer, false);

  // At the same instant, from two threads.
  for (int tour = 0; tour < 10; ++tour) {
    SCOPED_TRACE(tour);
    std::atomic<int> prets{0};
    bool gagne[2] = {false, false};
    std::vector<std::thread> fils;
    for (int i = 0; i < 2; ++i)
      fils.emplace_back([&, i] {
        ++prets;
        while (prets < 2) std::this_thread::yield();
        gagne[i] = instances[i]->GestionPostePlanif(true, Tdm5::mppPrendre, false);
      });
    for (auto& f : fils) f.join();
    EXPECT_NE(gagne[0], gagne[1]);
    const QString detenteur =
        Valeur(*a.DBOrdo, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").toString();
    EXPECT_EQ(detenteur, gagne[0] ? a.NomPoste() : b.NomPoste());
    for (int i = 0; i < 2; ++i)
      if (gagne[i]) instances[i]->GestionPostePlanif(true, Tdm5::mppLiberer, false);
  }
}

// A call made while the refusal message is shown (its message loop could run one) answers
// false and does nothing.
TEST_F(Dm5, ACallMadeWhileTheRefusalIsShownReturnsFalseAndCallsNothing) {
  const QString base = CopieBase();
  auto a = Connecte(base, "POSTE-A");
  auto b = Connecte(base, "POSTE-B");
  ASSERT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  TCrochets cb;
  cb.Brancher(*b);

  struct TReponseurReentrant : TReponseurScripte {
    std::function<void()> PendantLeMessage;
    void Attention(const QString& ch) override {
      TReponseurScripte::Attention(ch);
      if (PendantLeMessage) PendantLeMessage();
    }
  } reponseur;
  InstallerServiceMessages(&reponseur);
  int appelsInternes = 0;
  bool resultatInterne = true;
  int majAvant = -1;
  reponseur.PendantLeMessage = [&] {
    ++appelsInternes;
    majAvant = cb.MajPoste;
    resultatInterne = b->GestionPostePlanif(true, Tdm5::mppPrendre, true);
    EXPECT_EQ(cb.MajPoste, majAvant);
  };
  EXPECT_FALSE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  EXPECT_EQ(appelsInternes, 1);  // the inner call showed nothing
  EXPECT_FALSE(resultatInterne);
  EXPECT_EQ(reponseur.Textes().size(), 1);
  EXPECT_EQ(cb.MajPoste, 1);
  // The flag is down again afterwards.
  reponseur.PendantLeMessage = nullptr;
  EXPECT_TRUE(a->GestionPostePlanif(true, Tdm5::mppLiberer, false));
  EXPECT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  InstallerServiceMessages(&FReponses);
}

TEST_F(Dm5, AFailedCallClearsTheFlagAndPassesTheErrorOn) {
  auto dm = Connecte(CopieBase(), "POSTE-A");
  dm->SPGestionPostePlanif->SetStoredProcName("SP_GESTION_INCONNUE");
  EXPECT_THROW(dm->GestionPostePlanif(true, Tdm5::mppPrendre, false), EErreur);
  EXPECT_FALSE(dm->IBTransPlanif->InTransaction());
  dm->SPGestionPostePlanif->SetStoredProcName("SP_GESTION_POSTE_PLANIF");
  EXPECT_TRUE(dm->GestionPostePlanif(true, Tdm5::mppPrendre, false));
}

// "SP_PLANNIFICATION" reloads the plan unless this workstation saved it within the last 5
// seconds or holds unsaved changes.
TEST_F(Dm5, ThePlanIsReloadedOnlyWhenItWasNotSavedHereJustBeforeNorChangedHere) {
  struct Cas {
    double secondesDepuisSauvegarde;
    bool modifie;
    bool recharge;
  };
  const QList<Cas> cas{{3, false, false}, {4.5, false, false}, {5.5, false, true},
                       {6, false, true},  {600, false, true},  {600, true, false},
                       {3, true, false}};
  auto dm = Connecte(CopieBase(), "POSTE-A");
  TCrochets c;
  c.Brancher(*dm);
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << k.secondesDepuisSauvegarde << "s, modifie " << k.modifie);
    c.Rechargements = 0;
    c.Evenements.clear();
    c.bModifie = k.modifie;
    dm->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - k.secondesDepuisSauvegarde / 86400.0);
    dm->IBEventsEventAlert("SP_PLANNIFICATION");
    EXPECT_EQ(c.Evenements, QStringList({"SP_PLANNIFICATION"}));
    EXPECT_EQ(c.Rechargements, k.recharge ? 1 : 0);
  }
}

TEST_F(Dm5, EveryEventReachesTheWindowsFirstThenTheModuleActs) {
  auto dm = Connecte(CopieBase(), "POSTE-A");
  dm->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  TCrochets c;
  c.Brancher(*dm);

  dm->IBEventsEventAlert("SP_CLIENT");
  dm->IBEventsEventAlert("SP_PLANNIFICATION");
  dm->IBEventsEventAlert("SP_POSTE_PLANIFICATION");
  EXPECT_EQ(c.Journal, QStringList({"fiches:SP_CLIENT", "fiches:SP_PLANNIFICATION", "recharger",
                                    "fiches:SP_POSTE_PLANIFICATION", "majposte"}));

  // The backup closes the application, even with unsaved changes, once the handler returned.
  c.Journal.clear();
  c.bModifie = true;
  dm->IBEventsEventAlert("SP_SAUVEGARDE");
  EXPECT_EQ(c.Journal, QStringList({"fiches:SP_SAUVEGARDE"}));
  ASSERT_TRUE(AttendreQue([&] { return c.Fermetures == 1; }));
  EXPECT_EQ(c.Journal, QStringList({"fiches:SP_SAUVEGARDE", "fermer"}));
  EXPECT_TRUE(FReponses.Textes().isEmpty());
}

// Through the database: the right taken on one workstation is posted by the database, and
// the other one, listening, hands the event to its windows and asks who holds the right.
TEST_F(Dm5, TheOtherWorkstationHearsWhoTookTheRight) {
  const QString base = CopieBase();
  auto a = Connecte(base, "POSTE-A");
  auto b = Connecte(base, "POSTE-B");
  TCrochets ca;
  ca.Brancher(*a);
  a->EnregistreEvenements();
  a->EnregistreEvenements();  // once only
  EXPECT_TRUE(a->IBEvents->Registered());

  ASSERT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, true));
  ASSERT_TRUE(AttendreQue([&] { return ca.Evenements.contains("SP_POSTE_PLANIFICATION"); }, 10000));
  EXPECT_TRUE(a->PlanifEnCours());
  EXPECT_EQ(a->PostePlanificateur(), QString("POSTE-B"));

  // B saves a plan: A, which saved nothing lately, reloads; B, which saved a moment ago,
  // does not.
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  TCrochets cb;
  cb.Brancher(*b);
  b->EnregistreEvenements();
  b->SetHeureDerniereSauvegarde(DateHeure::Maintenant());
  EXPECT_EQ(Valeur(*b->DBOrdo, "SELECT IRESULT FROM SP_POST_PLANNIFICATION(0)").toInt(), 0);
  ASSERT_TRUE(AttendreQue([&] { return ca.Rechargements == 1 && cb.Evenements.contains("SP_PLANNIFICATION"); },
                          10000));
  AttendreQue([] { return false; }, 200);
  EXPECT_EQ(cb.Rechargements, 0);
  EXPECT_EQ(ca.Rechargements, 1);
}

// Events posted while the listener was cut off are lost: once it is back, the plan is
// reloaded as on "SP_PLANNIFICATION" (with the same rules) and the right asked again.
TEST_F(Dm5, AListenerBackAfterALossReloadsThePlan) {
  const QString base = CopieBase();
  auto a = Connecte(base, "POSTE-A");
  auto b = Connecte(base, "POSTE-B");
  ASSERT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, false));
  TCrochets c;
  c.Brancher(*a);
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  emit a->IBEvents->ConnexionRetablie();
  EXPECT_EQ(c.Rechargements, 1);
  EXPECT_EQ(c.MajPoste, 1);
  EXPECT_EQ(a->PostePlanificateur(), QString("POSTE-B"));

  c.bModifie = true;
  emit a->IBEvents->ConnexionRetablie();
  EXPECT_EQ(c.Rechargements, 1);
  EXPECT_TRUE(c.Evenements.isEmpty());
}

// With unsaved changes, a workstation back after a loss takes the right back when it is
// free; when another workstation took it meanwhile, the planner is told who.
TEST_F(Dm5, AfterALossUnsavedChangesTakeTheRightBackOrTellWhoTookIt) {
  const QString base = CopieBase();
  auto a = Connecte(base, "POSTE-A");
  auto b = Connecte(base, "POSTE-B");
  TCrochets c;
  c.Brancher(*a);
  c.bModifie = true;
  a->SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1.0);
  ASSERT_TRUE(b->GestionPostePlanif(true, Tdm5::mppPrendre, false));

  emit a->IBEvents->ConnexionRetablie();
  ASSERT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention).size(), 1);
  EXPECT_TRUE(FReponses.Textes()[0].contains("le poste POSTE-B a pris le droit de planifier"))
      << FReponses.Textes()[0].toStdString();
  EXPECT_TRUE(a->AutrePostePlanifie());
  EXPECT_EQ(c.Rechargements, 0);

  FReponses.Effacer();
  b->GestionPostePlanif(true, Tdm5::mppLiberer, false);
  emit a->IBEvents->ConnexionRetablie();
  EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join(" | ").toStdString();
  EXPECT_EQ(Valeur(*a->DBOrdo, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").toString(),
            QString("POSTE-A"));
  EXPECT_FALSE(b->GestionPostePlanif(true, Tdm5::mppPrendre, false));
}

TEST_F(Dm5, TheEndGivesUpTheRightCommitsAndDisconnectsWithoutCallingTheWindows) {
  const QString base = CopieBase();
  auto b = Connecte(base, "POSTE-B");
  {
    auto a = Connecte(base, "POSTE-A");
    TCrochets c;
    c.Brancher(*a);
    ASSERT_TRUE(a->GestionPostePlanif(true, Tdm5::mppPrendre, false));
    a->IBTransaction1->StartTransaction();
    a->EnregistreEvenements();
    const int maj = c.MajPoste;
    a->DataModuleDestroy();
    EXPECT_EQ(c.MajPoste, maj);
    EXPECT_FALSE(a->DBOrdo->Connected());
    EXPECT_FALSE(a->IBEvents->Registered());
    EXPECT_FALSE(a->EstConnecte());
  }
  EXPECT_TRUE(Valeur(*b->DBOrdo, "SELECT NOM_POSTE FROM SP_POSTE_PLANIFICATION WHERE ID = 1").isNull());
}

}  // namespace
