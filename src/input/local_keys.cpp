#include "input/input_calls.h"
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/scan_codes.h"

namespace doorkit::internal {

namespace {

bool IsStatusKey(uint8_t scan) { return Scan::FunctionKeyNumber(scan) != 0; }

void LocalScanKey(uint8_t scan) {
  // F1-F7 and F10 only ever switch the status page.
  const bool pageOnly = IsStatusKey(scan) && scan != Scan::F8 && scan != Scan::F9;
  if (!pageOnly) {
    const SysopKeyBinding binding = scan < Keys.SysopKeys.size() ? Keys.SysopKeys[scan] : SysopKeyBinding{};
    if (binding && Keys.SysopKeysEnabled && InputCalls.RunSysopKey) {
      InputCalls.RunSysopKey(binding);
    } else if (scan != Scan::F8 && scan != Scan::F9) {
      Keys.LocalBuffer += '\0';
      Keys.LocalBuffer += static_cast<char>(scan);
    }
  }
  // Fn draws page n even when it is already on show.
  if (IsStatusKey(scan) && InputCalls.RedrawStatusPage)
    InputCalls.RedrawStatusPage(static_cast<uint8_t>(Scan::FunctionKeyNumber(scan)));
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

}  // namespace doorkit::internal
