#pragma once
// The planning windows as the application opens them (planning, waiting list, toolbar with
// its search and period entries, search window), with the data module on a copy of the
// demonstration database, settings of their own and every message answered by the test.
#include <QTimer>
#include <optional>

#include "base/widgets/couleurs.h"
#include "data/dialoguecouleurscripte.h"
#include "dbplanning/formoption.h"
#include "dbplanning/formperiodeplanning.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formrecherche.h"
#include "dbplanning/formtoolbar.h"
#include "forms/fenetres.h"
#include "planning/widgets/attente.h"
#include "planningdemotest.h"
#include "test_formrecherche_souris.h"

class FenetresDemo : public PlanningDemoTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlanningDemoTest::SetUp());
    // Bars without texts: their colours are read pixel by pixel.
    EcritEntier(QStringLiteral("Init"), QStringLiteral("AffichageSup"), 0);
    EcritEntier(QStringLiteral("Init"), QStringLiteral("AffichageInf"), 0);
    // As start-up does: options, planning, waiting list, toolbar, search.
    OuvreFiche(FormOption);
    OuvreFiche(FormPlanning);
    InscrireFormAttente();
    InscrireFormToolBar();
    LiensPlanning.OuvrirAttente();
    LiensPlanning.OuvrirToolBar();
    InscrireFormRecherche();
    Ouvrir();
  }
  void TearDown() override {
    if (FormPlanning) FormPlanning->DBPlanning1->SetModifPlanning(false);
    delete FormOption;
    delete FormRecherche;
    delete FormPeriodePlanning;
    delete FormToolBar;
    delete FormAttente;
    delete FormPlanning;
    FLiens.Vider();
    PlanningDemoTest::TearDown();
  }

  void Ouvrir() { OuvrirPlanning(1000); }

  // Runs the steps once a modal window of this type shows (the click that opens it waits).
  template <class F>
  static void PendantModale(F*& xFiche, std::function<void(F*)> etapes) {
    auto attendre = std::make_shared<std::function<void()>>();
    *attendre = [&xFiche, etapes, attendre] {
      if (!xFiche || !xFiche->isVisible()) {
        QTimer::singleShot(10, *attendre);
        return;
      }
      etapes(xFiche);
    };
    QTimer::singleShot(0, *attendre);
  }
  // The colour drawn in the upper half of an order's production on the chart, or nothing
  // when that place is off the visible chart.
  std::optional<QColor> CouleurSurPlanning(const QImage& rendu, const TUnOF* of) const {
    const TUneLigne* l = of->CodeLigne >= 0 ? Planning()->Ligne(of->CodeLigne) : nullptr;
    if (!l || !Planning()->LigneAffichable(const_cast<TUneLigne*>(l))) return std::nullopt;
    const TDateTime milieu = (of->DebutProduction() + of->FinProduction()) / 2;
    if (milieu <= Planning()->DebutAffiche() || milieu >= Planning()->FinAffiche()) return std::nullopt;
    const int x = Planning()->DateToX(milieu);
    const int y = PlanningDim::HauteurEntete + int(l->Haut + Planning()->HauteurRang() / 4) + 2;
    if (x < Planning()->LargeurNomMachine() + 2 || y >= Planning()->HauteurClient() - 2 ||
        Planning()->DureeToLargeur(of->FinProduction() - of->DebutProduction()) < 6)
      return std::nullopt;
    return rendu.pixelColor(x, y);
  }
  QImage RenduPlanning() const {
    // The bars' own colours are read: closed time, lightened or hatched inside them, would
    // stand in the way wherever an order spans a night.
    Planning()->SetTempsFermeDansOF(false);
    Planning()->Repeindre();
    QImage img(Planning()->size(), QImage::Format_RGB32);
    Planning()->render(&img);
    return img;
  }
  // Whether a waiting order's cell is in sight, and whether it holds a colour somewhere
  // (the cell is drawn from a template whose pixels are recoloured).
  static bool VisibleEnAttente(const QImage& rendu, TUnOF* of) {
    int x = 0, y = 0;
    FormAttente->Attente1->PositionOF(of, x, y);
    return x >= 0 && y >= 0 && x + TFormAttente::TailleOF <= rendu.width() &&
           y + TFormAttente::TailleOF <= rendu.height();
  }
  static bool CelluleContient(const QImage& rendu, TUnOF* of, QColor c) {
    int x = 0, y = 0;
    FormAttente->Attente1->PositionOF(of, x, y);
    for (int dx = 0; dx < TFormAttente::TailleOF; ++dx)
      for (int dy = 0; dy < TFormAttente::TailleOF; ++dy)
        if (rendu.rect().contains(x + dx, y + dy) && rendu.pixelColor(x + dx, y + dy) == c) return true;
    return false;
  }
  static QImage RenduAttente() { return FormAttente->Attente1->grab().toImage(); }
  QColor Gris() const { return QColor(VersQColor(Planning()->CouleurGrise()).rgb()); }

};
