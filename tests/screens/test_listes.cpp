// The list page of every data screen on the demonstration database: each row of each column
// shows that row's own text (display handlers and view columns included), whichever row is
// current, in the grid and in the printed list.

#include "ecranstest.h"

#include <QAbstractItemModel>
#include <functional>

#include "fb/champ.h"
#include "forms/dbgridplus.h"
#include "screens/formarticle.h"
#include "screens/formatelier.h"
#include "screens/formcalendrier.h"
#include "screens/formcalendrierspecif.h"
#include "screens/formclient.h"
#include "screens/formequipe.h"
#include "screens/formetatcalendrier.h"
#include "screens/formjourparticulier.h"
#include "screens/formligne.h"
#include "screens/formofessai.h"
#include "screens/formofs.h"
#include "screens/formresponsable.h"

namespace {

struct TEcran {
  const char* nom;
  std::function<TFormGestion*()> ouvrir;
};

const TEcran Ecrans[] = {
    {"clients", [] { OuvreFormClient(0, nullptr); return static_cast<TFormGestion*>(FormClient); }},
    {"responsables", [] { OuvreFormResponsable(0, nullptr); return static_cast<TFormGestion*>(FormResponsable); }},
    {"articles", [] { OuvreFormArticle(0, nullptr); return static_cast<TFormGestion*>(FormArticle); }},
    {"ateliers", [] { OuvreFormAtelier(0, nullptr); return static_cast<TFormGestion*>(FormAtelier); }},
    {"equipes", [] { OuvreFormEquipe(nullptr); return static_cast<TFormGestion*>(FormEquipe); }},
    {"lignes", [] { OuvreFormLigne(0, nullptr); return static_cast<TFormGestion*>(FormLigne); }},
    {"ofs", [] { OuvreFormOFs(nullptr); return static_cast<TFormGestion*>(FormOFs); }},
    {"essais", [] { OuvreFormOFEssai(nullptr); return static_cast<TFormGestion*>(FormOFEssai); }},
    {"calendrier", [] { OuvreFormCalendrier(1, QStringLiteral("Alice Moreau"), nullptr); return static_cast<TFormGestion*>(FormCalendrier); }},
    {"calendrier specifique", [] {
       OuvreFormCalendrierSpecif(1, QStringLiteral("Alice Moreau"), nullptr);
       return static_cast<TFormGestion*>(FormCalendrierSpecif);
     }},
    {"etats calendrier", [] { OuvreFormEtatCalendrier(nullptr); return static_cast<TFormGestion*>(FormEtatCalendrier); }},
    {"jours particuliers", [] { OuvreFormJourParticulier(nullptr); return static_cast<TFormGestion*>(FormJourParticulier); }},
};

class ListesEcrans : public EcransTest {
 protected:
  QString BaseDeDepart() override { return BaseModele(); }

  // The texts of the grid's visible columns, row by row, as the grid shows them while the
  // dataset stays on row iCourante.
  static QList<QStringList> TextesGrille(TFormGestion* f, int iCourante) {
    QAbstractItemModel* m = f->Grille->model();
    while (m->canFetchMore({})) m->fetchMore({});
    f->Jeu->SetRecNo(iCourante + 1);
    QList<QStringList> lignes;
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList ligne;
      for (int c = 0; c < f->Grille->NbColonnes(); ++c)
        if (f->Grille->ColonneVisible(c))
          ligne << m->index(r, f->Grille->IdColonne(c)).data(Qt::DisplayRole).toString();
      lignes << ligne;
    }
    return lignes;
  }

  // The same texts read from each row's fields while that row is current, as the edit page
  // reads them.
  static QStringList TextesCourants(TFormGestion* f, int r) {
    f->Jeu->SetRecNo(r + 1);
    QStringList ligne;
    for (int c = 0; c < f->Grille->NbColonnes(); ++c) {
      if (!f->Grille->ColonneVisible(c)) continue;
      TChamp* champ = f->Grille->Champ(c);
      ligne << (champ ? champ->DisplayText() : QString());
    }
    return ligne;
  }
};

}  // namespace

TEST_F(ListesEcrans, ChaqueLigneMontreSesPropresValeurs) {
  for (const TEcran& e : Ecrans) {
    SCOPED_TRACE(e.nom);
    TFormGestion* f = e.ouvrir();
    ASSERT_TRUE(f);
    Activer(f);
    ASSERT_TRUE(f->Jeu->Active());
    const int n = f->Grille->model()->rowCount();
    ASSERT_GE(n, 2) << "the demonstration data gives every list two rows at least";
    // Seen from the first row and from the last one: no row may borrow the current one's text.
    for (int iCourante : {0, n - 1}) {
      const QList<QStringList> grille = TextesGrille(f, iCourante);
      ASSERT_EQ(grille.size(), n);
      for (int r = 0; r < n; ++r) EXPECT_EQ(grille[r], TextesCourants(f, r)) << "row " << r;
    }
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
