#pragma once
// What the idle wait calls in the rooms and layers above it, without
// knowing them. The spine fills the table once as the program starts
// (WireKit); no reset clears it. An empty entry does nothing.

namespace doorkit::internal {

struct IdleWaitCallbacks {
  // Input held outside any descriptor that must keep a wait from sleeping
  // (the BIOS keyboard queue), asked first at every wait.
  bool (*WakeCheck)() = nullptr;
  // One pass of a wait on the caller's output (see OutputWait): without
  // one a pass only sleeps.
  void (*OutputWaitPass)(int maxMs) = nullptr;
};
extern constinit IdleWaitCallbacks IdleWaitCalls;

}  // namespace doorkit::internal
