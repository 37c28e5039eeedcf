/*
 * Builds and lays out the quit confirmation dialog: a question icon, two lines of text and three
 * buttons, placed by hand without a layout. The constructor creates the widgets, links Oui and Non
 * to the modal results and Aide to the about screen, then calls Dispose to size everything from
 * the current font. AdaptePolice sets a new font and calls Dispose again, so the fixed size
 * follows the text. showEvent puts the focus back on Oui each time the dialog appears.
 */
#include "app/formquitter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/formapropos.h"
#include "forms/fenetres.h"

TFormQuitter* FormQuitter = nullptr;

namespace {
constexpr int Marge = 12;
constexpr int TailleIcone = 32;
constexpr int LargeurBouton = 75;
constexpr int HauteurBouton = 25;
// A button is as high as its text plus this.
constexpr int MargeHauteurBouton = 16;
// "&Oui" is at least as wide as "aide" plus this.
constexpr int MargeLargeurBouton = 60;
}  // namespace

TFormQuitter::TFormQuitter(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormQuitter"));
  setWindowTitle(QStringLiteral("Quitter"));

  FIcone = new QLabel(this);
  FIcone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(TailleIcone));
  FLigne1 = new QLabel(QStringLiteral("Cette action mettra fin \u00E0 l'application."), this);
  FLigne2 = new QLabel(QStringLiteral("Etes vous s\u00FBr de vouloir quitter ?"), this);

  auto bouton = [this](const QString& nom, const QString& texte, const QString& bulle) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(nom);
    b->setToolTip(bulle);
    return b;
  };
  FBtnOui = bouton(QStringLiteral("BtnOui"), QStringLiteral("&Oui"),
                   QStringLiteral("Quitter l'application"));
  FBtnNon = bouton(QStringLiteral("BtnNon"), QStringLiteral("&Non"),
                   QStringLiteral("Ne pas quitter l'application maintenant"));
  FBtnAide = bouton(QStringLiteral("BtnAide"), QStringLiteral("&Aide"),
                    QStringLiteral("Obtenir de l'aide"));
  FBtnOui->setDefault(true);
  // Oui and Non end the modal run with the results the main window reads; Aide leaves the dialog
  // open and shows the about screen modally above it.
  connect(FBtnOui, &QPushButton::clicked, this, [this] { SetModalResult(ResultatOui); });
  connect(FBtnNon, &QPushButton::clicked, this, [this] { SetModalResult(ResultatNon); });
  connect(FBtnAide, &QPushButton::clicked, this, [this] { AfficheFicheModale(FormAPropos, this); });

  // A first layout with the dialog's own font, so the widgets have places even without a main
  // window; it is redone only when the main window's font differs.
  Dispose();
  if (QWidget* principale = FenetrePrincipale(); principale && principale->font() != font())
    AdaptePolice(principale->font());
}

void TFormQuitter::Dispose() {
  const QFontMetrics fm(font());
  const int iHauteurTexte = fm.height();
  const int iGauche = Marge + TailleIcone + Marge;
  // Wide enough for the first line and five spaces after the left margin.
  const int iLargeurTexte = fm.horizontalAdvance(FLigne1->text() + QStringLiteral("     "));
  // The wider of the icon column plus the text, or three minimum buttons with four margins: 3 × 75
  // + 4 × 12 = 273.
  const int iLargeur = std::max(iGauche + iLargeurTexte, 3 * LargeurBouton + 4 * Marge);
  // If "aide" measures 30 pixels, 30 + 60 = 90 exceeds 75, so all three buttons are 90 wide.
  const int iLargeurBouton =
      std::max(LargeurBouton, fm.horizontalAdvance(QStringLiteral("aide")) + MargeLargeurBouton);
  const int iHauteurBouton = std::max(HauteurBouton, iHauteurTexte + MargeHauteurBouton);

  FIcone->setGeometry(Marge, Marge, TailleIcone, TailleIcone);
  FLigne1->setGeometry(iGauche, Marge, iLargeur - iGauche, iHauteurTexte);
  FLigne2->setGeometry(iGauche, Marge + iHauteurTexte + 4, iLargeur - iGauche, iHauteurTexte);
  // The buttons start one margin below whichever is lower: the icon's bottom (12 + 32 = 44) or the
  // second line's.
  const int iHautBoutons = std::max(Marge + TailleIcone, FLigne2->geometry().bottom()) + Marge;
  FBtnOui->setGeometry(Marge, iHautBoutons, iLargeurBouton, iHauteurBouton);
  FBtnNon->setGeometry((iLargeur - iLargeurBouton) / 2, iHautBoutons, iLargeurBouton,
                       iHauteurBouton);
  FBtnAide->setGeometry(iLargeur - Marge - iLargeurBouton, iHautBoutons, iLargeurBouton,
                        iHauteurBouton);
  // The size is fixed until the next Dispose, which recomputes it after a font change.
  setFixedSize(iLargeur, iHautBoutons + iHauteurBouton + Marge);
}

void TFormQuitter::AdaptePolice(const QFont& police) {
  setFont(police);
  Dispose();
}

void TFormQuitter::showEvent(QShowEvent* e) {
  TFormBase::showEvent(e);
  // Runs on every show, because the dialog is hidden rather than destroyed, so the focus returns
  // to Oui each time.
  FBtnOui->setFocus();
}
