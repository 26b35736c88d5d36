// The quiz started as inetd or systemd (Accept=yes) start a program: the
// caller's connection is standard input, output and error at once. The
// caller must get the session and nothing else, the final local screen
// the headless door writes to standard error least of all.
#include <gtest/gtest.h>

#include "support/quiz_node.h"

namespace {

// A long enough tail of what a session sends to say it ended the stream.
constexpr size_t TailBytes = 64;

DoorRun PlayOn(bool lineOnStandardStreams) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("3"));
  node.WriteFile("RESULT.TXT", "");
  auto door = node.Door();
  door->LineOnStandardStreams = lineOnStandardStreams;
  door->Start();
  if (!door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20))) return {};
  door->Send(RightWrongRight);
  return door->Wait(std::chrono::seconds(30));
}

}  // namespace

TEST(QuizOnStandardStreams, ACallerWhoPlaysGetsNothingAfterTheSession) {
  // The same call with the line apart from standard error shows where the
  // session ends and what the final local screen holds.
  const DoorRun apart = PlayOn(false);
  ASSERT_EQ(apart.ExitCode, 0) << apart.Stderr;
  ASSERT_GE(apart.Received.size(), TailBytes);
  ASSERT_NE(apart.Stderr.find("Which network"), std::string::npos) << "the final screen is on standard error";

  const DoorRun shared = PlayOn(true);
  EXPECT_EQ(shared.ExitCode, 0);
  EXPECT_EQ(shared.Stderr, "");
  EXPECT_TRUE(shared.Received.ends_with(apart.Received.substr(apart.Received.size() - TailBytes)))
      << "the last bytes the caller got: " << shared.Received.substr(shared.Received.size() - std::min<size_t>(shared.Received.size(), 400));
}

TEST(QuizOnStandardStreams, ACallerWhoHangsUpGetsNothingMore) {
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("11"));
  node.WriteFile("RESULT.TXT", "");
  auto door = node.Door();
  door->LineOnStandardStreams = true;
  door->Start();
  ASSERT_TRUE(door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20))) << door->Received();
  door->Send("fido");
  ASSERT_TRUE(door->WaitFor("fido")) << "the echo of the half answer";
  // The caller's side stops sending but still listens: the door sees the
  // carrier go, and whatever it writes after that would still arrive.
  const size_t beforeHangUp = door->Received().size();
  door->StopSending();
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Received.substr(beforeHangUp), "");
  EXPECT_NE(node.LogLines().back().find("Carrier lost"), std::string::npos);
}
