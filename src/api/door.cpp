// Ending a call from a door, and what a door hands the kit before RunDoor
// (RunDoor itself stands with the spine it runs).
#include "doorkit/door.h"

#include "platform/base/reset_registry.h"
#include "platform/base/run_error.h"
#include "session/door_info.h"

namespace doorkit {

const char* CallEnded::What() const noexcept {
  switch (reason_) {
    case EndReason::Halt: return "the door ended the call";
    case EndReason::CarrierLost: return "carrier lost";
    case EndReason::TimeUp: return "time used up";
    case EndReason::Inactivity: return "keyboard inactivity";
    case EndReason::Sysop: return "the sysop ended the call";
    case EndReason::Terminated: return "terminated by a signal";
    case EndReason::RunError: return "run-time error";
  }
  return "the call ended";
}

void Halt(int code) { internal::Halt(code); }

void RunError(int code, const char* file, int line) { internal::RunError(code, file, line); }

void SetDoorUsage(const std::string& lines) { internal::SetDoorUsage(lines); }

bool RegisterReset(void (*reset)()) { return internal::RegisterReset(reset); }

}  // namespace doorkit
