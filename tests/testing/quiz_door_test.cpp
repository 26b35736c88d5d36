// The quiz door played through the test kit alone, as a door author tests
// a door: the sample node's quiz in a node directory, a DOOR32.SYS caller on
// a socket, the caller's screen read as text rows.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

// Ends in a slash, so file names can be added directly.
const std::string Sample = std::string(DOOR_SOURCE_DIR) + "/examples/node/";
const char* const FirstQuestion = "Sysop is short for system ...?";

dt::DoorSetup QuizSetup() {
  dt::DoorSetup setup;
  setup.Program = std::string(DOOR_BUILD_DIR) + "/quizdoor";
  setup.CopyIn = {Sample + "QUIZ.CFG", Sample + "QUIZ.ANS", Sample + "QUIZ.ASC"};
  // Starts empty, so whatever a test finds in it was written during that run.
  setup.Files["RESULT.TXT"] = "";
  setup.Caller.Name = "Ada Lovelace";
  setup.Caller.Handle = "Ada";
  setup.Caller.Node = 3;
  return setup;
}

// Does not wait for the mark; a test that needs it must wait for the text itself. An empty text
// sends Enter alone.
void Answer(dt::DoorUnderTest& door, const std::string& text) {
  door.Type(text);
  door.Press(dt::Key::Enter);
}

bool EndsWith(const std::string& s, const std::string& end) {
  // The size is compared first because the subtraction is unsigned: with a shorter s it would wrap
  // round and compare would throw.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(QuizThroughTestKit, EachAnswerIsMarkedAndALowScoreGoesOnTheStudyList) {
  dt::DoorUnderTest door(QuizSetup());
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstQuestion)) << door.ScreenText();
  Answer(door, "operator");
  ASSERT_TRUE(door.WaitForText("1 correct")) << door.ScreenText();
  // The first answer is marked on row 7 and the second on row 8. The waits come first so that the
  // row is read after its mark is drawn.
  EXPECT_NE(door.ScreenRow(7).find("operator"), std::string::npos) << door.ScreenRow(7);
  EXPECT_NE(door.ScreenRow(7).find("Right"), std::string::npos) << door.ScreenRow(7);

  Answer(door, "Jennings");
  ASSERT_TRUE(door.WaitForText("Wrong")) << door.ScreenText();
  EXPECT_NE(door.ScreenRow(8).find("Jennings"), std::string::npos) << door.ScreenRow(8);
  EXPECT_NE(door.ScreenRow(8).find("Wrong"), std::string::npos) << door.ScreenRow(8);
  EXPECT_EQ(door.ScreenRow(8).find("correct"), std::string::npos) << "no score after a wrong answer";

  // The remaining eight answers are sent without waiting for their marks. The door ends by itself
  // after the tenth, with one right answer out of ten.
  for (int question = 3; question <= 10; ++question) Answer(door, "no idea");
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  // The study list names the caller's handle in capitals.
  EXPECT_NE(door.ReadNodeFile("RESULT.TXT").find("ADA"), std::string::npos) << door.ReadNodeFile("RESULT.TXT");
}

TEST(QuizThroughTestKit, ADroppedCarrierEndsTheCallWithCodeZeroAndALogLine) {
  // Each pass uses a new setup and a new door, so the second log and result file hold nothing from
  // the first.
  for (bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP line" : "socketpair line");
    dt::DoorSetup setup = QuizSetup();
    setup.TcpLine = tcp;
    dt::DoorUnderTest door(setup);
    door.Start();
    ASSERT_TRUE(door.WaitForText(FirstQuestion)) << door.ScreenText();
    door.DropCarrier();
    EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
    EXPECT_EQ(door.ExitCode(), 0);
    const auto log = door.NodeFileLines("TALV.LOG");
    // Must stop the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(EndsWith(log.back(), "RA03 Carrier lost.")) << log.back();
    EXPECT_EQ(door.ReadNodeFile("RESULT.TXT"), "") << "nobody is recorded for an unfinished quiz";
  }
}

TEST(QuizThroughTestKit, BackspaceAndArrowsEditTheAnswerBeforeEnterSendsIt) {
  dt::DoorUnderTest door(QuizSetup());
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstQuestion)) << door.ScreenText();
  door.Type("operatorx");
  door.Press(dt::Key::Backspace);
  door.Press(dt::Key::Left);
  door.Press(dt::Key::Right);
  // The x is gone and the cursor is back at the end, so Enter alone sends "operator". An arrow key
  // leaving stray characters in the field would make the answer wrong.
  Answer(door, "");
  ASSERT_TRUE(door.WaitForText("1 correct")) << door.ScreenText();
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0);
}

class QuizClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!dt::FakeClockAvailable()) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer must be the first library a program loads.
    GTEST_SKIP() << "libfaketime cannot be preloaded into a sanitizer build";
#endif
  }
};

TEST_F(QuizClock, TheDoorRunsOnTheTestsClock) {
  dt::DoorSetup setup = QuizSetup();
  std::tm christmasEve{};
  christmasEve.tm_year = 2026 - 1900;
  // Months count from 0, so 11 is December.
  christmasEve.tm_mon = 11;
  christmasEve.tm_mday = 24;
  christmasEve.tm_hour = 21;
  christmasEve.tm_min = 14;
  // Lets mktime work out whether summer time applies; the time is read as local time.
  christmasEve.tm_isdst = -1;
  setup.ClockStart = std::chrono::system_clock::from_time_t(std::mktime(&christmasEve));
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstQuestion)) << door.ScreenText();
  // Moved only after the question is up, so the first log line keeps the starting time. Two hours
  // from 21:14 is 23:14, still the same date. The seconds start at 0, which leaves almost a minute
  // before the logged minute would change.
  door.AdvanceClock(std::chrono::hours(2));
  Answer(door, "operator");
  ASSERT_TRUE(door.WaitForText("1 correct")) << door.ScreenText();
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0);
  const auto log = door.NodeFileLines("TALV.LOG");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("> 24-Dec 21:14", 0), 0u) << log.front();
  EXPECT_EQ(log.back().rfind("> 24-Dec 23:14", 0), 0u) << log.back();
}

TEST_F(QuizClock, TheCallersTimeRunsOutWhenTheClockIsMovedPastIt) {
  dt::DoorSetup setup = QuizSetup();
  // The starting time does not matter here; the clock only has to be movable.
  setup.FakeClock = true;
  setup.Caller.MinutesLeft = 5;
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstQuestion)) << door.ScreenText();
  // Six minutes is one more than the caller's five.
  door.AdvanceClock(std::chrono::minutes(6));
  // A key wakes the door, which then finds the time gone.
  door.Type("o");
  EXPECT_TRUE(door.WaitForText("daily time limit exceeded")) << door.ScreenText();
  // The carrier is never dropped, so the door has to end the call itself.
  EXPECT_EQ(door.WaitForExit(), 0) << door.ScreenText();
}

}  // namespace
