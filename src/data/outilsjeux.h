#pragma once
// The dataset helpers of every data screen that need the database layer only: opening when
// needed, reopening on the same row, keys drawn from generators, rights on a relation and
// on a screen, WHERE and ORDER BY clauses, the duplication memory, money formats. The
// helpers that work on a record-management bar are in forms/outilsgestion.h.
//
// Clauses are composed from the program's own conditions. A value a user typed never
// becomes SQL text: it goes into a condition as a ":NOM" parameter (TFiltre below) and
// reaches the database as that parameter's value.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TChamp;
class TJeuDonnees;
class TProcedureStockee;
class TRequete;

// The general error format: "Erreur dans <where> avec le message: \n\r<message>" in an
// error box.
QString TexteErreurDans(const QString& chOu, const QString& chMessage);
void AfficheErreurDans(const QString& chOu, const QString& chMessage);

// Registered by the data module at start-up: the query that draws keys (its text is
// replaced at each use) and the rights procedure LECTURE_DROITS. nullptr unregisters.
void EnregistreRequeteCle(TRequete* xRequete);
void EnregistreLectureDroits(TProcedureStockee* xProcedure);
// Every relation of the database is named with this prefix.
inline constexpr const char* PrefixeRelation = "SP_";

// Opens the dataset when it is closed (then FormateMontants); with bPositionner and at most
// six rows, tries to move to the seventh. A dataset with parameters and no master is
// refused. Errors are shown ("Erreur dans OuvreSiBesoin(<name>) : ...") and not thrown.
void OuvreSiBesoin(TJeuDonnees* xJeu, bool bPositionner);
// Money fields (floating point, name beginning with "E_") are shown as "#,##0.00".
void FormateMontants(TJeuDonnees* xJeu);
// Closes and reopens an open dataset that is not being edited, back on the row whose first
// field has the value it had. Errors propagate.
void RouvreSurPremierChamp(TJeuDonnees* xJeu);

// "GEN_" + relation, with the relation prefix added when missing: OF and SP_OF both give
// GEN_SP_OF.
QString NomGenerateur(const QString& chRelation);
// Draws the next key of the relation from its generator and writes it into xChamp (when
// given). When no key can be drawn, the message is shown with a beep and EAbandon is
// thrown: called from a dataset notification, the insert or post under way is refused, so
// that no row is ever written with a key that was not drawn. Without a registered key
// query: "Erreur dans NouvelleCle : SPCle non défini" is shown and thrown as EErreur.
int NouvelleCle(const QString& chRelation, TChamp* xChamp);

// The relation name as the rights procedure knows it: CLIENT -> SP_CLIENT.
QString NomRelationDroits(const QString& chRelation);
struct TDroitsRelation {
  bool bInsert = false;
  bool bUpdate = false;
  bool bDelete = false;
};
// Reads the rights on a relation through LECTURE_DROITS. False when they could not be read
// (the error has been shown); an unknown relation is such an error.
bool GestionLecture(const QString& chRelation, TDroitsRelation& droits);
bool GestionLecture(const QString& chRelation, bool& bInsert, bool& bUpdate, bool& bDelete);

// Rights of a screen, bits of its value.
enum TDroitFiche {
  dfLecture = 1, dfAjout = 2, dfModification = 4, dfSuppression = 8, dfImpression = 16,
  dfModificationBis = 32,  // a second grant of the modify right
};
inline constexpr int DroitsTous = -1;
// Answers the rights value of a screen name; without one every screen has every right.
using TFournisseurDroits = std::function<int(const QString& chFiche)>;
void SetFournisseurDroits(TFournisseurDroits fournisseur);
// The rights value of a screen, bits 1..32 kept and the second modify grant counted as the
// first; asked once per name, then cached.
int DroitsFiche(const QString& chFiche);
void OublieDroitsFiches();

// Where the statement's own ORDER BY clause starts, -1 when it has none. Keywords count
// only outside strings, quoted names, comments and parentheses: a subquery's clause is its
// own. The WHERE clause that AjouteFiltre replaces is found the same way.
qsizetype DebutClauseTri(const QString& chSql);
// Replaces the condition of the WHERE clause by chConserve and chFiltre joined by " AND ",
// keeping the ORDER BY clause; keywords inside strings and comments do not count.
QString AjouteFiltre(const QString& chSql, const QString& chFiltre, const QString& chConserve);
// Drops the ORDER BY clause, AjouteFiltre, then appends chOrdre (" ORDER BY " added unless
// it begins with it).
QString ComposeRequete(const QString& chSql, const QString& chFiltre, const QString& chOrdre,
                       const QString& chConserve);
// "ORDER BY [masters,]FIELD[ DESC]" for a sort on xChamp; empty without a field. A
// calculated field is refused with "Ce champ ne peut pas servir de tri".
QString FiltreColonneTri(const TChamp* xChamp, bool bDescendant, const QString& chChampsMaitres);

// Conditions joined by " AND ", with the values they compare against carried as parameters.
class TFiltre {
 public:
  // A condition written by the program, with no value from the user.
  TFiltre& Ajoute(const QString& chCondition);
  // A condition naming the parameter ":chParametre", and the value it takes.
  TFiltre& AjouteValeur(const QString& chCondition, const QString& chParametre, const QVariant& valeur);
  bool Vide() const { return FConditions.isEmpty(); }
  QString Texte() const { return FConditions.join(QStringLiteral(" AND ")); }
  // Gives the parameters their values (after the dataset got its text).
  void FixeParametres(TJeuDonnees& jeu) const;

 private:
  QStringList FConditions;
  QList<QPair<QString, QVariant>> FValeurs;
};

// The duplication memory: one slot, overwritten by each MemoriseChamps.
void MemoriseChamps(const QList<TChamp*>& champs);
// Gives each field the stored value at its position; with a different count, beeps and
// changes nothing.
void RestaureChamps(const QList<TChamp*>& champs);
