#include "app/lignecommande.h"

namespace {

// Where chSwitch stands among the parameters (the program name excluded); -1 when absent.
qsizetype IndexParametre(const QStringList& parametres, const QString& chSwitch) {
  for (qsizetype i = 1; i < parametres.size(); ++i)
    if (parametres[i].compare(chSwitch, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

bool ParametrePresent(const QStringList& parametres, const QString& chSwitch) {
  return IndexParametre(parametres, chSwitch) >= 0;
}

QString ValeurParametre(const QStringList& parametres, const QString& chSwitch) {
  const qsizetype i = IndexParametre(parametres, chSwitch);
  return i >= 0 ? parametres.value(i + 1) : QString();
}
