#include "app/exportplanning.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "app/constantes.h"
#include "app/lignecommande.h"
#include "base/erreur.h"
#include "data/connexionbase.h"
#include "data/dm5.h"
#include "data/refusouverture.h"
#include "data/reglages.h"
#include "dbplanning/dbplanningzephon.h"
#include "dbplanning/formplanning.h"
#include "dbplanning/formtoolbar.h"
#include "dbplanning/periodeplanning.h"
#include "dbplanning/qrplanning.h"
#include "dbplanning/tableauplanning.h"
#include "fb/connexion.h"
#include "fb/erreurbase.h"
#include "report/tableur.h"

namespace {

// The PNG export: an A4 page at 150 dots per inch (1754 x 1240 in landscape).
constexpr int DpiPNG = 150;
// What the chart is laid out on before printing; the page sets its own sizes.
const QSize TailleGraphique(1200, 800);

// Line breaks, like every run of white space, become one space.
QString UneLigne(const QString& ch) { return ch.simplified(); }

TDateTime LireDate(const QStringList& parametres, const QString& chSwitch) {
  const QString ch = ValeurParametre(parametres, chSwitch);
  const QDate d = QDate::fromString(ch, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid())
    throw EErreur(QStringLiteral("Date illisible après %1 : « %2 » (attendu JJ/MM/AAAA).").arg(chSwitch, ch));
  return DateHeure::DepuisQDate(d);
}

// A local path (no "host:" before it, a drive letter aside) that does not exist: the
// program's start-up would create a demonstration database there, the export refuses.
bool FichierLocalAbsent(const QString& chBase) {
  const int iDeuxPoints = chBase.indexOf(QLatin1Char(':'));
  const bool bServeur = iDeuxPoints > 1;
  return !bServeur && !QFileInfo::exists(chBase);
}

// The refusal of the database engine, said for the export: a file held by a program that
// does not share it, or refused by the rights, is told as the start-up tells it.
QString MessageOuverture(const QString& chBase, const EErreurBase& e) {
  if (const QString chFichier = RefusOuverture::MessageFichierInaccessible(chBase, e); !chFichier.isEmpty())
    return UneLigne(chFichier);
  return QStringLiteral("Impossible d'ouvrir la base de données « %1 » : %2").arg(chBase, UneLigne(e.Message()));
}

// The windows of the planning, made without being shown, over a connection of their own.
class TPlanningExport {
 public:
  explicit TPlanningExport(const QString& chCheminBaseDefaut) {
    try {
      Reglages().OuvreLocalisation(Application::ProduitReglages, false);
    } catch (const EErreur&) {
      // A store held by a running program: the settings give their defaults.
    }
    FModule = std::make_unique<Tdm5>();
    const QString chDefaut =
        chCheminBaseDefaut.isEmpty() ? ConnexionBase::CheminBaseDefaut() : chCheminBaseDefaut;
    const QString chBase = AliasBase(chDefaut);
    if (!PrepareBase(*dm5->DBOrdo, chDefaut))
      throw EErreur(QStringLiteral("Impossible de préparer la connexion à la base de données « %1 ».").arg(chBase));
    if (FichierLocalAbsent(chBase))
      throw EErreur(QStringLiteral("La base de données « %1 » est introuvable.").arg(chBase));
    try {
      dm5->DBOrdo->Open();
    } catch (const EErreurBase& e) {
      throw EErreur(MessageOuverture(chBase, e));
    }
    FormPlanning = new TFormPlanning();
    FBarre = std::make_unique<TFormToolBar>();
  }
  ~TPlanningExport() {
    FBarre.reset();
    delete FormPlanning;
    FormPlanning = nullptr;
    FModule.reset();
  }

  // The plan read as the planning window reads it, read-only, over the toolbar's period
  // or the one given, at zoom 1.
  TPlanning* Charger(const TDemandeExport& demande) {
    TDBPlanningZephon* chart = FormPlanning->DBPlanning1;
    chart->resize(TailleGraphique);
    chart->SetLectureSeule(true);
    // Nothing is saved from here: the save count is not read (a database of an earlier
    // version, not brought up to date by a program yet, exports as well).
    chart->SetTableEnregistrement(nullptr);
    FBarre->SetPlanning(chart);
    FBarre->LireReglages();
    if (demande.bPeriode) FBarre->AppliquerPeriodeExplicite(demande.Du, demande.Au);
    FormPlanning->OuvrirPlanning();
    chart->SetZoom(1);
    return chart;
  }

 private:
  std::unique_ptr<Tdm5> FModule;
  std::unique_ptr<TFormToolBar> FBarre;
};

void Ecrire(const TQRPrinter& pages, const TDemandeExport& demande) {
  if (demande.Format == TFormatExport::PNG)
    pages.ExporterPNG(demande.Fichier, DpiPNG);
  else
    pages.ExporterPDF(demande.Fichier);
}

}  // namespace

bool ExportDemande(const QStringList& parametres) {
  return ParametrePresent(parametres, Switch::ExporterPlanning);
}

TDemandeExport LireDemandeExport(const QStringList& parametres) {
  TDemandeExport demande;
  demande.Fichier = ValeurParametre(parametres, Switch::ExporterPlanning);
  if (demande.Fichier.isEmpty() || demande.Fichier.startsWith(QLatin1String("--")))
    throw EErreur(QStringLiteral("Aucun nom de fichier après %1 (fichier.pdf, .png, .xlsx ou .csv).")
                      .arg(Switch::ExporterPlanning));
  const QString chSuffixe = QFileInfo(demande.Fichier).suffix().toLower();
  if (chSuffixe == QLatin1String("pdf"))
    demande.Format = TFormatExport::PDF;
  else if (chSuffixe == QLatin1String("png"))
    demande.Format = TFormatExport::PNG;
  else if (const std::optional<TFormatTableur> tableur = FormatTableur(demande.Fichier))
    demande.Format = *tableur == TFormatTableur::Xlsx ? TFormatExport::XLSX : TFormatExport::CSV;
  else
    throw EErreur(QStringLiteral("Type de fichier inconnu : « %1 » (attendu .pdf, .png, .xlsx ou .csv).").arg(demande.Fichier));

  const bool bDu = ParametrePresent(parametres, Switch::Du);
  const bool bAu = ParametrePresent(parametres, Switch::Au);
  if (bDu != bAu)
    throw EErreur(QStringLiteral("%1 et %2 vont ensemble : donnez les deux dates ou aucune.").arg(Switch::Du, Switch::Au));
  if (bDu) {
    demande.bPeriode = true;
    demande.Du = LireDate(parametres, Switch::Du);
    demande.Au = LireDate(parametres, Switch::Au);
    const QString refus = PeriodePlanning::Refus(demande.Du, demande.Au);
    if (!refus.isEmpty()) throw EErreur(refus);
  }
  return demande;
}

int ExporterPlanning(const QStringList& parametres, QTextStream& erreurs, const QString& chCheminBaseDefaut) {
  try {
    const TDemandeExport demande = LireDemandeExport(parametres);
    TPlanningExport planning(chCheminBaseDefaut);
    if (demande.Format == TFormatExport::XLSX || demande.Format == TFormatExport::CSV) {
      EcritTableur(TableauPlanning(*planning.Charger(demande)), demande.Fichier);
      return 0;
    }
    TQRPlanning rapport;
    rapport.Graphique = planning.Charger(demande);
    rapport.PlageDebutImp = rapport.Graphique->DebutAffiche();
    rapport.PlageFinImp = rapport.Graphique->FinAffiche();
    rapport.Prepare();
    Ecrire(*rapport.QRPrinter(), demande);
    return 0;
  } catch (const EErreur& e) {
    erreurs << UneLigne(e.Message()) << Qt::endl;
  } catch (const std::exception& e) {
    erreurs << QStringLiteral("Erreur pendant l'export du planning : ") << UneLigne(QString::fromUtf8(e.what()))
            << Qt::endl;
  }
  return 1;
}

void PreparerPlateformeExport(int argc, char* argv[]) {
  QStringList parametres;
  for (int i = 0; i < argc; ++i) parametres << QString::fromLocal8Bit(argv[i]);
  if (!ExportDemande(parametres)) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The error output is the user's: one line of ours per fault, not the library's notices.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) abort();
  });
}
