// The caller hangs up while typing an answer, on each kind of line a host
// hands over: a socket closed, a pty whose other side is closed (the door
// gets SIGHUP with it, as its controlling terminal's).
#include <gtest/gtest.h>

#include <regex>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"

namespace {

struct HangUpLine {
  const char* Name;
  bool Pty;
};
void PrintTo(const HangUpLine& l, std::ostream* os) { *os << l.Name; }

class QuizHangUp : public ::testing::TestWithParam<HangUpLine> {};

TEST_P(QuizHangUp, InTheMiddleOfAnAnswerEndsTheDoorWithoutARecord) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("11"));  // a finished quiz would record the caller
  node.WriteFile("RESULT.TXT", "");
  auto door = node.Door();
  door->PtyLine = GetParam().Pty;
  door->Start();
  ASSERT_TRUE(door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20))) << door->Received();
  door->Send("fido");
  ASSERT_TRUE(door->WaitFor("fido")) << "the echo of the half answer";
  door->HangUp();
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(node.ReadFile("RESULT.TXT"), "");
  auto log = node.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(std::regex_match(log[0], std::regex(R"(> \d\d-\w\w\w \d\d:\d\d:\d\d RA03 Carrier lost\.)"))) << log[0];
  std::string xi = node.ExitInfo();
  ASSERT_GE(xi.size(), Xi::Size);
  EXPECT_TRUE(std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)")));
  EXPECT_FALSE(node.Has(node.ActivityName()));
}

INSTANTIATE_TEST_SUITE_P(Lines, QuizHangUp, ::testing::Values(HangUpLine{"Socket", false}, HangUpLine{"Pty", true}),
                         [](const ::testing::TestParamInfo<HangUpLine>& info) { return std::string(info.param.Name); });

}  // namespace
