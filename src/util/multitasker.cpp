// Linux is the multitasker: the door gives up its time by sleeping in
// poll(2) until input arrives or some timer may need a look.
#include "util/multitasker.h"

#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/base/reset_registry.h"
#include "util/multitasker_calls.h"

namespace doorkit::internal {

constinit MultitaskerCallbacks MultitaskerCalls;
MultitaskerState Multitasker;
[[maybe_unused]] const bool MultitaskerResets = RegisterReset([] { Multitasker = {}; });

void DetectMultitasker() {
  Multitasker.Present = true;
  Multitasker.ScreenBuffer = Crt.Cells.data();
}

void GiveTimeSlice() { GiveTimeSliceFor(-1); }

void GiveTimeSliceFor(int maxMs) {
  int ms = MultitaskerCalls.WakeupMs ? MultitaskerCalls.WakeupMs() : static_cast<int>(TickMs);
  if (maxMs >= 0 && maxMs < ms) ms = maxMs;
  IdleWait(ms);
}

}  // namespace doorkit::internal
