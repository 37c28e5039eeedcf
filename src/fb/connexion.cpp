/*
 * Holds one attachment to a database and builds the means of reaching it. The connection
 * parameters are "name=value" lines; ConstruireDpb turns them into a database parameter block, and
 * TAcces carries the name, block and mode so that Attacher can open or create the database through
 * the dispatcher. Open and CreateDatabase store the attachment they get. Detacher first emits
 * AvantDeconnexion, tells each client and abandons each transaction, then detaches or drops
 * through HorsInterface. The destructor closes the connection and leaves its transactions without
 * one.
 */
#include "fb/connexion.h"

#include "fb/fbinterne_p.h"
#include "fb/surveillanceserveur_p.h"
#include "fb/transaction.h"

using namespace Firebird;
using namespace fbi;

TConnexion::TConnexion(QObject* parent) : QObject(parent) {}

TConnexion::~TConnexion() {
  Close();
  // Transactions that outlive the connection are left pointing at no connection.
  for (TTransaction* t : FTransactions) t->FConnexion = nullptr;
}

void TConnexion::SetDatabaseName(const QString& chNom) {
  if (chNom == FNomBase) return;
  // Setting the same name while open is allowed; only a change is refused.
  if (Connected()) throw EErreur(QStringLiteral("Impossible de changer de base : la connexion est ouverte."));
  FNomBase = chNom;
}

QString TConnexion::Param(const QString& chNom) const {
  // Names match in any case, with the blanks around the line ignored, and the first matching line
  // wins.
  const QString cle = chNom.toLower() + '=';
  for (const QString& l : FParams)
    if (l.trimmed().toLower().startsWith(cle)) return l.trimmed().mid(cle.size());
  return {};
}

void TConnexion::SetParam(const QString& chNom, const QString& chValeur) {
  const QString cle = chNom.toLower() + '=';
  for (QString& l : FParams)
    if (l.trimmed().toLower().startsWith(cle)) {
      // An existing line is replaced where it stands; a new name is appended at the end.
      l = chNom + '=' + chValeur;
      return;
    }
  FParams << chNom + '=' + chValeur;
}

bool TConnexion::TexteUtf8() const {
  const QString cs = Param(QStringLiteral("lc_ctype")).toUpper();
  // Only UTF8 or UTF-8 in lc_ctype, in any case, means UTF-8 text. Without lc_ctype, ConstruireDpb
  // uses ISO8859_1.
  return cs == QLatin1String("UTF8") || cs == QLatin1String("UTF-8");
}

namespace {
constexpr int TaillePageCreation = 8192;
const char* const JeuParDefaut = "ISO8859_1";
}  // namespace

QByteArray TConnexion::ConstruireDpb(TModeAttache mode) const {
  const bool bCreation = mode == TModeAttache::Creer;
  Statut st;
  IXpbBuilder* dpb = Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  QByteArray res;
  try {
    // The builder is disposed whether the block is built or the build throws.
    Appel("Attach", [&] {
      bool bCharset = false;
      for (const QString& ligne : FParams) {
        const QString l = ligne.trimmed();
        if (l.isEmpty()) continue;
        const int eg = l.indexOf('=');
        const QString nom = (eg < 0 ? l : l.left(eg)).trimmed().toLower();
        // Names are compared in lower case, and a line with no '=' has an empty value.
        const QByteArray val = (eg < 0 ? QString() : l.mid(eg + 1)).toUtf8();
        if (nom == QLatin1String("user_name")) dpb->insertString(&st, isc_dpb_user_name, val.constData());
        else if (nom == QLatin1String("password")) dpb->insertString(&st, isc_dpb_password, val.constData());
        else if (nom == QLatin1String("lc_ctype")) {
          dpb->insertString(&st, isc_dpb_lc_ctype, val.constData());
          // When creating, the connection charset also becomes the new database's charset.
          if (bCreation) dpb->insertString(&st, isc_dpb_set_db_charset, val.constData());
          bCharset = true;
        } else if (nom == QLatin1String("sql_role_name")) {
          // An empty role is left out of the block.
          if (!val.isEmpty()) dpb->insertString(&st, isc_dpb_sql_role_name, val.constData());
        } else if (nom == QLatin1String("sql_dialect")) {
          dpb->insertInt(&st, isc_dpb_sql_dialect, val.toInt());
        } else {
          // An unknown name stops the build instead of being ignored, so a mistyped parameter is
          // reported.
          throw EErreur(QStringLiteral("Paramètre de connexion inconnu : %1").arg(l));
        }
      }
      // Without lc_ctype, ISO8859_1 is used, and also set on the new database when creating.
      if (!bCharset) {
        dpb->insertString(&st, isc_dpb_lc_ctype, JeuParDefaut);
        if (bCreation) dpb->insertString(&st, isc_dpb_set_db_charset, JeuParDefaut);
      }
      // A server that accepts the connection and then never answers (stopped, frozen)
      // would hold the attach for ever.
      dpb->insertInt(&st, isc_dpb_connect_timeout, TConnexion::DelaiConnexionSecondes);
      // A new database is given 8192-byte pages and the dialect DialecteSql.
      if (bCreation) {
        dpb->insertInt(&st, isc_dpb_page_size, TaillePageCreation);
        dpb->insertInt(&st, isc_dpb_sql_dialect, DialecteSql);
      }
      res = QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                       static_cast<qsizetype>(dpb->getBufferLength(&st)));
    });
  } catch (...) {
    dpb->dispose();
    throw;
  }
  dpb->dispose();
  return res;
}

TConnexion::TAcces TConnexion::Acces(TModeAttache mode) const {
  return {FNomBase, ConstruireDpb(mode), mode};
}

IAttachment* TConnexion::TAcces::Attacher() const {
  const bool bCreation = mode == TModeAttache::Creer;
  const QByteArray nom = chBase.toUtf8();
  // A name that goes through a server marks a server as in play before the attach, so this call
  // and later calls of the interface thread are handed to the calls' thread.
  if (BaseDistante(chBase)) ServeurEnJeu();
  return Appel(bCreation ? "CreateDatabase" : "Attach", [&] {
    Statut st;
    IProvider* prov = Maitre()->getDispatcher();
    IAttachment* att = nullptr;
    try {
      const auto* p = reinterpret_cast<const unsigned char*>(dpb.constData());
      const unsigned n = LongueurClient(dpb.size(), "paramètres de connexion");
      att = bCreation ? prov->createDatabase(&st, nom.constData(), n, p)
                      : prov->attachDatabase(&st, nom.constData(), n, p);
    } catch (...) {
      // The provider is released whether the attach succeeds or throws. The attachment is
      // registered only when the attach succeeds.
      prov->release();
      throw;
    }
    prov->release();
    InscrireAttachement(att, chBase, dpb);
    return att;
  });
}

void TConnexion::Open() {
  // Opening an open connection does nothing, and a blank name is refused before any server call.
  if (Connected()) return;
  if (FNomBase.trimmed().isEmpty()) throw EErreur(QStringLiteral("Aucune base de données indiquée."));
  FAttachement = Acces(TModeAttache::Ouvrir).Attacher();
}

void TConnexion::Ping() {
  if (!Connected()) throw EErreur(QStringLiteral("La connexion n'est pas ouverte."));
  Appel("Ping", [&] {
    Statut st;
    FAttachement->ping(&st);
  });
}

void TConnexion::CreateDatabase() {
  if (Connected()) throw EErreur(QStringLiteral("La connexion est déjà ouverte."));
  FAttachement = Acces(TModeAttache::Creer).Attacher();
}

void TConnexion::Detacher(bool bDrop) {
  if (!FAttachement) return;
  emit AvantDeconnexion();
  // Clients are walked on a copy because their closing may change FClients.
  const QList<TClientConnexion*> clients = FClients;
  for (TClientConnexion* c : clients) c->FermetureConnexion();
  for (TTransaction* t : FTransactions) t->Abandonner();
  IAttachment* att = FAttachement;
  // The attachment is cleared and unregistered before the server call, so FAttachement is null
  // even when detaching fails.
  FAttachement = nullptr;
  RetirerAttachement(att);
  HorsInterface(bDrop ? "DropDatabase" : "Detach", [&] {
    Statut st;
    try {
      if (bDrop) att->dropDatabase(&st);
      else att->detach(&st);
    } catch (const FbException& e) {
      // A connection already lost cannot be detached: release what the client holds.
      att->release();
      // After the release, a failed detach is swallowed, while a failed drop is rethrown as the
      // application's error.
      if (bDrop) throw ErreurDepuis(e.getStatus(), "DropDatabase");
    }
  });
}

void TConnexion::Close() { Detacher(false); }

bool TConnexion::ServeurSansReponse() { return fbi::ServeurSansReponse(); }

QString TConnexion::TexteServeurSansReponse() { return TexteServeurMuet(); }

void TConnexion::DropDatabase() {
  // Dropping needs an open connection and goes through the same teardown as Close.
  if (!Connected()) throw EErreur(QStringLiteral("La connexion n'est pas ouverte."));
  Detacher(true);
}
