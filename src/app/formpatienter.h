#pragma once
// The splash window: the product's picture, the step under way with a gauge, the version
// once connected, and the start-up errors. It stays at least a couple of seconds after the
// connection and then fades out.
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "data/ecrandemarrage.h"

class QLabel;
class QTimer;
class TMaJauge;

class TFormPatienter : public QWidget, public IEcranDemarrage {
  Q_OBJECT
 public:
  // The size of the picture, which is the size of the window.
  static constexpr int Largeur = 389;
  static constexpr int Hauteur = 298;
  static constexpr int IntervalleFonduMs = 10;
  // Interval of the closing timer when the minimum time is already over.
  static constexpr int DelaiFermetureMinimalMs = 10;

  explicit TFormPatienter(bool bAuPremierPlan = true);
  ~TFormPatienter() override;

  void Statut(const QString& chTexte) override;
  void Erreur(const QString& chTexte) override;
  void Etape(const QString& chTexte) override;
  void Avance(int iPas) override;
  void AfficheVersion() override;
  void RelanceChrono() override;

  // iMax <= 0 hides the gauge; otherwise it restarts empty towards iMax.
  void InitJauge(int iMax);
  // Clears the step and closes once iSecondes have passed since the chronometer's start,
  // fading out over the fade time when bFondu; 0 closes at once.
  void Termine(int iSecondes, bool bFondu);

  // Set once every window exists: only a complete start-up records its number of steps.
  void SetDemarrageTermine(bool b) { FDemarrageTermine = b; }
  int NombreEtapes() const { return FNombreEtapes; }
  qint64 Ecoule() const { return FChrono.elapsed(); }

  // First activation: imports the default settings shipped beside the executable. Runs
  // once, whichever of the window system and the start-up calls it first.
  void Activation();
  // Where the default-settings files are looked for (the executable's folder).
  void SetDossierProgramme(const QString& chDossier) { FDossierProgramme = chDossier; }

  TMaJauge* Jauge() const { return FJauge; }

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  struct TLabelOmbre {
    QLabel* Texte = nullptr;
    QLabel* Ombre = nullptr;
    void SetText(const QString& chTexte);
    void SetVisible(bool b);
  };
  TLabelOmbre CreeLabel(const QString& chNom, const QRect& zone, Qt::Alignment alignement,
                        const QFont& police, const QColor& couleur, int iDecalage = 1);
  void PremierAffichage();
  void ImporteReglagesParDefaut();
  void PrepareImage();
  void FinAttente();
  void PasDeFondu();

  TLabelOmbre FNom, FMarque, FVersion, FCopyright, FStatut, FErreur;
  TMaJauge* FJauge = nullptr;
  QTimer* FTimer1 = nullptr;
  QTimer* FTimerFondu = nullptr;
  QPixmap FImage;
  QElapsedTimer FChrono;
  QElapsedTimer FDernierPremierPlan;
  QString FDossierProgramme;
  int FNombreEtapes = 0;
  qint64 FMinimumMs = 0;
  bool FDemarrageTermine = false;
  bool FFondu = false;
  bool FAffichee = false;
  bool FActivee = false;
};

// The splash while it exists; cleared when it is freed.
extern TFormPatienter* FormPatienter;
