// A door that hides the status rows has the whole 25 rows of both screens to
// write and move in; the rows go back to the status line when it is shown
// again.
#include <string>

#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "spine/lifecycle.h"
#include "supervise/status_line.h"
#include "supervise/status_rows.h"
#include "supervise/supervise_fixture.h"
#include "support/caller_screen.h"
#include "term/terminal.h"
#include "util/strings.h"

namespace {

using namespace supervise_tests;

class HiddenStatusRowsTest : public SupervisedTest {
 protected:
  TestSessionOptions SessionOptions() const override { return {.statusPage = 1}; }

  void WriteOnTheBottomRows() {
    DoorGotoXY(1, 24);
    Write("row twenty-four");
    DoorGotoXY(60, 25);
    Write("row twenty-five");
  }
  // Line 1 or 2 of the page, as the local screen shows it.
  static std::string StatusRow(const std::string& line) { return TrimTrail(line); }
};

TEST_F(HiddenStatusRowsTest, TheDoorWritesOnRows24And25OfBothScreens) {
  ASSERT_EQ(CrtWindowHeight(), 23);
  ShowStatusPage(NoStatusPage);
  EXPECT_EQ(CrtWindowHeight(), 25);
  WriteOnTheBottomRows();
  EXPECT_EQ(CrtWhereX(), 75);
  EXPECT_EQ(CrtWhereY(), 25);
  CallerScreen caller(line.Sent);
  EXPECT_EQ(caller.Row(24), "row twenty-four");
  EXPECT_EQ(caller.Row(25), std::string(59, ' ') + "row twenty-five");
  EXPECT_EQ(caller.CursorX(), 75);
  EXPECT_EQ(caller.CursorY(), 25);
  EXPECT_EQ(ScreenRowText(24), caller.Row(24));
  EXPECT_EQ(ScreenRowText(25), caller.Row(25));
}

TEST_F(HiddenStatusRowsTest, AClearedScreenGivesAllTwentyFiveRows) {
  ShowStatusPage(NoStatusPage);
  DoorClrScr();
  for (int row = 1; row <= 25; ++row) {
    DoorGotoXY(1, static_cast<uint8_t>(row));
    Write("row ", row);
  }
  CallerScreen caller(line.Sent);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(caller.Row(row), "row " + std::to_string(row)) << row;
    EXPECT_EQ(ScreenRowText(row), caller.Row(row)) << row;
  }
}

TEST_F(HiddenStatusRowsTest, TheStatusLineTakesItsRowsBackWhenShownAgain) {
  ShowStatusPage(NoStatusPage);
  WriteOnTheBottomRows();
  line.TakeSent();
  ShowStatusPage(1);
  EXPECT_EQ(line.TakeSent(), "");  // the status rows are the sysop's alone
  EXPECT_EQ(CrtWindowHeight(), 23);
  EXPECT_EQ(CrtWhereY(), 23);
  EXPECT_EQ(ScreenRowText(24), StatusRow(StatusLine1(1)));
  EXPECT_EQ(ScreenRowText(25), StatusRow(StatusLine2(1)));
  DoorGotoXY(1, 25);
  EXPECT_EQ(CrtWhereY(), 23);
  EXPECT_EQ(line.TakeSent(), "\033[23H");
}

TEST_F(HiddenStatusRowsTest, HidingThemGivesTheDoorTwentyFiveRowsAndShowingThemBackTwentyThree) {
  EXPECT_EQ(DoorScreenRows(), 23);
  HideStatusRows();
  EXPECT_EQ(DoorScreenRows(), 25);
  EXPECT_EQ(StatusPage(), NoStatusPage);
  EXPECT_EQ(PageToHandBack(), 1);  // an end from here gives the BBS its page back
  WriteOnTheBottomRows();
  CallerScreen caller(line.Sent);
  EXPECT_EQ(caller.Row(24), "row twenty-four");
  EXPECT_EQ(ScreenRowText(24), "row twenty-four");
  ShowStatusRows();
  EXPECT_EQ(DoorScreenRows(), 23);
  EXPECT_EQ(StatusPage(), 1);
  EXPECT_EQ(ScreenRowText(24), StatusRow(StatusLine1(1)));
  EXPECT_EQ(CrtWhereY(), 23);
}

TEST_F(HiddenStatusRowsTest, AnEndWhileTheyAreHiddenGivesTheBBSItsPageBack) {
  HideStatusRows();
  EXPECT_EQ(RunDoorProgram([] { Halt(0); }), 0);
  EXPECT_EQ(static_cast<uint8_t>(ReadFile("EXITINFO.BBS")[Xi::StatusPage]), 1);
}

TEST_F(HiddenStatusRowsTest, HidingThemTwiceStillGivesThePageBack) {
  HideStatusRows();
  HideStatusRows();
  EXPECT_EQ(PageToHandBack(), 1);
  ShowStatusRows();
  EXPECT_EQ(StatusPage(), 1);
  ShowStatusRows();
  EXPECT_EQ(StatusPage(), 1);
}

TEST_F(HiddenStatusRowsTest, AnAvatarCallerGetsTheBottomRowsToo) {
  Session.AvatarMode = true;
  HideStatusRows();
  DoorGotoXY(1, 25);
  Write("avatar 25");
  DoorGotoXY(1, 24);
  Write("avatar 24");
  EXPECT_NE(line.Sent.find(std::string("\x16\x08\x19\x01", 4)), std::string::npos);  // row 25, column 1
  EXPECT_EQ(ScreenRowText(25), "avatar 25");
  EXPECT_EQ(ScreenRowText(24), "avatar 24");
}

// A display file or the door's own sequences move in the 25 rows as well,
// and a line end on row 25 scrolls all of them.
TEST_F(HiddenStatusRowsTest, SequencesTheDoorWritesReachTheBottomRows) {
  HideStatusRows();
  Write("\x1b[2J\x1b[25;3Hz");
  Write("\x1b[25;1H\r\nnext");
  CallerScreen caller(line.Sent);
  EXPECT_EQ(ScreenRowText(25), "next");
  EXPECT_EQ(ScreenRowText(24), "  z");
  EXPECT_EQ(caller.Row(25), "next");
  EXPECT_EQ(caller.Row(24), "  z");
}

TEST_F(HiddenStatusRowsTest, TheSysopAtTheConsoleGetsThemToo) {
  OpenSession({.local = true, .statusPage = 1});
  HideStatusRows();
  DoorGotoXY(1, 25);
  Write("local 25");
  EXPECT_EQ(ScreenRowText(25), "local 25");
  EXPECT_EQ(CrtWhereY(), 25);
}

}  // namespace
