// The quiz played over a real line by an ANSI, an AVATAR and a plain caller.
#include <gtest/gtest.h>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "support/caller_screen.h"

namespace {
// Plays the standard quiz as three kinds of caller and checks the bytes sent down the line, the
// door's final local screen and the files left in the node. The terminal parameter becomes a
// caller, the caller a node, and one call yields the output that the checks read. The order of the
// texts is checked for all three callers, their positions just for the two whose terminals can
// place the cursor. The quiz files must be in the node before the call starts.
struct Terminal {
  const char* Name;
  bool Ansi, Avatar;
};
void PrintTo(const Terminal& t, std::ostream* os) { *os << t.Name; }

class QuizPlay : public ::testing::TestWithParam<Terminal> {
 protected:
  QuizCaller Caller() const {
    QuizCaller c;
    c.Ansi = GetParam().Ansi;
    c.Avatar = GetParam().Avatar;
    return c;
  }
};

// An AVATAR cursor move: ^V ^H row column.
std::string AvatarGoto(int x, int y) { return std::string("\x16\x08") + static_cast<char>(y) + static_cast<char>(x); }
}  // namespace

TEST_P(QuizPlay, RightWrongRightShowsTheMarksAndScoresAndRecordsTheCaller) {
  QuizCaller caller = Caller();
  QuizNode node(caller);
  // Two of the three answers are right, so a threshold of 3 leaves the score of 2 below it and the
  // caller has to be recorded.
  node.WriteQuiz(StandardQuiz("3"));
  // The result file has to exist beforehand, even empty: the door does not create it and would end
  // with a run-time error.
  node.WriteFile("RESULT.TXT", "");
  node.WriteFile("QUIZ.ANS", "\x1b[1;33mQUIZ SCREEN FOR ANSI\x1b[0m\r\n");
  node.WriteFile("QUIZ.ASC", "QUIZ SCREEN IN PLAIN TEXT\r\n");
  bool activityDuringRun = false;
  // The lambda runs while the door waits in the first answer field, the moment at which the
  // activity file must exist. After the call it is too late to see it.
  QuizCall call = PlayQuiz(node, caller, RightWrongRight, [&] { activityDuringRun = node.Has(node.ActivityName()); });
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  const DoorRun& run = call.Run;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;

  // The screen that suits the caller, then the questions, the echo of every
  // answer, and the marks and scores in the order they were earned.
  EXPECT_NE(run.Received.find(caller.Ansi ? "QUIZ SCREEN FOR ANSI" : "QUIZ SCREEN IN PLAIN TEXT"), std::string::npos);
  EXPECT_TRUE(InOrder(run.Received, {"Which network", "Who wrote", "What is ESC", "fidonet", "RIGHT", " 1 correct",
                                     "Ward Christensen ", "WRONG", "ansi", "RIGHT", " 2 correct"}))
      << run.Received;
  // The wrong second answer must not count, so three questions end at 2.
  EXPECT_EQ(run.Received.find("3 correct"), std::string::npos);
  if (!caller.Ansi && !caller.Avatar) {
    EXPECT_EQ(run.Received.find('\x1b'), std::string::npos) << "a plain caller gets no terminal sequences";
  }

  if (caller.Ansi || caller.Avatar) {
    // Question 3 is empty, so question 4 sits three rows below question 1.
    EXPECT_EQ(LocalAt(run, 3, 5, 13), "Which network");
    EXPECT_EQ(LocalAt(run, 3, 6, 9), "Who wrote");
    EXPECT_EQ(LocalRow(run, 7), "");
    EXPECT_EQ(LocalAt(run, 3, 8, 11), "What is ESC");
    // The field is 20 wide and the unused part keeps its dots: 7 letters and 13 dots here.
    EXPECT_EQ(LocalAt(run, 40, 5, 20), "fidonet.............");
    // The blank typed after the name is what makes this answer wrong. It shows as a blank before
    // the 3 remaining dots, 17 + 3 = 20.
    EXPECT_EQ(LocalAt(run, 40, 6, 20), "Ward Christensen ...");
    EXPECT_EQ(LocalAt(run, 40, 8, 20), "ansi................");
    EXPECT_EQ(LocalAt(run, 62, 5, 5), "RIGHT");
    EXPECT_EQ(LocalAt(run, 62, 6, 5), "WRONG");
    EXPECT_EQ(LocalAt(run, 62, 8, 5), "RIGHT");
    EXPECT_EQ(LocalAt(run, 68, 5, 10), " 1 correct");
    // A wrong answer gets a mark but no score, so these ten columns stay blank.
    EXPECT_EQ(LocalAt(run, 68, 6, 10), "          ");
    EXPECT_EQ(LocalAt(run, 68, 8, 10), " 2 correct");
  }
  // Avatar has to be tested first, because the AVATAR caller has Ansi set too and would otherwise
  // fall into the ANSI branch.
  if (caller.Avatar) {
    EXPECT_TRUE(InOrder(run.Received, {AvatarGoto(62, 5), "RIGHT", AvatarGoto(68, 5), " 1 correct", AvatarGoto(62, 6),
                                       "WRONG", AvatarGoto(62, 8), "RIGHT", AvatarGoto(68, 8), " 2 correct"}));
  } else if (caller.Ansi) {
    CallerScreen screen(run.Received);
    EXPECT_EQ(screen.At(3, 5, 13), "Which network");
    EXPECT_EQ(screen.At(3, 8, 11), "What is ESC");
    EXPECT_EQ(screen.Row(7), "");
    EXPECT_EQ(screen.At(40, 5, 20), "fidonet.............");
    EXPECT_EQ(screen.At(62, 5, 5), "RIGHT");
    EXPECT_EQ(screen.At(62, 6, 5), "WRONG");
    EXPECT_EQ(screen.At(62, 8, 5), "RIGHT");
    EXPECT_EQ(screen.At(68, 5, 10), " 1 correct");
    EXPECT_EQ(screen.At(68, 8, 10), " 2 correct");
    // The colours of the quiz file: questions 15, answers 14, marks 10 and
    // 12, scores 11.
    EXPECT_EQ(screen.Cell(3, 5).Fg, 15);
    EXPECT_EQ(screen.Cell(40, 5).Fg, 14);
    EXPECT_EQ(screen.Cell(62, 5).Fg, 10);
    EXPECT_EQ(screen.Cell(62, 6).Fg, 12);
    // The score is padded to ten characters, so column 68 holds a blank and the digit 2 stands at
    // column 69.
    EXPECT_EQ(screen.Cell(69, 8).Fg, 11);
  }

  // Score 2 is below 3: the handle, upper-cased in code page 437.
  EXPECT_EQ(node.ReadFile("RESULT.TXT"), "Z\x9A" "NDER\r\n");
  EXPECT_TRUE(activityDuringRun);
  EXPECT_FALSE(node.Has(node.ActivityName()));
  EXPECT_TRUE(node.ExitInfoWrittenBack());
  EXPECT_EQ(node.ExitInfo()[Xi::StatusPage], 1) << "the status page the BBS showed goes back";
}

INSTANTIATE_TEST_SUITE_P(Callers, QuizPlay,
                         ::testing::Values(Terminal{"Ansi", true, false}, Terminal{"Avatar", true, true},
                                           Terminal{"Plain", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });
