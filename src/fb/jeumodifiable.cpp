/*
 * Writes the rows of an editable dataset back to the database through four SQL texts kept in FSql:
 * slot 0 refreshes a row, 1 inserts, 2 modifies and 3 deletes. Instruction prepares each slot's
 * statement when it is first needed and keeps it in FInstr until its text changes or the
 * connection closes. ValeursParametres binds a statement's input names to the row's new or old
 * buffer, or to the selection's parameters. InternalPost runs the insert or modify, then rereads
 * the row through slot 0 so the buffer takes the server's values.
 */
#include "fb/jeumodifiable.h"

#include "fb/instruction_p.h"

#include <cstring>

using namespace fbi;

TJeuModifiable::TJeuModifiable(QObject* parent) : TJeuDonnees(parent) {}
TJeuModifiable::~TJeuModifiable() = default;

bool TJeuModifiable::CanModify() const { return PeutAjouter() || PeutEditer() || PeutSupprimer(); }

void TJeuModifiable::FixerSql(int i, const QString& s) {
  // An unchanged text keeps the prepared statement; a different one drops it, so the next
  // Instruction call prepares the new text.
  if (s == FSql[i]) return;
  FSql[i] = s;
  FInstr[i].reset();
}

void TJeuModifiable::FermetureConnexion() {
  // The prepared statements belong to the connection being closed, so they are dropped before the
  // base class closes it.
  for (auto& i : FInstr) i.reset();
  TJeuDonnees::FermetureConnexion();
}

TInstruction& TJeuModifiable::Instruction(int i) {
  // Prepares again when the slot is empty or its statement is no longer ready, for example after
  // FixerSql or FermetureConnexion.
  if (!FInstr[i] || !FInstr[i]->Prete()) {
    VerifierConnexion();
    auto instr = std::make_unique<TInstruction>(Database());
    instr->Preparer(Transaction(), FSql[i]);
    FInstr[i] = std::move(instr);
  }
  return *FInstr[i];
}

std::vector<TParametre> TJeuModifiable::ValeursParametres(TInstruction& instr, const TLigne& nouv,
                                                          const TLigne& anc) {
  std::vector<TParametre> vals;
  for (const QString& nom : instr.NomsEntree()) {
    TParametre p(nom);
    // A name such as OLD_ID binds to column ID from anc, the values before the edit. If no column
    // ID exists, the whole name is looked up as a column in nouv.
    const bool bAncien = nom.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    const TLigne* source = &nouv;
    TChamp* f = bAncien ? FindField(nom.mid(4)) : nullptr;
    if (f) source = &anc;
    else f = FindField(nom);  // also a column whose own name begins with OLD_
    if (f) {
      p.FixerSortie(f->TypeValeur(), ValeurTampon(*source, f->Index()));
    } else if (TParametre* s = Params().FindParam(nom)) {
      p = *s;  // a parameter of the selection (master key, filter)
    } else {
      throw EErreur(QStringLiteral("%1 : le paramètre %2 ne correspond à aucun champ.").arg(Name(), nom));
    }
    vals.push_back(p);
  }
  return vals;
}

// The pointers point into v, so v must stay alive and unchanged while they are used; callers keep
// vals alive across Executer.
static std::vector<const TParametre*> Pointeurs(const std::vector<TParametre>& v) {
  std::vector<const TParametre*> r;
  for (const TParametre& p : v) r.push_back(&p);
  return r;
}

void TJeuModifiable::Relire(TLigne& cible) {
  // An empty refresh text means no refresh, and the row keeps what was posted.
  if (FSql[0].trimmed().isEmpty()) return;
  TInstruction& ins = Instruction(0);
  // Both the new and the old values come from the target row, so OLD_ names read the same buffer.
  const auto vals = ValeursParametres(ins, cible, cible);
  QByteArray sortie(qsizetype(ins.TailleSortie()), '\0');
  auto* buf = reinterpret_cast<unsigned char*>(sortie.data());
  ins.Executer(Transaction(), Pointeurs(vals), buf, "Refresh");
  const auto& cols = ins.Colonnes();
  // A refresh that finds nothing leaves the row as it was posted.
  bool trouve = false;
  // The null indicators are the only sign that a row came back: one column with its indicator at
  // zero is enough.
  for (const Colonne& c : cols)
    if (!*reinterpret_cast<short*>(buf + c.offsetNull)) trouve = true;
  if (!trouve) return;
  for (const Colonne& c : cols) {
    TChamp* f = FindField(c.chNom);
    if (!f) continue;
    QByteArray blob;
    // A blob column holds only an id in the buffer, so its content is read separately; a null blob
    // leaves blob empty.
    if (c.type == SQL_BLOB && !*reinterpret_cast<short*>(buf + c.offsetNull)) {
      ISC_QUAD id;
      std::memcpy(&id, buf + c.offset, sizeof id);
      blob = Appel("Refresh", [&] { return LireBlob(Database()->Attachement(), Transaction()->Handle(), id); },
                   ins.Sql());
    }
    EcrireTampon(cible, f->Index(), LireValeur(buf, c, ins.Codage(), &blob));
  }
}

void TJeuModifiable::InternalPost(bool bInsertion) {
  TInstruction& ins = Instruction(bInsertion ? 1 : 2);
  const auto vals = ValeursParametres(ins, Tampon(), Ancien());
  const qint64 n = ins.Executer(Transaction(), Pointeurs(vals), nullptr, bInsertion ? "Insert" : "Modify");
  // Zero rows on a modify means no row matches the old values any more. An insert is not checked
  // this way.
  if (n == 0 && !bInsertion)
    throw EErreur(QStringLiteral("L'enregistrement n'existe plus : il a été supprimé ou sa clé a changé sur un autre poste."));
  Relire(Tampon());
}

void TJeuModifiable::InternalDelete() {
  TInstruction& ins = Instruction(3);
  // Delete binds both plain and OLD_ names to Ancien, the row as it stood before.
  const auto vals = ValeursParametres(ins, Ancien(), Ancien());
  ins.Executer(Transaction(), Pointeurs(vals), nullptr, "Delete");
}

void TJeuModifiable::RefreshRecord() {
  // Does nothing without an active, non-empty dataset, or while a row is being edited.
  if (!Active() || IsEmpty() || EnEdition()) return;
  Relire(LigneCourante());
  Notifier(TEvenementJeu::deRecordChange);
}
