#pragma once
// One running instance per settings store: the first instance listens on a local socket
// named after the product and the store; a later one finds it there, asks it to come to the
// front and ends. Two instances on different settings (another user, a test's own store)
// do not see each other.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

class TInstanceUnique : public QObject {
  Q_OBJECT
 public:
  // chNom: the socket's name; NomParDefaut() for the program.
  explicit TInstanceUnique(const QString& chNom, QObject* xParent = nullptr);
  ~TInstanceUnique() override;

  // The product title and the settings store the program uses.
  static QString NomParDefaut();
  const QString& Nom() const { return FNom; }

  // Looks for another instance; when found and bActiver, asks it to come to the front.
  // True when another instance answered (the caller then ends).
  bool ActiveAutreInstance(bool bActiver);

  // Starts listening so that later instances find this one. A socket left by an instance
  // that died is taken over only when bRemplacerAbandonne (after ActiveAutreInstance found
  // nobody): with "/multi" a living instance keeps its socket. False when not listening.
  bool Ecoute(bool bRemplacerAbandonne);
  bool EstALEcoute() const;

  // Called on the user-interface thread when another instance asked this one to come to
  // the front.
  std::function<void()> OnActivation;

 private:
  void LitDemande();

  QString FNom;
  QLocalServer* FServeur = nullptr;
};
