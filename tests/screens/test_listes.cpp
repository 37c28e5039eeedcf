// The list page of every data screen on the demonstration database: each row of each column
// shows that row's own text (display handlers and view columns included), whichever row is
// current, in the grid and in the printed list.

#include "ecranstest.h"

#include <QAbstractItemModel>
#include <functional>

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "../outils/lecturetableur.h"
#include "base/nombre.h"
#include "controls/btnimprimerfleche.h"
#include "fb/champ.h"
#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"
#include "report/dialoguesscriptes.h"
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

// Exports the list through its print button's menu, as a user does, to chFichier.
void ExporteParLeMenu(TFormGestion* f, const QString& chFichier) {
  TDialoguesScriptes dialogues;
  dialogues.RepondreEnregistrer(chFichier, QString());
  TBtnImprimerFleche* bouton = f->Cadre->BtnImprimer();
  QTest::mouseClick(bouton->PartieFleche(), Qt::LeftButton);
  QMenu* menu = bouton->Menu();
  ASSERT_TRUE(menu && QTest::qWaitFor([&] { return menu->isVisible(); }));
  QAction* exporter = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Exporter vers un tableur...")) exporter = a;
  ASSERT_NE(exporter, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exporter).center());
  EXPECT_EQ(dialogues.Journal(), QStringList{QStringLiteral("Enregistrer: Exporter la liste vers un tableur")});
  EXPECT_EQ(dialogues.DerniersFiltres().value(0), QStringLiteral("Classeur (*.xlsx)"));
}

// What a spreadsheet reader finds in a cell against the grid's text: the same text, or the
// number or the date that text shows.
QString Ecart(const LectureTableur::TCellule& c, const QString& chGrille) {
  using LectureTableur::TCellule;
  switch (c.sorte) {
    case TCellule::Vide: return chGrille.isEmpty() ? QString() : QStringLiteral("empty cell");
    case TCellule::Texte: return c.texte == chGrille ? QString() : QStringLiteral("text ") + c.texte;
    case TCellule::Nombre: {
      double lu = 0;
      return Nombre::LitReel(chGrille, lu) && qAbs(lu - c.nombre) < 1e-9 ? QString() : QStringLiteral("number %1").arg(c.nombre);
    }
    case TCellule::Date: {
      for (const char* format : {"dd/MM/yyyy", "dd/MM/yyyy hh:mm", "dd/MM/yyyy hh:mm:ss"})
        if (c.date.toString(QLatin1String(format)) == chGrille) return {};
      return QStringLiteral("date ") + c.date.toString(Qt::ISODate);
    }
  }
  return QStringLiteral("?");
}

}  // namespace

// Every list leaves as a spreadsheet from its "Imprimer" menu, cell for cell what the grid
// shows: in ".xlsx" typed (numbers and dates a spreadsheet can compute with), in ".csv" the
// very texts.
TEST_F(ListesEcrans, LExportTableurDonneCeQueMontreLaGrille) {
  QTemporaryDir dossier;
  int iNombres = 0, iDates = 0;  // typed cells of the ".xlsx" files
  for (const TEcran& e : Ecrans) {
    SCOPED_TRACE(e.nom);
    TFormGestion* f = e.ouvrir();
    ASSERT_TRUE(f);
    Activer(f);
    if (!f->Cadre->BtnImprimer()->isVisible()) {
      f->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;  // a screen without a print button has nothing to offer
    }
    const QList<QStringList> grille = TextesGrille(f, 0);
    QStringList titres;
    for (int c = 0; c < f->Grille->NbColonnes(); ++c)
      if (f->Grille->ColonneVisible(c)) titres << f->Grille->TitreColonne(c);
    for (const char* extension : {"xlsx", "csv"}) {
      SCOPED_TRACE(extension);
      const QString chemin = dossier.filePath(QStringLiteral("%1.%2").arg(QString::fromLatin1(e.nom), QLatin1String(extension)));
      ExporteParLeMenu(f, chemin);
      const LectureTableur::TFeuille feuille = LectureTableur::Lire(chemin);
      ASSERT_TRUE(feuille.erreur.isEmpty()) << feuille.erreur.toStdString();
      EXPECT_EQ(feuille.titres, titres);
      ASSERT_EQ(feuille.lignes.size(), grille.size());
      for (int r = 0; r < grille.size(); ++r)
        for (int c = 0; c < grille[r].size(); ++c) {
          iNombres += feuille.lignes[r].value(c).sorte == LectureTableur::TCellule::Nombre;
          iDates += feuille.lignes[r].value(c).sorte == LectureTableur::TCellule::Date;
          const QString ecart = Ecart(feuille.lignes[r].value(c), grille[r][c]);
          EXPECT_TRUE(ecart.isEmpty()) << "row " << r << " column " << c << ": grid shows \"" << grille[r][c].toStdString()
                                       << "\", the file has " << ecart.toStdString();
        }
    }
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Quantities, cadences and dates reach the spreadsheet as numbers and dates.
  EXPECT_GT(iNombres, 0);
  EXPECT_GT(iDates, 0);
}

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
