#pragma once
// Small editors of the screens: the integer edit box, the type-ahead word of lists, and the
// two conversions of production rates.

#include <QLineEdit>
#include <QObject>
#include <functional>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The key filter of both integer boxes: a sign only as the first character, digits, and
// either every control character and space (plain box) or only backspace and space (data-
// aware box).
bool ToucheEntierAcceptee(QChar c, int iPosition, bool bControlesPermis);
// The text of an integer box as a number: 0 when it is not one.
int ValeurEntiere(const QString& chTexte);

class TEditEntier : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditEntier(QWidget* xParent = nullptr);

  int Valeur() const { return ValeurEntiere(text()); }
  void SetValeur(int i) { setText(QString::number(i)); }
  TAlignment Alignment() const { return FAlignement; }
  void SetAlignment(TAlignment a);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TAlignment FAlignement = taLeftJustify;
};

// Gathers the keys typed in quick succession into a word and reports it at each key.
class TRechercheAuto : public QObject {
  Q_OBJECT
 public:
  // Keys further apart than this start a new word.
  static constexpr int PauseMaxMs = 1000;

  explicit TRechercheAuto(QObject* xParent = nullptr);

  std::function<void(TRechercheAuto* Sender, const QString& Mot)> OnRecherche;
  // A key typed (backspace removes the last character of a word being typed).
  void Touche(QChar cTouche);
  const QString& Mot() const { return FMot; }
  // Milliseconds clock (replaceable by tests).
  void SetHorloge(std::function<qint64()> horloge) { FHorloge = std::move(horloge); }

 private:
  QString FMot;
  qint64 FDerniere;
  std::function<qint64()> FHorloge;
};

// Production rate of a cycle of dSecondes seconds, per hour with one decimal ("40,0");
// "?" for a negative cycle, "0" for none.
QString FormateCadence(double dSecondes);
// A number typed with blanks between its thousands; throws EErreur when it is none.
double TexteVersReel(const QString& chTexte);
