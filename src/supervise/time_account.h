#pragma once
// Time accounting and carrier watch: the time that passes is charged against
// the caller's limit one minute per 1092 ticks, with warnings in the last
// three minutes; the door ends when the time is used up or the carrier goes.
#include <cstdint>

#include "platform/time/clock.h"

namespace doorkit::internal {

struct TimingState {
  // The counter at the last time check; -1 before the first, while the
  // session's timers do not count yet (the idle wait sleeps a tick).
  int32_t LastTick = -1;
  uint16_t ChargeTicks = 0;
  bool TimeFrozen = false;
  // The door's start-up turns the warnings of the last minutes on
  // (time_account_calls.h): a session the kit merely opened has none.
  bool TimeWarningsOn = false;
  // A DoorDelay in progress, so the idle wait knows when it ends.
  bool DelayActive = false;
  uint32_t DelayStart = 0;
  uint32_t DelayTicks = 0;
};
extern TimingState Timing;

void UpdateTicks();
void CheckTime();
void AdjustTime(int16_t minutes);
void TimeWarning(uint16_t minutesLeft);
void DoorDelay(uint16_t ms);

// Ticks from `from` to `to` of the BIOS counter, which restarts at midnight.
uint32_t TicksBetween(uint32_t from, uint32_t to);
// How long the door may sleep before a timer of the session can matter: the
// next charged minute, the next inactivity step, the page-4 clock, the end
// of a delay, the turn of the hour (the counter restarts at midnight and
// may jump where the time zone changes). 0 when something is due now;
// never more than MaxWakeupMs.
int TimerWakeupMs();
// What the idle wait asks (multitasker_calls.h): TimerWakeupMs once a time
// check has run, one tick before.
int SessionWakeupMs();
// A minute of ticks, rounded up: no timer of the session counts in a larger
// step, so a door with nothing due still looks once a minute.
constexpr int MaxWakeupMs =
    static_cast<int>((uint64_t{TicksPerMinute} * TimerDivisor * 1000 + TimerInputHz - 1) / TimerInputHz);

}  // namespace doorkit::internal
