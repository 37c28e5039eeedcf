// The settings as the whole application uses them: a start-up followed by a quit leaves in
// the store only described settings (or window positions and grid layouts), and, run again
// over what a user chose, gives back exactly what it read: nothing drifts, nothing is added.
// The settings read once the data module connects reach the grids.
#include <QApplication>
#include <QMap>
#include <QTest>
#include <QToolBar>

#include "../data/dm5test.h"
#include "app/demarrage.h"
#include "app/formpatienter.h"
#include "app/formprincipale.h"
#include "appli.h"
#include "data/reglagesdecrits.h"
#include "forms/dbgridplus.h"
#include "planningaffiche.h"

namespace {

// "Section\Nom" (or "\Nom" in the base key) -> the value as text, for whole-store comparisons
// that name what differs.
using TValeursStore = QMap<QString, QString>;

void Aplatir(const TCleRegistre& cle, const QString& chChemin, TValeursStore& valeurs) {
  for (const QString& nom : cle.NomsValeurs()) {
    const TValeurRegistre* v = cle.Valeur(nom);
    valeurs[chChemin + QLatin1Char('\\') + nom] =
        v->Type == TValeurRegistre::vtEntier ? QStringLiteral("entier %1").arg(v->Entier) : "texte " + v->Texte;
  }
  for (const TCleRegistre* sous : cle.SousCles()) Aplatir(*sous, chChemin + QLatin1Char('\\') + sous->Nom(), valeurs);
}

class ReglagesApp : public Dm5Test {
 protected:
  void SetUp() override {
    Appli();
    Dm5Test::SetUp();
  }

  // One run of the program on the test's folder: started, the planning shown, then quit
  // from the main window as a user does.
  void DemarreEtQuitte() {
    const QString base = Chemin(QStringLiteral("programme/Dorvanel.gdb"));
    TDemarrage demarrage({QStringLiteral("vestrelle"), QStringLiteral("/multi")});
    demarrage.DossierProgramme = Chemin(QStringLiteral("programme"));
    demarrage.CheminBaseDefaut = base;
    demarrage.BoucleMessages = [this] {
      [this] {
        ASSERT_TRUE(QTest::qWaitFor([] { return FormPatienter == nullptr; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(&PlanningAffiche, 20000)) << FReponses.Textes().join('|').toStdString();
        CliqueQuandVisible(QStringLiteral("&Oui"));
        QTest::mouseClick(FormPrincipale->ToolBar->widgetForAction(FormPrincipale->ActQuitter), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return !FormPrincipale->isVisible(); }, 5000));
      }();
      return 0;
    };
    EXPECT_EQ(demarrage.Executer(), csNormal);
    EXPECT_TRUE(FReponses.Textes().isEmpty()) << FReponses.Textes().join('|').toStdString();
  }

  // The values under the product's key.
  TValeursStore Store() {
    TArbreRegistre arbre = Reglages().Registre().Arbre();
    const TCleRegistre* produit =
        arbre.Cherche(DecoupeCheminRegistre(TReglages::CleStore(Reglages().CheminBase())));
    TValeursStore valeurs;
    if (produit) Aplatir(*produit, QString(), valeurs);
    return valeurs;
  }

  // The description of "\Nom" or "\Section\Nom"; nullptr for any other value.
  static const TReglageDecrit* Description(const QString& chChemin) {
    const QStringList noms = chChemin.split(QLatin1Char('\\'));
    if (noms.size() > 3) return nullptr;
    return ReglageDecrit(noms.size() == 3 ? noms[1] : QString(), noms.last());
  }
  // The two families named by their window: positions ("Form...X") and grid layouts ("Grid...").
  static bool DeFamille(const QString& chChemin) {
    const QString nom = chChemin.section(QLatin1Char('\\'), -1);
    return nom.startsWith(QLatin1String("Form")) || nom.startsWith(QLatin1String("Grid"));
  }
};

TEST_F(ReglagesApp, UnLancementNeLaisseQueDesReglagesDecritsDuBonType) {
  DemarreEtQuitte();
  const TValeursStore store = Store();
  ASSERT_FALSE(store.isEmpty());
  QStringList nonDecrits, malTypes;
  for (auto it = store.cbegin(); it != store.cend(); ++it) {
    const TReglageDecrit* r = Description(it.key());
    if (!r) {
      if (!DeFamille(it.key())) nonDecrits << it.key();
      continue;
    }
    const bool entier = r->Type == TTypeReglage::trBooleen || r->Type == TTypeReglage::trEntier;
    if (entier != it.value().startsWith(QLatin1String("entier"))) malTypes << it.key() + " = " + it.value();
  }
  EXPECT_TRUE(nonDecrits.isEmpty()) << nonDecrits.join(", ").toStdString();
  EXPECT_TRUE(malTypes.isEmpty()) << malTypes.join(", ").toStdString();
  // What the planning window and the options window share is where both look for it.
  EXPECT_TRUE(store.contains(QStringLiteral("\\Init\\OFSoldeSupprime")));
  EXPECT_FALSE(store.contains(QStringLiteral("\\OFSoldeSupprime")));
}

TEST_F(ReglagesApp, UnLancementRendLesReglagesQuIlALus) {
  DemarreEtQuitte();
  // The user's own choices, none of them a default.
  using namespace ReglagesInit;
  Calendrier.Ecrit(!Calendrier.Defaut);
  InfoBulle.Ecrit(!InfoBulle.Defaut);
  OFSurCalendrier.Ecrit(!OFSurCalendrier.Defaut);
  Liaison.Ecrit(!Liaison.Defaut);
  PositionOutil.Ecrit(1);
  AffichageSup.Ecrit(3);
  AffichageInf.Ecrit(0);
  TriAttente.Ecrit(1);
  VerrouillerEcranPlanning.Ecrit(!VerrouillerEcranPlanning.Defaut);
  RechercheGrise.Ecrit(!RechercheGrise.Defaut);
  RechercheCentrer.Ecrit(!RechercheCentrer.Defaut);
  BordureOF.Ecrit(2);
  CouleurPasse.Ecrit(0x123456);
  GridHorizontale.Ecrit(!GridHorizontale.Defaut);
  const TValeursStore avant = Store();

  DemarreEtQuitte();
  const TValeursStore apres = Store();
  QStringList differences;
  for (auto it = apres.cbegin(); it != apres.cend(); ++it)
    if (avant.value(it.key(), QStringLiteral("(absent)")) != it.value())
      differences << it.key() + ": " + avant.value(it.key(), QStringLiteral("(absent)")) + " -> " + it.value();
  for (auto it = avant.cbegin(); it != avant.cend(); ++it)
    if (!apres.contains(it.key())) differences << it.key() + ": supprimé";
  EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
}

// The grids' colours chosen by the user are read once the data module has connected.
TEST_F(ReglagesApp, LesGrillesPrennentLeursCouleursAuDemarrage) {
  ReglagesGrilles() = TReglagesGrilles();
  ReglagesInit::GridCouleur1.Ecrit(0x102030);
  ReglagesInit::GridFond.Ecrit(0x405060);
  ReglagesInit::GridHorizontale.Ecrit(true);
  DemarreEtQuitte();
  EXPECT_EQ(ReglagesGrilles().Couleur1, TColor(0x102030));
  EXPECT_EQ(ReglagesGrilles().Couleur2, TColor(ReglagesInit::GridCouleur2.Defaut));
  EXPECT_EQ(ReglagesGrilles().Fond, TColor(0x405060));
  EXPECT_TRUE(ReglagesGrilles().Horizontale);
}

}  // namespace
