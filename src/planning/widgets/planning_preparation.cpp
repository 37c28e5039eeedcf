// Bar texts made between frames: those a frame left out, then those of the neighbouring
// pages, a bounded number per step of the event loop so that input keeps its turn.
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "planning/widgets/monscrollbar.h"
#include "planning/widgets/planning.h"
#include "planning/widgets/planning_preparation_p.h"
#include "planning/widgets/planning_textes_p.h"
#include "planning/widgets/planning_vue_p.h"

namespace {
// A step makes this many texts at most: a few milliseconds of glyphs drawn cold.
constexpr int TextesParEtape = 64;
}  // namespace

bool TPlanning::TexteDiffere(QPainter& p, TPoliceMise& police, const QRect& r, const QString& S,
                             const QColor& fond, const QColor& encre) {
  TPreparationTextes& prep = *FPreparation;
  if (prep.Mode == TModeTextes::Immediats) return false;
  const qreal dpr = p.device()->devicePixelRatioF();
  const TEtatTuile etat = police.EtatTuile(S, fond, encre, FEcritLumiere, r.height(), dpr, r.width());
  const TDemandeTexte demande{p.font(), S, fond, encre, FEcritLumiere, r.height(), dpr, r.width()};
  if (prep.Mode == TModeTextes::Collectes) {
    if (etat != TEtatTuile::Prete) prep.TextesVoisines.push_back(demande);
    return true;
  }
  // A text met before only lacks a few columns: cheap enough to complete now.
  if (etat != TEtatTuile::Absente) return false;
  if (prep.NeufsEcrits < FTextesNeufsParImage) {
    ++prep.NeufsEcrits;
    return false;
  }
  prep.Image.push_back(demande);
  return true;
}

void TPlanning::DebutImageTextes(bool bEcran) {
  TPreparationTextes& prep = *FPreparation;
  prep.NeufsEcrits = 0;
  const bool differer = bEcran && !prep.ImageAvecTextes && FTextesNeufsParImage >= 0;
  prep.Mode = differer ? TModeTextes::Differes : TModeTextes::Immediats;
}

void TPlanning::FinImageTextes(bool bEcran, bool bImageComplete) {
  TPreparationTextes& prep = *FPreparation;
  prep.Mode = TModeTextes::Immediats;
  if (bImageComplete) prep.ImageAvecTextes = false;
  if (!bEcran) return;
  if (!prep.Image.empty()) {
    DemarrerPreparationTextes();
    return;
  }
  const TVueTextes vue{FBarreVert->Position(),      FEchelle.iDecalage,
                       FEchelle.dtPlage,            FEchelle.PlageDebut,
                       FImageGraphique.width(),     FImageGraphique.height()};
  if (vue == prep.Vue) return;
  prep.AnnulerVoisines();
  prep.Vue = vue;
  // The page below is taken first (the stack's top): charts are read downwards.
  const int page = std::max(RangsVisibles(), 1);
  const int derniere = std::max(0, FBarreVert->Max());
  for (int position : {vue.Position - page, vue.Position + page}) {
    const int voisine = std::clamp(position, 0, derniere);
    if (voisine != vue.Position) prep.Voisines.push_back(voisine);
  }
  if (!prep.Voisines.empty()) DemarrerPreparationTextes();
}

void TPlanning::DemarrerPreparationTextes() {
  if (!FMinuterieTextes) {
    FMinuterieTextes = new QTimer(this);
    // Zero: the step runs once the events waiting (input, the frame) have been handled.
    FMinuterieTextes->setInterval(0);
    connect(FMinuterieTextes, &QTimer::timeout, this, [this] { EtapePreparationTextes(); });
  }
  if (!FMinuterieTextes->isActive()) FMinuterieTextes->start();
}

void TPlanning::AnnulerPreparationTextes() {
  FPreparation->AnnulerVoisines();
  // The texts a frame left out stay asked for: the image lacking them is drawn again only
  // once they are made.
  if (FPreparation->Image.empty() && FMinuterieTextes) FMinuterieTextes->stop();
}

bool TPlanning::PreparationTextesEnCours() const {
  return (FMinuterieTextes && FMinuterieTextes->isActive()) || FPreparation->ImageAvecTextes;
}

qint64 TPlanning::ManquesTextes() const { return FTextes->Manques(); }

void TPlanning::PreparerTextes(std::deque<TDemandeTexte>& vDemandes) {
  for (int n = 0; n < TextesParEtape && !vDemandes.empty(); ++n) {
    const TDemandeTexte& d = vDemandes.front();
    FTextes->Police(d.Police, &FImageGraphique)
        .Tuile(d.Texte, d.Fond, d.Encre, d.Halo, d.Hauteur, d.Dpr, d.Colonnes);
    vDemandes.pop_front();
  }
  // No painter stays open on the text pages until the next frame.
  FTextes->NouvellePeinture();
}

void TPlanning::EtapePreparationTextes() {
  TPreparationTextes& prep = *FPreparation;
  if (!prep.Image.empty()) {
    PreparerTextes(prep.Image);
    if (prep.Image.empty()) {
      // The next frame draws the whole image with its texts; its end asks for the
      // neighbours.
      prep.ImageAvecTextes = true;
      FMinuterieTextes->stop();
      RepeindreTout();
    }
    return;
  }
  if (prep.TextesVoisines.empty() && !prep.Voisines.empty()) {
    const int position = prep.Voisines.back();
    prep.Voisines.pop_back();
    // Walking a page is this step's work.
    CollecterTextesPage(position);
    return;
  }
  PreparerTextes(prep.TextesVoisines);
  if (prep.TextesVoisines.empty() && prep.Voisines.empty()) FMinuterieTextes->stop();
}

void TPlanning::CollecterTextesPage(int iPosition) {
  const int nb = std::min(NbLignesAffichees(), NbLigne());
  if (nb <= 0 || static_cast<int>(FRangsLignes.size()) != nb) return;
  const TDisposition page = DispositionA(iPosition, FHauteurLigneAuto);
  // The screen's view with the lines where that page puts them. Calendars hold no text:
  // they are left out, and back afterwards, errors included.
  TVueDessin vue = VueEcran();
  vue.Hauts = &page.Hauts;
  TPorteeVue portee(this, vue);
  struct TRetour {
    TPlanning* x;
    bool calendrier;
    ~TRetour() {
      x->FAfficherCalendrier = calendrier;
      x->FPreparation->Mode = TModeTextes::Immediats;
      x->FTextes->NouvellePeinture();
    }
  } retour{this, FAfficherCalendrier};
  FAfficherCalendrier = false;
  FPreparation->Mode = TModeTextes::Collectes;
  FTextes->NouvellePeinture();
  // A device of one pixel: every fill is clipped away, and its ratio and resolution give
  // the texts the keys the screen image gives them.
  QImage brouillon(1, 1, QImage::Format_RGB32);
  brouillon.setDevicePixelRatio(FImageGraphique.devicePixelRatio());
  brouillon.setDotsPerMeterX(FImageGraphique.dotsPerMeterX());
  brouillon.setDotsPerMeterY(FImageGraphique.dotsPerMeterY());
  QPainter p(&brouillon);
  DessinerLignes(p, true);
}
