// The painter's line of a program's own (doormon's help line) on terminals
// of every common size: below the screen when a row is spare, over the
// last row or the size note for a while otherwise, and the rows it covered
// given back whole, with nothing of its letters left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_screen.h"
#include "platform/console/console_terminal.h"
#include "platform/pc/screen.h"
#include "support/kit_fixture.h"
#include "support/pty_terminal.h"

namespace {

constexpr const char* Help = " doormon: node 1, Sysop Sam - your keys go to the door - Ctrl-] detaches";
constexpr const char* Prefix = "Ctrl-] detaches";

class ConsoleFooter : public KitTest {
 protected:
  void TearDown() override {
    TerminalClose(false);
    term_.reset();
    KitTest::TearDown();
  }

  void Open(int rows, int cols) {
    term_ = std::make_unique<PtyTerminal>(rows, cols);
    ASSERT_TRUE(TerminalOpen(term_->Slave(), term_->Slave(), PtyTerminal::TermName));
  }

  static void PutText(int col0, int row0, const std::string& text, uint8_t attr) {
    for (int col = 0; col < ScreenCols; ++col)
      ScreenCell(col, row0) = Cell{static_cast<uint8_t>(col >= col0 && col - col0 < static_cast<int>(text.size())
                                                            ? text[static_cast<size_t>(col - col0)]
                                                            : ' '),
                                   attr};
    MarkScreenChanged();
  }

  // A quiz row at the top and status page 1 at the bottom, as doormon gets
  // them from a door.
  static void DoorScreen(const std::string& timeRow, bool statusShown = true) {
    PutText(0, 0, "top row", 0x07);
    PutText(0, 20, "row 21", 0x07);
    PutText(0, 21, "row 22", 0x07);
    PutText(0, 22, "row 23", 0x07);
    PutText(0, 23, statusShown ? "Sysop Sam of Chicago, IL at 0 bps" : "", statusShown ? 0x1F : 0x07);
    PutText(0, 24, timeRow, statusShown ? 0x1F : 0x07);
  }

  // Draws, and waits until the terminal's row shows the text from its
  // first column (the whole row when exact).
  bool DrawUntilRow(int row, const std::string& text, bool exact) {
    TerminalDraw();
    return term_->SyncUntil([&] {
      const std::string shown = term_->RowText(row);
      return exact ? shown == text : shown.find(text) != std::string::npos;
    });
  }

  std::unique_ptr<PtyTerminal> term_;
};

// Where the help line is while it covers, and what the row shows once it
// no longer does.
TEST_F(ConsoleFooter, TheHelpLineHasARowOnEveryTerminalSize) {
  struct Case {
    int Rows, Cols;
    int HelpRow;         // the terminal row of the help line while it covers
    int AfterRow;        // the row to look at once it covers no more
    const char* After;   // what that row shows then (found in it)
    bool HelpStays;      // the help line is still there then
  };
  const std::vector<Case> cases = {
      {26, 80, 25, 25, "Ctrl-] detaches", true},  // a spare row: the help stays
      {30, 80, 25, 25, "Ctrl-] detaches", true},
      {25, 80, 24, 24, "Security: 100   Time: 55 mins", false},  // over the last row, then the row again
      {24, 80, 21, 21, "Ctrl-] detaches", false},  // over the size note, then the note and the detach key
      {24, 80, 21, 21, "rows 22-23", false},
      {20, 80, 17, 17, "Ctrl-] detaches", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Cols) + "x" + std::to_string(c.Rows) + ": " + c.After);
    Open(c.Rows, c.Cols);
    DoorScreen("Security: 100   Time: 55 mins");
    PainterSetNotePrefix(Prefix);
    PainterSetFooter(Help, true);
    EXPECT_TRUE(DrawUntilRow(c.HelpRow, Help, true)) << term_->Screen();
    PainterSetFooter(Help, false);
    TerminalDraw();
    EXPECT_TRUE(term_->SyncUntil([&] {
      const std::string row = term_->RowText(c.AfterRow);
      return row.find(c.After) != std::string::npos && (row == Help) == c.HelpStays;
    })) << term_->Screen();
    // The status rows are on the terminal's last rows whatever its size.
    const int statusRow = c.Rows > ScreenRows ? ScreenRows - 1 : c.Rows - 1;
    if (statusRow != c.HelpRow) {
      EXPECT_EQ(term_->RowText(statusRow), "Security: 100   Time: 55 mins") << term_->Screen();
    }
    PainterSetFooter("");
    PainterSetNotePrefix("");
    TerminalClose(false);
    term_.reset();
  }
}

// A status page changed while the help covered the last row: once the help
// goes, the row is the door's, cell for cell and in its colours.
TEST_F(ConsoleFooter, TheRowTheHelpCoveredComesBackWithoutItsLetters) {
  Open(25, 80);
  DoorScreen("Security: 100   Time: 55 mins");
  TerminalDraw();
  PainterSetFooter(Help, true);
  ASSERT_TRUE(DrawUntilRow(24, Help, true)) << term_->Screen();
  DoorScreen("Security: 100   Time: 47 mins [SN]");
  TerminalDraw();
  PutText(0, 0, "drawn while covered", 0x07);
  ASSERT_TRUE(DrawUntilRow(0, "drawn while covered", true)) << term_->Screen();
  PainterSetFooter(Help, false);
  ASSERT_TRUE(DrawUntilRow(24, "Security: 100   Time: 47 mins [SN]", true)) << term_->Screen();
  // The row's text can arrive before its last blanks do: give the rest of
  // the row its time before looking at every cell.
  term_->SyncUntil([&] {
    for (int col = 0; col < ScreenCols; ++col)
      if (term_->CellAt(24, col).attrs.reverse) return false;
    return true;
  });
  for (int col = 0; col < ScreenCols; ++col) {
    const VTermScreenCell cell = term_->CellAt(24, col);
    EXPECT_FALSE(cell.attrs.reverse) << "column " << col << " is still the help line's";
  }
  PainterSetFooter("");
}

// The door's own console has no help line: a short terminal's note says
// which rows of the door's screen it cannot show.
TEST_F(ConsoleFooter, TheSizeNoteSaysWhatAShortTerminalLoses) {
  struct Case {
    int Rows, Cols;
    bool StatusShown;
    int NoteRow;
    const char* Lost;
  };
  const std::vector<Case> cases = {
      {24, 80, true, 21, "rows 22-23"},
      {24, 80, false, 23, "rows 24-25"},
      {20, 80, true, 17, "rows 18-23"},
      {25, 70, true, 22, "row 23 and columns 71-80"},
      {30, 70, true, 29, "columns 71-80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Cols) + "x" + std::to_string(c.Rows));
    Open(c.Rows, c.Cols);
    DoorScreen(c.StatusShown ? "Security: 100" : "", c.StatusShown);
    EXPECT_TRUE(DrawUntilRow(c.NoteRow, c.Lost, false)) << term_->Screen();
    EXPECT_NE(term_->RowText(c.NoteRow, c.Cols).find(std::to_string(c.Cols) + "x" + std::to_string(c.Rows)),
              std::string::npos)
        << term_->Screen();
    EXPECT_EQ(term_->RowText(c.NoteRow).find(Prefix), std::string::npos) << "a prefix nobody set";
    TerminalClose(false);
    term_.reset();
  }
}

}  // namespace
