// Rights applied to a real record-management bar and to the print buttons of a screen.

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include "base/reponseurscripte.h"
#include "controls/btnimprimerfleche.h"
#include "data/outilsjeux.h"
#include "fb/jeumodifiable.h"
#include "forms/dbgestion2.h"
#include "forms/outilsgestion.h"

namespace {

QApplication& Appli() {
  static int argc = 1;
  static char nom[] = "test_outilsgestion";
  static char* argv[] = {nom, nullptr};
  // Static argc and argv because QApplication keeps references to them for its whole life; the
  // application is built once and never deleted.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A screen with its bar over a closed updatable dataset, and a frame with a print button.
struct AvecAppli {
  // As the first base, it is constructed before Ecran's members, so the application exists before
  // any widget is built.
  AvecAppli() { Appli(); }
};

struct Ecran : AvecAppli {
  Ecran() {
    // The rights provider is asked by this object name.
    fiche.setObjectName("FormDroits");
    jeu->SetSelectSQL("SELECT ID FROM T");
    jeu->SetInsertSQL("INSERT INTO T (ID) VALUES (:ID)");
    jeu->SetModifySQL("UPDATE T SET ID = :ID WHERE ID = :OLD_ID");
    jeu->SetDeleteSQL("DELETE FROM T WHERE ID = :OLD_ID");
    barre->setObjectName("Barre");
    // All four statements are set, so the rights test can see the insert and delete statements
    // removed and the modify statement kept.
    barre->SetDataSet(jeu);
  }
  QWidget fiche;
  // fiche is declared first, so it exists before it is given as the parent, and these members are
  // deleted with it.
  TJeuModifiable* jeu = new TJeuModifiable(&fiche);
  TDBGestion2* barre = new TDBGestion2(&fiche);
  QWidget* cadre = new QWidget(&fiche);
  TBtnImprimerFleche* imprimer = new TBtnImprimerFleche(cadre);
};

class DroitsFicheBarre : public ::testing::Test {
 protected:
  // Resets the provider so one test's rights never reach the next.
  void TearDown() override { SetFournisseurDroits(nullptr); }
  TReponseurScripte FReponses;
};

TEST_F(DroitsFicheBarre, DroitsRetiresPuisRendusDepuisLaConception) {
  Ecran e;
  SetFournisseurDroits([](const QString& chFiche) {
    return chFiche == "FormDroits" ? dfLecture | dfModificationBis : DroitsTous;
  });
  EXPECT_TRUE(AppliqueDroitsFiche(&e.fiche, e.barre, e.cadre));
  EXPECT_FALSE(e.barre->AjoutPossible());
  EXPECT_FALSE(e.barre->DuplicationPossible());
  EXPECT_FALSE(e.barre->SupprPossible());
  EXPECT_TRUE(e.barre->ModifPossible()) << "the second modify grant counts";
  EXPECT_TRUE(e.jeu->InsertSQL().isEmpty());
  EXPECT_TRUE(e.jeu->DeleteSQL().isEmpty());
  EXPECT_FALSE(e.jeu->ModifySQL().isEmpty());
  EXPECT_FALSE(e.imprimer->EnabledBoutons());

  // Rights given back: the bar returns to what its design allowed.
  SetFournisseurDroits(nullptr);
  // With no provider, all rights apply, and the bar and print buttons return to what the design
  // set.
  EXPECT_TRUE(AppliqueDroitsFiche(&e.fiche, e.barre, e.cadre));
  EXPECT_TRUE(e.barre->AjoutPossible());
  EXPECT_TRUE(e.barre->DuplicationPossible());
  EXPECT_TRUE(e.barre->SupprPossible());
  EXPECT_TRUE(e.imprimer->EnabledBoutons());
}

TEST_F(DroitsFicheBarre, SansDroitDeLecture) {
  Ecran e;
  SetFournisseurDroits([](const QString&) { return dfAjout; });
  // Without read rights, the result is false, and the test expects adding allowed and modifying
  // not.
  EXPECT_FALSE(AppliqueDroitsFiche(&e.fiche, e.barre, nullptr));
  EXPECT_TRUE(e.barre->AjoutPossible());
  EXPECT_FALSE(e.barre->ModifPossible());
}

TEST_F(DroitsFicheBarre, BarreSansJeuSignalee) {
  Appli();
  TDBGestion2 barre;
  barre.setObjectName("DBGestion1");
  DroitsSurGestion(&barre, "CLIENT");
  // The error names the bar by its object name.
  EXPECT_EQ(FReponses.Textes(), QStringList{"ERREUR : dataset non assigné dans DBGestion 'DBGestion1'"});
}

TEST_F(DroitsFicheBarre, BarreTrouveeSurLaFicheDuJeu) {
  Ecran e;
  EXPECT_EQ(BarreDuJeu(&e.fiche, e.jeu), e.barre);
  TJeuModifiable autre;
  // A dataset that no bar on the form uses gives nullptr.
  EXPECT_EQ(BarreDuJeu(&e.fiche, &autre), nullptr);
}

}  // namespace
