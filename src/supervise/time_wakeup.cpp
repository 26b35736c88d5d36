#include <algorithm>

#include "input/keys.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "session/session.h"
#include "supervise/time_account.h"

namespace {

constexpr uint32_t NothingDue = 0xFFFFFFFF;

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

}  // namespace

int TimerWakeupMs() {
  if (TerminationRequested()) return 0;
  if (!Session.DoorActive) return MaxWakeupMs;
  const uint32_t now = BiosTickCount();
  const uint32_t pending = PendingTicks(now);
  uint32_t due = NothingDue;
  if (!Timing.TimeFrozen) due = std::min(due, TicksUntil(TicksPerMinute, Timing.ChargeTicks + pending));
  if (Keys.OnInactivity) {
    const uint32_t idle = static_cast<uint16_t>(Keys.IdleTicks - Keys.IdleMark) + pending;
    due = std::min(due, TicksUntil(TicksPerMinute + 1u, idle));
  }
  if (StatusPage() == 4)
    due = std::min(due, now < Timing.ClockRefreshTick ? 0u
                                                       : TicksUntil(TicksPerMinute + 1u, now - Timing.ClockRefreshTick));
  if (Timing.DelayActive)
    due = std::min(due, TicksUntil(Timing.DelayTicks, TicksBetween(Timing.DelayStart, now)));
  return due == NothingDue ? MaxWakeupMs : TicksToMs(due);
}
