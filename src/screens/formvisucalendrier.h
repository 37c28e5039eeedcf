#pragma once
// The week view: the team shifts the database computes for one week (Sunday to Saturday),
// drawn as coloured bands in one row per day, with the places where the shifts leave a gap
// or overlap marked in red.

#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>

#include "base/datetime.h"
#include "base/tcolor.h"
#include "forms/formbase.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TCadreRetour;
class TRequete;
class TTransaction;

// One dated shift of a team.
struct TPlageEquipe {
  TDateTime dtDebut;
  TDateTime dtFin;
  int iEquipe;
};

// Where the week is drawn, in pixels, for an area of a given size: row 0 is the hour header,
// rows 1 to 7 Sunday to Saturday.
struct TGeometrieSemaine {
  static constexpr int MargeGauche = 75;
  static constexpr int DebutLignes = 55;  // the row separators start left of the margin
  static constexpr int NbBandes = 3;       // bands of a day row, one per consecutive team

  TGeometrieSemaine(int iLargeur, int iHauteur);
  int Largeur, Hauteur;
  int h;  // row height
  int u;  // one hour
  int hBande() const { return h / NbBandes; }
  int HautLigne(int iJour) const { return iJour * h; }  // iJour: 1 = Sunday
  int XHeure(double dFraction) const;                   // a time of day, as a fraction
  int XFin() const { return MargeGauche + 24 * u; }
  // The rectangle of band iBande in the row of day iJour, from x1 to x2.
  QRect Bande(int iJour, int iBande, int x1, int x2) const;
};

// The colour and the band of a team: by its number, never negative even for a negative one.
TColor CouleurEquipe(int iEquipe);
int BandeEquipe(int iEquipe, int iBandePrecedente);

// At most this many instants of discontinuity are marked.
inline constexpr int MaxInstantsDiscontinuite = 10;

// Draws the week starting on dtDimanche with its shifts (in start order) on image, whose
// height must not be a multiple of 8. Answers the instants where a shift does not start
// where the previous one ended (previous end, then start), at most MaxInstantsDiscontinuite.
QList<TDateTime> DessinerSemaine(QImage& image, TDateTime dtDimanche,
                                 const QList<TPlageEquipe>& plages, const QFont& police);

// The drawing area: shows the picture the form drew last.
class TImageSemaine : public QWidget {
  Q_OBJECT
 public:
  explicit TImageSemaine(QWidget* xParent = nullptr);
  const QImage& Image() const { return FImage; }
  QImage& Image() { return FImage; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage FImage;
};

class TFormVisuCalendrier : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurFenetre = 696;
  static constexpr int HauteurFenetre = 472;
  static constexpr int LargeurDessin = 673;
  static constexpr int HauteurDessin = 369;

  explicit TFormVisuCalendrier(QWidget* xProprietaire = nullptr);
  ~TFormVisuCalendrier() override;

  // The date shown (any day of the week); each change redraws.
  TDateTime Date() const;
  void SetDate(TDateTime dt);
  // The Sunday the shown week starts with.
  TDateTime Dimanche() const { return FDimanche; }

  // Reads the shifts of the chosen week and draws them; the warning follows when the shifts
  // leave gaps or overlap. An error is shown and leaves the last picture.
  void AfficherCalendrier();

  // The instants marked on the last drawing.
  const QList<TDateTime>& Instants() const { return FInstants; }

  QLabel* LabelSemaine() const { return FLabelSemaine; }
  QDateEdit* EditDate() const { return FEditDate; }
  QPushButton* BtnPrecedente() const { return FBtnPrecedente; }
  QPushButton* BtnSuivante() const { return FBtnSuivante; }
  QPushButton* BtnFermer() const;
  TImageSemaine* ImageCalendrier() const { return FImage; }
  TTransaction* Transaction() const { return FTransaction; }

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  QList<TPlageEquipe> LitPlages(TDateTime dtDimanche);
  void DecaleDate(int iJours);

  TTransaction* FTransaction;
  TRequete* QListeEquipesPeriode;
  QLabel* FLabelSemaine;
  QDateEdit* FEditDate;
  QPushButton* FBtnPrecedente;
  QPushButton* FBtnSuivante;
  TImageSemaine* FImage;
  TCadreRetour* FCadre;
  TDateTime FDimanche = 0;
  QList<TDateTime> FInstants;
  bool FDejaAffiche = false;
};

// The window while it exists (it is kept once created).
extern TFormVisuCalendrier* FormVisuCalendrier;

// Shows the week view, creating it when needed (on today's week).
void OuvreFormVisuCalendrier(QWidget* xProprietaire = nullptr);
