/*
 * A frameless modal box shows while a report is made and then either printed or previewed.
 * LancerRapport loads a request into the single FormPreparationRapport and runs it with exec.
 * Charger arms the box, and its first activation posts Executer, which creates the report through
 * the request, lets Preparer accept it, then previews it through ApercuRapport or prepares and
 * prints it. Annuler sets FAnnule, cancels the running report and closes the preview. Executer
 * then frees the report unless the preview kept it, calls Affecter with null and ends the dialog.
 * The wait cursor taken at show is given back once, through RendreCurseur.
 */
#include "controls/formpreparationrapport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "base/messages.h"
#include "controls/formapercu.h"
#include "report/quickrep.h"

// Created by the first LancerRapport and reused by later ones.
TFormPreparationRapport* FormPreparationRapport = nullptr;

TFormPreparationRapport::TFormPreparationRapport(QWidget* xParent) : QDialog(xParent) {
  setObjectName(QStringLiteral("FormPreparationRapport"));
  setWindowTitle(QStringLiteral("Rapport"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setFixedSize(Largeur, Hauteur);

  auto* panneau = new QFrame(this);
  panneau->setObjectName(QStringLiteral("Panel1"));
  panneau->setFrameShape(QFrame::Box);
  panneau->setAutoFillBackground(true);
  QPalette pal = panneau->palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 128));
  pal.setColor(QPalette::WindowText, Qt::white);
  panneau->setPalette(pal);

  Label1 = new QLabel(QStringLiteral("Création du rapport..."), panneau);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), panneau);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->setAutoDefault(false);
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Annuler(); });

  auto* lignes = new QVBoxLayout(panneau);
  lignes->setContentsMargins(6, 6, 6, 6);
  lignes->addWidget(Label1);
  lignes->addWidget(BtnAnnuler, 0, Qt::AlignHCenter);
  auto* tout = new QVBoxLayout(this);
  tout->setContentsMargins(0, 0, 0, 0);
  tout->addWidget(panneau);
}

TFormPreparationRapport::~TFormPreparationRapport() {
  RendreCurseur();
  if (FormPreparationRapport == this) FormPreparationRapport = nullptr;
}

void TFormPreparationRapport::Charger(TDemandeRapport demande) {
  FDemande = std::move(demande);
  // Arming lets the next activation start the run, and clears any earlier cancel.
  FArme = true;
  FAnnule = false;
}

void TFormPreparationRapport::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (QScreen* ecran = screen()) move(ecran->geometry().center() - rect().center());
  // Override cursors stack, so FCurseurPris keeps this to one per run.
  if (!FCurseurPris) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCurseurPris = true;
  }
  BtnAnnuler->setText(QStringLiteral("&Annuler"));
  Label1->setText(QStringLiteral("Création du rapport..."));
  // Cancel stays off until Executer has created the report.
  BtnAnnuler->setEnabled(false);
}

void TFormPreparationRapport::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  if (!FArme) {
    // Shown again with nothing to run: nothing to wait for.
    if (!FEnCours) QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    return;
  }
  // The run starts once the window is up, so that its texts show while the report works.
  FArme = false;
  FEnCours = true;
  // Posted so that the run starts inside exec's loop, after the activation event is done.
  QTimer::singleShot(0, this, [this] { Executer(); });
}

void TFormPreparationRapport::done(int iResultat) {
  RendreCurseur();
  QDialog::done(iResultat);
}

void TFormPreparationRapport::RendreCurseur() {
  if (!FCurseurPris) return;
  QApplication::restoreOverrideCursor();
  FCurseurPris = false;
}

void TFormPreparationRapport::Executer() {
  std::unique_ptr<TQuickRep> rapport;
  try {
    // The unique_ptr owns the report unless the preview takes it below.
    rapport.reset(FDemande.Creer());
    FRapport = rapport.get();
    if (FDemande.Affecter) FDemande.Affecter(FRapport);
    Label1->setText(FDemande.Apercu ? QStringLiteral("Préparation du rapport...")
                                    : QStringLiteral("Impression du rapport..."));
    BtnAnnuler->setEnabled(true);
    // A request with no Preparer is always accepted.
    const bool bAccepte = !FDemande.Preparer || FDemande.Preparer(*rapport);
    RendreCurseur();
    if (bAccepte && !FAnnule) {
      Lancer(*rapport);
      // A preview still showing this report keeps it for printing and set-up.
      if (FDemande.Apercu && !FAnnule && FormApercu && FormApercu->Rapport() == rapport.get())
        FormApercu->GarderRapport(std::move(rapport));
    }
  } catch (const std::exception& e) {
    RendreCurseur();
    MessageBip(QString::fromUtf8(e.what()));
  }
  if (FormApercu && rapport && FormApercu->Rapport() == rapport.get()) {
    // The preview of a failed or cancelled run shows nothing it could print.
    FormApercu->close();
  }
  FRapport = nullptr;
  // Deletes the report here unless the preview took it.
  rapport.reset();
  if (FDemande.Affecter) FDemande.Affecter(nullptr);
  FEnCours = false;
  // A cancel ends the dialog rejected; a refusal or a failure still ends it accepted.
  done(FAnnule ? QDialog::Rejected : QDialog::Accepted);
}

void TFormPreparationRapport::Lancer(TQuickRep& xRapport) {
  if (FDemande.Apercu) {
    xRapport.OnPreview = [](TQuickRep* r) { ApercuRapport(*r); };
    xRapport.Preview();
  } else {
    ImprimerDirectement(xRapport);
  }
}

void TFormPreparationRapport::ImprimerDirectement(TQuickRep& xRapport) {
  // Between pages the window answers, so that a cancel lands before the printer is reached.
  xRapport.QRPrinter()->OnPageDisponible = [](int) { QCoreApplication::processEvents(); };
  xRapport.Prepare();
  // Cleared as soon as the pages are made, so printing itself does not process events.
  xRapport.QRPrinter()->OnPageDisponible = nullptr;
  if (FAnnule) return;
  QPrinter printer(QPrinter::HighResolution);
  xRapport.PreparerImprimante(printer);
  if (ChoisirImprimante(printer, this)) xRapport.QRPrinter()->Imprimer(printer);
}

void TFormPreparationRapport::Annuler() {
  // Later clicks are ignored.
  if (FAnnule) return;
  FAnnule = true;
  BtnAnnuler->setEnabled(false);
  Label1->setText(QStringLiteral("Annulation du rapport ...."));
  if (FRapport) FRapport->Cancel();
  if (FormApercu) {
    try {
      FormApercu->close();
    } catch (...) {
      Bip();
    }
  }
  done(QDialog::Rejected);
}

void LancerRapport(TDemandeRapport demande) {
  try {
    if (!FormPreparationRapport) FormPreparationRapport = new TFormPreparationRapport;
    FormPreparationRapport->Charger(std::move(demande));
    FormPreparationRapport->exec();
  } catch (const std::exception& e) {
    MessageBip(QString::fromUtf8(e.what()));
  }
}
