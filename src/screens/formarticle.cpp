/*
 * Sets up the articles screen on the reference-screen base. The constructor gives the main dataset
 * its statements, which read from the view SP_VUEARTICLE and write to the table SP_ARTICLE. It
 * then adds the list columns, the two lookup lists, the edit boxes and the lookups with their
 * buttons, and the rules for saving, deleting and duplicating. OuvreFormArticle hands the global
 * FormArticle to OuvreFormReferentiel, which shows or creates the screen.
 */
#include "screens/formarticle.h"

#include <QToolButton>

#include "fb/jeumodifiable.h"
#include "fb/requete.h"
#include "fb/widgets/dbedit.h"
#include "fb/widgets/dblookupcombobox.h"
#include "screens/formclient.h"
#include "screens/formresponsable.h"

TFormArticle* FormArticle = nullptr;

namespace {
// The key a lookup box shows, 0 when it shows none.
int CleChoisie(const TDBLookupComboBox* xBoite) { return xBoite->KeyValue().toInt(); }
}  // namespace

TFormArticle::TFormArticle(QWidget* xProprietaire) : TFormReferentiel(xProprietaire) {
  setObjectName(QStringLiteral("FormArticle"));
  DefinitFenetre(QStringLiteral("Gestion des articles"), 470, 320);
  // Reads go through the view, which adds the columns the list shows beyond the table's own
  // (CAD_THEO, NB_INJ_REGLAGE, NB_PIECE_CARTON); the refresh reads one row again by its key
  // C_ARTICLE.
  Jeu->SetSelectSQL(QStringLiteral("select *\nFROM SP_VUEARTICLE"));
  Jeu->SetRefreshSQL(QStringLiteral("Select *\nfrom SP_VUEARTICLE \nwhere\n  C_ARTICLE = :C_ARTICLE"));
  // The activity flag and the production figures belong to others: never written here.
  Jeu->SetInsertSQL(QStringLiteral(
      "insert into SP_ARTICLE\n  (C_ARTICLE, REF_ARTICLE, LIB_ARTICLE, C_CLIENT, REF_ARTICLE_MODIF, C_RESPONSABLE)\n"
      "values\n  (:C_ARTICLE, :REF_ARTICLE, :LIB_ARTICLE, :C_CLIENT, :REF_ARTICLE_MODIF, :C_RESPONSABLE)"));
  // The key itself is in the set list; the where clause uses OLD_C_ARTICLE, the key as it was
  // before the edit, so the row is still found when the key was changed.
  Jeu->SetModifySQL(QStringLiteral(
      "update SP_ARTICLE\nset\n  C_ARTICLE = :C_ARTICLE,\n  REF_ARTICLE = :REF_ARTICLE,\n  LIB_ARTICLE = :LIB_ARTICLE,\n"
      "  C_CLIENT = :C_CLIENT,\n  REF_ARTICLE_MODIF = :REF_ARTICLE_MODIF,\n  C_RESPONSABLE = :C_RESPONSABLE\n"
      "where\n  C_ARTICLE = :OLD_C_ARTICLE"));
  Jeu->SetDeleteSQL(QStringLiteral("delete from SP_ARTICLE\nwhere\n  C_ARTICLE = :OLD_C_ARTICLE"));
  DefinitTable(QStringLiteral("SP_ARTICLE"), QStringLiteral("C_ARTICLE"));
  DefinitListe(QStringLiteral("Liste des articles"),
               {{QStringLiteral("Code article"), QStringLiteral("REF_ARTICLE")},
                {QStringLiteral("Libellé"), QStringLiteral("LIB_ARTICLE")},
                {QStringLiteral("Cadence théorique"), QStringLiteral("CAD_THEO")},
                {QStringLiteral("Nb injection"), QStringLiteral("NB_INJ_REGLAGE")},
                {QStringLiteral("Nb piece/carton"), QStringLiteral("NB_PIECE_CARTON")}});

  // Opened after the main dataset, responsible persons first.
  QResponsable = AjouteListe(
      "QResponsable", QStringLiteral("select  C_RESPONSABLE, REF_RESPONSABLE\nfrom SP_RESPONSABLE\norder by REF_RESPONSABLE"),
      QStringLiteral("SP_RESPONSABLE"));
  // Only clients whose ACTIF equals -1 are offered, sorted by their name.
  QClient = AjouteListe("QClient",
                        QStringLiteral("select  C_CLIENT, LIB_CLIENT\nfrom SP_CLIENT\nwhere ACTIF=-1\norder by LIB_CLIENT"),
                        QStringLiteral("SP_CLIENT"));

  EditReference = AjouteEdit(QStringLiteral("Article Ré :"), QStringLiteral("REF_ARTICLE"),
                             QStringLiteral("Référence de l'article"));
  EditDesignation = AjouteEdit(QStringLiteral("Désignation :"), QStringLiteral("LIB_ARTICLE"),
                               QStringLiteral("Libellé de l'article"));
  // Stores the article's C_CLIENT, looked up by the key C_CLIENT in QClient and shown as
  // LIB_CLIENT.
  LookupClient = AjouteChoix(QStringLiteral("Client :"), QStringLiteral("C_CLIENT"), QClient, QStringLiteral("C_CLIENT"),
                             QStringLiteral("LIB_CLIENT"), QStringLiteral("Client associé à l'article"));
  BtnClient = AjouteBouton(LookupClient, QStringLiteral("BtnClient"));
  EditArticleModifie = AjouteEdit(QStringLiteral("Art. modifié :"), QStringLiteral("REF_ARTICLE_MODIF"),
                                  QStringLiteral("Libellé de l'article"));
  LookupResponsable = AjouteChoix(QStringLiteral("Responsable :"), QStringLiteral("C_RESPONSABLE"), QResponsable,
                                  QStringLiteral("C_RESPONSABLE"), QStringLiteral("REF_RESPONSABLE"),
                                  QStringLiteral("Responsable de l'article"));
  BtnResponsable = AjouteBouton(LookupResponsable, QStringLiteral("BtnResponsable"));
  // Each button opens the matching screen on the key its lookup shows, or with 0 when it shows
  // none.
  connect(BtnClient, &QToolButton::clicked, this, [this] { OuvreFormClient(CleChoisie(LookupClient)); });
  connect(BtnResponsable, &QToolButton::clicked, this,
          [this] { OuvreFormResponsable(CleChoisie(LookupResponsable)); });

  // Only the reference must be filled before a save.
  DefinitObligatoires({EditReference}, QStringLiteral("La référence est obligatoire."));
  DefinitQuestion(QStringLiteral("Etes-vous sûr de vouloir supprimer cet article ?"));
  // The key C_ARTICLE is not copied; LIB_CLIENT, a view column that the insert does not write, is
  // copied along with C_CLIENT.
  DefinitChampsDuplication({QStringLiteral("REF_ARTICLE"), QStringLiteral("LIB_ARTICLE"), QStringLiteral("C_CLIENT"),
                            QStringLiteral("REF_ARTICLE_MODIF"), QStringLiteral("C_RESPONSABLE"),
                            QStringLiteral("LIB_CLIENT")});
}

void OuvreFormArticle(int iArticle, QWidget* xProprietaire) {
  OuvreFormReferentiel(FormArticle, iArticle, xProprietaire);
}
