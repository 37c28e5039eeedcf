// The file that keeps a stopped program's unsaved plan changes: what is written is read back
// whole, and a file that is not one of ours, or is damaged, is refused in words the planner
// can read rather than put on the plan.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/erreur.h"
#include "dbplanning/fichierreprise.h"

namespace {

// Round trip through a path whose folders do not exist yet: Ecrire must create them, and Lire must
// give back the base and both changes in order, field by field.
TEST(FichierReprise, WhatIsWrittenIsReadBack) {
  QTemporaryDir dossier;
  // The user's data folder may not exist yet.
  const QString chemin = dossier.filePath(QStringLiteral("donnees/vestrelle/reprise.json"));
  FichierReprise::TContenu contenu;
  contenu.Base = QStringLiteral("serveur:/bases/atelier.fdb");
  // The second change has a non-ASCII name, an empty list and a date with many decimals, so the
  // text encoding and the full double must both survive the file.
  contenu.Modifications = {{12, QStringLiteral("OF-12-1"), {3, 46000.25, 46001.5}, LigneAttente, 0},
                           {40, QString::fromUtf8("Essai é-0"), {}, 7, 46010.333333333336}};
  FichierReprise::Ecrire(chemin, contenu);
  const FichierReprise::TContenu lu = FichierReprise::Lire(chemin);
  EXPECT_EQ(lu.Base, contenu.Base);
  // ASSERT rather than EXPECT, so the loop below never indexes past a shorter list.
  ASSERT_EQ(lu.Modifications.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lu.Modifications[i].CleOF, contenu.Modifications[i].CleOF);
    EXPECT_EQ(lu.Modifications[i].NomOF, contenu.Modifications[i].NomOF);
    EXPECT_EQ(lu.Modifications[i].Lue, contenu.Modifications[i].Lue);
    EXPECT_EQ(lu.Modifications[i].Ligne, contenu.Modifications[i].Ligne);
    // Exact equality on doubles: the written text must keep every digit of the date.
    EXPECT_EQ(lu.Modifications[i].DebutOF, contenu.Modifications[i].DebutOF);
  }
}

// One unreadable file: Nom names the generated test, Octets is the file's whole content.
struct CasIllisible {
  const char* Nom;
  QByteArray Octets;
};

class FichierRepriseIllisible : public ::testing::TestWithParam<CasIllisible> {};

// The bytes are written raw and then read. Lire must throw EErreur, and any other outcome fails.
// The message must start with the file's name and the fixed wording, whatever detail follows the
// colon.
TEST_P(FichierRepriseIllisible, IsRefusedWithAReason) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("reprise.json"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(GetParam().Octets);
  f.close();
  try {
    FichierReprise::Lire(chemin);
    // Reached only if Lire returned normally.
    FAIL() << "read";
  } catch (const EErreur& e) {
    EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Le fichier reprise.json des modifications non enregistrées "
                                                         "n'est pas lisible : ")))
        << e.Message().toStdString();
  }
}

// A valid opening up to the changes, shared by the cases that are damaged only further on; it has
// no closing brace, so each case completes it.
const QByteArray Entete = R"({"format": "vestrelle-planning-non-enregistre-1", "base": "b", )";

// Cases: an empty file, bytes that are not JSON, JSON cut inside a key, JSON without the format
// header, a change without its key, a date given as text, and a list holding text. The last
// argument names each instance after Nom.
INSTANTIATE_TEST_SUITE_P(
    Cas, FichierRepriseIllisible,
    ::testing::Values(CasIllisible{"Vide", ""}, CasIllisible{"PasDuJson", "\x01\x02garbage"},
                      CasIllisible{"CoupeEnCours", Entete + R"("modifications": [{"cle": 1, "lig)"},
                      CasIllisible{"UnAutreFichier", R"({"modifications": []})"},
                      CasIllisible{"CleManquante", Entete + R"("modifications": [{"ligne": 1, "debut": 2}]})"},
                      CasIllisible{"DateEnTexte",
                                   Entete + R"("modifications": [{"cle": 1, "ligne": 1, "debut": "demain"}]})"},
                      CasIllisible{"PlaceEnTexte", Entete + R"("modifications": [{"cle": 1, "ligne": 1, "debut": 2, )"
                                                            R"("lue": ["x"]}]})"}),
    [](const ::testing::TestParamInfo<CasIllisible>& info) { return std::string(info.param.Nom); });

}  // namespace
