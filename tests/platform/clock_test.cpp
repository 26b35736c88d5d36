#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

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

// The real counter adds the clock's seconds to the local start of the hour;
// zones half or three quarters of an hour off UTC, and daylight saving,
// must give the same counter as the local time of day does.
TEST(BiosTicks, RealCounterFollowsTheLocalTimeOfDay) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  for (const char* zone : {"UTC", "Asia/Kolkata", "Asia/Kathmandu", "America/St_Johns", "Australia/Lord_Howe",
                           "Europe/Berlin"}) {
    setenv("TZ", zone, 1);
    tzset();
    std::unique_ptr<Clock> clock = MakeRealClock();
    const uint32_t earlier = TicksSinceMidnight(clock->Now());
    const uint32_t ticks = clock->BiosTicks();
    const uint32_t later = TicksSinceMidnight(clock->Now());
    if (later < earlier) continue;  // midnight passed in between
    // The counter may read a coarser clock, at most a tick behind.
    EXPECT_GE(ticks + 1, earlier) << zone;
    EXPECT_LE(ticks, later) << zone;
  }
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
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
