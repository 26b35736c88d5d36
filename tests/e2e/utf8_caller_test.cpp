// A caller whose terminal speaks UTF-8: the quiz screen's box drawing
// arrives as UTF-8, an answer typed in UTF-8 is judged against the quiz
// file's code page 437, with -UTF8 on and with the terminal asked (auto).
#include <gtest/gtest.h>

#include "support/quiz_node.h"

namespace {

// Whether every byte of 80h and above is part of a well-formed UTF-8
// character, so no raw code page 437 byte reached the caller.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

struct Utf8Case {
  const char* Name;
  const char* Choice;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.Name; }

class Utf8Caller : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Caller, SeesTheBoxInUtf8AndAnswersInUtf8) {
  QuizCaller caller;
  QuizNode node(caller);
  std::vector<std::string> quiz = StandardQuiz("3");
  quiz[10] = "Gr\x81\xE1" "e";  // Grüße in code page 437
  node.WriteQuiz(quiz);
  node.WriteFile("RESULT.TXT", "");
  node.WriteFile("QUIZ.ANS", "\x1b[1;33m\xC9\xCD\xCD\xBB\r\n\xBA" "QUIZ\xBA\r\n\x1b[0m");
  auto door = node.Door();
  door->Args = {"-UTF8", GetParam().Choice};
  door->Start();
  if (std::string(GetParam().Choice) == "auto") {
    // Answered as a UTF-8 terminal at the top left would.
    ASSERT_TRUE(door->WaitFor("\x1b[6n")) << door->Received();
    door->Send("\x1b[1;1R");
    ASSERT_TRUE(door->WaitFor("\xE2\x94\x80\x1b[6n")) << door->Received();
    door->Send("\x1b[1;2R");
  }
  ASSERT_TRUE(door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20))) << door->Received();
  door->Send("Gr\xC3\xBC\xC3\x9F" "e\rWard Christensen \ransi\r");
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Received.find("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97"), std::string::npos)  // ╔══╗
      << run.Received;
  EXPECT_NE(run.Received.find("\xE2\x95\x91QUIZ\xE2\x95\x91"), std::string::npos);  // ║QUIZ║
  EXPECT_TRUE(IsUtf8(run.Received)) << run.Received;
  // The echo of the answer in UTF-8 too, and the answer judged right.
  EXPECT_TRUE(InOrder(run.Received, {"Gr\xC3\xBC\xC3\x9F" "e", "RIGHT", " 1 correct", "WRONG", "RIGHT", " 2 correct"}))
      << run.Received;
  if (std::string(GetParam().Choice) == "auto") {
    bool logged = false;
    for (const std::string& l : node.LogLines()) logged |= l.find("Caller's terminal: UTF-8 (probed)") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

INSTANTIATE_TEST_SUITE_P(Quiz, Utf8Caller, ::testing::Values(Utf8Case{"On", "on"}, Utf8Case{"Auto", "auto"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Utf8CallerOff, TheDefaultSendsTheBoxAsCodePage437) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("3"));
  node.WriteFile("RESULT.TXT", "");
  node.WriteFile("QUIZ.ANS", "\xC9\xCD\xCD\xBB\r\n");
  QuizCall call = PlayQuiz(node, caller, RightWrongRight);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  EXPECT_NE(call.Run.Received.find("\xC9\xCD\xCD\xBB"), std::string::npos);
  EXPECT_EQ(call.Run.Received.find("\x1b[6n"), std::string::npos);
}

}  // namespace
