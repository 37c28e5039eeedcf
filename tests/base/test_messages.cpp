/*
 * Tests of the scripted responder, which records each message's text in order with its kind,
 * answers questions from a queue of Oui and Non, counts beeps and unqueued questions, and, while
 * alive, is the message service, giving back the one before it when destroyed.
 */
#include <gtest/gtest.h>

#include "base/reponseurscripte.h"

TEST(ServiceMessages, ReponseurEnregistreEtRepondDansLOrdre) {
  TReponseurScripte r;
  r.RepondreOui();
  r.RepondreNon();
  MsgAttention("a");
  MessageBip("b");
  EXPECT_TRUE(MsgConfirmation("q1"));
  EXPECT_FALSE(MsgConfirmation("q2"));
  EXPECT_FALSE(MsgConfirmation("q3"));  // nothing queued: No, and counted as unexpected
  MsgErreur("e");
  EXPECT_EQ(r.Textes(), (QStringList{"a", "b", "q1", "q2", "q3", "e"}));
  EXPECT_EQ(r.Textes(TReponseurScripte::TGenre::Erreur), QStringList{"e"});
  EXPECT_EQ(r.NbBips(), 1);
  EXPECT_EQ(r.NbQuestionsImprevues(), 1);
}

// An error box with a retry is told apart from a question, and answered from the same queue.
TEST(ServiceMessages, ErreurAvecRepriseEnregistreeAvecSonGenre) {
  TReponseurScripte r;
  r.RepondreOui();
  EXPECT_TRUE(MsgErreurOuiNon("reprendre ?"));
  // The single queued Oui went to the first box, so this one finds the queue empty.
  EXPECT_FALSE(MsgErreurOuiNon("encore ?"));
  EXPECT_EQ(r.Textes(TReponseurScripte::TGenre::ErreurOuiNon), (QStringList{"reprendre ?", "encore ?"}));
  EXPECT_TRUE(r.Textes(TReponseurScripte::TGenre::Confirmation).isEmpty());
  EXPECT_EQ(r.NbQuestionsImprevues(), 1);
}

TEST(ServiceMessages, ReponseurSeRetireEnFinDeVie) {
  IServiceMessages* avant = &ServiceMessages();
  {
    TReponseurScripte r;
    EXPECT_EQ(&ServiceMessages(), &r);
    {
      // A nested responder takes over, so the outer one sees nothing.
      TReponseurScripte interne;
      MsgAttention("x");
      EXPECT_EQ(interne.Textes(), QStringList{"x"});
      EXPECT_TRUE(r.Textes().isEmpty());
    }
    // Destroying the inner responder restores the outer one, not the original service.
    EXPECT_EQ(&ServiceMessages(), &r);
  }
  EXPECT_EQ(&ServiceMessages(), avant);
}
