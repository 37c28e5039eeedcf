/*
 * Dataset helpers shared by the data screens. Two registered objects (the key query and the rights
 * procedure) live in function-local statics, as do a per-screen rights cache and the duplication
 * memory, so every screen sees the same ones. EnregistreRequeteCle and EnregistreLectureDroits
 * must run before NouvelleCle and GestionLecture can succeed, and MemoriseChamps must run before
 * RestaureChamps. Clause editing works on a masked copy of the statement so that only its
 * top-level WHERE and ORDER BY are found, and user values travel as parameters through TFiltre.
 */
#include "data/outilsjeux.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/abandon.h"
#include "fb/champ.h"
#include "fb/jeudonnees.h"
#include "fb/lexiquesql.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/transaction.h"

namespace {

// A QPointer turns null when the registered object is destroyed, so NouvelleCle then reports an
// unregistered query instead of using a freed one.
QPointer<TRequete>& RequeteCle() {
  static QPointer<TRequete> requete;
  return requete;
}

QPointer<TProcedureStockee>& LectureDroits() {
  static QPointer<TProcedureStockee> procedure;
  return procedure;
}

// The provider and its cached answers are kept together so that SetFournisseurDroits can drop the
// answers the previous provider gave.
struct TCacheDroits {
  TFournisseurDroits fournisseur;
  QHash<QString, int> valeurs;
};
TCacheDroits& CacheDroits() {
  static TCacheDroits cache;
  return cache;
}

// Values are stored in the order of the fields given, and RestaureChamps matches them back by
// position only.
QVariantList& MemoireDuplication() {
  static QVariantList valeurs;
  return valeurs;
}

// Names the program builds statements with are plain identifiers: anything else would be
// SQL text of unknown origin.
bool EstIdentifiant(const QString& ch) {
  // The name must start with a letter, then only letters, digits, "_" or "$": "GEN_SP_OF" passes,
  // while anything with a blank, quote or semicolon fails.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  return re.match(ch).hasMatch();
}

void ExigeIdentifiant(const QString& ch, const QString& chQuoi) {
  if (!EstIdentifiant(ch)) throw EErreur(QStringLiteral("Nom de %1 invalide : « %2 ».").arg(chQuoi, ch));
}

// The text with strings, quoted names, comments and everything between parentheses
// blanked out, same length: keywords are searched in it so that a "where " typed inside a
// string, or the ORDER BY of a subquery, is never taken for the statement's own clause.
QString MasqueNiveauPrincipal(const QString& chSql) {
  // The mask keeps chSql's length, so a position found in it indexes chSql directly.
  QString masque = chSql;
  for (const LexiqueSql::TMorceau& m : LexiqueSql::Decouper(chSql))
    if (m.genre != LexiqueSql::TGenreMorceau::Code) masque.replace(m.debut, m.longueur, QString(m.longueur, QLatin1Char(' ')));
  // The '(' is blanked because depth rises before bDedans is taken, and the ')' because bDedans is
  // taken before depth falls: in "x IN (SELECT b ORDER BY b) ORDER BY a" only the last ORDER BY
  // stays visible.
  int iProfondeur = 0;
  for (QChar& c : masque) {
    if (c == QLatin1Char('(')) ++iProfondeur;
    const bool bDedans = iProfondeur > 0;
    // A stray closing parenthesis is the server's to refuse: the rest stays searchable.
    if (c == QLatin1Char(')') && iProfondeur > 0) --iProfondeur;
    if (bDedans) c = QLatin1Char(' ');
  }
  return masque;
}

struct TMotCle {
  qsizetype debut = -1;
  qsizetype fin = -1;  // after the keyword and the blank that follows it
};

// No match gives {-1, -1}, and callers test debut >= 0.
TMotCle Cherche(const QString& chMasque, const QRegularExpression& re, qsizetype iDepuis = 0) {
  const QRegularExpressionMatch m = re.match(chMasque, iDepuis);
  if (!m.hasMatch()) return {};
  return {m.capturedStart(), m.capturedEnd()};
}

const QRegularExpression& ReWhere() {
  // \b keeps "NOWHERE" from matching, and the required blank puts fin just past it, where the
  // condition begins.
  static const QRegularExpression re(QStringLiteral("\\bWHERE\\s"), QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& ReOrderBy() {
  static const QRegularExpression re(QStringLiteral("\\bORDER\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
  return re;
}

// An empty side returns the other, so no dangling " AND " is produced.
QString Joint(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return a + QStringLiteral(" AND ") + b;
}

// A field name as the ORDER BY clause needs it: quoted when it is not a plain upper-case
// identifier.
QString NomColonneSql(const QString& chNom) {
  // "NOM" is used as is, "Nom" becomes "\"Nom\"", and an embedded quote is doubled.
  static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  if (re.match(chNom).hasMatch()) return chNom;
  return QLatin1Char('"') + QString(chNom).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

QString TexteErreurDans(const QString& chOu, const QString& chMessage) {
  // "[glob01]": shown without its key, no language being set in this program.
  return QStringLiteral("Erreur dans ") + chOu + QStringLiteral(" avec le message: \n\r") + chMessage;
}

void AfficheErreurDans(const QString& chOu, const QString& chMessage) {
  MsgErreur(TexteErreurDans(chOu, chMessage));
}

void EnregistreRequeteCle(TRequete* xRequete) { RequeteCle() = xRequete; }
void EnregistreLectureDroits(TProcedureStockee* xProcedure) { LectureDroits() = xProcedure; }

// ---------------------------------------------------------------------------------------
// Opening and reopening

void OuvreSiBesoin(TJeuDonnees* xJeu, bool bPositionner) {
  if (!xJeu) return;
  const QString chDebut = QStringLiteral("Erreur dans OuvreSiBesoin(") + xJeu->Name() + QStringLiteral(") : ");
  // Such a dataset has no source for its parameter values, so it is refused before any open.
  if (!xJeu->MasterSource() && xJeu->ParamCount() > 0) {
    MsgErreur(chDebut + QStringLiteral("appel de la fonction avec une requête paramètrée."));
    return;
  }
  try {
    // An already open dataset is left untouched, and its money formats are not applied again.
    if (xJeu->Active()) return;
    xJeu->Open();
    FormateMontants(xJeu);
    if (bPositionner && xJeu->RecordCount() <= 6) {
      // Fetches past the first screenful; a short set simply ends earlier.
      try {
        xJeu->SetRecNo(7);
      } catch (const EErreur&) {
      }
    }
  } catch (const EErreur& e) {
    MsgErreur(chDebut + e.Message());
  }
}

void FormateMontants(TJeuDonnees* xJeu) {
  if (!xJeu) return;
  for (int i = 0; i < xJeu->FieldCount(); ++i) {
    TChamp& champ = xJeu->Fields(i);
    if (champ.DataType() == TTypeChamp::ftFloat && champ.FieldName().startsWith(QLatin1String("E_")))
      champ.SetDisplayFormat(QStringLiteral("#,##0.00"));
  }
}

void RouvreSurPremierChamp(TJeuDonnees* xJeu) {
  if (!xJeu || !xJeu->Active() || xJeu->EnEdition()) return;
  // An empty dataset has no row to come back to; the key then stays null and Locate is skipped.
  const bool bAvecCle = xJeu->FieldCount() > 0 && !xJeu->IsEmpty();
  const QString chChamp = bAvecCle ? xJeu->Fields(0).FieldName() : QString();
  const QVariant cle = bAvecCle ? xJeu->Fields(0).Value() : QVariant();
  // The catch re-enables the controls before rethrowing, so a failed reopen never leaves the
  // screen frozen.
  xJeu->DisableControls();
  try {
    xJeu->Close();
    xJeu->Open();
    if (!cle.isNull()) xJeu->Locate(chChamp, cle);
  } catch (...) {
    xJeu->EnableControls();
    throw;
  }
  xJeu->EnableControls();
}

// ---------------------------------------------------------------------------------------
// Keys

QString NomGenerateur(const QString& chRelation) {
  const QString prefixe = QLatin1String(PrefixeRelation);
  // The first three characters are compared without case: "sp_of" gives "GEN_sp_of" and "OF" gives
  // "GEN_SP_OF".
  if (chRelation.left(3).compare(prefixe, Qt::CaseInsensitive) == 0) return QStringLiteral("GEN_") + chRelation;
  return QStringLiteral("GEN_") + prefixe + chRelation;
}

int NouvelleCle(const QString& chRelation, TChamp* xChamp) {
  TRequete* q = RequeteCle().data();
  if (!q) {
    const QString chTexte = QStringLiteral("Erreur dans NouvelleCle : SPCle non défini");
    MsgErreur(chTexte);
    throw EErreur(chTexte);
  }
  try {
    const QString chGenerateur = NomGenerateur(chRelation);
    ExigeIdentifiant(chGenerateur, QStringLiteral("générateur"));
    TPorteeTransaction transaction(q->Transaction(), TPorteeTransaction::pfEmprunt);
    q->Close();
    // The generator name derives from a relation name and is pasted into SQL text, so
    // ExigeIdentifiant has checked it first.
    q->SetSQL(QStringLiteral("SELECT Gen_id(") + chGenerateur + QStringLiteral(", 1) FROM RDB$DATABASE"));
    q->Prepare();
    q->Open();
    int iCle = q->Fields(0).AsInteger();
    // The key is written and then read back, so the caller gets the value as the field holds it.
    if (xChamp) {
      xChamp->SetAsInteger(iCle);
      iCle = xChamp->AsInteger();
    }
    q->Close();
    q->Unprepare();
    // Valider is reached only after the draw has succeeded.
    transaction.Valider();
    return iCle;
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
    Bip();
    // No key: what the caller was about to write must not be written.
    throw EAbandon();
  }
}

// ---------------------------------------------------------------------------------------
// Rights

QString NomRelationDroits(const QString& chRelation) {
  // Any name whose third character is "_" is kept: "SP_CLIENT" stays as it is, and "CLIENT"
  // becomes "SP_CLIENT".
  if (chRelation.mid(2, 1) == QLatin1String("_")) return chRelation;
  return QLatin1String(PrefixeRelation) + chRelation;
}

bool GestionLecture(const QString& chRelation, TDroitsRelation& droits) {
  TProcedureStockee* p = LectureDroits().data();
  if (!p) {
    MsgErreur(QStringLiteral("Erreur dans GestionLecture : SPLectureDroits non défini"));
    return false;
  }
  try {
    TPorteeTransaction transaction(p->Transaction(), TPorteeTransaction::pfEmprunt);
    const QString chNom = NomRelationDroits(chRelation);
    p->Prepare();
    p->ParamByName(QStringLiteral("CHRELATION")).SetAsString(chNom);
    p->ParamByName(QStringLiteral("CHUTIL")).SetAsString(QString());
    p->ExecProc();
    // The procedure reports an unknown relation as -10. The throw lands in the catch below before
    // droits is touched, so it is shown and false is returned.
    if (p->ParamByName(QStringLiteral("BSELECT")).AsInteger() == -10)
      throw EErreur(QStringLiteral("Table/vue '") + chNom + QStringLiteral("' inexistante."));
    droits.bInsert = p->ParamByName(QStringLiteral("BINSERT")).AsInteger() != 0;
    droits.bUpdate = p->ParamByName(QStringLiteral("BUPDATE")).AsInteger() != 0;
    droits.bDelete = p->ParamByName(QStringLiteral("BDELETE")).AsInteger() != 0;
    p->Unprepare();
    transaction.Valider();
    return true;
  } catch (const EErreur& e) {
    AfficheErreurDans(QStringLiteral("GestionLecture"), e.Message());
    return false;
  }
}

bool GestionLecture(const QString& chRelation, bool& bInsert, bool& bUpdate, bool& bDelete) {
  // droits starts from the caller's values, so on a false return the three flags keep what they
  // held.
  TDroitsRelation droits{bInsert, bUpdate, bDelete};
  const bool bLu = GestionLecture(chRelation, droits);
  bInsert = droits.bInsert;
  bUpdate = droits.bUpdate;
  bDelete = droits.bDelete;
  return bLu;
}

void SetFournisseurDroits(TFournisseurDroits fournisseur) {
  CacheDroits().fournisseur = std::move(fournisseur);
  CacheDroits().valeurs.clear();
}

int DroitsFiche(const QString& chFiche) {
  TCacheDroits& cache = CacheDroits();
  auto it = cache.valeurs.find(chFiche);
  if (it == cache.valeurs.end())
    it = cache.valeurs.insert(chFiche, cache.fournisseur ? cache.fournisseur(chFiche) : DroitsTous);
  // Masking with 0x3F keeps bits 1 to 32: DroitsTous (-1) gives 63, and 32 alone gives 36 once the
  // second modify grant adds 4.
  int iDroits = *it & 0x3F;
  if (iDroits & dfModificationBis) iDroits |= dfModification;
  return iDroits;
}

void OublieDroitsFiches() { CacheDroits().valeurs.clear(); }

// ---------------------------------------------------------------------------------------
// Clauses

qsizetype DebutClauseTri(const QString& chSql) {
  return Cherche(MasqueNiveauPrincipal(chSql), ReOrderBy()).debut;
}

QString AjouteFiltre(const QString& chSql, const QString& chFiltre, const QString& chConserve) {
  const QString masque = MasqueNiveauPrincipal(chSql);
  const TMotCle where = Cherche(masque, ReWhere());
  // When a WHERE exists, ORDER BY is searched only after it.
  const TMotCle ordre = Cherche(masque, ReOrderBy(), where.debut >= 0 ? where.fin : 0);
  const QString chOrdre = ordre.debut >= 0 ? chSql.mid(ordre.debut) : QString();
  if (where.debut >= 0) {
    const QString chCondition = Joint(chConserve, chFiltre);
    // With both parts empty the WHERE clause disappears: "SELECT * FROM T WHERE A=1 ORDER BY B"
    // becomes "SELECT * FROM T ORDER BY B".
    if (chCondition.isEmpty()) return chSql.left(where.debut) + chOrdre;
    // The old condition is replaced, not extended. With chFiltre "X=2" the result is "SELECT *
    // FROM T WHERE X=2 ORDER BY B", and A=1 survives only if it is passed in chConserve.
    return chSql.left(where.fin) + chCondition + (chOrdre.isEmpty() ? QString() : QStringLiteral(" ") + chOrdre);
  }
  if (chFiltre.isEmpty()) return chSql;
  if (ordre.debut >= 0)
    return chSql.left(ordre.debut) + QStringLiteral(" WHERE ") + chFiltre + QStringLiteral(" ") + chOrdre;
  return chSql + QStringLiteral(" WHERE ") + chFiltre;
}

QString ComposeRequete(const QString& chSql, const QString& chFiltre, const QString& chOrdre,
                       const QString& chConserve) {
  // The ORDER BY is cut off first, so AjouteFiltre finds none and chOrdre takes its place.
  const qsizetype iOrdre = DebutClauseTri(chSql);
  QString chResultat = AjouteFiltre(iOrdre >= 0 ? chSql.left(iOrdre) : chSql, chFiltre, chConserve);
  if (!chOrdre.isEmpty()) {
    // Only the first ten characters are searched, so the keyword counts only at the start, as in
    // FiltreColonneTri's output.
    if (chOrdre.left(10).contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
      chResultat += QStringLiteral(" ") + chOrdre;
    else
      chResultat += QStringLiteral(" ORDER BY ") + chOrdre;
  }
  return chResultat;
}

QString FiltreColonneTri(const TChamp* xChamp, bool bDescendant, const QString& chChampsMaitres) {
  if (!xChamp) return {};
  try {
    if (xChamp->Calculated()) {
      // "[bdd02]"
      MsgAttention(QStringLiteral("Ce champ ne peut pas servir de tri"));
      return {};
    }
    // The master fields come first, so rows sort within each master; the text is inserted as
    // given.
    const QString chPrefixe = chChampsMaitres.isEmpty() ? QString() : chChampsMaitres + QLatin1Char(',');
    return QStringLiteral("ORDER BY ") + chPrefixe + NomColonneSql(xChamp->FieldName()) +
           (bDescendant ? QStringLiteral(" DESC") : QString());
  } catch (const EErreur& e) {
    AfficheErreurDans(QStringLiteral("FiltreColonneTri"), e.Message());
    return {};
  }
}

TFiltre& TFiltre::Ajoute(const QString& chCondition) {
  // Each condition gets its own parentheses so that an OR inside it cannot bind across the " AND "
  // joins; blank conditions are dropped.
  if (!chCondition.trimmed().isEmpty()) FConditions << QLatin1Char('(') + chCondition + QLatin1Char(')');
  return *this;
}

TFiltre& TFiltre::AjouteValeur(const QString& chCondition, const QString& chParametre, const QVariant& valeur) {
  // Only the parameter name is checked, because FixeParametres later looks it up by name.
  ExigeIdentifiant(chParametre, QStringLiteral("paramètre"));
  FConditions << QLatin1Char('(') + chCondition + QLatin1Char(')');
  FValeurs.append({chParametre, valeur});
  return *this;
}

void TFiltre::FixeParametres(TJeuDonnees& jeu) const {
  // ParamByName finds parameters in the dataset's current text, so Texte() must already have been
  // put into it.
  for (const auto& [chNom, valeur] : FValeurs) jeu.ParamByName(chNom).SetValue(valeur);
}

// ---------------------------------------------------------------------------------------
// Duplication memory

void MemoriseChamps(const QList<TChamp*>& champs) {
  QVariantList& memoire = MemoireDuplication();
  // Clearing first makes each call replace the single slot rather than append to it.
  memoire.clear();
  for (const TChamp* champ : champs) memoire << champ->Value();
}

void RestaureChamps(const QList<TChamp*>& champs) {
  const QVariantList& memoire = MemoireDuplication();
  // A different count means different fields, so nothing is written and the user only hears a
  // beep.
  if (memoire.size() != champs.size()) {
    Bip();
    return;
  }
  for (qsizetype i = 0; i < champs.size(); ++i) champs[i]->SetValue(memoire[i]);
}
