#include "supervise/door_hooks.h"

#include <utility>

#include "platform/base/reset_registry.h"
#include "serial/fossil.h"
#include "session/session.h"

namespace doorkit::internal {

DoorHookSet DoorHooks;
[[maybe_unused]] const bool DoorHooksReset = RegisterReset([] { DoorHooks = {}; });

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

void SetTimeWarningHook(std::function<void(int minutesLeft)> hook) { DoorHooks.TimeWarning = std::move(hook); }

void SetInactivityWarningHook(std::function<void(int idleMinutes)> hook) {
  DoorHooks.InactivityWarning = std::move(hook);
}

void SetBeforeExitHook(std::function<void()> hook) { DoorHooks.BeforeExit = std::move(hook); }

}  // namespace doorkit

namespace doorkit::internal {

namespace {
// After a lost carrier the hook runs as if at the console: what it writes
// reaches the local screen only, and its key polls neither wait on the
// line nor find the lost carrier and end the door a second time.
class LineGoneScope {
 public:
  LineGoneScope() : wasLocal_(Session.LocalMode) {
    if (!Session.LocalMode && !CarrierDetected()) Session.LocalMode = true;
  }
  ~LineGoneScope() { Session.LocalMode = wasLocal_; }
  LineGoneScope(const LineGoneScope&) = delete;
  LineGoneScope& operator=(const LineGoneScope&) = delete;

 private:
  bool wasLocal_;
};
}  // namespace

void RunBeforeExitHook() {
  if (DoorHooks.BeforeExitRan || !DoorHooks.BeforeExit) return;
  DoorHooks.BeforeExitRan = true;
  LineGoneScope lineGone;
  // The end is under way: neither a second end asked for inside the hook
  // nor a fault of the door's may keep the host's files from going back.
  try {
    DoorHooks.BeforeExit();
  } catch (...) {
  }
}

}  // namespace doorkit::internal
