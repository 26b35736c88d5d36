#pragma once
// The steps of one key poll behind KeyReady: one local key and one caller's
// key into their buffers.
#include <cstdint>
#include <string>

namespace doorkit::internal {

// Reads one key of the sysop's keyboard: a character goes to the local
// buffer; a key without one may start a sysop command or change the status
// page instead.
void PollLocalKeyboard();
// Receives one key of the caller into the remote buffer, decoded.
void PollCaller();
// The caller's byte just received and what follows it on the line, turned
// into what the remote buffer gets (empty for a lone 0).
std::string DecodeCallerKey(uint8_t first);

}  // namespace doorkit::internal
