#pragma once
// The watches the door's start-up turns on, for a test that runs without
// it: the warnings of the last minutes and the inactivity watch, each with
// the door's own handler or a test's. A test's handler stays in the
// callback table until its kit session closes, which wires the kit as the
// door again.
#include <cstdint>

#include "input/input_calls.h"
#include "input/keys.h"
#include "supervise/time_account.h"
#include "supervise/time_account_calls.h"

inline void WatchTimeWarnings(void (*warning)(uint16_t minutesLeft)) {
  TimeAccountCalls.TimeWarning = warning;
  Timing.TimeWarningsOn = true;
}

inline void WatchInactivity(bool (*handler)(uint16_t idleMinutes)) {
  InputCalls.Inactivity = handler;
  Keys.WatchInactivity = true;
}
