#pragma once
// What the data module needs of the splash window while it connects: the splash lives in
// the application layer above, so the module sees it only through this interface.

#include <QString>

class IEcranDemarrage {
 public:
  virtual ~IEcranDemarrage() = default;
  // Step text (and its shadow), repainted at once.
  virtual void Statut(const QString& chTexte) = 0;
  // Start-up error line; an empty text hides it.
  virtual void Erreur(const QString& chTexte) = 0;
  // Statut, then one step of the gauge.
  virtual void Etape(const QString& chTexte) = 0;
  // Advances the gauge by iPas steps.
  virtual void Avance(int iPas) = 0;
  // Shows the version label (hidden until the connection succeeded).
  virtual void AfficheVersion() = 0;
  // Restarts the splash's minimum-time chronometer from now.
  virtual void RelanceChrono() = 0;
};
