#pragma once
// Reading what the reports wrote, as a user would: the poppler tools give the page count and
// size of a PDF, its text, and its pages as images.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Standard output of a program; empty when it fails.
inline QString SortieProgramme(const QString& chProgramme, const QStringList& arguments) {
  QProcess p;
  p.start(chProgramme, arguments);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of pdfinfo's output ("Pages", "Page size"...).
inline QString InfoPdf(const QString& chFichier, const QString& chChamp) {
  for (const QString& ligne : SortieProgramme(QStringLiteral("pdfinfo"), {chFichier}).split(QLatin1Char('\n')))
    if (ligne.startsWith(chChamp + QLatin1Char(':'))) return ligne.mid(chChamp.size() + 1).trimmed();
  return {};
}

inline int NbPagesPdf(const QString& chFichier) {
  bool bOk = false;
  const int n = InfoPdf(chFichier, QStringLiteral("Pages")).toInt(&bOk);
  return bOk ? n : -1;
}

// The text, laid out as on the page.
inline QString TextePdf(const QString& chFichier) {
  return SortieProgramme(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chFichier, QStringLiteral("-")});
}

// Page iPage rendered at iDpi.
inline QImage PagePdf(const QString& chFichier, int iPage, int iDpi) {
  QTemporaryDir dossier;
  const QString chRacine = dossier.filePath(QStringLiteral("page"));
  SortieProgramme(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(iDpi), QStringLiteral("-f"),
                   QString::number(iPage), QStringLiteral("-l"), QString::number(iPage),
                   QStringLiteral("-singlefile"), chFichier, chRacine});
  return QImage(chRacine + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
