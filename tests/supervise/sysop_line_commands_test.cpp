/*
 * Checks the sysop commands that act on the line or end the call: sending line noise, hanging up,
 * quitting and locking the caller out. The noise text is built first from scripted draws, then by
 * the real command as the line receives it. The other tests run a command through EndCode and then
 * look at the fake line, the log and the exit image, for remote and local sessions.
 */
#include <deque>
#include <set>

#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"
#include "texts/display_file.h"

namespace {

using namespace supervise_tests;

const std::set<uint8_t> Excluded = {1, 6, 11, 12, 17, 19, 22, 23, 25, 26, 96};

// Draws in the order given, then 'z' for ever.
std::function<uint8_t()> Draws(std::deque<uint8_t> values) {
  // The deque is captured by copy and mutable lets each call pop from that copy, so the case table
  // stays whole.
  return [values]() mutable {
    if (values.empty()) return static_cast<uint8_t>('z');
    uint8_t v = values.front();
    values.pop_front();
    return v;
  };
}

TEST(LineNoiseText, LowDrawsAreDrawnAgainTwiceAndControlCodesAreDropped) {
  struct Case {
    std::deque<uint8_t> Draws;
    std::string Start;  // what the first characters become
  };
  // In the row that begins with 11 and 12, both are low and drawn again, and the third draw, 17,
  // is dropped as excluded. The same goes for 19, 22 and 23; then 25 and 26 are drawn again and F
  // is kept.
  const std::vector<Case> cases = {
      {{'A'}, "A"},
      {{10, 'B'}, "B"},           // one low draw, drawn again
      {{10, 20, 'C'}, "C"},       // two low draws
      {{10, 20, 5}, "\x05"},      // the third draw is kept even when low
      {{0, 0, 0}, std::string(1, '\0')},
      {{27, 27, 27}, "\x1b"},
      {{'`', 'D'}, "D"},          // thrown away, not counted
      {{10, 20, 1, 'E'}, "E"},
      {{11, 12, 17, 19, 22, 23, 25, 26, 'F'}, "F"},
      {{6, 6, 6, 'G'}, "G"},
      {{33, 254}, "!\xfe"},
  };
  for (const Case& c : cases) {
    const std::string noise = LineNoiseText(Draws(c.Draws));
    EXPECT_EQ(noise.size(), 51u);
    EXPECT_EQ(noise.substr(0, c.Start.size()), c.Start);
    EXPECT_EQ(noise.substr(c.Start.size()), std::string(51 - c.Start.size(), 'z'));
  }
}

class SysopLineTest : public SupervisedTest {};

TEST_F(SysopLineTest, LineNoiseSends51CharactersWithoutTheExcludedCodes) {
  for (int round = 0; round < 20; ++round) {
    // Empties what the round before sent, so that the length below is that of one burst.
    line.TakeSent();
    LineNoise();
    const std::string sent = line.Sent;
    ASSERT_EQ(sent.size(), 51u);
    for (unsigned char c : sent) EXPECT_EQ(Excluded.count(c), 0u) << int(c);
  }
}

TEST_F(SysopLineTest, HangUpLowersDtrAndLeavesTheEndToTheCarrierWatch) {
  // Here -1 means that the command came back without ending the door; an ended door gives its halt
  // code, 0 in the tests below.
  EXPECT_EQ(EndCode(HangUp), -1);
  EXPECT_FALSE(line.Dtr);
  ASSERT_FALSE(line.Calls.empty());
  EXPECT_EQ(line.Calls.back(), "06h 0");
}

TEST_F(SysopLineTest, HangUpInLocalModeEndsTheDoor) {
  Session.LocalMode = true;
  EXPECT_EQ(EndCode(HangUp), 0);
  EXPECT_TRUE(line.Dtr);
}

TEST_F(SysopLineTest, QuitToBBSEndsTheDoor) { EXPECT_EQ(EndCode(QuitToBBS), 0); }

TEST_F(SysopLineTest, LockOutWithoutAFileShowsTheSuspendedText) {
  SetWord(ExitImage(), Xi::TimeLeft, 25);
  SetInteger(ExitImage(), Xi::Elapsed, 10);
  Display.HotKeys = "sS";
  EXPECT_EQ(EndCode(LockOut), 0);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 0);
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 0);
  // The 25 minutes that were left are added to the 10 elapsed, so the sum stays 35 while none
  // remain.
  EXPECT_EQ(GetInteger(ExitImage(), Xi::Elapsed), 35);
  EXPECT_EQ(Display.HotKeys, "");
  EXPECT_NE(line.Sent.find("Sorry, but your access to this system has been suspended by the sysop.\r\n"),
            std::string::npos);
  EXPECT_NE(LogText().find("User disconnected after lockout message.\r\n"), std::string::npos);
  ASSERT_FALSE(line.Calls.empty());
  EXPECT_EQ(line.Calls.front(), "09h");  // pending output purged first
  EXPECT_EQ(line.Calls.back(), "06h 0");  // hung up last
}

TEST_F(SysopLineTest, LockOutShowsTheLockOutFileInstead) {
  Session.AnsiMode = false;
  // With AnsiMode off, the .ASC file is the one shown.
  WriteFile("LOCKOUT.ASC", "Gone fishing.\r\n");
  EXPECT_EQ(EndCode(LockOut), 0);
  EXPECT_NE(line.Sent.find("Gone fishing."), std::string::npos);
  EXPECT_EQ(line.Sent.find("suspended"), std::string::npos);
  EXPECT_NE(LogText().find("User disconnected after lockout message."), std::string::npos);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 0);
}

TEST_F(SysopLineTest, LockOutInLocalModePurgesNothing) {
  Session.LocalMode = true;
  EXPECT_EQ(EndCode(LockOut), 0);
  // Local mode leaves the line alone, yet the security level is cleared as for a remote caller.
  EXPECT_EQ(line.Purges, 0);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 0);
}

}  // namespace
