// The report preparation window and the print preview, driven with the mouse and keyboard on
// a report of known pages: the run and its cancel, the caption while pages come, zoom and
// page buttons, copies, the paper label and printer set-up, printing to PDF with no printer,
// saving and reopening, and every failure shown.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "../report/outilspdf.h"
#include "base/erreur.h"
#include "base/reponseurscripte.h"
#include "controls/formapercu.h"
#include "controls/formpreparationrapport.h"
#include "outils.h"
#include "report/dialoguesscriptes.h"
#include "report/qrprinter.h"
#include "report/quickrep.h"

namespace {

// The colour of the block every page paints; the reopened-report test reads it back from a pixel
// of the printed PDF.
const QColor Rouge(0xff, 0x00, 0x00);

// A report of NbPages pages on A4 landscape: a red block from 20 to 40 mm across and 20 to 30
// mm down, and "Page n" below it. Apres runs once a page is drawn, with its number.
struct TRapportEssai : TQuickRep {
  // Pages the report emits: OnNeedData asks for another detail band only while fewer than this
  // many have been drawn, so 12 gives 12 bands and 12 pages.
  int NbPages = 12;
  // Pages drawn so far in the current run, 1-based once the first band is printed; BeforePrint
  // resets it so a reprint from the preview starts again at page 1.
  int iPage = 0;
  // Smallest sheet the report accepts, handed out by TailleMiniPapierMm; left empty unless a test
  // sets it, as the set-up test does with 250 x 180 mm.
  QSizeF Mini;
  // Optional hook run after each page with its number, used to press Escape, throw, or sample the
  // windows part-way through a run.
  std::function<void(TRapportEssai&, int)> Apres;
  // Live instances: raised by the constructor, lowered by the destructor, so a test can see that a
  // report was freed when its window closed or its run failed.
  static inline int NbVivants = 0;
  // What the preparation window showed when the report was made.
  static inline QString TexteALaCreation;
  // Starts true so that a false read afterwards can only come from a constructor that found the
  // cancel button disabled.
  static inline bool AnnulableALaCreation = true;

  // Records the preparation window's label and cancel state at the moment the report is built, if
  // that window exists, before any page is drawn.
  TRapportEssai() {
    ++NbVivants;
    if (FormPreparationRapport) {
      TexteALaCreation = FormPreparationRapport->Label1->text();
      AnnulableALaCreation = FormPreparationRapport->BtnAnnuler->isEnabled();
    }
    ReportTitle = QStringLiteral("Essai");
    Page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
    // Resetting here rather than in the constructor matters because the same report is run again
    // when printed from the preview.
    BeforePrint = [this](TQuickRep*, bool&) { iPage = 0; };
    // With NbPages = 3: iPage 0, 1 and 2 answer true, and 3 answers false, so exactly three bands
    // are printed.
    OnNeedData = [this](TQuickRep*, bool& bEncore) { bEncore = iPage < NbPages; };
    // The counter is raised before drawing so the "Page n" label and Apres both see the number of
    // the page just finished.
    DetailBand1.AfterPrint = [this](TQRBandeDetail*, bool) {
      ++iPage;
      QPainter* p = Canvas();
      // Positions are given in tenths of a millimetre (200 is 20 mm). QRect built from two corners
      // includes the bottom-right one, so the -1 keeps the block exactly 20 x 10 mm wide and high.
      p->fillRect(QRect(QPoint(XPos(200), YPos(200)), QPoint(XPos(400) - 1, YPos(300) - 1)), Rouge);
      p->setPen(Qt::black);
      p->drawText(XPos(200), YPos(600), QStringLiteral("Page %1").arg(iPage));
      // Runs last, so a throw or a cancel inside it happens with iPage pages already drawn.
      if (Apres) Apres(*this, iPage);
    };
  }
  ~TRapportEssai() override { --NbVivants; }
  // Lets the printer set-up compare the chosen sheet against Mini; an empty size leaves every
  // sheet acceptable in the tests that don't set it.
  QSizeF TailleMiniPapierMm() const override { return Mini; }
};

class Apercu : public ::testing::Test {
 protected:
  // The live count is reset so a report leaked by an earlier test can't be counted against this
  // one.
  void SetUp() override {
    Appli();
    ASSERT_TRUE(FDossier.isValid());
    TRapportEssai::NbVivants = 0;
  }
  // The preview may already be gone when a test closed it; qWait(1) lets deferred deletions run
  // before the next test starts.
  void TearDown() override {
    if (FormApercu) delete FormApercu;
    delete FormPreparationRapport;
    QTest::qWait(1);
  }

  // Runs the test report through the preparation window, as the planning toolbar does.
  void Lancer(bool bApercu, const std::function<bool(TRapportEssai&)>& preparer) {
    // FRapport is passed in so the test can check it points at the report during preparation and
    // is cleared once the run ends.
    LancerRapport<TRapportEssai>(FRapport, bApercu, preparer);
  }
  // Previews a report of iNbPages pages and waits until its window is shown; a failed ASSERT here
  // leaves only this helper, not the calling test.
  void Apercevoir(int iNbPages) {
    Lancer(true, [iNbPages](TRapportEssai& r) {
      r.NbPages = iNbPages;
      return true;
    });
    ASSERT_TRUE(FormApercu);
    ASSERT_TRUE(Montrer(*FormApercu));
  }
  // A click on a disabled button does nothing, so the enabled check fails first and names the
  // button instead of letting a later check fail with a vaguer message.
  static void Cliquer(QAbstractButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Chemin(const QString& chNom) const { return FDossier.filePath(chNom); }

  // Scratch folder for PDF and report files, removed with the fixture.
  QTemporaryDir FDossier;
  // Collects the texts and beeps of the messages shown, read through Textes and NbBips.
  TReponseurScripte FMessages;
  // Scripted answers to the print, set-up, save and open dialogs, plus a journal of the dialogs
  // opened.
  TDialoguesScriptes FDialogues;
  TRapportEssai* FRapport = nullptr;
};

// ---- Running a report -------------------------------------------------------------------------

TEST_F(Apercu, DouzePagesFiniesAvantDePouvoirImprimer) {
  // Window title after each page, one entry per page.
  QStringList titres;
  QList<bool> imprimables;
  // The preparer runs once the preparation window exists and FRapport is set, so both are checked
  // from inside it.
  Lancer(true, [&](TRapportEssai& r) {
    EXPECT_EQ(FormPreparationRapport->Label1->text(), QStringLiteral("Préparation du rapport..."));
    EXPECT_TRUE(FormPreparationRapport->BtnAnnuler->isEnabled());
    EXPECT_EQ(FRapport, &r);
    // Samples the preview after every page to show that nothing can be printed while pages are
    // still coming.
    r.Apres = [&](TRapportEssai&, int) {
      titres << FormApercu->windowTitle();
      imprimables << (FormApercu->BtnImprimer->isEnabled() || FormApercu->BtnConfiguration->isEnabled());
    };
    return true;
  });
  // When the report was built, the window said "Création" and its cancel button was still
  // disabled.
  EXPECT_EQ(TRapportEssai::TexteALaCreation, QStringLiteral("Création du rapport..."));
  EXPECT_FALSE(TRapportEssai::AnnulableALaCreation);
  ASSERT_TRUE(FormApercu);
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 12 pages (fini)"));
  EXPECT_TRUE(FormApercu->BtnImprimer->isEnabled());
  EXPECT_TRUE(FormApercu->BtnConfiguration->isEnabled());
  // Entry k shows k pages: the first is sampled before the preview counts any page, so it carries
  // the generation message, and the twelfth says 11 pages.
  ASSERT_EQ(titres.size(), 12);
  EXPECT_EQ(titres[0], QStringLiteral("Génération du rapport en cours ..."));
  EXPECT_EQ(titres[1], QStringLiteral("Essai -=- 1 page (en cours)"));
  EXPECT_EQ(titres[11], QStringLiteral("Essai -=- 11 pages (en cours)"));
  EXPECT_FALSE(imprimables.contains(true));
  // The run is over: the variable is cleared, the preview keeps the report for printing.
  EXPECT_EQ(FRapport, nullptr);
  EXPECT_NE(FormApercu->Rapport(), nullptr);
  EXPECT_EQ(FormApercu->NbPages(), 12);
  // The preview opens maximized, and the busy cursor set for the run has been restored.
  EXPECT_TRUE(FormApercu->isMaximized());
  EXPECT_FALSE(FormPreparationRapport->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(FMessages.Textes().isEmpty()) << FMessages.Textes().join("|").toStdString();

  // Closing the preview is what frees the report it kept, once deferred deletions have run.
  FormApercu->close();
  QTest::qWait(1);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

// Previewing again reuses the open window: same pointer, the new title and page count, and only
// one live report.
TEST_F(Apercu, UnSecondRapportRemplaceLePremierDansLaMemeFenetre) {
  Apercevoir(3);
  TFormApercu* premiere = FormApercu;
  Apercevoir(2);
  EXPECT_EQ(FormApercu, premiere);
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 2 pages (fini)"));
  EXPECT_EQ(FormApercu->NbPages(), 2);
  // The first report went with its pages.
  EXPECT_EQ(TRapportEssai::NbVivants, 1);
}

// Escape is sent to the preparation window from inside page 3, while the run is still going.
TEST_F(Apercu, EchapPendantLaPreparationFermeLApercuEtLibereLeRapport) {
  Lancer(true, [&](TRapportEssai& r) {
    r.Apres = [&](TRapportEssai&, int iPage) {
      if (iPage == 3) QTest::keyClick(FormPreparationRapport, Qt::Key_Escape);
    };
    return true;
  });
  // The label shows the cancel text and Annule reports the request, while the preview and the
  // report are both gone.
  EXPECT_EQ(FormPreparationRapport->Label1->text(), QStringLiteral("Annulation du rapport ...."));
  EXPECT_TRUE(FormPreparationRapport->Annule());
  EXPECT_FALSE(FormPreparationRapport->isVisible());
  EXPECT_EQ(FormApercu, nullptr);
  EXPECT_EQ(FRapport, nullptr);
  QTest::qWait(1);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
  EXPECT_TRUE(FMessages.Textes().isEmpty());
}

// An EErreur thrown while page 2 is drawn becomes a single message with at least one beep, not an
// escaping exception.
TEST_F(Apercu, UneErreurDuRapportSeMontreAvecUnBip) {
  Lancer(true, [&](TRapportEssai& r) {
    r.Apres = [](TRapportEssai&, int iPage) {
      if (iPage == 2) throw EErreur(QStringLiteral("Panne pendant la page 2"));
    };
    return true;
  });
  EXPECT_EQ(FMessages.Textes(), QStringList{QStringLiteral("Panne pendant la page 2")});
  EXPECT_GE(FMessages.NbBips(), 1);
  EXPECT_FALSE(FormPreparationRapport->isVisible());
  // Nothing is left to print from a failed run.
  EXPECT_EQ(FormApercu, nullptr);
  QTest::qWait(1);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

// A preparer returning false stops everything before any window shows, and the report is already
// freed.
TEST_F(Apercu, UnRapportRefuseParSaPreparationNeSeMontrePas) {
  Lancer(true, [](TRapportEssai&) { return false; });
  EXPECT_EQ(FormApercu, nullptr);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

// Shown and activated with no report asked for, the preparation window hides itself; it also has a
// fixed 270 x 81 size.
TEST_F(Apercu, ActiveeSansDemandeLaFenetreSeFerme) {
  FormPreparationRapport = new TFormPreparationRapport;
  EXPECT_EQ(FormPreparationRapport->size(), QSize(270, 81));
  FormPreparationRapport->show();
  FormPreparationRapport->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([] { return !FormPreparationRapport->isVisible(); }));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

// With bApercu false the report goes straight to the scripted print dialog, which writes a 3-page
// PDF; no preview is made.
TEST_F(Apercu, ImpressionDirecteSansImprimanteVersUnPdf) {
  const QString chPdf = Chemin(QStringLiteral("direct.pdf"));
  FDialogues.ImprimerVersPdf(chPdf);
  Lancer(false, [](TRapportEssai& r) {
    EXPECT_EQ(FormPreparationRapport->Label1->text(), QStringLiteral("Impression du rapport..."));
    r.NbPages = 3;
    return true;
  });
  EXPECT_EQ(FormApercu, nullptr);
  EXPECT_EQ(NbPagesPdf(chPdf), 3);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

// ---- Zoom and pages ---------------------------------------------------------------------------

TEST_F(Apercu, ZoomParPasDeDixEntreDixEtCinqCents) {
  // A new preview starts fitted to the page.
  Apercevoir(1);
  EXPECT_TRUE(FormApercu->BtnZoomPage->isChecked());
  struct Cas {
    int iDepart;
    QToolButton* TFormApercu::*bouton;
    int iAttendu;
  };
  // The steps are ten, floored at 10 and capped at 500: 20 goes to 10, 10 stays at 10, 490 goes to
  // 500, 500 stays at 500, 80 goes to 90, and Normal sets 37 to 100.
  const Cas cas[] = {
      {20, &TFormApercu::BtnZoomMoins, 10}, {10, &TFormApercu::BtnZoomMoins, 10},
      {500, &TFormApercu::BtnZoomPlus, 500}, {490, &TFormApercu::BtnZoomPlus, 500},
      {80, &TFormApercu::BtnZoomPlus, 90},  {37, &TFormApercu::BtnZoomNormal, 100},
  };
  for (const Cas& c : cas) {
    FormApercu->SpinZoom->setValue(c.iDepart);
    // Applies the member pointer to reach the button of this case.
    Cliquer(FormApercu->*c.bouton);
    EXPECT_EQ(FormApercu->Zoom(), c.iAttendu) << c.iDepart;
    // The view's factor is the spin value over 100, so 90 gives 0.9.
    EXPECT_NEAR(FormApercu->Apercu->zoomFactor(), c.iAttendu / 100.0, 1e-6) << c.iDepart;
    // Only "Zoom normal" stays down among the three zoom toggles.
    EXPECT_EQ(FormApercu->BtnZoomNormal->isChecked(), c.bouton == &TFormApercu::BtnZoomNormal);
    EXPECT_FALSE(FormApercu->BtnZoomPage->isChecked());
    EXPECT_FALSE(FormApercu->BtnZoomLargeur->isChecked());
  }
}

TEST_F(Apercu, ZoomAjustePageEtLargeur) {
  Apercevoir(1);
  // Normal is clicked first so the Page click changes the mode instead of repeating the state the
  // preview opens with.
  Cliquer(FormApercu->BtnZoomNormal);
  Cliquer(FormApercu->BtnZoomPage);
  const int iPage = FormApercu->Zoom();
  // The spin box shows the fitted factor rounded to a percent.
  EXPECT_EQ(iPage, int(std::lround(FormApercu->Apercu->zoomFactor() * 100)));
  EXPECT_TRUE(FormApercu->BtnZoomPage->isChecked());
  EXPECT_FALSE(FormApercu->BtnZoomNormal->isChecked());
  Cliquer(FormApercu->BtnZoomLargeur);
  EXPECT_TRUE(FormApercu->BtnZoomLargeur->isChecked());
  EXPECT_FALSE(FormApercu->BtnZoomPage->isChecked());
  // Fitting the whole page is limited by both width and height, so fitting the width alone can
  // never give a smaller zoom.
  EXPECT_GE(FormApercu->Zoom(), iPage);
  // Typing a zoom releases the toggles and applies it.
  FormApercu->SpinZoom->selectAll();
  QTest::keyClicks(FormApercu->SpinZoom, QStringLiteral("150"));
  EXPECT_EQ(FormApercu->Zoom(), 150);
  EXPECT_NEAR(FormApercu->Apercu->zoomFactor(), 1.5, 1e-6);
  EXPECT_FALSE(FormApercu->BtnZoomLargeur->isChecked());
}

TEST_F(Apercu, BoutonsDePageSelonLaPageCourante) {
  Apercevoir(12);
  TFormApercu* f = FormApercu;
  struct Cas {
    QToolButton* TFormApercu::*bouton;
    int iPage;
  };
  // Last, previous, first, next in turn: 12, 11, 1, 2, which reaches both ends and one step in
  // from each.
  const Cas cas[] = {{&TFormApercu::BtnDerniere, 12}, {&TFormApercu::BtnPrecedente, 11},
                     {&TFormApercu::BtnPremiere, 1}, {&TFormApercu::BtnSuivante, 2}};
  EXPECT_EQ(f->PageCourante(), 1);
  EXPECT_FALSE(f->BtnPremiere->isEnabled());
  EXPECT_FALSE(f->BtnPrecedente->isEnabled());
  for (const Cas& c : cas) {
    Cliquer(f->*c.bouton);
    EXPECT_EQ(f->PageCourante(), c.iPage);
    EXPECT_EQ(f->SpinPage->value(), c.iPage);
    // First and previous are enabled only past page 1, and next and last only before page 12.
    EXPECT_EQ(f->BtnPremiere->isEnabled(), c.iPage > 1);
    EXPECT_EQ(f->BtnPrecedente->isEnabled(), c.iPage > 1);
    EXPECT_EQ(f->BtnSuivante->isEnabled(), c.iPage < 12);
    EXPECT_EQ(f->BtnDerniere->isEnabled(), c.iPage < 12);
  }
  EXPECT_TRUE(f->SpinPage->isEnabled());
  EXPECT_EQ(f->SpinPage->maximum(), 12);
  // Typing a number in the page box jumps straight to that page.
  f->SpinPage->selectAll();
  QTest::keyClicks(f->SpinPage, QStringLiteral("7"));
  EXPECT_EQ(f->PageCourante(), 7);
}

// With a single page every page button and the page box are disabled.
TEST_F(Apercu, UneSeulePageNeLaissePasDeBoutonDePage) {
  Apercevoir(1);
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 1 page (fini)"));
  for (QWidget* w : {static_cast<QWidget*>(FormApercu->BtnPremiere), static_cast<QWidget*>(FormApercu->BtnPrecedente),
                     static_cast<QWidget*>(FormApercu->BtnSuivante), static_cast<QWidget*>(FormApercu->BtnDerniere),
                     static_cast<QWidget*>(FormApercu->SpinPage)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(Apercu, TexteDuPapier) {
  struct Cas {
    QPageSize taille;
    QPageLayout::Orientation orientation;
    TCodePapier code;
    const char* attendu;
  };
  // The longer side is always written first, and the name follows the size: the custom 210 x 297
  // sheet is still called A4, while 100 x 150 is "personnalisé".
  const Cas cas[] = {
      {QPageSize(QPageSize::A4), QPageLayout::Landscape, TCodePapier::A4, "297*210 (paysage, A4)"},
      {QPageSize(QPageSize::A4), QPageLayout::Portrait, TCodePapier::A4, "297*210 (portrait, A4)"},
      // The planning report's own custom 210 x 297 mm sheet.
      {QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Landscape, TCodePapier::Personnalise,
       "297*210 (paysage, A4)"},
      {QPageSize(QPageSize::A3), QPageLayout::Landscape, TCodePapier::A3, "420*297 (paysage, A3)"},
      {QPageSize(QSizeF(100, 150), QPageSize::Millimeter), QPageLayout::Portrait, TCodePapier::Personnalise,
       "150*100 (portrait, personnalisé)"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TextePapier(QPageLayout(c.taille, c.orientation, QMarginsF()), c.code), QString::fromUtf8(c.attendu));
}

// Copies range from 1 to 999 and start at 1; the label is the spin box's buddy.
TEST_F(Apercu, CopiesDeUnAQuatreCentQuatreVingtDixNeuf) {
  Apercevoir(1);
  EXPECT_EQ(FormApercu->SpinCopies->value(), 1);
  EXPECT_EQ(FormApercu->SpinCopies->minimum(), 1);
  EXPECT_EQ(FormApercu->SpinCopies->maximum(), 999);
  EXPECT_EQ(FormApercu->LabelCopies->buddy(), FormApercu->SpinCopies);
  EXPECT_EQ(FormApercu->SpinCopies->toolTip(), QStringLiteral("Nombre de copie à imprimer."));
  EXPECT_EQ(FormApercu->SpinZoom->toolTip(), QStringLiteral("Niveau de zoom"));
  EXPECT_EQ(FormApercu->SpinPage->toolTip(), QStringLiteral("Aller à la page spécifiée"));
  EXPECT_EQ(FormApercu->LabelPapier->text(), QStringLiteral("297*210 (paysage, A4)"));
  EXPECT_TRUE(FormApercu->LabelPapier->isVisible());
}

// ---- Printing ---------------------------------------------------------------------------------

TEST_F(Apercu, ImprimerSansImprimanteProposeLeFichierPdf) {
  Apercevoir(1);
  const QString chPdf = Chemin(QStringLiteral("apercu.pdf"));
  QPrinter::OutputFormat format = QPrinter::NativeFormat;
  QString chPropose;
  // The scripted dialog records the format and file name it was offered, then redirects output to
  // the scratch folder and asks for 2 copies.
  FDialogues.RepondreImpression([&](QPrinter& p) {
    format = p.outputFormat();
    chPropose = p.outputFileName();
    p.setOutputFileName(chPdf);
    p.setCopyCount(2);
    return true;
  });
  FormApercu->SpinCopies->setValue(1);
  FormApercu->SpinZoom->setValue(150);
  Cliquer(FormApercu->BtnImprimer);
  EXPECT_EQ(format, QPrinter::PdfFormat);
  EXPECT_TRUE(chPropose.endsWith(QStringLiteral("Essai.pdf"))) << chPropose.toStdString();
  EXPECT_TRUE(FDialogues.DernierFichierPermis());
  // One page printed in two copies makes a 2-page PDF, and the copies chosen in the dialog come
  // back to the spin box.
  EXPECT_EQ(NbPagesPdf(chPdf), 2);
  EXPECT_EQ(FormApercu->SpinCopies->value(), 2);
  // Printed again, previewed again, at the zoom it had.
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 1 page (fini)"));
  EXPECT_EQ(FormApercu->Zoom(), 150);
  EXPECT_NEAR(FormApercu->Apercu->zoomFactor(), 1.5, 1e-6);
  EXPECT_TRUE(FormApercu->BtnImprimer->isEnabled());
  EXPECT_TRUE(FMessages.Textes().isEmpty()) << FMessages.Textes().join("|").toStdString();
}

TEST_F(Apercu, UneImpressionQuiEchoueLeDitEtLaisseImprimerDeNouveau) {
  Apercevoir(1);
  // The folder "absent" is never created, so writing the PDF fails.
  const QString chPdf = Chemin(QStringLiteral("absent/apercu.pdf"));
  FDialogues.ImprimerVersPdf(chPdf);
  Cliquer(FormApercu->BtnImprimer);
  // Exactly one error, naming the file, no file written, and printing still possible.
  ASSERT_EQ(FMessages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1) << FMessages.Textes().join("|").toStdString();
  EXPECT_TRUE(FMessages.Textes().first().contains(QStringLiteral("apercu.pdf")));
  EXPECT_FALSE(QFile::exists(chPdf));
  EXPECT_TRUE(FormApercu->BtnImprimer->isEnabled());
}

// The report needs at least 250 x 180 mm; A5 is smaller, so it draws one warning and the paper
// label stays on A4.
TEST_F(Apercu, ConfigurationRefuseUnPapierTropPetitEtAppliqueLAutre) {
  Lancer(true, [](TRapportEssai& r) {
    r.NbPages = 2;
    r.Mini = QSizeF(250, 180);
    return true;
  });
  ASSERT_TRUE(FormApercu);
  FDialogues.RepondreMiseEnPage([](QPrinter& p) {
    p.setPageSize(QPageSize(QPageSize::A5));
    return true;
  });
  Cliquer(FormApercu->BtnConfiguration);
  EXPECT_EQ(FMessages.Textes(TReponseurScripte::TGenre::Attention).size(), 1);
  EXPECT_EQ(FormApercu->LabelPapier->text(), QStringLiteral("297*210 (paysage, A4)"));

  // A3 landscape fits, so it is applied along with its 3 copies, and the preview is rebuilt on the
  // new sheet.
  FDialogues.RepondreMiseEnPage([](QPrinter& p) {
    p.setPageSize(QPageSize(QPageSize::A3));
    p.setPageOrientation(QPageLayout::Landscape);
    p.setCopyCount(3);
    return true;
  });
  Cliquer(FormApercu->BtnConfiguration);
  EXPECT_EQ(FormApercu->LabelPapier->text(), QStringLiteral("420*297 (paysage, A3)"));
  EXPECT_EQ(FormApercu->SpinCopies->value(), 3);
  EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 2 pages (fini)"));
  EXPECT_EQ(FormApercu->QRPrinter()->Page().pageSize().id(), QPageSize::A3);
  // Shown again on the new sheet, still fitted to the view.
  EXPECT_TRUE(FormApercu->BtnZoomPage->isChecked());
  EXPECT_EQ(FormApercu->Apercu->zoomMode(), TVueApercu::TModeZoom::Page);
  EXPECT_EQ(FormApercu->Zoom(), int(std::lround(FormApercu->Apercu->zoomFactor() * 100)));
}

// ---- Files ------------------------------------------------------------------------------------

TEST_F(Apercu, EnregistrerAjouteQrpAuNomSansPoint) {
  // The preview is saved in several names, checking where a ".qrp" suffix is added.
  Apercevoir(2);
  struct Cas {
    const char* saisi;
    const char* ecrit;
  };
  // The folder must exist for the second case, whose only dot sits in the folder name.
  ASSERT_TRUE(QDir(FDossier.path()).mkdir(QStringLiteral("plans.2025")));
  // "plan" becomes plan.qrp, and "plans.2025/plan" too, since only a dot in the file name counts;
  // "plan.v2" is written as typed.
  const Cas cas[] = {{"plan", "plan.qrp"}, {"plans.2025/plan", "plans.2025/plan.qrp"}, {"plan.v2", "plan.v2"}};
  for (const Cas& c : cas) {
    FDialogues.RepondreEnregistrer(Chemin(QString::fromUtf8(c.saisi)), TQRPrinter::FiltreQRP());
    Cliquer(FormApercu->BtnEnregistrer);
    EXPECT_TRUE(QFile::exists(Chemin(QString::fromUtf8(c.ecrit)))) << c.saisi;
  }
  // The dialog opens in the user's documents on PDF, the first of its types.
  EXPECT_EQ(FDialogues.DerniersFiltres(), TQRPrinter::FiltresEnregistrement());
  EXPECT_EQ(TQRPrinter::FiltresEnregistrement(),
            (QStringList{QStringLiteral("Document PDF (*.pdf)"), QStringLiteral("Fichier rapports (*.qrp)"),
                         QStringLiteral("Image PNG (*.png)")}));
  EXPECT_EQ(FDialogues.DernierFiltreInitial(), TQRPrinter::FiltrePDF());
  EXPECT_EQ(FDialogues.DernierDossier(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

  // Saving with the PDF filter writes both pages as a PDF.
  FDialogues.RepondreEnregistrer(Chemin(QStringLiteral("plan.pdf")), TQRPrinter::FiltrePDF());
  Cliquer(FormApercu->BtnEnregistrer);
  EXPECT_EQ(NbPagesPdf(Chemin(QStringLiteral("plan.pdf"))), 2);
  // A PDF named without a dot gets its suffix, as the report's own type does.
  FDialogues.RepondreEnregistrer(Chemin(QStringLiteral("plan-mars")), TQRPrinter::FiltrePDF());
  Cliquer(FormApercu->BtnEnregistrer);
  EXPECT_EQ(NbPagesPdf(Chemin(QStringLiteral("plan-mars.pdf"))), 2);
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("plan-mars"))));
  EXPECT_TRUE(FMessages.Textes().isEmpty()) << FMessages.Textes().join("|").toStdString();

  // A folder where the file should go: said, nothing written.
  FDialogues.RepondreEnregistrer(Chemin(QStringLiteral("plans.2025")), TQRPrinter::FiltrePDF());
  Cliquer(FormApercu->BtnEnregistrer);
  EXPECT_EQ(FMessages.Textes(TReponseurScripte::TGenre::Erreur).size(), 1);
}

// The preview is printed and saved, then closed, and the saved file must print the same as the
// live report did.
TEST_F(Apercu, UnRapportRouvertSImprimePareil) {
  Apercevoir(2);
  const QString chAvant = Chemin(QStringLiteral("avant.pdf")), chApres = Chemin(QStringLiteral("apres.pdf"));
  FDialogues.ImprimerVersPdf(chAvant);
  Cliquer(FormApercu->BtnImprimer);
  FDialogues.RepondreEnregistrer(Chemin(QStringLiteral("plan")), TQRPrinter::FiltreQRP());
  Cliquer(FormApercu->BtnEnregistrer);
  FormApercu->close();
  QTest::qWait(1);
  ASSERT_EQ(TRapportEssai::NbVivants, 0);

  // Reopened in a preview of its own: the file's title and pages, no report behind them.
  auto* f = new TFormApercu;
  FormApercu = f;
  EXPECT_EQ(f->Zoom(), TFormApercu::ZoomInitial);
  ASSERT_TRUE(Montrer(*f));
  FDialogues.RepondreOuvrir(Chemin(QStringLiteral("plan.qrp")));
  Cliquer(f->BtnOuvrir);
  EXPECT_EQ(FDialogues.Journal().last(), QStringLiteral("Ouvrir: Ouvrir un rapport à partir d'un fichier"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Essai -=- 2 pages (fini)"));
  // Reopened from a file, the window has the pages but no report behind them, and it hides the
  // paper label.
  EXPECT_EQ(f->Rapport(), nullptr);
  EXPECT_EQ(f->NbPages(), 2);
  EXPECT_EQ(f->PageCourante(), 1);
  EXPECT_FALSE(f->LabelPapier->isVisible());

  FDialogues.ImprimerVersPdf(chApres);
  Cliquer(f->BtnImprimer);
  // The print dialog of a reopened report still offers the PDF file.
  EXPECT_TRUE(FDialogues.DernierFichierPermis());
  ASSERT_EQ(NbPagesPdf(chApres), 2);
  // Its printer set-up is the print dialog, file output kept; the copies come back from it.
  FDialogues.RepondreImpression([](QPrinter& p) {
    p.setCopyCount(4);
    return true;
  });
  Cliquer(f->BtnConfiguration);
  EXPECT_EQ(FDialogues.Journal().last(), QStringLiteral("Imprimer"));
  EXPECT_TRUE(FDialogues.DernierFichierPermis());
  EXPECT_EQ(f->SpinCopies->value(), 4);
  // Each page of both PDFs is rendered at 72 dpi and compared pixel for pixel.
  for (int iPage : {1, 2}) {
    // At 72 dpi, 30 mm is 85 px across and 25 mm is 70 px down, inside the block that spans 57 to
    // 113 px across and 57 to 85 px down.
    const QImage avant = PagePdf(chAvant, iPage, 72), apres = PagePdf(chApres, iPage, 72);
    ASSERT_FALSE(avant.isNull());
    EXPECT_EQ(avant, apres) << iPage;
    // The red block from 20 mm across and down.
    EXPECT_EQ(QColor(apres.pixel(int(30 * 72 / 25.4), int(25 * 72 / 25.4))), Rouge);
  }
  EXPECT_TRUE(FMessages.Textes().isEmpty()) << FMessages.Textes().join("|").toStdString();
}

TEST_F(Apercu, UnFichierIlisibleNeChargeRien) {
  Apercevoir(2);
  FDialogues.RepondreEnregistrer(Chemin(QStringLiteral("plan")), TQRPrinter::FiltreQRP());
  Cliquer(FormApercu->BtnEnregistrer);
  QFile entier(Chemin(QStringLiteral("plan.qrp")));
  ASSERT_TRUE(entier.open(QIODevice::ReadOnly));
  const QByteArray octets = entier.readAll();
  struct Cas {
    const char* nom;
    QByteArray contenu;
  };
  // Three unreadable files: the saved report cut to two-thirds of its bytes, a file that starts
  // like a PDF, and an empty one.
  const Cas cas[] = {{"tronque.qrp", octets.left(octets.size() * 2 / 3)},
                     {"autre.qrp", QByteArray("%PDF-1.4 ceci n'est pas un rapport")},
                     {"vide.qrp", QByteArray()}};
  for (const Cas& c : cas) {
    const QString chFichier = Chemin(QString::fromUtf8(c.nom));
    QFile f(chFichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.contenu);
    f.close();
    // Messages are cleared on each pass so that each case expects exactly its own message.
    FMessages.Effacer();
    FDialogues.RepondreOuvrir(chFichier);
    Cliquer(FormApercu->BtnOuvrir);
    EXPECT_EQ(FMessages.Textes(), QStringList{QStringLiteral("Impossible de charger le fichier : %1").arg(chFichier)})
        << c.nom;
    // What was shown stays.
    EXPECT_NE(FormApercu->Rapport(), nullptr);
    EXPECT_EQ(FormApercu->windowTitle(), QStringLiteral("Essai -=- 2 pages (fini)"));
  }
  FMessages.Effacer();
  const QString chAbsent = Chemin(QStringLiteral("absent.qrp"));
  // Opening a file that doesn't exist returns false and shows the same message.
  EXPECT_FALSE(FormApercu->OuvrirFichier(chAbsent));
  EXPECT_EQ(FMessages.Textes(), QStringList{QStringLiteral("Impossible de charger le fichier : %1").arg(chAbsent)});
}

TEST_F(Apercu, FermerLApercu) {
  Apercevoir(1);
  EXPECT_EQ(FormApercu->BtnFermer->toolTip(), QStringLiteral("Fermer l'apercu"));
  // The close button removes the preview and, after deferred deletions, the report it kept.
  Cliquer(FormApercu->BtnFermer);
  QTest::qWait(1);
  EXPECT_EQ(FormApercu, nullptr);
  EXPECT_EQ(TRapportEssai::NbVivants, 0);
}

}  // namespace
