/*
 * Provides a day field with a drop-down calendar, and a fixed-size dialog that asks for the first
 * and last day of the displayed period. TDateEditJour owns a popup frame holding a month header
 * and a TMonCalendrier. The arrow button opens the popup on the typed day, or on today. Return,
 * Enter or a left click on a day writes that day back as text and closes the popup, and Escape
 * closes it. ChoisirPeriodePlanning drives the dialog in order: it opens the shared window, fills
 * both fields with Remplir, and shows it modally. After OK it reads the two days back with
 * LitPeriode. OK only returns mrOk once both texts read as days and PeriodePlanning::Refus accepts
 * the period.
 */
#include "dbplanning/formperiodeplanning.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "controls/moncalendrier.h"
#include "dbplanning/periodeplanning.h"
#include "forms/cadreboutons.h"
#include "forms/fenetres.h"

// Shared across calls of ChoisirPeriodePlanning. The destructor resets it only while it still
// points at the window being destroyed.
TFormPeriodePlanning* FormPeriodePlanning = nullptr;

using DateHeure::Int;

// ---- The day field ------------------------------------------------------------------------------

TDateEditJour::TDateEditJour(QWidget* xParent) : QLineEdit(xParent) {
  // The button sits inside the line edit. resizeEvent places it and reserves its width as a text
  // margin. NoFocus keeps the keyboard in the text while the button is clicked.
  FBouton = new QToolButton(this);
  FBouton->setObjectName(QStringLiteral("BoutonDeroulant"));
  FBouton->setArrowType(Qt::DownArrow);
  FBouton->setCursor(Qt::ArrowCursor);
  FBouton->setFocusPolicy(Qt::NoFocus);
  connect(FBouton, &QToolButton::clicked, this, &TDateEditJour::Derouler);

  // Qt::Popup makes this a separate window that closes on a click outside it. Being a child of the
  // field, it is destroyed with the field.
  FDeroulant = new QFrame(this, Qt::Popup);
  FDeroulant->setObjectName(QStringLiteral("Deroulant"));
  FDeroulant->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* entete = new QHBoxLayout;
  auto* precedent = new QToolButton(FDeroulant);
  precedent->setObjectName(QStringLiteral("MoisPrecedent"));
  precedent->setArrowType(Qt::LeftArrow);
  precedent->setToolTip(QStringLiteral("Mois précédent"));
  auto* mois = new QLabel(FDeroulant);
  mois->setObjectName(QStringLiteral("LabelMois"));
  mois->setAlignment(Qt::AlignCenter);
  auto* suivant = new QToolButton(FDeroulant);
  suivant->setObjectName(QStringLiteral("MoisSuivant"));
  suivant->setArrowType(Qt::RightArrow);
  suivant->setToolTip(QStringLiteral("Mois suivant"));
  entete->addWidget(precedent);
  entete->addWidget(mois, 1);
  entete->addWidget(suivant);
  // The minimum is pinned to the size hint so the layout never squeezes the day grid.
  FCalendrier = new TMonCalendrier(FDeroulant);
  FCalendrier->setObjectName(QStringLiteral("Calendrier"));
  FCalendrier->setMinimumSize(FCalendrier->sizeHint());
  auto* disposition = new QVBoxLayout(FDeroulant);
  disposition->setContentsMargins(2, 2, 2, 2);
  disposition->setSpacing(2);
  disposition->addLayout(entete);
  disposition->addWidget(FCalendrier);

  // Reads whatever date the calendar currently holds. It runs on each OnChange of the calendar and
  // once at the end of the constructor.
  const auto afficherMois = [this, mois] {
    const QDate d = DateHeure::VersQDate(FCalendrier->CalendarDate());
    mois->setText(DateHeure::NomMois(d.month()) + QLatin1Char(' ') + QString::number(d.year()));
  };
  FCalendrier->OnChange = [afficherMois](TMonCalendrier*) { afficherMois(); };
  connect(precedent, &QToolButton::clicked, this, [this] { FCalendrier->DecalerMois(-1); });
  connect(suivant, &QToolButton::clicked, this, [this] { FCalendrier->DecalerMois(1); });
  // Returning true marks the key as taken here. Escape hides the popup and leaves the field's text
  // unchanged.
  FCalendrier->OnKeyDown = [this](TMonCalendrier*, QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      ChoisirJour();
      return true;
    }
    if (e->key() == Qt::Key_Escape) {
      FDeroulant->hide();
      return true;
    }
    return false;
  };
  // A click on a day picks it (the calendar has moved to it on the press).
  FCalendrier->installEventFilter(this);
  // Fills the header before the first opening.
  afficherMois();
}

bool TDateEditJour::LitJour(TDateTime& dtJour) const {
  // "d/M/yyyy" accepts a day and month of one or two digits with a four-digit year, after
  // surrounding spaces are trimmed. On an empty or unreadable text, dtJour is left untouched.
  const QDate d = QDate::fromString(text().trimmed(), QStringLiteral("d/M/yyyy"));
  if (!d.isValid()) return false;
  dtJour = DateHeure::DepuisQDate(d);
  return true;
}

void TDateEditJour::SetDate(TDateTime dt) {
  // Int drops the time of day before formatting, so the field always shows a plain day in the
  // dd/MM/yyyy Format.
  setText(DateHeure::VersQDate(Int(dt)).toString(QString::fromLatin1(Format)));
}

void TDateEditJour::Derouler() {
  TDateTime jour = 0;
  FCalendrier->SetCalendarDate(LitJour(jour) ? jour : DateHeure::Aujourdhui());
  // The size is adjusted first so that the width and height used below are the popup's real size.
  FDeroulant->adjustSize();
  // The popup is placed just under the field, then kept inside the screen's available area. For
  // example, with the screen's right edge at 1919, a popup 250 wide and the field at x 1800, x is
  // clamped to 1669. If the popup would pass the bottom, it flips above the field.
  QPoint pt = mapToGlobal(QPoint(0, height()));
  if (const QScreen* ecran = screen()) {
    const QRect r = ecran->availableGeometry();
    pt.setX(std::clamp(pt.x(), r.left(), std::max(r.left(), r.right() - FDeroulant->width())));
    if (pt.y() + FDeroulant->height() > r.bottom()) pt.setY(mapToGlobal(QPoint(0, 0)).y() - FDeroulant->height());
  }
  FDeroulant->move(pt);
  FDeroulant->show();
  // The calendar takes focus so that OnKeyDown receives Return and Escape.
  FCalendrier->setFocus();
}

// Writes the calendar's day into the text, closes the popup and returns the focus to the field.
void TDateEditJour::ChoisirJour() {
  SetDate(FCalendrier->CalendarDate());
  FDeroulant->hide();
  setFocus();
}

bool TDateEditJour::eventFilter(QObject* xObjet, QEvent* e) {
  // Only a left-button release inside one of the cells in rows 1 to 6 whose JourDeCellule is not 0
  // picks a day. Every other event goes to the base filter.
  if (xObjet == FCalendrier && e->type() == QEvent::MouseButtonRelease) {
    auto* souris = static_cast<QMouseEvent*>(e);
    const QPoint pt = souris->position().toPoint();
    for (int ligne = 1; ligne <= 6; ++ligne)
      for (int colonne = 0; colonne < 7; ++colonne)
        if (FCalendrier->RectCellule(colonne, ligne).contains(pt) &&
            FCalendrier->JourDeCellule(colonne, ligne) != 0 && souris->button() == Qt::LeftButton) {
          ChoisirJour();
          return true;
        }
  }
  return QLineEdit::eventFilter(xObjet, e);
}

// The button is a square of side height − 2, one pixel inside the top and right edges, and the
// same width is reserved as a right text margin. Example: with a height of 21, a 19×19 button sits
// at x = width − 20.
void TDateEditJour::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  const int l = height() - 2;
  FBouton->setGeometry(width() - l - 1, 1, l, l);
  setTextMargins(0, 0, l, 0);
}

// ---- The window ---------------------------------------------------------------------------------

TFormPeriodePlanning::TFormPeriodePlanning(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormPeriodePlanning"));
  // A dialog that stays above the other windows while it is open.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Période du planning"));
  QFont police = font();
  police.setFamily(QStringLiteral("MS Sans Serif"));
  police.setPixelSize(11);
  setFont(police);

  Label3 = new QLabel(QStringLiteral("Choisissez les dates entre lesquels vous voulez afficher les OFs"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  // All controls use fixed pixel geometry inside the LargeurClient × HauteurClient client area set
  // at the end.
  Label3->setGeometry(8, 8, 312, 33);
  Label2 = new QLabel(QStringLiteral("Date début :"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(56, 50);
  DateEditDateDebut = new TDateEditJour(this);
  DateEditDateDebut->setObjectName(QStringLiteral("DateEditDateDebut"));
  DateEditDateDebut->setGeometry(128, 46, 121, 21);
  DateEditDateDebut->setToolTip(QStringLiteral("Début de la période de sélection"));
  Label1 = new QLabel(QStringLiteral("Date fin :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(56, 82);
  DateEditDateFin = new TDateEditJour(this);
  DateEditDateFin->setObjectName(QStringLiteral("DateEditDateFin"));
  DateEditDateFin->setGeometry(128, 78, 121, 21);
  DateEditDateFin->setToolTip(QStringLiteral("Fin de la période de sélection"));
  setTabOrder(DateEditDateDebut, DateEditDateFin);

  CadreValiderAnnuler1 = new TCadreValiderAnnuler(this);
  CadreValiderAnnuler1->setObjectName(QStringLiteral("CadreValiderAnnuler1"));
  // The OK/Cancel frame spans the full width along the bottom of the client area.
  CadreValiderAnnuler1->setGeometry(0, HauteurClient - TCadreBoutons::Hauteur, LargeurClient,
                                    TCadreBoutons::Hauteur);
  connect(CadreValiderAnnuler1->BtnValider(), &QPushButton::clicked, this,
          [this] { CadreValiderAnnuler1BtnValiderClick(); });
  connect(CadreValiderAnnuler1->BtnAnnuler(), &QPushButton::clicked, this,
          [this] { CadreValiderAnnuler1BtnAnnulerClick(); });
  setFixedSize(LargeurClient, HauteurClient);
}

TFormPeriodePlanning::~TFormPeriodePlanning() {
  if (FormPeriodePlanning == this) FormPeriodePlanning = nullptr;
}

void TFormPeriodePlanning::Remplir(TDateTime dtDebut, TDateTime dtFin) {
  DateEditDateDebut->SetDate(dtDebut);
  DateEditDateFin->SetDate(dtFin);
}

// The && short-circuits: when the first day fails, dtDernier is left untouched. The result is true
// only when both days read.
bool TFormPeriodePlanning::LitPeriode(TDateTime& dtPremier, TDateTime& dtDernier) const {
  return DateEditDateDebut->LitJour(dtPremier) && DateEditDateFin->LitJour(dtDernier);
}

// The period is checked here, where the user can still mend it: the chart would otherwise
// show another period than the one typed.
void TFormPeriodePlanning::CadreValiderAnnuler1BtnValiderClick() {
  // The fields are checked in order. The first unreadable one gets a warning naming it and quoting
  // its text, then takes the focus, and the window stays open.
  TDateTime premier = 0, dernier = 0;
  for (auto [champ, jour, nom] : {std::tuple{DateEditDateDebut, &premier, "Date début"},
                                  std::tuple{DateEditDateFin, &dernier, "Date fin"}}) {
    if (champ->LitJour(*jour)) continue;
    MsgAttention(QStringLiteral("\"%1\" : \"%2\" n'est pas une date valide (jj/mm/aaaa).")
                     .arg(QString::fromUtf8(nom), champ->text()));
    champ->setFocus();
    return;
  }
  // Refus returns an empty string for an accepted period, otherwise the message to show. The focus
  // then goes to the end field.
  const QString refus = PeriodePlanning::Refus(premier, dernier);
  if (!refus.isEmpty()) {
    MsgAttention(refus);
    DateEditDateFin->setFocus();
    return;
  }
  // This is the only place the dialog ends with mrOk.
  SetModalResult(mrOk);
}

void TFormPeriodePlanning::CadreValiderAnnuler1BtnAnnulerClick() { SetModalResult(mrCancel); }

// dtPremier and dtDernier are in-out: they carry the chart's period in and the chosen days out. On
// cancel they are left as they were.
bool ChoisirPeriodePlanning(TDateTime& dtPremier, TDateTime& dtDernier) {
  OuvreFiche(FormPeriodePlanning);
  FormPeriodePlanning->Remplir(dtPremier, dtDernier);
  if (FormPeriodePlanning->AfficheModale() != mrOk) return false;
  return FormPeriodePlanning->LitPeriode(dtPremier, dtDernier);
}
