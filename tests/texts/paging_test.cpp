#include <vector>

#include "platform/base/run_error.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/paging.h"

namespace {

class PagingTest : public KitTest {
 protected:
  // Paging hours for every day of the week.
  void SetHours(const std::string& start, const std::string& end) {
    // Entries for the seven days lie 6 bytes apart, each for a text of at most 5 characters such
    // as "08:00".
    for (size_t day = 0; day < 7; ++day) {
      SetString(HostImage(), Cfg::PageStart + 6 * day, 5, start);
      SetString(HostImage(), Cfg::PageEnd + 6 * day, 5, end);
    }
  }
};

TEST(PagingHours, BothEndsExcludedAndHoursPastMidnight) {
  struct Case {
    uint8_t State;
    const char* Start;
    const char* End;
    const char* Now;
    bool Allowed;
  };
  // Both ends are refused: 08:00 to 22:00 allows 08:01 to 21:59. If the end is not later than the
  // start, the hours run past midnight, so 22:00 to 06:00 allows 23:30 and 05:59 but not 12:00.
  // Equal ends shut out just that one minute. State 2 refuses and 3 allows whatever the hours say.
  const std::vector<Case> cases = {
      {1, "08:00", "22:00", "08:00", false}, {1, "08:00", "22:00", "08:01", true},
      {1, "08:00", "22:00", "21:59", true},  {1, "08:00", "22:00", "22:00", false},
      {1, "08:00", "22:00", "03:00", false}, {1, "22:00", "06:00", "23:30", true},
      {1, "22:00", "06:00", "05:59", true},  {1, "22:00", "06:00", "12:00", false},
      {1, "22:00", "06:00", "22:00", false}, {1, "22:00", "06:00", "06:00", false},
      {1, "00:00", "00:00", "00:00", false}, {1, "00:00", "00:00", "00:01", true},
      {1, "00:00", "00:00", "23:59", true},  {1, "12:00", "12:00", "12:00", false},
      {2, "00:00", "23:59", "12:00", false}, {3, "12:00", "12:01", "18:00", true},
      {0, "08:00", "22:00", "12:00", true},  {0, "08:00", "22:00", "23:00", false},  // unknown: by hours
      {9, "08:00", "22:00", "12:00", true},  {255, "08:00", "22:00", "07:00", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PagingAllowedAt(c.State, c.Start, c.End, c.Now), c.Allowed)
        << int(c.State) << " " << c.Start << "-" << c.End << " at " << c.Now;
}

TEST_F(PagingTest, StateFromTheFirstLineOfPageStat) {
  struct Case {
    const char* Content;
    uint8_t State;
  };
  // A line that is not a plain number, or one too large such as 99999999999, gives 1. Leading
  // blanks and a plus sign are accepted, trailing blanks are not. Other numbers keep their low 8
  // bits: 258 gives 2 and -1 gives 255.
  const std::vector<Case> cases = {
      {"2\r\n", 2}, {"3", 3},        {"  3\r\n", 3},    {"+2\r\n", 2},  {"3  \r\n", 1},  // trailing blanks
      {"\r\n", 1},  {"", 1},         {"x\r\n", 1},      {"3x\r\n", 1},  {"258\r\n", 2},  // low 8 bits
      {"-1\r\n", 255}, {"2\r\n3\r\n", 2}, {"99999999999\r\n", 1},
  };
  for (const Case& c : cases) {
    WriteFile("PageStat.RA", c.Content);
    EXPECT_EQ(ReadPageStat(), c.State) << '"' << c.Content << '"';
  }
}

TEST_F(PagingTest, MissingFileMeansPagingHours) { EXPECT_EQ(ReadPageStat(), PageState::ByHours); }

TEST_F(PagingTest, FileLivesInTheSystemDirectory) {
  std::filesystem::create_directory(Dir() / "ra");
  OpenSession({.open = false, .systemDir = (Dir() / "ra").string() + "/"});
  WritePageStat(PageState::Off);
  EXPECT_EQ(ReadFile("ra/PageStat.RA"), "2\r\n");
  EXPECT_EQ(ReadPageStat(), PageState::Off);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "PageStat.RA"));
}

TEST_F(PagingTest, WrittenAsTheDigitAndALineEnd) {
  WritePageStat(2);
  EXPECT_EQ(ReadFile("PageStat.RA"), "2\r\n");
  // The old content is longer than the new line, so a write that did not empty the file first
  // would leave its tail behind.
  WriteFile("PageStat.RA", "3 and a much longer first line than before\r\n");
  WritePageStat(1);
  EXPECT_EQ(ReadFile("PageStat.RA"), "1\r\n");
}

TEST_F(PagingTest, WriteIntoAMissingDirectoryIsARunError) {
  OpenSession({.open = false, .systemDir = (Dir() / "nowhere").string() + "/"});
  EXPECT_THROW(WritePageStat(3), RunErrorRequest);
}

TEST_F(PagingTest, TodaysHoursAndTheClock) {
  clock.Set(1996, 3, 5, 12, 0);  // a Tuesday
  // Days count from Sunday as 0, so Tuesday's entry is number 2, at offset 12.
  SetString(HostImage(), Cfg::PageStart + 6 * 2, 5, "08:00");
  SetString(HostImage(), Cfg::PageEnd + 6 * 2, 5, "22:00");
  SetString(HostImage(), Cfg::PageStart + 6 * 3, 5, "13:00");  // Wednesday's hours
  SetString(HostImage(), Cfg::PageEnd + 6 * 3, 5, "14:00");
  EXPECT_TRUE(PagingAllowed());
  clock.Set(1996, 3, 5, 22, 0);
  EXPECT_FALSE(PagingAllowed());
  // Noon lies inside Tuesday's hours but before Wednesday's, so using the wrong day's entry would
  // allow it.
  clock.Set(1996, 3, 6, 12, 0);
  EXPECT_FALSE(PagingAllowed());
  clock.Set(1996, 3, 6, 13, 30);
  EXPECT_TRUE(PagingAllowed());
}

// Each override is tried where the hours say the opposite: On at 03:00, outside them, and Off at
// 12:00, inside them.
TEST_F(PagingTest, OffAndOnOverrideTheHours) {
  clock.Set(1996, 3, 5, 3, 0);
  SetHours("08:00", "22:00");
  EXPECT_FALSE(PagingAllowed());
  WritePageStat(PageState::On);
  EXPECT_TRUE(PagingAllowed());
  clock.Set(1996, 3, 5, 12, 0);
  WritePageStat(PageState::Off);
  EXPECT_FALSE(PagingAllowed());
}

}  // namespace
