/*
 * Provides a date and time picker in three layers. TCustomDateHeure lays a calendar and a clock
 * side by side, with step buttons, two labels kept in step with them, and Maintenant, Valider and
 * Annuler buttons; a close is reported through OnFermer with the combined value. TPopupDateHeure
 * wraps that panel in a pop-up window, adds Page Up/Down steps and reports each showing's end
 * once, as OnValide or OnAnnule. TComboDateHeure is a line edit with a button that opens the
 * pop-up. Typed text and pop-up choices both end in Valide, which stores the value and calls
 * OnModif.
 */
#include "controls/dateheure.h"

#include <QApplication>
#include <QDate>
#include <QTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "base/messages.h"
#include "controls/icones.h"
#include "controls/traduction.h"

// ---------------------------------------------------------------- panel

TCustomDateHeure::TCustomDateHeure(QWidget* xParent) : QFrame(xParent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  // Two W-wide halves, a B-high row of step buttons above the calendar and clock, a B-high row of
  // buttons below, and one border pixel on each side.
  setFixedSize(2 * W + 2, H + 2 * B + 2);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);

  auto label = [this](int x) {
    auto* l = new QLabel(this);
    l->setGeometry(x, 1, W - 4 * B, B);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // The panel filters its labels so that a double click on one sets the current date and time
    // (see eventFilter).
    l->installEventFilter(this);
    return l;
  };

  // Left half: year and month steps around the date label, the calendar below.
  CreerBoutonPas(TexteRessource("Année précédante"), "FLECHE2", 1, &TCustomDateHeure::AnneePrecedente);
  CreerBoutonPas(TexteRessource("Mois précédant"), "FLECHE1", B + 1, &TCustomDateHeure::MoisPrecedent);
  // The date label starts after the two left step buttons and is W-4*B wide, leaving room for the
  // two on its right.
  FLabelDate = label(2 * B + 1);
  CreerBoutonPas(TexteRessource("Mois suivant"), "FLECHE4", W - 2 * B + 1, &TCustomDateHeure::MoisSuivant);
  CreerBoutonPas(TexteRessource("Année suivante"), "FLECHE3", W - B + 1, &TCustomDateHeure::AnneeSuivante);
  FCalendrier = new TMonCalendrier(this);
  FCalendrier->setGeometry(1, B + 1, W, H);

  // Right half: hour and minute steps around the time label, the clock below.
  CreerBoutonPas(TexteRessource("Heure précédante"), "FLECHE2", W + 1, &TCustomDateHeure::HeurePrecedente);
  CreerBoutonPas(TexteRessource("Minute précédante"), "FLECHE1", W + B + 1, &TCustomDateHeure::MinutePrecedente);
  FLabelHeure = label(W + 2 * B + 1);
  CreerBoutonPas(TexteRessource("Minute suivante"), "FLECHE4", 2 * W - 2 * B + 1, &TCustomDateHeure::MinuteSuivante);
  CreerBoutonPas(TexteRessource("Heure suivante"), "FLECHE3", 2 * W - B + 1, &TCustomDateHeure::HeureSuivante);
  FHorloge = new TMonHorloge(this);
  const int cote = H - 5;
  // The clock is a square H-5 pixels wide, centred horizontally in the right half.
  FHorloge->setGeometry(W + 1 + (W - cote) / 2, B + 1, cote, cote);

  auto bouton = [this](const QString& caption, int x, int largeur) {
    auto* b = new QPushButton(caption, this);
    b->setGeometry(x, B + H + 1, largeur, B);
    // Tab reaches the buttons, but a click does not take the focus from the calendar.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  FMaintenant = bouton(TexteRessource("Maintenant"), 1, 98);
  FValider = bouton(TexteRessource("Valider"), 99, 98);
  // Annuler fills what remains of the 2*W width: the first two buttons end at 197, and 197 +
  // (2*W-196) reaches the right border at 2*W+1.
  FAnnuler = bouton(TexteRessource("Annuler"), 197, 2 * W - 196);
  connect(FMaintenant, &QPushButton::clicked, this, [this] {
    // Focus goes back to the calendar, whose OnKeyDown handles Enter and Escape.
    FCalendrier->setFocus();
    Maintenant();
  });
  connect(FValider, &QPushButton::clicked, this, [this] { Fermer(true); });
  connect(FAnnuler, &QPushButton::clicked, this, [this] { Fermer(false); });

  FCalendrier->OnChange = [this](TMonCalendrier*) { AfficherDate(); };
  FCalendrier->OnDblClick = [this](TMonCalendrier*) { Fermer(true); };
  // Returning true tells the calendar the key was handled; any other key goes on to the calendar.
  FCalendrier->OnKeyDown = [this](TMonCalendrier*, QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      Fermer(true);
      return true;
    }
    if (e->key() == Qt::Key_Escape) {
      Fermer(false);
      return true;
    }
    return false;
  };
  FHorloge->OnChange = [this](TMonHorloge*) { AfficherHeure(); };
  // The clock passing midnight moves the calendar one day in the direction iSens.
  FHorloge->OnChangeJour = [this](TMonHorloge*, int iSens) { FCalendrier->DecalerJours(iSens); };
  AfficherDate();
  AfficherHeure();
}

// Each step button repeats every 50 ms while held and never takes focus. Its caption is both tool
// tip and accessible name, which BoutonPas searches by.
QToolButton* TCustomDateHeure::CreerBoutonPas(const QString& chCaption, const char* chImage, int x,
                                              void (TCustomDateHeure::*action)()) {
  auto* b = new QToolButton(this);
  b->setGeometry(x, 1, B, B);
  b->setIcon(IconeControle(QString::fromLatin1(chImage)));
  b->setIconSize(QSize(B - 2, B - 2));
  b->setToolTip(chCaption);
  b->setAccessibleName(chCaption);
  b->setAutoRaise(true);
  b->setAutoRepeat(true);
  b->setAutoRepeatInterval(50);
  b->setFocusPolicy(Qt::NoFocus);
  connect(b, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
  FBoutonsPas.append(b);
  return b;
}

// Linear search. Returns nullptr when no step button has that caption.
QToolButton* TCustomDateHeure::BoutonPas(const QString& chCaption) const {
  for (QToolButton* b : FBoutonsPas)
    if (b->accessibleName() == chCaption) return b;
  return nullptr;
}

TDateTime TCustomDateHeure::Date() const {
  return FCalendrier->CalendarDate() + FHorloge->HorlogeHeure();
}

void TCustomDateHeure::SetDate(TDateTime dt) {
  // A zero value opens the panel on today.
  if (dt == 0) dt = DateHeure::Aujourdhui();
  // NaN, infinities and days outside years 1 to 9999 leave both calendar and clock as they were.
  if (!std::isfinite(dt)) return;
  const QDate jour = DateHeure::VersQDate(dt);
  if (!jour.isValid() || jour.year() < 1 || jour.year() > 9999) return;
  FCalendrier->SetCalendarDate(dt);
  FHorloge->SetHorlogeHeure(dt);
}

void TCustomDateHeure::HeurePrecedente() {
  FHorloge->SetHeure(FHorloge->Heure() - 1);
  // A reading of 23 after the step is taken as crossing midnight backwards, and the calendar moves
  // back a day.
  if (FHorloge->Heure() == 23) FCalendrier->DecalerJours(-1);
}

void TCustomDateHeure::HeureSuivante() {
  FHorloge->SetHeure(FHorloge->Heure() + 1);
  if (FHorloge->Heure() == 0) FCalendrier->DecalerJours(1);
}

void TCustomDateHeure::MinutePrecedente() {
  // Minutes are counted from midnight. Adding 1440 keeps -1 in range: from 00:00, total is -1,
  // 1439 / 60 gives 23 and 1439 % 60 gives 59.
  const int total = FHorloge->Heure() * 60 + FHorloge->Minute() - 1;
  FHorloge->SetHeure((total + 1440) % 1440 / 60);
  FHorloge->SetMinute((total + 1440) % 60);
  // Reaching 23:59 means the step crossed midnight, so the day moves back.
  if (FHorloge->Heure() == 23 && FHorloge->Minute() == 59) FCalendrier->DecalerJours(-1);
}

void TCustomDateHeure::MinuteSuivante() {
  // From 23:59 the total is 1440, which wraps to 0 and reads 00:00; the next line then moves the
  // calendar on a day.
  const int total = (FHorloge->Heure() * 60 + FHorloge->Minute() + 1) % 1440;
  FHorloge->SetHeure(total / 60);
  FHorloge->SetMinute(total % 60);
  if (FHorloge->Heure() == 0 && FHorloge->Minute() == 0) FCalendrier->DecalerJours(1);
}

void TCustomDateHeure::Maintenant() {
  // Date and time come from a single reading, so they cannot straddle midnight.
  const TDateTime maintenant = DateHeure::Maintenant();
  FCalendrier->SetCalendarDate(maintenant);
  FHorloge->SetHorlogeHeure(maintenant);
}

void TCustomDateHeure::Fermer(bool bValide) {
  if (OnFermer) OnFermer(this, bValide, Date());
}

// "D MMM YYYY" under the calendar's steps, "hh:nn" under the clock's.
void TCustomDateHeure::AfficherDate() {
  // The day is unpadded and the year padded to four digits: year 812 shows as 0812.
  FLabelDate->setText(QStringLiteral("%1 %2 %3")
                          .arg(FCalendrier->Day())
                          .arg(DateHeure::NomMoisCourt(FCalendrier->Month()))
                          .arg(FCalendrier->Year(), 4, 10, QChar('0')));
}

void TCustomDateHeure::AfficherHeure() {
  // Both fields are padded to two digits: 7 and 5 show as 07:05.
  FLabelHeure->setText(QStringLiteral("%1:%2")
                           .arg(FHorloge->Heure(), 2, 10, QChar('0'))
                           .arg(FHorloge->Minute(), 2, 10, QChar('0')));
}

bool TCustomDateHeure::eventFilter(QObject* xObjet, QEvent* e) {
  // A double click on either label sets now, and is not passed on to the label.
  if (e->type() == QEvent::MouseButtonDblClick && (xObjet == FLabelDate || xObjet == FLabelHeure)) {
    Maintenant();
    return true;
  }
  return QFrame::eventFilter(xObjet, e);
}

void TCustomDateHeure::keyPressEvent(QKeyEvent* e) {
  // Tab moves between the parts as usual; any other key on the panel itself beeps.
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    QFrame::keyPressEvent(e);
    return;
  }
  // Any other key is consumed with a beep and never reaches QFrame.
  Bip();
}

// ---------------------------------------------------------------- pop-up

TPopupDateHeure::TPopupDateHeure(QWidget* xParent)
    : QFrame(xParent, Qt::Popup | Qt::FramelessWindowHint) {
  // A click on the box's button while the pop-up is open only closes it.
  setAttribute(Qt::WA_NoMouseReplay);
  // The pop-up takes the panel's size, with the panel at its top-left corner.
  FPanneau = new TCustomDateHeure(this);
  FPanneau->move(0, 0);
  setFixedSize(FPanneau->size());
  // Filters the panel and every widget below it, recursively, so Page Up/Down work wherever the
  // focus is inside.
  SurveillerTouches(FPanneau);
  FPanneau->OnFermer = [this](TCustomDateHeure*, bool bValide, TDateTime dt) {
    // FFerme is set before hide, so hideEvent does not also report a cancel.
    FFerme = true;
    hide();
    if (bValide) {
      if (OnValide) OnValide(dt);
    } else if (OnAnnule) {
      OnAnnule();
    }
  };
}

void TPopupDateHeure::SurveillerTouches(QObject* xObjet) {
  xObjet->installEventFilter(this);
  for (QObject* enfant : xObjet->children())
    if (enfant->isWidgetType()) SurveillerTouches(enfant);
}

// Page Up and Page Down step the calendar by a month, with Ctrl by a year, whichever part of
// the panel has the focus.
bool TPopupDateHeure::eventFilter(QObject* xObjet, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (k->key() == Qt::Key_PageUp) {
      // The key is consumed in both cases; other keys go on to their widget.
      ctrl ? FPanneau->AnneePrecedente() : FPanneau->MoisPrecedent();
      return true;
    }
    if (k->key() == Qt::Key_PageDown) {
      ctrl ? FPanneau->AnneeSuivante() : FPanneau->MoisSuivant();
      return true;
    }
  }
  return QFrame::eventFilter(xObjet, e);
}

void TPopupDateHeure::showEvent(QShowEvent* e) {
  // Each showing re-arms the single cancel that hideEvent may report.
  FFerme = false;
  QFrame::showEvent(e);
}

// Closed without a choice (a click elsewhere, the focus gone): the change is cancelled.
void TPopupDateHeure::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  // A hide not caused by OnFermer reports OnAnnule once and sets FFerme, so a later hide before
  // the next showing reports nothing.
  if (!FFerme) {
    FFerme = true;
    if (OnAnnule) OnAnnule();
  }
}

// ---------------------------------------------------------------- box

int LargeurPourTexte(const QLineEdit* xZone, const QString& chTexte) {
  // The box's own hint is made for 17 "x": the same frame and margins, another text. It
  // scrolls its text as soon as the text and the cursor's room (2 pixels) do not fit.
  const QFontMetrics fm = xZone->fontMetrics();
  // Removes the 17 'x' from the hint and adds the text and 2 pixels. With a 7-pixel x, a hint of
  // 129 and a 90-pixel text: 129 - 119 + 90 + 2 = 102.
  return xZone->QLineEdit::sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')) +
         fm.horizontalAdvance(chTexte) + 2;
}

QString ModeleDateLePlusLarge(const QFontMetrics& fm, const QString& chFormat) {
  QChar large = QLatin1Char('0');
  // Finds the widest digit; ties keep the lower digit, since only a strictly wider one replaces
  // it.
  for (char c = '1'; c <= '9'; ++c)
    if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(large)) large = QLatin1Char(c);
  QString ch = chFormat;
  for (QChar& c : ch)
    if (QStringLiteral("dmyhns").contains(c.toLower())) c = large;
  return ch;
}

TComboDateHeure::TComboDateHeure(QWidget* xParent) : QLineEdit(xParent) {
  FBouton = new QToolButton(this);
  FBouton->setArrowType(Qt::DownArrow);
  FBouton->setAutoRepeat(false);
  FBouton->setFocusPolicy(Qt::NoFocus);
  FBouton->setCursor(Qt::ArrowCursor);
  // The text area stops 2 pixels before the button.
  setTextMargins(0, 0, 16 + 4 + 2, 0);
  FPopup = new TPopupDateHeure(this);
  FPopup->OnValide = [this](TDateTime dt) { Valide(dt); };
  FPopup->OnAnnule = [this] { Annule(); };
  connect(FBouton, &QToolButton::clicked, this, [this] { ClicBouton(); });
  // Enter is followed by the loss of focus the message box brings: one reading is enough.
  connect(this, &QLineEdit::editingFinished, this, [this] { TexteSaisi(); });
  // No stored value equals -1, so the following SetDateHeure does not return early.
  FDateHeure = -1;
  SetDateHeure(DateHeure::Maintenant());
}

QString TComboDateHeure::TexteAffiche(TDateTime dt) const {
  // Values of zero or below show the unset text.
  return dt > 0 ? DateHeure::FormatDateHeure(dt) : TexteRessource("(non défini)");
}

void TComboDateHeure::SetDateHeure(TDateTime dt) {
  // Returns early only when the value and the shown text both already match; text edited by hand
  // is rewritten even for the same value.
  if (dt == FDateHeure && text() == TexteAffiche(dt)) return;
  FDateHeure = dt;
  setText(TexteAffiche(dt));
  // The start of the text shows when it is wider than the box.
  setCursorPosition(0);
}

bool TComboDateHeure::LitTexte(const QString& chTexte, TDateTime& dt) {
  const QString ch = chTexte.simplified();
  // Empty text or the unset text reads as 0, the unset value.
  if (ch.isEmpty() || ch == TexteRessource("(non défini)")) {
    dt = 0;
    return true;
  }
  const QStringList parties = ch.split(QLatin1Char(' '));
  // Accepts d/M/yyyy, optionally followed by H:mm or H:mm:ss; more parts, or either part not
  // matching, fail.
  if (parties.size() > 2) return false;
  const QDate jour = QDate::fromString(parties[0], QStringLiteral("d/M/yyyy"));
  if (!jour.isValid()) return false;
  QTime heure(0, 0);
  if (parties.size() == 2) {
    heure = QTime::fromString(parties[1], QStringLiteral("H:mm"));
    if (!heure.isValid()) heure = QTime::fromString(parties[1], QStringLiteral("H:mm:ss"));
    if (!heure.isValid()) return false;
  }
  dt = DateHeure::DepuisQDateTime(QDateTime(jour, heure));
  // A result of zero or below is refused, since it would show as unset.
  return dt > 0;
}

void TComboDateHeure::TexteSaisi() {
  // FLectureSaisie stops a nested editingFinished from reading the text again while this one runs.
  // Text already matching the stored value is not read.
  if (FLectureSaisie || text() == TexteAffiche(FDateHeure)) return;
  FLectureSaisie = true;
  TDateTime dt = 0;
  if (LitTexte(text(), dt)) {
    // As a date chosen in the pop-up: the box is being modified, then takes the value.
    if (DebutSaisie()) Valide(dt);
    else setText(TexteAffiche(FDateHeure));
  } else {
    const QString chTexte = text();
    // The box shows the stored value again; the rejected text appears only in the warning.
    setText(TexteAffiche(FDateHeure));
    // The field is named by FLibelle, else by its accessible name, else by its object name.
    const QString chZone = !FLibelle.isEmpty() ? FLibelle : !accessibleName().isEmpty() ? accessibleName() : objectName();
    MsgAttention(chZone + QStringLiteral(" : \"") + chTexte +
                 QStringLiteral("\" n'est pas une date valide (jj/mm/aaaa ou jj/mm/aaaa hh:mm)."));
    // Focus and a full selection come back to the box so the user can retype at once.
    setFocus();
    selectAll();
  }
  FLectureSaisie = false;
}

bool TComboDateHeure::DebutSaisie() {
  // Always accepts; it only tells the owner through OnModif that a change begins.
  if (OnModif) OnModif(this);
  return true;
}

int TComboDateHeure::LargeurVoulue() const {
  const QFontMetrics fm = fontMetrics();
  const QString chDate = ModeleDateLePlusLarge(fm, QString::fromLatin1(FormatAffiche));
  const QString chVide = TexteRessource("(non défini)");
  // The wider of the widest FormatAffiche model and the unset text sets the width.
  return LargeurPourTexte(this, fm.horizontalAdvance(chDate) >= fm.horizontalAdvance(chVide) ? chDate : chVide);
}

QSize TComboDateHeure::sizeHint() const { return {LargeurVoulue(), QLineEdit::sizeHint().height()}; }

QSize TComboDateHeure::minimumSizeHint() const {
  return {LargeurVoulue(), QLineEdit::minimumSizeHint().height()};
}

void TComboDateHeure::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  // The button is 16 pixels wide, 4 from the right edge and 2 from top and bottom. With the
  // 2-pixel gap, this matches the 22-pixel right margin set in the constructor.
  FBouton->setGeometry(width() - 4 - 16, 2, 16, height() - 4);
}

bool TComboDateHeure::PopupOuvert() const { return FPopup->isVisible(); }

QPoint TComboDateHeure::PlacerPopup(QPoint pt, QSize taillePopup, const QRect& ecran) {
  // The pop-up opens 10 pixels left of and 100 above the box's corner, then is pushed inside the
  // screen. Right and bottom are fixed first, so a pop-up larger than the screen keeps its
  // top-left corner shown. At x=1000 on a 1024-wide screen with a 300-wide pop-up, 990+300 > 1024,
  // so x becomes 724.
  QPoint r = pt - QPoint(10, 100);
  if (r.x() + taillePopup.width() > ecran.right() + 1) r.setX(ecran.right() + 1 - taillePopup.width());
  if (r.y() + taillePopup.height() > ecran.bottom() + 1) r.setY(ecran.bottom() + 1 - taillePopup.height());
  if (r.x() < ecran.left()) r.setX(ecran.left());
  if (r.y() < ecran.top()) r.setY(ecran.top());
  return r;
}

void TComboDateHeure::ClicBouton() {
  if (PopupOuvert()) {
    // When the pop-up is already open, the click only closes it, and hideEvent reports a cancel.
    FPopup->hide();
    return;
  }
  // OnModif comes before the pop-up opens, as DebutSaisie does for typed text.
  if (OnModif) OnModif(this);
  // An unset value passes 0, which SetDate turns into today.
  FPopup->Panneau()->SetDate(FDateHeure > 0 ? FDateHeure : 0);
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Falls back to the primary screen, then to a fixed 1024 by 768 area when there is no screen.
  const QRect ecran = s ? s->geometry() : QRect(0, 0, 1024, 768);
  FPopup->move(PlacerPopup(mapToGlobal(QPoint(0, 0)), FPopup->size(), ecran));
  FPopup->show();
  // The calendar takes the focus so that its keys and Page Up/Down work at once.
  FPopup->Panneau()->Calendrier()->setFocus();
}

void TComboDateHeure::Valide(TDateTime dt) {
  SetDateHeure(dt);
  // Focus returns to the box after the pop-up closes.
  if (!hasFocus()) setFocus();
  if (OnModif) OnModif(this);
}

void TComboDateHeure::Annule() {
  // A cancel also brings the focus back, then lets the owner undo its pending change through
  // OnAnnuleModif.
  setFocus();
  if (OnAnnuleModif) OnAnnuleModif(this);
}
