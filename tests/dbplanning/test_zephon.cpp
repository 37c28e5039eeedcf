// The customer form: its orders' fields, durations in minutes, trial orders, texts, the
// changed duration saved with the plan and the refresh from the update view.
#include "basedbplanning.h"
#include "base/reponseurscripte.h"

namespace {
// Chart dates count in days, so adding Heure to a date gives an order one hour long.
constexpr double Heure = DateHeure::UneHeure;
// Fixture for the customer chart tests; each test fills the tables, creates the chart with Creer
// and activates it with SetActive(true) before reading its orders.
class Zephon : public BaseDBPlanning {
 protected:
  // Looks the key up on the chart and downcasts the real order; nullptr when the key is no longer
  // on the chart, which is how a refreshed-away order is detected.
  TUnOfZephon* OF(TPlanning* p, int cle) {
    TBaseOF* item = p->ChercherOF(cle);
    return item ? dynamic_cast<TUnOfZephon*>(item->GetOFReel()) : nullptr;
  }
};
}  // namespace

namespace {

// A row of SP_ESSAI becomes an order of the chart too, found by its C_ESSAI key through the same
// lookup as the SP_OF orders.
TEST_F(Zephon, OrdersCarryTheCustomerFieldsAndTrialOrdersTheirColour) {
  // All four dates of the order share one timestamp; the start and end checked below come from the
  // 90-minute duration, not from these columns.
  Executer(FCnx, {QStringLiteral("INSERT INTO SP_OF (C_OF, N_OF, C_ETAT_OF, N_POSTE, DUREE_MN, "
                                 "DHD_OF, DHD_PROD, DHF_PROD, DHF_OF, VALIDE, N_AVIS, N_SERIE, "
                                 "PRIORITE, DATE_LIMITE) VALUES (1, 'OF1', 1, 1, 90, %1, %1, %1, "
                                 "%1, -1, 'AV7', 'S42', 2, %2)")
                      .arg(Horodatage(Lundi() + 1), Horodatage(Lundi() + 5)),
                  QStringLiteral("INSERT INTO SP_ESSAI (C_ESSAI, N_ESSAI, C_ETAT_OF, LIB_ARTICLE, "
                                 "N_POSTE, DUREE_MN, DHD_ESSAI, DHF_ESSAI) VALUES (2, 'E1', 1, "
                                 "'Essai', 2, 30, %1, %1)")
                      .arg(Horodatage(Lundi() + 2))});
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  TUnOfZephon* of = OF(p, 1);
  ASSERT_NE(of, nullptr);
  EXPECT_EQ(of->NumeroAvis, "AV7");
  EXPECT_EQ(of->NumeroSerie, "S42");
  EXPECT_EQ(of->Priorite, 2);
  EXPECT_EQ(of->Duree, 90);
  EXPECT_FALSE(of->EstEssai);
  EXPECT_NEAR(of->DateAuPlusTard, Lundi() + 5, 1e-6);
  EXPECT_EQ(of->TypeFrequenceOF, 1);
  // 90 minutes whatever the person's rate.
  EXPECT_NEAR(of->FinProduction() - of->DebutProduction(), 0.0625, 1e-9);
  // The chart decides the frame: the order's own frame colour is grey, yet a planned order gets
  // none.
  EXPECT_EQ(p->CouleurCadre(of), clNone);  // planned: no frame
  EXPECT_EQ(of->CouleurCadreOF(), TUnOfZephon::CouleurCadreGris);

  TUnOfZephon* essai = OF(p, 2);
  ASSERT_NE(essai, nullptr);
  EXPECT_TRUE(essai->EstEssai);
  // Trial orders start with one fixed colour in both halves until a trial colour is set.
  EXPECT_EQ(essai->Couleur1, 191u);
  EXPECT_EQ(essai->Couleur2, 191u);
  EXPECT_EQ(essai->DateAuPlusTard, DateHeure::SansLimite);  // no deadline in the row

  // Only trial orders take the new colour, and only Couleur1 is checked for them.
  p->SetCouleurEssai(0x00FF00);
  EXPECT_EQ(essai->Couleur1, 0x00FF00u);
  EXPECT_EQ(of->Couleur1, 0xFFFFFFu);  // real orders keep theirs
  EXPECT_FALSE(p->EcritLumiere());
}

// Only durations flagged as changed are written on save, so a duration edited elsewhere in the
// meantime survives.
TEST_F(Zephon, ChangedDurationIsSavedAndAnUnchangedOneLeavesTheStoredDurationAlone) {
  AjouterOF(1, "CHANGE", 1, 1, Lundi() + 1, Lundi() + 1 + Heure, 60);
  AjouterOF(2, "GARDE", 2, 1, Lundi() + 1, Lundi() + 1 + Heure, 60);
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  TUnOfZephon* change = OF(p, 1);
  // A duration of 3 is raised to 5, and the quantity follows the duration.
  change->ModifierDuree(3);
  EXPECT_EQ(change->Duree, 5);
  EXPECT_EQ(change->Quantite(), 5);
  EXPECT_TRUE(change->DureeModifiee);
  change->ModifierDuree(45);
  // Setting the value already held leaves DureeModifiee false, so the save skips this order.
  OF(p, 2)->ModifierDuree(60);  // the same value: not a change
  EXPECT_FALSE(OF(p, 2)->DureeModifiee);
  // Meanwhile the shop floor changed the second order's duration.
  Executer(FCnx, {"UPDATE SP_OF SET DUREE_MN = 75 WHERE C_OF = 2"});
  p->SetModifPlanning(true);
  // SauvegarderPlanning is called with the plan marked modified; the values are then read back
  // through a separate connection.
  ASSERT_TRUE(p->SauvegarderPlanning());
  EXPECT_EQ(ValeurAilleurs("SELECT DUREE_MN FROM SP_OF WHERE C_OF = 1").toInt(), 45);
  EXPECT_EQ(ValeurAilleurs("SELECT DUREE_MN FROM SP_OF WHERE C_OF = 2").toInt(), 75);
}

// A refresh without a full reload: a row in state 6 removes the order, a row without a start
// leaves its order untouched, other rows update state, number, quantity and validity.
TEST_F(Zephon, IncrementalRefreshAppliesTheUpdateRows) {
  AjouterOF(1, "FINI", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  AjouterOF(2, "SANSDEBUT", 1, 1, Lundi() + 2, Lundi() + 2 + Heure);
  AjouterOF(3, "DEMARRE", 2, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  const TDateTime debut2 = OF(p, 2)->DebutOF();
  Executer(FCnx, {"UPDATE SP_OF SET C_ETAT_OF = 6 WHERE C_OF = 1",
                  "UPDATE SP_OF SET C_ETAT_OF = 3, DHD_OF = NULL WHERE C_OF = 2",
                  "UPDATE SP_OF SET C_ETAT_OF = 2, VALIDE = 0, QT_REALISE = 12, N_OF = 'RENOMME' "
                  "WHERE C_OF = 3",
                  "UPDATE SP_POSTE SET CAD_INST = 30 WHERE N_POSTE = 2"});
  // With this pointing mode the started order's pointing date becomes the chart's "now".
  p->SetTypeDatePointage(dpDateMaintenant);
  // Marked modified first so the test can see that the refresh clears the flag.
  p->SetModifPlanning(true);
  p->RechargerOFs(false);
  EXPECT_EQ(p->ChercherOF(1), nullptr);
  ASSERT_NE(OF(p, 2), nullptr);
  EXPECT_EQ(OF(p, 2)->EtatOF, eoPlannifie);  // a row without start changes nothing
  EXPECT_NEAR(OF(p, 2)->DebutOF(), debut2, 1e-6);
  TUnOfZephon* demarre = OF(p, 3);
  EXPECT_EQ(demarre->EtatOF, eoEnPreparation);
  EXPECT_EQ(demarre->NumeroOF, "RENOMME");
  EXPECT_EQ(demarre->QtRealise, 12);
  EXPECT_FALSE(demarre->Valide);
  EXPECT_NEAR(demarre->DatePointage(), p->Maintenant(), 1e-9);
  // The line's rate comes from the updated SP_POSTE row, so rates are reloaded before the order
  // rows are applied.
  EXPECT_DOUBLE_EQ(p->Ligne(2)->Cadence, 120.0);  // rates read again before the rows
  EXPECT_FALSE(p->ModifPlanning());
}

// Tooltip separators mix "\r\n" and "\n\r"; the expected strings keep them exactly as produced.
TEST_F(Zephon, TooltipTexts) {
  AjouterOF(1, "OF1", 0, 0, 0, 0, 60, "AV1");
  Executer(FCnx, {QStringLiteral("INSERT INTO SP_ESSAI (C_ESSAI, N_ESSAI, C_ETAT_OF, LIB_ARTICLE, "
                                 "N_POSTE, DUREE_MN, DHD_ESSAI, DHF_ESSAI) VALUES (2, 'E1', 1, "
                                 "'Essai', 2, 30, %1, %1)")
                      .arg(Horodatage(Lundi() + 2))});
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  // Longer than the column allows: the product text of a trial comes from elsewhere too.
  OF(p, 2)->RefProduit = QString(50, 'a') + QString(11, 'b');
  QString S;
  // Order 1 waits with zero dates, so the staff and theoretical dates show as unplanned or empty.
  p->InfoBulle(OF(p, 1), 0, S);
  EXPECT_TRUE(S.startsWith("N° ordre : OF1\r\nN° avis : AV1\r\n")) << S.toStdString();
  EXPECT_TRUE(S.contains("Durée : 60 mn\n\rDélai : \r\n")) << S.toStdString();
  EXPECT_TRUE(S.contains("----\r\nPersonnel : non planifié\n\rDébut théorique OF : \n\rFin théorique OF : "))
      << S.toStdString();
  p->InfoBulle(OF(p, 2), 0, S);
  const QString attendu = QStringLiteral("Numéro d'essai : E1\n\rProduit : ") + QString(50, 'a') +
                          QString(10, 'b') + QStringLiteral("...\n\rDurée : 30 mn\n\r----\r\nLigne : Bruno\n\rDébut théorique : ");
  EXPECT_TRUE(S.startsWith(attendu)) << S.toStdString();
  EXPECT_TRUE(S.contains(DateHeure::FormatDateHeureSecondes(OF(p, 2)->DebutOF())));
}

// Covers bar labels for each display choice, search values and matching, frame colours and the
// start recalculation of a line's first order.
TEST_F(Zephon, BarTextsSearchAndFrames) {
  AjouterOF(1, "OF1", 0, 0, 0, 0, 60, "AV9");
  AjouterOF(2, "OF2", 1, 1, Lundi() + 1, Lundi() + 1 + Heure, 60, "AV3");
  AjouterOF(3, "OF3", 1, 1, Lundi() + 2, Lundi() + 2 + Heure, 60, "AV3");
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  struct Cas {
    int choix;
    QString attendu;
  } cas[] = {{azRien, ""}, {azNumeroOF, "OF1"}, {azNumeroAvis, "AV9"}, {7, ""}};
  for (const Cas& c : cas) {
    p->SetAffichageSurOFSup(c.choix);
    QString S = QStringLiteral("avant");
    p->TexteSurOFSup(OF(p, 1), S);
    EXPECT_EQ(S, c.attendu) << c.choix;
  }
  // Search values come out sorted, with the notice shared by two orders listed once.
  EXPECT_EQ(p->ListeValeursRecherche(crNumeroAvis), QStringList({"AV3", "AV9"}));
  EXPECT_TRUE(p->TestRecherche(OF(p, 2), crNumeroAvis, "AV3"));
  // Matching is case-sensitive.
  EXPECT_FALSE(p->TestRecherche(OF(p, 2), crNumeroAvis, "av3"));
  EXPECT_EQ(p->RechercheSur().last(), "99=N° avis");
  EXPECT_EQ(p->RechercheSur()[1], "4=N° ordre");
  EXPECT_EQ(p->CouleurCadre(OF(p, 1)), TUnOfZephon::CouleurCadreGris);  // waiting: grey
  EXPECT_EQ(p->CouleurCadre(nullptr), clNone);
  // The first order of a line has no preparation and starts with its production.
  TUnOfZephon* premier = OF(p, 2);
  premier->DureePreparation = 0.1;
  premier->SetDebutOF(premier->DebutProduction() - 0.1);
  // Returns 1 when the order is on the given line and was recalculated, 0 for another line.
  EXPECT_EQ(p->RecalculerTempsUnOF(1, premier, mrDeplace), 1);
  EXPECT_EQ(premier->DureePreparation, 0);
  EXPECT_NEAR(premier->DebutOF(), premier->DebutProduction(), 1e-9);
  EXPECT_EQ(p->RecalculerTempsUnOF(2, premier, mrDeplace), 0);  // not on that line
}

}  // namespace

namespace {

// The variant takes every line at any date, but a read-only plan still takes nothing unless
// it is a simulation: its line rule comes after the plan's own.
TEST_F(Zephon, UnPlanEnLectureSeuleRefuseLeDepotSaufEnSimulation) {
  AjouterOF(1, "ATTENTE", 0, 0, 0, 0);
  AjouterOF(2, "POSE", 1, 1, Lundi() + 1, Lundi() + 1 + Heure);
  auto* p = Creer<TZephonTest>();
  p->SetActive(true);
  TUnOfZephon* attente = OF(p, 1);
  TUnOfZephon* pose = OF(p, 2);
  ASSERT_NE(attente, nullptr);
  ASSERT_NE(pose, nullptr);
  ASSERT_EQ(attente->CodeLigne, LigneAttente);
  // On a plain plan the variant accepts a drop on any line at any date.
  EXPECT_EQ(p->InterdictionGlisser(attente, egDeposer, 2, Lundi() + 2), inAucune);

  p->SetLectureSeule(true);
  // Read-only is checked before the line rule, for the start of a drag as well as for drops to a
  // line or back to the waiting list.
  EXPECT_EQ(p->InterdictionGlisser(attente, egCommencer), inLectureSeule);
  EXPECT_EQ(p->InterdictionGlisser(attente, egDeposer, 2, Lundi() + 2), inLectureSeule);
  EXPECT_EQ(p->InterdictionGlisser(pose, egDeposer, LigneAttente), inLectureSeule);
  // Records the warning that the refused drop raises below.
  TReponseurScripte messages;
  // The refused drop leaves the order on the waiting line.
  EXPECT_FALSE(p->PlacerOFDepose(attente, 2, Lundi() + 2));
  EXPECT_EQ(attente->CodeLigne, LigneAttente);
  EXPECT_EQ(messages.Textes(TReponseurScripte::TGenre::Attention),
            QStringList{QStringLiteral("Plannification interdite : en lecture seule")});

  // Simulation lifts the read-only refusal while the plan stays read-only.
  p->SetSimulation(true);
  EXPECT_EQ(p->InterdictionGlisser(attente, egDeposer, 2, Lundi() + 2), inAucune);
}

}  // namespace
