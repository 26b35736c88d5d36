/*
 * Checks that FormatDate turns a stored month-day-year text into one of four layouts, picked by
 * the argument or by the caller's own setting, and that FlagStr draws the bits of a byte. Numeric
 * dates and the invalid result end in blanks so that they are as wide as "04-Jul-96", nine
 * characters.
 */
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/dates.h"
#include "texts/language.h"

namespace {

using FormatDateTest = KitTest;

struct DateCase {
  const char* Date;
  uint8_t Format;
  const char* Expected;
};

TEST_F(FormatDateTest, NumericFormatsTakeTheStoredCharacters) {
  const DateCase cases[] = {
      {"07-04-96", 1, "04-07-96 "},
      {"07-04-96", 2, "07-04-96 "},
      {"07-04-96", 3, "96-07-04 "},
      {" 7- 4-96", 1, " 4- 7-96 "},  // blanks come through
      {"02-31-96", 2, "02-31-96 "},  // no check of the month's length
      {"07-04-96xyz", 3, "96-07-04 "},  // only eight characters count
      {"12-31-00", 1, "31-12-00 "},
  };
  // The unary plus makes the uint8_t print as a number, not as a character.
  for (const auto& c : cases) EXPECT_EQ(FormatDate(c.Date, c.Format), c.Expected) << c.Date << " " << +c.Format;
}

// A year of "-1" fails like a month of 13 or a day of 0.
TEST_F(FormatDateTest, InvalidDatesWhateverTheFormat) {
  const char* dates[] = {"13-01-96", "00-10-96", "07-32-96", "07-00-96", "", "ab-cd-ef", "07-04--1"};
  for (const char* d : dates)
    for (uint8_t f : {0, 1, 2, 3, 4, 9}) EXPECT_EQ(FormatDate(d, f), "Invalid  ") << d << " " << +f;
}

TEST_F(FormatDateTest, FormatZeroIsTheCallersOwn) {
  Session.ExitInfo[Xi::DateFormat] = 3;
  EXPECT_EQ(FormatDate("07-04-96", 0), "96-07-04 ");
  Session.ExitInfo[Xi::DateFormat] = 1;
  EXPECT_EQ(FormatDate("07-04-96", 0), "04-07-96 ");
}

TEST_F(FormatDateTest, MonthNamesFromTheLanguageTexts) {
  if (LangText(390).empty()) GTEST_SKIP() << "the built-in month texts are not in this build yet";
  EXPECT_EQ(FormatDate("07-04-96", 4), "04-Jul-96");
  EXPECT_EQ(FormatDate("12-25-95", 4), "25-Dec-95");
  // Any format outside 1-4, given or the caller's, is format 4.
  EXPECT_EQ(FormatDate("07-04-96", 9), "04-Jul-96");
  // A caller's own 0 does not refer back to itself: it ends at format 4, as 9 does.
  for (uint8_t own : {0, 9}) {
    Session.ExitInfo[Xi::DateFormat] = own;
    EXPECT_EQ(FormatDate("07-04-96", 0), "04-Jul-96") << +own;
  }
}

// 5 is bits 0 and 2, so the first and third places are marked.
TEST(FlagStr, BitZeroFirst) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0, "--------"}, {5, "X-X-----"}, {255, "XXXXXXXX"}, {128, "-------X"}, {1, "X-------"}};
  for (auto [flags, expected] : cases) EXPECT_EQ(FlagStr(flags), expected) << +flags;
}

}  // namespace
