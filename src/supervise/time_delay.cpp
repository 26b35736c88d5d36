#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "util/multitasker.h"

namespace doorkit::internal {

uint32_t TicksBetween(uint32_t from, uint32_t to) {
  return to >= from ? to - from : to + TicksPerDay - from;
}

void DoorDelay(uint16_t ms) {
  if (!Session.DoorActive) {
    IdlePause(ms);  // no time to charge yet; a signal still ends it
    return;
  }
  // Rounded to the nearest whole tick; counted as ticks gone by, so that a
  // delay across midnight, where the counter restarts, still ends in time.
  const uint32_t ticks = (ms + TickMs / 2) / TickMs;
  if (ticks == 0) return;
  // A delay may run inside a sysop command that runs inside another delay.
  const bool outerActive = Timing.DelayActive;
  const uint32_t outerStart = Timing.DelayStart, outerTicks = Timing.DelayTicks;
  const uint32_t start = BiosTickCount();
  while (TicksBetween(start, BiosTickCount()) < ticks) {
    // Keys stay buffered; sysop keys and the time check still run. A wait
    // inside this poll (a sysop command's, a caller's escape sequence) is
    // not this delay's: told of its end, it would wake at once, and for
    // ever once the end had passed.
    Timing.DelayActive = false;
    KeyReady();
    Timing.DelayActive = true;
    Timing.DelayStart = start;
    Timing.DelayTicks = ticks;
    GiveTimeSlice();
  }
  Timing.DelayActive = outerActive;
  Timing.DelayStart = outerStart;
  Timing.DelayTicks = outerTicks;
}

}  // namespace doorkit::internal
