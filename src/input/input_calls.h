#pragma once
// What a key poll calls in the layers above the keys, without knowing
// them: charge the time and watch the carrier, run a sysop command, show a
// status page, warn an idle caller and end the call. The spine fills the
// table once as the program starts (WireKit), before any key is polled; no
// reset clears it: it is wiring, not state. An empty entry does nothing.
#include <cstdint>

namespace doorkit::internal {

struct SysopKeyBinding;

struct InputCallbacks {
  void (*CheckTime)() = nullptr;
  void (*RunSysopKey)(const SysopKeyBinding& binding) = nullptr;
  // Page 1-10 drawn, even when it is already on show.
  void (*RedrawStatusPage)(uint8_t page) = nullptr;
  // Each further idle minute while the session watches inactivity
  // (Keys.WatchInactivity); true when the call is to end.
  bool (*Inactivity)(uint16_t idleMinutes) = nullptr;
  // Never returns: it ends the door.
  void (*DisconnectIdleCaller)() = nullptr;
};
extern constinit InputCallbacks InputCalls;

}  // namespace doorkit::internal
