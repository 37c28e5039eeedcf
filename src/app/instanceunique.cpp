#include "app/instanceunique.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QLocalServer>
#include <QLocalSocket>

#include "app/constantes.h"
#include "data/registre.h"

namespace {
// What a later instance says, and what the first answers once it has acted.
const QByteArray DemandeActivation = "activer\n";
const QByteArray DemandePresence = "present\n";
const QByteArray Reponse = "ok\n";
// Local sockets answer at once; the margin covers a first instance busy in its start-up.
constexpr int DelaiConnexionMs = 1000;
constexpr int DelaiReponseMs = 5000;
}  // namespace

TInstanceUnique::TInstanceUnique(const QString& chNom, QObject* xParent)
    : QObject(xParent), FNom(chNom) {}

TInstanceUnique::~TInstanceUnique() = default;

QString TInstanceUnique::NomParDefaut() {
  // A socket name is a short file name: the store's path goes in as a digest.
  const QByteArray empreinte =
      QCryptographicHash::hash(TRegistre::FichierParDefaut().toUtf8(), QCryptographicHash::Sha1)
          .toHex()
          .left(16);
  const QString nom = Application::Titre + QLatin1Char('-') + QString::fromLatin1(empreinte);
  // The user's runtime folder is private to the user; without one, the system's temporary
  // folder (a bare name).
  const QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return dossier.isEmpty() ? nom : QDir(dossier).filePath(nom);
}

bool TInstanceUnique::ActiveAutreInstance(bool bActiver) {
  QLocalSocket socket;
  socket.connectToServer(FNom);
  if (!socket.waitForConnected(DelaiConnexionMs)) return false;
  socket.write(bActiver ? DemandeActivation : DemandePresence);
  socket.waitForBytesWritten(DelaiReponseMs);
  // The answer tells that the other instance is alive and has acted; a socket that accepts
  // and then says nothing is still another instance.
  socket.waitForReadyRead(DelaiReponseMs);
  socket.disconnectFromServer();
  return true;
}

bool TInstanceUnique::Ecoute(bool bRemplacerAbandonne) {
  if (EstALEcoute()) return true;
  if (!FServeur) {
    FServeur = new QLocalServer(this);
    // No access option: with one, the socket is made aside and renamed over the name,
    // which would silently take a living instance's socket; the folder is the user's own.
    connect(FServeur, &QLocalServer::newConnection, this, &TInstanceUnique::LitDemande);
  }
  if (FServeur->listen(FNom)) return true;
  if (!bRemplacerAbandonne || FServeur->serverError() != QAbstractSocket::AddressInUseError)
    return false;
  QLocalServer::removeServer(FNom);
  return FServeur->listen(FNom);
}

bool TInstanceUnique::EstALEcoute() const { return FServeur && FServeur->isListening(); }

void TInstanceUnique::LitDemande() {
  while (QLocalSocket* socket = FServeur->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      const QByteArray demande = socket->readLine();
      if (demande == DemandeActivation && OnActivation) OnActivation();
      socket->write(Reponse);
      socket->flush();
    });
  }
}
