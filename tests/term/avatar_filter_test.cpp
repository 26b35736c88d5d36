/*
 * Feeds Avatar commands to AvatarFilter one byte at a time and checks what each leaves behind: the
 * bytes passed on as text, the local screen and cursor, the two attributes, and the bytes sent to
 * the caller. A command that is carried out passes nothing on, yet goes down the line as it came,
 * even where its local effect is cut or ignored. Taking the sent bytes also empties them, so a
 * later check sees only what followed.
 */
#include "session/session.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

class AvatarFilterTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    StartRemoteSession(true, true);
  }
  // What the filter passes on, byte by byte.
  std::string Filter(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += AvatarFilter(c);
    return out;
  }
  // A row of the screen buffer as characters.
  std::string Row(int y) { return ScreenRowText(y); }
  uint8_t AttrAt(int x, int y) { return ScreenCell(x - 1, y - 1).Attr; }
};

TEST_F(AvatarFilterTest, PlainTextPassesStraightThrough) {
  EXPECT_EQ(Filter("Hello"), "Hello");
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(AvatarFilterTest, AttributeCommandSetsBothAttributesAndIsSentWhole) {
  // 0x9E loses its top bit locally and becomes 0x1E, but the caller is sent the byte unchanged.
  EXPECT_EQ(Filter(B({0x16, 0x01, 0x9E})), "");
  EXPECT_EQ(Crt.LocalAttr, 0x1E);  // blink is never taken from 01h
  EXPECT_EQ(Term.RemoteAttr, 0x1E);
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 0x01, 0x9E})));
  // Background 0 turns 0x1E into 0x0E, which goes out as a new attribute command.
  DoorTextBackground(0);  // only the difference follows
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 0x01, 0x0E})));
  // 02h adds the blink bit to the current attribute: 0x0E becomes 0x8E.
  Filter(B({0x16, 0x02}));
  EXPECT_EQ(Crt.LocalAttr, 0x8E);
  EXPECT_EQ(Term.RemoteAttr, 0x8E);
}

// 16h is held back until the next byte shows whether a command follows; if not, both come out and
// the buffer is left empty.
TEST_F(AvatarFilterTest, NotACommandGoesOnAsText) {
  EXPECT_EQ(Hex(Filter(B({0x16, 0x41}))), Hex(B({0x16, 0x41})));
  EXPECT_EQ(Hex(Filter(B({0x16, 0x00}))), Hex(B({0x16, 0x00})));
  EXPECT_EQ(Hex(Filter(B({0x16, 0x0F}))), Hex(B({0x16, 0x0F})));
  EXPECT_EQ(line.TakeSent(), "");
  EXPECT_TRUE(Emulation.AvatarBuffer.empty());
}

TEST_F(AvatarFilterTest, RepeatCharacterShowsLocallyAndSendsTheThreeBytes) {
  // 0x0A is the repeat count 10 here, not a line feed.
  EXPECT_EQ(Filter(B({0x19, '-', 0x0A})), "");
  EXPECT_EQ(Row(1), "----------");
  EXPECT_EQ(Cursor(), std::make_pair(11, 1));
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x19, '-', 0x0A})));
}

TEST_F(AvatarFilterTest, FormFeedSendsCyanFirstAndClears) {
  CrtWrite('x');
  // Switched on beforehand, so the last check shows that the form feed switches it off.
  Term.InsertMode = true;
  Filter(B({0x0C}));
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 0x01, 0x03, 0x0C})));
  EXPECT_EQ(Crt.LocalAttr, 3);
  EXPECT_EQ(Term.RemoteAttr, 3);
  EXPECT_EQ(Row(1), "");
  EXPECT_FALSE(Term.InsertMode);
}

TEST_F(AvatarFilterTest, CursorCommandsMoveAndStayInsideTheWindow) {
  struct Case {
    std::string Bytes;
    std::pair<int, int> From, To;
  };
  // 08h takes the row before the column, so 12, 40 ends at column 40, row 12.
  const Case cases[] = {
      {B({0x16, 0x03}), {5, 5}, {5, 4}},
      {B({0x16, 0x04}), {5, 5}, {5, 6}},
      {B({0x16, 0x05}), {5, 5}, {4, 5}},
      {B({0x16, 0x06}), {5, 5}, {6, 5}},
      {B({0x16, 0x03}), {5, 1}, {5, 1}},   // would leave the window: ignored
      {B({0x16, 0x05}), {1, 5}, {1, 5}},
      {B({0x16, 0x06}), {80, 5}, {80, 5}},
      {B({0x16, 0x04}), {5, 25}, {5, 25}},
      {B({0x16, 0x08, 12, 40}), {1, 1}, {40, 12}},
      {B({0x16, 0x08, 30, 40}), {3, 3}, {3, 3}},
      {B({0x16, 0x08, 0, 0}), {3, 3}, {3, 3}},
  };
  for (const auto& c : cases) {
    CrtGotoXY(c.From.first, c.From.second);
    // Set again for each case, as even a move that is ignored must end insert mode.
    Term.InsertMode = true;
    Filter(c.Bytes);
    EXPECT_EQ(Cursor(), c.To) << Hex(c.Bytes);
    EXPECT_FALSE(Term.InsertMode);
    EXPECT_EQ(Hex(line.TakeSent()), Hex(c.Bytes));
  }
}

TEST_F(AvatarFilterTest, ClearToEndOfLineAndDeleteCharacter) {
  for (char c : std::string("abcdef")) CrtWrite(static_cast<uint8_t>(c));
  // A marker in column 80 shows how far the shift reaches: it must arrive in column 79.
  ScreenCell(79, 0) = Cell{'z', 7};
  // Differs from the local attribute, so the blank that fills column 80 shows which of the two it
  // was given.
  Term.RemoteAttr = 0x40;
  CrtGotoXY(2, 1);
  Filter(B({0x16, 0x0E}));
  EXPECT_EQ(Row(1).substr(0, 6), "acdef ");
  EXPECT_EQ(ScreenCell(78, 0).Ch, 'z');
  EXPECT_EQ(ScreenCell(79, 0), (Cell{' ', 0x40}));
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  CrtGotoXY(4, 1);
  Filter(B({0x16, 0x07}));
  EXPECT_EQ(Row(1), "acd");
}

TEST_F(AvatarFilterTest, InsertModePushesTheLineRight) {
  for (char c : std::string("abc")) CrtWrite(static_cast<uint8_t>(c));
  // This marker is pushed off the right edge when the line moves.
  ScreenCell(79, 0) = Cell{'z', 7};
  CrtGotoXY(2, 1);
  Filter(B({0x16, 0x09}));
  EXPECT_TRUE(Term.InsertMode);
  LocalWrite('X');
  LocalWrite('\r');  // not pushed
  EXPECT_EQ(Row(1), "aXbc");
  EXPECT_EQ(ScreenCell(79, 0).Ch, ' ');  // column 80 was lost
}

TEST_F(AvatarFilterTest, FillIsCutAtTheScreenEdge) {
  CrtGotoXY(78, 24);
  // The arguments are attribute, character, rows and columns. From column 78, row 24, only 2 of
  // the 5 rows and 3 of the 10 columns fit.
  Filter(B({0x16, 0x0D, 0x1E, '#', 5, 10}));
  EXPECT_EQ(Crt.LocalAttr, 0x1E);
  EXPECT_EQ(Term.RemoteAttr, 0x1E);
  EXPECT_EQ(Cursor(), std::make_pair(78, 24));
  for (int y = 24; y <= 25; ++y)
    for (int x = 78; x <= 80; ++x) EXPECT_EQ(ScreenCell(x - 1, y - 1), (Cell{'#', 0x1E})) << x << "," << y;
  EXPECT_EQ(ScreenCell(76, 23).Ch, ' ');
  EXPECT_EQ(ScreenCell(0, 0).Ch, ' ');  // nothing wrapped round
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 0x0D, 0x1E, '#', 5, 10})));
}

TEST_F(AvatarFilterTest, FillIsCutAboveTheStatusRows) {
  ShowStatusRows();
  // Row 24 belongs to the status rows now; the marker shows whether the fill reaches it.
  ScreenCell(0, 23) = Cell{'S', 0x70};
  CrtGotoXY(1, 22);
  // Ten rows are asked for from row 22, but only rows 22 and 23 are left above the status rows.
  // 0x9F is stored as 0x1F.
  Filter(B({0x16, 0x0C, 0x9F, 10, 2}));  // blanks, attribute without blink
  EXPECT_EQ(ScreenCell(0, 21), (Cell{' ', 0x1F}));
  EXPECT_EQ(ScreenCell(1, 22), (Cell{' ', 0x1F}));
  EXPECT_EQ(ScreenCell(2, 22).Attr, 7);
  EXPECT_EQ(ScreenCell(0, 23), (Cell{'S', 0x70}));
  EXPECT_EQ(Term.RemoteAttr, 0x1F);
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 0x0C, 0x9F, 10, 2})));
}

TEST_F(AvatarFilterTest, FillOfZeroRowsFillsNothing) {
  Filter(B({0x16, 0x0D, 0x1E, '#', 0, 10}));
  EXPECT_EQ(Row(1), "");
}

// Rows 1-25 each start with a letter, so scrolled rows can be recognised.
class AvatarScroll : public AvatarFilterTest {
 protected:
  void SetUp() override {
    AvatarFilterTest::SetUp();
    for (int y = 0; y < ScreenRows; ++y)
      for (int x = 0; x < ScreenCols; ++x) ScreenCell(x, y) = Cell{static_cast<uint8_t>('A' + y), 7};
    // An unusual position, so a cursor left behind by the scroll would be noticed.
    CrtGotoXY(7, 9);
  }
  // Takes columns and rows from 1, as the Avatar commands do, while ScreenCell counts from 0.
  char At(int x, int y) { return static_cast<char>(ScreenCell(x - 1, y - 1).Ch); }
};

TEST_F(AvatarScroll, UpMovesTheAreaOnlyAndRestoresWindowAndCursor) {
  // The first argument is the distance, then come top, left, bottom and right. Row 3 receives row
  // 5's E, row 4 receives F, and rows 5 and 6 are blanked.
  Filter(B({0x16, 0x0A, 2, 3, 10, 6, 20}));  // rows 3-6, columns 10-20, up 2
  EXPECT_EQ(At(10, 3), 'E');
  EXPECT_EQ(At(20, 4), 'F');
  EXPECT_EQ(At(10, 5), ' ');
  EXPECT_EQ(At(20, 6), ' ');
  EXPECT_EQ(At(9, 3), 'C');  // left of the area
  EXPECT_EQ(At(21, 3), 'C');
  EXPECT_EQ(At(10, 7), 'G');
  EXPECT_EQ(Cursor(), std::make_pair(7, 9));
  EXPECT_EQ(CrtWindowHeight(), 25);
  EXPECT_EQ(CrtWindowWidth(), 80);
}

TEST_F(AvatarScroll, DownAndClearAndZeroEdges) {
  // Top, left and right are all 0 here. Row 1 moves down to row 2 in column 1 alone, so column 2
  // keeps its B.
  Filter(B({0x16, 0x0B, 1, 0, 0, 2, 0}));  // 0 counts as 1: rows 1-2, column 1
  EXPECT_EQ(At(1, 1), ' ');
  EXPECT_EQ(At(1, 2), 'A');
  EXPECT_EQ(At(2, 2), 'B');
  Filter(B({0x16, 0x0A, 0, 10, 1, 10, 80}));  // n 0 clears the area
  EXPECT_EQ(ScreenRowText(10), "");
  EXPECT_EQ(At(1, 11), 'K');
}

TEST_F(AvatarScroll, AreaIsCutAtTheScreenAndTheStatusRows) {
  // One row up from row 20: row 24 takes row 25's Y and row 25 goes blank, while column 69, just
  // outside, is untouched.
  Filter(B({0x16, 0x0A, 1, 20, 70, 99, 200}));  // bottom 25, right 80
  EXPECT_EQ(At(70, 24), 'Y');
  EXPECT_EQ(At(80, 25), ' ');
  EXPECT_EQ(At(69, 25), 'Y');
  ShowStatusRows();
  CrtGotoXY(7, 9);
  // The bottom is now cut to 23, so T and U from rows 20 and 21 land in rows 22 and 23. Column 1
  // is checked because the first scroll began at column 70.
  Filter(B({0x16, 0x0B, 2, 20, 1, 99, 80}));  // rows 20-23 down 2
  EXPECT_EQ(At(1, 21), ' ');
  EXPECT_EQ(At(1, 22), 'T');
  EXPECT_EQ(At(1, 23), 'U');
  EXPECT_EQ(At(1, 24), 'X');
  EXPECT_EQ(At(1, 25), 'Y');
  EXPECT_EQ(Cursor(), std::make_pair(7, 9));
  EXPECT_EQ(CrtWindowHeight(), 23);
}

TEST_F(AvatarScroll, InsideOutAreaDoesNothing) {
  // The bottom, 5, lies above the top, 10.
  Filter(B({0x16, 0x0A, 1, 10, 1, 5, 80}));
  EXPECT_EQ(At(1, 5), 'E');
  EXPECT_EQ(At(1, 10), 'J');
}

TEST_F(AvatarFilterTest, RepeatPatternShowsThePattern) {
  // The pattern's length comes first, then its bytes, then the count: 2 characters shown 3 times
  // give 6.
  Filter(B({0x16, 0x19, 2, '-', '=', 3}));
  EXPECT_EQ(Row(1), "-=-=-=");
  EXPECT_TRUE(Emulation.AvatarBuffer.empty());
}

TEST_F(AvatarFilterTest, OverlongRepeatPatternIsSwallowedWhole) {
  // Three leading bytes, 253 of pattern and the count make 257, more than the 255 the buffer may
  // hold. The filter must still find the end of the command, or the "ok" after it would be lost or
  // pattern bytes would show as text.
  std::string cmd = B({0x16, 0x19, 253});
  cmd += std::string(253, 'p');
  cmd += B({2});
  EXPECT_EQ(Filter(cmd + "ok"), "ok");
  EXPECT_LE(Emulation.AvatarBuffer.size(), 255u);
  EXPECT_EQ(Row(1), "");
}

TEST_F(AvatarFilterTest, ACommandSplitOverCallsIsStillRecognised) {
  // The unfinished command is kept between calls; row 3 and column 4 arrive separately, and the
  // cursor moves once the last is in.
  EXPECT_EQ(Filter(B({0x16})), "");
  EXPECT_EQ(Filter(B({0x08, 3})), "");
  EXPECT_EQ(Filter(B({4})), "");
  EXPECT_EQ(Cursor(), std::make_pair(4, 3));
}

}  // namespace
