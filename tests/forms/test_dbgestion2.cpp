// The record-management bar over a real table: the notifications a screen receives, the
// button enabling in every state, rights, reloads back on the same row, the error box with
// its retry, duplication.

#include "basegestion.h"

#include "fb/abandon.h"

#include <QToolButton>
#include <QtTest/QTest>

namespace {

// The buttons enabled, in button order, as a string of 0 and 1 ("first" first).
QString Actives(const TDBGestion2& b) {
  QString s;
  // Each index from 0 to NbBoutonsGestion - 1 adds one character, so the string has one character
  // per button and is compared whole against the eleven-character patterns below, for example
  // "00111111001" on the first row.
  for (int i = 0; i < NbBoutonsGestion; ++i) s += b.Bouton(TIndexBouton(i))->isEnabled() ? '1' : '0';
  return s;
}

// True when every item of attendu appears in journal in that order.
bool DansLOrdre(const QStringList& journal, const QStringList& attendu) {
  // Greedy subsequence match: i moves on only when the current journal entry equals the next
  // expected one. Journal {A, X, B} against {A, B} reaches i = 2 and returns true. An empty
  // attendu always gives true.
  int i = 0;
  for (const QString& s : journal)
    if (i < attendu.size() && s == attendu[i]) ++i;
  return i == attendu.size();
}

}  // namespace

// The tests use FJeu, FJournal, FReponses, FBarre, Barre(), Sql() and Valeur() from BaseGestion
// unchanged.
class Gestion : public BaseGestion {};

// The typical sequences a screen receives, recorded exactly. Each contains, in order, the
// sequence the bar promises to screens (checked separately by DansLOrdre).
TEST_F(Gestion, SequencesDesNotifications) {
  TDBGestion2& b = Barre();
  struct Cas {
    const char* nom;
    std::function<void()> action;
    QStringList promis;
    QStringList exact;
  };
  // The cases run in order on the same bar and dataset, each starting where the previous one
  // ended. The add creates row 10, the validation stores it, and the deletion removes the row left
  // current. Reordering them changes both the journals and the final counts.
  const QList<Cas> cas = {
      {"ajout", [&] { b.ClickBouton(ibAjouter); },
       {"AvantClickAjout", "AvantAjout", "AvantModifOuAjout", "OnChangeEtat(teAjout)", "OnClickAjouter"},
       {"AvantClickAjout", "AvantAjout", "AvantModifOuAjout", "OnChangeEtat(teAjout)", "OnClickAjouter",
        "OnChangeElement"}},
      {"validation de l'ajout", [&] {
         // A new row has no key of its own, and 10 is clear of the seeded rows 1 to 3.
         FJeu.FieldByName("ID").SetAsInteger(10);
         FJeu.FieldByName("NOM").SetAsString("Delta");
         b.ClickBouton(ibValider);
       },
       {"AvantValidation", "AvantMAJ(taPost)", "ApresMAJ(taPost)", "OnClickValider",
        "OnChangeEtat(teDeplacement)", "OnChangeElement"},
       {"AvantValidation", "AvantMAJ(taPost)", "ApresMAJ(taPost)", "OnClickValider",
        "OnChangeEtat(teDeplacement)", "OnChangeElement", "OnChangeEtat(teDeplacement)"}},
      {"duplication", [&] { b.ClickBouton(ibDupliquer); },
       {"AvantClickAjout", "MemoChampsDuplication", "AvantAjout", "AvantModifOuAjout",
        "RestaureChampsDuplication", "OnChangeEtat(teAjout)", "OnClickDupliquer"},
       {"AvantClickAjout", "MemoChampsDuplication", "AvantAjout", "AvantModifOuAjout",
        "RestaureChampsDuplication", "OnChangeEtat(teAjout)", "OnClickDupliquer", "OnChangeElement"}},
      {"annulation", [&] { b.ClickBouton(ibAnnuler); },
       {"AvantAnnulation", "OnChangeElement", "OnClickAnnuler", "OnChangeEtat(teDeplacement)"},
       {"AvantAnnulation", "OnChangeEtat(teDeplacement)", "OnChangeElement", "OnClickAnnuler",
        "OnChangeEtat(teDeplacement)"}},
      {"modification", [&] { b.ClickBouton(ibModifier); },
       {"AvantModif", "AvantModifOuAjout", "OnChangeEtat(teModif)", "OnClickModifier"},
       {"AvantModif", "AvantModifOuAjout", "OnChangeEtat(teModif)", "OnClickModifier"}},
      {"validation de la modification", [&] {
         FJeu.FieldByName("NOM").SetAsString("Delta modifié");
         b.ClickBouton(ibValider);
       },
       {"AvantValidation", "AvantMAJ(taPost)", "ApresMAJ(taPost)", "OnClickValider",
        "OnChangeEtat(teDeplacement)", "OnChangeElement"},
       {"AvantValidation", "AvantMAJ(taPost)", "ApresMAJ(taPost)", "OnClickValider",
        "OnChangeEtat(teDeplacement)", "OnChangeElement", "OnChangeEtat(teDeplacement)"}},
      {"suppression", [&] { b.ClickBouton(ibSupprimer); },
       {"AvantSuppression", "AvantMAJ(taDelete)", "ApresMAJ(taDelete)", "OnClickSupprimer",
        "OnChangeEtat(teDeplacement)", "OnChangeElement"},
       {"AvantSuppression", "AvantMAJ(taDelete)", "ApresMAJ(taDelete)", "OnClickSupprimer",
        "OnChangeEtat(teDeplacement)", "OnChangeElement"}},
      {"déplacement", [&] { b.ClickBouton(ibPremier); },
       {"OnChangeElement", "OnClickPremier"}, {"OnChangeElement", "OnClickPremier"}},
  };
  // Clearing the journal before each action keeps each recorded list to that single action's
  // notifications.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FJournal.clear();
    c.action();
    // The promised list only has to appear as a subsequence. For the cancel case, the exact
    // journal starts with an extra OnChangeEtat(teDeplacement) and still contains the promised
    // four in order.
    EXPECT_TRUE(DansLOrdre(FJournal, c.promis)) << FJournal.join(", ").toStdString();
    EXPECT_EQ(FJournal, c.exact);
  }
  // The whole sequence, including the delete, must run without any message box.
  EXPECT_TRUE(FReponses.Messages().isEmpty());
  // What reached the database: the added row, modified, then deleted; the others untouched.
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM ARTICLE").toInt(), 3);
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM ARTICLE WHERE ID = 10").toInt(), 0);
}

// Which buttons each state enables, with and without the rights and buttons of a screen.
TEST_F(Gestion, BoutonsActivesParEtat) {
  struct Cas {
    const char* nom;
    std::function<void(TDBGestion2&)> preparer;
    TTypeEtat etat;
    const char* actives;  // first, prev, next, last, add, del, mod, dup, valid, cancel, refresh
  };
  const QList<Cas> cas = {
      {"fermé", [&](TDBGestion2& b) { FJeu.Close(); Q_UNUSED(b); }, teGrise, "00000000000"},
      {"vide", [&](TDBGestion2&) { Sql({"DELETE FROM ARTICLE"}); FJeu.Close(); FJeu.Open(); }, teVide, "00001000001"},
      {"premier enregistrement", [](TDBGestion2&) {}, teDeplacement, "00111111001"},
      {"milieu", [&](TDBGestion2&) { FJeu.Next(); }, teDeplacement, "11111111001"},
      {"dernier", [&](TDBGestion2&) { FJeu.Last(); }, teDeplacement, "11001111001"},
      {"modification", [](TDBGestion2& b) { b.ClickBouton(ibModifier); }, teModif, "00000000110"},
      {"ajout", [](TDBGestion2& b) { b.ClickBouton(ibAjouter); }, teAjout, "00000000110"},
      {"flèches libres en modification", [](TDBGestion2& b) {
         b.SetTousGriserSiModif(false);
         b.ClickBouton(ibModifier);
       }, teModif, "00110000110"},
      {"sans suppression", [](TDBGestion2& b) { b.SetSupprPossible(false); }, teDeplacement, "00111011001"},
      {"sans ajout", [](TDBGestion2& b) { b.SetAjoutPossible(false); }, teDeplacement, "00110110001"},
      // The reload that follows leaves the dataset off its beginning: the arrows back are on.
      {"lecture seule", [](TDBGestion2& b) { b.SetLectureSeule(true); }, teDeplacement, "11110000001"},
      {"grisé", [](TDBGestion2& b) { b.SetGrise(true); }, teDeplacement, "00000000000"},
  };
  // Each case starts from the same three rows and a newly built bar, so settings such as
  // SetAjoutPossible(false) cannot carry over into the next case.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A dataset left open by the previous case is closed before the table is reseeded.
    if (FJeu.Active()) FJeu.Close();
    Sql({"DELETE FROM ARTICLE", "INSERT INTO ARTICLE VALUES (1, 'Alpha', 1)",
         "INSERT INTO ARTICLE VALUES (2, 'Beta', 1)", "INSERT INTO ARTICLE VALUES (3, 'Gamma', NULL)"});
    TDBGestion2& b = Barre();
    c.preparer(b);
    // On failure, NomEtat names the state the bar actually reached.
    EXPECT_EQ(b.Etat(), c.etat) << NomEtat(b.Etat());
    EXPECT_EQ(Actives(b), QString(c.actives));
    // This drops the edit or insert that the modification and add cases leave pending.
    if (FJeu.Active() && FJeu.EnEdition()) FJeu.Cancel();
    // Destroying the bar makes the next Barre() call build a new one with its default rights and
    // buttons.
    FBarre.reset();
  }
}

TEST_F(Gestion, BoutonsGlyphesConseilsEtDisposition) {
  TDBGestion2& b = Barre();
  const QStringList conseils = {"Premier enregistrement", "Enregistrement précédent", "Enregistrement suivant",
                                "Dernier enregistrement", "Ajouter", "Supprimer l'enregistrement",
                                "Modifier l'enregistrement", "Dupliquer l'enregistrement",
                                "Valider les modifications", "Annuler les modifications", "Raffaichir l'écran"};
  for (int i = 0; i < NbBoutonsGestion; ++i) {
    const QToolButton* bt = b.Bouton(TIndexBouton(i));
    // The hint of the last-record button is skipped here because it can gain the record count once
    // the end is reached, as the next test checks.
    if (i != ibDernier) EXPECT_EQ(bt->toolTip(), conseils[i]);
    EXPECT_FALSE(bt->icon().isNull());
    // The disabled glyph is drawn apart from the enabled one.
    EXPECT_NE(bt->icon().pixmap(16, QIcon::Normal).toImage(), bt->icon().pixmap(16, QIcon::Disabled).toImage());
  }
  EXPECT_EQ(b.height(), 26);
  EXPECT_EQ(b.width(), 251);
  EXPECT_EQ(b.NbBoutonVisible(), 11);
  // (251 - 8) / 11 = 22.09 per button, 4 more after the arrows and after duplicate.
  const QList<int> gauches = {0, 22, 44, 66, 92, 114, 137, 159, 185, 207, 229};
  // Worked example: button 7 starts at 7 × 22.09 = 154.6, rounded to 155, plus 4 = 159. Button 8
  // starts at 176.7, rounded to 177, plus both gaps of 4 = 185.
  for (int i = 0; i < NbBoutonsGestion; ++i) EXPECT_EQ(b.Bouton(TIndexBouton(i))->x(), gauches[i]) << i;
  // The refresh button ends exactly on the bar's right edge, so rounding leaves no gap.
  EXPECT_EQ(b.Bouton(ibRaffraichir)->geometry().right() + 1, 251);

  b.SetAvecFleches(false);
  b.SetSupprPossible(false);
  // Hiding the four arrows and the delete button leaves 11 - 5 = 6 buttons visible.
  EXPECT_EQ(b.NbBoutonVisible(), 6);
  EXPECT_FALSE(b.Bouton(ibPremier)->isVisibleTo(&b));
  EXPECT_FALSE(b.Bouton(ibSupprimer)->isVisibleTo(&b));
  // A hidden button is moved below the bar's height.
  EXPECT_GE(b.Bouton(ibSupprimer)->y(), b.height());
  EXPECT_EQ(b.Bouton(ibAjouter)->x(), 0);
  b.resize(400, 40);
  // The height stays 26 whatever size is asked for.
  EXPECT_EQ(b.height(), 26);
}

TEST_F(Gestion, ConseilDuDernierBoutonAvecLeNombreDeFichesUneFoisLaFinAtteinte) {
  // This inserts IDs 10 to 2999, which is 2990 rows. That is enough that the dataset may not have
  // read every row when it opens.
  Sql({"EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 3000) DO BEGIN "
       "INSERT INTO ARTICLE VALUES (:I, 'X', NULL); I = I + 1; END END"});
  // n is counted in the database: the 3 seeded rows plus the inserted ones.
  const int n = Valeur("SELECT COUNT(*) FROM ARTICLE").toInt();
  TDBGestion2& b = Barre();
  // The plain hint is checked only while the dataset has not yet read every row.
  if (!FJeu.ToutLu()) EXPECT_EQ(b.Bouton(ibDernier)->toolTip(), "Dernier enregistrement");
  b.ClickBouton(ibDernier);
  // Going to the last row reads everything, and the hint then gains a second line, after "\r\n",
  // with the row count.
  EXPECT_EQ(b.Bouton(ibDernier)->toolTip(), QStringLiteral("Dernier enregistrement\r\nNb de fiches : %1").arg(n));
}

TEST_F(Gestion, DroitsEtLectureSeule) {
  TDBGestion2& b = Barre();
  b.SetSupprPossible(false);
  // Once delete is not allowed, its key is no longer among the visible ones.
  EXPECT_FALSE(b.TouchesVisibles().testFlag(tvSuppression));
  // A delete asked by the keyboard is refused with its message, the row stays.
  b.ClickBouton(ibSupprimer);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{"Vous n'avez pas la permission de supprimer des enregistrements."});
  // The refused delete left all three rows in place.
  EXPECT_EQ(Valeur("SELECT COUNT(*) FROM ARTICLE").toInt(), 3);

  // These are snapshots of the keys and rights taken before read-only, compared after read-only is
  // lifted.
  const TTouchesVisibles touches = b.TouchesVisibles();
  const TActionsPossibles actions = b.ActionsPossibles();
  bool bSignal = false;
  // The handler records the flag it is given, so a later false proves the signal fired again when
  // read-only ended.
  b.SurLectureSeule = [&](QObject*, bool bLS) { bSignal = bLS; };
  b.SetLectureSeule(true);
  EXPECT_TRUE(b.LectureSeule());
  EXPECT_TRUE(bSignal);
  EXPECT_EQ(b.NbBoutonVisible(), 7);
  // This drops the earlier delete message so that only the two refusals below are compared, in the
  // order edit then insert.
  FReponses.Effacer();
  // Even a direct edit on the dataset, without any button, is refused by throwing EAbandon.
  EXPECT_THROW(FJeu.Edit(), EAbandon);
  EXPECT_THROW(FJeu.Insert(), EAbandon);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            (QStringList{"Vous n'avez pas la permission de modifier des enregistrements.",
                         "Vous n'avez pas la permission de créer des enregistrements."}));
  b.SetLectureSeule(false);
  // Lifting read-only gives back exactly the keys and rights captured before it.
  EXPECT_EQ(b.TouchesVisibles(), touches);
  EXPECT_EQ(b.ActionsPossibles(), actions);
  EXPECT_FALSE(bSignal);
}

// A data screen says "not read-only" at each activation: read-only in between still ends
// with the screen's buttons and rights back.
TEST_F(Gestion, LectureSeuleEntreDeuxActivationsRendLesDroits) {
  TDBGestion2& b = Barre();
  const TTouchesVisibles touches = b.TouchesVisibles();
  const TActionsPossibles actions = b.ActionsPossibles();
  // The first call changes nothing, since the bar is not read-only yet. The true then false pair
  // that follows must still end on the captured keys and rights.
  b.SetLectureSeule(false);
  b.SetLectureSeule(true);
  b.SetLectureSeule(false);
  EXPECT_FALSE(b.LectureSeule());
  EXPECT_EQ(b.TouchesVisibles(), touches);
  EXPECT_EQ(b.ActionsPossibles(), actions);
  // Add is enabled again on the reloaded first row.
  EXPECT_TRUE(b.Bouton(ibAjouter)->isEnabled());
}

TEST_F(Gestion, ModificationAutomatiqueRefuseeQuandLaBarreLaDemande) {
  TDBGestion2& b = Barre();
  // ModifAutoForcee is process-wide. It is turned off here only so that SetModifAuto(false) takes
  // effect for the direct Edit.
  TDBGestion2::ModifAutoForcee = false;
  b.SetModifAuto(false);
  EXPECT_THROW(FJeu.Edit(), EAbandon);
  // It is set back to true right after the refused edit, so the rest of the test and later tests
  // run with it on.
  TDBGestion2::ModifAutoForcee = true;
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{"Pour modifier les données, cliquez sur le bouton Modifier.\r\n"
                        "Pour ajouter des données, cliquez sur le bouton Ajouter."});
  // The refusal comes with exactly one beep.
  EXPECT_EQ(FReponses.NbBips(), 1);
  // The button always may, and the process-wide switch gives automatic modification back.
  b.ClickBouton(ibModifier);
  EXPECT_EQ(b.Etat(), teModif);
  b.ClickBouton(ibAnnuler);
  // With the switch back on, a direct Edit is accepted even though the bar still has
  // SetModifAuto(false).
  FJeu.Edit();
  EXPECT_EQ(b.Etat(), teModif);
  // The edit came from the dataset, not from a button, so no last action is recorded.
  EXPECT_EQ(b.DerniereAction(), daAucune);
}

TEST_F(Gestion, AvantValidationRefuseeGardeLaFicheEnModification) {
  TDBGestion2& b = Barre();
  b.ClickBouton(ibModifier);
  FJeu.FieldByName("NOM").SetAsString("Refusé");
  // A handler that answers false stops validation before anything is written.
  b.AvantValidation = [](QObject*, bool& r) { r = false; };
  b.ClickBouton(ibValider);
  EXPECT_EQ(b.Etat(), teModif);
  EXPECT_EQ(FJeu.State(), TEtatJeu::dsEdit);
  EXPECT_EQ(FJeu.FieldByName("NOM").AsString(), "Refusé");
  // The bar stays in modification, so only validate and cancel are on.
  EXPECT_EQ(Actives(b), "00000000110");
  EXPECT_TRUE(FReponses.Messages().isEmpty());
}

TEST_F(Gestion, ModifierUnJeuVideAjouteEtAnnulerRevientAVide) {
  Sql({"DELETE FROM ARTICLE"});
  TDBGestion2& b = Barre();
  EXPECT_EQ(b.Etat(), teVide);
  b.ClickBouton(ibModifier);
  // On an empty table, Modifier goes down the add path: the first four notifications are the add
  // ones, and AvantModif never appears.
  EXPECT_EQ(FJournal.mid(0, 4), (QStringList{"AvantAjout", "AvantModifOuAjout", "OnChangeEtat(teAjout)", "OnClickAjouter"}));
  EXPECT_EQ(b.Etat(), teAjout);
  b.ClickBouton(ibAnnuler);
  // Cancelling an add on an empty table goes back to the empty state, with the dataset still open.
  EXPECT_EQ(b.Etat(), teVide);
  EXPECT_TRUE(FJeu.Active());
  EXPECT_TRUE(FJeu.IsEmpty());
}

TEST_F(Gestion, DuplicationCopieLesChampsDeLaFicheCourante) {
  TDBGestion2& b = Barre();
  // This moves to the second row, 'Beta' in family 1, which becomes the row that is duplicated.
  FJeu.Next();
  QString chNom;
  QVariant famille;
  int nMemo = 0;
  // The memo handler reads the current row before the insert starts, and the restore handler
  // writes into the new row, as the order AvantClickAjout, MemoChampsDuplication, AvantAjout in
  // the first test shows.
  b.MemoChampsDuplication = [&](QObject*) {
    ++nMemo;
    chNom = FJeu.FieldByName("NOM").AsString();
    famille = FJeu.FieldByName("FAMILLE").Value();
  };
  b.RestaureChampsDuplication = [&](QObject*) {
    FJeu.FieldByName("NOM").SetAsString(chNom + " (copie)");
    FJeu.FieldByName("FAMILLE").SetValue(famille);
  };
  b.ClickBouton(ibDupliquer);
  ASSERT_EQ(b.Etat(), teAjout);
  EXPECT_TRUE(b.DuplicationEnCours());
  // The copy carries only what the restore handler sets, so the key still has to be given.
  FJeu.FieldByName("ID").SetAsInteger(20);
  b.ClickBouton(ibValider);
  EXPECT_FALSE(b.DuplicationEnCours());
  // A single concatenation checks both copied fields at once: the name with its suffix, and family
  // 1.
  EXPECT_EQ(Valeur("SELECT NOM || '/' || FAMILLE FROM ARTICLE WHERE ID = 20").toString(), "Beta (copie)/1");

  // With no current row a duplicate is a plain add: nothing to copy.
  Sql({"DELETE FROM ARTICLE"});
  // The refresh lets the bar see the now empty table before the duplicate.
  b.ClickBouton(ibRaffraichir);
  FJournal.clear();
  nMemo = 0;
  b.ClickBouton(ibDupliquer);
  // With no current row there is nothing to memorise, so the memo handler is never called.
  EXPECT_EQ(nMemo, 0);
  EXPECT_TRUE(FJournal.contains("OnClickAjouter"));
  EXPECT_FALSE(FJournal.contains("OnClickDupliquer"));
  // Required fields of the new row are filled with neutral values.
  EXPECT_EQ(FJeu.FieldByName("ID").AsInteger(), 0);
  EXPECT_FALSE(FJeu.FieldByName("NOM").IsNull());
  EXPECT_TRUE(FJeu.FieldByName("FAMILLE").IsNull());
}

TEST_F(Gestion, RafraichirRevientSurLaMemeFiche) {
  TDBGestion2& b = Barre();
  FJeu.Last();
  b.ClickBouton(ibRaffraichir);
  // The refresh comes back to row 3, the one shown before it.
  EXPECT_EQ(FJeu.FieldByName("ID").AsInteger(), 3);
  EXPECT_EQ(b.Etat(), teDeplacement);

  // Rows added before it on another workstation: the bookmark stands for a position, the
  // first field's text finds the row itself.
  b.SetCleRecherche(true);
  FJeu.Prior();
  // Checked first, so that the lookup below is known to start from ID 2.
  ASSERT_EQ(FJeu.FieldByName("ID").AsInteger(), 2);
  // These two rows come before ID 2, so its former position now holds another row.
  Sql({"INSERT INTO ARTICLE VALUES (0, 'Zéro', NULL)", "INSERT INTO ARTICLE VALUES (-1, 'Moins un', NULL)"});
  FJournal.clear();
  b.ClickBouton(ibRaffraichir);
  EXPECT_EQ(FJeu.FieldByName("ID").AsInteger(), 2);
  // Exactly one change of row is notified, then the state, then the click.
  EXPECT_EQ(FJournal, (QStringList{"OnChangeElement", "OnChangeEtat(teDeplacement)", "OnClickRaffaichir"}));
}

// ---------------------------------------------------------------------------------------
// Errors: the exact box, a retry, and the typed values kept.

namespace {
// Server errors put "\r\n" after the title, while other errors run the title straight into the
// fixed text. So Boite("T", "D", false) gives "TErreur renvoyée par la base de donnée
// :\n\rD\n\r\n\rVoulez-vous rééssayer ?".
QString Boite(const QString& chTitre, const QString& chDetail, bool bServeur = true) {
  return chTitre + (bServeur ? "\r\n" : "") + "Erreur renvoyée par la base de donnée :\n\r" + chDetail +
         "\n\r\n\rVoulez-vous rééssayer ?";
}
}  // namespace

TEST_F(Gestion, CleEnDoubleRefuseeAvecSonMessageEtLesValeursGardees) {
  TDBGestion2& b = Barre();
  b.ClickBouton(ibAjouter);
  // ID 1 already exists, so the insert breaks the primary key.
  FJeu.FieldByName("ID").SetAsInteger(1);
  FJeu.FieldByName("NOM").SetAsString("Doublon");
  // With Oui then Non, the box shows twice: first after the failed insert, then after the retry
  // fails on the same values.
  FReponses.RepondreOui();  // the same values again: refused again
  FReponses.RepondreNon();
  b.ClickBouton(ibValider);
  const QString attendu = Boite("L'enregistrement à échoué.",
                                "Tentative d'insertion d'un enregistrement en double (clé primaire)");
  // The error icon with Oui and Non, not a question's.
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon), (QStringList{attendu, attendu}));
  // No message of any other kind appears besides the two boxes.
  EXPECT_EQ(FReponses.Textes(), (QStringList{attendu, attendu}));
  EXPECT_EQ(b.DerniereErreur(), tePost);
  EXPECT_EQ(b.Etat(), teAjout);
  // The typed name survives both failures.
  EXPECT_EQ(FJeu.FieldByName("NOM").AsString(), "Doublon");
  // Corrected, the same row goes through.
  FJeu.FieldByName("ID").SetAsInteger(11);
  b.ClickBouton(ibValider);
  EXPECT_EQ(b.Etat(), teDeplacement);
  // A successful validation clears the recorded error.
  EXPECT_EQ(b.DerniereErreur(), teAucune);
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 11").toString(), "Doublon");
}

TEST_F(Gestion, ErreursDEnregistrementAfficheesAvecReessai) {
  struct Cas {
    const char* nom;
    std::function<void(TDBGestion2&, std::unique_ptr<Poste>&)> preparer;
    QString detail;  // a part of the detail line
    bool bServeur;
  };
  const QList<Cas> cas = {
      {"famille inexistante", [&](TDBGestion2&, std::unique_ptr<Poste>&) { FJeu.FieldByName("FAMILLE").SetAsInteger(99); },
       "FOREIGN KEY", true},
      {"nom vide", [&](TDBGestion2&, std::unique_ptr<Poste>&) { FJeu.FieldByName("NOM").Clear(); },
       "Le champ 'NOM' doit être renseigné.", false},
      {"fiche supprimée sur un autre poste", [&](TDBGestion2&, std::unique_ptr<Poste>& p) {
         // A second connection on the same database removes row 2, the row being edited, and
         // commits.
         p = std::make_unique<Poste>(FChemin);
         p->Executer("DELETE FROM ARTICLE WHERE ID = 2");
         p->trans.Commit();
       },
       "L'enregistrement n'existe plus", false},
      {"fiche verrouillée par un autre poste", [&](TDBGestion2&, std::unique_ptr<Poste>& p) {
         p = std::make_unique<Poste>(FChemin);
         // The update is left uncommitted, so the other connection keeps row 2 locked while the
         // test tries to validate.
         p->Executer("UPDATE ARTICLE SET NOM = 'Ailleurs' WHERE ID = 2");
       },
       "update conflicts with concurrent update", true},
      {"connexion perdue", [&](TDBGestion2&, std::unique_ptr<Poste>& p) {
         p = std::make_unique<Poste>(FChemin);
         // The other connection ends every attachment except its own, which cuts the test's
         // connection. The empty detail matches any box.
         p->Executer("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
         p->trans.Commit();
       },
       "", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The lost-connection case leaves the test connection closed. This sequence reconnects and
    // drops any open transaction before reseeding the table.
    if (FCnx.Connected() && FJeu.Active()) FJeu.Close();
    if (!FCnx.Connected()) FCnx.Open();
    if (FTrans.InTransaction()) FTrans.Rollback();
    Sql({"DELETE FROM ARTICLE", "INSERT INTO ARTICLE VALUES (1, 'Alpha', 1)",
         "INSERT INTO ARTICLE VALUES (2, 'Beta', 1)", "INSERT INTO ARTICLE VALUES (3, 'Gamma', NULL)"});
    FReponses.Effacer();
    TDBGestion2& b = Barre();
    std::unique_ptr<Poste> autre;
    // This moves to row 2, the row every case acts on.
    FJeu.Next();
    b.ClickBouton(ibModifier);
    FJeu.FieldByName("NOM").SetAsString("Tapé");
    c.preparer(b, autre);
    // Oui then Non gives two identical boxes: one after the failure and one after the failed
    // retry.
    FReponses.RepondreOui();
    FReponses.RepondreNon();
    b.ClickBouton(ibValider);
    const QStringList boites = FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon);
    ASSERT_EQ(boites.size(), 2) << FReponses.Textes().join("|").toStdString();
    EXPECT_EQ(FReponses.Textes().size(), 2);
    EXPECT_EQ(boites[0], boites[1]);
    // The two expected prefixes differ only by the "\r\n" that follows the title of server errors.
    EXPECT_TRUE(boites[0].startsWith(c.bServeur ? "L'enregistrement à échoué.\r\nErreur renvoyée par la base de donnée :\n\r"
                                                : "L'enregistrement à échoué.Erreur renvoyée par la base de donnée :\n\r"))
        << boites[0].toStdString();
    EXPECT_TRUE(boites[0].contains(c.detail)) << boites[0].toStdString();
    EXPECT_TRUE(boites[0].endsWith("\n\r\n\rVoulez-vous rééssayer ?"));
    EXPECT_EQ(b.DerniereErreur(), tePost);
    EXPECT_EQ(FJeu.State(), TEtatJeu::dsEdit);
    // The "nom vide" case cleared the name itself, so an empty name is expected there.
    EXPECT_EQ(FJeu.FieldByName("NOM").AsString(), c.nom == QString("nom vide") ? QString() : QString("Tapé"));
    EXPECT_EQ(b.Etat(), teModif);
    b.ClickBouton(ibAnnuler);
    EXPECT_FALSE(FJeu.EnEdition());
    // Destroying the other connection also releases the lock it held in the locked-row case.
    FBarre.reset();
    autre.reset();
  }
}

TEST_F(Gestion, VerrouRepeteAvantDeMontrerLaBoite) {
  TDBGestion2& b = Barre();
  // With this on, a failed post is tried again, with SurRepeterPost called, before any box is
  // shown.
  b.SetRepeterPost(true);
  auto autre = std::make_unique<Poste>(FChemin);
  // Row 1 is left locked by the other connection's uncommitted update.
  autre->Executer("UPDATE ARTICLE SET NOM = 'Ailleurs' WHERE ID = 1");
  int nRepetitions = 0;
  b.SurRepeterPost = [&](QObject*) {
    // The other workstation lets the row go during the first wait.
    if (++nRepetitions == 1) autre->trans.Commit();
  };
  b.ClickBouton(ibModifier);
  FJeu.FieldByName("NOM").SetAsString("Ici");
  b.ClickBouton(ibValider);
  // One repetition was enough, no box appeared, and the value was written.
  EXPECT_EQ(nRepetitions, 1);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 1").toString(), "Ici");
}

TEST_F(Gestion, OuiApresUnEchecDuBoutonValiderEnregistreDeNouveau) {
  TDBGestion2& b = Barre();
  int nAppels = 0;
  b.AvantMAJ = [&](QObject*, TTypeAppliquer t) {
    // The error is thrown only on the first post, with a lost-connection code. Every later call
    // lets the post through.
    if (t == taPost && ++nAppels == 1) throw EErreurBase("connexion interrompue", -902, CodesErreurBase::ConnexionPerdue);
  };
  b.ClickBouton(ibModifier);
  FJeu.FieldByName("NOM").SetAsString("Enfin");
  FReponses.RepondreOui();
  b.ClickBouton(ibValider);
  EXPECT_EQ(FReponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon),
            QStringList{Boite("L'enregistrement à échoué.", "connexion interrompue")});
  // The retry went through AvantMAJ again, which is why there are two calls.
  EXPECT_EQ(nAppels, 2);
  EXPECT_EQ(b.Etat(), teDeplacement);
  EXPECT_EQ(b.DerniereErreur(), teAucune);
  EXPECT_EQ(Valeur("SELECT NOM FROM ARTICLE WHERE ID = 1").toString(), "Enfin");
}

namespace {

// Runs a step of the test (another workstation acting) just before each question is
// answered, as a user would do before answering.
class ReponseurAvecAction : public TReponseurScripte {
 public:
  std::function<void()> avantReponse;
  // The step runs while the box is up, before the scripted answer is taken from the base class.
  bool ErreurOuiNon(const QString& chTexte) override {
    if (avantReponse) avantReponse();
    return TReponseurScripte::ErreurOuiNon(chTexte);
  }
};

}  // namespace

// The commit of an insert fails after the row was written: the rollback undoes the insert,
// so the retry must insert again (an update would find no row and lose the new record).
TEST_F(Gestion, UnAjoutDontLaValidationEchoueEstInsereDeNouveauALaReprise) {
  // Another workstation reserves keys; the database refuses to commit an article on one.
  Sql({"CREATE TABLE RESERVEE (ID INTEGER NOT NULL PRIMARY KEY)",
       "CREATE EXCEPTION CLE_RESERVEE 'Cle reservee par un autre poste'",
       "CREATE TRIGGER REFUS_RESERVEE ON TRANSACTION COMMIT AS BEGIN "
       "IF (EXISTS(SELECT 1 FROM ARTICLE A JOIN RESERVEE R ON R.ID = A.ID)) THEN EXCEPTION CLE_RESERVEE; END",
       "INSERT INTO RESERVEE VALUES (20)", "INSERT INTO RESERVEE VALUES (21)"});
  struct Cas {
    const char* nom;
    int iCle;
    bool bOui;  // the answer to the box, given once the reservation is lifted
  };
  // Each case uses its own reserved key, so lifting the first case's reservation cannot make the
  // second case succeed.
  const Cas cas[] = {{"Oui à la boîte", 20, true}, {"Non, puis Valider", 21, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ReponseurAvecAction reponses;
    // While the box is shown, another connection lifts the reservation and commits. After that,
    // the next commit of the same insert is accepted.
    reponses.avantReponse = [&] {
      Poste autre(FChemin);
      autre.Executer(QStringLiteral("DELETE FROM RESERVEE WHERE ID = %1").arg(c.iCle));
      autre.trans.Commit();
    };
    // Only one answer is scripted, because only one box is expected in each case.
    reponses.Repondre(c.bOui);
    TDBGestion2& b = Barre();
    b.ClickBouton(ibAjouter);
    FJeu.FieldByName("ID").SetAsInteger(c.iCle);
    FJeu.FieldByName("NOM").SetAsString("Nouveau");
    b.ClickBouton(ibValider);
    const QStringList boites = reponses.Textes(TReponseurScripte::TGenre::ErreurOuiNon);
    ASSERT_EQ(boites.size(), 1) << reponses.Textes().join("|").toStdString();
    EXPECT_TRUE(boites[0].startsWith("L'enregistrement à échoué.\r\n")) << boites[0].toStdString();
    EXPECT_TRUE(boites[0].contains("Cle reservee par un autre poste")) << boites[0].toStdString();
    if (!c.bOui) {
      // Still the insert the user typed, nothing stored yet.
      EXPECT_EQ(b.Etat(), teAjout);
      // After Non, the dataset is still inserting. An update at this point would find no row,
      // which is why the rollback must leave the insert pending.
      EXPECT_EQ(FJeu.State(), TEtatJeu::dsInsert);
      EXPECT_EQ(FJeu.FieldByName("NOM").AsString(), "Nouveau");
      EXPECT_EQ(Valeur(QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ID = %1").arg(c.iCle)).toInt(), 0);
      // The reservation was lifted while the box was up, so this second validation succeeds
      // without a box.
      b.ClickBouton(ibValider);
    }
    // No question arrived beyond the one scripted answer.
    EXPECT_EQ(reponses.NbQuestionsImprevues(), 0);
    EXPECT_EQ(b.Etat(), teDeplacement);
    EXPECT_EQ(b.DerniereErreur(), teAucune);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ID = %1").arg(c.iCle)).toInt(), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NOM FROM ARTICLE WHERE ID = %1").arg(c.iCle)).toString(), "Nouveau");
    // The bar is left on the newly inserted row.
    EXPECT_EQ(FJeu.FieldByName("ID").AsInteger(), c.iCle);
    // The bar is destroyed and the dataset closed so that the next case builds and opens them
    // again.
    FBarre.reset();
    FJeu.Close();
  }
}

TEST_F(Gestion, SurMessageErreurRemplaceLaBoite) {
  TDBGestion2& b = Barre();
  TErreur recu = teAucune;
  // Setting bReessayer to false ends the attempt with no retry. The handler also records which
  // kind of error was reported.
  b.SurMessageErreur = [&](const EErreur&, TErreur x, bool& bReessayer) {
    recu = x;
    bReessayer = false;
  };
  b.ClickBouton(ibAjouter);
  // ID 2 is already taken, so validation fails.
  FJeu.FieldByName("ID").SetAsInteger(2);
  FJeu.FieldByName("NOM").SetAsString("Doublon");
  b.ClickBouton(ibValider);
  EXPECT_EQ(recu, tePost);
  EXPECT_TRUE(FReponses.Messages().isEmpty());
  // The failed insert stays pending, with no box shown.
  EXPECT_EQ(FJeu.State(), TEtatJeu::dsInsert);
}

TEST_F(Gestion, LeJeuDetruitAvantLaBarreEstOublie) {
  // This dataset is owned by the test, not by the fixture, so it can be destroyed before a bar.
  auto jeu = std::make_unique<TJeuModifiable>();
  jeu->SetDatabase(&FCnx);
  jeu->SetSelectSQL("SELECT ID FROM ARTICLE");
  bool bPropre = false;
  // The dataset's own scroll handler is set before any bar is attached.
  jeu->AfterScroll = [&](TJeuDonnees&) { bPropre = true; };
  jeu->Open();
  {
    TDBGestion2 b;
    b.SetDataSet(jeu.get());
    EXPECT_EQ(b.Etat(), teDeplacement);
    jeu->Next();
    // Even with the bar attached, a scroll still reaches the dataset's own handler.
    EXPECT_TRUE(bPropre);  // the dataset's own handler still runs, after the bar's
  }
  // The bar gave the dataset its own handlers back.
  bPropre = false;
  jeu->Next();
  // After the bar in the block above is destroyed, the dataset's own handler still runs on scroll.
  EXPECT_TRUE(bPropre);
  TDBGestion2 b;
  b.SetDataSet(jeu.get());
  // The dataset is destroyed while the bar still points to it.
  jeu.reset();
  EXPECT_EQ(b.DataSet(), nullptr);
  // The bar forgets the destroyed dataset and falls back to the greyed state.
  EXPECT_EQ(b.Etat(), teGrise);
}
