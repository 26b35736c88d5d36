#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "session/session.h"
#include "util/multitasker.h"

namespace doorkit::internal {

namespace {

// Before the session opens: the keyboard as the BIOS gives it, a key
// without a character as 0 and then its scan code.
char PlainLocalKey() {
  if (Keys.LocalScanPending) {
    Keys.LocalScanPending = false;
    return static_cast<char>(Keys.LocalScan);
  }
  const BiosKey key = BiosReadKey();
  if (key.Ch == 0) {
    Keys.LocalScanPending = true;
    Keys.LocalScan = key.Scan;
  }
  return static_cast<char>(key.Ch);
}

char TakeFirst(std::string& buffer) {
  const char c = buffer.front();
  buffer.erase(0, 1);
  return c;
}

}  // namespace

char GetKey() {
  if (!Session.DoorActive) return PlainLocalKey();
  while (!KeyReady()) GiveTimeSlice();
  // Local keys come first, but the scan code of a caller's two-byte key
  // always follows its 0 at once.
  if ((Keys.RemotePending && !Keys.RemoteBuffer.empty()) || Keys.LocalBuffer.empty()) {
    Keys.RemotePending = Keys.RemoteBuffer.front() == '\0' && Keys.RemoteBuffer.size() > 1;
    Keys.LastKeyLocal = false;
    return TakeFirst(Keys.RemoteBuffer);
  }
  Keys.LastKeyLocal = true;
  return TakeFirst(Keys.LocalBuffer);
}

void FlushKeys() {
  while (KeyReady()) GetKey();
}

char GetKeyIn(const std::string& allowed) {
  for (;;) {
    const char c = GetKey();
    if (c == '\0') GetKey();  // the scan code of a key without a character
    if (allowed.find(c) != std::string::npos) return c;
  }
}

}  // namespace doorkit::internal
