#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "door/quiz_texts.h"
#include "support/door_process.h"

namespace {
// Every text of the quiz, as the door uses it.
std::vector<std::string> QuizTexts() {
  using namespace QuizText;
  return {ConfigFile.Text(),   Screen.Text(),         ScreenHotKeys.Text(),  FrameLead.Text(),
          FrameClose.Text(),   AfterScore.Text(),     MissingShown.Text(),   MissingLogged.Text(),
          MissingClose.Text(), UnreadableLead.Text(), UnreadableClose.Text(), NoResultFile.Text()};
}
}  // namespace

TEST(Scrambled, TextsComeBackAsWrittenAndAreStoredShifted) {
  constexpr auto text = Scramble("Abc \x81\xFF~");
  EXPECT_EQ(text.Text(), "Abc \x81\xFF~");
  std::string stored = text.Stored();
  ASSERT_EQ(stored.size(), 7u);
  std::string plain = "Abc \x81\xFF~";
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(stored[i]), static_cast<uint8_t>(plain[i] + ScrambleShift)) << i;
  }
  EXPECT_EQ(Scramble("").Text(), "");
  EXPECT_EQ(Unscramble(Scramble("QUIZ").Stored()), "QUIZ");
}

TEST(Scrambled, TheConfigurationFileNameIsQuizCfg) { EXPECT_EQ(QuizText::ConfigFile.Text(), "QUIZ.CFG"); }

TEST(Scrambled, TheScoreIsFollowedByEightCharacters) { EXPECT_EQ(QuizText::AfterScore.Text().size(), 8u); }

// What `strings` would show: no text of the quiz stands in the program file.
// Texts shorter than four characters are left out, as `strings` leaves them
// out: such short byte runs turn up in any program by chance.
TEST(Scrambled, NoQuizTextStandsInTheProgramFile) {
  std::ifstream in(BuildDir() + "/quizdoor", std::ios::binary);
  ASSERT_TRUE(in) << "build/quizdoor is missing";
  std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(program.size(), 10000u);
  for (const std::string& text : QuizTexts()) {
    if (text.size() < 4) continue;
    EXPECT_EQ(program.find(text), std::string::npos) << "\"" << text << "\" stands in build/quizdoor";
  }
  // The texts are there, in their shifted form.
  EXPECT_NE(program.find(QuizText::ConfigFile.Stored()), std::string::npos);
  EXPECT_NE(program.find(QuizText::MissingShown.Stored()), std::string::npos);
}
