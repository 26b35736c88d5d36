// Boxes on both screens: the corners and lines of code page 437, the
// inside cleared, the colour given.
#include "blocks/box.h"
#include "blocks/blocks_fixture.h"

namespace {

using BoxTest = BlocksTest;

// Columns and rows count from 1, so the box covers columns 5 to 14 and rows 3 to 6.
constexpr uint8_t X = 5, Y = 3, W = 10, H = 4;
// The high digit is the background and the low one the foreground: 0x1E is 14 on 1, which the Fg
// and Bg checks below expect.
constexpr uint8_t YellowOnBlue = 0x1E;

// The 8 in these strings is W - 2, the width between the corners, so they must change together
// with W.
const std::string SingleTop = Cp437({0xDA}) + std::string(8, '\xC4') + Cp437({0xBF});
const std::string SingleSide = Cp437({0xB3}) + std::string(8, ' ') + Cp437({0xB3});
const std::string SingleBottom = Cp437({0xC0}) + std::string(8, '\xC4') + Cp437({0xD9});
const std::string DoubleTop = Cp437({0xC9}) + std::string(8, '\xCD') + Cp437({0xBB});
const std::string DoubleSide = Cp437({0xBA}) + std::string(8, ' ') + Cp437({0xBA});
const std::string DoubleBottom = Cp437({0xC8}) + std::string(8, '\xCD') + Cp437({0xBC});

TEST_F(BoxTest, ASingleLineBoxOnAnAnsiCaller) {
  Ansi();
  DoorGotoXY(1, 4);
  Write("text under the box");
  DrawBox(X, Y, W, H, BoxStyle::Single, YellowOnBlue);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.At(X, Y, W), Glyphs(SingleTop));
  EXPECT_EQ(caller.At(X, Y + 1, W), Glyphs(SingleSide));
  EXPECT_EQ(caller.At(X, Y + 2, W), Glyphs(SingleSide));
  EXPECT_EQ(caller.At(X, Y + 3, W), Glyphs(SingleBottom));
  // The text starts at column 1 of row 4, the box's second row. Columns 5 to 14 are covered, which
  // leaves "text" before the box and " box" from column 15 on.
  EXPECT_EQ(caller.Row(Y + 1), "text" + Glyphs(SingleSide) + " box");
  EXPECT_EQ(caller.Cell(X, Y).Fg, 14);
  EXPECT_EQ(caller.Cell(X + 3, Y + 2).Bg, 1);
  // The cursor waits inside, in the box's colour.
  EXPECT_EQ(caller.CursorX(), X + 1);
  EXPECT_EQ(caller.CursorY(), Y + 1);
  EXPECT_EQ(Crt.LocalAttr, YellowOnBlue);
}

TEST_F(BoxTest, TheSysopsScreenShowsTheSameBox) {
  Ansi();
  DrawBox(X, Y, W, H, BoxStyle::Double, YellowOnBlue);
  const std::string lead(X - 1, ' ');
  EXPECT_EQ(ScreenRowText(Y), lead + DoubleTop);
  EXPECT_EQ(ScreenRowText(Y + 1), lead + DoubleSide);
  EXPECT_EQ(ScreenRowText(Y + 3), lead + DoubleBottom);
  // ScreenCell counts from 0, unlike ScreenRowText, so this is column 6 of row 4, the first cell
  // inside the frame.
  EXPECT_EQ(ScreenCell(X, Y).Attr, YellowOnBlue);
  EXPECT_EQ(CrtWhereX(), X + 1);
  EXPECT_EQ(CrtWhereY(), Y + 1);
}

TEST_F(BoxTest, ADoubleLineBoxOnAnAvatarCaller) {
  Avatar();
  DrawBox(X, Y, W, H, BoxStyle::Double, YellowOnBlue);
  // Taking the bytes empties the line, so they are kept here for two uses: drawing the screen and
  // the search for the repeat code.
  const std::string sent = line.TakeSent();
  AvatarScreen caller(sent);
  EXPECT_TRUE(caller.Unread().empty());
  const std::string lead(X - 1, ' ');
  EXPECT_EQ(caller.Row(Y), lead + DoubleTop);
  EXPECT_EQ(caller.Row(Y + 2), lead + DoubleSide);
  EXPECT_EQ(caller.Row(Y + 3), lead + DoubleBottom);
  EXPECT_EQ(caller.At(X + 4, Y + 1).Attr, YellowOnBlue);
  // The runs of line go as AVATAR repeats.
  EXPECT_NE(sent.find(Cp437({25, 0xCD, 8})), std::string::npos);
}

TEST_F(BoxTest, TheSmallestBoxIsItsFourCorners) {
  Ansi();
  // Two by two leaves no room for edges or an inside, so lengths of W - 2 and H - 2 come to 0
  // here.
  DrawBox(X, Y, 2, 2, BoxStyle::Single, 0x07);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.At(X, Y, 2), Glyphs(Cp437({0xDA, 0xBF})));
  EXPECT_EQ(caller.At(X, Y + 1, 2), Glyphs(Cp437({0xC0, 0xD9})));
}

}  // namespace
