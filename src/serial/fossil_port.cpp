// Selecting, opening and releasing the FOSSIL port of the call.
#include "platform/line/fossil_driver.h"
#include "platform/line/line_error.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "session/exit_codes.h"
#include "session/session.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

FossilState Fossil;
[[maybe_unused]] const bool FossilResets = RegisterReset([] { Fossil = {}; });

void SetFossilPort(uint16_t port) { Fossil.Port = port; }

void StartFossil() {
  if (Session.LocalMode) return;
  if (GetByte(ExitImage(), Xi::UserName) == 0) return;  // nobody to talk to
  // Worked on 16 bits: a ComPort of 0 gives 65535, which is not the no-port
  // value and reaches the driver as it is.
  SetFossilPort(static_cast<uint16_t>(Session.ComPort - 1));
  InitFossil();
}

void InitFossil() {
  if (Fossil.Port == NoFossilPort) return;
  if (TheFossilDriver().Init(Fossil.Port) == FossilBits::InitOk) return;
  WriteLn("Unable to initialize fossil driver!!");
  // A driver that keeps no cause (a test's) adds nothing.
  if (const std::string cause = LastLineError(); !cause.empty()) WriteLn(cause);
  Write("\x07\x07\x07");
  Halt(DoorExit::LineNotOpened);
}

void DoneFossil() {
  if (Fossil.Port == NoFossilPort) return;
  TheFossilDriver().Deinit(Fossil.Port);
}

}  // namespace doorkit::internal
