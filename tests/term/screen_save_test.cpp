/*
 * Saves parts of the local screen into a block, spoils the screen and checks what restoring brings
 * back. A block is an eight-byte header followed by a character and an attribute for each cell.
 * SaveScreen fills it; RestoreScreen writes it back and leaves it empty, so a block serves for one
 * restore.
 */
#include "session/session.h"
#include "term/screen_save.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

class ScreenSaveTest : public KitTest {
 protected:
  // Every cell different, so a misplaced byte shows.
  void Paint() {
    for (int y = 0; y < ScreenRows; ++y)
      for (int x = 0; x < ScreenCols; ++x)
        ScreenCell(x, y) = Cell{static_cast<uint8_t>(33 + (x + y) % 90), static_cast<uint8_t>(x ^ y)};
  }
  void Blank() { Crt.Cells.fill(Cell{'.', 0x4F}); }
};

TEST_F(ScreenSaveTest, WholeScreenComesBackWithCursorAndColour) {
  StartRemoteSession(true, false);
  Paint();
  const auto painted = Crt.Cells;
  CrtGotoXY(17, 9);
  Crt.LocalAttr = 0x1E;
  Term.RemoteAttr = 0x1E;
  ScreenBlock block;
  SaveScreen(block, 1, 1, 80, 25);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 8u + 80 * 25 * 2);
  // The header starts with the corner 1, 1, the cursor 17, 9 and the size 80, 25, then the
  // attribute.
  EXPECT_EQ(std::vector<uint8_t>(block->begin(), block->begin() + 8),
            (std::vector<uint8_t>{1, 1, 17, 9, 80, 25, 0x1E, 10}));
  EXPECT_EQ((*block)[8], painted[0].Ch);
  EXPECT_EQ((*block)[9], painted[0].Attr);
  Blank();
  // Blank changes only cells, so cursor and colours must be spoilt separately.
  CrtGotoXY(1, 1);
  Crt.LocalAttr = 7;
  Term.RemoteAttr = 7;
  RestoreScreen(block);
  EXPECT_FALSE(block);
  EXPECT_EQ(Crt.Cells, painted);
  EXPECT_EQ(Cursor(), std::make_pair(17, 9));
  EXPECT_EQ(Crt.LocalAttr, 0x1E);
  EXPECT_EQ(Term.RemoteAttr, 0x1E);
  EXPECT_EQ(line.TakeSent(), "");  // the caller's screen is not touched
  DoorTextColor(0x0F);             // colours go on from the restored attribute
  // Brightness is already on in 0x1E, so only the hue is sent.
  EXPECT_EQ(line.TakeSent(), "\033[37m");
}

TEST_F(ScreenSaveTest, ARectangleRestoresOnlyItself) {
  Paint();
  const auto painted = Crt.Cells;
  ScreenBlock block;
  SaveScreen(block, 10, 5, 20, 3);
  EXPECT_EQ(block->size(), 8u + 20 * 3 * 2);
  Blank();
  RestoreScreen(block);
  for (int y = 0; y < ScreenRows; ++y)
    for (int x = 0; x < ScreenCols; ++x) {
      // Columns 10 to 29 and rows 5 to 7, counted here from 0.
      const bool inside = x >= 9 && x < 29 && y >= 4 && y < 7;
      EXPECT_EQ(ScreenCell(x, y), inside ? painted[y * 80 + x] : (Cell{'.', 0x4F})) << x << "," << y;
    }
}

TEST_F(ScreenSaveTest, AnEmptyBlockHoldsOnlyTheHeader) {
  ScreenBlock block;
  SaveScreen(block, 5, 5, 0, 0);
  EXPECT_EQ(block->size(), 8u);
  RestoreScreen(block);
  EXPECT_FALSE(block);
}

TEST_F(ScreenSaveTest, ARectanglePastTheScreenStaysInsideTheBuffer) {
  Paint();
  const auto painted = Crt.Cells;
  ScreenBlock block;
  // This asks for 20000 cells where the screen has 2000.
  SaveScreen(block, 70, 20, 200, 100);  // runs past the last cell
  Blank();
  RestoreScreen(block);
  // Rows run on as the buffer lies, so row 20 from column 70 on is back, and
  // so is everything after it.
  EXPECT_EQ(ScreenCell(69, 19), painted[19 * 80 + 69]);
  EXPECT_EQ(ScreenCell(79, 24), painted[24 * 80 + 79]);
  EXPECT_EQ(ScreenCell(0, 0), (Cell{'.', 0x4F}));
}

}  // namespace
