/*
 * Builds the waiting-list window around a TAttente list and routes the list's three callbacks back
 * into it: drawing an order picks one of two templates, a planning pass recounts the waiting
 * orders into the caption, and a double-click hands the order to the planning window. The global
 * FormAttente points at the live window and the destructor clears it. InscrireFormAttente
 * registers LiensPlanning hooks so the planning window can open this window and reach its list. An
 * activation change here pushes the title-bar colour mode to the planning and toolbar windows too,
 * so the three windows look active together.
 */
#include "dbplanning/formattente.h"

#include <QEvent>
#include <QVBoxLayout>

#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "forms/fenetres.h"
#include "planning/widgets/attente.h"

TFormAttente* FormAttente = nullptr;

// Q_INIT_RESOURCE declares its function at the point of use: outside any namespace.
static void InitialiserRessources() {
  // A static flag registers the resources once, however many windows get constructed.
  static bool fait = false;
  if (!fait) {
    Q_INIT_RESOURCE(formattente);
    fait = true;
  }
}

namespace {

// The list replaces template colours by exact 24-bit matches: the templates stay 24-bit.
QImage ChargerModele(const QString& chNom) {
  return QImage(QStringLiteral(":/attente/%1.xpm").arg(chNom)).convertToFormat(QImage::Format_RGB888);
}

TColor CouleurPixel(const QImage& img, int x, int y) {
  const QRgb rgb = img.pixel(x, y);
  // Alpha is dropped; only the three colour channels go into the TColor.
  return RGBCouleur(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void MettreModeBarre(TFormBase* xFiche, TGestionCouleurBarre mode) {
  // A null window is allowed, because the planning or toolbar window may not exist yet.
  if (xFiche) xFiche->SetGestionCouleurBarre(mode);
}

}  // namespace

TFormAttente::TFormAttente(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  InitialiserRessources();
  setObjectName(QStringLiteral("FormAttente"));
  setWindowFlag(Qt::Tool);
  setWindowTitle(QStringLiteral("Liste des OF en attente"));
  resize(LargeurDefaut, HauteurDefaut);

  // Both templates must be loaded here, before FDessin is taken from the normal one further down.
  ImageOFs[ioNormal] = ChargerModele(QStringLiteral("OFNORMAL"));
  ImageOFs[ioPrioritaire] = ChargerModele(QStringLiteral("OFPRIORITAIRE"));

  Attente1 = new TAttente(this);
  Attente1->setObjectName(QStringLiteral("Attente1"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(Attente1);
  Attente1->SetLargeurOF(TailleOF);
  Attente1->SetHauteurOF(TailleOF);
  Attente1->SetCouleur1(clRed);
  Attente1->SetCouleur2(clBlue);
  Attente1->SetBordure(bsSingle);
  Attente1->SetColor(15132390);
  // The list receives a pointer to FDessin, not to the ImageOFs entries themselves.
  Attente1->OnDessinOF = [this](TAttente*, TUnOF* xOF, const QImage*& xPtr) {
    Attente1DessinOF(xOF, xPtr);
  };
  Attente1->OnPlanif = [this](TAttente*) { Attente1Planif(); };
  Attente1->OnDblClickOF = [this](TAttente*, TUnOF* xOF) { Attente1DblClickOF(xOF); };

  // This is built from the title set just above, so the title must be set first; "%d" is filled in
  // by Titre.
  FFormatCaption = windowTitle() + QStringLiteral(" - %d OFs non planifiés");
  // The list learns its background and frame colours from the template itself, so that the
  // picture alone says which of its pixels are recoloured.
  FDessin = ImageOFs[ioNormal];
  Attente1->SetDessinOF(FDessin);
  Attente1->SetCouleurCadre(CouleurPixel(FDessin, XCadre, YCadre));
  Attente1->SetCouleur0(CouleurPixel(FDessin, XFond, YFond));

  // With no planning window yet the list stays unattached, but the caption is still set once right
  // after.
  if (FormPlanning && FormPlanning->DBPlanning1) Attente1->SetPlanning(FormPlanning->DBPlanning1);
  Attente1Planif();
}

TFormAttente::~TFormAttente() {
  // The global is cleared only when it points at this instance, so destroying another instance
  // keeps the registered one.
  if (FormAttente == this) FormAttente = nullptr;
}

TFormAttente::TImageOF TFormAttente::ImagePour(const TUnOF* xOF) {
  // An order that is not a TUnOfZephon fails the cast and always gets the normal template;
  // priority 2 gives the priority one, priority 1 gives normal.
  const auto* z = dynamic_cast<const TUnOfZephon*>(xOF);
  return z && z->Priorite > 1 ? ioPrioritaire : ioNormal;
}

QString TFormAttente::Titre(int iNbOFAttente) const {
  // With 12 waiting orders this gives "Liste des OF en attente - 12 OFs non planifiés".
  return QString::asprintf(FFormatCaption.toUtf8().constData(), iNbOFAttente);
}

void TFormAttente::Attente1DessinOF(TUnOF* xOF, const QImage*& xPtrDessin) {
  // The chosen template is copied into FDessin so the pointer stays valid after this returns. The
  // next order's call overwrites it, so the list has to use the pointer before drawing the next
  // order.
  FDessin = ImageOFs[ImagePour(xOF)];
  xPtrDessin = &FDessin;
}

void TFormAttente::Attente1Planif() {
  setWindowTitle(Titre(Attente1->NbOFAttente()));
}

void TFormAttente::Attente1DblClickOF(TUnOF* xOF) {
  if (FormPlanning) FormPlanning->DBPlanning1ClickOF(Attente1->Planning(), xOF);
}

bool TFormAttente::CloseQuery() {
  // The window cannot close while the planning window holds on to its satellite windows.
  if (FormPlanning && FormPlanning->RetientSatellites()) return false;
  return TFormBase::CloseQuery();
}

void TFormAttente::showEvent(QShowEvent* e) {
  // The hook may be unset. When it is set, position locking follows the planning's setting at
  // every show.
  if (LiensPlanning.FenetresVerrouillees) SetVerrouillerPosition(LiensPlanning.FenetresVerrouillees());
  TFormBase::showEvent(e);
}

// The three planning windows show as one: activating one marks all three active.
void TFormAttente::changeEvent(QEvent* e) {
  TFormBase::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  // Gaining activation forces all three windows to look active; losing it hands the choice back to
  // automatic.
  const auto mode = isActiveWindow() ? TGestionCouleurBarre::cbTjsActive : TGestionCouleurBarre::cbAuto;
  MettreModeBarre(this, mode);
  MettreModeBarre(FormPlanning, mode);
  if (LiensPlanning.FenetreToolBar) MettreModeBarre(LiensPlanning.FenetreToolBar(), mode);
  // The caption count is refreshed whenever the window is activated.
  if (isActiveWindow()) Attente1Planif();
}

void InscrireFormAttente() {
  // Returns FormAttente as OuvreFiche leaves it.
  LiensPlanning.OuvrirAttente = []() -> TFormBase* {
    OuvreFiche(FormAttente);
    return FormAttente;
  };
  LiensPlanning.FenetreAttente = []() -> TFormBase* { return FormAttente; };
  // Returns null while there is no window.
  LiensPlanning.ControleAttente = []() -> TAttente* { return FormAttente ? FormAttente->Attente1 : nullptr; };
}
