// Windows: a box over the screen that gives back what it covered, on the
// caller's screen and the sysop's, with the cursor and the colour.
#include "blocks/window.h"
#include "blocks/blocks_fixture.h"
#include "term/control_codes.h"

namespace {

// The row readers go to row 10, two past the filled text, so that a window's traces below the text
// would show as well. The windows opened in these tests end at row 8 or above.
class WindowTest : public BlocksTest {
 protected:
  // Rows 1-8 of text in two colours, the cursor left after the last.
  void FillScreen() {
    for (int row = 1; row <= 8; ++row) {
      DoorGotoXY(1, static_cast<uint8_t>(row));
      // Neighbouring rows differ in colour, so putting the covered cells back in a single colour
      // would be noticed.
      DoorTextColor(static_cast<uint8_t>(row % 2 == 0 ? 10 : 7));
      Write("Row ", row, ": the quick brown fox jumps over the lazy dog");
    }
    // 11 is the colour of no row, which lets a test tell the door's current colour from that of
    // the restored cells.
    DoorTextColor(11);
  }
  std::vector<std::string> CallerRows(CallerScreen& caller) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 10; ++row) rows.push_back(caller.Row(row));
    return rows;
  }
  std::vector<std::string> LocalRows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 10; ++row) rows.push_back(ScreenRowText(row));
    return rows;
  }
};

TEST_F(WindowTest, WhatTheWindowCoveredComesBackOnBothScreens) {
  Ansi();
  FillScreen();
  // The rows are copied out because Caller() hands back the same screen each time, and later
  // output changes it.
  const std::vector<std::string> callerBefore = CallerRows(Caller());
  const std::vector<std::string> localBefore = LocalRows();
  const LocalScreen cellsBefore = Crt;
  const int x = CrtWhereX(), y = CrtWhereY();
  {
    // The window draws itself when constructed and gives back the screen when its scope ends, so
    // the inner braces decide when the restoring happens.
    Window window(10, 2, 20, 5, BoxStyle::Double, 0x1F);
    Write("Inside");
    CallerScreen& caller = Caller();
    EXPECT_EQ(caller.At(11, 3, 6), "Inside");
    EXPECT_EQ(caller.Cell(11, 3).Bg, 1);
    EXPECT_NE(CallerRows(caller), callerBefore);
  }
  // Called again to feed the bytes sent as the window closed; without that the screen would still
  // show the box.
  CallerScreen& caller = Caller();
  EXPECT_EQ(CallerRows(caller), callerBefore);
  EXPECT_EQ(LocalRows(), localBefore);
  EXPECT_EQ(Crt.Cells, cellsBefore.Cells);
  // The covered cells' colours too.
  EXPECT_EQ(caller.Cell(12, 4).Fg, 10);
  EXPECT_EQ(caller.Cell(12, 3).Fg, 7);
  EXPECT_EQ(caller.Cell(12, 3).Bg, 0);
  // The cursor and the door's colour as they were.
  EXPECT_EQ(CrtWhereX(), x);
  EXPECT_EQ(CrtWhereY(), y);
  EXPECT_EQ(caller.CursorX(), x);
  EXPECT_EQ(caller.CursorY(), y);
  EXPECT_EQ(Crt.LocalAttr, 11);
  // Writing a character checks the colour the caller's terminal is really left in, not only the
  // door's own record of it.
  Write("!");
  EXPECT_EQ(Caller().Cell(x, y).Fg, 11);
}

TEST_F(WindowTest, NestedWindowsGiveBackTheScreenInTurn) {
  Ansi();
  FillScreen();
  const std::vector<std::string> before = CallerRows(Caller());
  {
    Window outer(5, 2, 30, 6, BoxStyle::Single, 0x1F);
    const std::vector<std::string> withOuter = CallerRows(Caller());
    {
      // The inner window overlaps the outer one in columns 20 to 34 of rows 4 to 7 and reaches
      // beyond it to the right and below, so closing it has to restore both the outer box and
      // plain text.
      Window inner(20, 4, 30, 5, BoxStyle::Double, 0x4E);
      EXPECT_NE(CallerRows(Caller()), withOuter);
    }
    EXPECT_EQ(CallerRows(Caller()), withOuter);
  }
  EXPECT_EQ(CallerRows(Caller()), before);
}

TEST_F(WindowTest, ABackquoteUnderTheWindowComesBackAsOne) {
  Ansi();
  DoorGotoXY(1, 3);
  // Codes are off only while the backquote is put on the screen. They are on again before the
  // window opens, so the restoring itself has to keep the backquote from being read as a code.
  Codes.BackquoteCodes = false;
  Write("a ` backquote");
  Codes.BackquoteCodes = true;
  const std::string row = Caller().Row(3);
  EXPECT_EQ(row, "a ` backquote");
  { Window window(1, 2, 20, 4, BoxStyle::Single, 0x07); }
  EXPECT_EQ(Caller().Row(3), row);
  EXPECT_TRUE(Codes.BackquoteCodes);
}

TEST_F(WindowTest, AnAvatarCallerGetsTheCoveredCellsBack) {
  Avatar();
  FillScreen();
  AvatarScreen& caller = AvatarCaller();
  // A copy, since the next AvatarCaller() feeds the very screen that caller refers to.
  const ScreenCells before = caller.Cells();
  { Window window(10, 2, 20, 5, BoxStyle::Single, 0x1F); }
  EXPECT_EQ(AvatarCaller().Cells(), before);
  EXPECT_TRUE(AvatarCaller().Unread().empty());
}

TEST_F(WindowTest, TheEndOfTheCallThrownThroughAWindowPutsBackTheSysopsScreen) {
  Ansi();
  FillScreen();
  const LocalScreen before = Crt;
  // Halt leaves the lambda by an exception, so the window is closed by stack unwinding and not by
  // reaching the end of its scope.
  const int code = HaltCodeOf([] {
    Window window(10, 2, 20, 5, BoxStyle::Single, 0x1F);
    Halt(3);
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(Crt.Cells, before.Cells);
}

TEST_F(WindowTest, ACarrierLostAsTheWindowGoesEndsTheCall) {
  Ansi();
  FillScreen();
  const int code = HaltCodeOf([this] {
    Window window(10, 2, 20, 5, BoxStyle::Single, 0x1F);
    // Dropped as the last step, so the loss is met while the window closes.
    line.Carrier = false;
  });
  EXPECT_NE(code, -1);
}

}  // namespace
