#pragma once
// What a door may put in place of the kit's own words at three moments: the
// warning of the last minutes, the warning to a caller who presses no key,
// and the moment before the door ends. An empty hook leaves the kit's own
// behaviour. The hooks are the door's state for the session: a reset clears
// them.
#include <functional>

#include "doorkit/hooks.h"

namespace doorkit::internal {

struct DoorHookSet {
  std::function<void(int minutesLeft)> TimeWarning;
  std::function<void(int idleMinutes)> InactivityWarning;
  std::function<void()> BeforeExit;
  bool BeforeExitRan = false;
};
extern DoorHookSet DoorHooks;

using doorkit::SetBeforeExitHook;
using doorkit::SetInactivityWarningHook;
using doorkit::SetTimeWarningHook;

// The exit procedure's call of the before-exit hook: once per run.
void RunBeforeExitHook();

}  // namespace doorkit::internal
