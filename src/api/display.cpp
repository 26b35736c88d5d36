// Display files.
#include "doorkit/display.h"

#include <algorithm>

#include "texts/display_file.h"

namespace doorkit {

DisplayResult DisplayFile(const std::string& name, const std::string& hotKeys, int pause) {
  const uint8_t result = internal::DisplayFile(name, hotKeys, static_cast<uint8_t>(std::clamp(pause, 0, 255)));
  switch (result) {
    case internal::DisplayResult::NotFound: return DisplayResult::NotFound;
    case internal::DisplayResult::NoKey: return DisplayResult::NoKey;
    default: return DisplayResult::Done;
  }
}

void SetHotKeys(const std::string& keys) { internal::SetHotKeys(keys); }
bool HotKeyPressed() { return internal::HotKeyPressed(); }
char WaitHotKey() { return internal::WaitHotKey(); }

}  // namespace doorkit
