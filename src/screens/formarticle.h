#pragma once
// The articles screen: the articles that orders produce, each with its client and its
// responsible person.

#include "screens/formreferentiel.h"

class QToolButton;
class TDBEdit;
class TDBLookupComboBox;
class TRequete;

class TFormArticle : public TFormReferentiel {
  Q_OBJECT
 public:
  explicit TFormArticle(QWidget* xProprietaire = nullptr);

  TRequete* QClient;
  TRequete* QResponsable;
  TDBEdit* EditReference;
  TDBEdit* EditDesignation;
  TDBLookupComboBox* LookupClient;
  QToolButton* BtnClient;
  TDBEdit* EditArticleModifie;
  TDBLookupComboBox* LookupResponsable;
  QToolButton* BtnResponsable;
};

// The screen while it is open (cleared when it closes and frees itself).
extern TFormArticle* FormArticle;

// Shows the articles screen, creating it when needed. With an article key (iArticle > 0)
// the screen moves to that article and shows it on its page "Modification"; an unknown key
// leaves it on its list.
void OuvreFormArticle(int iArticle = 0, QWidget* xProprietaire = nullptr);
