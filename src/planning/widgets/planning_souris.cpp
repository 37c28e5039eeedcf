// The chart under the mouse: pressing on an order, dragging it to another place or line,
// Ctrl-panning, hovering (information label and tooltip), double and right clicks.

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/trace.h"
#include "planning/core/unof.h"
#include "planning/widgets/infobulle.h"
#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_vue_p.h"

using namespace PlanningDim;

namespace {

// Pixels the view moves while the drag image waits over the line names or the scroll bar.
constexpr int PasDefilementGlisser = 20;
// A vertical step delta that asks for exactly one sub-row (the step rule wants more than 10).
constexpr int UnRang = 11;

// Long texts are cut in the tooltip so that it stays on the screen.
QString Tronquer(const QString& s) { return s.size() < 61 ? s : s.left(60) + QStringLiteral("..."); }

}  // namespace

// ---- Hit tests ------------------------------------------------------------------------------

TBaseOF* TPlanning::ItemSousPoint(int X, int Y, int& iCodeLigne, int& iRang, int& iZone) const {
  // Returns the order at the date under X on the sub-row under the pointer. The line code is
  // reported even outside the time area, or -1 off every line, so callers can tell "no order" from
  // "no line". A row height of zero or less means no rows are laid out, and then no order is
  // looked up.
  const int idx = SourisToLigne(X, Y, iRang, iZone);
  const TUneLigne* l = idx >= 0 ? LigneIndex(idx) : nullptr;
  iCodeLigne = l ? l->Code : -1;
  if (!l || iZone != zsGraphique || HauteurRang() <= 0) return nullptr;
  return ListeOF().OFALaDate(l->Code, iRang, nullptr, XToDate(X));
}

QString TPlanning::TexteEtiquette(int iCodeLigne, int X, int Rang) {
  const TDateTime D = XToDate(X);
  const QString date = DateHeure::FormatDateHeure(D);
  const TUneLigne* l = iCodeLigne >= 0 ? Ligne(iCodeLigne) : nullptr;
  // Off any line the label shows the date alone, and stays empty when the date under X is not
  // after 0.
  if (!l) return D > 0 ? date : QString();
  QString nom;
  l->NomAffiche(nom);
  const TBaseOF* item = ListeOF().OFALaDate(iCodeLigne, Rang, nullptr, D);
  const TUnOF* of = item ? item->GetOFReel() : nullptr;
  // With an order under the pointer the label reads: line name - OF "number" - date. On an empty
  // stretch of the line it reads: line name - date.
  if (of)
    return nom + QStringLiteral(" - ") + QStringLiteral("OF") + QLatin1Char(' ') + QLatin1Char('"') +
           of->NumeroOF + QLatin1Char('"') + QStringLiteral(" - ") + date;
  return nom + QStringLiteral(" - ") + date;
}

// ---- Buttons --------------------------------------------------------------------------------

void TPlanning::mousePressEvent(QMouseEvent* e) {
  TSouris& souris = Souris();
  // The drag image sees the event first; when it takes it, the chart does nothing more with it.
  if (souris.Image->TraiterSouris(this, e)) return;
  const QPoint pt = e->position().toPoint();
  // Only a left press to the right of the line names starts anything here; every other press goes
  // to QWidget's default handling.
  if (e->button() != Qt::LeftButton || pt.x() <= LargeurNomMachine()) {
    QWidget::mousePressEvent(e);
    return;
  }
  souris.InfoBulle->Cacher();
  // Ctrl-press: the press point becomes the origin that panning measures from, and no order is
  // looked for.
  if (e->modifiers() & Qt::ControlModifier) {
    souris.Appui = pt;
    souris.Etat = TEtatSouris::Panoramique;
    return;
  }
  int code, rang, zone;
  TBaseOF* item = ItemSousPoint(pt.x(), pt.y(), code, rang, zone);
  // Any plain left press clears the links being shown, whether or not an order lies under the
  // pointer.
  if (OFLiaisons()) {
    SetOFLiaisons(nullptr);
    RafraichirLayout();
    AttenteRepeindre();
  }
  // A press on nothing beeps. The trace says whether a line was under the pointer, using the code
  // that ItemSousPoint set even when it found no order.
  if (!item) {
    Bip();
    if (TraceActive())
      EcrireTrace(code >= 0 ? QStringLiteral("Erreur : WMLButtonDown : pas d'OF sous la souris")
                            : QStringLiteral("Erreur : WMLButtonDown : pas de ligne sous la souris"));
    return;
  }
  // The shared drag image is armed with the pressed order, its line and the press point. In the
  // Appuye state, the first move that leaves this point tries a drag.
  TOFAffichage* image = souris.Image;
  image->SetPlanning(this);
  image->Attacher(this);
  image->SetOFPointe(item->GetOFReel());
  image->LigneOrigine = Ligne(code);
  image->AttenteOrigine = nullptr;
  image->Appui = pt;
  souris.Appui = pt;
  souris.DepuisAttente = false;
  souris.Etat = TEtatSouris::Appuye;
  Repeindre();
}

void TPlanning::mouseReleaseEvent(QMouseEvent* e) {
  TSouris& souris = Souris();
  if (souris.Image->TraiterSouris(this, e)) return;
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    // The image loses its order only when it is set to this chart, so a release here does not
    // clear an image that another chart holds.
    if (souris.Image->Planning() == this) souris.Image->SetOFPointe(nullptr);
    souris.Etat = TEtatSouris::Repos;
    QWidget::mouseReleaseEvent(e);
    return;
  }
  // A right release is handled only when OnClickDroit is set. It receives the point, the line code
  // (-1 off a line) and the order under the pointer, or null.
  if (e->button() != Qt::RightButton || !OnClickDroit) {
    QWidget::mouseReleaseEvent(e);
    return;
  }
  souris.InfoBulle->Cacher();
  QWidget::mouseReleaseEvent(e);
  int code, rang, zone;
  TBaseOF* item = ItemSousPoint(pt.x(), pt.y(), code, rang, zone);
  OnClickDroit(this, pt.x(), pt.y(), code, item ? item->GetOFReel() : nullptr);
}

// Qt follows the first press of a double click with this event instead of a second press;
// the press logic (a possible drag) must not run twice.
void TPlanning::mouseDoubleClickEvent(QMouseEvent* e) {
  if (Souris().Image->TraiterSouris(this, e)) return;
  if (OFLiaisons()) {
    SetOFLiaisons(nullptr);
    RafraichirLayout();
  }
  // Accepted even when no double-click handler is set or no order is hit, so the event goes no
  // further.
  e->accept();
  if (e->button() != Qt::LeftButton || !OnDblClickOF) return;
  const QPoint pt = e->position().toPoint();
  int code, rang, zone;
  if (TBaseOF* item = ItemSousPoint(pt.x(), pt.y(), code, rang, zone))
    OnDblClickOF(this, item->GetOFReel());
}

// ---- Moves ----------------------------------------------------------------------------------

void TPlanning::mouseMoveEvent(QMouseEvent* e) {
  TSouris& souris = Souris();
  if (souris.Image->TraiterSouris(this, e)) return;
  // A move without the left button returns the state to rest, whatever it was, so the switch below
  // then only hovers.
  if (!(e->buttons() & Qt::LeftButton)) souris.Etat = TEtatSouris::Repos;
  const QPoint pt = e->position().toPoint();
  switch (souris.Etat) {
    case TEtatSouris::Appuye:
      // Leaving the press point by a single pixel is enough to try a drag.
      if (pt != souris.Appui) EssayerGlisser(e);
      break;
    case TEtatSouris::Panoramique:
      Panoramiquer(pt);
      break;
    // A Recentre state lets one move pass without panning; the moves after it pan again.
    case TEtatSouris::Recentre:
      souris.Etat = TEtatSouris::Panoramique;
      break;
    case TEtatSouris::Repos:
    case TEtatSouris::Glisse:
      Survoler(e);
      break;
  }
}

// The pointer left the press point: the order follows it, unless the plan, the order or
// the application forbid moving it.
void TPlanning::EssayerGlisser(QMouseEvent* e) {
  TSouris& souris = Souris();
  TOFAffichage* image = souris.Image;
  TUnOF* of = image->OFPointe();
  // egCommencer asks whether the order may be picked up at all; the drop place is judged later, in
  // DragOver.
  const TInterdiction interdiction = InterdictionGlisser(of, egCommencer);
  if (interdiction == inAucune) {
    souris.Etat = TEtatSouris::Glisse;
    image->CommencerGlisser();
    // The order leaves its place at once: the image shows where it would go.
    Repeindre();
    // repaint() paints at once instead of waiting for the event loop, so the order's old place is
    // already drawn before the image starts following the pointer.
    repaint();
    image->Survoler(e->globalPosition().toPoint());
    return;
  }
  // When moving is refused, the user is told why and the press is dropped, so later moves only
  // hover.
  AnnoncerInterdiction(interdiction, of);
  image->SetOFPointe(nullptr);
  souris.Etat = TEtatSouris::Repos;
  QWidget::mouseMoveEvent(e);
}

// Ctrl held: the view follows the pointer. The pointer is not put back in the centre (a
// desktop facility we do without): each step is measured from where the view last moved.
void TPlanning::Panoramiquer(const QPoint& pt) {
  TSouris& souris = Souris();
  // The origin follows the pointer only on an axis whose scroll succeeded. Example: origin x 100,
  // pointer at 130, the scroll by 30 succeeds, so the origin becomes 130. Had it failed, the
  // origin would stay at 100 and the next move to 135 would ask for 35.
  if (BarreHorizontale()->isEnabled() && DefilerHorizontal(pt.x() - souris.Appui.x()))
    souris.Appui.setX(pt.x());
  if (BarreVerticale()->isEnabled() && DefilerVertical(pt.y() - souris.Appui.y()))
    souris.Appui.setY(pt.y());
}

// Hovering: the label tells the line, order and date under the pointer, the tooltip follows
// the order, and the links of the order under the pointer are drawn when asked for.
void TPlanning::Survoler(QMouseEvent* e) {
  if (OFLiaisons()) {
    const TUnOF* lie = OFLiaisons()->GetOFReel();
    // The links shown belong to an order that is no longer real or no longer planned, so they are
    // dropped.
    if (!lie || !lie->Planifie()) {
      SetOFLiaisons(nullptr);
      AttenteRepeindre();
    }
  }
  // With no rows laid out, or with the left button held, there is nothing to hover.
  if (HauteurRang() <= 0 || (e->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(e);
    return;
  }
  const QPoint pt = e->position().toPoint();
  int code, rang, zone;
  TBaseOF* item = ItemSousPoint(pt.x(), pt.y(), code, rang, zone);
  EtiquetteInfo()->setText(TexteEtiquette(code, pt.x(), rang));
  TUnOF* of = item ? item->GetOFReel() : nullptr;
  AfficherInfoBulle(of);
  // Links are redrawn only when the order under the pointer changes. Moving onto empty space
  // passes null, which clears them.
  if (DessinerLiaison() && of != (OFLiaisons() ? OFLiaisons()->GetOFReel() : nullptr)) {
    SetOFLiaisons(of);
    Repeindre();
    AttenteRepeindre();
  }
  QWidget::mouseMoveEvent(e);
}

// ---- Drop target ----------------------------------------------------------------------------

bool TPlanning::DragOver(TOFAffichage* Source, int X, int Y) {
  // Only the shared drag image is taken. The result says whether a drop at this point would be
  // accepted.
  if (!SourisExiste() || Source != Souris().Image) return false;
  TSouris& souris = Souris();
  TUnOF* of = Source->OFPointe();
  int rang, zone;
  const int idx = SourisToLigne(X, Y, rang, zone);
  TUneLigne* l = zone == zsGraphique && idx >= 0 ? LigneIndex(idx) : nullptr;
  const TDateTime D = XToDate(X);
  const TInterdiction interdiction = InterdictionGlisser(of, egDeposer, l ? l->Code : LigneAucune, D);
  // A read-only plan takes nothing, and the view stays as it is.
  if (interdiction == inLectureSeule) return false;
  bool accepte = false;
  if (zone == zsGraphique) {
    // Accepted only over a line, with rows laid out and no interdiction for that line and date.
    accepte = l && HauteurRang() > 0 && interdiction == inAucune;
    QString nom;
    if (l) l->NomAffiche(nom);
    const QString numero = of ? of->NumeroOF : QString();
    if (accepte) {
      EtiquetteInfo()->setText(QString::fromUtf8("OF %1 : survol de la ligne %2 (accepté)").arg(numero, nom));
      const double h = HauteurRang();
      // Snaps the image to the top of the sub-row under Y. Example: header 48, row 20, Y 95:
      // (95-48)/20 = 2.35, truncated to 2, giving 40, so the top is 88.
      const int haut = HauteurEntete + static_cast<int>(std::trunc(std::trunc((Y - HauteurEntete) / h) * h));
      // The image is re-attached when it comes from another widget (the tooltip is then hidden) or
      // when the drag has just begun from a press.
      if (Source->parentWidget() != this || souris.Etat == TEtatSouris::Appuye) {
        if (Source->parentWidget() != this) souris.InfoBulle->Cacher();
        Source->Attacher(this);
        Source->Mode = TModeImage::SurPlanning;
      }
      Source->move(X, haut);
      // Preparation and finalisation as the neighbours at the target would ask them.
      const TDateTime dImage = XToDate(Source->x());
      // Preparation and finalisation are asked for at the date under the image's left edge after
      // the move.
      const TPhasesALaDate phases = PhasesALaDate(of, l->Code, dImage);
      const TBaseOF* precedent = phases.Precedent;
      // The drop marker stands at the end of the previous order when that order runs past the drop
      // date; otherwise it stands at the drop date.
      MarqueurDepot(precedent && precedent->FinOF() > dImage ? precedent->FinOF() : dImage);
      PlacerImage(Source, l, X, D, phases);
      souris.Etat = TEtatSouris::Glisse;
      souris.DepuisAttente = false;
    } else {
      EtiquetteInfo()->setText(QString::fromUtf8("OF %1 : survol de la ligne %2 (interdit)").arg(numero, nom));
    }
  } else {
    // Over a band or bar the label is cleared, and holding the image there scrolls the view one
    // sub-row or 20 pixels towards that edge.
    EtiquetteInfo()->clear();
    // Holding the image at an edge brings the hidden part of the plan towards it.
    switch (zone) {
      case zsBandeBas: DefilerVertical(UnRang); break;
      case zsNomsLignes: DefilerHorizontal(-PasDefilementGlisser); break;
      case zsBarreVerticale: DefilerHorizontal(PasDefilementGlisser); break;
      case zsEntete:
        if (!souris.DepuisAttente) DefilerVertical(-UnRang);
        break;
      default: break;
    }
  }
  // The image is hidden whenever the drop is refused, including over the edges.
  Source->setVisible(accepte);
  return accepte;
}

// Lays the preview out as the order would be placed at D on this line, using a copy so that the
// real order stays untouched.
void TPlanning::PlacerImage(TOFAffichage* xImage, TUneLigne* xLigne, int X, TDateTime D,
                            const TPhasesALaDate& Phases) {
  TUnOF* of = xImage->OFPointe();
  if (!of || !xLigne) return;
  xImage->Mode = TModeImage::SurPlanning;
  TUnOF* apercu = xImage->Apercu();
  CopierOF(of, apercu);
  apercu->DureePreparation = Phases.Preparation;
  apercu->DureeFinalisation = Phases.Finalisation;
  // D is moved back by the preparation along the line's calendar, so the order is computed from
  // the earlier date and the pointer falls where production begins.
  if (apercu->DureePreparation > 0) D = xLigne->Calendrier().CalculDate(D, -apercu->DureePreparation);
  CalculerOF(xLigne->Code, apercu, true, D);
  apercu->SetDebutOF(DateVisible(apercu->DebutOF()));
  apercu->SetDebutProduction(DateVisible(apercu->DebutProduction()));
  apercu->SetFinProduction(DateVisible(apercu->FinProduction()));
  apercu->SetFinOF(DateVisible(apercu->FinOF()));
  const int gauche = std::max(LargeurNomMachine(), DateToX(D));
  // Decalage is the pointer's offset inside the image. Example: X 300, left edge 260, so Decalage
  // is 40. An order 100 pixels wide then gives a width of 140, cut at the widget's right edge.
  xImage->Decalage = X - gauche;
  int largeur = xImage->Decalage + DureeToLargeur(apercu->FinOF() - apercu->DebutOF());
  if (gauche + largeur > width()) largeur = width() - gauche;
  // The height covers the order's own sub-row plus its NbLignesSup extra ones.
  const int hauteur = static_cast<int>(std::trunc(HauteurRang() * (of->NbLignesSup + 1)));
  xImage->Couleur1 = of->Couleur1;
  xImage->Couleur2 = of->Couleur2;
  xImage->setGeometry(gauche, xImage->y(), std::max(1, largeur), std::max(1, hauteur));
  xImage->show();
  xImage->update();
}

// Draws the preview in image coordinates. The order starts at 0, the phase boundaries are measured
// from its start, and each x is cut at the chart's width.
void TPlanning::DessinerImage(QPainter& Canvas, TOFAffichage* Image) {
  TUnOF* apercu = Image->Apercu();
  const int limite = width();
  auto borne = [limite](int x) { return std::min(x, limite); };
  const TDateTime debut = apercu->DebutOF();
  TVueDessin vue = VueEcran();
  TPorteeVue portee(this, vue);
  DessinerOF(Canvas, apercu, 0, Image->height(), 0, borne(Image->Decalage),
             borne(DureeToLargeur(apercu->FinProduction() - debut)),
             borne(DureeToLargeur(apercu->FinOF() - debut)));
}

// A drop on a line's time area places the order at the date under X; a drop anywhere else places
// nothing, but the drag still ends.
void TPlanning::DragDrop(TOFAffichage* Source, int X, int Y) {
  if (!SourisExiste() || Source != Souris().Image) {
    if (TraceActive()) EcrireTrace(QStringLiteral("TPlanning.DragDrop : refusé (pas TOFAffichage)"));
    return;
  }
  int rang, zone;
  const int idx = SourisToLigne(X, Y, rang, zone);
  if (zone == zsGraphique && idx >= 0)
    PlacerOFDepose(Source->OFPointe(), LigneIndex(idx)->Code, XToDate(X));
  Souris().Etat = TEtatSouris::Repos;
  // With an automatic period, the image is refreshed only when the period was recomputed to
  // another value.
  if (PlageAuto() && CalculerPlage()) Source->update();
}

void TPlanning::OublierOFImageGlisser() {
  TPlanningMoteur::OublierOFImageGlisser();
  // The image loses the order only when it is set to this chart.
  if (SourisExiste() && Souris().Image->Planning() == this) Souris().Image->SetOFPointe(nullptr);
}

// ---- Tooltip --------------------------------------------------------------------------------

void TPlanning::AfficherInfoBulle(TUnOF* xOF) {
  // Nothing is done when tooltips are off or there is no mouse state; with no order, the tooltip
  // is hidden.
  if (!GestionInfoBulle() || !SourisExiste()) return;
  TInfoBulle* bulle = Souris().InfoBulle;
  if (!xOF) {
    bulle->Cacher();
    return;
  }
  const QPoint curseur = QCursor::pos();
  // While the cursor stays on the same screen point, the tooltip is not rebuilt.
  if (curseur == bulle->DernierePosition()) return;
  QString texte;
  // OnInfoBulle, when set, writes the whole text in place of the default one.
  if (OnInfoBulle)
    OnInfoBulle(this, xOF, texte);
  else
    InfoBulle(xOF, 0, texte);
  bulle->SetTexte(texte);
  bulle->Armer(xOF->CodeInterne(), QStringLiteral("Code OF") + QStringLiteral(" : ") + QString::number(xOF->CleOF));
  bulle->IgnoreTestParent = false;
  bulle->SetDernierePosition(curseur);
}

void TPlanning::CacherInfoBulle() {
  if (SourisExiste()) Souris().InfoBulle->Cacher();
}

void TPlanning::InfoBulle(TUnOF* xOF, int iOption, QString& S) {
  if (!xOF) {
    S = QStringLiteral("?");
    return;
  }
  const QString fin = QStringLiteral("\n\r");
  const QString sep = QStringLiteral(" : ");
  S = QString::fromUtf8("Numéro OF") + sep + xOF->NumeroOF + fin;
  // InfoBulleSupplement is called at stages 0, 1 and 2, so extra lines can be put between the
  // fixed groups.
  InfoBulleSupplement(xOF, 0, S);
  S += QStringLiteral("ID.Produit") + sep + Tronquer(xOF->IDProduit) + fin +
       QString::fromUtf8("Réf. produit") + sep + Tronquer(xOF->RefProduit) + fin;
  // Quantities appear only when InfoBulleQte is on.
  if (InfoBulleQte())
    S += QString::fromUtf8("Qté lancée") + sep + QString::number(xOF->Quantite()) + fin +
         QString::fromUtf8("Qté produite") + sep + QString::number(xOF->QtRealise) + fin;
  InfoBulleSupplement(xOF, 1, S);
  S += QString::fromUtf8("Réf. client : ") + Tronquer(xOF->RefClient) + fin;
  S += QStringLiteral("RS client") + sep + Tronquer(xOF->LibClient) + QStringLiteral("\r\n");
  InfoBulleEtat(xOF, iOption, S);
}

void TPlanning::InfoBulleEtat(TUnOF* xOF, int iOption, QString& S) {
  if (!xOF) return;
  const QString fin = QStringLiteral("\n\r");
  const QString sep = QStringLiteral(" : ");
  InfoBulleSupplement(xOF, 2, S);
  QString ligne = QString::fromUtf8("non planifié");
  if (const TUneLigne* l = xOF->CodeLigne >= 0 ? Ligne(xOF->CodeLigne) : nullptr) l->NomAffiche(ligne);
  S += QStringLiteral("Ligne") + sep + ligne + fin;
  // The state line appears only for orders whose state is past eoPlannifie.
  if (xOF->EtatOF > eoPlannifie) S += QStringLiteral("Etat") + sep + TexteEtatOF(xOF->EtatOF) + fin;
  if (InfoBulleDatePlanif()) {
    // Each date is still a forecast until the order reaches the state that fixes it.
    const struct {
      const char* Format;
      std::uint8_t EtatReel;
      TDateTime Date;
    } dates[] = {
        {"Début %1 OF", eoEnPreparation, xOF->DebutOF()},
        {"Début %1 prod", eoEnCours, xOF->DebutProduction()},
        {"Fin %1 prod", eoEnFinalisation, xOF->FinProduction()},
        {"Fin %1 OF", eoTermine, xOF->FinOF()},
    };
    // Each date reads "réel" once EtatOF is no longer below that entry's EtatReel, and "théorique"
    // before then.
    for (const auto& d : dates)
      S += QString::fromUtf8(d.Format).arg(xOF->EtatOF < d.EtatReel ? QString::fromUtf8("théorique")
                                                                     : QString::fromUtf8("réel")) +
           sep + DateHeure::FormatDateHeureSecondes(d.Date) + fin;
  }
  // iOption, when non-zero, changes how TexteDuree writes the production duration.
  S += QString::fromUtf8("Durée prod") + sep + TexteDuree(xOF->DureeProduction(), iOption != 0) + fin +
       QStringLiteral("Verrouille") + sep +
       (xOF->Verrouille() ? QStringLiteral("oui") : QStringLiteral("non"));
}

void TPlanning::SetGestionInfoBulle(bool b) {
  FGestionInfoBulle = b;
  // Turning tooltips off also hides any tooltip that is already shown.
  if (!b && SourisExiste()) Souris().InfoBulle->Cacher();
}
