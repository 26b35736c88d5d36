#include "input/layer_hooks.h"
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t F1 = 59, F8 = 66, F9 = 67, F10 = 68;

bool IsStatusKey(uint8_t scan) { return scan >= F1 && scan <= F10; }

void LocalScanKey(uint8_t scan) {
  // F1-F7 and F10 only ever switch the status page.
  const bool pageOnly = IsStatusKey(scan) && scan != F8 && scan != F9;
  if (!pageOnly) {
    const SysopKeyBinding binding = scan < Keys.SysopKeys.size() ? Keys.SysopKeys[scan] : SysopKeyBinding{};
    if (binding && Keys.SysopKeysEnabled && Hooks.RunSysopKey) {
      Hooks.RunSysopKey(binding);
    } else if (scan != F8 && scan != F9) {
      Keys.LocalBuffer += '\0';
      Keys.LocalBuffer += static_cast<char>(scan);
    }
  }
  // Pages 11-20 ask for pages 1-10 drawn even when already on show.
  if (IsStatusKey(scan) && Hooks.ShowStatusPage) Hooks.ShowStatusPage(static_cast<uint8_t>(scan - 48));
}

// Out of line, so that a poll that finds no key costs only its test.
[[gnu::noinline]] void TakeLocalKey() {
  const BiosKey key = BiosReadKey();
  if (key.Ch != 0)
    Keys.LocalBuffer += static_cast<char>(key.Ch);
  else
    LocalScanKey(key.Scan);
}

}  // namespace

void PollLocalKeyboard() {
  if (Keys.LocalBuffer.size() >= KeyBufferLimit || !BiosKeyWaiting()) return;
  TakeLocalKey();
}
