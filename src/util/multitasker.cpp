// Linux is the multitasker: the door gives up its time by sleeping in
// poll(2) until input arrives or some timer may need a look.
#include "util/multitasker.h"

#include "platform/idle_wait.h"
#include "platform/reset_registry.h"

MultitaskerState Multitasker;
[[maybe_unused]] const bool MultitaskerResets = RegisterReset([] { Multitasker = {}; });

namespace {
constexpr int OneTickMs = 55;
}  // namespace

void DetectMultitasker() {
  Multitasker.Present = true;
  Multitasker.ScreenBuffer = Crt.Cells.data();
}

void GiveTimeSlice() {
  const int ms = Multitasker.Hint ? Multitasker.Hint() : OneTickMs;
  IdleWait(ms);
}

void SetWakeupHint(WakeupHint hint) { Multitasker.Hint = hint; }
