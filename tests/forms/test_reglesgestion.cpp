// The record bar's rules alone, with no widget and no dataset: the buttons each state
// enables under the screen's rights, read-only and back, the edit in progress through a
// duplication, the refusals, and a locked post tried again at most twice.
#include <gtest/gtest.h>

#include "forms/reglesgestion.h"

namespace {

// The buttons as a text of 0 and 1 in TIndexBouton order, from "Ajouter" on (the arrows
// follow Fleches).
std::string Boutons(const TReglesGestion& r, TTypeEtat s) {
  const auto actifs = r.BoutonsActifs(s);
  std::string t;
  for (int i = ibAjouter; i < NbBoutonsGestion; ++i) t += actifs[i] ? '1' : '0';
  return t;
}

TEST(ReglesGestion, BoutonsSelonEtatEtDroits) {
  struct Cas {
    const char* nom;
    void (*droits)(TReglesGestion&);
    TTypeEtat etat;
    // Ajouter, Supprimer, Modifier, Dupliquer, Valider, Annuler, Raffraichir.
    const char* attendu;
  };
  const Cas cas[] = {
      {"tous droits, navigation", [](TReglesGestion&) {}, teDeplacement, "1111001"},
      {"tous droits, vide", [](TReglesGestion&) {}, teVide, "1000001"},
      {"tous droits, modification", [](TReglesGestion&) {}, teModif, "0000110"},
      {"tous droits, ajout", [](TReglesGestion&) {}, teAjout, "0000110"},
      {"tous droits, grisé", [](TReglesGestion&) {}, teGrise, "0000000"},
      {"tous droits, suppression", [](TReglesGestion&) {}, teSuppression, "0000000"},
      {"sans suppression", [](TReglesGestion& r) { r.SetSupprPossible(false); }, teDeplacement, "1011001"},
      // Without the right to add, neither "Ajouter" nor "Dupliquer" is offered.
      {"sans ajout", [](TReglesGestion& r) { r.SetActionsPossibles(apModification | apSuppression); },
       teDeplacement, "0110001"},
      {"sans bouton dupliquer", [](TReglesGestion& r) { r.ChangerTouches(tvDuplication, false); },
       teDeplacement, "1110001"},
      {"lecture seule, navigation", [](TReglesGestion& r) { r.SetLectureSeule(true, false); }, teDeplacement,
       "0000001"},
      {"lecture seule, modification", [](TReglesGestion& r) { r.SetLectureSeule(true, false); }, teModif,
       "0000000"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TReglesGestion r;
    c.droits(r);
    EXPECT_EQ(Boutons(r, c.etat), c.attendu);
  }
}

TEST(ReglesGestion, EtatDuJeuEtEtatAffiche) {
  TEtatDonnees d;
  EXPECT_EQ(TReglesGestion::EtatDuJeu(d), teGrise);
  EXPECT_EQ(TReglesGestion::EtatEffectif(teDeplacement, d), teGrise);
  d.bActif = true;
  d.bVide = d.bDebut = d.bFin = true;
  EXPECT_EQ(TReglesGestion::EtatDuJeu(d), teVide);
  EXPECT_EQ(TReglesGestion::EtatEffectif(teDeplacement, d), teVide);
  // An insert into an empty dataset shows as an insert, not as empty.
  d.bInsertion = true;
  EXPECT_EQ(TReglesGestion::EtatDuJeu(d), teAjout);
  EXPECT_EQ(TReglesGestion::EtatEffectif(teAjout, d), teAjout);
  d = {true, false, true, false, false, false};
  EXPECT_EQ(TReglesGestion::EtatDuJeu(d), teModif);
  d.bEdition = false;
  EXPECT_EQ(TReglesGestion::EtatDuJeu(d), teDeplacement);
}

TEST(ReglesGestion, FlechesAuxBoutsEtPendantUneModification) {
  TEtatDonnees milieu{true, false, false, false, false, false};
  EXPECT_EQ(TReglesGestion::Fleches(milieu, teDeplacement, true), std::make_pair(true, true));
  TEtatDonnees debut = milieu;
  debut.bDebut = true;
  EXPECT_EQ(TReglesGestion::Fleches(debut, teDeplacement, true), std::make_pair(false, true));
  TEtatDonnees edition = milieu;
  edition.bEdition = true;
  EXPECT_EQ(TReglesGestion::Fleches(edition, teModif, true), std::make_pair(false, false));
  // A bar that does not grey its arrows during an edit keeps them.
  EXPECT_EQ(TReglesGestion::Fleches(edition, teModif, false), std::make_pair(true, true));
  EXPECT_EQ(TReglesGestion::Fleches(TEtatDonnees{}, teDeplacement, false), std::make_pair(false, false));
}

// Going read-only and back gives the set of before back exactly, however often the screen
// says "not read-only" on the way (each activation of a data screen does).
TEST(ReglesGestion, LectureSeuleRendLesDroitsDAvant) {
  TReglesGestion r;
  r.SetSupprPossible(false);
  const TActionsPossibles actions = r.Actions();
  const TTouchesVisibles touches = r.Touches();

  EXPECT_TRUE(r.SetLectureSeule(false, false));
  EXPECT_TRUE(r.SetLectureSeule(true, false));
  EXPECT_TRUE(r.LectureSeule());
  EXPECT_EQ(r.Touches(), touches & ~TTouchesVisibles(tvAjout | tvModification | tvDuplication));
  EXPECT_FALSE(r.SetLectureSeule(true, false)) << "already read-only";
  EXPECT_TRUE(r.SetLectureSeule(false, false));
  EXPECT_FALSE(r.LectureSeule());
  EXPECT_EQ(r.Actions(), actions);
  EXPECT_EQ(r.Touches(), touches);

  // Twice more: still the same set, never the read-only one.
  for (int i = 0; i < 2; ++i) {
    r.SetLectureSeule(false, false);
    r.SetLectureSeule(true, false);
    r.SetLectureSeule(false, false);
    EXPECT_EQ(r.Actions(), actions);
    EXPECT_EQ(r.Touches(), touches);
  }
  // Rights are not taken from under a row being edited.
  EXPECT_FALSE(r.SetLectureSeule(true, true));
  EXPECT_FALSE(r.LectureSeule());
}

TEST(ReglesGestion, DuplicationJusquALaValidation) {
  TReglesGestion r;
  EXPECT_EQ(r.Edition(), TEdition::edAucune);
  r.DemandeDuplication(true);
  r.DebutInsertion();
  EXPECT_TRUE(r.DuplicationEnCours());
  EXPECT_TRUE(r.ModeInsertion());
  // Posted: no duplication pending, but a failed write is still taken up as an insert.
  r.FinEdition();
  EXPECT_FALSE(r.DuplicationEnCours());
  EXPECT_TRUE(r.ModeInsertion());
  r.DebutModification();
  EXPECT_FALSE(r.ModeInsertion());
  // "Ajouter" after "Dupliquer" was refused: a plain insert.
  r.DemandeDuplication(true);
  r.DemandeDuplication(false);
  r.DebutInsertion();
  EXPECT_EQ(r.Edition(), TEdition::edAjout);
}

TEST(ReglesGestion, Refus) {
  TReglesGestion r;
  EXPECT_EQ(r.RefusInsertion(), std::nullopt);
  EXPECT_EQ(r.RefusEdition(), std::nullopt);
  EXPECT_EQ(r.RefusEffacement(), std::nullopt);
  r.SetAjoutPossible(false);
  r.SetSupprPossible(false);
  EXPECT_EQ(r.RefusInsertion(), TReglesGestion::RefusAjout);
  EXPECT_EQ(r.RefusEffacement(), TReglesGestion::RefusSuppression);
  EXPECT_EQ(r.RefusEdition(), std::nullopt);
  r.SetModifPossible(false);
  EXPECT_EQ(r.RefusEdition(), TReglesGestion::RefusModif);

  // Read-only says why, as a missing right does.
  TReglesGestion lecture;
  lecture.SetLectureSeule(true, false);
  EXPECT_EQ(lecture.RefusInsertion(), TReglesGestion::RefusAjout);
  EXPECT_EQ(lecture.RefusEdition(), TReglesGestion::RefusModif);
  EXPECT_EQ(lecture.RefusEffacement(), TReglesGestion::RefusSuppression);

  EXPECT_EQ(TReglesGestion::RefusModificationAuto(false, false), TReglesGestion::RefusModifAuto);
  EXPECT_EQ(TReglesGestion::RefusModificationAuto(true, false), std::nullopt);
  EXPECT_EQ(TReglesGestion::RefusModificationAuto(false, true), std::nullopt);
}

TEST(ReglesGestion, PostVerrouilleRepriseDeuxFoisAuPlus) {
  TReglesGestion r;
  r.DebutPost();
  EXPECT_TRUE(r.ControlesPost());
  EXPECT_TRUE(r.ReprendrePost(true, true, true));
  EXPECT_FALSE(r.ControlesPost()) << "a retry is not checked again";
  EXPECT_TRUE(r.ReprendrePost(true, true, true));
  EXPECT_FALSE(r.ReprendrePost(true, true, true)) << "the third failure goes to the user";
  EXPECT_TRUE(r.ControlesPost());
  // Counted afresh for the next post.
  r.DebutPost();
  EXPECT_TRUE(r.ReprendrePost(true, true, true));
  r.FinPost();
  EXPECT_TRUE(r.ControlesPost());

  struct Cas {
    bool verrou, repeter, surRepeter;
  };
  for (const Cas c : {Cas{false, true, true}, Cas{true, false, true}, Cas{true, true, false}}) {
    TReglesGestion s;
    s.DebutPost();
    EXPECT_FALSE(s.ReprendrePost(c.verrou, c.repeter, c.surRepeter));
    EXPECT_TRUE(s.ControlesPost());
  }
}

}  // namespace
