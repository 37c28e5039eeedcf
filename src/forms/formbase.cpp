#include "forms/formbase.h"

TFormBase::TFormBase(QWidget* xProprietaire) : QWidget(xProprietaire, Qt::Window) {}

TFormBase::~TFormBase() = default;
