/*
 * Sets the fake clock and checks the date and time texts built from it, including leading zeros,
 * optional seconds and hundredths, and a year cut to two digits.
 */
#include "support/kit_fixture.h"
#include "util/strings.h"

namespace {

using ClockText = KitTest;

TEST_F(ClockText, DateAndTimeWithLeadingZeros) {
  clock.Set(1996, 7, 4, 9, 5, 7, 42);
  EXPECT_EQ(TodayStr(), "07-04-96");
  EXPECT_EQ(NowTimeStr(false, false), "09:05");
  EXPECT_EQ(NowTimeStr(true, false), "09:05:07");
  EXPECT_EQ(NowTimeStr(true, true), "09:05:07.42");
  EXPECT_EQ(NowTimeStr(false, true), "09:05.42");
}

TEST_F(ClockText, YearIsItsLastTwoDigits) {
  clock.Set(2003, 12, 31, 23, 59, 59, 99);
  EXPECT_EQ(TodayStr(), "12-31-03");
  EXPECT_EQ(NowTimeStr(true, true), "23:59:59.99");
}

}  // namespace
