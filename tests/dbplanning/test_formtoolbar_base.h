#pragma once
// The planning windows on a chart filled in memory (the demonstration plan), shown
// offscreen, with settings of their own and every message answered by the test.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../base/lienstest.h"
#include "../data/reglagestemporaires.h"
#include "base/datetime.h"
#include "base/reponseurscripte.h"
#include "data/reglages.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "fenetrestest.h"
#include "forms/fenetres.h"
#include "planning/core/listeof.h"
#include "planning/demo/jeuplanning.h"

// Tuesday 2030-01-08 10:00, so that periods and dates do not depend on the day of the run.
inline TDateTime HorlogeTest() { return DateHeure::EncodeDateHeure(2030, 1, 8, 10, 0); }

class BaseFenetresPlanning : public TReglagesTemporaires {
 protected:
  void SetUp() override {
    ApplicationGraphique();
    TReglagesTemporaires::SetUp();
    Reglages().OuvreLocalisation(QStringLiteral("VestrelleTest"), false);
    DateHeure::FixerHorloge(&HorlogeTest);
    FChart = new TDBPlanningZephon;
    TOptionsJeuPlanning o;
    o.NbLignes = 4;
    o.NbOFParLigne = 5;
    o.NbOFAttente = 12;
    o.NbJours = 30;
    o.Debut = DateHeure::EncodeDate(2030, 1, 7);
    RemplirJeuPlanning(*FChart, o);
    FChart->resize(900, 400);
    FChart->show();
  }
  void TearDown() override {
    delete FChart;
    FLiens.Vider();
    DateHeure::FixerHorloge(nullptr);
    TReglagesTemporaires::TearDown();
  }

  int NbAttente() const { return FChart->ListeOF().Attente().size(); }

  static QAction* Entree(QMenu* menu, const QString& libelle) {
    for (QAction* a : menu->actions())
      if (a->text() == libelle) return a;
    return nullptr;
  }

  TReponseurScripte FReponses;
  TDBPlanningZephon* FChart = nullptr;
  TLiensTest<TLiensPlanning> FLiens{LiensPlanning};
};
