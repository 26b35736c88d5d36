// A masked field over the line: only what fits a place is taken, the
// literals stand in the field, and the text comes back in the mask's shape.
#include "blocks/masked_input.h"
#include "blocks/blocks_fixture.h"

namespace {

class MaskedInputTest : public BlocksTest {
 protected:
  static constexpr uint8_t X = 10, Y = 4;
  uint8_t Edit(std::string& text, const std::string& mask, const std::string& typed) {
    DoorGotoXY(X, Y);
    line.Type(typed);
    return MaskedLineInput(text, mask);
  }
  std::string CallerField(int width) { return Caller().At(X, Y, width); }
};

const std::string Date = "##-##-####";

TEST_F(MaskedInputTest, TheEmptyFieldShowsTheLiteralsBetweenTheFill) {
  Ansi();
  std::string text;
  Edit(text, Date, "\r");
  EXPECT_EQ(CallerField(10), "__-__-____");
  EXPECT_EQ(text, "  -  -    ");
}

TEST_F(MaskedInputTest, DigitsStepOverTheLiteralsAndOtherKeysAreRefused) {
  Ansi();
  std::string text;
  EXPECT_EQ(Edit(text, Date, "12a03x2024\r"), 13);
  EXPECT_EQ(text, "12-03-2024");
  EXPECT_EQ(CallerField(10), "12-03-2024");
  EXPECT_EQ(ScreenRowText(Y), std::string(X - 1, ' ') + "12-03-2024");
}

TEST_F(MaskedInputTest, BackspaceGoesBackOverALiteral) {
  Ansi();
  std::string text;
  // 1 2 3, then two backspaces take the 3 and the 2; 9 takes the 2's place.
  Edit(text, Date, "123\b\b904\r");
  EXPECT_EQ(text, "19-04-    ");
  EXPECT_EQ(CallerField(10), "19-04-____");
}

TEST_F(MaskedInputTest, LeftAndRightMoveBetweenTheRuns) {
  Ansi();
  std::string text = "12-03-2024";
  // Right past the day's end reaches the month's first place; one more
  // Right and a 7 over the 3 fill the month, moving on to the year. Left there goes back to the month's
  // end and once more onto its last place, which 8 overwrites.
  Edit(text, Date, "\x1b[C\x1b[C\x1b[C\x1b[C" "7" "\x1b[D\x1b[D" "8\r");
  EXPECT_EQ(text, "12-08-2024");
  EXPECT_EQ(CallerField(10), "12-08-2024");
}

TEST_F(MaskedInputTest, TheTextGivenIsShownAndKept) {
  Ansi();
  std::string text = "31-12-1999";
  EXPECT_EQ(Edit(text, Date, "\r"), 13);
  EXPECT_EQ(text, "31-12-1999");
  EXPECT_EQ(CallerField(10), "31-12-1999");
}

TEST_F(MaskedInputTest, EscEndsTheFieldAndSaysSo) {
  Ansi();
  std::string text;
  EXPECT_EQ(Edit(text, Date, "1\x1b"), 27);
  EXPECT_EQ(text, "1 -  -    ");
}

TEST_F(MaskedInputTest, LettersAndAnythingPlaces) {
  Ansi();
  std::string text;
  Edit(text, "@@ ** #", "a1Bc!x7\r");
  EXPECT_EQ(text, "aB c! 7");
  EXPECT_EQ(CallerField(7), "aB c! 7");
}

TEST_F(MaskedInputTest, APlainCallerTypesIntoTheSameField) {
  Plain();
  std::string text;
  Edit(text, "###-####", "5551234\r");
  EXPECT_EQ(text, "555-1234");
}

TEST(MaskPlaces, WhatFitsEachPlace) {
  EXPECT_TRUE(FitsMaskPlace('#', '7'));
  EXPECT_FALSE(FitsMaskPlace('#', 'a'));
  EXPECT_TRUE(FitsMaskPlace('@', 'a'));
  EXPECT_FALSE(FitsMaskPlace('@', '1'));
  EXPECT_TRUE(FitsMaskPlace('*', ' '));
  EXPECT_FALSE(FitsMaskPlace('*', '\x07'));
  EXPECT_FALSE(FitsMaskPlace('-', '-'));
}

}  // namespace
