#pragma once
// What the time slice asks of the layers above it: how long the door may
// sleep before some timer of the session needs a poll. The spine fills the
// table once as the program starts (WireKit); no reset clears it. An empty
// entry sleeps one BIOS tick.

namespace doorkit::internal {

struct MultitaskerCallbacks {
  int (*WakeupMs)() = nullptr;
};
extern constinit MultitaskerCallbacks MultitaskerCalls;

}  // namespace doorkit::internal
