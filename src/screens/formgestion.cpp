#include "screens/formgestion.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/messages.h"
#include "controls/dateheure.h"
#include "controls/pagectrlplus.h"
#include "data/dm5.h"
#include "data/outilsjeux.h"
#include "fb/champ.h"
#include "fb/erreurbase.h"
#include "fb/jeumodifiable.h"
#include "fb/procedurestockee.h"
#include "fb/requete.h"
#include "fb/sourcedonnees.h"
#include "fb/transaction.h"
#include "fb/widgets/dblookupcombobox.h"
#include "fb/widgets/lienchamp.h"
#include "forms/cadreboutons.h"
#include "forms/dbgridplus.h"
#include "forms/fenetres.h"
#include "forms/outilsgestion.h"
#include "base/trace.h"
#include "controls/formpreparationrapport.h"
#include "report/quickrep.h"
#include "report/tableur.h"

#include <QAbstractItemModel>
#include <cmath>
#include <QHeaderView>
#include <QPainter>

TLiensEcrans& LiensEcrans() {
  static TLiensEcrans liens;
  return liens;
}

void RafraichirPlanningCalendrier() {
  const TLiensEcrans& liens = LiensEcrans();
  if (!liens.EstPlanningVisible()) return;
  if (liens.PlanningModifie && liens.PlanningModifie())
    MsgAttention(QStringLiteral("Fermez et ré-ouvrez le planning pour prendre en compte le nouveau calendrier."));
  else if (liens.RechargerPlanning)
    liens.RechargerPlanning();
}

namespace {

// The list as the grid shows it, on as many pages as it takes: the visible columns in their
// order, with their titles and the grid's widths shared out over the sheet, the rows in the
// grid's order and with its texts (the grid's sort and the dataset's filter, formats and
// display handlers included). The rows are read when the report is made, so that a change
// arriving during the run does not mix two states of the list.
class TRapportListe : public TQuickRep {
 public:
  static constexpr int Marge = 100;         // tenths of a millimetre
  static constexpr int HauteurLigne = 45;
  static constexpr int HauteurTitre = 90;

  TRapportListe(TDBGridPlus* xGrille, const QString& chTitre) {
    ReportTitle = chTitre;
    Page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    Font = QFont(QStringLiteral("Sans Serif"), 8);
    QAbstractItemModel* m = xGrille->model();
    while (m->canFetchMore({})) m->fetchMore({});
    const QHeaderView* titres = xGrille->horizontalHeader();
    for (int i = 0; i < xGrille->NbColonnes(); ++i) {
      if (!xGrille->ColonneVisible(i)) continue;
      FTitres << xGrille->TitreColonne(i);
      FLargeurs << qMax(1, xGrille->LargeurColonne(i));
      FLogiques << titres->logicalIndex(i);
    }
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList ligne;
      for (int c : std::as_const(FLogiques)) ligne << m->index(r, c).data(Qt::DisplayRole).toString();
      FLignes << ligne;
    }
    DetailBand1.AfterPrint = [this](TQRBandeDetail*, bool) { DessinePage(); };
    OnNeedData = [this](TQuickRep*, bool& bEncore) { bEncore = FProchaine < FLignes.size(); };
  }

 private:
  void DessinePage() {
    QPainter& p = *Canvas();
    const int largeur = LargeurPapier() - 2 * Marge;
    int total = 0;
    for (int l : std::as_const(FLargeurs)) total += l;
    QList<int> x{Marge};
    for (int l : std::as_const(FLargeurs)) x << x.last() + int(qint64(l) * largeur / qMax(1, total));
    int y = Marge;
    QFont gras = Font;
    gras.setBold(true);
    p.setFont(gras);
    p.drawText(QRect(XPos(Marge), YPos(y), XPos(largeur), YPos(HauteurTitre)), Qt::AlignLeft | Qt::AlignVCenter, ReportTitle);
    y += HauteurTitre;
    auto ligne = [&](const QStringList& textes) {
      for (int c = 0; c < textes.size(); ++c)
        p.drawText(QRect(XPos(x[c] + 10), YPos(y), XPos(x[c + 1] - x[c] - 20), YPos(HauteurLigne)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, textes[c]);
      y += HauteurLigne;
    };
    ligne(FTitres);
    p.drawLine(XPos(Marge), YPos(y), XPos(Marge + largeur), YPos(y));
    p.setFont(Font);
    const int bas = HauteurPapier() - Marge;
    // At least one row per page, whatever the sheet.
    do {
      if (FProchaine < FLignes.size()) ligne(FLignes[FProchaine++]);
    } while (FProchaine < FLignes.size() && y + HauteurLigne <= bas);
  }

  QStringList FTitres;
  QList<int> FLargeurs, FLogiques;
  QList<QStringList> FLignes;
  qsizetype FProchaine = 0;
};

}  // namespace

TFormGestion::TFormGestion(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  SetLibereALaFermeture(true);

  IBTrans = new TTransaction(this);
  IBTrans->setObjectName(QStringLiteral("IBTrans"));
  IBTrans->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version")});
  Jeu = new TJeuModifiable(this);
  if (dm5) {
    IBTrans->SetDefaultDatabase(dm5->DBOrdo);
    Jeu->SetDatabase(dm5->DBOrdo);
  }
  Jeu->SetTransaction(IBTrans);
  Source = new TSourceDonnees(this);
  Source->SetDataSet(Jeu);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(2);
  BandeHaut = new QWidget(this);
  auto* bande = new QHBoxLayout(BandeHaut);
  bande->setContentsMargins(0, 0, 0, 0);
  DBGestion = new TDBGestion2(BandeHaut);
  // The bar spreads its buttons over its own width, which a layout would leave at nothing.
  DBGestion->setFixedSize(TDBGestion2::LargeurInitiale, TDBGestion2::HauteurBarre);
  DBGestion->setObjectName(QStringLiteral("DBGestion"));
  DBGestion->SetActionsPossibles(apToutes);
  DBGestion->SetTouchesVisibles(tvToutes);
  DBGestion->SetCleRecherche(true);
  DBGestion->SetTousGriserSiModif(false);
  DBGestion->SetAppliquer(true);
  DBGestion->SetDataSet(Jeu);
  bande->addWidget(DBGestion);
  bande->addStretch(1);
  disposition->addWidget(BandeHaut);

  PageCtrl = new TPageCtrlPlus(this);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  Grille = new TDBGridPlus;
  Grille->setObjectName(QStringLiteral("DBGrid"));
  Grille->SetDataSource(Source);
  PageCtrl->addTab(Grille, QStringLiteral("Liste"));
  PageModif = new QWidget;
  PageModif->setObjectName(QStringLiteral("TabModif"));
  PageCtrl->addTab(PageModif, QStringLiteral("Modification"));
  disposition->addWidget(PageCtrl, 1);

  Cadre = new TCadre2Btn(this);
  disposition->addWidget(Cadre);
  Cadre->BtnImprimer()->OnClickMenu = [this](TBtnImprimerFleche*, bool bDirecte, bool) { ImprimeListe(!bDirecte); };
  Cadre->BtnImprimer()->OnExporter = [this](TBtnImprimerFleche*) { ExporteListe(); };
  // A double click on a row opens it on the edit page.
  connect(Grille, &QAbstractItemView::doubleClicked, this, [this] { ChoisitPage(pgModification); });

  BrancheBarre();
  OnShow = [this](QObject*) { Affichage(); };
  OnActivate = [this](QObject*) { Activation(); };
  OnIBEventAlert = [this](QObject* Sender, const QString& chEvenement) { SurIBEventAlert(Sender, chEvenement); };
}

TFormGestion::~TFormGestion() {
  OnIBEventAlert = nullptr;
  // A layout never applied is the design's: nothing worth keeping.
  if (FColonnesRestaurees) SauveColonnes(this, Grille);
  DBGestion->SetDataSet(nullptr);
  // The screen's own handlers of its data source belong to a screen already gone: the
  // datasets are closed without them, before the children (the transaction first) go.
  disconnect(Source, nullptr, this, nullptr);
  try {
    for (const TListe& l : std::as_const(FListes))
      if (l.Requete && l.Requete->Active()) l.Requete->Close();
    if (Jeu->Active()) Jeu->Close();
  } catch (const EErreur&) {
  }
}

void TFormGestion::DefinitTable(const QString& chTable, const QString& chChampCle, const QString& chTableCle) {
  FTable = chTable;
  FChampCle = chChampCle;
  FTableCle = chTableCle.isEmpty() ? chTable : chTableCle;
}

bool TFormGestion::NumeroExiste(TProcedureStockee* xProc, const QString& chParamNumero, const QString& chNumero,
                                int iOperation, const QString& chEtape) {
  try {
    // The screen's transaction stays open: its dataset is being edited.
    TPorteeTransaction transaction(IBTrans, TPorteeTransaction::pfEmprunt);
    TPreparationProcedure preparation(*xProc);
    QString numero = chNumero;
    while (numero.endsWith(QLatin1Char(' '))) numero.chop(1);
    xProc->ParamByName(chParamNumero).SetAsString(numero);
    xProc->ParamByName(QStringLiteral("INUMOPERATION")).SetAsInteger(iOperation);
    xProc->ExecProc();
    return xProc->ParamByName(QStringLiteral("BEXIST")).AsInteger() != 0;
  } catch (const EErreur& e) {
    MsgAttention(QStringLiteral("Erreur dans %1 avec le message : ").arg(chEtape) + e.Message());
    return true;
  }
}

QVariant TFormGestion::ValeurEnBase(const QString& chColonne) {
  TRequete q;
  q.SetDatabase(Jeu->Database());
  q.SetTransaction(IBTrans);
  // Names of the program's own relation and columns, never typed by a user.
  q.SetSQL(QStringLiteral("select %1 from %2 where %3 = :CLE").arg(chColonne, FTable, FChampCle));
  IBTrans->AssurerActive();
  q.ParamByName(QStringLiteral("CLE")).SetAsInteger(Jeu->FieldByName(FChampCle).AsInteger());
  q.Open();
  const QVariant v = q.IsEmpty() ? QVariant() : q.Fields(0).Value();
  q.Close();
  return v;
}

THeuresPlanning TFormGestion::HeuresAffichees(int iCle, const THeuresPlanning& hEnBase, bool& bNonEnregistrees) {
  bNonEnregistrees = false;
  const TLiensEcrans& liens = LiensEcrans();
  if (!liens.EstPlanningVisible()) return hEnBase;
  THeuresPlanning h;
  if (iCle > 0 && liens.HeuresPlanning && liens.HeuresPlanning(iCle, h)) {
    // The start and the end are what the list shows; less than a second apart is the same
    // time (the database keeps what the chart gives).
    const auto differe = [](TDateTime a, TDateTime b) { return std::abs(a - b) * 86400.0 >= 1.0; };
    bNonEnregistrees = differe(h.Debut, hEnBase.Debut) || differe(h.Fin, hEnBase.Fin);
    return h;
  }
  if (TraceActive()) EcrireTrace(QStringLiteral("Erreur : AffichageHeuresOF"));
  return hEnBase;
}

QLabel* TFormGestion::RemarqueHeures(const char* chNom) {
  auto* l = new QLabel(QStringLiteral("Heures du planning ouvert, pas encore enregistrées : "
                                      "elles le seront à la validation du planning."),
                       PageModif);
  l->setObjectName(QString::fromLatin1(chNom));
  l->setWordWrap(true);
  l->setVisible(false);
  return l;
}

void TFormGestion::RechargeSurPlanning(int iCle) {
  if (LiensEcrans().EstPlanningVisible() && LiensEcrans().RechargerOF) LiensEcrans().RechargerOF(iCle);
}

void TFormGestion::AjouteListe(TRequete* xListe, const QString& chTable) {
  if (dm5 && !xListe->Database()) xListe->SetDatabase(dm5->DBOrdo);
  xListe->SetTransaction(IBTrans);
  FListes.append({xListe, chTable});
}

TRequete* TFormGestion::AjouteListe(const char* chNom, const QString& chSQL, const QString& chTable) {
  auto* q = new TRequete(this);
  q->setObjectName(QString::fromLatin1(chNom));
  q->SetSQL(chSQL);
  AjouteListe(q, chTable);
  return q;
}

TSourceDonnees* TFormGestion::SourceListe(TRequete* xListe) {
  auto* source = xListe->findChild<TSourceDonnees*>(QString(), Qt::FindDirectChildrenOnly);
  if (!source) {
    source = new TSourceDonnees(xListe);
    source->SetDataSet(xListe);
  }
  return source;
}

void TFormGestion::BrancheBarre() {
  TDBGestion2& b = *DBGestion;
  b.AvantMAJ = [this](QObject*, TTypeAppliquer) { FEcriturePropre = MarqueSesEcritures(); };
  b.AvantModifOuAjout = [this](QObject*, bool&) {
    ChoisitPage(pgModification);
    AvantEdition();
  };
  b.AvantValidation = [this](QObject*, bool& bResult) {
    bResult = ValidationPermise();
    // Duplication is an add too: the copy gets a key of its own.
    if (bResult && DBGestion->Etat() == teAjout && CleDuGenerateur())
      NouvelleCle(FTableCle, &Jeu->FieldByName(FChampCle));
  };
  b.AvantSuppression = [this](QObject*, bool& bResult) {
    bResult = SuppressionPermise();
    if (!bResult) return;
    const QString question = QuestionSuppression();
    if (!question.isEmpty()) bResult = MsgConfirmation(question);
    if (bResult) FCleSupprimee = Jeu->FieldByName(FChampCle).AsInteger();
  };
  b.MemoChampsDuplication = [this](QObject*) { MemoriseChamps(ChampsDuplication()); };
  b.RestaureChampsDuplication = [this](QObject*) {
    RestaureChamps(ChampsDuplication());
    ApresDuplication();
  };
  b.OnClickAjouter = [this](QObject*) { SurNouveau(); };
  b.OnClickValider = [this](QObject*) {
    ApresValidation(Jeu->FieldByName(FChampCle).AsInteger());
    DBGestion->OnClickAnnuler(DBGestion);
  };
  b.OnClickSupprimer = [this](QObject*) {
    ApresSuppression(FCleSupprimee);
    DBGestion->OnClickAnnuler(DBGestion);
  };
  b.OnClickAnnuler = [this](QObject*) {
    FCleSupprimee = -1;
    SurAnnulation();
  };
  b.OnChangeEtat = [this](QObject*) {
    ActiveCadre();
    SurChangeEtat();
  };
  b.OnChangeElement = [this](QObject*) { SurChangeLigne(); };
  b.SurMessageErreur = [this](const EErreur& e, TErreur xErreur, bool& bReessayer) {
    bReessayer = MessageErreurBarre(e, xErreur);
  };
}

QList<TChamp*> TFormGestion::ChampsDuplication() const {
  QList<TChamp*> champs;
  for (const QString& nom : FChampsDuplication) champs << &Jeu->FieldByName(nom);
  return champs;
}

bool TFormGestion::MessageErreurBarre(const EErreur& e, TErreur xErreur) {
  // A value a box could not hand to its field (not a number, not a time, a character the
  // database cannot store): trying again would fail the same way, so the user is told which
  // box it is and the row stays as typed.
  if (xErreur == tePost && !dynamic_cast<const EErreurBase*>(&e)) {
    const QString zone = ZoneEnErreur();
    MsgAttention(zone.isEmpty() ? e.Message() : zone + QStringLiteral(" : ") + e.Message());
    return false;
  }
  return TDBGestion2::DemandeReprise(e, xErreur);
}

QString TFormGestion::ZoneEnErreur() const {
  // The box whose value did not reach its field is still marked modified. (A character the
  // database cannot store is refused later, by the database layer, whose message quotes it.)
  for (const TLienChamp* lien : findChildren<TLienChamp*>())
    if (lien->IsModified() && lien->Field()) return lien->Field()->DisplayLabel();
  return {};
}

TDBLookupComboBox* TFormGestion::ListeLiee(const char* chNom, const char* chChamp, TSourceDonnees* xListe,
                                           const char* chCle, const char* chTexte, const QString& chBulle) {
  auto* c = Controle<TDBLookupComboBox>(chNom, chChamp, chBulle);
  c->SetListSource(xListe);
  c->SetKeyField(QString::fromLatin1(chCle));
  c->SetListField(QString::fromLatin1(chTexte));
  return c;
}

QLineEdit* TFormGestion::ZoneHeure(const char* chNom, const QString& chBulle) {
  auto* e = new QLineEdit(PageModif);
  e->setObjectName(QString::fromLatin1(chNom));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setToolTip(chBulle);
  // Its whole text, seconds included, whatever the layout gives the other boxes.
  e->setMinimumWidth(LargeurPourTexte(e, ModeleDateLePlusLarge(e->fontMetrics(), QStringLiteral("dd/mm/yyyy hh:nn:ss"))));
  return e;
}

TQuickRep* TFormGestion::CreeRapportListe() { return new TRapportListe(Grille, windowTitle()); }

void TFormGestion::ImprimeListe(bool bApercu) {
  TDemandeRapport demande;
  demande.Creer = [this] { return CreeRapportListe(); };
  demande.Apercu = bApercu;
  LancerRapport(std::move(demande));
}

void TFormGestion::ExporteListe() {
  if (!Jeu->Active()) return;
  const QString chFichier = DemandeFichierTableur(this, QStringLiteral("Exporter la liste vers un tableur"));
  if (chFichier.isEmpty()) return;
  try {
    EcritTableur(Grille->Tableau(windowTitle()), chFichier);
  } catch (const EErreur& e) {
    MsgErreur(e.Message());
  }
}

void TFormGestion::ChoisitPage(TPage page) { PageCtrl->setCurrentIndex(page); }

void TFormGestion::ActiveCadre() { Cadre->Active(!DBGestion->EnModification()); }

bool TFormGestion::Positionne(int iCle) {
  // Opened on one record before its first activation has opened the list.
  if (!Jeu->Active()) EtapeProtegee(QStringLiteral("Activate"), [this] { Activation(); });
  if (DBGestion->EnModification()) {
    // Moving would post the row being typed without its checks: it stays, and the user
    // validates or cancels it first.
    ChoisitPage(pgModification);
    const bool bMemeLigne = Jeu->FieldByName(FChampCle).AsInteger() == iCle;
    if (!bMemeLigne) Bip();
    return bMemeLigne;
  }
  bool bTrouve = false;
  EtapeProtegee(QStringLiteral("Positionne"), [&] { bTrouve = DBGestion->Recherche(FChampCle, iCle, 0); });
  ChoisitPage(pgModification);
  SurChangeLigne();
  return bTrouve;
}

void TFormGestion::RestaureColonnes() {
  if (FColonnesRestaurees) return;
  FColonnesRestaurees = true;
  ChargeColonnes(this, Grille);
}

void TFormGestion::showEvent(QShowEvent* e) {
  RestaureColonnes();
  TFormBase::showEvent(e);
}

void TFormGestion::Affichage() {
  ChoisitPage(pgListe);
  SurAffichage();
}

void TFormGestion::changeEvent(QEvent* e) {
  const bool bActivation = e->type() == QEvent::ActivationChange && isActiveWindow();
  TFormBase::changeEvent(e);
  // What follows the opening block runs even when the block failed.
  if (bActivation) SurActivation();
}

void TFormGestion::Activation() {
  if (!IBTrans->InTransaction()) IBTrans->StartTransaction();
  // Rights are not taken from under a row being edited: they apply at the next activation.
  if (!DBGestion->EnModification()) {
    DBGestion->SetLectureSeule(LiensEcrans().EstVerrouille());
    if (!DBGestion->LectureSeule()) AppliqueDroits();
  }
  OuvreJeux();
}

void TFormGestion::AppliqueDroits() { DroitsSurGestion(DBGestion, FTable); }

void TFormGestion::OuvreJeux() {
  OuvreSiBesoin(Jeu, false);
  for (const TListe& l : std::as_const(FListes))
    if (l.Requete) OuvreSiBesoin(l.Requete, true);
}

void TFormGestion::hideEvent(QHideEvent* e) {
  TFormBase::hideEvent(e);
  // A minimised window stays as it is.
  if (!e->spontaneous()) Masquage();
}

void TFormGestion::Masquage() {
  EtapeProtegee(QStringLiteral("Hide"), [this] {
    if (Jeu->EnEdition()) Jeu->Cancel();
    if (Jeu->Active()) Jeu->Close();
    for (const TListe& l : std::as_const(FListes))
      if (l.Requete && l.Requete->Active()) l.Requete->Close();
    if (IBTrans->InTransaction()) IBTrans->Commit();
  });
}

void TFormGestion::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  TFormBase::keyPressEvent(e);
}

bool TFormGestion::CloseQuery() {
  if (DBGestion->EnModification()) return RefusFermeture(this);
  return TFormBase::CloseQuery();
}

void TFormGestion::SurIBEventAlert(QObject*, const QString& chEvenement) {
  EtapeProtegee(QStringLiteral("SurIBEventAlert"), [&] {
    if (chEvenement == FTable && !FEcriturePropre && Jeu->Active()) RafraichitGestion(DBGestion, false);
    for (const TListe& l : std::as_const(FListes))
      if (chEvenement == l.Table && l.Requete && l.Requete->Active()) RouvreSurPremierChamp(l.Requete);
    SurEvenement(chEvenement);
  });
  FEcriturePropre = false;
}
