/*
 * Builds the notice that another workstation saved the plan and that it was reloaded here: two
 * centred lines in a fixed-size, always-on-top dialog that frees itself once closed. Each show
 * made by the program beeps and starts a single-shot timer, and the timer's end closes the window.
 */
#include "dbplanning/formplanningmodifie.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "base/messages.h"

TFormPlanningModifie* FormPlanningModifie = nullptr;

TFormPlanningModifie::TFormPlanningModifie(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  // No border icons: the notice goes away by itself.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Vestrelle"));
  SetLibereALaFermeture(true);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(24, 16, 24, 16);
  for (const QString& ch : {QStringLiteral("Le planning à été modifié sur un autre poste"),
                            QStringLiteral("Il a été rechargé")}) {
    auto* l = new QLabel(ch, this);
    l->setAlignment(Qt::AlignCenter);
    colonne->addWidget(l);
  }
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(DureeAffichageMs);
  connect(Timer1, &QTimer::timeout, this, &QWidget::close);
  setFixedSize(sizeHint());
}

void TFormPlanningModifie::showEvent(QShowEvent* e) {
  TFormBase::showEvent(e);
  // A spontaneous show, one that comes from the window system, neither beeps again nor restarts
  // the countdown; only a show made by the program does.
  if (e->spontaneous()) return;
  Bip();
  Timer1->start();
}
