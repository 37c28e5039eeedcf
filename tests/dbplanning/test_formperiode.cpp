// The period window opened from the toolbar's "Autre période": days typed or picked in the
// drop-down calendar become the chart's displayed period, whole days; a period that cannot be
// read or that ends before it starts is refused with the texts kept.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "test_formtoolbar_base.h"
#include "controls/moncalendrier.h"
#include "dbplanning/formperiodeplanning.h"
#include "dbplanning/formtoolbar.h"
#include "forms/cadreboutons.h"
#include "planning/widgets/planning.h"

namespace {

using DateHeure::EncodeDate;
using DateHeure::EncodeDateHeure;

// One second as a fraction of a day; a validated end day is expected to become the last second of
// that day.
constexpr double kSeconde = 1.0 / 86400;

class Periode : public BaseFenetresPlanning {
 protected:
  void SetUp() override {
    BaseFenetresPlanning::SetUp();
    // A new toolbar for each test, tied to the chart; its "Autre période" entry is routed to
    // ChoisirPeriodePlanning.
    FBarre = new TFormToolBar;
    FBarre->SetPlanning(FChart);
    FBarre->OnChoisirPeriode = &ChoisirPeriodePlanning;
    FBarre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FBarre));
  }
  void TearDown() override {
    // The period window is kept between openings within a test, so it is freed only here, before
    // the toolbar.
    delete FormPeriodePlanning;
    delete FBarre;
    BaseFenetresPlanning::TearDown();
  }
  // "Autre période" chosen; the steps run while the window is shown modally.
  void AutrePeriode(const std::function<void(TFormPeriodePlanning*)>& pendant) {
    // Set once the steps have run, checked after the menu returns.
    bool vu = false;
    // The steps wait for the window: the menu is still opening when the timer first runs.
    std::function<void()> attendre = [&] {
      // Polls every 10 ms until the window exists and is shown. attendre is captured by reference
      // in its own timers, so the steps must have run before CliquerEntree returns, as the checks
      // below require.
      if (!FormPeriodePlanning || !FormPeriodePlanning->isVisible()) {
        QTimer::singleShot(10, attendre);
        return;
      }
      vu = true;
      pendant(FormPeriodePlanning);
    };
    QTimer::singleShot(0, attendre);
    CliquerEntree(FBarre->MnuPeriode, FBarre->MnuAutrePeriode);
    EXPECT_TRUE(vu);
    // The steps must have closed the window, by Valider or Annuler.
    EXPECT_FALSE(FormPeriodePlanning && FormPeriodePlanning->isVisible());
  }
  // Replaces the whole text by keystrokes, so the field's own parsing is exercised rather than a
  // value set directly.
  static void Taper(TDateEditJour* champ, const QString& chTexte) {
    champ->setFocus();
    champ->selectAll();
    QTest::keyClick(champ, Qt::Key_Delete);
    QTest::keyClicks(champ, chTexte);
  }
  static void Valider(TFormPeriodePlanning* f) {
    QTest::mouseClick(f->CadreValiderAnnuler1->BtnValider(), Qt::LeftButton);
  }
  static void Annuler(TFormPeriodePlanning* f) {
    QTest::mouseClick(f->CadreValiderAnnuler1->BtnAnnuler(), Qt::LeftButton);
  }
  TFormToolBar* FBarre = nullptr;
};

// Starts on the automatic range, which a validated period must turn off.
TEST_F(Periode, DixAuDouzeMarsJoursEntiers) {
  FChart->SetPlageAuto(true);
  AutrePeriode([](TFormPeriodePlanning* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Période du planning"));
    EXPECT_EQ(f->Label3->text(),
              QStringLiteral("Choisissez les dates entre lesquels vous voulez afficher les OFs"));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("Date début :"));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Date fin :"));
    EXPECT_EQ(f->DateEditDateDebut->toolTip(), QStringLiteral("Début de la période de sélection"));
    EXPECT_EQ(f->DateEditDateFin->toolTip(), QStringLiteral("Fin de la période de sélection"));
    Taper(f->DateEditDateDebut, QStringLiteral("10/03/2030"));
    // No leading zero on the month: the field still reads 12 March.
    Taper(f->DateEditDateFin, QStringLiteral("12/3/2030"));
    Valider(f);
  });
  EXPECT_FALSE(FChart->PlageAuto());
  EXPECT_DOUBLE_EQ(FChart->PlageDebut(), EncodeDate(2030, 3, 10));
  // Whole days: end day 12 becomes 13 March minus one second, 23:59:59 on the 12th; EXPECT_NEAR
  // absorbs the rounding of the subtraction.
  EXPECT_NEAR(FChart->PlageFin(), EncodeDate(2030, 3, 13) - kSeconde, 1e-9);
  EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeExplicite);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

TEST_F(Periode, AnnulerNeChangeRien) {
  // Starts from the week period, so the checks show that cancelling neither resets the toolbar's
  // choice nor turns on the automatic range.
  FBarre->AppliquerPeriode(TFormToolBar::PeriodeSemaine);
  const TDateTime debut = FChart->PlageDebut(), fin = FChart->PlageFin();
  AutrePeriode([](TFormPeriodePlanning* f) {
    Taper(f->DateEditDateDebut, QStringLiteral("10/03/2030"));
    Annuler(f);
  });
  EXPECT_EQ(FChart->PlageDebut(), debut);
  EXPECT_EQ(FChart->PlageFin(), fin);
  EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeSemaine);
  EXPECT_FALSE(FChart->PlageAuto());
}

// The window is kept, and refilled from the chart: a period starting late on the day
// before shows that day.
TEST_F(Periode, RempliDuPlanningAChaqueOuverture) {
  FChart->SetPlageAuto(false);
  FChart->SetPlageDebut(EncodeDateHeure(2030, 1, 7, 23, 30));
  FChart->SetPlageFin(EncodeDateHeure(2030, 1, 10, 0, 30));
  TFormPeriodePlanning* premiere = nullptr;
  AutrePeriode([&](TFormPeriodePlanning* f) {
    premiere = f;
    // Each bound shows the day it falls in: 23:30 on the 7th gives 07/01, 00:30 on the 10th gives
    // 10/01.
    EXPECT_EQ(f->DateEditDateDebut->text(), QStringLiteral("07/01/2030"));
    EXPECT_EQ(f->DateEditDateFin->text(), QStringLiteral("10/01/2030"));
    Taper(f->DateEditDateDebut, QStringLiteral("01/02/2030"));
    Annuler(f);
  });
  AutrePeriode([&](TFormPeriodePlanning* f) {
    // The same window comes back, and the text typed before cancelling (01/02/2030) is replaced by
    // the chart's start.
    EXPECT_EQ(f, premiere);
    EXPECT_EQ(f->DateEditDateDebut->text(), QStringLiteral("07/01/2030"));
    Annuler(f);
  });
}

TEST_F(Periode, JourChoisiDansLeCalendrierDeroulant) {
  AutrePeriode([](TFormPeriodePlanning* f) {
    Taper(f->DateEditDateDebut, QStringLiteral("05/03/2030"));
    Taper(f->DateEditDateFin, QStringLiteral("05/03/2030"));
    TDateEditJour* champ = f->DateEditDateFin;
    QTest::mouseClick(champ->BoutonDeroulant(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(champ->Deroulant()));
    TMonCalendrier* cal = champ->Calendrier();
    // The drop-down calendar starts on the day typed in the field.
    EXPECT_DOUBLE_EQ(cal->CalendarDate(), EncodeDate(2030, 3, 5)) << "opens on the day typed";
    // The grid cell of the 20th of the shown month, clicked at its centre; picking closes the
    // drop-down and writes the day into the field.
    const QPoint cellule = cal->CelluleDuJour(20);
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->RectCellule(cellule.x(), cellule.y()).center());
    EXPECT_FALSE(champ->Deroulant()->isVisible());
    EXPECT_EQ(champ->text(), QStringLiteral("20/03/2030"));
    Valider(f);
  });
  EXPECT_DOUBLE_EQ(FChart->PlageDebut(), EncodeDate(2030, 3, 5));
  // The start stays the typed 5 March; the picked 20 March becomes 21 March minus one second.
  EXPECT_NEAR(FChart->PlageFin(), EncodeDate(2030, 3, 21) - kSeconde, 1e-9);
}

// Refused: the window stays with the texts typed, a warning names the field; the chart and
// the toolbar's choice are untouched.
TEST_F(Periode, PeriodeIlisibleOuALEnversRefusee) {
  // Each case gives a trace name, the texts for both fields and the single warning expected.
  struct Cas {
    const char* nom;
    const char* debut;
    const char* fin;
    const char* message;
  };
  // The fields are read as jj/mm/aaaa, start first. The years 1900 to 2999 are checked before the
  // order: "fin en l'an 1" also ends before it starts, yet gets the range warning. The length
  // limit is checked last.
  const Cas cas[] = {
      {"début vide", "", "12/03/2030", "\"Date début\" : \"\" n'est pas une date valide (jj/mm/aaaa)."},
      {"fin illisible", "10/03/2030", "32/03/2030",
       "\"Date fin\" : \"32/03/2030\" n'est pas une date valide (jj/mm/aaaa)."},
      {"texte", "demain", "12/03/2030",
       "\"Date début\" : \"demain\" n'est pas une date valide (jj/mm/aaaa)."},
      {"fin avant le début", "12/03/2030", "10/03/2030",
       "La date de fin (10/03/2030) précède la date de début (12/03/2030)."},
      {"fin en l'an 1", "01/01/2026", "01/01/0001",
       "La date du 01/01/0001 est hors des dates du planning : choisissez un jour entre le 01/01/1900 et le "
       "31/12/2999."},
      {"début en l'an 9999", "31/12/9999", "31/12/9999",
       "La date du 31/12/9999 est hors des dates du planning : choisissez un jour entre le 01/01/1900 et le "
       "31/12/2999."},
      {"quinze ans", "01/01/2030", "31/12/2044",
       "La période du 01/01/2030 au 31/12/2044 dépasse dix ans (3660 jours) : choisissez une période plus courte."},
  };
  // The automatic period is applied first, so the checks below show that a refusal leaves both the
  // automatic flag and the toolbar's choice as they were.
  FBarre->AppliquerPeriode(TFormToolBar::PeriodeAuto);
  const TDateTime debut = FChart->PlageDebut(), fin = FChart->PlageFin();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Cleared for each case, so each sees only its own warning.
    FReponses.Effacer();
    AutrePeriode([&](TFormPeriodePlanning* f) {
      Taper(f->DateEditDateDebut, QString::fromUtf8(c.debut));
      Taper(f->DateEditDateFin, QString::fromUtf8(c.fin));
      Valider(f);
      // Refused: Valider did not close the window.
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(f->DateEditDateDebut->text(), QString::fromUtf8(c.debut));
      EXPECT_EQ(f->DateEditDateFin->text(), QString::fromUtf8(c.fin));
      EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
                QStringList{QString::fromUtf8(c.message)});
      // Cancelling closes the window, so the helper's last check holds and the next case opens it
      // again.
      Annuler(f);
    });
    EXPECT_TRUE(FChart->PlageAuto());
    EXPECT_EQ(FChart->PlageDebut(), debut);
    EXPECT_EQ(FChart->PlageFin(), fin);
    EXPECT_EQ(FBarre->ChoixPeriode(), TFormToolBar::PeriodeAuto);
  }
}

}  // namespace
