#pragma once
// Display files: the version that suits the caller's terminal, found across
// the language's, the door's, the current and the host's text directories,
// shown with page prompts and hot keys.
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct DisplayState {
  std::string HotKeys;   // a leading NUL marks a stopped display
  bool InDisplay = false;
  uint8_t Pause = 0;     // of the display in progress
};
extern DisplayState Display;

namespace DisplayResult {
constexpr uint8_t Done = 0;
constexpr uint8_t NotFound = 1;
constexpr uint8_t NoKey = 2;
}  // namespace DisplayResult

uint8_t DisplayFile(const std::string& name, const std::string& hotKeys, uint8_t pause);
void SetHotKeys(const std::string& keys);
bool HotKeyPressed();
char WaitHotKey();

}  // namespace doorkit::internal
