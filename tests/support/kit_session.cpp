#include "support/kit_session.h"

#include "platform/time/clock.h"
#include "platform/line/fossil_driver.h"
#include "platform/base/reset_registry.h"
#include "spine/wire_kit.h"

namespace {
struct OpenSession {
  bool Open = false;
  Clock* SessionClock = nullptr;
  FossilDriver* Driver = nullptr;
};
OpenSession Current;

// Runs after the clock's and the driver's own resets, which put the real
// ones back: it is registered by the first session, once the program's
// statics have registered theirs.
void InstallSessionBoundary() {
  if (!Current.Open) return;
  InstallClock(Current.SessionClock);
  InstallFossilDriver(Current.Driver);
}
}  // namespace

void OpenKitSession(Clock* clock, FossilDriver* driver) {
  [[maybe_unused]] static const bool registered = RegisterReset(InstallSessionBoundary);
  WireKit();
  Current = OpenSession{true, clock, driver};
  ResetKit();
}

void CloseKitSession() {
  // A callback a test replaced is put back with the rest of the kit.
  WireKit();
  Current = OpenSession{};
  ResetKit();
}
