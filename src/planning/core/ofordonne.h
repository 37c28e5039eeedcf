#pragma once
#include <QVector>

#include "planning/core/typesplanning.h"

class TBaseOF;

// The ordered items of one line (or of the waiting zone). Not owning.
class TOFOrdonne : public QVector<TBaseOF*> {
 public:
  explicit TOFOrdonne(int iCode = LigneAttente) : Code(iCode) {}
  int Code;
};
