#pragma once
// What the door does with a caller who presses no key.
#include <cstdint>

namespace doorkit::internal {

// The handler of each further idle minute (InputCalls.Inactivity): warns at
// three, says goodbye at four; true when the call is to end.
bool InactivityWarning(uint16_t idleMinutes);
// Logs the timeout, drops DTR and ends the door.
[[noreturn]] void DisconnectIdleCaller();

}  // namespace doorkit::internal
