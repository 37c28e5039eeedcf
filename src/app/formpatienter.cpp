/*
 * Draws the logo picture as the whole background of the splash and lays shadowed labels over it,
 * each label a pair of a grey twin offset under the coloured text. Etape writes the step, advances
 * the gauge and counts it; the destructor saves that count only after SetDemarrageTermine(true),
 * and the first show reads it back as the gauge's maximum. The first activation imports the
 * default settings files. Termine waits on a single-shot timer until the chronometer reaches the
 * minimum time, then closes, or lowers the opacity every IntervalleFonduMs until the fade time is
 * over.
 */
#include "app/formpatienter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "app/constantes.h"
#include "app/logo.h"
#include "app/version.h"
#include "base/erreur.h"
#include "base/messages.h"
#include "base/tcolor.h"
#include "controls/majauge.h"
#include "data/emplacements.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"

TFormPatienter* FormPatienter = nullptr;

namespace {
// Colour of every shadow twin; the texts take CouleurTexte, except the error line, which is red.
const QColor CouleurOmbre(0xC0, 0xC0, 0xC0);
const QColor CouleurTexte(0x10, 0x20, 0x50);

QFont PoliceTitre(int iPixels) {
  QFont police(QStringLiteral("Times New Roman"));
  police.setPixelSize(iPixels);
  police.setBold(true);
  return police;
}
}  // namespace

// Both labels of a pair always get the same text and visibility, so the shadow never outlives or
// differs from its text.
void TFormPatienter::TLabelOmbre::SetText(const QString& chTexte) {
  Texte->setText(chTexte);
  Ombre->setText(chTexte);
}

void TFormPatienter::TLabelOmbre::SetVisible(bool b) {
  Texte->setVisible(b);
  Ombre->setVisible(b);
}

// Qt::Widget adds no flag, so without bAuPremierPlan the splash is not kept above other windows.
TFormPatienter::TFormPatienter(bool bAuPremierPlan)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint |
                           (bAuPremierPlan ? Qt::WindowStaysOnTopHint : Qt::Widget)) {
  // The global points at the newest splash; the destructor clears it only while it still points
  // here.
  FormPatienter = this;
  setObjectName(QStringLiteral("FormPatienter"));
  // Closing frees the splash, which runs the destructor that records the step count.
  setAttribute(Qt::WA_DeleteOnClose);
  // The main window's closing ends the program, even while the splash still fades.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(Largeur, Hauteur);
  setWindowTitle(Application::TitreComplet());
  setWindowOpacity(1.0);
  // The default folder; SetDossierProgramme can replace it before the first activation reads it.
  FDossierProgramme = QCoreApplication::applicationDirPath();

  const QFont normale = font();
  QFont grasse = normale;
  grasse.setBold(true);
  FMarque = CreeLabel(QStringLiteral("LabelMarque"), QRect(10, 5, 340, 20), Qt::AlignCenter,
                      grasse, CouleurTexte);
  // The title's shadow is offset by 2 pixels, every other pair by the default 1.
  FNom = CreeLabel(QStringLiteral("LabelNom"), QRect(10, 27, 340, 31), Qt::AlignCenter,
                   PoliceTitre(27), CouleurTexte, 2);
  FVersion = CreeLabel(QStringLiteral("LabelVersion"), QRect(12, 69, 300, 18),
                       Qt::AlignLeft | Qt::AlignVCenter, PoliceTitre(14), CouleurTexte);
  FCopyright = CreeLabel(QStringLiteral("LabelCopyright"), QRect(7, 276, 376, 16),
                         Qt::AlignCenter, normale, CouleurTexte);
  FErreur = CreeLabel(QStringLiteral("LabelErreur"), QRect(56, 225, 265, 16), Qt::AlignCenter,
                      grasse, Qt::red);
  FStatut = CreeLabel(QStringLiteral("StatusBar"), QRect(56, 240, 265, 16), Qt::AlignCenter,
                      normale, CouleurTexte);
  // Shown later only on demand: the version through AfficheVersion, the error through a non-empty
  // Erreur.
  FMarque.SetVisible(false);
  FVersion.SetVisible(false);
  FErreur.SetVisible(false);
  FNom.SetText(Application::TitreComplet());

  FJauge = new TMaJauge(this);
  FJauge->setObjectName(QStringLiteral("ProgressBar1"));
  FJauge->setGeometry(81, 260, 217, 10);
  FJauge->SetCouleurDebut(clYellow);
  FJauge->SetCouleurFin(clBlue);

  FTimer1 = new QTimer(this);
  FTimer1->setSingleShot(true);
  // A coarse timer may fire up to 5 % early, which would cut into the minimum time.
  FTimer1->setTimerType(Qt::PreciseTimer);
  connect(FTimer1, &QTimer::timeout, this, &TFormPatienter::FinAttente);
  FTimerFondu = new QTimer(this);
  FTimerFondu->setInterval(IntervalleFonduMs);
  connect(FTimerFondu, &QTimer::timeout, this, &TFormPatienter::PasDeFondu);

  // FChrono is the base of Termine's minimum time; RelanceChrono moves that base to a later
  // moment.
  FChrono.start();
  FDernierPremierPlan.start();
  // With no primary screen the window stays where it was created.
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    move(ecran->geometry().center() - rect().center());
}

TFormPatienter::~TFormPatienter() {
  // The next start-up's gauge then ends exactly on its last step.
  if (FDemarrageTermine) ReglagesBase::Patienter.Ecrit(FNombreEtapes);
  if (FormPatienter == this) FormPatienter = nullptr;
}

TFormPatienter::TLabelOmbre TFormPatienter::CreeLabel(const QString& chNom, const QRect& zone,
                                                      Qt::Alignment alignement,
                                                      const QFont& police, const QColor& couleur,
                                                      int iDecalage) {
  // The shadow is made first so that its twin is drawn over it.
  TLabelOmbre paire;
  auto cree = [&](const QString& nom, const QRect& r, const QColor& c) {
    auto* label = new QLabel(this);
    label->setObjectName(nom);
    label->setGeometry(r);
    label->setAlignment(alignement);
    label->setFont(police);
    // The translucent background lets the picture drawn by paintEvent show around the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
    return label;
  };
  // Example: zone (10, 27, 340, 31) with an offset of 2 puts the shadow at (12, 29), so the text
  // covers it except on its lower right edge.
  paire.Ombre = cree(chNom + QStringLiteral("Ombre"), zone.translated(iDecalage, iDecalage),
                     CouleurOmbre);
  paire.Texte = cree(chNom, zone, couleur);
  return paire;
}

void TFormPatienter::Statut(const QString& chTexte) {
  FStatut.SetText(chTexte);
  // repaint draws at once instead of waiting for the event loop, so the text appears even while a
  // long step blocks it.
  if (isVisible()) {
    FStatut.Ombre->repaint();
    FStatut.Texte->repaint();
  }
}

void TFormPatienter::Erreur(const QString& chTexte) {
  FErreur.SetText(chTexte);
  FErreur.SetVisible(!chTexte.isEmpty());
}

void TFormPatienter::Etape(const QString& chTexte) {
  Statut(chTexte);
  Avance(1);
  // Each step seen while the splash is active resets the delay, so it is raised only after being
  // behind for longer than DelaiPremierPlanMs.
  if (isActiveWindow()) {
    FDernierPremierPlan.restart();
  } else if (FDernierPremierPlan.elapsed() > Application::DelaiPremierPlanMs) {
    // Another program took the front during a long start-up: the splash comes back.
    raise();
    activateWindow();
    repaint();
    FDernierPremierPlan.restart();
  }
}

// Every increment is counted, from Etape or a direct call, so the recorded total is the position
// the gauge reaches.
void TFormPatienter::Avance(int iPas) {
  FJauge->Incremente(iPas);
  FNombreEtapes += iPas;
}

void TFormPatienter::AfficheVersion() { FVersion.SetVisible(true); }

void TFormPatienter::RelanceChrono() { FChrono.restart(); }

// Example: a first start-up reads 0 and shows no gauge; a count of 12 makes the gauge run from 0
// to 12.
void TFormPatienter::InitJauge(int iMax) {
  FJauge->setVisible(iMax > 0);
  if (iMax > 0) {
    FJauge->SetMax(iMax);
    FJauge->SetPosition(0);
  }
}

void TFormPatienter::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // showEvent comes on every show; FAffichee keeps the first-display work to one run.
  if (!FAffichee) {
    FAffichee = true;
    PremierAffichage();
  }
}

void TFormPatienter::PremierAffichage() {
  try {
    OuvreLocalisation(Application::ProduitReglages, true);
  } catch (const EErreur& e) {
    // The readers then give their defaults: the start-up goes on and says why.
    Erreur(e.Message());
  }
  // The steps the previous complete start-up counted: the gauge ends on the last one.
  const int iEtapesPrecedentes = ReglagesBase::Patienter.Lit();
  Statut(QStringLiteral("Initialisation du programme ..."));
  InitJauge(iEtapesPrecedentes);
  FVersion.SetText(QStringLiteral("Version ") + TexteVersion(VersionProgramme()) +
                   Application::SuffixeVersion);
  // Counting restarts here, so the recorded total covers only the steps after the first display.
  FNombreEtapes = 0;
  FDernierPremierPlan.restart();
  FCopyright.SetText(LigneCopyright());
  update();
  setCursor(Qt::WaitCursor);
}

void TFormPatienter::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Only an activation that leaves the window active counts; losing the focus does not.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activation();
}

void TFormPatienter::Activation() {
  if (FActivee) return;
  FActivee = true;
  ImporteReglagesParDefaut();
  repaint();
}

void TFormPatienter::ImporteReglagesParDefaut() {
  Statut(QStringLiteral("Initialisation registre ..."));
  const QString& fichier = Application::FichierImportReg;
  // Example: "x.reg" gives "x-init.reg", imported with true, then "x.reg" with false; a name
  // without ".reg" imports the main file only. An exception from the first import skips the second
  // and shows on the error line.
  const qsizetype iExtension = fichier.indexOf(QStringLiteral(".reg"));
  try {
    // The site's imposed values first, then the defaults for what the user never set.
    if (iExtension >= 0)
      ImporteFichierReg(
          Emplacements::FichierParDefaut(fichier.left(iExtension) + QStringLiteral("-init.reg"), FDossierProgramme),
          true);
    ImporteFichierReg(Emplacements::FichierParDefaut(fichier, FDossierProgramme), false);
  } catch (const EErreur& e) {
    Erreur(e.Message());
  }
}

// Built on the first paint, after the window has a device pixel ratio; the name labels are hidden
// because the picture carries the name.
void TFormPatienter::PrepareImage() {
  // The picture carries the product's name.
  FMarque.SetVisible(false);
  FNom.SetVisible(false);
  FImage = ImageLogo(QSize(Largeur, Hauteur), devicePixelRatioF());
  // An empty picture gives a beep and a plain white page of the window's size.
  if (FImage.isNull()) {
    Bip();
    FImage = QPixmap(Largeur, Hauteur);
    FImage.fill(Qt::white);
  }
}

void TFormPatienter::paintEvent(QPaintEvent*) {
  if (FImage.isNull()) PrepareImage();
  QPainter p(this);
  p.drawPixmap(0, 0, FImage);
}

// Example: iSecondes 2 with 500 ms already elapsed starts the timer at 1500 ms; with 3000 ms
// elapsed it fires after DelaiFermetureMinimalMs.
void TFormPatienter::Termine(int iSecondes, bool bFondu) {
  FJauge->hide();
  Statut(QString());
  repaint();
  if (iSecondes == 0) {
    close();
    return;
  }
  FFondu = bFondu;
  FMinimumMs = qint64(iSecondes) * 1000;
  const qint64 iEcoule = FChrono.elapsed();
  FTimer1->start(iEcoule < FMinimumMs ? int(FMinimumMs - iEcoule) : DelaiFermetureMinimalMs);
}

void TFormPatienter::FinAttente() {
  FTimer1->stop();
  // Timers are never late by design but may be early by a tick: wait out the rest.
  if (const qint64 iReste = FMinimumMs - FChrono.elapsed(); iReste > 0) {
    FTimer1->start(int(iReste));
    return;
  }
  if (!FFondu) {
    close();
    return;
  }
  // The chronometer is reused as the clock of the fade, counted from zero.
  FChrono.restart();
  setWindowOpacity(1.0);
  FTimerFondu->start();
}

void TFormPatienter::PasDeFondu() {
  update();
  const qint64 iEcoule = FChrono.elapsed();
  if (iEcoule < Application::DureeFonduMs) {
    // Example: at 100 ms into the fade the opacity is (255 - 100) / 255, about 0.61.
    setWindowOpacity((255.0 - double(iEcoule)) / 255.0);
    return;
  }
  // The fade timer stops before close frees the window along with its timers.
  FTimerFondu->stop();
  close();
}
