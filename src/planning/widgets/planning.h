#pragma once
// The Gantt chart: the engine's lines and orders drawn over a time scale, with zoom,
// scrolling, search highlighting and printing. The engine decides; this control shows.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "planning/core/planningmoteur.h"
#include "planning/widgets/ofaffichage.h"
#include "planning/widgets/planning_geometrie.h"

class QLabel;
class QFrame;
class QPainter;
class QPaintDevice;
class QTimer;
class QToolButton;
class TMonScrollBar;
class TAttente;
class TCacheTextes;
class TPoliceMise;
struct TDemandeTexte;
struct TPreparationTextes;
struct TVueDessin;

enum TBorderStyle : std::uint8_t { bsNone = 0, bsSingle = 1 };

// Regions of the control (ZoneSouris).
enum TZoneSouris : int {
  zsEntete = 0,
  zsBandeBas = 1,
  zsNomsLignes = 2,
  zsBarreVerticale = 3,
  zsGraphique = 4,
};

// Search criteria (Rechercher, TestRecherche).
enum TCritereRecherche : int {
  crAucun = 0,
  crRetard = 1,
  crAvance = 2,
  crVerrouille = 3,
  crNumeroOF = 4,
  crRefProduit = 5,
  crLibClient = 6,
};

// Texts written in the halves of a bar (AffichageSurOFSup, AffichageSurOFInf).
enum TAffichageSurOF : int {
  aoRien = 0,
  aoNumeroOF = 1,
  aoRefProduit = 2,
  aoEtatOF = 3,
  aoQuantite = 4,
};

// One entry of the legend: its sample, drawn in r by the chart's own painting, and its label.
struct TEntreeLegende {
  QString Libelle;
  std::function<void(QPainter& p, const QRect& r)> Dessiner;
};

class TPlanning : public QWidget, public TPlanningMoteur, public ICibleGlisser {
  Q_OBJECT
 public:
  explicit TPlanning(QWidget* xParent = nullptr);
  ~TPlanning() override;

  // ---- Events of the control (the engine holds the scheduling ones) ------------------------
  using TInfoBulleOF = std::function<void(TPlanning* Sender, TUnOF* xUnOF, QString& chMessage)>;
  using TOnDblClickPlanning = std::function<void(TPlanning* Sender, TUnOF* xOF)>;
  using TOnClickDroitPlanning =
      std::function<void(TPlanning* Sender, int X, int Y, int iSurLigne, TUnOF* xSurOF)>;
  using TOnZoomPlanning = std::function<void(TPlanning* Sender, int iZoom)>;

  TInfoBulleOF OnInfoBulle;
  TOnDblClickPlanning OnDblClickOF;
  TOnClickDroitPlanning OnClickDroit;
  TOnZoomPlanning OnZoomPlanning;
  // The orders' dates may have changed (a placement, a chaining, an undo, a load): told once
  // the current step is over, however many changes it made. The late orders' count follows it.
  using TOnChangementDates = std::function<void(TPlanning* Sender)>;
  TOnChangementDates OnChangementDates;

  // ---- Geometry properties -----------------------------------------------------------------
  int Zoom() const { return FZoom; }
  void SetZoom(int v);
  int PosScrollBarHor() const;
  void SetPosScrollBarHor(int v);
  int LargeurNomMachine() const { return FLargeurNomMachine; }
  void SetLargeurNomMachine(int v);
  // Line names are written in the application's font, readable whatever the bars' font;
  // LargeurNomsLignes is the names column that shows the longest of them whole.
  static constexpr int RetraitNomLigne = 4;
  QFont PoliceNomsLignes() const;
  int LargeurNomsLignes() const;
  int HauteurMiniLigne() const { return FHauteurMiniLigne; }
  void SetHauteurMiniLigne(int v);
  bool HauteurLigneAuto() const { return FHauteurLigneAuto; }
  void SetHauteurLigneAuto(bool b);
  TBorderStyle Bordure() const { return FBordure; }
  void SetBordure(TBorderStyle b);
  bool CentrerSurRecherche() const { return FCentrerSurRecherche; }
  void SetCentrerSurRecherche(bool b) { FCentrerSurRecherche = b; }
  TDateTime DebutAffiche() const { return FEchelle.DebutAffiche(); }
  TDateTime FinAffiche() const { return FEchelle.FinAffiche(); }
  // The range setters keep the end after the start (the engine stores the plain values).
  void SetPlageDebut(TDateTime dt);
  void SetPlageFin(TDateTime dt);
  void SetAfficherLigneVide(bool b) override;

  // The waiting list and the chart point at each other (planning_attente.cpp).
  TAttente* Attente() const;
  void SetAttente(TAttente* x);
  // The engine re-sorts the waiting zone; the list on screen must show the new order.
  void SetTriAttente(int i) { TPlanningMoteur::SetTriAttente(i); AttenteRepeindre(); }
  // The waiting list scrolls to its first order matching the search.
  void AttenteAllerSurRecherche();

  // ---- Painting properties -----------------------------------------------------------------
  bool AfficherCalendrier() const { return FAfficherCalendrier; }
  void SetAfficherCalendrier(bool b);
  bool OFSurCalendrier() const { return FOFSurCalendrier; }
  void SetOFSurCalendrier(bool b);
  int AffichageSurOFSup() const { return FAffichageSurOFSup; }
  void SetAffichageSurOFSup(int v);
  int AffichageSurOFInf() const { return FAffichageSurOFInf; }
  void SetAffichageSurOFInf(int v);
  std::uint8_t BordureOF() const { return FBordureOF; }
  void SetBordureOF(std::uint8_t v);
  bool Hachure() const { return FHachure; }
  void SetHachure(bool b);
  bool EcritLumiere() const { return FEcritLumiere; }
  void SetEcritLumiere(bool b);
  bool EcritGras() const { return FEcritGras; }
  void SetEcritGras(bool b);
  bool InfoSemaine() const { return FInfoSemaine; }
  void SetInfoSemaine(bool b);
  // Closed calendar time and special periods shown inside the bars that span them.
  bool TempsFermeDansOF() const { return FTempsFermeDansOF; }
  void SetTempsFermeDansOF(bool b);
  // The marker at the end of a late order's bar.
  bool MarqueurRetard() const { return FMarqueurRetard; }
  void SetMarqueurRetard(bool b);
  // The marker's colour: the first of a few vivid colours that no phase or trial uses.
  TColor CouleurMarqueurRetard() const;
  // The colours the bars' phases and the trials use, which the marker must not take.
  virtual void CouleursDesOF(std::vector<TColor>& vCouleurs) const;
  bool DessinerLiaison() const { return FDessinerLiaison; }
  void SetDessinerLiaison(bool b);
  bool GriserAutresOF() const { return FGriserAutresOF; }
  void SetGriserAutresOF(bool b);
  bool CadreOFSoldeEnCouleur() const { return FCadreOFSoldeEnCouleur; }
  void SetCadreOFSoldeEnCouleur(bool b);
  bool EraseBkgnd() const { return FEraseBkgnd; }
  void SetEraseBkgnd(bool b) { FEraseBkgnd = b; }
  int PosLigneMaintenant() const { return FPosLigneMaintenant; }

  TColor CouleurPasse() const { return FCouleurPasse; }
  void SetCouleurPasse(TColor c);
  TColor CouleurFutur() const { return FCouleurFutur; }
  void SetCouleurFutur(TColor c);
  TColor CouleurPreparation() const { return FCouleurPreparation; }
  void SetCouleurPreparation(TColor c);
  TColor CouleurFinalisation() const { return FCouleurFinalisation; }
  void SetCouleurFinalisation(TColor c);
  TColor CouleurCadreOFs() const { return FCouleurCadreOFs; }
  void SetCouleurCadreOFs(TColor c);
  TColor CouleurLignePaire() const { return FCouleurLignePaire; }
  void SetCouleurLignePaire(TColor c);
  TColor CouleurLigneImpaire() const { return FCouleurLigneImpaire; }
  void SetCouleurLigneImpaire(TColor c);
  TColor CouleurSeparation() const { return FCouleurSeparation; }
  void SetCouleurSeparation(TColor c);
  TColor CouleurSeparationDroite() const { return FCouleurSeparationDroite; }
  void SetCouleurSeparationDroite(TColor c);
  TColor CouleurRetasserGroupe() const { return FCouleurRetasserGroupe; }
  void SetCouleurRetasserGroupe(TColor c) { FCouleurRetasserGroupe = c; }
  TColor CouleurGrise() const { return FCouleurGrise; }
  void SetCouleurGrise(TColor c);
  TColor CouleurClos() const { return FCouleurClos; }
  void SetCouleurClos(TColor c);
  TColor CouleurOFRetard() const { return FCouleurOFRetard; }
  void SetCouleurOFRetard(TColor c);
  TColor CouleurOFAvance() const { return FCouleurOFAvance; }
  void SetCouleurOFAvance(TColor c);

  // ---- Tooltip properties (used by the mouse handling) -------------------------------------
  bool GestionInfoBulle() const { return FGestionInfoBulle; }
  void SetGestionInfoBulle(bool b);
  bool InfoBulleQte() const { return FInfoBulleQte; }
  void SetInfoBulleQte(bool b) { FInfoBulleQte = b; }
  bool InfoBulleDatePlanif() const { return FInfoBulleDatePlanif; }
  void SetInfoBulleDatePlanif(bool b) { FInfoBulleDatePlanif = b; }

  // ---- View geometry -----------------------------------------------------------------------
  int DateToX(TDateTime D) const { return FEchelle.DateToX(D); }
  int DateToXBorne(TDateTime D) const { return FEchelle.DateToXBorne(D); }
  TDateTime DateVisible(TDateTime D) const { return FEchelle.DateVisible(D); }
  TDateTime XToDate(int X) const { return FEchelle.XToDate(X); }
  int DureeToLargeur(double d) const { return FEchelle.DureeToLargeur(d); }
  int ZoneSouris(int X, int Y) const;
  // Index of the displayed line under the point (-1 if none), its sub-row and the region.
  int SourisToLigne(int X, int Y, int& Rang, int& Zone) const;
  void CentrerSurOF(TUnOF* xOF, bool bLigne);
  // Scrolls so that dtCentre is in the middle of the view (zoomed in; at zoom 1 the whole
  // period is in view already).
  void CentrerSurDate(TDateTime dtCentre);
  void ZoomerSurOF(TUnOF* xOF);
  void RafraichirLayout();
  void OrdonnerLignes();
  // Step scrolling of the mouse and drag handlers; True when the view moved.
  bool DefilerHorizontal(int iDelta);
  bool DefilerVertical(int iDelta);

  const TEchelleTemps& Echelle() const { return FEchelle; }
  const TIntervalle& Intervalle() const { return FIntervalle; }
  int ILargeur() const { return FEchelle.iLargeur; }
  double dtPlage() const { return FEchelle.dtPlage; }
  double HauteurRang() const { return FDisposition.HauteurRang; }
  int TotalRangs() const { return FDisposition.TotalRangs; }
  int RangsVisibles() const { return FDisposition.RangsVisibles; }
  int LargeurClient() const { return FLargeurClient; }
  int HauteurClient() const { return FHauteurClient; }
  int Bord() const { return FBordure == bsSingle ? 1 : 0; }
  // Number of sub-rows of a line (at least 1).
  int NbRangsLigne(const TUneLigne* xLigne) const;

  TMonScrollBar* BarreHorizontale() const { return FBarreHor; }
  TMonScrollBar* BarreVerticale() const { return FBarreVert; }
  QFrame* PanneauInfo() const { return FPanneauInfo; }
  QLabel* EtiquetteInfo() const { return FEtiquetteInfo; }
  QToolButton* BoutonNormal() const { return FBoutons[0]; }
  QToolButton* BoutonPlus() const { return FBoutons[1]; }
  QToolButton* BoutonMoins() const { return FBoutons[2]; }

  // ---- Search ------------------------------------------------------------------------------
  virtual void Rechercher(int Critere, const QString& Texte);
  virtual void Rechercher2(int Critere1, int Critere2, const QString& Texte1,
                           const QString& Texte2, bool bEt);
  virtual QStringList& ListeValeursRecherche(int Critere);
  // A value list as the search offers it: sorted, each value once.
  static void TrierValeursRecherche(QStringList& Liste);
  virtual bool TestRecherche(TBaseOF* Item, int Critere, const QString& Texte);
  virtual bool OFCorrespond(TBaseOF* Item);
  virtual bool RechercheActive();
  virtual QStringList& RechercheSur();
  void AllerSurRecherche();
  int CritereRecherche1() const { return FCritere1; }
  int CritereRecherche2() const { return FCritere2; }
  QString TexteRecherche1() const { return FTexte1; }
  QString TexteRecherche2() const { return FTexte2; }
  bool RechercheEt() const { return FRechercheEt; }

  // ---- Painting ----------------------------------------------------------------------------
  void DefinirMotifCalendrier(int Etat, int Motif, TColor Couleur);
  // Forgets the hatching of states 1..20 so that reloaded calendars define them again.
  void OublierMotifsCalendrier();
  bool MotifDefini(int Etat) const;
  // Forgets the texts laid out and their images: the next paint meets every text for the
  // first time, as a page never shown does.
  void OublierTextes();
  // New bar texts a frame writes at once (all of them when negative); those past it wait
  // for the next frame, made in between.
  int TextesNeufsParImage() const { return FTextesNeufsParImage; }
  void SetTextesNeufsParImage(int v) { FTextesNeufsParImage = v; }
  // Texts still to make between frames (those a frame left out, the neighbouring pages'),
  // or the frame that writes them still to come.
  bool PreparationTextesEnCours() const;
  // A zoom or a new period moves every bar: what was being made for the old view stops.
  void AnnulerPreparationTextes();
  // Text images made or drawn further because a bar found them missing.
  qint64 ManquesTextes() const;
  void MarqueurDepot(TDateTime dtDate);
  TDateTime DateMarqueurDepot() const { return FDateMarqueur; }
  void ImprimerGANTT(QPainter* Canvas, int Largeur, TDateTime dtPlageFin, TDateTime dtPlageDebut,
                     int YOrigine, int XOrigine, int Hauteur);
  virtual void TexteSurOFSup(TBaseOF* Item, QString& S);
  virtual void TexteSurOFInf(TBaseOF* Item, QString& S);
  virtual void ListeAffichageSurOF(QStringList& Liste);
  // The choices of TriAttente, as "number=label" entries.
  virtual void ListeTriAttente(QStringList& Liste);
  virtual TColor CouleurContraste(TColor Couleur, bool bNoir);
  virtual bool DessinerLiaisons(TBaseOF* Item);
  virtual void DessinerOFSupplement(QPainter& Canvas, const QRect& Rect, TBaseOF* Item) {}
  virtual void DessinerNomLigne(QPainter& Canvas, const QRect& Rect, TUneLigne* Ligne, int X,
                                int Y);
  // One bar, as the chart and the drag image draw it; false when the search hides it.
  bool DessinerOF(QPainter& p, TBaseOF* Item, int Y, int H, int xD, int xP, int xQ, int xF);
  // Swatches of the legend, drawn by the same steps as the chart, each within r: a bar with
  // the late marker; a bar over closed time; a bar over a special period of colour cPeriode.
  void DessinerEchantillonRetard(QPainter& p, const QRect& r);
  void DessinerEchantillonTempsFerme(QPainter& p, const QRect& r);
  void DessinerEchantillonPeriode(QPainter& p, const QRect& r, TColor cPeriode);
  static TColor Eclaircir(TColor c);
  // Images as last drawn (tests read pixels from them).
  const QImage& ImageEntete() const { return FImageEntete; }
  const QImage& ImageGraphique() const { return FImageGraphique; }

  // ---- Legend (planning_legende.cpp) -------------------------------------------------------
  // What the chart's colours, frames and hatching mean, as it draws them with its settings of
  // the moment; a variant adds its own entries to these.
  virtual std::vector<TEntreeLegende> EntreesLegende();
  // The entries flowing in rows across zone (samples as the screen, or with bImpression as a
  // page draws them); the height they take. With bDessiner false nothing is drawn.
  int DessinerLegende(QPainter& p, const QRect& zone, bool bImpression, bool bDessiner = true);
  // The name of a calendar state in the legend ("État n" until the data names it).
  QString LibelleEtatCalendrier(int iEtat) const;
  void NommerEtatCalendrier(int iEtat, const QString& chLibelle);
  // A sample bar as DessinerOF draws an order of that kind, its production zone between the
  // fractions dDebutProd and dFinProd of the sample's width, in the colours c1 (upper half)
  // and c2 (lower half).
  enum class TGenreEchantillon { Normal, Retard, Avance, Solde };
  std::function<void(QPainter& p, const QRect& r)> EchantillonBarre(TGenreEchantillon genre, double dDebutProd,
                                                                    double dFinProd, TColor c1, TColor c2);

  // ---- Layout hooks and layout virtuals ----------------------------------------------------
  virtual void CalculerHauteurs(bool bAuto);
  virtual bool LigneAffichable(TUneLigne* Ligne);

  // ---- Tooltip texts and hooks (planning_souris.cpp) ---------------------------------------
  virtual void InfoBulleSupplement(TUnOF* xOF, int iPartie, QString& S) {}
  virtual void InfoBulleEtat(TUnOF* xOF, int iOption, QString& S);
  virtual void InfoBulle(TUnOF* xOF, int iOption, QString& S);

  // ---- Display hooks of the engine ---------------------------------------------------------
  void RepeindreLigne(int iCodeLigne) override;
  void Repeindre() override;
  void RafraichirDisposition() override { RafraichirLayout(); }
  void RafraichirEchelle() override;
  void RafraichirBarresDefilement() override;
  void AttenteCalculerDefilement() override;
  void AttenteRepeindre() override;
  void AttenteOnPlanif() override;
  void EffacerMarqueDepot() override { MarqueurDepot(0); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  // Arrows scroll by a step, Page Up / Page Down by a page of lines, Home centres on now
  // (planning_clavier.cpp).
  void keyPressEvent(QKeyEvent* e) override;

  // ---- Mouse, drag and drop (planning_souris.cpp) ------------------------------------------
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // souris: mouse, drag and drop, tooltips (planning_souris.cpp) ----------------------------
 public:
  // Arms the tooltip of an order under the pointer (nullptr hides it).
  void AfficherInfoBulle(TUnOF* xOF);
  // Zoom, scrolling and a new period move the bars away from the tooltip's order: the
  // tooltip (shown or pending) goes with them.
  void CacherInfoBulle();
  // Text of the information label for a point over a line (-1: over no line).
  QString TexteEtiquette(int iCodeLigne, int X, int Rang);
  // Drop target of the drag image (see ofaffichage.h).
  bool DragOver(TOFAffichage* Source, int X, int Y) override;
  void DragDrop(TOFAffichage* Source, int X, int Y) override;
  void DessinerImage(QPainter& Canvas, TOFAffichage* Image) override;
  // Shapes the drag image as the order would stand on the line with its production
  // starting at D, the pointer at X, with the phases the neighbours there ask for. Only the
  // image's preview order takes them: the dragged order changes at the drop.
  void PlacerImage(TOFAffichage* xImage, TUneLigne* xLigne, int X, TDateTime D,
                   const TPhasesALaDate& Phases);
  void OublierOFImageGlisser() override;

 private:
  // Item of the displayed line under a point of the chart (nullptr when none); its line
  // code is -1 when the point is over no line.
  TBaseOF* ItemSousPoint(int X, int Y, int& iCodeLigne, int& iRang, int& iZone) const;
  void EssayerGlisser(QMouseEvent* e);
  void Panoramiquer(const QPoint& pt);
  void Survoler(QMouseEvent* e);
  TAbonnementSouris FAbonnementSouris{this, this};

 protected:
  // end souris

  // Client size and the widths derived from it.
  void CalculerLargeurs();
  void RecalculerIntervalle();
  void RafraichirBarreVerticale();
  void PlacerEnfants();
  // Zoom buttons and horizontal bar after a zoom change, keeping the thumb centred.
  void MajBoutonsEtBarre(int iZoomAvant);
  void RepeindreTout();
  // Queues OnChangementDates (once until it has run).
  void SignalerChangementDates();

  // Painting (planning_dessin.cpp). The same steps draw the screen images and the printed
  // page; print mode only changes backgrounds, offsets and scales.
  void PreparerImages(qreal dpr);
  void DessinerEntete(QPainter& p);
  // Texts of the labelled ticks (x, date), a column of dColonne pixels apart.
  void DessinerLibellesEchelle(QPainter& p, TPoliceMise& police,
                               const std::vector<std::pair<int, TDateTime>>& vTicks,
                               double dColonne);
  // vZone: only that part of the image is drawn again (all of it when empty).
  void DessinerLignes(QPainter& p, bool bArreterEnBas, const QRegion& vZone = QRegion());
  // Clips to r within the part being drawn again.
  void Decouper(QPainter& p, const QRect& r);
  void RedessinerImages();
  bool DecalageEnAttente() const;
  bool DecalageSeulement() const;
  void DecalerImages();
  void DessinerLigne(QPainter& p, int iIndex);
  // The line's calendar slots in view, walked once for the calendar and for the bars.
  void ReleverCreneaux(TUneLigne* xLigne);
  void DessinerCalendrierLigne(QPainter& p, TUneLigne* xLigne, int iHaut, int iBas);
  void DessinerOFsLigne(QPainter& p, TUneLigne* xLigne, double dHaut);
  // Closed time and special periods within the zones of a bar just drawn.
  void DessinerTempsFermeOF(QPainter& p, int Y, int H, int xD, int xP, int xQ, int xF);
  void DessinerMarqueurRetardOF(QPainter& p, int xF, int Y, int H);
  // Each colour of the chart image within r half-way to white (the part being drawn only).
  void EclaircirImage(const QRect& r);
  void DessinerZoneProduction(QPainter& p, TBaseOF* Item, int Y, int H, int xP, int xQ,
                              bool bRemplir, TColor cRemplissage, bool bCadre);
  void EcrireTexte(QPainter& p, const QRect& r, const QString& S, TColor cFond);
  // Bar texts made between frames (planning_preparation.cpp). True when the text is left
  // out of this drawing and asked for.
  bool TexteDiffere(QPainter& p, TPoliceMise& police, const QRect& r, const QString& S,
                    const QColor& fond, const QColor& encre);
  void DebutImageTextes(bool bEcran);
  // bEcran: the images were drawn for the chart's window; bImageComplete: drawn whole.
  void FinImageTextes(bool bEcran, bool bImageComplete);
  void DemarrerPreparationTextes();
  void EtapePreparationTextes();
  void PreparerTextes(std::deque<TDemandeTexte>& vDemandes);
  // Asks for the texts not ready on the page at that vertical position, without showing it.
  void CollecterTextesPage(int iPosition);
  // The layout of the lines at a vertical position.
  TDisposition DispositionA(int iPosition, bool bAuto) const;
  void DessinerMarqueur(QPainter& p);
  void DessinerCadre3D(QPainter& p);
  QBrush BrosseMotif(int iEtat, bool bFutur, std::uint8_t iMotif, TColor cSecours);
  QColor QCouleur(TColor c) const;
  // Texts of the painter's font on its device, laid out once.
  TPoliceMise& PoliceMise(QPainter& p);
  // The control's font, bold with EcritGras: the font of the bar texts.
  const QFont& PoliceOF();
  // The order left out of the drawing while it is dragged.
  virtual bool OFMasque(TBaseOF* Item);
  QPainter* FCanvas = nullptr;  // where DessinerLiaisons draws
  // The view being drawn: the screen's, or a page's while printing.
  TVueDessin* FVue = nullptr;
  TVueDessin VueEcran() const;
  TVueDessin VuePage(const QPaintDevice* xDevice, int Largeur, int Hauteur,
                     TDateTime dtPlageDebut, TDateTime dtPlageFin) const;
  // The view of the drawing in progress; outside one, the screen's as it stands.
  TVueDessin& Vue();
  std::unique_ptr<TVueDessin> FVueHorsDessin;
  friend class TPorteeVue;

 private:
  void BarreHorChange();
  void BarreVertChange();
  void ActionBouton(int iBouton);

  // Geometry state.
  TEchelleTemps FEchelle;
  TIntervalle FIntervalle;
  TDisposition FDisposition;
  // Notices of a misconfigured view, also raised while a page is laid out.
  mutable TGardesPlanning FGardes;
  int FLargeurClient = 200;
  int FHauteurClient = 200;
  int FZoom = 1;
  int FLargeurNomMachine = 50;
  int FHauteurMiniLigne = 25;
  bool FHauteurLigneAuto = true;
  TBorderStyle FBordure = bsNone;
  bool FCentrerSurRecherche = false;
  bool FSupprimerRepeinte = false;
  // Sub-rows of each displayed line at the last layout, kept while only scrolling.
  std::vector<int> FRangsLignes;
  bool FGarderRangs = false;

  // Painting state.
  bool FRepeinteComplete = true;
  QImage FImageEntete;
  QImage FImageGraphique;
  std::unique_ptr<TCacheTextes> FTextes;
  std::unique_ptr<TPreparationTextes> FPreparation;
  QTimer* FMinuterieTextes = nullptr;
  int FTextesNeufsParImage = 32;
  int FDecalageImages = 0;  // horizontal scroll the images were drawn at
  QRegion FZoneDessin;      // part of the image being drawn again (empty: all)
  QFont FPoliceOFBase;
  QFont FPoliceOF;
  struct TMotifCalendrier {
    QImage Passe;   // 8 x 1 while undefined
    QImage Futur;
    QBrush BrossePasse;
    QBrush BrosseFutur;
    TColor Couleur = 0;
    std::uint8_t Motif = 0;
  };
  std::array<QString, 21> FNomsEtats;
  std::array<TMotifCalendrier, 21> FMotifs;
  // Slots of the line being drawn, in columns (x2 excluded), in time order.
  struct TCreneauVu {
    int x1 = 0, x2 = 0;
    int etat = 0;
    std::uint8_t motif = 0;
    TColor couleur = 0;
    bool peint = false;    // the calendar paints it
    bool ferme = false;    // the line does not work
    bool periode = false;  // a dated special period
  };
  std::vector<TCreneauVu> FCreneauxVus;
  // The closed or special ones, neighbours of one kind joined: what the bars show.
  std::vector<TCreneauVu> FTempsFermesVus;
  QRect FZoneBarres;  // where the bars of the line being drawn may paint
  TDateTime FDateMarqueur = 0;
  int FPosLigneMaintenant = 0;

  bool FAfficherCalendrier = false;
  bool FOFSurCalendrier = true;
  int FAffichageSurOFSup = aoRien;
  int FAffichageSurOFInf = aoRien;
  std::uint8_t FBordureOF = 2;
  bool FHachure = true;
  bool FEcritLumiere = true;
  bool FEcritGras = false;
  bool FInfoSemaine = false;
  bool FTempsFermeDansOF = true;
  bool FMarqueurRetard = true;
  bool FChangementDatesEnAttente = false;
  bool FDessinerLiaison = false;
  bool FGriserAutresOF = true;
  bool FCadreOFSoldeEnCouleur = false;
  bool FEraseBkgnd = false;
  TColor FCouleurPasse = 11382189;
  TColor FCouleurFutur = clWindow;
  TColor FCouleurPreparation = 0;
  TColor FCouleurFinalisation = 8421504;
  TColor FCouleurCadreOFs = clNone;
  TColor FCouleurLignePaire = clBtnFace;
  TColor FCouleurLigneImpaire = clBtnFace;
  TColor FCouleurSeparation = 0;
  TColor FCouleurSeparationDroite = 0;
  TColor FCouleurRetasserGroupe = 32768;
  TColor FCouleurGrise = 8421504;
  TColor FCouleurClos = 9868950;
  TColor FCouleurOFRetard = 255;
  TColor FCouleurOFAvance = 255;

  bool FGestionInfoBulle = true;
  bool FInfoBulleQte = true;
  bool FInfoBulleDatePlanif = true;

  // Search state.
  int FCritere1 = crAucun;
  int FCritere2 = crAucun;
  QString FTexte1;
  QString FTexte2;
  bool FRechercheEt = false;
  QStringList FRechercheSur;
  QStringList FValeursRecherche;

  QPointer<TAttente> FAttente;

  // Children.
  TMonScrollBar* FBarreHor = nullptr;
  TMonScrollBar* FBarreVert = nullptr;
  QFrame* FPanneauInfo = nullptr;
  QLabel* FEtiquetteInfo = nullptr;
  std::array<QToolButton*, PlanningDim::NbBoutonsZoom> FBoutons{};
};
