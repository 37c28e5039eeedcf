#pragma once
// Files named by the user (planning exports, saved reports, the settings store) are written
// through a temporary file beside them and put in place only once everything is written, so
// that a failure leaves no truncated file and keeps the file that was there. Putting in place
// renames over the name: over a symbolic link it would replace what the link points to
// (another user's file, a device when run as root), over anything but a regular file it would
// replace that thing. So such a name is refused, here, for every writer.

#include <QIODevice>
#include <QString>
#include <functional>

// Why chFichier may not be written (a symbolic link, a folder, a device...), as a French
// sentence saying what to do; empty when it is a regular file or does not exist yet.
QString RefusCibleEcriture(const QString& chFichier);

// Writes chFichier through ecrire; on any failure throws EErreur
// "Impossible d'enregistrer le fichier : <name>" followed by the reason on a line of its own,
// and chFichier is left as it was.
void EcrireFichier(const QString& chFichier, const std::function<void(QIODevice&)>& ecrire);
