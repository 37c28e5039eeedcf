/*
 * Shows a dataset in a table view whose columns are chosen, titled, moved, sized and coloured by
 * the grid rather than by the data. TModeleGrille sits between the view and the TModeleJeu item
 * model. It maps each grid column, identified by its logical index, to a source column found by
 * field name, and forwards resets, row insertions and fetches. TEnteteGrille draws the sort arrow
 * and swallows the release that ends a double-click. TDBGridPlus keeps the view's current row and
 * the dataset's RecNo in step both ways, guarded by FSynchro; it sorts by rewriting the
 * statement's ORDER BY and reopening, and turns typed letters into a delayed Locate. Free
 * functions store each grid's column layout and sort in the settings and keep the process-wide
 * grid colours.
 */
#include "forms/dbgridplus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "base/erreur.h"
#include "base/nombre.h"
#include "base/messages.h"
#include "base/widgets/couleurs.h"
#include "data/outilsjeux.h"
#include "data/reglages.h"
#include "data/reglagesdecrits.h"
#include "fb/abandon.h"
#include "fb/attenteserveur.h"
#include "fb/champ.h"
#include "fb/jeumodifiable.h"
#include "fb/modelejeu.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "forms/dbgridplus_p.h"
#include "report/tableur.h"

// ---------------------------------------------------------------------------------------
// Process-wide settings

TReglagesGrilles& ReglagesGrilles() {
  // A function-local static: one instance for the whole process, built on the first call and
  // shared by every grid that takes the settings.
  static TReglagesGrilles r;
  return r;
}

void LitReglagesGrilles() {
  TReglagesGrilles& r = ReglagesGrilles();
  r.Couleur1 = ReglagesInit::GridCouleur1.Lit();
  r.Couleur2 = ReglagesInit::GridCouleur2.Lit();
  const int iFond = ReglagesInit::GridFond.Lit();
  // The setting left at its default means the window colour; any other stored value is used as the
  // background colour itself.
  r.Fond = iFond == ReglagesInit::GridFond.Defaut ? clWindow : iFond;
  r.Horizontale = ReglagesInit::GridHorizontale.Lit();
}

namespace {

// The statement sorted by chOrdre ("ORDER BY ..."): its own clause replaced, or one added.
QString RemplaceTri(const QString& chSql, const QString& chOrdre) {
  // A non-negative p is where the statement's own sort clause starts: everything from there is
  // dropped and chOrdre takes its place.
  const qsizetype p = DebutClauseTri(chSql);
  if (p >= 0) return chSql.left(p) + chOrdre;
  QString s = chSql;
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s + QLatin1Char('\n') + chOrdre;
}

}  // namespace

// Q_INIT_RESOURCE cannot be used inside a namespace, so it gets its own function at file scope.
static void InitialiserRessourcesGrille() { Q_INIT_RESOURCE(grille); }

namespace {

// The arrows are drawn with white as their transparent colour, over the title's face.
QPixmap Fleche(const char* chNom) {
  // The resources are registered before the SVG is looked up by its resource path.
  InitialiserRessourcesGrille();
  QSvgRenderer rendu(QStringLiteral(":/grille/%1.svg").arg(QLatin1String(chNom)));
  // A 15 x 15 canvas filled with white, so the pixels the SVG leaves unpainted are the colour the
  // mask is built from.
  QImage image(15, 15, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  rendu.render(&p);
  p.end();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
  return pixmap;
}

const QPixmap& FlecheTri(bool bCroissant) {
  // Both arrows are rendered once per process, on first use, and reused for every paint.
  static const QPixmap az = Fleche("TRIAZ"), za = Fleche("TRIZA");
  return bCroissant ? az : za;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Model

TModeleGrille::TModeleGrille(TDBGridPlus* xGrille, TModeleJeu* xSource)
    : QAbstractTableModel(xGrille), FGrille(xGrille), FSource(xSource) {
  // A source reset is split into AvantReinit and ApresReinit, so the grid model removes and
  // reinserts rows instead of resetting itself, and its columns stay as they are.
  connect(FSource, &QAbstractItemModel::modelAboutToBeReset, this, &TModeleGrille::AvantReinit);
  connect(FSource, &QAbstractItemModel::modelReset, this, &TModeleGrille::ApresReinit);
  connect(FSource, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this](const QModelIndex&, int debut, int fin) { beginInsertRows({}, debut, fin); });
  connect(FSource, &QAbstractItemModel::rowsInserted, this, [this] {
    // FLignes changes only between begin and end, so rowCount still gives the old count while the
    // insertion is announced.
    FLignes = FSource->rowCount();
    endInsertRows();
  });
  connect(FSource, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& hg, const QModelIndex& bd) {
    // Changed source rows are re-announced over every grid column, since grid columns do not match
    // source columns one to one; with no columns, the last index would be invalid.
    if (!FColonnes.empty()) emit dataChanged(index(hg.row(), 0), index(bd.row(), int(FColonnes.size()) - 1));
  });
}

// The new column becomes the last logical section, so its identifier equals the column count
// before the call.
void TModeleGrille::AjouterColonne(TColonne colonne) {
  const int n = int(FColonnes.size());
  beginInsertColumns({}, n, n);
  // The source column is looked up by field name; a negative iSource (unknown field) makes data()
  // return nothing for the column.
  colonne.iSource = FSource->ColonneChamp(colonne.chChamp);
  FColonnes.push_back(std::move(colonne));
  endInsertColumns();
}

void TModeleGrille::RelierSources() {
  // After a reset the source may order its columns differently, so each grid column finds its own
  // again by name.
  for (TColonne& c : FColonnes) c.iSource = FSource->ColonneChamp(c.chChamp);
}

void TModeleGrille::AvantReinit() {
  // FRetrait records whether beginRemoveRows was called, so that ApresReinit ends only what was
  // begun, and nothing is begun for an empty grid.
  FRetrait = FLignes > 0;
  if (FRetrait) beginRemoveRows({}, 0, FLignes - 1);
}

void TModeleGrille::ApresReinit() {
  // Example: 50 rows before, 20 after: rows 0 to 49 go, the columns are relinked, rows 0 to 19
  // come, and titles taken from the source are refreshed.
  if (FRetrait) {
    FLignes = 0;
    endRemoveRows();
    FRetrait = false;
  }
  RelierSources();
  const int n = FSource->rowCount();
  if (n > 0) {
    beginInsertRows({}, 0, n - 1);
    FLignes = n;
    endInsertRows();
  }
  TitresChanges();
}

void TModeleGrille::CouleursChangees() {
  // Only the background role: the colours come from the grid, not from the source, so no other
  // value has changed.
  if (FLignes > 0 && !FColonnes.empty())
    emit dataChanged(index(0, 0), index(FLignes - 1, int(FColonnes.size()) - 1), {Qt::BackgroundRole});
}

// A flat table: no index has children.
int TModeleGrille::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FLignes; }
int TModeleGrille::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FColonnes.size()); }

QVariant TModeleGrille::data(const QModelIndex& index, int role) const {
  // Sections past the column list, and invalid indexes, get no value in any role.
  if (!index.isValid() || index.column() >= int(FColonnes.size())) return {};
  const TColonne& c = FColonnes[size_t(index.column())];
  if (role == Qt::BackgroundRole) {
    // By row: record numbers 1, 3, 5... (rows 0, 2, 4...) take Couleur2.
    if (FGrille->FCouleurVerticale) return QBrush(VersQColor(c.couleur));
    return QBrush(VersQColor(index.row() % 2 == 0 ? FGrille->FCouleur2 : FGrille->FCouleur1));
  }
  // A column whose field the source lacks stays blank, though it still gets its background above.
  if (c.iSource < 0) return {};
  // Every other role, the grid's own value role included, goes to the source unchanged; only the
  // column is remapped.
  return FSource->data(FSource->index(index.row(), c.iSource), role);
}

QVariant TModeleGrille::headerData(int section, Qt::Orientation o, int role) const {
  // The rows' header is a narrow margin, too narrow for row numbers: it stays blank.
  if (o == Qt::Vertical) return role == Qt::DisplayRole ? QVariant() : QAbstractTableModel::headerData(section, o, role);
  // Sections outside the columns fall back to the base class.
  if (section < 0 || section >= int(FColonnes.size())) return QAbstractTableModel::headerData(section, o, role);
  if (role != Qt::DisplayRole) return {};
  const TColonne& c = FColonnes[size_t(section)];
  // The title comes, in this order, from the column's own title, from the source's header for its
  // field, or from the bare field name.
  if (!c.chTitre.isEmpty()) return c.chTitre;
  if (c.iSource >= 0) return FSource->headerData(c.iSource, Qt::Horizontal, role);
  return c.chChamp;
}

// Fetching is left to the source; the rows it adds come back through its rowsInserted signal.
bool TModeleGrille::canFetchMore(const QModelIndex& parent) const { return FSource->canFetchMore(parent); }
void TModeleGrille::fetchMore(const QModelIndex& parent) { FSource->fetchMore(parent); }

// ---------------------------------------------------------------------------------------
// Title row

TEnteteGrille::TEnteteGrille(TDBGridPlus* xGrille) : QHeaderView(Qt::Horizontal, xGrille), FGrille(xGrille) {
  setSectionsClickable(true);
  // Moving sections changes only their display order; logical indexes, which are the column
  // identifiers, stay.
  setSectionsMovable(true);
  setHighlightSections(false);
}

void TEnteteGrille::paintSection(QPainter* painter, const QRect& rect, int iLogique) const {
  painter->save();
  // The base painting runs between save and restore, so whatever state it leaves on the painter
  // cannot alter the arrow drawn after it.
  QHeaderView::paintSection(painter, rect, iLogique);
  painter->restore();
  // paintSection is given logical indexes and FTriLogique is one too, so the arrow follows its
  // column when columns move.
  if (iLogique != FGrille->FTriLogique) return;
  // 15 x 15 at the right end: from 16 pixels left of the right edge, 1 pixel below the top.
  const int x = rect.x() + rect.width() - 16;
  painter->drawPixmap(x, rect.y() + 1, FlecheTri(FGrille->FTriCroissant));
}

void TEnteteGrille::mousePressEvent(QMouseEvent* e) {
  // Each press clears the flag, so only the release that directly follows a double-click is
  // swallowed.
  FDoubleClic = false;
  QHeaderView::mousePressEvent(e);
}

void TEnteteGrille::mouseDoubleClickEvent(QMouseEvent* e) {
  // The first click sorted; the second one must not sort back.
  FDoubleClic = true;
  // The base class's double-click handling does not run either, so the header emits none of its
  // double-click signals.
  e->accept();
}

// A double-click arrives as press, release, double-click, release: the first release reaches the
// base class (sectionClicked, a sort), the second stops here.
void TEnteteGrille::mouseReleaseEvent(QMouseEvent* e) {
  if (FDoubleClic) {
    FDoubleClic = false;
    e->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------
// Grid

TDBGridPlus::TDBGridPlus(QWidget* xParent)
    : QTableView(xParent),
      FModeleJeu(new TModeleJeu(this)),
      FModele(new TModeleGrille(this, FModeleJeu)),
      FEntete(new TEnteteGrille(this)),
      FMinuterie(new QTimer(this)) {
  // The grid's own header replaces the default one, so it draws the arrow and filters
  // double-clicks.
  setHorizontalHeader(FEntete);
  setModel(FModele);
  // No cell editing: letters typed reach keyPressEvent and feed the type-ahead.
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setTabKeyNavigation(false);
  // Every row has the font's height plus 4 pixels, and users cannot resize rows.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(12);
  connect(FEntete, &QHeaderView::sectionClicked, this, &TDBGridPlus::ClicTitre);
  // The sort column is held by its identifier: it follows its column when columns move.
  connect(FEntete, &QHeaderView::sectionMoved, this, &TDBGridPlus::RecolorieColonnes);
  // A width the user gave with the mouse is his: the grid no longer fits that column.
  connect(FEntete, &QHeaderView::sectionResized, this, [this](int iLogique) {
    // Only sizes changed while the left button is down count as the user's; sizes the grid sets
    // itself, with FAjustement raised, are never recorded.
    if (!FAjustement && (QApplication::mouseButtons() & Qt::LeftButton)) FColonnesUtilisateur.insert(iLogique);
  });
  // Rows fetched further down may hold wider values.
  connect(FModele, &QAbstractItemModel::rowsInserted, this, [this] {
    // Not while the grid itself is moving its current row to follow the dataset.
    if (!FSynchro) AjusteColonnesAuto();
  });
  // Restarted at each key, so the search runs DelaiRechercheMs after the last key of a burst.
  FMinuterie->setSingleShot(true);
  FMinuterie->setInterval(DelaiRechercheMs);
  // The search may read on from the database: never inside a call that waits on the server.
  connect(FMinuterie, &QTimer::timeout, this, [this] { TAttenteServeur::Differer(this, [this] { Rechercher(); }); });
  FDepart.start();
  // The default clock counts milliseconds since the grid was built; SetHorloge replaces it.
  FHorloge = [this] { return FDepart.elapsed(); };
  // FTous starts true, so a new grid takes the process-wide colours and background.
  ReprendReglages();
}

TDBGridPlus::~TDBGridPlus() = default;

TSourceDonnees* TDBGridPlus::DataSource() const { return FSource; }

void TDBGridPlus::SetDataSource(TSourceDonnees* xSource) {
  // Every connection from the old source to this grid is dropped, the lambdas below included.
  if (FSource) disconnect(FSource, nullptr, this, nullptr);
  FSource = xSource;
  // The item model is told first (it connects before us): its rows are there when the
  // grid follows the dataset.
  FModeleJeu->SetSource(xSource);
  if (xSource) {
    connect(xSource, &TSourceDonnees::Scroll, this, &TDBGridPlus::SuivreJeu);
    connect(xSource, &TSourceDonnees::DataSetChange, this, &TDBGridPlus::JeuRouvert);
    // The pointer is cleared when the source dies, so DataSet() then returns nullptr.
    connect(xSource, &QObject::destroyed, this, [this] { FSource = nullptr; });
  }
  // Also run for a null source: the steps after it find no dataset and do nothing.
  JeuRouvert();
}

void TDBGridPlus::JeuRouvert() {
  // Adds columns only while the grid has none, so later reopenings keep the existing ones.
  ColonnesParDefaut();
  // The first page at once: a dataset opens with its first row only, and the view asks for
  // more only once it has laid that one out.
  if (FModele->canFetchMore({})) FModele->fetchMore({});
  SuivreJeu();
  AjusteColonnesAuto();
}

int TDBGridPlus::LargeurContenu(int iLogique) const {
  // The sort arrow and the title's margins.
  const int iMargeTitre = 28;
  // Example: a title 60 pixels wide needs 88, and the widest laid-out value decides if it is
  // wider.
  const int iTitre = FEntete->fontMetrics().horizontalAdvance(
                         FModele->headerData(iLogique, Qt::Horizontal).toString()) + iMargeTitre;
  return qMax(iTitre, sizeHintForColumn(iLogique));
}

void TDBGridPlus::AjusteColonnesAuto() {
  // Without rows only the titles could be measured, so nothing is sized yet.
  if (FModele->rowCount() == 0) return;
  // Raised so sectionResized does not take these changes for the user's.
  FAjustement = true;
  // The growth cap: with a viewport 800 pixels wide, 800; with one 200 wide, LargeurAutoMaxi.
  const int iMaxi = qMax(LargeurAutoMaxi, viewport()->width());
  for (int id = 0; id < NbColonnes(); ++id) {
    if (FEntete->isSectionHidden(id) || FColonnesUtilisateur.contains(id)) continue;
    const int iContenu = LargeurContenu(id);
    // Auto columns take their content width exactly, shrinking too, capped at 300; other columns
    // only ever grow.
    if (FColonnesAuto.contains(id)) FEntete->resizeSection(id, qMin(LargeurAutoMaxi, iContenu));
    else if (FEntete->sectionSize(id) < iContenu) FEntete->resizeSection(id, qMin(iMaxi, iContenu));
  }
  // Auto columns are fitted exactly once; from then on they only grow like the others.
  FColonnesAuto.clear();
  FAjustement = false;
}

void TDBGridPlus::showEvent(QShowEvent* e) {
  QTableView::showEvent(e);
  // The widths of the texts are those of the font the grid shows them in.
  AjusteColonnesAuto();
}

TJeuDonnees* TDBGridPlus::DataSet() const { return FSource ? FSource->DataSet() : nullptr; }

// ---- Columns

int TDBGridPlus::AjouteColonne(const QString& chChamp, const QString& chTitre, int iLargeur) {
  // The identifier is the logical index the column is about to get.
  const int id = NbColonnes();
  TModeleGrille::TColonne c;
  c.chChamp = chChamp;
  c.chTitre = chTitre;
  FModele->AjouterColonne(c);
  const bool bAuto = iLargeur <= 0;
  if (bAuto) {
    TChamp* f = Champ(PositionColonne(id));
    // A width estimated from the field's display width in characters: an average character of 7
    // pixels and a width of 20 give 148; an unknown field counts as 10 characters.
    iLargeur = fontMetrics().averageCharWidth() * (f ? f->DisplayWidth() : 10) + 8;
  }
  FEntete->resizeSection(id, iLargeur);
  // Marked auto so the first rows shown refit it to its real content.
  if (bAuto) FColonnesAuto.insert(id);
  // Recoloured so the new column takes its place in the alternation.
  RecolorieColonnes();
  return id;
}

void TDBGridPlus::ColonnesParDefaut() {
  TJeuDonnees* jeu = DataSet();
  // Columns come from the first open dataset only, one per visible field, in field order.
  if (NbColonnes() > 0 || !jeu || !jeu->Active()) return;
  for (int i = 0; i < jeu->FieldCount(); ++i)
    if (jeu->Fields(i).Visible()) AjouteColonne(jeu->Fields(i).FieldName());
}

int TDBGridPlus::NbColonnes() const { return int(FModele->Colonnes().size()); }
int TDBGridPlus::Logique(int iColonne) const {
  // A display position becomes the column's logical index, its identifier; -1 outside the columns.
  return iColonne >= 0 && iColonne < NbColonnes() ? FEntete->logicalIndex(iColonne) : -1;
}
int TDBGridPlus::IdColonne(int iColonne) const { return Logique(iColonne); }
int TDBGridPlus::PositionColonne(int iId) const {
  return iId >= 0 && iId < NbColonnes() ? FEntete->visualIndex(iId) : -1;
}

void TDBGridPlus::DeplaceColonne(int iDe, int iVers) {
  // Out-of-range positions and a move onto itself do nothing.
  if (iDe < 0 || iDe >= NbColonnes() || iVers < 0 || iVers >= NbColonnes() || iDe == iVers) return;
  FEntete->moveSection(iDe, iVers);
}

QString TDBGridPlus::ChampColonne(int iColonne) const {
  const int l = Logique(iColonne);
  return l < 0 ? QString() : FModele->Colonnes()[size_t(l)].chChamp;
}

TChamp* TDBGridPlus::Champ(int iColonne) const {
  TJeuDonnees* jeu = DataSet();
  const QString chNom = ChampColonne(iColonne);
  // nullptr while the dataset is closed or does not hold the column's field.
  return jeu && jeu->Active() && !chNom.isEmpty() ? jeu->FindField(chNom) : nullptr;
}

namespace {

TGenreColonne GenreChamp(const TChamp* f) {
  // No field: text; dates and date-times: Date; numeric fields: Nombre; anything else: text.
  if (!f) return TGenreColonne::Texte;
  switch (f->DataType()) {
    case TTypeChamp::ftDate:
    case TTypeChamp::ftDateTime: return TGenreColonne::Date;
    default: return f->EstNumerique() ? TGenreColonne::Nombre : TGenreColonne::Texte;
  }
}

// The cell's number or date as the grid shows it: a number read from its text (a field
// shown through a handler of its own, a cadence per hour stored per minute, shows another
// number than it holds), a date's day count; anything else (a field shown as "Oui" for 1)
// stays the text the user sees.
std::optional<double> ValeurCellule(TGenreColonne genre, const QVariant& v, const QString& chTexte) {
  if (chTexte.isEmpty()) return std::nullopt;
  switch (genre) {
    case TGenreColonne::Nombre: {
      double lu = 0;
      // The number is read from the shown text, so the cell holds what the user sees; an
      // unreadable text gives no number.
      if (!Nombre::LitReel(chTexte, lu)) return std::nullopt;
      return lu;
    }
    case TGenreColonne::Date: {
      // Dates are held as day counts; the writer keeps them as dates only where the text
      // shown is that date.
      bool bNombre = false;
      // A date takes the raw value's numeric form; a value that does not convert gives none.
      const double dt = v.toDouble(&bNombre);
      return bNombre ? std::optional<double>(dt) : std::nullopt;
    }
    case TGenreColonne::Texte: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

TTableau TDBGridPlus::Tableau(const QString& chNom) {
  TTableau tableau;
  tableau.Nom = chNom;
  TJeuDonnees* jeu = DataSet();
  if (!jeu || !jeu->Active()) return tableau;
  while (FModele->canFetchMore({})) FModele->fetchMore({});
  std::vector<int> logiques;
  // Hidden columns are skipped; logiques[i] and Colonnes[i] describe the same column, in display
  // order.
  for (int c = 0; c < NbColonnes(); ++c) {
    if (!ColonneVisible(c)) continue;
    logiques.push_back(Logique(c));
    tableau.Colonnes.push_back({TitreColonne(c), GenreChamp(Champ(c))});
  }
  const int lignes = FModele->rowCount();
  tableau.Lignes.reserve(size_t(lignes));
  for (int r = 0; r < lignes; ++r) {
    std::vector<TCelluleTableur> ligne;
    ligne.reserve(logiques.size());
    for (size_t i = 0; i < logiques.size(); ++i) {
      const QModelIndex index = FModele->index(r, logiques[i]);
      TCelluleTableur cellule;
      cellule.Texte = FModele->data(index, Qt::DisplayRole).toString();
      // The raw value is read through the value role, which the grid model passes on to the
      // source.
      cellule.Valeur = ValeurCellule(tableau.Colonnes[i].Genre, FModele->data(index, TModeleJeu::RoleValeur), cellule.Texte);
      ligne.push_back(std::move(cellule));
    }
    tableau.Lignes.push_back(std::move(ligne));
  }
  return tableau;
}

QString TDBGridPlus::TitreColonne(int iColonne) const {
  const int l = Logique(iColonne);
  return l < 0 ? QString() : FModele->headerData(l, Qt::Horizontal).toString();
}

void TDBGridPlus::SetTitreColonne(int iColonne, const QString& chTitre) {
  const int l = Logique(iColonne);
  if (l < 0) return;
  // The title lives in the model's column; TitresChanges is needed for the header to show it.
  FModele->Colonnes()[size_t(l)].chTitre = chTitre;
  FModele->TitresChanges();
}

bool TDBGridPlus::ColonneVisible(int iColonne) const {
  const int l = Logique(iColonne);
  return l >= 0 && !FEntete->isSectionHidden(l);
}

void TDBGridPlus::SetColonneVisible(int iColonne, bool b) {
  const int l = Logique(iColonne);
  // Nothing happens when the column is already in the state asked for.
  if (l < 0 || FEntete->isSectionHidden(l) == !b) return;
  FEntete->setSectionHidden(l, !b);
  RecolorieColonnes();
}

int TDBGridPlus::LargeurColonne(int iColonne) const {
  const int l = Logique(iColonne);
  if (l < 0) return 0;
  return FEntete->isSectionHidden(l) ? FEntete->sectionSize(l) : columnWidth(l);
}

void TDBGridPlus::SetLargeurColonne(int iColonne, int iLargeur) {
  const int l = Logique(iColonne);
  if (l < 0) return;
  // An explicit width ends auto-fitting for the column; FAjustement keeps it from counting as the
  // user's; negative widths become 0.
  FColonnesAuto.remove(l);
  FAjustement = true;
  FEntete->resizeSection(l, qMax(0, iLargeur));
  FAjustement = false;
}

TColor TDBGridPlus::CouleurColonne(int iColonne) const {
  const int l = Logique(iColonne);
  // clNone for a position outside the columns.
  return l < 0 ? clNone : FModele->Colonnes()[size_t(l)].couleur;
}

// ---- Colours

void TDBGridPlus::SetCouleur1(TColor c) {
  // While Tous is set, the process-wide settings rule the colours and direct setters are ignored.
  if (FTous) return;
  FCouleur1 = c;
  RecolorieColonnes();
}

void TDBGridPlus::SetCouleur2(TColor c) {
  if (FTous) return;
  FCouleur2 = c;
  RecolorieColonnes();
}

void TDBGridPlus::SetCouleurVerticale(bool b) {
  if (FTous) return;
  FCouleurVerticale = b;
  // Colouring by row makes the selection keep its active colours.
  if (!b) ToujoursMontrerSelection(true);
  RecolorieColonnes();
}

void TDBGridPlus::SetTous(bool b) {
  FTous = b;
  // Setting Tous reloads the settings at once; clearing it keeps the colours already in use.
  if (b) ReprendReglages();
}

void TDBGridPlus::ReprendReglages() {
  const TReglagesGrilles& r = ReglagesGrilles();
  FCouleur1 = r.Couleur1;
  FCouleur2 = r.Couleur2;
  FCouleurVerticale = r.Horizontale;
  QPalette pal = palette();
  pal.setColor(QPalette::Base, VersQColor(r.Fond));
  setPalette(pal);
  if (!FCouleurVerticale) ToujoursMontrerSelection(true);
  RecolorieColonnes();
}

void TDBGridPlus::ToujoursMontrerSelection(bool b) {
  // False does nothing: the palette is not put back.
  if (!b) return;
  // The selection keeps its active colours when the grid loses the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

void TDBGridPlus::RecolorieColonnes() {
  // k counts only visible columns: shown A, hidden B, shown C take Couleur1, nothing, Couleur2.
  int k = 0;
  for (int v = 0; v < NbColonnes(); ++v) {
    const int l = FEntete->logicalIndex(v);
    if (FEntete->isSectionHidden(l)) continue;
    TColor& c = FModele->Colonnes()[size_t(l)].couleur;
    const TColor voulue = k++ % 2 == 0 ? FCouleur1 : FCouleur2;
    if (c != voulue) c = voulue;
  }
  // data() reads the colours at paint time, so a repaint is enough and no dataChanged is sent.
  viewport()->update();
}

// ---- Sort

int TDBGridPlus::ColonneTri() const { return FTriLogique < 0 ? AucuneColonne : FEntete->visualIndex(FTriLogique); }

void TDBGridPlus::TrieColonne(int iColonne, bool bCroissant) {
  // The direction is stored before the range check, so an out-of-range column still sets the
  // direction used by the next sort.
  const bool bChange = bCroissant != FTriCroissant;
  FTriCroissant = bCroissant;
  if (iColonne < 0 || iColonne >= NbColonnes()) return;
  if (iColonne == ColonneTri()) {
    // Same column, other direction: the rows must follow the arrow.
    if (bChange) {
      FEntete->viewport()->update();
      if (OnTitleClick) OnTitleClick(this, iColonne);
      else if (!AppliqueTri()) FTriCroissant = !bCroissant;
    }
    return;
  }
  // FTriGarde makes ClicTitre keep the direction set here instead of starting ascending.
  FTriGarde = true;
  ClicTitre(Logique(iColonne));
}

void TDBGridPlus::ClicTitre(int iLogique) {
  // The flag is consumed at once, so user clicks always arrive with it false.
  const bool bGarde = FTriGarde;
  FTriGarde = false;
  if (iLogique < 0 || iLogique >= NbColonnes()) return;
  const int iAncienTri = FTriLogique;
  const bool bAncienSens = FTriCroissant;
  // A second click on the sort column flips the direction; a new column starts ascending unless
  // the direction is kept.
  if (!bGarde && iLogique == FTriLogique) {
    FTriCroissant = !FTriCroissant;
  } else {
    TJeuDonnees* jeu = DataSet();
    const QString& chChamp = FModele->Colonnes()[size_t(iLogique)].chChamp;
    TChamp* f = jeu && jeu->Active() ? jeu->FindField(chChamp) : nullptr;
    // Refused: an empty field name, or an open dataset without the field; a closed dataset is
    // accepted on the name alone.
    if (chChamp.isEmpty() || (jeu && jeu->Active() && !f)) {
      MsgAttention(QStringLiteral("Erreur : champ non affecté (=nil)"));
      return;
    }
    // Calculated and lookup fields are refused as sort keys.
    if (f && (f->Calculated() || f->Lookup())) {
      MsgAttention(QStringLiteral("Ce champ ne peut pas servir de tri (champ calculé)"));
      return;
    }
    if (!bGarde) FTriCroissant = true;
    FTriLogique = iLogique;
  }
  FEntete->viewport()->update();
  // With OnTitleClick set, the grid only moves the arrow and the screen sorts the rows.
  if (OnTitleClick) {
    OnTitleClick(this, ColonneTri());
    return;
  }
  if (!AppliqueTri()) {
    // The rows keep their old order: so does the arrow.
    FTriLogique = iAncienTri;
    FTriCroissant = bAncienSens;
    FEntete->viewport()->update();
  }
}

bool TDBGridPlus::AppliqueTri() {
  TJeuDonnees* jeu = DataSet();
  // No dataset or no sort column: nothing to do, which counts as success.
  if (!jeu || FTriLogique < 0) return true;
  if (jeu->EnEdition()) {
    // Reopening would lose the row being typed.
    Bip();
    return false;
  }
  const QString chChamp = FModele->Colonnes()[size_t(FTriLogique)].chChamp;
  // A closed dataset has no fields yet: the column's field name stands for its field.
  std::optional<TChamp> nomSeul;
  const TChamp* f = jeu->Active() ? jeu->FindField(chChamp) : nullptr;
  if (!f) f = &nomSeul.emplace(jeu, -1, chChamp, TTypeChamp::ftUnknown, 0, false);
  // The second argument asks for descending order; an empty clause means the field cannot be
  // sorted on.
  const QString chOrdre = FiltreColonneTri(f, !FTriCroissant, QString());
  if (chOrdre.isEmpty()) return false;
  return TriSurRequete(jeu, chOrdre);
}

bool TDBGridPlus::TriSurRequete(TJeuDonnees* jeu, const QString& chOrdre) {
  auto* requete = qobject_cast<TRequete*>(jeu);
  auto* modifiable = qobject_cast<TJeuModifiable*>(jeu);
  // Only these two dataset kinds have a statement the grid can rewrite.
  if (!requete && !modifiable) return false;
  auto texte = [&] { return requete ? requete->SQL() : modifiable->SelectSQL(); };
  auto fixer = [&](const QString& s) {
    // A new text closes the dataset; parameters keep their values by name.
    if (requete) requete->SetSQL(s);
    else modifiable->SetSelectSQL(s);
  };
  // A dataset that was closed is left closed; it gets only the new text.
  const bool bOuvert = jeu->Active();
  const QString chAvant = texte();
  // Success returns true; an abandon is silent, an error is shown, and both fall through to
  // restoring the old statement.
  try {
    fixer(RemplaceTri(chAvant, chOrdre));
    if (bOuvert) jeu->Open();
    return true;
  } catch (const EAbandon&) {
  } catch (const EErreur& e) {
    MsgErreur(QStringLiteral("Erreur dans le tri.") + QStringLiteral("\n") + e.Message());
  }
  try {
    fixer(chAvant);
    // The old text goes back, and the dataset is reopened only if it was open and is now closed.
    if (bOuvert && !jeu->Active()) jeu->Open();
  } catch (const EAbandon&) {
  } catch (const EErreur&) {
    MsgErreur(QStringLiteral("Impossible de réouvrir la table"));
  }
  return false;
}

// ---- Current row

void TDBGridPlus::SuivreJeu() {
  TJeuDonnees* jeu = DataSet();
  // RecNo counts from 1: record 5 is row 4; a record beyond the rows fetched so far is not
  // followed.
  if (FSynchro || !jeu || !jeu->Active() || jeu->RecNo() < 1) return;
  const int r = jeu->RecNo() - 1;
  if (r >= FModele->rowCount()) return;
  // The current column is kept; with no current cell, the first displayed column is used.
  int c = currentIndex().isValid() ? currentIndex().column() : Logique(0);
  if (c < 0) return;
  // Raised so currentChanged does not send this move back to the dataset.
  FSynchro = true;
  setCurrentIndex(FModele->index(r, c));
  scrollTo(FModele->index(r, c));
  FSynchro = false;
}

void TDBGridPlus::currentChanged(const QModelIndex& courant, const QModelIndex& precedent) {
  QTableView::currentChanged(courant, precedent);
  TJeuDonnees* jeu = DataSet();
  // Skipped when the dataset already stands on that record, and while the grid follows the
  // dataset.
  if (FSynchro || !courant.isValid() || !jeu || !jeu->Active() || courant.row() == jeu->RecNo() - 1) return;
  FSynchro = true;
  try {
    jeu->SetRecNo(courant.row() + 1);
  } catch (const EAbandon&) {
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
  }
  FSynchro = false;
  // A move refused (a post that failed): the grid goes back to the dataset's row.
  if (jeu->RecNo() - 1 != courant.row()) QTimer::singleShot(0, this, &TDBGridPlus::SuivreJeu);
}

// ---- Keyboard and wheel

void TDBGridPlus::keyPressEvent(QKeyEvent* e) {
  // The base class handles navigation keys first; only then is the key looked at as type-ahead.
  QTableView::keyPressEvent(e);
  if (e->key() == Qt::Key_Escape) {
    FTexteRecherche.clear();
    FMinuterie->stop();
    return;
  }
  const QString t = e->text();
  // Keys with Ctrl or Alt are shortcuts and never type.
  if (t.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
  const QChar c = t.at(0);
  const bool bEffacement = e->key() == Qt::Key_Backspace;
  if (!bEffacement && !c.isPrint()) return;
  const qint64 maintenant = FHorloge();
  // Example: "d" then "u" within 3 seconds give "du"; a key after a longer pause starts anew, and
  // Backspace after a pause empties the text. The initial FDerniereTouche makes the first key
  // start anew.
  if (maintenant - FDerniereTouche > PauseNouveauMotMs) FTexteRecherche = bEffacement ? QString() : QString(c);
  else if (bEffacement) FTexteRecherche.chop(1);
  else FTexteRecherche += c;
  FDerniereTouche = maintenant;
  FMinuterie->stop();
  // Only a non-empty text starts the timer; Backspace down to nothing cancels the pending search.
  if (!FTexteRecherche.isEmpty()) FMinuterie->start();
  e->accept();
}

void TDBGridPlus::Rechercher() {
  if (OnRecherche) OnRecherche(this, true, false);
  bool bTrouve = false;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  try {
    TJeuDonnees* jeu = DataSet();
    // The current cell's logical column is turned into a display position, since Champ takes one;
    // with no current cell, the first displayed column is searched.
    const int c = currentIndex().isValid() ? FEntete->visualIndex(currentIndex().column()) : 0;
    TChamp* f = Champ(c);
    if (jeu && f) {
      TOptionsLocate options;
      options.bSansCasse = true;
      options.bDebutSeulement = true;
      // A case-insensitive match on the start of the field's value.
      bTrouve = jeu->Locate(f->FieldName(), FTexteRecherche, options);
    }
    if (bTrouve) SuivreJeu();
    else Bip();
  } catch (...) {
    Bip();
  }
  QApplication::restoreOverrideCursor();
  if (OnRecherche) OnRecherche(this, false, bTrouve);
  // Each search uses its text once; the next key starts a new one.
  FTexteRecherche.clear();
}

void TDBGridPlus::wheelEvent(QWheelEvent* e) {
  TJeuDonnees* jeu = DataSet();
  const int dy = e->angleDelta().y();
  if (!jeu || !jeu->Active() || dy == 0) {
    QTableView::wheelEvent(e);
    return;
  }
  try {
    // One record per wheel event, whatever its size: down moves to the next record, up to the
    // previous.
    if (dy < 0) jeu->Next();
    else jeu->Prior();
  } catch (const EAbandon&) {
  } catch (const EErreur& x) {
    MsgErreur(x.Message());
  }
  e->accept();
}

// ---------------------------------------------------------------------------------------
// Layout in the settings

namespace {

// A default that no saved value takes, so a missing key is told apart from a saved 0, which means
// no sort.
constexpr int TriAbsent = -1000;
constexpr int LongueurEntree = 8;
constexpr int LongueurColMax = 251;  // 31 columns

QString SectionFiche(const QWidget* xFiche) {
  QString s = xFiche ? xFiche->objectName() : QString();
  // "FormListe" gives the section "Liste".
  if (s.startsWith(QLatin1String("Form"))) s.remove(0, 4);
  return s;
}

struct TEntreeColonne {
  bool bVisible = true;
  int iId = -1;
  int iLargeur = -1;
};

// "V01=120;": an entry that does not follow the format has identifier -1.
TEntreeColonne LireEntree(QStringView e) {
  TEntreeColonne r;
  // Example: "I03=000;" is hidden column 3 with width 0; both numbers must parse, so "V0x=120;"
  // gives identifier -1.
  if (e.size() != LongueurEntree || (e[0] != QLatin1Char('V') && e[0] != QLatin1Char('I')) ||
      e[3] != QLatin1Char('=') || e[7] != QLatin1Char(';'))
    return r;
  bool okId = false, okL = false;
  const int id = e.mid(1, 2).toInt(&okId);
  const int l = e.mid(4, 3).toInt(&okL);
  if (!okId || !okL) return r;
  r.bVisible = e[0] == QLatin1Char('V');
  r.iId = id;
  r.iLargeur = l;
  return r;
}

}  // namespace

void ChargeColonnes(const QWidget* xFiche, TDBGridPlus* xGrille) {
  const QString section = SectionFiche(xFiche);
  const QString nom = QStringLiteral("Grid") + xGrille->objectName();
  const int nb = LitEntier(section, nom + QStringLiteral("Nb"), 0);
  // The system locale's currency symbol, or "€" when it has none.
  const QString monnaie = QLocale::system().currencySymbol().isEmpty() ? QStringLiteral("€") : QLocale::system().currencySymbol();
  for (int i = 0; i < xGrille->NbColonnes(); ++i) {
    QString titre = xGrille->TitreColonne(i);
    // Example: a title "MONTANT" on field MONTANT becomes "montant".
    if (titre == xGrille->ChampColonne(i)) titre = titre.toLower();
    const qsizetype p = titre.indexOf(QLatin1String("(E)"));
    // Example: "Total (E)" becomes "Total (€)" with the euro as the currency.
    if (p >= 0) titre.replace(p, 3, QLatin1Char('(') + monnaie + QLatin1Char(')'));
    if (titre != xGrille->TitreColonne(i)) xGrille->SetTitreColonne(i, titre);
  }
  // A saved layout is applied only to a grid with exactly that many columns.
  if (nb > 0 && nb == xGrille->NbColonnes()) {
    const QString col = LitTexte(section, nom + QStringLiteral("Col"), QString());
    for (int i = 0; i < nb; ++i) {
      // Entry i is the eight characters at i * 8; a string cut short gives a short slice, which
      // reads as damaged.
      const TEntreeColonne e = LireEntree(QStringView(col).mid(qsizetype(i) * LongueurEntree, LongueurEntree));
      // A damaged entry ends the layout: what follows cannot be trusted either.
      if (e.iId < 0) break;
      // Unknown identifiers and negative widths skip their entry only.
      if (e.iId >= xGrille->NbColonnes() || e.iLargeur < 0) continue;
      const int de = xGrille->PositionColonne(e.iId);
      // The saved column is brought to position i; positions before i are already settled, so
      // later moves leave them alone.
      if (de != i) xGrille->DeplaceColonne(de, i);
      xGrille->SetColonneVisible(i, e.bVisible);
      xGrille->SetLargeurColonne(i, e.bVisible ? e.iLargeur : 0);
    }
  }
  // The default is the current sort column, ascending; with no sort column, the first column.
  const int defaut = xGrille->ColonneTri() < 0 ? 1 : xGrille->ColonneTri() + 1;
  int tri = LitEntier(section, nom + QStringLiteral("Tri"), TriAbsent);
  if (tri == TriAbsent) tri = defaut;
  // Example: 3 sorts the third column ascending, -2 the second descending, 0 sorts nothing.
  if (tri > 0) xGrille->TrieColonne(tri - 1, true);
  else if (tri < 0) xGrille->TrieColonne(-tri - 1, false);
  xGrille->RecolorieColonnes();
}

void SauveColonnes(const QWidget* xFiche, const TDBGridPlus* xGrille) {
  const QString section = SectionFiche(xFiche);
  const QString nom = QStringLiteral("Grid") + xGrille->objectName();
  QString col;
  for (int i = 0; i < xGrille->NbColonnes(); ++i) {
    const bool bVisible = xGrille->ColonneVisible(i);
    // Example: visible column 4, 120 wide, gives "V04=120;"; identifiers are kept to two digits
    // and widths to 0 through 999.
    col += QStringLiteral("%1%2=%3;")
               .arg(bVisible ? QLatin1Char('V') : QLatin1Char('I'))
               .arg(xGrille->IdColonne(i) % 100, 2, 10, QLatin1Char('0'))
               .arg(qBound(0, bVisible ? xGrille->LargeurColonne(i) : 0, 999), 3, 10, QLatin1Char('0'));
  }
  EcritEntier(section, nom + QStringLiteral("Nb"), xGrille->NbColonnes());
  // Cut to LongueurColMax characters; entries past the cut are lost.
  EcritTexte(section, nom + QStringLiteral("Col"), col.left(LongueurColMax));
  const int c = xGrille->ColonneTri();
  // With no sort column 0 is saved, so loading finds a value and does not fall back to the default
  // sort.
  EcritEntier(section, nom + QStringLiteral("Tri"), c < 0 ? 0 : xGrille->TriCroissant() ? c + 1 : -(c + 1));
}
