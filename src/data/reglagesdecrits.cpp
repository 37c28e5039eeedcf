/*
 * Reads and writes each typed setting by passing its section, key and default to the generic store
 * functions, and builds the one list of all described settings with a lookup over it. Section and
 * key are kept as Latin-1 C strings and converted at each call. Date defaults are worked out at
 * each read, so they follow the current day. ReglageDecrit searches the single list that
 * ReglagesDecrits builds on its first call.
 */
#include "data/reglagesdecrits.h"

#include "data/reglages.h"

bool TReglageBooleen::Lit() const { return LitBooleen(QString::fromLatin1(Section), QString::fromLatin1(Cle), Defaut); }
void TReglageBooleen::Ecrit(bool bValeur) const {
  EcritBooleen(QString::fromLatin1(Section), QString::fromLatin1(Cle), bValeur);
}

int TReglageEntier::Lit() const { return LitEntier(QString::fromLatin1(Section), QString::fromLatin1(Cle), Defaut); }
void TReglageEntier::Ecrit(int iValeur) const {
  EcritEntier(QString::fromLatin1(Section), QString::fromLatin1(Cle), iValeur);
}

QString TReglageTexte::Lit() const {
  // The text default is decoded as UTF-8 while section and key are read as Latin-1, so a default
  // text may hold accented characters.
  return LitTexte(QString::fromLatin1(Section), QString::fromLatin1(Cle), QString::fromUtf8(Defaut));
}
void TReglageTexte::Ecrit(const QString& chValeur) const {
  EcritTexte(QString::fromLatin1(Section), QString::fromLatin1(Cle), chValeur);
}

// Worked out again at every call, today plus the day offset: PeriodeDebut (-1) defaults to the day
// before the read and PeriodeFin (1) to the day after.
TDateTime TReglageDate::Defaut() const { return DateHeure::Aujourdhui() + DecalageJours; }
TDateTime TReglageDate::Lit() const { return LitDate(QString::fromLatin1(Section), QString::fromLatin1(Cle), Defaut()); }
void TReglageDate::Ecrit(TDateTime dtValeur) const {
  EcritDate(QString::fromLatin1(Section), QString::fromLatin1(Cle), dtValeur);
}

const QList<TReglageDecrit>& ReglagesDecrits() {
  using namespace ReglagesInit;
  // Built once, on the first call, and kept for the whole run, so the pointers ReglageDecrit hands
  // out stay valid. Alias is already a description and needs no Decrit().
  static const QList<TReglageDecrit> liste = {
      ReglagesBase::PremierDemarrage.Decrit(),
      ReglagesBase::Patienter.Decrit(),
      ReglagesBase::CustomColor.Decrit(),
      ReglagesBase::Alias,
      ReglagesBase::Parametres.Decrit(),
      GridCouleur1.Decrit(),
      GridCouleur2.Decrit(),
      GridFond.Decrit(),
      GridHorizontale.Decrit(),
      ModeVerrouille.Decrit(),
      ModifAuto.Decrit(),
      VerrouillerEcranPlanning.Decrit(),
      PositionOutil.Decrit(),
      Calendrier.Decrit(),
      InfoBulle.Decrit(),
      Periode.Decrit(),
      PeriodeDebut.Decrit(),
      PeriodeFin.Decrit(),
      OFSurCalendrier.Decrit(),
      Horloge.Decrit(),
      Liaison.Decrit(),
      AffichageSup.Decrit(),
      AffichageInf.Decrit(),
      TriAttente.Decrit(),
      HauteurLigne.Decrit(),
      PeutRetasser.Decrit(),
      RechercheGrise.Decrit(),
      RechercheCentrer.Decrit(),
      RechercheSur.Decrit(),
      BordureOF.Decrit(),
      FreqRefresh.Decrit(),
      CouleurPasse.Decrit(),
      CouleurFutur.Decrit(),
      CouleurCadreOF.Decrit(),
      CouleurLignePaire.Decrit(),
      CouleurLigneImpaire.Decrit(),
      CouleurSeparation.Decrit(),
      CouleurPreparation.Decrit(),
      CouleurFinalisation.Decrit(),
      CouleurEssai.Decrit(),
      OFSoldeSupprime.Decrit(),
      TempsFermeDansOF.Decrit(),
      InfoSemaine.Decrit(),
      ReglagesLigne::ModifLignes.Decrit(),
  };
  return liste;
}

const TReglageDecrit* ReglageDecrit(const QString& chSection, const QString& chCle) {
  // Linear search, case-insensitive on both section and key; if two entries match, the first one
  // listed wins. An empty chSection matches only the base-key entries, whose section is empty.
  for (const TReglageDecrit& r : ReglagesDecrits())
    if (r.NomSection().compare(chSection, Qt::CaseInsensitive) == 0 && r.Nom().compare(chCle, Qt::CaseInsensitive) == 0)
      return &r;
  return nullptr;
}
