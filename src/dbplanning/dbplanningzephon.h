#pragma once
// The customer form of the database chart: its rows are people, an order's quantity is a
// working time in minutes, orders carry the customer's fields (notice and serial numbers,
// priority, responsible person, group), trial orders are drawn in their own colour, and the
// planner may change an order's duration, which is saved with the plan.

#include "dbplanning/dbplanning.h"
#include "planning/core/ligne.h"
#include "planning/core/unof.h"

// One person: whatever its rate, an order's production time is its minutes.
class TUneLigneZephon : public TUneLigne {
 public:
  using TUneLigne::TUneLigne;
  TDateTime DureeProductionLigne(const TUnOF* xOF, int iQuantite) const override;
};

class TUnOfZephon : public TUnOF {
 public:
  // Every order of this form has a grey frame.
  static constexpr TColor CouleurCadreGris = 8421504;
  TColor CouleurCadreOF() const override { return CouleurCadreGris; }

  // The duration window's setter: at least 5 minutes; marks the order when it changes.
  void ModifierDuree(int Value);

  bool EstEssai = false;
  int Duree = 0;  // minutes
  QString NumeroAvis;
  QString NumeroSerie;
  int Priorite = 0;
  TDateTime DateCreation = 0;  // carried, not shown
  QString ArticleModifie;
  int CodeResponsable = 0;  // carried, not shown
  QString Responsable;
  int CodeClient = 0;  // carried, not shown
  QString Groupe;
  bool DureeModifiee = false;
};

// Where RechargerUnOF takes the clocking date from.
enum TDatePointage : int { dpDateBase = 0, dpDateMaintenant = 1 };

// Search criterion of the notice number.
constexpr int crNumeroAvis = 99;

// Bar texts of this form (AffichageSurOFSup, AffichageSurOFInf).
enum TAffichageSurOFZephon : int {
  azRien = 0,
  azNumeroOF = 1,
  azNumeroAvis = 2,
  azIDProduit = 3,
  azRefProduit = 4,
  azLibClient = 5,
};

class TDBPlanningZephon : public TDBPlanning {
  Q_OBJECT
 public:
  explicit TDBPlanningZephon(QWidget* xParent = nullptr);

  TDatePointage TypeDatePointage() const { return FTypeDatePointage; }
  void SetTypeDatePointage(TDatePointage t) { FTypeDatePointage = t; }
  TColor CouleurEssai() const { return FCouleurEssai; }
  // Recolours the trial orders already loaded.
  void SetCouleurEssai(TColor c);
  int NumAtelier() const { return 0; }

  // ---- Overrides of the chart ------------------------------------------------------------
  TUnOF* OFLie(TUnOF* xOF, bool bSuivant, bool bSurPlanning) override { return nullptr; }
  bool PeutPlanifierSurLigne(TUnOF* xOF, int iCodeLigne, TDateTime dtDate) override { return true; }
  QStringList& ListeValeursRecherche(int Critere) override;
  void ListeAffichageSurOF(QStringList& Liste) override;
  TUneLigne* CreerLigne() override;
  TDateTime DureePreparationOF(TBaseOF*, TBaseOF*, int) override { return 0; }
  TDateTime DureeFinalisationOF(TBaseOF*, TBaseOF*, int) override { return 0; }
  bool PeutPlanifierOF(TUnOF* xOF) override { return true; }
  TUnOF* CreerOF() override;
  void TexteSurOFSup(TBaseOF* Item, QString& S) override;
  void TexteSurOFInf(TBaseOF* Item, QString& S) override;
  bool TestRecherche(TBaseOF* Item, int Critere, const QString& Texte) override;
  TColor CouleurCadre(TBaseOF* Item) override;
  // The trial orders' colour joins the chart's legend.
  std::vector<TEntreeLegende> EntreesLegende() override;
  // Trial orders are drawn in CouleurEssai: the late marker keeps away from it too.
  void CouleursDesOF(std::vector<TColor>& vCouleurs) const override;
  QStringList& RechercheSur() override;
  void InfoBulle(TUnOF* xOF, int iOption, QString& S) override;
  int RecalculerTempsUnOF(int iCodeLigne, TUnOF* xOF, int iMode) override;
  void CopierOF(const TUnOF* Source, TUnOF*& Dest) override;

  // ---- Overrides of the database chart ---------------------------------------------------
  void ChargerComplementOF(TUnOF* xOF) override;
  void AvantRechargement() override;
  void RechargerUnOF() override;
  void PreparerSauvegardeOF(TUnOF* xOF) override;
  // A changed duration is written too.
  QVector<double> EmpreinteOF(const TUnOF* xOF) const override;

 private:
  QString TexteChoisi(TBaseOF* Item, int iChoix) const;
  QString NomLigneOF(const TUnOF* xOF) const;

  TDatePointage FTypeDatePointage = dpDateBase;
  TColor FCouleurEssai = 191;
  QStringList FRechercheSurZephon;
};
