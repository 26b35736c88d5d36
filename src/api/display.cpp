// Display files.
#include "doorkit/display.h"

#include <algorithm>

#include "texts/display_file.h"

namespace doorkit {

// The kit's display gives its three outcomes as 0 to 2 and a key typed as
// the key itself.
DisplayOutcome DisplayFile(const std::string& name, const std::string& hotKeys, int pause) {
  const uint8_t result = internal::DisplayFile(name, hotKeys, static_cast<uint8_t>(std::clamp(pause, 0, 255)));
  switch (result) {
    case internal::DisplayResult::Done: return {DisplayResult::Shown, 0};
    case internal::DisplayResult::NotFound: return {DisplayResult::NotFound, 0};
    case internal::DisplayResult::NoKey: return {DisplayResult::Stopped, 0};
    default: return {DisplayResult::KeyPressed, static_cast<char>(result)};
  }
}

void SetHotKeys(const std::string& keys) { internal::SetHotKeys(keys); }
bool HotKeyPressed() { return internal::HotKeyPressed(); }
char WaitHotKey() { return internal::WaitHotKey(); }

}  // namespace doorkit
