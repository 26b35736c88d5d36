// Waiting for the line to drain, purging it, and DTR.
#include <algorithm>

#include "platform/time/clock.h"
#include "platform/line/fossil_driver.h"
#include "platform/time/idle_wait.h"
#include "platform/line/line_driver.h"
#include "platform/base/signals.h"
#include "serial/fossil.h"
#include "session/host_config.h"

namespace doorkit::internal {

namespace {
// The kernel reports no event when its queue empties. The line driver looks
// soon after output has moved; a drain looks at least this often, for a
// driver that says nothing of its own looks (DrainCheckMs) and for output
// that lingers (DrainLingerMs).
constexpr int DrainCheckMs = 10;
constexpr int DrainLingerMs = 1000;
constexpr int BreakMs = 250;
}  // namespace

bool OutputStillDraining() {
  constexpr uint16_t Watched = FossilBits::OutputEmpty | FossilBits::Carrier;
  if ((FossilStatus() & Watched) != FossilBits::Carrier) return false;
  // A caller who has stopped reading is not waited for.
  return !(ActiveLineDriver && ActiveLineDriver->CallerStoppedReading(Fossil.Port));
}

void PauseForDrain() {
  int ms = DrainCheckMs;
  if (ActiveLineDriver) {
    ms = DrainLingerMs;
    if (const int stops = ActiveLineDriver->MsUntilCallerStops(Fossil.Port); stops >= 0) ms = std::min(ms, stops);
  }
  OutputWait(ms);
}

void WaitOutputDrained() {
  if (Fossil.Port == NoFossilPort) return;
  while (OutputStillDraining()) {
    if (TerminationRequested()) return;
    PauseForDrain();
  }
}

void PurgeOutput() {
  if (Fossil.Port == NoFossilPort) return;
  TheFossilDriver().PurgeOutput(Fossil.Port);
  if (GetByte(ModemImage(), Modem::BreakOnPurge) == 0) return;
  TheFossilDriver().SetBreak(Fossil.Port, true);
  TheClock().Sleep(BreakMs);
  TheFossilDriver().SetBreak(Fossil.Port, false);
  TheClock().Sleep(BreakMs);
}

void SetDTR(bool on) {
  if (Fossil.Port == NoFossilPort) return;
  TheFossilDriver().SetDtr(Fossil.Port, on);
}

}  // namespace doorkit::internal
