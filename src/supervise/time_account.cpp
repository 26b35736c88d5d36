#include "supervise/time_account.h"

#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/base/run_error.h"
#include "platform/base/signals.h"
#include "serial/fossil.h"
#include "texts/log.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "supervise/time_account_calls.h"
#include "supervise/time_refresh.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

constinit TimeAccountCallbacks TimeAccountCalls;
TimingState Timing;
[[maybe_unused]] const bool TimingResets = RegisterReset([] { Timing = {}; });

namespace {

uint16_t TimeLeft() { return GetWord(ExitImage(), Xi::TimeLeft); }

void MoveMinute(int step) {
  // Time left is a word and wraps below zero; minutes used is an integer.
  SetWord(ExitImage(), Xi::TimeLeft, static_cast<uint16_t>(TimeLeft() + step));
  SetInteger(ExitImage(), Xi::Elapsed, static_cast<int16_t>(GetInteger(ExitImage(), Xi::Elapsed) - step));
}

// A time left of 0, or one that wrapped below zero, ends the call.
bool TimeUsedUp(uint16_t left) { return left == 0 || left > 60000; }

// Out of line, as is the lost carrier below: the time check runs before
// every character while hot keys are in force, and mostly finds neither.
[[gnu::noinline]] void ChargeMinutes() {
  while (Timing.ChargeTicks >= TicksPerMinute) {
    Timing.ChargeTicks -= TicksPerMinute;
    MoveMinute(-1);
    const uint16_t left = TimeLeft();
    // The call is over: its farewell, and the wait for the caller to read
    // it, are charged nothing more (another minute would take the time left
    // below zero).
    if (TimeUsedUp(left)) Timing.TimeFrozen = true;
    if (Timing.TimeWarningsOn && TimeAccountCalls.TimeWarning) TimeAccountCalls.TimeWarning(left);
    RedrawStatusPage();
    if (TimeUsedUp(left)) Halt(0, EndReason::TimeUp);
  }
}

[[noreturn, gnu::noinline]] void EndForLostCarrier() {
  if (!ProgramEnd.EndLogged) WriteLog("Carrier lost.");
  ProgramEnd.EndLogged = ProgramEnd.CarrierLossLogged = true;
  Halt(0, EndReason::CarrierLost);
}

}  // namespace

void UpdateTicks() {
  const int32_t now = static_cast<int32_t>(BiosTickCount());
  // The first interval, and the one in which the counter restarted at
  // midnight, are not counted.
  if (now > Timing.LastTick && Timing.LastTick > 0) {
    const uint16_t elapsed = static_cast<uint16_t>(now - Timing.LastTick);
    Keys.IdleTicks = static_cast<uint16_t>(Keys.IdleTicks + elapsed);
    if (!Timing.TimeFrozen) Timing.ChargeTicks = static_cast<uint16_t>(Timing.ChargeTicks + elapsed);
  }
  Timing.LastTick = now;
}

void CheckTime() {
  // SIGHUP or SIGTERM: back to the BBS through the ordinary exit. A pty's
  // hang-up brings SIGHUP with it; the carrier is lost all the same, and
  // is logged as it is on a socket.
  if (TerminationRequested()) {
    // Still a time check: the exit path's waits sleep by the timers.
    if (Timing.LastTick < 0) Timing.LastTick = 0;
    if (!Session.LocalMode && !CarrierDetected()) EndForLostCarrier();
    Halt(0, EndReason::Terminated);
  }
  UpdateTicks();
  if (!Session.LocalMode && !CarrierDetected()) EndForLostCarrier();
  if (ProgramEnd.CarrierLossLogged) ProgramEnd.EndLogged = ProgramEnd.CarrierLossLogged = false;
  if (Timing.ChargeTicks >= TicksPerMinute) ChargeMinutes();
  RefreshStatusTime(static_cast<uint32_t>(Timing.LastTick));
}

void AdjustTime(int16_t minutes) {
  int n = minutes;
  while (n != 0) {
    const int step = n < 0 ? -1 : 1;
    MoveMinute(step);
    n -= step;
    CheckTime();
  }
}

}  // namespace doorkit::internal
