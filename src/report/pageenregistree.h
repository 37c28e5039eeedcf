#pragma once
// One prepared page held as the painter calls that drew it, replayed on any painter. Unlike a
// QPicture nothing is serialised while the page is drawn, nor parsed when it is shown: pens,
// brushes and fonts stay Qt's own shared values, and a state the page sets again unchanged
// is not kept twice. The ".qrp" file still holds pages as QPictures: a page converts to one
// when saved and is recorded back from one when loaded.

#include <QPicture>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class TConversionPapier;

class TPageEnregistree {
 public:
  // The state of one replay, as the recorded calls need it.
  struct TRejeu;
  using TCommande = std::function<void(TRejeu&)>;

  // Draws the page with its sheet's top-left corner at the painter's origin, xConversion
  // giving the device's resolution and unprintable edge.
  void Rejouer(QPainter& p, const TConversionPapier& xConversion) const;
  // The page as a QPicture drawn at the recording resolution (what a ".qrp" file holds).
  QPicture VersPicture() const;
  static TPageEnregistree DepuisPicture(const QPicture& picture);
  int NbCommandes() const { return FCommandes ? int(FCommandes->size()) : 0; }
  // False when a call could not be kept: one whose replay would never end or would abort the
  // painter (a path element of no known type, a coordinate that is no number...). Only a page
  // read from a file can hold one; such a file is refused.
  bool Valide() const { return FValide; }

 private:
  friend class TEnregistreurPage;
  // Shared between copies: a page never changes once recorded.
  std::shared_ptr<const std::vector<TCommande>> FCommandes;
  bool FValide = true;
};

// The device a page is drawn on while it is recorded; its painter draws in pixels of
// ResolutionEnregistrement(), origin at the sheet's corner. Page() hands over what was drawn
// once the painter is ended.
class TEnregistreurPage {
 public:
  explicit TEnregistreurPage(QSize xTaillePixels);
  ~TEnregistreurPage();
  TEnregistreurPage(const TEnregistreurPage&) = delete;
  TEnregistreurPage& operator=(const TEnregistreurPage&) = delete;

  QPaintDevice* Device() const;
  TPageEnregistree Page();
  static int ResolutionEnregistrement();

 private:
  class TDevice;
  std::unique_ptr<TDevice> FDevice;
};
