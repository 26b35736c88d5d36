// Waiting for the line to drain, purging it, and DTR.
#include "platform/clock.h"
#include "platform/fossil_driver.h"
#include "platform/idle_wait.h"
#include "platform/signals.h"
#include "serial/fossil.h"
#include "session/host_config.h"

namespace {
// The kernel reports no event when its queue empties, so a drain looks
// again this often; the line's own events end the wait sooner.
constexpr int DrainCheckMs = 10;
constexpr int BreakMs = 250;
}  // namespace

bool OutputStillDraining() {
  constexpr uint16_t Watched = FossilBits::OutputEmpty | FossilBits::Carrier;
  return (FossilStatus() & Watched) == FossilBits::Carrier;
}

void PauseForDrain() { IdleWait(DrainCheckMs); }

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
