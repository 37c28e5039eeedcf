#include "planning/core/calendrier.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"

using DateHeure::DateMax;
using DateHeure::DateMin;
using DateHeure::DateValide;
using DateHeure::Frac;
using DateHeure::Int;
using DateHeure::JourSemaine;

namespace {
const QChar q = QLatin1Char('"');
// A time of day read back from a date carries rounding of the order of 1e-11 day: an instant
// meant to be exactly at a slot's start must fall in that slot, not in the previous one.
constexpr double kTolerance = 1e-9;

// The last instant a date may hold.
const TDateTime DerniereDate = std::nextafter(DateMax, 0.0);

// A date brought into the range of dates; NaN is no date at all (0, as unplanned orders).
TDateTime DateBornee(TDateTime dt) {
  if (std::isnan(dt)) return 0;
  return std::clamp(dt, DateMin, DerniereDate);
}

QString TexteDate(TDateTime dt) {
  return DateValide(dt) ? DateHeure::VersQDateTime(dt).toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                        : QString::number(dt);
}
}  // namespace

bool TCalendrier::AjouterCreneau(const TCreneau& c, int iIndex) {
  // A day outside the week or a time outside the day has no place in the week: looking it
  // up would send the computations backwards for ever.
  if (c.C_JOUR < 1 || c.C_JOUR > 7 || !(c.H_DEBUT >= 0 && c.H_DEBUT < 1)) {
    SignalerDefaut(dfCreneau,
                   QString::fromUtf8("Chargement du calendrier de la ligne %1%2%1 : créneau refusé "
                                     "(jour %3, heure %4) ; le jour doit aller de 1 (dimanche) "
                                     "à 7 (samedi) et l'heure être dans la journée.")
                       .arg(q, NomLigne, QString::number(c.C_JOUR), QString::number(c.H_DEBUT)));
    return false;
  }
  auto avant = [](const TCreneau& a, const TCreneau& b) {
    return a.C_JOUR < b.C_JOUR || (a.C_JOUR == b.C_JOUR && a.H_DEBUT < b.H_DEBUT);
  };
  const int premier = static_cast<int>(
      std::lower_bound(Creneaux.cbegin(), Creneaux.cend(), c, avant) - Creneaux.cbegin());
  const int dernier = static_cast<int>(
      std::upper_bound(Creneaux.cbegin(), Creneaux.cend(), c, avant) - Creneaux.cbegin());
  const int place = (iIndex >= premier && iIndex <= dernier) ? iIndex : dernier;
  Creneaux.insert(place, c);
  NbEchecs = 0;
  return true;
}

bool TCalendrier::AjouterPeriode(const TPeriode& p) {
  // An empty period would cut the slot it starts in at a boundary that never moves on.
  if (!DateValide(p.DH_DEBUT) || !DateValide(p.DH_FIN) || !(p.DH_FIN > p.DH_DEBUT)) {
    SignalerDefaut(dfPeriode,
                   QString::fromUtf8("Chargement du calendrier de la ligne %1%2%1 : période "
                                     "particulière refusée (du %3 au %4) ; ses dates doivent être "
                                     "valides et sa fin venir après son début.")
                       .arg(q, NomLigne, TexteDate(p.DH_DEBUT), TexteDate(p.DH_FIN)));
    return false;
  }
  // After the periods that start at the same time or earlier: the lookups scan in order.
  const auto place = std::upper_bound(
      Periodes.cbegin(), Periodes.cend(), p,
      [](const TPeriode& a, const TPeriode& b) { return a.DH_DEBUT < b.DH_DEBUT; });
  Periodes.insert(place - Periodes.cbegin(), p);
  NbEchecs = 0;
  return true;
}

void TCalendrier::ViderCreneaux() {
  Creneaux.clear();
  FDefautsSignales = 0;
}

void TCalendrier::ViderPeriodes() {
  Periodes.clear();
  FDefautsSignales = 0;
}

void TCalendrier::SignalerDefaut(TDefaut defaut, const QString& chMessage) const {
  if (FDefautsSignales & defaut) return;
  FDefautsSignales |= defaut;
  MsgErreur(chMessage);
}

QString TCalendrier::TexteBoucleSansFin(int iBoucle, const char* chFonction) const {
  return QStringLiteral("Erreur : boucle %1 sans fin dans %2 (ligne=")
             .arg(iBoucle)
             .arg(QLatin1String(chFonction)) +
         q + NomLigne + q + QStringLiteral(")");
}

int TCalendrier::ChercherCreneau(int iJour, double dHeure, bool& bTrouve) const {
  bTrouve = false;
  if (Creneaux.isEmpty()) return -3;
  for (int i = Creneaux.size() - 1; i >= 0; --i) {
    const TCreneau& c = Creneaux[i];
    if (c.C_JOUR < iJour || (c.C_JOUR == iJour && c.H_DEBUT <= dHeure + kTolerance)) {
      bTrouve = true;
      return i;
    }
  }
  return 0;  // before the week's first slot
}

int TCalendrier::ChercherPeriode(TDateTime dt, bool& bTrouve) const {
  bTrouve = false;
  int iResultat = -3;
  for (int i = 0; i < Periodes.size(); ++i) {
    const TPeriode& p = Periodes[i];
    if (p.DH_DEBUT > dt) break;
    iResultat = i;
    if (dt < p.DH_FIN) {
      bTrouve = true;
      break;
    }
  }
  return iResultat;
}

int TCalendrier::CreneauA(TDateTime dt, bool& bPeriode, int& iEfficacite,
                          TDateTime& dtDebutCreneau) const {
  bPeriode = false;
  bool bTrouve = false;
  const int ip = ChercherPeriode(dt, bTrouve);
  if (ip >= 0 && bTrouve) {
    iEfficacite = Periodes[ip].EFFICACITE;
    dtDebutCreneau = Periodes[ip].DH_DEBUT;
    bPeriode = true;
    return ip;
  }
  const int d = JourSemaine(dt);
  int iw = ChercherCreneau(d, Frac(dt), bTrouve);
  if (iw < 0) {
    iEfficacite = EfficaciteDefaut;
    dtDebutCreneau = dt;
    return -1;
  }
  if (!bTrouve) {
    // Before the week's first slot: the last slot of the previous week is in force.
    iw = Creneaux.size() - 1;
    iEfficacite = Creneaux[iw].EFFICACITE;
    dtDebutCreneau = Int(dt) - d + 1;
  } else {
    iEfficacite = Creneaux[iw].EFFICACITE;
    dtDebutCreneau = Int(dt) - d + Creneaux[iw].C_JOUR + Creneaux[iw].H_DEBUT;
  }
  // A special period that ended inside this slot: the slot only starts at its end.
  if (ip >= 0 && dtDebutCreneau <= Periodes[ip].DH_FIN) dtDebutCreneau = Periodes[ip].DH_FIN;
  return iw;
}

TDateTime TCalendrier::FinCreneau(int iIndex, bool& bPeriode, TDateTime dt) const {
  if (iIndex < 0) {
    bPeriode = false;
    TDateTime resultat = dt + HorizonOuvert;
    if (!Periodes.isEmpty()) {
      bPeriode = true;
      bool bTrouve = false;
      int ip = ChercherPeriode(dt + PasFrontiere, bTrouve);
      if (bTrouve) {
        resultat = Periodes[ip].DH_FIN;
      } else {
        if (ip < 0) ip = -1;
        if (ip + 1 < Periodes.size())
          resultat = Periodes[ip + 1].DH_DEBUT;
        else
          bPeriode = false;
      }
    }
    return resultat;
  }
  if (bPeriode) {
    if (iIndex < Periodes.size()) return Periodes[iIndex].DH_FIN;
    bPeriode = false;
    Bip();
    return Int(dt) + 1;
  }
  if (iIndex >= Creneaux.size()) return 0;
  const int c = Creneaux[iIndex].C_JOUR;
  const int d = JourSemaine(dt);
  int e = c - d;
  int n = iIndex + 1;
  if (n >= Creneaux.size()) {
    n = 0;
    if (e <= 0) e += 7;
  }
  TDateTime resultat = Int(dt) + e + (Creneaux[n].C_JOUR - c) + Creneaux[n].H_DEBUT;
  // A special period starting before the next slot cuts this one.
  for (const TPeriode& p : Periodes) {
    if (p.DH_DEBUT >= dt && p.DH_DEBUT <= resultat) {
      resultat = p.DH_DEBUT;
      bPeriode = false;
      break;
    }
  }
  return resultat;
}

bool TCalendrier::InfoCreneau(int iIndex, bool bPeriode, int& iEtat, std::uint8_t& iMotif,
                              TColor& iCouleur) const {
  if (iIndex < 0) {
    iMotif = 1;
    return false;
  }
  if (bPeriode) {
    if (iIndex >= Periodes.size()) return false;
    const TPeriode& p = Periodes[iIndex];
    iCouleur = p.COULEUR;
    iMotif = p.MOTIF;
    iEtat = p.C_ETAT_CAL;
    return true;
  }
  if (iIndex >= Creneaux.size()) return false;
  const TCreneau& c = Creneaux[iIndex];
  iCouleur = c.COULEUR;
  iMotif = c.MOTIF;
  iEtat = c.C_ETAT_CAL;
  return true;
}

void TCalendrier::Echec(const QString& chMessage) {
  MsgErreur(chMessage);
  ++NbEchecs;
}

TDateTime TCalendrier::CalculDate(TDateTime dtDebut, TDateTime dtDuree) {
  if (!DateValide(dtDebut) || std::isnan(dtDuree)) {
    SignalerDefaut(dfDonneeCalcul,
                   QString::fromUtf8("Erreur : date ou durée invalide dans CalculDate (ligne=%1%2%1"
                                     ") : début %3, durée %4 ; le début est gardé.")
                       .arg(q, NomLigne, TexteDate(dtDebut), QString::number(dtDuree)));
    return DateBornee(dtDebut);
  }
  if (NbEchecs > LimiteEchecs)
    return DateBornee(dtDebut + std::clamp(dtDuree, -HorizonCalcul, HorizonCalcul));
  const TDateTime resultat =
      dtDuree >= 0 ? CalculDateAvant(dtDebut, dtDuree) : CalculDateArriere(dtDebut, -dtDuree);
  if (NbEchecs > LimiteEchecs)
    MsgAttention(QString::fromUtf8("Le calendrier de la ligne ") + q + NomLigne + q +
                 QString::fromUtf8(" est ignoré."));
  return resultat;
}

TDateTime TCalendrier::CalculDateAvant(TDateTime dtDebut, double dDuree) {
  const TDateTime limite = std::min(dtDebut + HorizonCalcul, DerniereDate);
  int iGarde = GardeBoucle;
  bool bPeriode = false;
  int iEff = 0;
  TDateTime dtDebutCreneau = 0;
  TDateTime s = dtDebut;
  int idx = CreneauA(s, bPeriode, iEff, dtDebutCreneau);
  TDateTime resultat = s;
  double reste = dDuree;
  do {
    // A slot that reaches past the horizon is taken to end there.
    const TDateTime b = std::min(FinCreneau(idx, bPeriode, s), limite);
    if (iEff > 0) {
      if (b - s > reste) return resultat + reste;
      resultat += b - s;
      reste -= b - s;
      // Only time actually consumed resets the guard, so that a boundary that does not
      // move forwards can never keep the loop alive.
      if (b > s) iGarde = GardeBoucle;
    } else {
      resultat += b - s;
    }
    if (b >= limite) return AuBoutDeLHorizon("CalculDate", dtDebut, limite);
    --iGarde;
    s = b + PasFrontiere;
    idx = CreneauA(s, bPeriode, iEff, dtDebutCreneau);
  } while (reste >= 0 && iGarde > 0);
  Echec(TexteBoucleSansFin(1, "CalculDate"));
  return DateBornee(dtDebut + std::min(dDuree, HorizonCalcul));
}

TDateTime TCalendrier::CalculDateArriere(TDateTime dtDebut, double dDuree) {
  const TDateTime limite = std::max(dtDebut - HorizonCalcul, DateMin);
  int iGarde = GardeBoucle;
  bool bPeriode = false;
  int iEff = 0;
  TDateTime dtDebutCreneau = 0;
  TDateTime s = dtDebut;
  int idx = CreneauA(s, bPeriode, iEff, dtDebutCreneau);
  if (idx < 0) {
    if (dDuree > dtDebut - limite) return AuBoutDeLHorizon("CalculDate", dtDebut, limite);
    return dtDebut - dDuree;
  }
  TDateTime resultat = s;
  double reste = dDuree;
  do {
    // A slot that starts before the horizon is taken to start there.
    const TDateTime debut = std::max(dtDebutCreneau, limite);
    if (iEff > 0 && s > debut) {
      if (s - debut >= reste) return resultat - reste;
      resultat -= s - debut;
      reste -= s - debut;
      iGarde = GardeBoucle;
    } else {
      resultat -= s - debut;
    }
    if (debut <= limite) return AuBoutDeLHorizon("CalculDate", dtDebut, limite);
    --iGarde;
    s = debut;
    idx = CreneauA(debut - PasFrontiere, bPeriode, iEff, dtDebutCreneau);
  } while (reste > 0 && iGarde > 0);
  Echec(TexteBoucleSansFin(2, "CalculDate"));
  return DateBornee(dtDebut - std::min(dDuree, HorizonCalcul));
}

TDateTime TCalendrier::AuBoutDeLHorizon(const char* chFonction, TDateTime dtDebut,
                                         TDateTime dtLimite) const {
  SignalerDefaut(dfHorizon, QString::fromUtf8("Erreur : calcul au-delà de dix ans dans %3 "
                                              "(ligne=%1%2%1) à partir du %4 ; il s'arrête au %5.")
                                .arg(q, NomLigne, QLatin1String(chFonction), TexteDate(dtDebut),
                                     TexteDate(dtLimite)));
  return dtLimite;
}

double TCalendrier::DureeTravail(TDateTime dtDebut, TDateTime dtFin) const {
  if (!DateValide(dtDebut) || std::isnan(dtFin)) {
    SignalerDefaut(dfDonneeCalcul,
                   QString::fromUtf8("Erreur : date invalide dans DureeTravail (ligne=%1%2%1) : "
                                     "du %3 au %4 ; la durée est comptée nulle.")
                       .arg(q, NomLigne, TexteDate(dtDebut), TexteDate(dtFin)));
    return 0;
  }
  if (dtDebut > dtFin) return 0;
  const TDateTime limite = std::min(dtDebut + HorizonCalcul, DerniereDate);
  if (dtFin > limite) dtFin = AuBoutDeLHorizon("DureeTravail", dtDebut, limite);
  if (NbEchecs > LimiteEchecs) return dtFin - dtDebut;
  int iGarde = GardeBoucle;
  bool bPeriode = false;
  int iEff = 0;
  TDateTime dtDebutCreneau = 0;
  TDateTime c = dtDebut;
  int idx = CreneauA(c, bPeriode, iEff, dtDebutCreneau);
  double resultat = 0;
  TDateTime b;
  do {
    b = FinCreneau(idx, bPeriode, c);
    if (iEff > 0) {
      if (b >= dtFin) return resultat + (dtFin - c);
      resultat += b - c;
      if (b > c) iGarde = GardeBoucle;
    }
    --iGarde;
    idx = CreneauA(b + PasFrontiere, bPeriode, iEff, dtDebutCreneau);
    // The slot reached starts at the boundary; where periods overlap its start may lie
    // before it, and that time was counted already.
    c = std::max(dtDebutCreneau, b);
  } while (b < dtFin && iGarde > 0);
  // The guard may run out on the very crossing that reaches the end: the count is complete.
  if (b < dtFin) MsgErreur(TexteBoucleSansFin(1, "DureeTravail"));
  return resultat;
}
