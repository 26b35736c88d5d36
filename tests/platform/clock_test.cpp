#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(BiosTicks, EighteenPointTwoASecondSinceMidnight) {
  const std::pair<DosDateTime, uint32_t> cases[] = {
      {{1996, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1996, 1, 1, 1, 0, 0, 1, 0}, 18},
      {{1996, 1, 1, 1, 0, 1, 0, 0}, 1092},
      {{1996, 1, 1, 1, 1, 0, 0, 0}, 65543},
      {{1996, 1, 1, 1, 23, 59, 59, 99}, TicksPerDay - 1},
  };
  for (const auto& [t, ticks] : cases) EXPECT_EQ(TicksSinceMidnight(t), ticks) << +t.Hour << ":" << +t.Minute;
}

TEST(FakeClock, TicksRestartAtMidnightAndTheDateMovesOn) {
  FakeClock clock;
  InstallClock(&clock);
  clock.Set(1996, 12, 31, 23, 59, 59, 99);
  EXPECT_EQ(BiosTickCount(), TicksPerDay - 1);
  clock.Advance(100);
  EXPECT_LT(BiosTickCount(), 10u);
  const DosDateTime now = DosNow();
  EXPECT_EQ(now.Year, 1997);
  EXPECT_EQ(now.Month, 1);
  EXPECT_EQ(now.Day, 1);
  EXPECT_EQ(now.DayOfWeek, 3);  // a Wednesday
  clock.Set(1996, 3, 5, 14, 2, 7);
  const uint32_t before = BiosTickCount();
  clock.AdvanceTicks(1092);
  EXPECT_EQ(BiosTickCount(), before + 1092);
  InstallClock(nullptr);
}

}  // namespace
