// The lightbar menu as the caller's terminal shows it: the bar on the
// current item in its own colour, moved by the arrows, Home and End; Enter
// or a hot key choosing, Esc leaving; a numbered list for a plain caller.
#include "blocks/lightbar_menu.h"
#include "blocks/blocks_fixture.h"

namespace {

using LightbarMenuTest = BlocksTest;

const MenuItems Items = {{'V', "View"}, {'a', "Add a line"}, {'Q', "Quit"}};
constexpr uint8_t X = 10, Y = 5;
constexpr int BarWidth = 12;  // "Add a line" and a blank either side

// Where the bar stands on an ANSI caller's screen: the one item row drawn
// black on grey.
int BarRow(CallerScreen& caller) {
  int found = 0;
  for (int i = 0; i < 3; ++i) {
    const CallerCell c = caller.Cell(X, Y + i);
    if (c.Fg == 0 && c.Bg == 7) found = found == 0 ? Y + i : -1;
  }
  return found;
}

TEST_F(LightbarMenuTest, TheItemsAreDrawnWithTheBarOnTheFirst) {
  Ansi();
  line.Type("\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 0u);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.At(X, Y, BarWidth), " View       ");
  EXPECT_EQ(caller.At(X, Y + 1, BarWidth), " Add a line ");
  EXPECT_EQ(caller.At(X, Y + 2, BarWidth), " Quit       ");
  EXPECT_EQ(BarRow(caller), Y);
  // The bar runs the whole width, the other rows in the normal colour.
  EXPECT_EQ(caller.Cell(X + BarWidth - 1, Y).Bg, 7);
  EXPECT_EQ(caller.Cell(X + BarWidth, Y).Bg, 0);
  EXPECT_EQ(caller.Cell(X, Y + 1).Fg, 7);
  EXPECT_EQ(caller.Cell(X, Y + 1).Bg, 0);
  // The sysop's screen shows the same.
  EXPECT_EQ(ScreenCell(X - 1, Y - 1).Attr, 0x70);
  EXPECT_EQ(ScreenCell(X - 1, Y).Attr, 0x07);
}

TEST_F(LightbarMenuTest, DownAndEnterChooseTheItemUnderTheBar) {
  Ansi();
  line.Type("\x1b[B\x1b[B\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 2u);
  EXPECT_EQ(BarRow(Caller()), Y + 2);
}

TEST_F(LightbarMenuTest, UpFromTheFirstGoesRoundToTheLast) {
  Ansi();
  line.Type("\x1b[A\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 2u);
  line.Type("\x1b[B\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y, {.First = 2}), 0u);
}

TEST_F(LightbarMenuTest, HomeAndEndGoToTheEnds) {
  Ansi();
  line.Type("\x1b[F\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 2u);
  line.Type("\x1b[F\x1b[H\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 0u);
}

TEST_F(LightbarMenuTest, AHotKeyInEitherCaseChoosesAndMovesTheBarThere) {
  Ansi();
  line.Type("A");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 1u);
  EXPECT_EQ(BarRow(Caller()), Y + 1);
  line.Type("x" "q");  // x is no item's: passed over
  EXPECT_EQ(LightbarMenu(Items, X, Y), 2u);
}

TEST_F(LightbarMenuTest, EscLeavesWithNoChoice) {
  Ansi();
  line.Type("\x1b[B\x1b");
  EXPECT_EQ(LightbarMenu(Items, X, Y), std::nullopt);
}

TEST_F(LightbarMenuTest, TheColoursAreTheDoorsToSet) {
  Ansi();
  line.Type("\x1b[B\r");
  const LightbarStyle style{.Normal = 0x1F, .Current = 0x4E, .Margin = 0};
  EXPECT_EQ(LightbarMenu(Items, X, Y, style), 1u);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.At(X, Y + 1, 10), "Add a line");
  EXPECT_EQ(caller.Cell(X, Y + 1).Fg, 14);
  EXPECT_EQ(caller.Cell(X, Y + 1).Bg, 4);
  EXPECT_EQ(caller.Cell(X, Y).Fg, 15);
  EXPECT_EQ(caller.Cell(X, Y).Bg, 1);
}

TEST_F(LightbarMenuTest, TheDoorsColourIsPutBackAfterwards) {
  Ansi();
  DoorTextColor(14);
  line.Type("\r");
  LightbarMenu(Items, X, Y);
  Write("after");
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.Cell(X + BarWidth, Y).Fg, 14);
  EXPECT_EQ(caller.Cell(X + BarWidth, Y).Bg, 0);
  EXPECT_EQ(Crt.LocalAttr, 14);
}

TEST_F(LightbarMenuTest, AnAvatarCallerSeesTheBarMove) {
  Avatar();
  line.Type("\x1b[B");
  line.Type("\r");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 1u);
  AvatarScreen& caller = AvatarCaller();
  EXPECT_TRUE(caller.Unread().empty());
  EXPECT_EQ(caller.Row(Y), std::string(X - 1, ' ') + " View");
  EXPECT_EQ(caller.Row(Y + 1), std::string(X - 1, ' ') + " Add a line");
  EXPECT_EQ(caller.At(X, Y).Attr, 0x07);
  EXPECT_EQ(caller.At(X, Y + 1).Attr, 0x70);
  EXPECT_EQ(caller.At(X + BarWidth - 1, Y + 1).Attr, 0x70);
  EXPECT_EQ(caller.At(X, Y + 2).Attr, 0x07);
}

TEST_F(LightbarMenuTest, APlainCallerGetsANumberedList) {
  Plain();
  line.Type("2");
  EXPECT_EQ(LightbarMenu(Items, X, Y), 1u);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.Row(1), "1) [V] View");
  EXPECT_EQ(caller.Row(2), "2) [A] Add a line");
  EXPECT_EQ(caller.Row(3), "3) [Q] Quit");
  EXPECT_EQ(caller.Row(4), "Your choice: 2");
}

TEST_F(LightbarMenuTest, APlainCallersHotKeysAndEscWorkToo) {
  Plain();
  line.Type("9q");  // no ninth item
  EXPECT_EQ(LightbarMenu(Items, X, Y), 2u);
  line.Type("\x1b");
  EXPECT_EQ(LightbarMenu(Items, X, Y), std::nullopt);
}

TEST_F(LightbarMenuTest, AnEmptyMenuHasNoChoice) {
  Ansi();
  EXPECT_EQ(LightbarMenu({}, X, Y), std::nullopt);
}

}  // namespace
