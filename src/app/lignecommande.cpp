#include "app/lignecommande.h"

bool ParametrePresent(const QStringList& parametres, const QString& chSwitch) {
  for (qsizetype i = 1; i < parametres.size(); ++i)
    if (parametres[i].compare(chSwitch, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString ValeurParametre(const QStringList& parametres, const QString& chSwitch, bool& bPresent) {
  bPresent = false;
  for (qsizetype i = 1; i < parametres.size(); ++i)
    if (parametres[i].compare(chSwitch, Qt::CaseInsensitive) == 0) {
      bPresent = true;
      return parametres.value(i + 1);
    }
  return {};
}
