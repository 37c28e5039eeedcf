/*
 * Stores and restores window places in the settings registry, and keeps the colour dialog's custom
 * colours as one text value under the base key. A form's value names come from its class name.
 * Reads look in the form's own sub-key when it exists and otherwise in the current path; writes
 * always go to the sub-key. Stored values are clamped to the primary screen when read. Registry
 * errors are swallowed throughout, so a failed read looks like a missing value and a failed write
 * is dropped.
 */
#include "data/reglagesfenetres.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "base/widgets/couleurs.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"

namespace {

const QString kCustomColor = QString::fromLatin1(ReglagesBase::CustomColor.Cle);
// The installed replacement, not owned. nullptr means the real dialog is shown.
IDialogueCouleur* DialogueInstalle = nullptr;
constexpr int kNbPersonnalisees = 16;

QSize TailleEcran() {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  // Without a primary screen the size is 0 by 0: every stored coordinate then clamps to 0, and
  // centring gives negative offsets.
  return ecran ? ecran->geometry().size() : QSize(0, 0);
}

// The key of the form's values, as the store names it: its own sub-key when it exists.
QString CleLecture(const QWidget* xFiche) {
  TReglages& r = Reglages();
  QString sousCle = NomPositionFiche(xFiche);
  // NomPositionFiche gives FormClient for TFormClient, and the sub-key is then Client. The sub-key
  // drops the leading Form, while the value names keep it.
  if (sousCle.startsWith(QLatin1String("Form"))) sousCle = sousCle.mid(4);
  const QString propre = TReglages::CleStore(r.CheminCourant() + QLatin1Char('\\') + sousCle);
  // A registry error while probing counts as a missing sub-key, so the read falls back to the
  // current path.
  try {
    if (r.Registre().CleExiste(propre)) return propre;
  } catch (const EErreur&) {
  }
  return TReglages::CleStore(r.CheminCourant());
}

QString CleEcriture(const QWidget* xFiche) {
  QString sousCle = NomPositionFiche(xFiche);
  if (sousCle.startsWith(QLatin1String("Form"))) sousCle = sousCle.mid(4);
  // Unlike CleLecture there is no existence test, because Sauve creates the sub-key. After the
  // first save, reads find it.
  return TReglages::CleStore(Reglages().CheminCourant() + QLatin1Char('\\') + sousCle);
}

std::optional<int> LitEntierBrut(const QString& chCle, const QString& chNom) {
  try {
    const auto v = Reglages().Registre().LitValeur(chCle, chNom);
    // Only integer values count. A text value, a missing value or a read error all give nullopt.
    if (v && v->Type == TValeurRegistre::vtEntier) return v->Entier;
  } catch (const EErreur&) {
  }
  return std::nullopt;
}

bool PositionsActives() {
  // Needs both the position switch and a non-empty current path. Otherwise reads report nothing
  // stored and saves do nothing.
  return Reglages().RetenirPositions() && !Reglages().CheminCourant().isEmpty();
}

struct TPosition {
  bool bStockee = false;
  int x = 0, y = 0, w = 0, h = 0;
};

// Stored values clamped to the screen: X and W to 0..width, Y and H to 0..height.
TPosition LitValeurs(const QWidget* xFiche) {
  TPosition p;
  if (!PositionsActives()) return p;
  const QString cle = CleLecture(xFiche);
  const QString n = NomPositionFiche(xFiche);
  const auto x = LitEntierBrut(cle, n + QLatin1Char('X'));
  const auto y = LitEntierBrut(cle, n + QLatin1Char('Y'));
  // X and Y alone decide whether a place is stored. A missing W or H reads as 0, fails the
  // above-10 test in LitPositionTaille, and only the place is applied.
  if (!x || !y) return p;
  const QSize ecran = TailleEcran();
  p.bStockee = true;
  // Example: on a 1920x1080 screen a stored X of 2500 becomes 1920 and a stored Y of -40 becomes
  // 0.
  p.x = std::clamp(*x, 0, ecran.width());
  p.y = std::clamp(*y, 0, ecran.height());
  p.w = std::clamp(LitEntierBrut(cle, n + QLatin1Char('W')).value_or(0), 0, ecran.width());
  p.h = std::clamp(LitEntierBrut(cle, n + QLatin1Char('H')).value_or(0), 0, ecran.height());
  return p;
}

void Sauve(QWidget* xFiche, bool bTaille) {
  if (!PositionsActives()) return;
  const QString cle = CleEcriture(xFiche);
  const QString n = NomPositionFiche(xFiche);
  try {
    // All values go in one Modifie call on the tree, with the key created when missing. W and H
    // are written only for sizeable forms.
    Reglages().Registre().Modifie([&](TArbreRegistre& arbre) {
      TCleRegistre& c = arbre.Cree(DecoupeCheminRegistre(cle));
      c.EcritValeur(n + QLatin1Char('X'), TValeurRegistre::DeEntier(xFiche->x()));
      c.EcritValeur(n + QLatin1Char('Y'), TValeurRegistre::DeEntier(xFiche->y()));
      if (bTaille) {
        c.EcritValeur(n + QLatin1Char('W'), TValeurRegistre::DeEntier(xFiche->width()));
        c.EcritValeur(n + QLatin1Char('H'), TValeurRegistre::DeEntier(xFiche->height()));
      }
    });
  } catch (const EErreur&) {
    // A position that cannot be saved is not worth stopping the closing of a window.
  }
}

}  // namespace

QString NomPositionFiche(const QWidget* xFiche) {
  // Drops any namespace and then the first letter: a class named app::TFormClient gives
  // FormClient.
  QString classe = QString::fromLatin1(xFiche->metaObject()->className());
  const qsizetype deuxPoints = classe.lastIndexOf(QLatin1String("::"));
  if (deuxPoints >= 0) classe = classe.mid(deuxPoints + 2);
  return classe.mid(1);
}

bool LitPosition(QWidget* xFiche) {
  const TPosition p = LitValeurs(xFiche);
  if (p.bStockee) xFiche->move(p.x, p.y);
  return p.bStockee;
}

bool LitPositionTaille(QWidget* xFiche) {
  const TPosition p = LitValeurs(xFiche);
  if (p.bStockee) {
    // A stored size of 10 pixels or less in either direction is ignored, but the stored place
    // still applies.
    if (p.w > 10 && p.h > 10) xFiche->resize(p.w, p.h);
    xFiche->move(p.x, p.y);
  } else {
    const QSize ecran = TailleEcran();
    // Centred using the form's current size: an 800x600 form on a 1920x1080 screen goes to (560,
    // 240).
    xFiche->move((ecran.width() - xFiche->width()) / 2, (ecran.height() - xFiche->height()) / 2);
  }
  return p.bStockee;
}

void SauvePosition(QWidget* xFiche) { Sauve(xFiche, false); }

void SauvePositionTaille(QWidget* xFiche) { Sauve(xFiche, true); }

namespace {

// "ColorA=FFFFFF" ... "ColorP=FFFFFF", one line per custom colour (TColor in hexadecimal).
QString CustomVersTexte() {
  QStringList lignes;
  // Writes sixteen lines, lettered A to P, each colour as at least six upper-case hex digits.
  for (int i = 0; i < kNbPersonnalisees; ++i)
    lignes << QStringLiteral("Color%1=").arg(QChar(u'A' + i)) +
                  QString::asprintf("%06X", static_cast<unsigned>(
                                                DepuisQColor(QColorDialog::customColor(i))));
  return lignes.join(QStringLiteral("\r\n"));
}

void TexteVersCustom(const QString& chTexte) {
  QColor couleurs[kNbPersonnalisees];
  // Every colour the text does not name stays white.
  for (QColor& c : couleurs) c = Qt::white;
  bool bOk = true;
  static const QRegularExpression kLigne(QStringLiteral("^Color([A-P])=([0-9A-Fa-f]{1,8})$"));
  // Any run of CR and LF separates entries and empty ones are skipped, so an empty text sets all
  // sixteen colours to white.
  for (const QString& brute : chTexte.split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                            Qt::SkipEmptyParts)) {
    // Lines are trimmed before matching. A letter past P, or more than eight hex digits, fails the
    // pattern.
    const auto m = kLigne.match(brute.trimmed());
    if (!m.hasMatch()) {
      bOk = false;
      break;
    }
    // Eight hex digits fit in an unsigned int. When a letter appears twice, its last line wins.
    const TColor c = static_cast<TColor>(m.captured(2).toUInt(nullptr, 16));
    couleurs[m.captured(1).at(0).unicode() - u'A'] = VersQColor(c);
  }
  // A list that cannot be read is cleared rather than half applied.
  for (int i = 0; i < kNbPersonnalisees; ++i)
    QColorDialog::setCustomColor(i, bOk ? couleurs[i] : QColor(Qt::white));
}

}  // namespace

IDialogueCouleur* InstallerDialogueCouleur(IDialogueCouleur* xDialogue) {
  // Returning the previous replacement lets a test put it back when it is done.
  IDialogueCouleur* precedent = DialogueInstalle;
  DialogueInstalle = xDialogue;
  return precedent;
}

bool ChoisitCouleur(TColor iInitiale, TColor& iCouleur) {
  // The replacement answers alone. The stored custom colours are neither read nor written.
  if (DialogueInstalle) return DialogueInstalle->Choisir(iInitiale, iCouleur);
  TReglages& r = Reglages();
  const QString cle = TReglages::CleStore(r.CheminBase());
  QString texte;
  // With no base path, the dialog opens with all custom colours white and nothing is written back.
  if (!r.CheminBase().isEmpty()) {
    try {
      const auto v = r.Registre().LitValeur(cle, kCustomColor);
      if (v && v->Type == TValeurRegistre::vtTexte) texte = v->Texte;
    } catch (const EErreur&) {
    }
  }
  TexteVersCustom(texte);

  QColorDialog dialogue(VersQColor(iInitiale), QApplication::activeWindow());
  dialogue.setOption(QColorDialog::DontUseNativeDialog);
  // A cancel leaves iCouleur and the stored colours untouched.
  if (dialogue.exec() != QDialog::Accepted) return false;
  iCouleur = DepuisQColor(dialogue.selectedColor());
  if (!r.CheminBase().isEmpty()) {
    try {
      // Writes all sixteen custom colours as the dialog left them, including any the user edited
      // without choosing them.
      r.Registre().EcritTexte(cle, kCustomColor, CustomVersTexte());
    } catch (const EErreur&) {
    }
  }
  return true;
}
