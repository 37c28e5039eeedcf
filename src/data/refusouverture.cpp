#include "data/refusouverture.h"

#include <QFileInfo>

#include "data/creationbase.h"
#include "fb/erreurbase.h"

namespace RefusOuverture {

namespace {

// The engine reads a database's header page first; a shorter file cannot be one.
constexpr qint64 TailleMinimaleBase = 1024;

const char* const TexteIntact = "Le fichier n'a pas été modifié.";

}  // namespace

TCause Cause(const QString& chChemin, const EErreurBase& e) {
  using namespace CodesErreurBase;
  if (e.ContientCode(DejaOuverte)) return TCause::Occupee;
  // The engine says it could not open a file that is simply not there as it says it for a
  // file it may not read: only an existing file is a matter of rights.
  const QFileInfo fichier(chChemin);
  if (!fichier.exists()) return TCause::Autre;
  if (e.ContientCode(OuvertureFichier) || e.ContientCode(DroitEcriture)) return TCause::Droits;
  if (e.ContientCode(PasUneBase)) return TCause::PasUneBase;
  if (fichier.isFile() && fichier.isReadable() && fichier.size() < TailleMinimaleBase) return TCause::PasUneBase;
  return TCause::Autre;
}

QString Message(const QString& chChemin, const EErreurBase& e) {
  const QString chRaison = e.Message().simplified();
  const QString chIntact = QString::fromUtf8(TexteIntact);
  switch (Cause(chChemin, e)) {
    case TCause::PasUneBase:
      return {};
    case TCause::Occupee:
      return QString::fromUtf8(
                 "La base de données %1 est ouverte par un autre programme qui ne la partage pas "
                 "(%2).\n%3 Fermez cet autre programme, puis relancez l'application.")
          .arg(chChemin, chRaison, chIntact);
    case TCause::Droits:
      return QString::fromUtf8(
                 "Vos droits ne permettent pas d'ouvrir la base de données %1 : il faut pouvoir la lire "
                 "et l'écrire (%2).\n%3 Demandez ces droits à l'administrateur du poste, puis relancez "
                 "l'application.")
          .arg(chChemin, chRaison, chIntact);
    case TCause::Autre:
      break;
  }
  return QString::fromUtf8(
             "La base de données %1 n'a pas pu être ouverte (%2).\n%3 Vérifiez le disque et le fichier, "
             "puis relancez l'application.")
      .arg(chChemin, chRaison, chIntact);
}

QString MessageFichierInaccessible(const QString& chBase, const EErreurBase& e) {
  if (!CreationBase::EstCheminLocal(chBase)) return {};
  const TCause cause = Cause(chBase, e);
  return cause == TCause::Occupee || cause == TCause::Droits ? Message(chBase, e) : QString();
}

}  // namespace RefusOuverture
