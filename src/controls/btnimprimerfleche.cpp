/*
 * Builds a split print button: a main tool button that replays the default print choice, and a
 * 13-pixel arrow button that pops up a menu of direct printing or preview for the list and/or one
 * record. Both paths end in OnClickMenu with the direct and list flags, and a menu choice also
 * becomes the new default. SetTypeImpression resets the default to the preview of the allowed
 * kind, and SetImpressionDefaut rejects a default of a kind not allowed. Tool tips are built when
 * asked, from the default and a replaceable printer reader.
 */
#include "controls/btnimprimerfleche.h"

#include <QHelpEvent>
#include <QMenu>
#include <QPrinterInfo>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>

#include "controls/icones.h"
#include "controls/traduction.h"

namespace {

// A function-local static, so it exists on first use. Hint calls it at every tool tip, and tests
// swap it through SetLecteurImprimante.
std::function<QString()>& LecteurImprimante() {
  static std::function<QString()> f = [] { return QPrinterInfo::defaultPrinterName(); };
  return f;
}

bool EstListe(TImpressionDefaut v) { return v == tiListeApercu || v == tiListeImpression; }
bool EstDirecte(TImpressionDefaut v) { return v == tiListeImpression || v == tiFicheImpression; }
// The inverse of EstListe and EstDirecte: Valeur(true, false) gives tiFicheImpression, for which
// EstDirecte is true and EstListe false.
TImpressionDefaut Valeur(bool bDirecte, bool bListe) {
  if (bListe) return bDirecte ? tiListeImpression : tiListeApercu;
  return bDirecte ? tiFicheImpression : tiFicheApercu;
}

// The main part: the picture at the left, the caption centred in the rest, no margins
// wasted, so that "Imprimer" fits a button 62 pixels wide.
class TPartiePrincipale : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  // The style draws only the frame, because text and icon are cleared from the option. The picture
  // and caption are then drawn by hand: the picture 3 pixels in and centred vertically, the
  // caption in the width left after a 2-pixel gap. Everything shifts one pixel down and right
  // while pressed.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    const bool enfonce = isDown();
    QRect r = rect().adjusted(3, 0, -1, 0);
    if (enfonce) r.translate(1, 1);
    const QPixmap image = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.drawPixmap(r.left(), r.top() + (r.height() - image.height()) / 2, image);
    r.setLeft(r.left() + image.width() + 2);
    // A caption too wide for the part is drawn smaller rather than cut.
    QFont police = font();
    // Steps down half a point until the caption fits or the size reaches 6. A font sized in pixels
    // reports -1 points, so it is never shrunk.
    while (QFontMetrics(police).horizontalAdvance(text()) > r.width() && police.pointSizeF() > 6)
      police.setPointSizeF(police.pointSizeF() - 0.5);
    p.setFont(police);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  }
};

}  // namespace

void TBtnImprimerFleche::SetLecteurImprimante(std::function<QString()> f) {
  // An empty function restores the system default printer reader, so Hint never calls an empty
  // function.
  LecteurImprimante() = f ? std::move(f) : [] { return QPrinterInfo::defaultPrinterName(); };
}

TBtnImprimerFleche::TBtnImprimerFleche(QWidget* xParent) : QWidget(xParent) {
  FPrincipal = new TPartiePrincipale(this);
  FPrincipal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FPrincipal->setText(TexteRessource("Imprimer"));
  FPrincipal->setIconSize(QSize(16, 16));
  FFleche = new QToolButton(this);
  FFleche->setIcon(IconeControle("BTNFLECHEBAS"));
  FFleche->setIconSize(QSize(9, 16));
  // The tool tips come from Hint(), asked when shown.
  FPrincipal->installEventFilter(this);
  FFleche->installEventFilter(this);
  // An empty picture loads the default image and sets FNumGlyphs to 2.
  SetGlyph(QPixmap());
  connect(FPrincipal, &QToolButton::clicked, this, [this] { ClicPrincipal(); });
  connect(FFleche, &QToolButton::clicked, this, [this] { OuvrirMenu(); });
  resize(75, 25);
  // Places the parts now rather than waiting for a resize event.
  PlacerParties();
}

void TBtnImprimerFleche::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlacerParties();
}

// The main part fills the width but the 13 pixels of the arrow part at the right.
void TBtnImprimerFleche::PlacerParties() {
  // With the default width of 75, the main part covers 0 to 62 and the arrow 62 to 75. Below 13
  // pixels the main part is reduced to zero width and the arrow still takes 13 pixels starting at
  // 0.
  FPrincipal->setGeometry(0, 0, std::max(0, width() - 13), height());
  FFleche->setGeometry(std::max(0, width() - 13), 0, 13, height());
}

void TBtnImprimerFleche::SetTypeImpression(int iType) {
  // Bits other than tiListe and tiFiche are dropped. With 0, the default becomes tiFicheApercu and
  // SetImpressionDefaut then rejects every value.
  FTypeImpression = iType & (tiListe | tiFiche);
  FImpressionDefaut = (FTypeImpression & tiListe) ? tiListeApercu : tiFicheApercu;
}

void TBtnImprimerFleche::SetImpressionDefaut(TImpressionDefaut v) {
  // A default of a kind not allowed is ignored without notice: with tiFiche only,
  // tiListeImpression keeps the current default.
  if (EstListe(v) && !(FTypeImpression & tiListe)) return;
  if (!EstListe(v) && !(FTypeImpression & tiFiche)) return;
  FImpressionDefaut = v;
}

void TBtnImprimerFleche::SetEnabledBoutons(bool b) {
  FEnabledBoutons = b;
  MettreAJourParties();
}

void TBtnImprimerFleche::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) MettreAJourParties();
}

void TBtnImprimerFleche::MettreAJourParties() {
  // Both the own flag and the widget's effective enabled state must allow use. changeEvent reruns
  // this when the latter changes.
  const bool actif = FEnabledBoutons && isEnabled();
  FPrincipal->setEnabled(actif);
  FFleche->setEnabled(actif);
}

QString TBtnImprimerFleche::Caption() const { return FPrincipal->text(); }
void TBtnImprimerFleche::SetCaption(const QString& ch) { FPrincipal->setText(ch); }

void TBtnImprimerFleche::SetGlyph(const QPixmap& image) {
  if (image.isNull()) {
    FGlyph = ImageControle("BTNIMPRESSION");
    FNumGlyphs = 2;
  } else {
    FGlyph = image;
    FNumGlyphs = 1;
  }
  FPrincipal->setIcon(QIcon(FGlyph));
}

void TBtnImprimerFleche::SetHintDefaut(const QString& ch) { FHintDefaut = ch; }

QString TBtnImprimerFleche::Hint() const {
  // A non-empty HintDefaut replaces the built text, printer line included.
  if (!FHintDefaut.isEmpty()) return FHintDefaut;
  QString hint;
  switch (FImpressionDefaut) {
    case tiListeApercu: hint = TexteRessource("Aperçu de la liste"); break;
    case tiFicheApercu: hint = TexteRessource("Aperçu d'une fiche"); break;
    case tiListeImpression: hint = TexteRessource("Impression directe de la liste"); break;
    case tiFicheImpression: hint = TexteRessource("Impression directe d'une fiche"); break;
  }
  // No printer at all is an ordinary case: the hint then names none.
  const QString imprimante = LecteurImprimante()();
  if (!imprimante.isEmpty())
    hint += QChar('\n') + TexteRessource("Imprimante") + QStringLiteral(" : ") + imprimante;
  return hint;
}

// The hint is built when it is about to show, so that it names the current printer.
bool TBtnImprimerFleche::eventFilter(QObject* o, QEvent* e) {
  // Only the two parts' tool-tip events are taken over. Returning true stops the parts from
  // handling them themselves.
  if (e->type() == QEvent::ToolTip && (o == FPrincipal || o == FFleche)) {
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), Hint(), static_cast<QWidget*>(o));
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void TBtnImprimerFleche::ClicPrincipal() {
  // The main part replays the stored default split into its two flags, and leaves the default
  // unchanged.
  FImpressionDirecte = EstDirecte(FImpressionDefaut);
  FImpressionListe = EstListe(FImpressionDefaut);
  if (OnClickMenu) OnClickMenu(this, FImpressionDirecte, FImpressionListe);
}

void TBtnImprimerFleche::Choisir(bool bDirecte, bool bListe) {
  FImpressionDirecte = bDirecte;
  FImpressionListe = bListe;
  // A menu choice becomes the default for the next click on the main part.
  FImpressionDefaut = Valeur(bDirecte, bListe);
  if (OnClickMenu) OnClickMenu(this, bDirecte, bListe);
  if (FMenu) {
    // Hidden at once, deleted once control is back in the event loop. FMenu is a QPointer, so it
    // reads null after deletion.
    FMenu->hide();
    FMenu->deleteLater();
  }
}

void TBtnImprimerFleche::OuvrirMenu() {
  // Each opening builds a fresh menu from the current type and OnExporter, dropping the one from
  // the previous opening.
  if (FMenu) FMenu->deleteLater();
  FMenu = new QMenu(this);
  auto entrees = [this](QMenu* m, bool bListe) {
    m->addAction(TexteRessource("Impression directe"), this, [this, bListe] { Choisir(true, bListe); });
    m->addAction(TexteRessource("Aperçu"), this, [this, bListe] { Choisir(false, bListe); });
  };
  const bool liste = FTypeImpression & tiListe, fiche = FTypeImpression & tiFiche;
  // With both kinds allowed, Fiche and Liste submenus each get the two entries. Otherwise the
  // entries go straight into the menu: for the list when tiListe is set, else for a record,
  // including a type of 0.
  if (liste && fiche) {
    entrees(FMenu->addMenu(TexteRessource("Fiche")), false);
    entrees(FMenu->addMenu(TexteRessource("Liste")), true);
  } else {
    entrees(FMenu, liste);
  }
  if (liste && OnExporter) {
    FMenu->addSeparator();
    FMenu->addAction(TexteRessource("Exporter vers un tableur..."), this, [this] {
      // The export action only hides the menu; the next opening deletes it.
      if (FMenu) FMenu->hide();
      if (OnExporter) OnExporter(this);
    });
  }
  // Opens at the centre of the whole widget, not under the arrow part.
  FMenu->popup(mapToGlobal(rect().center()));
}
