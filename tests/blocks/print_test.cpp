// Print over the line: the formatted text on the caller's screen in the
// tagged colours, and the kit's display codes in it shown, never acted on.
#include "blocks/print.h"
#include "blocks/blocks_fixture.h"
#include "term/control_codes.h"

namespace {

using PrintTest = BlocksTest;

TEST_F(PrintTest, TheCallerSeesTheFormattedTextInTheTaggedColours) {
  Ansi();
  DoorGotoXY(1, 2);
  Print("`yellow`{}`lightgray` scored {:>4} points", "Anna", 42);
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.Row(2), "Anna scored   42 points");
  EXPECT_EQ(caller.Cell(1, 2).Fg, 14);
  EXPECT_EQ(caller.Cell(5, 2).Fg, 7);
  EXPECT_EQ(ScreenRowText(2), "Anna scored   42 points");
  EXPECT_EQ(ScreenCell(0, 1).Attr, 14);
}

TEST_F(PrintTest, ABackgroundTagAndPrintLn) {
  Ansi();
  PrintLn("`white on blue` Top ten `lightgray on black`");
  Print("next");
  CallerScreen& caller = Caller();
  EXPECT_EQ(caller.Row(1), " Top ten");
  EXPECT_EQ(caller.Cell(2, 1).Fg, 15);
  EXPECT_EQ(caller.Cell(2, 1).Bg, 1);
  EXPECT_EQ(caller.Row(2), "next");
  EXPECT_EQ(caller.Cell(1, 2).Bg, 0);
}

TEST_F(PrintTest, NumbersOfEveryKindPrintAsNumbers) {
  Ansi();
  const uint8_t node = 1;
  Print("Node {} of {}", node, static_cast<short>(-3));
  EXPECT_EQ(Caller().Row(1), "Node 1 of -3");
}

TEST_F(PrintTest, TheKitsCodesInTheArgumentsAreShownNotActedOn) {
  Ansi();
  // A caller's line holding a backquote colour code and a Ctrl-A (the
  // kit's wait-for-Enter code): printed as they stand, no key awaited.
  Print("{}", std::string("`F12:red\x01!"));
  const std::string row = Caller().Row(1);
  EXPECT_EQ(row.substr(0, 8), "`F12:red");
  EXPECT_EQ(Caller().Cell(1, 1).Fg, 7);
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_TRUE(Codes.BackquoteCodes);
  EXPECT_TRUE(Codes.ControlCodes);
}

TEST_F(PrintTest, ALiteralBackquoteInTheFormat) {
  Ansi();
  Print("it``s");
  EXPECT_EQ(Caller().Row(1), "it`s");
}

TEST_F(PrintTest, AnAvatarCallerGetsTheColoursToo) {
  Avatar();
  Print("`lightgreen on red`ok");
  AvatarScreen& caller = AvatarCaller();
  EXPECT_EQ(caller.Row(1), "ok");
  EXPECT_EQ(caller.At(1, 1).Attr, 0x4A);
}

TEST_F(PrintTest, APlainCallerGetsTheTextWithoutColours) {
  Plain();
  Print("`yellow`plain {}", 7);
  const std::string sent = line.TakeSent();
  EXPECT_EQ(sent, "plain 7");
}

}  // namespace
