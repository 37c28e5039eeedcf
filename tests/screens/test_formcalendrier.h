#pragma once
// What the calendar screen tests share: a few lines and calendar states on the fresh
// database, the planning window seen through the screens' links (visible or not, with
// unsaved changes or not, reloads counted), and the gestures on the calendar screens.

#include "ecranstest.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"
#include "screens/formcalendrier.h"
#include "screens/formcalendrierspecif.h"
#include "screens/formdupliquecalendrier.h"

// The planning window as the screens see it.
struct TPlanningVu {
  bool bVisible = true;
  bool bModifie = false;
  int iRechargements = 0;

  void Brancher() {
    TLiensEcrans& l = LiensEcrans();
    l.PlanningVisible = [this] { return bVisible; };
    l.PlanningModifie = [this] { return bModifie; };
    l.RechargerPlanning = [this] { ++iRechargements; };
  }
};

// A responder that lets the test act just before each question is answered.
class TReponseurAgissant : public TReponseurScripte {
 public:
  std::function<void(const QString& chQuestion)> AvantReponse;
  bool Confirmation(const QString& chTexte) override {
    if (AvantReponse) AvantReponse(chTexte);
    return TReponseurScripte::Confirmation(chTexte);
  }
};

class CalendrierTest : public EcransTest {
 protected:
  static constexpr int EtatMatin = 1;
  static constexpr int EtatFerme = 2;

  void SetUp() override {
    EcransTest::SetUp();
    if (HasFatalFailure()) return;
    Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
             "values (1, 'Equipe du matin', 100, 255, 1)");
    Executer("insert into SP_ETAT_CAL (C_ETAT_CAL, LIB_ETAT_CAL, EFFICACITE, COULEUR, MOTIF) "
             "values (2, 'Fermé', 0, 0, 8)");
    for (const auto& [n, lib] : {std::pair{1, "Presse"}, {2, "Tour"}, {10, "Fraiseuse"}, {120, "Robot"}})
      Executer(QStringLiteral("insert into SP_POSTE (N_POSTE, LIB_POSTE) values (%1, '%2')").arg(n).arg(lib));
    FPlanning.Brancher();
  }

  void TearDown() override {
    // The screens go first, with the pop-ups they own.
    delete FormCalendrier;
    delete FormCalendrierSpecif;
    delete FormDupliqueCalendrier;
    FormCalendrier = nullptr;
    FormCalendrierSpecif = nullptr;
    FormDupliqueCalendrier = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EcransTest::TearDown();
  }

  void AjouteHoraire(int iPoste, int iJour, int iEtat, const char* chHeure) {
    Executer(QStringLiteral("insert into SP_CAL_POSTE (N_POSTE, C_JOUR, C_ETAT_CAL, H_DEBUT) "
                            "values (%1, %2, %3, '%4')").arg(iPoste).arg(iJour).arg(iEtat).arg(chHeure));
  }
  void AjoutePeriode(int iPoste, const char* chDebut, const char* chFin, int iEtat = EtatFerme) {
    Executer(QStringLiteral("insert into SP_CAL_PART_POSTE (N_POSTE, DH_DEBUT, DH_FIN, C_ETAT_CAL) "
                            "values (%1, '%2', '%3', %4)").arg(iPoste).arg(chDebut, chFin).arg(iEtat));
  }
  int Compte(const QString& chSql) { return Valeur(chSql).toInt(); }

  TFormCalendrier* OuvreHebdo(int iPoste, const QString& chNom) {
    OuvreFormCalendrier(iPoste, chNom);
    EXPECT_TRUE(FormCalendrier);
    if (FormCalendrier) Activer(FormCalendrier);
    return FormCalendrier;
  }
  TFormCalendrierSpecif* OuvreSpecif(int iPoste, const QString& chNom) {
    OuvreFormCalendrierSpecif(iPoste, chNom);
    EXPECT_TRUE(FormCalendrierSpecif);
    if (FormCalendrierSpecif) Activer(FormCalendrierSpecif);
    return FormCalendrierSpecif;
  }

  // The texts of one column of the list, top to bottom.
  static QStringList Colonne(TDBGridPlus* g, int iColonne) {
    QStringList textes;
    QAbstractItemModel* m = g->model();
    while (m->canFetchMore({})) m->fetchMore({});
    const int iLogique = g->horizontalHeader()->logicalIndex(iColonne);
    for (int r = 0; r < m->rowCount(); ++r) textes << m->index(r, iLogique).data().toString();
    return textes;
  }
  static void CliquerTitre(TDBGridPlus* g, int iColonne) {
    QHeaderView* h = g->horizontalHeader();
    const int x = h->sectionViewportPosition(h->logicalIndex(iColonne)) + h->sectionSize(h->logicalIndex(iColonne)) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
  }
  // Checks the entry of line iPoste in the copy list with a click on its box.
  static void Cocher(QListWidget* l, int iPoste) {
    for (int i = 0; i < l->count(); ++i) {
      QListWidgetItem* e = l->item(i);
      if (TFormCalendrierSpecif::PosteEntree(e->text()) != iPoste) continue;
      l->scrollToItem(e);
      const QRect rc = l->visualItemRect(e);
      // The check box sits at the left of the entry.
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(rc.left() + 10, rc.center().y()));
      return;
    }
    ADD_FAILURE() << "ligne absente de la liste : " << iPoste;
  }

  TPlanningVu FPlanning;
};
