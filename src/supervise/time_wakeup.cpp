#include <algorithm>

#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/base/signals.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "supervise/time_refresh.h"

namespace doorkit::internal {

namespace {

// Ticks of the counter not yet taken into the accounts.
uint32_t PendingTicks(uint32_t now) {
  const int32_t n = static_cast<int32_t>(now);
  return n > Timing.LastTick && Timing.LastTick > 0 ? static_cast<uint32_t>(n - Timing.LastTick) : 0;
}

uint32_t TicksUntil(uint32_t dueAfter, uint32_t gone) { return gone >= dueAfter ? 0 : dueAfter - gone; }

int TicksToMs(uint32_t ticks) {
  // Rounded up, so that the wait ends inside the tick that matters.
  const uint64_t ms = (static_cast<uint64_t>(ticks) * TimerDivisor * 1000 + TimerInputHz - 1) / TimerInputHz;
  return static_cast<int>(std::min<uint64_t>(ms, MaxWakeupMs));
}

// The counter at the start of local hour `hour` (24: the end of the day).
uint32_t HourStartTick(uint32_t hour) {
  return static_cast<uint32_t>(uint64_t{hour} * 3600 * TimerInputHz / TimerDivisor);
}

// Ticks counted across a jump of the counter (midnight, or a time-zone
// change on the hour) are lost, as the accounts cannot tell a jump from the
// time that passed. So a wait ends at the last tick of the hour, and the
// one after it at the first tick of the next: at most a tick or two goes
// uncounted, however long the door sleeps.
uint32_t TicksUntilHourTurns(uint32_t now) {
  uint32_t hour = static_cast<uint32_t>(uint64_t{now} * TimerDivisor / (3600ull * TimerInputHz));
  while (hour < 24 && HourStartTick(hour + 1) <= now) ++hour;
  const uint32_t next = HourStartTick(hour + 1);
  if (now >= next) return 1;  // past the end of the day: not a real counter
  return next - now > 1 ? next - 1 - now : 1;
}

}  // namespace

int TimerWakeupMs() {
  if (TerminationRequested()) return 0;
  if (!Session.DoorActive) return MaxWakeupMs;
  // A carrier that went while the door waited for something else (a
  // sysop's prompt waits for its key alone) is for the time check to see
  // at once: no event will come for a line that is gone.
  if (!Session.LocalMode && !CarrierDetected()) return 0;
  const uint32_t now = BiosTickCount();
  const uint32_t pending = PendingTicks(now);
  uint32_t due = TicksUntilHourTurns(now);
  // No look yet, or one that found the counter at 0 (taken for the first):
  // the interval after it goes uncounted, so that one is kept to a tick.
  if (Timing.LastTick <= 0) due = 1;
  if (!Timing.TimeFrozen) due = std::min(due, TicksUntil(TicksPerMinute, Timing.ChargeTicks + pending));
  if (Keys.WatchInactivity) {
    const uint32_t idle = static_cast<uint16_t>(Keys.IdleTicks - Keys.IdleMark) + pending;
    due = std::min(due, TicksUntil(TicksPerMinute + 1u, idle));
  }
  if (StatusPage() == 4)
    due = std::min(due, now < StatusTimeShown.ClockTick ? 0u
                                                         : TicksUntil(TicksPerMinute + 1u, now - StatusTimeShown.ClockTick));
  if (Timing.DelayActive)
    due = std::min(due, TicksUntil(Timing.DelayTicks, TicksBetween(Timing.DelayStart, now)));
  return TicksToMs(due);
}

int SessionWakeupMs() { return Timing.LastTick >= 0 ? TimerWakeupMs() : static_cast<int>(TickMs); }

}  // namespace doorkit::internal
