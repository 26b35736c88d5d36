// The hot-key menu: its rows on the caller's screen, a letter in either
// case choosing, other keys passed over.
#include "blocks/hot_key_menu.h"
#include "blocks/blocks_fixture.h"

namespace {

using HotKeyMenuTest = BlocksTest;

// The letters are in mixed case on purpose: the menu shows them all as capitals. The result is an
// item's position from 0, so Quit is 2.
const MenuItems Items = {{'v', "View the wall"}, {'A', "Add a line"}, {'q', "Quit"}};

TEST_F(HotKeyMenuTest, TheCallerSeesTheItemsAndThePrompt) {
  Ansi();
  DoorGotoXY(1, 2);
  line.Type("q");
  EXPECT_EQ(HotKeyMenu(Items), 2u);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.Row(2), "[V] View the wall");
  EXPECT_EQ(caller.Row(3), "[A] Add a line");
  EXPECT_EQ(caller.Row(4), "[Q] Quit");
  EXPECT_EQ(caller.Row(5), "Your choice: Q");
  EXPECT_EQ(caller.CursorY(), 6);
  EXPECT_EQ(ScreenRowText(5), "Your choice: Q");
}

TEST_F(HotKeyMenuTest, LettersChooseInEitherCase) {
  Ansi();
  line.Type("V");
  EXPECT_EQ(HotKeyMenu(Items), 0u);
  line.Type("a");
  EXPECT_EQ(HotKeyMenu(Items, "Pick: "), 1u);
  // Each menu takes four rows, three items and the prompt: the first fills rows 1 to 4, the second
  // rows 5 to 8.
  EXPECT_EQ(Caller().Row(8), "Pick: A");
}

TEST_F(HotKeyMenuTest, KeysThatAreNoItemsLettersArePassedOver) {
  Ansi();
  // A z, the Up arrow, Enter and a 1 come before the a that chooses. None of them is echoed after
  // the prompt, and a digit does not pick by position here.
  line.Type("z\x1b[A\r" "1a");
  EXPECT_EQ(HotKeyMenu(Items), 1u);
  EXPECT_EQ(Caller().Row(4), "Your choice: A");
}

TEST_F(HotKeyMenuTest, APlainCallerGetsTheSameMenu) {
  Plain();
  line.Type("Q");
  EXPECT_EQ(HotKeyMenu(Items), 2u);
  EXPECT_EQ(Caller().Row(1), "[V] View the wall");
  EXPECT_EQ(Caller().Row(4), "Your choice: Q");
}

TEST_F(HotKeyMenuTest, AMenuWithoutHotKeysIsRefused) {
  Ansi();
  EXPECT_THROW(HotKeyMenu({{0, "Nothing to press"}}), std::invalid_argument);
}

}  // namespace
