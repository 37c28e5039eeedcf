/*
 * Reads one week's team shifts from a stored procedure and draws them into an image.
 * TFormVisuCalendrier works out the Sunday of the chosen date, and LitPlages fetches the shifts
 * inside a short transaction. DessinerSemaine then has TPeintreSemaine paint the background, the
 * bands and the hour header, and finally the red markers at the discontinuities. TImageSemaine
 * shows the result. TGeometrieSemaine turns rows, bands and times of day into pixels, and
 * BandeEquipe keeps consecutive teams on different bands.
 */
#include "screens/formvisucalendrier.h"

#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <cmath>

#include "base/erreur.h"
#include "base/messages.h"
#include "base/widgets/couleurs.h"
#include "data/dm5.h"
#include "data/reglages.h"
#include "fb/requete.h"
#include "fb/transaction.h"
#include "forms/cadreboutons.h"
#include "forms/fenetres.h"

TFormVisuCalendrier* FormVisuCalendrier = nullptr;

namespace {

// Team colours by team number modulo 15, as colour numbers.
constexpr TColor CouleursEquipes[15] = {16736256, 16744448, 16752640, 16760832, 16769024,
                                        255,      33023,    41215,    49407,    16777215,
                                        65376,    65408,    65440,    65472,    16711680};

// Instants are compared to the millisecond: two readings of the same time of day through
// floating point day counts need not be equal to the last bit.
qint64 EnMillisecondes(TDateTime dt) { return std::llround(dt * 86400000.0); }

// C++ % keeps the dividend's sign, so -1 % 15 gives -1; adding b and taking the modulo again gives
// 14, a valid index.
int ModuloPositif(int a, int b) { return ((a % b) + b) % b; }

// The weekday row of an instant (1 = Sunday).
int LigneJour(TDateTime dt) { return DateHeure::JourSemaine(dt); }

// For a shift starting Monday 22:00 and ending Tuesday 00:00, the end equals the start's day plus
// one, so this is true.
bool FinitAMinuit(const TPlageEquipe& p) {
  return EnMillisecondes(p.dtFin) == EnMillisecondes(DateHeure::Int(p.dtDebut) + 1);
}

// Holds the geometry and a painter on the image. Fond must come first because it fills the whole
// area; anything drawn later lies over what was drawn before.
class TPeintreSemaine {
 public:
  TPeintreSemaine(QImage& image, const QFont& police)
      : G(image.width(), image.height()), P(&image) {
    P.setFont(police);
  }

  void Fond() {
    P.fillRect(0, 0, G.Largeur, G.Hauteur, VersQColor(clBtnFace));
    P.setPen(Qt::black);
    // Eight separators: the top of each day row and the bottom of Saturday's at 8*h. With the
    // 369-pixel drawing, h is 46 and the last line falls on y 368, the image's last pixel row.
    for (int i = 1; i <= 8; ++i) P.drawLine(TGeometrieSemaine::DebutLignes, i * G.h, G.XFin(), i * G.h);
    for (int i = 1; i <= 7; ++i) {
      const QString chNom = DateHeure::NomJourMajuscule(i);
      // Centres the day name within the 75-pixel left margin.
      const int x = (TGeometrieSemaine::MargeGauche - P.fontMetrics().horizontalAdvance(chNom)) / 2;
      TexteEnHaut(x, G.HautLigne(i) + G.h / 2 - 5, chNom);
    }
  }

  // Each shift fills its band; one that runs past midnight fills the end of its first day
  // and the start of the next, when those days are in the week.
  void Plages(TDateTime dtDimanche, const QList<TPlageEquipe>& plages) {
    const TDateTime dtDimancheSuivant = dtDimanche + 7;
    // -1 matches no band, so the first shift takes its own band, team modulo 3.
    int iBande = -1;
    for (const TPlageEquipe& p : plages) {
      const int iJourDebut = LigneJour(p.dtDebut);
      const int iJourFin = LigneJour(p.dtFin);
      const int xDebut = G.XHeure(DateHeure::Frac(p.dtDebut));
      const int xFin = G.XHeure(DateHeure::Frac(p.dtFin));
      // iBande carries over from the previous shift, so two consecutive teams with the same
      // remainder are split onto different bands.
      iBande = BandeEquipe(p.iEquipe, iBande);
      // Same whole day: one piece, from the start's x to the end's x.
      if (DateHeure::Int(p.dtDebut) == DateHeure::Int(p.dtFin)) {
        Bande(iJourDebut, iBande, xDebut, xFin, p.iEquipe);
        continue;
      }
      // A shift that ends at midnight stays in its day: an empty piece on the next day would
      // still move the next team to another band, day after day.
      if (p.dtDebut >= dtDimanche) Bande(iJourDebut, iBande, xDebut, G.XFin(), p.iEquipe);
      if (FinitAMinuit(p)) continue;
      // An end on or after the next Sunday would land on this week's Sunday row, so that piece is
      // not drawn.
      if (p.dtFin < dtDimancheSuivant) {
        // The first piece's band is passed as the previous one, so for team 4 after band 0 the
        // first piece takes band 1 and the next day's piece takes band 2.
        iBande = BandeEquipe(p.iEquipe, iBande);
        Bande(iJourFin, iBande, TGeometrieSemaine::MargeGauche, xFin, p.iEquipe);
      }
    }
  }

  void EnTeteHeures() {
    P.setPen(Qt::black);
    for (int j = 0; j <= 24; ++j) {
      const int x = TGeometrieSemaine::MargeGauche + j * G.u;
      const QString chHeure = QString::number(j) + QLatin1Char('h');
      // Odd hours are written 15 pixels higher than even ones, so that neighbouring labels, 24
      // pixels apart, do not overlap.
      const int y = G.h / 2 - (j % 2 == 0 ? 0 : 15);
      TexteEnHaut(x - P.fontMetrics().horizontalAdvance(chHeure) / 2, y, chHeure);
      // Every fourth hour gets a line down the full height; the others get a short tick across the
      // header's bottom line.
      if (j % 4 == 0)
        P.drawLine(x, G.h - 5, x, G.Hauteur);
      else
        P.drawLine(x, G.h - 4, x, G.h + 6);
    }
  }

  void Repere(TDateTime dt) {
    const int x = G.XHeure(DateHeure::Frac(dt));
    const int y = G.HautLigne(LigneJour(dt));
    const int h = G.h;
    // An 8-pixel-wide outline centred on the instant's x, from 3 pixels above its weekday row to 3
    // pixels below it.
    const QPolygon contour({{x, y - 3}, {x + 4, y}, {x + 4, y + h}, {x, y + h + 3},
                            {x - 4, y + h}, {x - 4, y}});
    P.setPen(Qt::red);
    P.setBrush(Qt::NoBrush);
    P.drawPolygon(contour);
  }

 private:
  void Bande(int iJour, int iBande, int x1, int x2, int iEquipe) {
    const QRect r = G.Bande(iJour, iBande, x1, x2);
    P.fillRect(r, VersQColor(CouleurEquipe(iEquipe)));
    P.setPen(Qt::black);
    TexteEnHaut(r.left() + 2, r.top() + 2, QString::number(iEquipe));
  }

  // Text whose top left corner is (x, y), as the drawing positions name them.
  void TexteEnHaut(int x, int y, const QString& ch) {
    // drawText places text on its baseline, hence the ascent added to the top.
    P.drawText(x, y + P.fontMetrics().ascent(), ch);
  }

  TGeometrieSemaine G;
  QPainter P;
};

// Where the shifts do not follow each other: the first shift's start stands for the
// previous end, so only breaks between shifts count.
QList<TDateTime> Discontinuites(const QList<TPlageEquipe>& plages) {
  // Equality to the millisecond is the only test, so both gaps and overlaps count. For shifts
  // 06-14, 14-22 and 23-06, the third adds 22:00 and then 23:00. The list only grows by pairs
  // while it holds 8 or fewer, so at most five breaks are kept.
  QList<TDateTime> instants;
  if (plages.isEmpty()) return instants;
  TDateTime dtFinPrecedente = plages.first().dtDebut;
  for (const TPlageEquipe& p : plages) {
    if (EnMillisecondes(p.dtDebut) != EnMillisecondes(dtFinPrecedente)) {
      for (TDateTime dt : {dtFinPrecedente, p.dtDebut})
        if (instants.size() < MaxInstantsDiscontinuite) instants << dt;
    }
    dtFinPrecedente = p.dtFin;
  }
  return instants;
}

}  // namespace

TGeometrieSemaine::TGeometrieSemaine(int iLargeur, int iHauteur)
    : Largeur(iLargeur), Hauteur(iHauteur), h(iHauteur / 8), u((iLargeur - MargeGauche) / 24) {}

int TGeometrieSemaine::XHeure(double dFraction) const {
  // Adding 0.5 and truncating rounds to the nearest pixel: 6h, or 0.25, gives 0.25 * 24 * 24 + 75
  // = 219.
  return static_cast<int>(std::trunc(dFraction * 24 * u + MargeGauche + 0.5));
}

QRect TGeometrieSemaine::Bande(int iJour, int iBande, int x1, int x2) const {
  // Below the row's separator line, so that the three bands share the rest of the row.
  const int y = HautLigne(iJour) + 1 + iBande * hBande();
  // QRect's corners are inclusive, so x2 is excluded and band 2 ends at 91, just above the next
  // separator at 92.
  return QRect(QPoint(x1, y), QPoint(x2 - 1, y + hBande() - 1));
}

TColor CouleurEquipe(int iEquipe) { return CouleursEquipes[ModuloPositif(iEquipe, 15)]; }

int BandeEquipe(int iEquipe, int iBandePrecedente) {
  // Example: team 6 takes band 0; team 3 after it also has remainder 0 and so moves to band 1.
  const int iBande = ModuloPositif(iEquipe, TGeometrieSemaine::NbBandes);
  if (iBande != iBandePrecedente) return iBande;
  return ModuloPositif(iEquipe + 1, TGeometrieSemaine::NbBandes);
}

QList<TDateTime> DessinerSemaine(QImage& image, TDateTime dtDimanche,
                                 const QList<TPlageEquipe>& plages, const QFont& police) {
  // The discontinuities are computed before painting, and their markers are drawn last, over the
  // bands and the header.
  const QList<TDateTime> instants = Discontinuites(plages);
  TPeintreSemaine peintre(image, police);
  peintre.Fond();
  peintre.Plages(dtDimanche, plages);
  peintre.EnTeteHeures();
  for (TDateTime dt : instants) peintre.Repere(dt);
  return instants;
}

// ---------------------------------------------------------------------------------------

TImageSemaine::TImageSemaine(QWidget* xParent) : QWidget(xParent) {}

void TImageSemaine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Until the first drawing the image is null, and the area shows the plain background colour.
  if (FImage.isNull())
    p.fillRect(rect(), VersQColor(clBtnFace));
  else
    p.drawImage(0, 0, FImage);
}

// ---------------------------------------------------------------------------------------

TFormVisuCalendrier::TFormVisuCalendrier(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormVisuCalendrier"));
  setWindowTitle(QStringLiteral("Calendrier d'une semaine"));
  setFixedSize(LargeurFenetre, HauteurFenetre);

  FTransaction = new TTransaction(this);
  FTransaction->SetDefaultDatabase(dm5 ? dm5->DBOrdo : nullptr);
  FTransaction->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                           QStringLiteral("wait")});
  QListeEquipesPeriode = new TRequete(this);
  QListeEquipesPeriode->setObjectName(QStringLiteral("QListeEquipesPeriode"));
  QListeEquipesPeriode->SetDatabase(dm5 ? dm5->DBOrdo : nullptr);
  QListeEquipesPeriode->SetTransaction(FTransaction);
  // The order by start and then end is what Discontinuites relies on to compare each start with
  // the previous end.
  QListeEquipesPeriode->SetSQL(
      QStringLiteral("select * from SP_LISTE_EQUIPES_PERIODE (1, :dtDateDebut,:dtDateFin)\n"
                     "order by dtdebut,dtfin"));

  auto* texte = new QLabel(
      QStringLiteral("Choisissez la date pour laquelle vous voulez visualiser le calendrier :"), this);
  texte->setGeometry(8, 8, 500, 16);

  FBtnPrecedente = new QPushButton(QStringLiteral("Semaine précédante"), this);
  FBtnPrecedente->setToolTip(QStringLiteral("Afficher la semaine précédente"));
  FBtnPrecedente->setGeometry(8, 30, 130, 25);
  FEditDate = new QDateEdit(this);
  FEditDate->setObjectName(QStringLiteral("EditDate"));
  FEditDate->setCalendarPopup(true);
  FEditDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  FEditDate->setGeometry(146, 31, 110, 23);
  FBtnSuivante = new QPushButton(QStringLiteral("Semaine suivante"), this);
  FBtnSuivante->setToolTip(QStringLiteral("Afficher la semaine suivante"));
  FBtnSuivante->setGeometry(264, 30, 130, 25);
  FLabelSemaine = new QLabel(this);
  FLabelSemaine->setObjectName(QStringLiteral("LabelSemaine"));
  FLabelSemaine->setGeometry(410, 34, 150, 16);

  FImage = new TImageSemaine(this);
  FImage->setGeometry(8, 62, LargeurDessin, HauteurDessin);

  FCadre = new TCadreRetour(this);
  FCadre->setGeometry(0, HauteurFenetre - TCadreBoutons::Hauteur - 4, LargeurFenetre,
                      TCadreBoutons::Hauteur);
  connect(FCadre->BtnFermer(), &QPushButton::clicked, this, &QWidget::close);

  {
    // Setting today's date emits no dateChanged here; the first drawing waits for the window to
    // show.
    const QSignalBlocker bloque(FEditDate);
    FEditDate->setDate(DateHeure::VersQDate(DateHeure::Aujourdhui()));
  }
  // Each button moves the date by 7 days through SetDate; the resulting dateChanged redraws the
  // week.
  connect(FBtnPrecedente, &QPushButton::clicked, this, [this] { DecaleDate(-7); });
  connect(FBtnSuivante, &QPushButton::clicked, this, [this] { DecaleDate(7); });
  connect(FEditDate, &QDateEdit::dateChanged, this, [this] { AfficherCalendrier(); });
  // The first showing draws the week the window opened on; later showings keep the picture.
  OnShow = [this](QObject*) {
    // FDejaAffiche is set at the very start of AfficherCalendrier, so even a failed first drawing
    // stops later showings from redrawing.
    if (!FDejaAffiche) AfficherCalendrier();
  };
}

TFormVisuCalendrier::~TFormVisuCalendrier() {
  // The global is cleared only if it still points to this window.
  if (FormVisuCalendrier == this) FormVisuCalendrier = nullptr;
}

QPushButton* TFormVisuCalendrier::BtnFermer() const { return FCadre->BtnFermer(); }

TDateTime TFormVisuCalendrier::Date() const { return DateHeure::DepuisQDate(FEditDate->date()); }

void TFormVisuCalendrier::SetDate(TDateTime dt) { FEditDate->setDate(DateHeure::VersQDate(dt)); }

void TFormVisuCalendrier::DecaleDate(int iJours) { SetDate(Date() + iJours); }

QList<TPlageEquipe> TFormVisuCalendrier::LitPlages(TDateTime dtDimanche) {
  // The query is closed before it is given new parameters. The transaction is committed once the
  // rows are read, so none stays open between drawings.
  QListeEquipesPeriode->Close();
  FTransaction->AssurerActive();
  QListeEquipesPeriode->ParamByName(QStringLiteral("dtDateDebut")).SetAsDate(dtDimanche);
  // The range runs from Sunday to Saturday, with the parameters passed as dates.
  QListeEquipesPeriode->ParamByName(QStringLiteral("dtDateFin")).SetAsDate(dtDimanche + 6);
  QListeEquipesPeriode->Open();
  QList<TPlageEquipe> plages;
  // Columns by position: the procedure's own names are not the window's business.
  for (QListeEquipesPeriode->First(); !QListeEquipesPeriode->Eof(); QListeEquipesPeriode->Next())
    plages.append({QListeEquipesPeriode->Fields(0).AsDateTime(),
                   QListeEquipesPeriode->Fields(1).AsDateTime(),
                   QListeEquipesPeriode->Fields(3).AsInteger()});
  QListeEquipesPeriode->Close();
  FTransaction->Commit();
  return plages;
}

void TFormVisuCalendrier::AfficherCalendrier() {
  FDejaAffiche = true;
  const TDateTime dt = Date();
  FLabelSemaine->setText(QStringLiteral("Semaine ") + QString::number(NumeroSemaine(dt)));
  // JourSemaine counts Sunday as 1, so for a Wednesday (4) this subtracts 3 days and lands on that
  // week's Sunday.
  const TDateTime dtDimanche = DateHeure::Int(dt) - DateHeure::JourSemaine(dt) + 1;
  try {
    // A height that divides by 8 would leave no pixel below the last row's line.
    if (FImage->height() % 8 == 0) FImage->resize(FImage->width(), FImage->height() + 1);
    const QList<TPlageEquipe> plages = LitPlages(dtDimanche);
    // The image is made after the resize, so its height is not a multiple of 8, as DessinerSemaine
    // requires.
    QImage image(FImage->size(), QImage::Format_RGB32);
    FInstants = DessinerSemaine(image, dtDimanche, plages, font());
    // The picture, FInstants and FDimanche change only after both the read and the drawing
    // succeed; an error leaves the previous ones in place.
    FImage->Image() = image;
    FDimanche = dtDimanche;
    FImage->update();
  } catch (const EErreur& e) {
    // Only the query is closed here. A transaction left active is committed by hideEvent.
    if (QListeEquipesPeriode->Active()) QListeEquipesPeriode->Close();
    MsgAttention(QStringLiteral("Erreur dans AfficherCalendrier\n\r") + e.Message());
    return;
  }
  // Reached only after a successful drawing; it warns once per drawing whenever any marker was
  // placed.
  if (!FInstants.isEmpty())
    MessageBip(QStringLiteral("Il y a des plages sans calendrier\n\r"
                              "ou des plages comportent plusieurs calendrier.\n\r"
                              "Si vous ne corrigez pas les dates, les rapports par équipes "
                              "ne seront pas corrects."));
}

void TFormVisuCalendrier::hideEvent(QHideEvent* e) {
  TFormBase::hideEvent(e);
  try {
    // An error from the commit is reported rather than thrown out of the hide event.
    if (FTransaction->InTransaction()) FTransaction->Commit();
  } catch (const EErreur& err) {
    AfficheErreurDans(QStringLiteral("FormClose"), err.Message());
  }
}

void OuvreFormVisuCalendrier(QWidget* xProprietaire) {
  AfficheFiche(FormVisuCalendrier, xProprietaire);
}
