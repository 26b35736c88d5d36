// The keys that stop a display. The output device watches for them while
// it writes and marks the display as stopped with a NUL in front of them.
#include "input/keys.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "texts/display_file.h"
#include "util/multitasker.h"

namespace doorkit::internal {

void SetHotKeys(const std::string& keys) {
  Display.HotKeys = keys;
  if (!Session.LocalMode) WaitOutputDrained();
}

bool HotKeyPressed() {
  const std::string& hot = Display.HotKeys;
  if (hot.empty()) return KeyReady();
  if (hot[0] == '\0') return true;
  if (!KeyReady()) return false;
  const char key = GetKey();
  if (key == '\0') {
    GetKey();  // an extended key is read whole and never stops a display
    return false;
  }
  if (hot.find(key) == std::string::npos) return false;
  // Put back where it came from, so that it can be read again.
  (Keys.LastKeyLocal ? Keys.LocalBuffer : Keys.RemoteBuffer).insert(0, 1, key);
  return true;
}

char WaitHotKey() {
  while (!HotKeyPressed()) GiveTimeSlice();
  const char key = GetKey();
  if (!Session.LocalMode) PurgeOutput();
  Display.HotKeys.clear();
  return key;
}

}  // namespace doorkit::internal
