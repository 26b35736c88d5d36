#pragma once
// Keys from both sides: the sysop's keyboard and the caller's line merged
// into two buffers, the caller's cursor keys decoded, the sysop's keys
// dispatched, and the inactivity timer. What a key poll does beyond the
// keys goes through input/input_calls.h.
#include <array>
#include <cstdint>
#include <string>

namespace doorkit::internal {

// A sysop command, run with the number its key gives it (the macro's
// number for Alt-F1 to Alt-F10, 0 for the others).
using SysopCommand = void (*)(uint8_t argument);
struct SysopKeyBinding {
  SysopCommand Run = nullptr;
  uint8_t Argument = 0;
  explicit operator bool() const { return Run != nullptr; }
  bool operator==(const SysopKeyBinding&) const = default;
};

constexpr size_t KeyBufferLimit = 250;

struct KeyState {
  std::string LocalBuffer;
  std::string RemoteBuffer;
  bool RemotePending = false;
  bool LastKeyLocal = false;
  // Before the session opens, a local key without a character is read as
  // 0 and then its scan code, held here between the two reads.
  bool LocalScanPending = false;
  uint8_t LocalScan = 0;
  std::array<SysopKeyBinding, 151> SysopKeys{};
  bool SysopKeysEnabled = true;
  uint16_t IdleTicks = 0;
  uint16_t IdleMark = 0;
  // The door's start-up turns the watch on (InputCalls.Inactivity): a
  // session the kit merely opened ends no idle call.
  bool WatchInactivity = false;
};
extern KeyState Keys;

bool KeyReady();
char GetKey();
void FlushKeys();
char GetKeyIn(const std::string& allowed);

// Whether a further inactivity step is due: more than a minute of ticks
// since the handler last ran.
bool InactivityStepDue(uint16_t idleTicks, uint16_t idleMark);

}  // namespace doorkit::internal
