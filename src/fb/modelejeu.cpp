/*
 * Exposes the visible fields of a data source's dataset as a Qt table model. SetSource connects
 * the source's signals. A dataset, state or data change then either resets the model or reports
 * the changed cells of the current row. The row count follows the dataset's RecordCount and grows
 * in batches through fetchMore, and Lues announces the newly fetched rows. A full reset runs
 * whenever the model's row count and RecordCount disagree.
 */
#include "fb/modelejeu.h"

#include "base/erreur.h"
#include "base/messages.h"
#include "fb/abandon.h"
#include "fb/attenteserveur.h"
#include "fb/sourcedonnees.h"

TModeleJeu::TModeleJeu(QObject* parent) : QAbstractTableModel(parent) {}

void TModeleJeu::SetSource(TSourceDonnees* s) {
  // Connections to the previous source are cut first, so its signals no longer reach this model.
  for (const auto& c : FLiens) disconnect(c);
  FLiens.clear();
  FSource = s;
  if (s) {
    FLiens << connect(s, &TSourceDonnees::DataSetChange, this, &TModeleJeu::Reinitialiser);
    FLiens << connect(s, &TSourceDonnees::StateChange, this, &TModeleJeu::LigneChangee);
    FLiens << connect(s, &TSourceDonnees::DataChange, this, &TModeleJeu::ChampChange);
    FLiens << connect(s, &TSourceDonnees::destroyed, this, &TModeleJeu::Reinitialiser);
  }
  Reinitialiser();
}

TJeuDonnees* TModeleJeu::DataSet() const { return FSource ? FSource->DataSet() : nullptr; }

void TModeleJeu::Reinitialiser() {
  // FEnReinit tells fetchMore that a reset is being announced, and rows cannot be inserted during
  // a reset.
  FEnReinit = true;
  beginResetModel();
  // Disconnected from the old dataset before FJeu is replaced, so that dataset's fetches no longer
  // grow this model.
  if (FJeu) disconnect(FJeu, &TJeuDonnees::LignesLues, this, &TModeleJeu::Lues);
  FJeu = DataSet();
  FColonnes.clear();
  FLignes = 0;
  // An inactive dataset or a disabled source leaves the model with no rows and no columns.
  if (FJeu && FJeu->Active() && FSource->Enabled()) {
    for (int i = 0; i < FJeu->FieldCount(); ++i)
      if (FJeu->Fields(i).Visible()) FColonnes.push_back(i);
    FLignes = FJeu->RecordCount();
    // UniqueConnection keeps repeated resets on the same dataset from connecting twice.
    connect(FJeu, &TJeuDonnees::LignesLues, this, &TModeleJeu::Lues, Qt::UniqueConnection);
  }
  endResetModel();
  FEnReinit = false;
}

void TModeleJeu::Lues(int iPremiere, int iDerniere) {
  // Only growth is announced, and the range comes from FLignes and RecordCount, not from the
  // arguments. With 50 rows counted and 75 in the dataset, rows 50 to 74 are inserted.
  if (!FJeu || FJeu->RecordCount() <= FLignes) return;
  // Rows fetched by the dataset itself (navigation, locate): announce them.
  const int debut = FLignes;
  const int fin = FJeu->RecordCount() - 1;
  (void)iPremiere;
  (void)iDerniere;
  beginInsertRows({}, debut, fin);
  FLignes = fin + 1;
  endInsertRows();
}

void TModeleJeu::LigneChangee() {
  // A change in the number of rows cannot be reported as changed cells, so the model resets.
  if (!FJeu || FLignes != FJeu->RecordCount()) {
    Reinitialiser();
    return;
  }
  // RecNo counts from 1 and model rows count from 0.
  const int r = FJeu->RecNo() - 1;
  if (r >= 0 && !FColonnes.empty()) emit dataChanged(index(r, 0), index(r, int(FColonnes.size()) - 1));
}

void TModeleJeu::ChampChange(TChamp* f) {
  if (!FJeu || FLignes != FJeu->RecordCount()) {
    Reinitialiser();
    return;
  }
  const int r = FJeu->RecNo() - 1;
  if (r < 0 || FColonnes.empty()) return;
  // With no field given, the whole current row is reported as changed.
  if (!f) {
    emit dataChanged(index(r, 0), index(r, int(FColonnes.size()) - 1));
    return;
  }
  const int c = ColonneChamp(f->FieldName());
  if (c >= 0) emit dataChanged(index(r, c), index(r, c));
}

TChamp* TModeleJeu::ChampColonne(int iColonne) const {
  if (!FJeu || iColonne < 0 || iColonne >= int(FColonnes.size())) return nullptr;
  return &FJeu->Fields(FColonnes[iColonne]);
}

int TModeleJeu::ColonneChamp(const QString& chNom) const {
  for (size_t c = 0; c < FColonnes.size(); ++c)
    if (FJeu && FJeu->Fields(FColonnes[c]).FieldName().compare(chNom, Qt::CaseInsensitive) == 0) return int(c);
  return -1;
}

int TModeleJeu::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FLignes; }
int TModeleJeu::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FColonnes.size()); }

QVariant TModeleJeu::data(const QModelIndex& index, int role) const {
  TChamp* f = ChampColonne(index.column());
  if (!f || index.row() >= FLignes) return {};
  const QVariant v = FJeu->ValeurLigne(index.row(), f->Index());
  switch (role) {
    case Qt::DisplayRole: return f->TexteLigne(index.row(), true);
    case Qt::EditRole: return f->TexteLigne(index.row(), false);
    case RoleValeur: return v;
    case Qt::TextAlignmentRole:
      return f->EstNumerique() ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

QVariant TModeleJeu::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical) return section + 1;
  TChamp* f = ChampColonne(section);
  return f ? QVariant(f->DisplayLabel()) : QVariant();
}

Qt::ItemFlags TModeleJeu::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(index);
  TChamp* f = ChampColonne(index.column());
  // A cell is editable only when the dataset allows some change and the field is not read-only.
  if (f && FJeu->CanModify() && !f->ReadOnly()) fl |= Qt::ItemIsEditable;
  return fl;
}

bool TModeleJeu::setData(const QModelIndex& index, const QVariant& value, int role) {
  TChamp* f = ChampColonne(index.column());
  if (!f || role != Qt::EditRole || !FSource) return false;
  // Called when a view hands over what the user typed in a cell: a refusal or an error
  // ends here, the cell keeps the field's value.
  try {
    // The dataset moves to the edited row before Edit, because the field writes go to the current
    // record.
    if (FJeu->RecNo() != index.row() + 1) FJeu->SetRecNo(index.row() + 1);
    if (!FSource->Edit()) return false;
    // Text goes through SetAsString so the field parses it; other values are set directly.
    if (value.typeId() == QMetaType::QString) f->SetAsString(value.toString());
    else f->SetValue(value);
  } catch (const EAbandon&) {
    return false;
  } catch (const EErreur& e) {
    // An abandon ends quietly, while any other error is shown to the user.
    MsgErreur(e.Message());
    return false;
  }
  return true;
}

bool TModeleJeu::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && FJeu && FJeu->Active() && !FJeu->ToutLu();
}

void TModeleJeu::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  if (FEnReinit) {
    // Asked by a view while the reset is being announced: rows cannot be inserted now.
    QMetaObject::invokeMethod(this, [this] { fetchMore({}); }, Qt::QueuedConnection);
    return;
  }
  if (TAttenteServeur::EnCours()) {
    // Asked by a view painted while another call waits on the server: read once it is over.
    TAttenteServeur::Differer(this, [this] { fetchMore({}); });
    return;
  }
  // Asks the dataset for TailleLot more rows; the model grows only when LignesLues reaches Lues.
  FJeu->FetchMore(TailleLot);  // announced through LignesLues
}
