#include "dbplanning/formplanning.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

#include "dbplanning/dbplanningzephon.h"

TLiensPlanning LiensPlanning;
TFormPlanning* FormPlanning = nullptr;

TFormPlanning::TFormPlanning(QWidget* xProprietaire) : TFormBase(xProprietaire) {}
TFormPlanning::~TFormPlanning() = default;

void TFormPlanning::OuvrirPlanning() {}
void TFormPlanning::PlanningModifieAilleurs() {}
void TFormPlanning::ChargementAutomatique(bool) {}
bool TFormPlanning::ChargementAutomatiqueActif() const { return false; }
void TFormPlanning::ChoixOFSoldeSupprime(bool) {}
void TFormPlanning::AnnulerDerniereAction() {}
TIssueValidation TFormPlanning::ValiderPlanning() { return TIssueValidation::ivAbandon; }
void TFormPlanning::PostPlannification() {}
bool TFormPlanning::AnnulerPlanning() { return false; }
void TFormPlanning::FermerPlanning() {}
void TFormPlanning::Recharger() {}
bool TFormPlanning::PlanningModifie() const { return false; }
void TFormPlanning::DBPlanning1ClickOF(TPlanning*, TUnOF*) {}
bool TFormPlanning::CloseQuery() { return TFormBase::CloseQuery(); }
void TFormPlanning::closeEvent(QCloseEvent* e) { TFormBase::closeEvent(e); }
void TFormPlanning::hideEvent(QHideEvent* e) { TFormBase::hideEvent(e); }
void TFormPlanning::changeEvent(QEvent* e) { TFormBase::changeEvent(e); }
void TFormPlanning::wheelEvent(QWheelEvent* e) { TFormBase::wheelEvent(e); }
