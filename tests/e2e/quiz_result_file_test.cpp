// The result file over whole runs of the door: who is recorded, how often,
// and what a missing result file does.
#include <gtest/gtest.h>

#include <regex>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"

namespace {
// Plays whole calls with different thresholds and result files, then checks the exit code, the
// result file, the log and the hand-back of EXITINFO.BBS. The caller is recorded when the score is
// below the threshold, so each test picks its threshold to force or prevent a record. This helper
// takes a time of the form 12:34 in the stamp as proof of the hand-back. It skips the length byte
// in front of the text, and checks the size first so that a short file gives false.
bool WrittenBack(const QuizNode& node) {
  std::string xi = node.ExitInfo();
  return xi.size() > Xi::TimeStamp + 5 && std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)"));
}
}  // namespace

TEST(QuizResultFile, AScoreAtTheThresholdRecordsNobody) {
  QuizCaller caller;
  QuizNode node(caller);
  // The typed answers score 2, and 2 is not below 2, so this pins the comparison as strict.
  node.WriteQuiz(StandardQuiz("2"));
  node.WriteFile("RESULT.TXT", "");
  QuizCall call = PlayQuiz(node, caller, RightWrongRight);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  EXPECT_EQ(call.Run.ExitCode, 0);
  EXPECT_EQ(node.ReadFile("RESULT.TXT"), "");
  EXPECT_TRUE(WrittenBack(node));
}

TEST(QuizResultFile, TheSameCallerTwiceGivesTwoLines) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("1"));
  node.WriteFile("RESULT.TXT", "EARLIER CALLER\r\n");
  for (int run = 1; run <= 2; ++run) {
    // The first run changed EXITINFO.BBS, so the second gets the original again, as a fresh call
    // would.
    node.WriteFile("EXITINFO.BBS", node.ExitInfoBefore());
    // One wrong answer for each of the three questions gives a score of 0, below the threshold of
    // 1.
    QuizCall call = PlayQuiz(node, caller, "no\rno\rno\r");
    ASSERT_TRUE(call.FieldShown) << "run " << run << ": " << call.Run.Received;
    EXPECT_EQ(call.Run.ExitCode, 0) << "run " << run;
  }
  EXPECT_EQ(node.ReadFile("RESULT.TXT"), "EARLIER CALLER\r\nZ\x9A" "NDER\r\nZ\x9A" "NDER\r\n");
}

TEST(QuizResultFile, AMissingResultFileEndsWithRunTimeError2) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("11"));  // every caller is recorded
  QuizCall call = PlayQuiz(node, caller, RightWrongRight);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  EXPECT_EQ(call.Run.ExitCode, 2);
  EXPECT_FALSE(node.Has("RESULT.TXT")) << "the result file is never created";
  auto log = node.LogLines();
  ASSERT_FALSE(log.empty());
  // The error address varies, so any two groups of four hex digits match.
  EXPECT_TRUE(std::regex_match(
      log.back(), std::regex(R"(> \d\d-\w\w\w \d\d:\d\d:\d\d RA03 Runtime error 2 at [0-9A-F]{4}:[0-9A-F]{4} within door, back to the BBS\.)")))
      << log.back();
  // Even after the run-time error the door must clean up: the session record goes back and the
  // activity file is gone.
  EXPECT_TRUE(WrittenBack(node));
  EXPECT_FALSE(node.Has(node.ActivityName()));
}

TEST(QuizResultFile, AnEmptyResultFileLineRecordsNobodyAndSaysSo) {
  QuizCaller caller;
  QuizNode node(caller);
  auto quiz = StandardQuiz("11");
  // Index 37 is the 38th and last line the door reads from the quiz, the name of the result file.
  quiz[37] = "";
  node.WriteQuiz(quiz);
  QuizCall call = PlayQuiz(node, caller, RightWrongRight);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received;
  EXPECT_EQ(call.Run.ExitCode, 0);
  auto log = node.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("RA03 Quiz score below the threshold"), std::string::npos) << log[0];
  EXPECT_TRUE(WrittenBack(node));
}
