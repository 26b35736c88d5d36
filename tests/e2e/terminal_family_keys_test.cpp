// The quiz played with the editing keys of both families of callers'
// terminals, one build for both: a code page 437 BBS terminal as qodem and
// SyncTERM send them (Backspace Ctrl-H, Delete DEL, Home ESC [H, End ESC [K,
// Insert ESC [@) and an xterm-family terminal as tmux and PuTTY send them
// (Backspace DEL, VT220 Home, End, Insert and Delete). Each answer is
// mistyped and put right, with an Alt-letter among the keys; only a door
// that reads every key as that terminal means it marks every answer right.
#include <gtest/gtest.h>

#include "support/quiz_node.h"
#include "support/caller_screen.h"

namespace {

struct Family {
  const char* Name;
  std::string Typed;
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.Name; }

const Family Families[] = {
    {"BbsTerminal",
     // x rubbed out with Ctrl-H, the z deleted under the cursor at Home;
     // Alt-x; Insert switched off and the x overwritten.
     "zfidonetx\b\x1b[H\x7f\x1b[K\r"
     "Ward Chris\x1bxtensen\r"
     "anxi\x1b[D\x1b[D\x1b[@s\r"},
    {"Xterm",
     // The z deleted under the cursor at Home; Alt-x, and xy rubbed out with
     // DEL; Insert switched off and the x overwritten.
     "zfidonet\x1b[1~\x1b[3~\x1b[4~\r"
     "Ward Chris\x1bxtensenxy\x7f\x7f\r"
     "anxi\x1b[D\x1b[D\x1b[2~s\r"},
};

class TerminalFamilyKeys : public ::testing::TestWithParam<Family> {};

TEST_P(TerminalFamilyKeys, AnswersPutRightWithTheFamilysEditingKeysAreJudgedRight) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("3"));
  node.WriteFile("RESULT.TXT", "");
  const QuizCall call = PlayQuiz(node, caller, GetParam().Typed);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  const DoorRun& run = call.Run;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  CallerScreen screen(run.Received);
  EXPECT_EQ(screen.At(40, 5, 20), "fidonet.............");
  EXPECT_EQ(screen.At(40, 6, 20), "Ward Christensen....");
  EXPECT_EQ(screen.At(40, 8, 20), "ansi................");
  for (int row : {5, 6, 8}) EXPECT_EQ(screen.At(62, row, 5), "RIGHT") << "row " << row;
  EXPECT_EQ(screen.At(68, 8, 10), " 3 correct");
  EXPECT_EQ(LocalAt(run, 68, 8, 10), " 3 correct");
}

INSTANTIATE_TEST_SUITE_P(Families, TerminalFamilyKeys, ::testing::ValuesIn(Families),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
