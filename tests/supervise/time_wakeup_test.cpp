// How long an idle door may sleep: until the next moment a timer of the
// session can matter, never longer than the cap, and 0 only when something
// is due now.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "supervise/inactivity.h"
#include "supervise/time_refresh.h"
#include "input/key_fixture.h"
#include "platform/base/reset_registry.h"
#include "platform/base/signals.h"
#include "support/session_watches.h"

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
  WatchInactivity(InactivityWarning);
  Keys.IdleMark = 2000;
  Keys.IdleTicks = 2000 + 1090;
  EXPECT_EQ(TimerWakeupMs(), MsFor(3));
  Keys.IdleTicks = 2000 + 1093;
  EXPECT_EQ(TimerWakeupMs(), 0);
  Keys.WatchInactivity = false;
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);
}

TEST_F(TimerWakeup, TheClockOfPageFour) {
  Start();
  SetStatusPage(4);
  StatusTimeShown.ClockTick = BiosTickCount() - 1089;
  EXPECT_EQ(TimerWakeupMs(), MsFor(4));
  StatusTimeShown.ClockTick = BiosTickCount() + 50;  // midnight passed since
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
// inactivity step within a tick, and wakes far less often than once a
// second.
TEST_F(TimerWakeup, SleepingByTheHintMeetsEveryStep) {
  static std::vector<uint32_t> calledAt;
  calledAt.clear();
  Start();
  SetWord(ExitImage(), Xi::TimeLeft, 60);
  WatchInactivity([](uint16_t) {
    calledAt.push_back(Keys.IdleTicks);
    return false;
  });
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

// The wait asked for is the time until the first thing due, whatever it
// is: each case sets the clock and the timers, and names the ticks until
// the one that comes first.
TEST_F(TimerWakeup, TheWaitIsTheTimeUntilTheFirstThingDue) {
  struct Case {
    std::string What;
    uint8_t Hour, Minute, Second, Hundredths;
    std::function<void()> Set;  // after the session opens at that time
    std::function<uint32_t()> Due;  // ticks from now to the first thing due
  };
  const auto now = [] { return BiosTickCount(); };
  const auto hourStart = [](uint32_t h) { return static_cast<uint32_t>(h * 3600ull * 1193180 / 65536); };
  const auto inactivityIn = [](uint32_t ticks) {
    WatchInactivity(InactivityWarning);
    Keys.IdleMark = 100;
    Keys.IdleTicks = static_cast<uint16_t>(100 + TicksPerMinute + 1 - ticks);
  };
  const std::vector<Case> cases = {
      {"a whole minute to the next charge", 14, 2, 7, 0, [] {}, [] { return uint32_t{TicksPerMinute}; }},
      {"the charge first", 14, 2, 7, 0,
       [&] {
         Timing.ChargeTicks = TicksPerMinute - 300;
         inactivityIn(700);
       },
       [] { return 300u; }},
      {"the inactivity step first", 14, 2, 7, 0,
       [&] {
         Timing.ChargeTicks = TicksPerMinute - 600;
         inactivityIn(200);
       },
       [] { return 200u; }},
      {"the inactivity step with the time frozen", 14, 2, 7, 0,
       [&] {
         Timing.TimeFrozen = true;
         inactivityIn(900);
       },
       [] { return 900u; }},
      {"the page-4 clock", 14, 2, 7, 0,
       [&] {
         SetStatusPage(4);
         StatusTimeShown.ClockTick = now() - (TicksPerMinute + 1 - 40);
       },
       [] { return 40u; }},
      {"the end of a display pause", 14, 2, 7, 0,
       [&] {
         Timing.DelayActive = true;
         Timing.DelayStart = now() - 3;
         Timing.DelayTicks = 18;
       },
       [] { return 15u; }},
      {"the last tick of the hour", 14, 59, 50, 0, [] {}, [&] { return hourStart(15) - 1 - now(); }},
      {"in the last tick of the hour, the first of the next", 14, 59, 59, 96, [] {},
       [] { return 1u; }},
      {"the last tick of the day", 23, 59, 30, 0, [] {}, [&] { return hourStart(24) - 1 - now(); }},
      {"in the last tick of the day, the first of the next", 23, 59, 59, 96, [] {}, [] { return 1u; }},
      {"the hour turns before the charge", 14, 59, 0, 0, [] { Timing.ChargeTicks = 0; },
       [&] { return hourStart(15) - 1 - now(); }},
  };
  for (const Case& c : cases) {
    ResetKit();  // the fake clock and line stay
    clock.Set(1996, 3, 5, c.Hour, c.Minute, c.Second, c.Hundredths);
    Start();
    c.Set();
    EXPECT_EQ(TimerWakeupMs(), MsFor(c.Due())) << c.What;
  }
}

TEST_F(TimerWakeup, NothingDueIsTheCap) {
  Start();
  Timing.TimeFrozen = true;  // and no inactivity, the hour's turn 58 minutes off
  EXPECT_EQ(TimerWakeupMs(), MaxWakeupMs);
  EXPECT_EQ(MaxWakeupMs, MsFor(TicksPerMinute));
}

// The line can go while the door waits for something else, the sysop's
// key at a prompt say; the wait that follows must not sleep on a line
// that will send no further event.
TEST_F(TimerWakeup, ALostCarrierIsDueAtOnce) {
  Remote();
  SetStatusPage(10);
  CheckTime();
  EXPECT_GT(TimerWakeupMs(), 0);
  line.Carrier = false;
  EXPECT_EQ(TimerWakeupMs(), 0);
}

// Sleeping by the hint sees each timer in the tick it falls due, as a door
// that looked at every tick does: the charged minutes (with their time
// warnings), the inactivity steps and the page-4 clock, across the turn
// of an hour and midnight. Each event is told with how many ticks after
// its due tick it was seen: at most the next, as the counter is read from
// the time in hundredths.
TEST_F(TimerWakeup, SleepingByTheHintSleepsPastNothingDue) {
  struct Event {
    std::string What;
    uint32_t LateTicks;
  };
  static std::vector<Event> events;
  static uint16_t idleMark;
  const auto run = [&](bool byTheHint) {
    ResetKit();  // the fake clock and line stay
    events.clear();
    idleMark = 0;
    clock.Set(1996, 3, 5, 23, 57, 30);
    Start();
    SetStatusPage(4);
    SetWord(ExitImage(), Xi::TimeLeft, 60);
    // Charged: what is left over is how late the minute was taken.
    WatchTimeWarnings([](uint16_t left) {
      events.push_back({"minute charged, " + std::to_string(left) + " left", Timing.ChargeTicks});
    });
    WatchInactivity([](uint16_t minutes) {
      const uint32_t since = static_cast<uint16_t>(Keys.IdleTicks - idleMark);
      idleMark = Keys.IdleTicks;
      events.push_back({"idle minute " + std::to_string(minutes), since - (TicksPerMinute + 1u)});
      return false;
    });
    // Seven minutes and a quarter: no event falls within a few ticks of the end.
    const int64_t end = clock.MonotonicMs() + 435 * 1000;
    uint32_t shown = StatusTimeShown.ClockTick;
    int wakes = 0;
    while (clock.MonotonicMs() < end) {
      KeyReady();
      if (StatusTimeShown.ClockTick != shown) {
        const uint32_t now = StatusTimeShown.ClockTick;
        // Due a minute and a tick after the last, or at midnight.
        const uint32_t late = shown == 0 ? 0 : now < shown ? now : now - shown - (TicksPerMinute + 1u);
        events.push_back({"clock drawn", late});
        shown = now;
      }
      if (byTheHint)
        clock.Advance(TimerWakeupMs());
      else
        clock.AdvanceTicks(1);
      ++wakes;
    }
    return wakes;
  };
  const auto told = [](const std::vector<Event>& list) {
    std::string s;
    for (const Event& e : list) s += e.What + ", " + std::to_string(e.LateTicks) + " late\n";
    return s;
  };
  run(false);
  const std::vector<Event> everyTick = events;
  const int wakes = run(true);
  EXPECT_GT(everyTick.size(), 15u) << told(everyTick);  // seven minutes of charges, idle steps and clocks
  std::vector<std::string> seen, seenEveryTick;
  for (const Event& e : events) seen.push_back(e.What);
  for (const Event& e : everyTick) seenEveryTick.push_back(e.What);
  EXPECT_EQ(seen, seenEveryTick) << told(events) << "--\n" << told(everyTick);
  for (const Event& e : events) EXPECT_LE(e.LateTicks, 1u) << e.What << "\n" << told(events);
  EXPECT_LT(wakes, 60);  // seven minutes, not one look a second
}

}  // namespace
