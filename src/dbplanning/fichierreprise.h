#pragma once
// The plan changes of a program stopped before they were saved (a terminate signal), kept
// apart from the shared database, which other workstations reload from: the changed orders
// with where the database had them when they were read, so that the next start puts back
// only those nobody changed since. Written through a temporary file, so that a stop during
// the writing leaves no half file.

#include <QList>
#include <QString>

#include "dbplanning/dbplanning.h"

namespace FichierReprise {

struct TContenu {
  // The database the changes were made on: they go back on that one only.
  QString Base;
  QList<TModificationOF> Modifications;
};

// Writes the changes; throws EErreur (see EcrireFichier) when the file cannot be written.
void Ecrire(const QString& chFichier, const TContenu& contenu);

// Reads them back; throws EErreur "Le fichier ... n'est pas lisible ..." when the file
// cannot be read or is not what Ecrire writes.
TContenu Lire(const QString& chFichier);

}  // namespace FichierReprise
