#include "app/formapropos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/constantes.h"
#include "app/logo.h"
#include "app/version.h"

TFormAPropos* FormAPropos = nullptr;

TFormAPropos::TFormAPropos(QWidget* xProprietaire) : TFormBase(xProprietaire) {
  setObjectName(QStringLiteral("FormAPropos"));
  setWindowTitle(QStringLiteral("A propos"));
  auto* disposition = new QVBoxLayout(this);
  auto* logo = new QLabel(this);
  logo->setPixmap(ImageLogo(QSize(389, 298), devicePixelRatioF()));
  disposition->addWidget(logo, 0, Qt::AlignHCenter);
  auto* version = new QLabel(Application::TitreComplet() + QStringLiteral(" - Version ") +
                                 TexteVersion(VersionProgramme()) + Application::SuffixeVersion,
                             this);
  version->setObjectName(QStringLiteral("LabelVersion"));
  disposition->addWidget(version, 0, Qt::AlignHCenter);
  disposition->addWidget(new QLabel(LigneCopyright(), this), 0, Qt::AlignHCenter);
  FBtnOK = new QPushButton(QStringLiteral("&OK"), this);
  FBtnOK->setDefault(true);
  connect(FBtnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  disposition->addWidget(FBtnOK, 0, Qt::AlignHCenter);
  // Taken after every widget is in the layout, so the fixed size fits them all and the window
  // cannot be resized.
  setFixedSize(sizeHint());
}
