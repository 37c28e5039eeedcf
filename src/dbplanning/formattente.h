#pragma once
// The waiting-list window: the unplanned orders of the planning window's chart, from which
// the planner drags them onto a line. Each waiting order is drawn from one of two 20 x 20
// templates (a priority above 1 gets the flagged one); the caption counts the waiting
// orders. It lives as long as the planning window shows and refuses to close before it.

#include <QImage>
#include <QString>
#include <array>

#include "forms/formbase.h"

class TAttente;
class TPlanning;
class TUnOF;

class TFormAttente : public TFormBase {
  Q_OBJECT
 public:
  static constexpr int LargeurDefaut = 651, HauteurDefaut = 104;
  static constexpr int TailleOF = 20;
  // Positions in ImageOFs.
  enum TImageOF { ioNormal = 0, ioPrioritaire = 1 };
  // The template pixels that give the background and the frame colours.
  static constexpr int XFond = 0, YFond = 0, XCadre = 10, YCadre = 1;

  explicit TFormAttente(QWidget* xProprietaire = nullptr);
  ~TFormAttente() override;

  TAttente* Attente1 = nullptr;
  // The two order templates, 24-bit.
  std::array<QImage, 2> ImageOFs;

  // The template an order is drawn from (its priority decides).
  static TImageOF ImagePour(const TUnOF* xOF);
  // The caption for a number of waiting orders.
  QString Titre(int iNbOFAttente) const;

 protected:
  bool CloseQuery() override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Attente1DessinOF(TUnOF* xOF, const QImage*& xPtrDessin);
  void Attente1Planif();
  void Attente1DblClickOF(TUnOF* xOF);

  QString FFormatCaption;
  QImage FDessin;  // the work bitmap handed to the list for each order
};

// The application's waiting-list window (created with the planning's first display).
extern TFormAttente* FormAttente;

// Lets the planning window open and reach this window (LiensPlanning). The application calls
// it once at start-up, before the planning is first shown; calling it again changes nothing.
void InscrireFormAttente();
