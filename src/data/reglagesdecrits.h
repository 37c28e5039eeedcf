#pragma once
// Every setting the windows keep, described once: the section it lives in, its name, its
// type, its default and who reads it. The windows read and write through these descriptions
// only, so that a name is never spelt twice and never read with two defaults, and a setting
// that one window writes is the one another reads.
//
// Two families are named by their window rather than listed: the window positions (a
// sub-key per form, reglagesfenetres.h) and the grid layouts ("Grid" + grid + "Nb", "Col",
// "Tri" in a section named after the screen, dbgridplus.h).

#include <QList>
#include <QString>

#include "base/datetime.h"

enum class TTypeReglage { trBooleen, trEntier, trTexte, trDate };

// What every description shares; Section empty: the product's base key.
struct TReglageDecrit {
  const char* Section;
  const char* Cle;
  TTypeReglage Type;
  const char* Lecteurs;

  QString NomSection() const { return QString::fromLatin1(Section); }
  QString Nom() const { return QString::fromLatin1(Cle); }
};

// The readers create a missing value with the described default (see reglages.h).
struct TReglageBooleen {
  const char* Section;
  const char* Cle;
  bool Defaut;
  const char* Lecteurs;

  bool Lit() const;
  void Ecrit(bool bValeur) const;
  TReglageDecrit Decrit() const { return {Section, Cle, TTypeReglage::trBooleen, Lecteurs}; }
};

struct TReglageEntier {
  const char* Section;
  const char* Cle;
  int Defaut;
  const char* Lecteurs;

  int Lit() const;
  void Ecrit(int iValeur) const;
  TReglageDecrit Decrit() const { return {Section, Cle, TTypeReglage::trEntier, Lecteurs}; }
};

struct TReglageTexte {
  const char* Section;
  const char* Cle;
  const char* Defaut;
  const char* Lecteurs;

  QString Lit() const;
  void Ecrit(const QString& chValeur) const;
  TReglageDecrit Decrit() const { return {Section, Cle, TTypeReglage::trTexte, Lecteurs}; }
};

// A date whose default moves with the calendar: today plus DecalageJours.
struct TReglageDate {
  const char* Section;
  const char* Cle;
  int DecalageJours;
  const char* Lecteurs;

  TDateTime Defaut() const;
  TDateTime Lit() const;
  void Ecrit(TDateTime dtValeur) const;
  TReglageDecrit Decrit() const { return {Section, Cle, TTypeReglage::trDate, Lecteurs}; }
};

// The product's base key.
namespace ReglagesBase {
inline constexpr TReglageBooleen PremierDemarrage{
    "", "PremierDemarrage", true,
    "fenêtre principale (le crée), fenêtre planning (range les fenêtres à son premier affichage)"};
inline constexpr TReglageEntier Patienter{"", "Patienter", 0, "écran de démarrage (nombre d'étapes)"};
// The custom colours of the colour dialog, read without being created.
inline constexpr TReglageTexte CustomColor{"", "CustomColor", "", "dialogue des couleurs"};
// The database: its default is the program's own embedded file (connexionbase.h).
inline constexpr TReglageDecrit Alias{"", "Alias", TTypeReglage::trTexte, "module de données (connexion)"};
// Replacement credentials, as "user_name=...|password=...".
inline constexpr TReglageTexte Parametres{"", "Parametres", "user_name=|password=", "module de données (connexion)"};
}  // namespace ReglagesBase

// Section "Init": the display choices of the planning windows and of the grids.
namespace ReglagesInit {
inline constexpr const char* Section = "Init";

// Grids that follow the process-wide settings (read when the database connects).
inline constexpr TReglageEntier GridCouleur1{Section, "GridCouleur1", 0xD7D7D7, "grilles"};
inline constexpr TReglageEntier GridCouleur2{Section, "GridCouleur2", 0xFFFFFF, "grilles"};
// -1 stands for the window colour.
inline constexpr TReglageEntier GridFond{Section, "GridFond", -1, "grilles"};
inline constexpr TReglageBooleen GridHorizontale{Section, "GridHorizontale", false, "grilles"};

// The main window: read at creation, the first two written when it is destroyed.
inline constexpr TReglageBooleen ModeVerrouille{Section, "ModeVerrouille", false, "fenêtre principale"};
inline constexpr TReglageBooleen ModifAuto{Section, "ModifAuto", true, "fenêtre principale (barres de gestion)"};
inline constexpr TReglageBooleen VerrouillerEcranPlanning{Section, "VerrouillerEcranPlanning", true,
                                                          "fenêtre principale"};

// The toolbar: read when it shows, written back when it hides.
inline constexpr TReglageEntier PositionOutil{Section, "PositionOutil", 0, "barre d'outils"};
inline constexpr TReglageBooleen Calendrier{Section, "Calendrier", true, "barre d'outils"};
inline constexpr TReglageBooleen InfoBulle{Section, "InfoBulle", true, "barre d'outils"};
// The automatic period (see TFormToolBar::PeriodeAuto).
inline constexpr TReglageEntier Periode{Section, "Periode", 1, "barre d'outils"};
inline constexpr TReglageDate PeriodeDebut{Section, "PeriodeDebut", -1, "barre d'outils (période explicite)"};
inline constexpr TReglageDate PeriodeFin{Section, "PeriodeFin", 1, "barre d'outils (période explicite)"};
inline constexpr TReglageBooleen OFSurCalendrier{Section, "OFSurCalendrier", true, "barre d'outils"};
inline constexpr TReglageBooleen Horloge{Section, "Horloge", false, "barre d'outils"};
inline constexpr TReglageBooleen Liaison{Section, "Liaison", false, "barre d'outils"};
inline constexpr TReglageEntier AffichageSup{Section, "AffichageSup", 1, "barre d'outils"};
inline constexpr TReglageEntier AffichageInf{Section, "AffichageInf", 2, "barre d'outils"};
inline constexpr TReglageEntier TriAttente{Section, "TriAttente", 0, "barre d'outils"};
// The automatic height (see TFormToolBar::TagHauteurAuto).
inline constexpr TReglageEntier HauteurLigne{Section, "HauteurLigne", 10, "barre d'outils"};
inline constexpr TReglageBooleen PeutRetasser{Section, "PeutRetasser", true, "barre d'outils (création)"};

// The search window: read when it shows, written when it hides.
inline constexpr TReglageBooleen RechercheGrise{Section, "RechercheGrise", true, "fenêtre recherche"};
inline constexpr TReglageBooleen RechercheCentrer{Section, "RechercheCentrer", true, "fenêtre recherche"};
inline constexpr TReglageEntier RechercheSur{Section, "RechercheSur", 1, "fenêtre recherche"};

// The chart: read by the planning window when it opens and by the options window when it
// shows; the options window writes them.
inline constexpr TReglageEntier BordureOF{Section, "BordureOF", 0, "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier FreqRefresh{Section, "FreqRefresh", 60000, "fenêtre planning (rechargement)"};
inline constexpr TReglageEntier CouleurPasse{Section, "CouleurPasse", 12632256, "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurFutur{Section, "CouleurFutur", 15132390, "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurCadreOF{Section, "CouleurCadreOF", 8421504,
                                               "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurLignePaire{Section, "CouleurLignePaire", 14342910,
                                                  "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurLigneImpaire{Section, "CouleurLigneImpaire", 15592926,
                                                    "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurSeparation{Section, "CouleurSeparation", 10329501,
                                                  "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurPreparation{Section, "CouleurPreparation", 0,
                                                   "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurFinalisation{Section, "CouleurFinalisation", 8421504,
                                                    "fenêtre planning, fenêtre options"};
inline constexpr TReglageEntier CouleurEssai{Section, "CouleurEssai", 191, "fenêtre planning, fenêtre options"};
// Closed time shown inside the bars, and the time scale's week numbers (also a toolbar
// button, which writes it too).
inline constexpr TReglageBooleen TempsFermeDansOF{Section, "TempsFermeDansOF", true, "fenêtre planning, fenêtre options"};
inline constexpr TReglageBooleen InfoSemaine{Section, "InfoSemaine", false,
                                             "fenêtre planning, barre d'outils, fenêtre options"};
// True hides the orders finished recently (the options window shows it inverted).
inline constexpr TReglageBooleen OFSoldeSupprime{Section, "OFSoldeSupprime", true,
                                                 "fenêtre planning (vue des OF), fenêtre options"};
}  // namespace ReglagesInit

// Section "Ligne".
namespace ReglagesLigne {
// Written true at every start-up (the lines may have changed since the last run).
inline constexpr TReglageBooleen ModifLignes{"Ligne", "ModifLignes", false, "écran des lignes"};
}  // namespace ReglagesLigne

// Every setting above: the whole list a store may hold besides the two families.
const QList<TReglageDecrit>& ReglagesDecrits();
// The description of a value, or nullptr when none describes it; chSection empty: base key.
const TReglageDecrit* ReglageDecrit(const QString& chSection, const QString& chCle);
