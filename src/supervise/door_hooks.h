#pragma once
// What a door may put in place of the kit's own words at three moments: the
// warning of the last minutes, the warning to a caller who presses no key,
// and the moment before the door ends. An empty hook leaves the kit's own
// behaviour. The hooks are the door's state for the session: a reset clears
// them.
#include <functional>

namespace doorkit::internal {

struct DoorHookSet {
  std::function<void(int minutesLeft)> TimeWarning;
  std::function<void(int idleMinutes)> InactivityWarning;
  std::function<void()> BeforeExit;
  bool BeforeExitRan = false;
};
extern DoorHookSet DoorHooks;

// Called where the kit would warn of the time left: with 3, 2 and 1 in the
// last minutes, and with 0 as the time runs out (the kit then waits for the
// output to reach the caller and ends the call, as it does after its own
// text).
void SetTimeWarningHook(std::function<void(int minutesLeft)> hook);
// Called where the kit would warn a caller who has pressed no key for three
// minutes; the goodbye a minute later and the end of the call stay the kit's.
void SetInactivityWarningHook(std::function<void(int idleMinutes)> hook);
// Called once as the door ends, however it ends (its body returned, the
// carrier was lost, the time ran out, the sysop ended it), before the
// host's files are written back. After a lost carrier what it writes goes
// nowhere. Whatever it throws (the end of the call included) is dropped:
// the host's files are written back all the same.
void SetBeforeExitHook(std::function<void()> hook);

// The exit procedure's call of the before-exit hook: once per run.
void RunBeforeExitHook();

// The kit's own text written while an answer field is open starts on a line
// of its own, so that none of it is left on the field's row once the field
// is put back.
void StartKitTextLine();

}  // namespace doorkit::internal
