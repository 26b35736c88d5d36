#include "input/input_calls.h"
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/base/input_change.h"
#include "platform/pc/keyboard.h"
#include "session/session.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

constinit InputCallbacks InputCalls;
KeyState Keys;
[[maybe_unused]] const bool KeysReset = RegisterReset([] { Keys = {}; });

bool KeyReady() {
  if (!Session.DoorActive) return Keys.LocalScanPending || BiosKeyWaiting();
  const KeyPollScope poll;
  // Whatever arrives from here on is for the next poll to find.
  ClearInputChange();
  if (InputCalls.CheckTime) InputCalls.CheckTime();
  PollLocalKeyboard();
  PollCaller();
  const bool ready = !Keys.LocalBuffer.empty() || !Keys.RemoteBuffer.empty();
  if (ready) {
    // Keys waiting in the buffers are still to be looked at.
    NoteInputMayHaveChanged();
    Keys.IdleTicks = 0;
    Keys.IdleMark = 0;
  }
  if (InactivityStepDue(Keys.IdleTicks, Keys.IdleMark)) {
    Keys.IdleMark = Keys.IdleTicks;
    if (Keys.WatchInactivity && InputCalls.Inactivity && InputCalls.Inactivity(Keys.IdleTicks / TicksPerMinute) &&
        InputCalls.DisconnectIdleCaller)
      InputCalls.DisconnectIdleCaller();
  }
  return ready;
}

bool InactivityStepDue(uint16_t idleTicks, uint16_t idleMark) {
  return static_cast<uint16_t>(idleTicks - idleMark) > TicksPerMinute;
}

}  // namespace doorkit::internal
