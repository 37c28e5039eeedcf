// A second instance of the program on the same machine, reduced to its data module: opens
// the default database given on the command line (no "Alias" in its own settings store),
// listens to the events, and obeys one command per line of its standard input:
//   prendre | demander | liberer   the planning right ("prendre:1", "demander:0 NAME"...)
//   sauver                         a plan save as the toolbar ends one ("sauver:ok")
//   fin                            ends, as the application does
// It prints "pret" once connected and "recharge" whenever the module asks for a reload.
//   instance_dm5 <default database> <settings store>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "base/datetime.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "fb/requete.h"
#include "fb/transaction.h"

namespace {

void Ecrire(const QString& ch) {
  std::printf("%s\n", ch.toUtf8().constData());
  std::fflush(stdout);
}

void Sauver(Tdm5& dm) {
  dm.SetHeureDerniereSauvegarde(DateHeure::Maintenant());
  TTransaction t;
  t.SetDefaultDatabase(dm.DBOrdo);
  TRequete q;
  q.SetDatabase(dm.DBOrdo);
  q.SetTransaction(&t);
  q.SetSQL(QStringLiteral("SELECT * FROM SP_POST_PLANNIFICATION"));
  q.Open();
  q.Close();
  t.Commit();
}

void Obeir(Tdm5& dm, const QString& chCommande) {
  if (chCommande == QLatin1String("prendre"))
    Ecrire(QStringLiteral("prendre:%1").arg(dm.GestionPostePlanif(true, Tdm5::mppPrendre, false)));
  else if (chCommande == QLatin1String("demander"))
    Ecrire(QStringLiteral("demander:%1 %2")
               .arg(dm.GestionPostePlanif(true, Tdm5::mppDemander, false))
               .arg(dm.PostePlanificateur()));
  else if (chCommande == QLatin1String("liberer"))
    Ecrire(QStringLiteral("liberer:%1").arg(dm.GestionPostePlanif(true, Tdm5::mppLiberer, false)));
  else if (chCommande == QLatin1String("sauver")) {
    Sauver(dm);
    Ecrire(QStringLiteral("sauver:ok"));
  } else if (chCommande == QLatin1String("fin"))
    QCoreApplication::quit();
  else
    Ecrire(QStringLiteral("inconnu:") + chCommande);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: instance_dm5 <default database> <settings store>\n");
    return 2;
  }
  // Every message box the module would show goes to the error output.
  class TMessagesSortie : public IServiceMessages {
   public:
    bool Confirmation(const QString& ch) override { return Afficher(ch), false; }
    bool ErreurOuiNon(const QString& ch) override { return Afficher(ch), false; }
    void Attention(const QString& ch) override { Afficher(ch); }
    void Erreur(const QString& ch) override { Afficher(ch); }
    void Bip() override {}
    static void Afficher(const QString& ch) { std::fprintf(stderr, "%s\n", ch.toUtf8().constData()); }
  } messages;
  InstallerServiceMessages(&messages);
  int iCode = 0;
  try {
    Reglages().ChangeFichier(args[2]);
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleDemo"), false);
    Tdm5 dm;
    dm.SetCheminBaseDefaut(args[1]);
    dm.OnRechargerPlanning = [] { Ecrire(QStringLiteral("recharge")); };
    dm.dm5Create(nullptr);
    if (!dm.EstConnecte()) throw EErreur(QStringLiteral("pas de connexion"));
    dm.EnregistreEvenements();
    // An instance started long ago: the start-up counts as a save of its own, whose event
    // it would not reload within the next seconds.
    dm.SetHeureDerniereSauvegarde(DateHeure::Maintenant() - 1);
    QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray tampon;
    QObject::connect(&entree, &QSocketNotifier::activated, [&] {
      char octets[256];
      const ssize_t n = ::read(STDIN_FILENO, octets, sizeof octets);
      if (n <= 0) {
        QCoreApplication::quit();  // the test is gone
        return;
      }
      tampon.append(octets, n);
      for (qsizetype i; (i = tampon.indexOf('\n')) >= 0;) {
        const QString commande = QString::fromUtf8(tampon.left(i)).trimmed();
        tampon.remove(0, i + 1);
        try {
          Obeir(dm, commande);
        } catch (const EErreur& e) {
          Ecrire(QStringLiteral("erreur:") + e.Message().simplified());
        }
      }
    });
    Ecrire(QStringLiteral("pret"));
    app.exec();
  } catch (const EErreur& e) {
    std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
    iCode = 1;
  }
  InstallerServiceMessages(nullptr);
  return iCode;
}
