// The caller hangs up while typing an answer.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/quiz_node.h"
#include "session/exit_info_fields.h"

TEST(QuizHangUp, InTheMiddleOfAnAnswerEndsTheDoorWithoutARecord) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("11"));  // a finished quiz would record the caller
  node.WriteFile("RESULT.TXT", "");
  auto door = node.Door();
  door->Start();
  // The door throws away keys typed before the field is shown, so the half answer must not be sent
  // earlier.
  ASSERT_TRUE(door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20))) << door->Received();
  door->Send("fido");
  // The echo proves that the door has read the half answer before the line drops.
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
  // TimeStamp is the offset of a length byte, so the five characters of the time start one further
  // on.
  EXPECT_TRUE(std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)")));
  EXPECT_FALSE(node.Has(node.ActivityName()));
}
