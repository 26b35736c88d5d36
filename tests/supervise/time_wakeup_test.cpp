// How long an idle door may sleep: until the next moment a timer of the
// session can matter, never longer than the cap, and 0 only when something
// is due now.
#include <csignal>
#include <vector>

#include "supervise/inactivity.h"
#include "input/key_fixture.h"
#include "platform/signals.h"

namespace {

int MsFor(uint32_t ticks) { return static_cast<int>((ticks * 65536000ull + 1193179) / 1193180); }

class TimerWakeup : public KeyTest {
 protected:
  void Start() {
    Local();
    SetStatusPage(10);
    CheckTime();
  }
};

TEST_F(TimerWakeup, CappedWhenNothingIsNear) {
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);  // before the session opens
  Start();
  Timing.TimeFrozen = true;
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);
  Timing.TimeFrozen = false;
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);  // a whole minute to go
}

TEST_F(TimerWakeup, TheNextChargedMinute) {
  Start();
  Timing.ChargeTicks = TicksPerMinute - 5;
  EXPECT_EQ(TimerWakeupMs(), MsFor(5));
  clock.AdvanceTicks(2);  // ticks not yet taken into the account count too
  EXPECT_EQ(TimerWakeupMs(), MsFor(3));
  Timing.ChargeTicks = TicksPerMinute;
  EXPECT_EQ(TimerWakeupMs(), 0);
  Timing.TimeFrozen = true;
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);
}

TEST_F(TimerWakeup, TheNextInactivityStep) {
  Start();
  Keys.OnInactivity = InactivityWarning;
  Keys.IdleMark = 2000;
  Keys.IdleTicks = 2000 + 1090;
  EXPECT_EQ(TimerWakeupMs(), MsFor(3));
  Keys.IdleTicks = 2000 + 1093;
  EXPECT_EQ(TimerWakeupMs(), 0);
  Keys.OnInactivity = nullptr;
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);
}

TEST_F(TimerWakeup, TheClockOfPageFour) {
  Start();
  SetStatusPage(4);
  Timing.ClockRefreshTick = BiosTickCount() - 1089;
  EXPECT_EQ(TimerWakeupMs(), MsFor(4));
  Timing.ClockRefreshTick = BiosTickCount() + 50;  // midnight passed since
  EXPECT_EQ(TimerWakeupMs(), 0);
}

TEST_F(TimerWakeup, TheEndOfADelay) {
  Start();
  Timing.DelayActive = true;
  Timing.DelayStart = BiosTickCount();
  Timing.DelayTicks = 2;
  EXPECT_EQ(TimerWakeupMs(), MsFor(2));
}

TEST_F(TimerWakeup, ASignalIsDueAtOnce) {
  Start();
  InstallSignalHandlers();
  std::raise(SIGTERM);
  EXPECT_EQ(TimerWakeupMs(), 0);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

// An idle door that sleeps as long as the hint says still meets every
// inactivity step within a tick, and wakes about once a second.
TEST_F(TimerWakeup, SleepingByTheHintMeetsEveryStep) {
  static std::vector<uint32_t> calledAt;
  calledAt.clear();
  Start();
  SetWord(ExitImage(), Xi::TimeLeft, 60);
  Keys.OnInactivity = [](uint16_t) {
    calledAt.push_back(Keys.IdleTicks);
    return false;
  };
  int wakes = 0;
  while (calledAt.size() < 4 && wakes < 1000) {
    KeyReady();
    clock.Advance(TimerWakeupMs());
    ++wakes;
  }
  ASSERT_EQ(calledAt.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_GE(calledAt[i], 1093u * (i + 1));
    EXPECT_LE(calledAt[i], 1093u * (i + 1) + 1);
  }
  EXPECT_LE(wakes, 4 * 60 + 20);
}

}  // namespace
