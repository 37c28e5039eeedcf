#pragma once
// Bar texts made between frames. A page whose texts were never drawn costs more to write
// than one frame allows: its bars and calendars are shown first and its texts made in the
// steps of the event loop that follow, before the whole image is drawn again with them; and
// once a page is shown, the texts of the pages above and below it are made the same way,
// so that scrolling to them finds their images ready.

#include <QColor>
#include <QFont>
#include <QString>
#include <deque>
#include <vector>

// A text a bar's half asked for, with all that makes its image.
struct TDemandeTexte {
  QFont Police;
  QString Texte;
  QColor Fond;
  QColor Encre;
  bool Halo = false;
  int Hauteur = 0;
  qreal Dpr = 1;
  int Colonnes = 0;
};

// How the bar texts of a drawing are written.
enum class TModeTextes {
  Immediats,  // all of them now (printing, rendering elsewhere, the frame that completes one)
  Differes,   // a few new ones now, the rest asked for and written in the next frame
  Collectes,  // none: the texts not ready are only asked for (a neighbouring page)
};

// Where the view stood when its neighbours' texts were asked for: another position, scroll,
// scale, period or size asks again.
struct TVueTextes {
  int Position = -1;
  int Decalage = 0;
  double Plage = 0;
  double Debut = 0;
  int Largeur = 0;
  int Hauteur = 0;
  bool operator==(const TVueTextes&) const = default;
};

struct TPreparationTextes {
  // Texts the last frames left out, written before the image is drawn again.
  std::deque<TDemandeTexte> Image;
  // Vertical positions of the neighbouring pages still to walk, and their texts.
  std::vector<int> Voisines;
  std::deque<TDemandeTexte> TextesVoisines;
  TVueTextes Vue;
  // New texts written at once in the frame being drawn.
  int NeufsEcrits = 0;
  TModeTextes Mode = TModeTextes::Immediats;
  // The frame after the texts were made writes them all, whatever their number: a cache
  // too small for a page must not defer them for ever.
  bool ImageAvecTextes = false;
  void AnnulerVoisines() {
    Voisines.clear();
    TextesVoisines.clear();
    Vue = TVueTextes();
  }
};
