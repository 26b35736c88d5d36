#include <vector>

#include "session/exit_info_fields.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "supervise/caller_age.h"

namespace {

class CallerAgeTest : public KitTest {};

TEST_F(CallerAgeTest, WholeYearsFromTheTwoDigitBirthDate) {
  struct Case {
    const char* Birth;
    uint16_t Year;
    uint8_t Month, Day;
    uint8_t Age;
  };
  const std::vector<Case> cases = {
      {"12-31-60", 1995, 12, 30, 34},  // the day before the birthday
      {"12-31-60", 1995, 12, 31, 35},  // on the birthday
      {"01-15-70", 1995, 2, 1, 25},    // a later month
      {"06-15-70", 1995, 6, 14, 24},   // the same month, a day short
      {"06-15-94", 1995, 6, 15, 1},
      {"03-01-95", 1995, 12, 31, 0},   // born this year
      {"12-31-95", 1995, 3, 1, 0},     // born later this year: never below 0
      {"03-01-96", 1995, 12, 31, 99},  // above this year's digits: the century before
      {"03-01-60", 2025, 5, 1, 65},    // 1960, seen from 2025
      {"12-31-60", 2026, 12, 22, 65},  // not 0 after the turn of the century
      {"01-05-04", 2026, 12, 22, 22},  // born 2004
      {"13-01-60", 1995, 12, 31, 0},   // no such month
      {"00-01-60", 1995, 12, 31, 0},
      {"12-32-60", 1995, 12, 31, 0},   // no such day
      {"12-00-60", 1995, 12, 31, 0},
      {"", 1995, 12, 31, 0},
      {"ab-cd-ef", 1995, 12, 31, 0},
  };
  for (const Case& c : cases) {
    clock.Set(c.Year, c.Month, c.Day, 12, 0);
    SetString(ExitImage(), Xi::BirthDate, 8, c.Birth);
    EXPECT_EQ(CallerAge(), c.Age) << c.Birth << " on " << c.Year << "-" << int(c.Month) << "-" << int(c.Day);
  }
}

}  // namespace
