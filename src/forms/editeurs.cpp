/*
 * Implements the integer key filter and its text-to-number reading, the plain integer box, the
 * type-ahead word and two number conversions. The data-aware integer box shares the key filter.
 * The type-ahead word is timed by a clock that can be replaced, and each key reports the whole
 * word typed so far.
 */
#include "forms/editeurs.h"

#include <QDateTime>
#include <QKeyEvent>

#include "base/erreur.h"
#include "base/nombre.h"
#include "fb/champ.h"

bool ToucheEntierAcceptee(QChar c, int iPosition, bool bControlesPermis) {
  // A sign is taken only before the first character, so "-12" can be typed but "1-2" cannot.
  if (c == QLatin1Char('+') || c == QLatin1Char('-')) return iPosition == 0;
  // ASCII digits only: other Unicode digits are refused.
  if (c.isDigit() && c.unicode() < 128) return true;
  if (c == QLatin1Char(' ') || c == QLatin1Char('\b')) return true;
  return bControlesPermis && c.unicode() < 0x20;
}

int ValeurEntiere(const QString& chTexte) {
  bool ok = false;
  const int i = chTexte.trimmed().toInt(&ok);
  // Empty or unreadable text gives 0: " 42 " gives 42, "4a" gives 0.
  return ok ? i : 0;
}

TEditEntier::TEditEntier(QWidget* xParent) : QLineEdit(xParent) { setText(QStringLiteral("0")); }

void TEditEntier::SetAlignment(TAlignment a) {
  FAlignement = a;
  const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  setAlignment(h | Qt::AlignVCenter);
}

void TEditEntier::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  // Only keys that produce exactly one character are filtered, so arrows and Delete reach
  // QLineEdit. A refused key is accepted so that it goes no further.
  if (t.size() == 1 && !ToucheEntierAcceptee(t.at(0), cursorPosition(), true)) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

TRechercheAuto::TRechercheAuto(QObject* xParent)
    : QObject(xParent), FDerniere(-PauseMaxMs - 1), FHorloge([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void TRechercheAuto::Touche(QChar cTouche) {
  if (!OnRecherche) return;
  const qint64 maintenant = FHorloge();
  const bool bEffacement = cTouche == QLatin1Char('\b');
  // Keys at 0 ms and 800 ms make "ab", and a key at 1900 ms starts a new word. A backspace after a
  // pause leaves the word as it was but still reports it.
  if (maintenant - FDerniere <= PauseMaxMs) {
    if (bEffacement) FMot.chop(1);
    else FMot += cTouche;
  } else if (!bEffacement) {
    FMot = cTouche;
  }
  OnRecherche(this, FMot);
  FDerniere = maintenant;
}

QString FormateCadence(double dSecondes) {
  if (dSecondes < 0) return QStringLiteral("?");
  if (dSecondes == 0) return QStringLiteral("0");
  // A 90 s cycle gives 3600 / 90 = 40 per hour.
  return FormatNombre(QStringLiteral("#,##0.0"), 3600.0 / dSecondes);
}

double TexteVersReel(const QString& chTexte) {
  QString s = chTexte;
  // Plain, no-break and narrow no-break spaces are removed, so thousands separated by any of them
  // read as one number.
  s.remove(QLatin1Char(' '));
  s.remove(QChar(0x00A0));
  s.remove(QChar(0x202F));
  double d = 0;
  if (!Nombre::LitReel(s, d)) throw EErreur(QStringLiteral("« %1 » n'est pas un nombre valide.").arg(chTexte));
  return d;
}
