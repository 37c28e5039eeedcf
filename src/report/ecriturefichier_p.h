#pragma once
// One way to write a file of the report engine: through a temporary file beside it, put in
// place only once everything is written, so that a failure leaves no truncated file and keeps
// the file that was there.

#include <QIODevice>
#include <QString>
#include <functional>

void EcrireFichier(const QString& chFichier, const std::function<void(QIODevice&)>& ecrire);
