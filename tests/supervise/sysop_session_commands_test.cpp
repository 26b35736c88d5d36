/*
 * Calls the sysop's time and sysop-next commands directly and reads their effect from the exit
 * image, the status page and the line. The tests set the starting minutes or page first, because
 * the commands change these in place.
 */
#include "platform/pc/screen.h"
#include "supervise/status_line.h"
#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "support/session_watches.h"

namespace {

using namespace supervise_tests;

class SysopSessionTest : public SupervisedTest {};

TEST_F(SysopSessionTest, SysopNextTogglesAndShowsOnPage1) {
  SetStatusPage(4);
  ToggleSysopNext();
  EXPECT_EQ(GetByte(ExitImage(), Xi::SysopNext), 1);
  EXPECT_EQ(StatusPage(), 1);
  EXPECT_EQ(ScreenRowText(25).substr(38, 4), "[SN]");
  ToggleSysopNext();
  EXPECT_EQ(GetByte(ExitImage(), Xi::SysopNext), 0);
  EXPECT_EQ(StatusPage(), 1);
  EXPECT_EQ(ScreenRowText(25).find("[SN]"), std::string::npos);
}

TEST_F(SysopSessionTest, TimeUpAddsAMinuteAndSwitchesToPage1) {
  SetStatusPage(3);
  SetWord(ExitImage(), Xi::TimeLeft, 20);
  SetInteger(ExitImage(), Xi::Elapsed, 40);
  // The minute moves from one count to the other: 20 and 40 become 21 and 39, and the sum stays
  // 60.
  TimeUp();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 21);
  EXPECT_EQ(GetInteger(ExitImage(), Xi::Elapsed), 39);
  EXPECT_EQ(StatusPage(), 1);
}

TEST_F(SysopSessionTest, TimeDownChargesAWholeMinuteAtOnce) {
  SetWord(ExitImage(), Xi::TimeLeft, 10);
  CheckTime();
  Timing.ChargeTicks = 700;  // part of a minute already gathered
  TimeDown();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 9);
  EXPECT_EQ(GetInteger(ExitImage(), Xi::Elapsed), 1);
  // The part already gathered is dropped, not charged on top, so the next minute starts from zero
  // ticks.
  EXPECT_EQ(Timing.ChargeTicks, 0);
  EXPECT_EQ(StatusPage(), 1);
}

TEST_F(SysopSessionTest, TimeDownOnTheLastMinuteEndsTheCall) {
  WatchTimeWarnings(TimeWarning);
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  CheckTime();
  // A command that merely returned would give -1 here; 0 means it threw HaltRequest with that
  // code.
  EXPECT_EQ(EndCode(TimeDown), 0);
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 0);
  EXPECT_NE(line.Sent.find("Sorry, daily time limit exceeded -- call back tomorrow."), std::string::npos);
}

}  // namespace
