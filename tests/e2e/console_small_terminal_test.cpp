// The console on terminals that are not the PC screen: one smaller than
// 80 x 25, and types whose capabilities carry padding. What the sysop sees
// is read off a pseudo-terminal through libvterm.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/pc/screen.h"
#include "support/kit_fixture.h"
#include "support/pty_terminal.h"

namespace {

constexpr const char* ResizeRequest = "\x1b[8;25;80t";

class ConsoleSmallTerminal : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    unsetenv("DOOR_CONSOLE");
  }
  void TearDown() override {
    ConsoleStop();
    term_.reset();
    KitTest::TearDown();
  }

  void Open(int rows, int cols, const char* termName) {
    term_ = std::make_unique<PtyTerminal>(rows, cols);
    ASSERT_TRUE(ConsoleStartOn(term_->Slave(), term_->Slave(), termName)) << termName;
  }

  void PutText(int col0, int row0, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      ScreenCell(col0 + static_cast<int>(i), row0) = Cell{static_cast<uint8_t>(text[i]), attr};
    MarkScreenChanged();
  }

  // Draws, and waits until the terminal shows row 0 as given.
  void DrawAndWait(const std::string& firstRow) {
    ConsoleRefresh(true);
    ASSERT_TRUE(term_->SyncUntil([&] { return term_->RowText(0) == firstRow; })) << term_->Screen();
  }

  std::unique_ptr<PtyTerminal> term_;
};

size_t Occurrences(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

struct ResizeCase {
  const char* Term;
  int Rows, Cols;
  size_t Requests;  // how often the terminal is asked to become 80 x 25
};

TEST_F(ConsoleSmallTerminal, AsksTerminalsThatTakeItForTheFullScreenOnce) {
  const ResizeCase cases[] = {
      {"xterm-256color", 20, 80, 1}, {"screen", 25, 60, 1}, {"tmux-256color", 24, 79, 1},
      {"xterm-256color", 25, 80, 0},  // already the PC screen
      {"xterm-256color", 30, 100, 0},
      {"vt100", 20, 80, 0},  // a type that may not know the request
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.Term) + " " + std::to_string(c.Rows) + "x" + std::to_string(c.Cols));
    Open(c.Rows, c.Cols, c.Term);
    PutText(0, 0, "drawn", 0x07);
    DrawAndWait("drawn");
    // A resize afterwards draws again but does not ask again.
    PutText(0, 0, "again", 0x07);
    DrawAndWait("again");
    EXPECT_EQ(Occurrences(term_->Received(), ResizeRequest), c.Requests);
    ConsoleStop();
    term_.reset();
  }
}

TEST_F(ConsoleSmallTerminal, PaddingInCapabilitiesNeverReachesTheScreen) {
  Open(25, 80, "vt100");
  PutText(0, 0, "padded terminal", 0x0F);
  PutText(0, 2, "reverse row", 0x70);
  CrtGotoXY(30, 1);
  DrawAndWait("padded terminal");
  ConsoleStop();
  // The last screen stays with the cursor below it, moved there by the
  // console itself with a capability that carries padding.
  ASSERT_TRUE(term_->SyncUntil([&] { return term_->Cursor().row == 3; }))
      << testing::PrintToString(term_->Received());
  EXPECT_EQ(term_->Screen().find("$<"), std::string::npos) << term_->Screen();
  EXPECT_EQ(term_->Received().find("$<"), std::string::npos) << testing::PrintToString(term_->Received());
  EXPECT_EQ(term_->RowText(0), "padded terminal");
  EXPECT_EQ(term_->Cursor().col, 0);
}

TEST_F(ConsoleSmallTerminal, StatusRowsStayAtTheBottomOfAShortTerminal) {
  Open(20, 80, PtyTerminal::TermName);
  PutText(0, 0, "top row", 0x07);
  PutText(0, 16, "row 17 fits", 0x07);
  PutText(0, 17, "row 18 hidden", 0x07);
  PutText(0, 23, "Tess Sysop of Testville", 0x1F);
  PutText(0, 24, "Security: 100", 0x1F);
  CrtGotoXY(10, 25);
  DrawAndWait("top row");
  // One draw may reach the terminal in several reads: wait for all of it.
  ASSERT_TRUE(term_->SyncUntil([&] {
    return term_->RowText(19) == "Security: 100" && term_->RowText(18) == "Tess Sysop of Testville" &&
           term_->RowText(17).find("80x20") != std::string::npos && term_->Cursor().row == 19;
  })) << term_->Screen();
  EXPECT_EQ(term_->RowText(16), "row 17 fits");
  EXPECT_NE(term_->RowText(17).find("80x20"), std::string::npos) << term_->Screen();
  EXPECT_EQ(term_->RowText(18), "Tess Sysop of Testville");
  EXPECT_EQ(term_->Screen().find("row 18 hidden"), std::string::npos);
  EXPECT_EQ(term_->Cursor().row, 19) << "the cursor goes with its row";
  EXPECT_EQ(term_->Cursor().col, 9);

  // When the status rows go, the rows above take their place again.
  PutText(0, 23, std::string(23, ' '), 0x07);
  PutText(0, 24, std::string(13, ' '), 0x07);
  ConsoleRefresh(true);
  ASSERT_TRUE(term_->SyncUntil([&] {
    return term_->RowText(17) == "row 18 hidden" && term_->RowText(19).find("80x20") != std::string::npos;
  })) << term_->Screen();
  EXPECT_NE(term_->RowText(19).find("80x20"), std::string::npos) << term_->Screen();
}

}  // namespace
