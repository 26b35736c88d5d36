#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

struct MoveCase {
  int Cx, Cy, X, Y;
  const char* Expected;
};

TEST(AnsiMoveSequence, PicksTheShortestCandidateAndTheEarlierOnATie) {
  const MoveCase cases[] = {
      {1, 1, 10, 5, "\033[5;10H"},  // only the full form applies
      {10, 5, 10, 7, "\033[2B"},    // same column, down
      {10, 7, 10, 5, "\033[2A"},    // same column, up
      {10, 5, 3, 5, "\033[7D"},     // same row, back
      {3, 5, 10, 5, "\033[7C"},     // same row, forward
      {5, 5, 1, 5, "\033[5H"},      // row-only ties with "\033[4D" and wins as earlier
      {1, 3, 1, 1, "\033[H"},       // home beats row-only and up
      {9, 9, 12, 1, "\033[;12H"},   // column-only on row 1
      {1, 20, 1, 5, "\033[5H"},     // row-only, four characters, beats "\033[15A"
      {40, 1, 1, 1, "\033[H"},
      {70, 12, 1, 12, "\033[12H"},  // five characters against "\033[69D"'s five: earlier wins
      {1, 25, 80, 25, "\033[79C"},  // same row beats "\033[25;80H"
      {80, 1, 80, 25, "\033[24B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiMoveSequence(c.Cx, c.Cy, c.X, c.Y), c.Expected)
        << "(" << c.Cx << "," << c.Cy << ") -> (" << c.X << "," << c.Y << ")";
}

class DoorGotoXYTest : public KitTest {};

TEST_F(DoorGotoXYTest, AnsiMovesBothCursors) {
  StartRemoteSession(true, false);
  DoorGotoXY(10, 5);
  EXPECT_EQ(line.TakeSent(), "\033[5;10H");
  EXPECT_EQ(Cursor(), std::make_pair(10, 5));
  DoorGotoXY(10, 5);  // already there: nothing at all
  EXPECT_EQ(line.TakeSent(), "");
  DoorGotoXY(10, 7);
  EXPECT_EQ(line.TakeSent(), "\033[2B");
}

TEST_F(DoorGotoXYTest, AvatarUsesOneStepCommandsForNeighbours) {
  StartRemoteSession(true, true);
  struct Step {
    int X, Y;
    std::string Expected;
  };
  CrtGotoXY(10, 10);
  const Step steps[] = {
      {10, 11, B({0x16, 0x04})},  // down
      {10, 10, B({0x16, 0x03})},  // up
      {11, 10, B({0x16, 0x06})},  // right
      {10, 10, B({0x16, 0x05})},  // left
      {12, 12, B({0x16, 0x08, 12, 12})},
      {1, 25, B({0x16, 0x08, 25, 1})},
  };
  for (const auto& s : steps) {
    Term.InsertMode = true;
    DoorGotoXY(static_cast<uint8_t>(s.X), static_cast<uint8_t>(s.Y));
    EXPECT_EQ(Hex(line.TakeSent()), Hex(s.Expected)) << s.X << "," << s.Y;
    EXPECT_EQ(Cursor(), std::make_pair(s.X, s.Y));
    EXPECT_FALSE(Term.InsertMode);
  }
}

TEST_F(DoorGotoXYTest, ClampsToTheScreenAndAboveTheStatusRows) {
  StartRemoteSession(true, false);
  ShowStatusRows();
  DoorGotoXY(85, 30);
  EXPECT_EQ(line.TakeSent(), "\033[23;80H");
  EXPECT_EQ(Cursor(), std::make_pair(80, 23));
}

TEST_F(DoorGotoXYTest, BeforeTheDoorIsActiveOnlyTheLocalCursorMoves) {
  DoorGotoXY(20, 4);
  EXPECT_EQ(Cursor(), std::make_pair(20, 4));
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(DoorGotoXYTest, PlainCallerMovesWithLineEndsBlanksAndBackspaces) {
  StartRemoteSession(false, false);
  CrtGotoXY(5, 2);
  DoorGotoXY(8, 4);  // two rows down (column 1), then seven blanks
  EXPECT_EQ(line.TakeSent(), "\r\n\r\n       ");
  EXPECT_EQ(Cursor(), std::make_pair(8, 4));
  DoorGotoXY(3, 4);  // left on the same row: backspaces
  EXPECT_EQ(line.TakeSent(), "\b\b\b\b\b");
  EXPECT_EQ(Cursor(), std::make_pair(3, 4));
  DoorGotoXY(6, 1);  // a row above changes only the column
  EXPECT_EQ(line.TakeSent(), "   ");
  EXPECT_EQ(Cursor(), std::make_pair(6, 4));
}

TEST_F(DoorGotoXYTest, PlainMoveToAColumnOutsideTheWindowEnds) {
  StartRemoteSession(false, false);
  CrtWindow(1, 1, 40, 25);
  CrtGotoXY(1, 1);
  DoorGotoXY(60, 1);  // the blanks wrap inside the narrow window; no hang
  EXPECT_LT(CrtWhereX(), 60);
}

}  // namespace
