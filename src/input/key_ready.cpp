#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/keyboard.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "platform/reset_registry.h"

KeyState Keys;
[[maybe_unused]] const bool KeysReset = RegisterReset([] { Keys = {}; });

bool KeyReady() {
  if (!Session.DoorActive) return Keys.LocalScanPending || BiosKeyWaiting();
  CheckTime();
  PollLocalKeyboard();
  PollCaller();
  const bool ready = !Keys.LocalBuffer.empty() || !Keys.RemoteBuffer.empty();
  if (ready) {
    Keys.IdleTicks = 0;
    Keys.IdleMark = 0;
  }
  if (InactivityStepDue(Keys.IdleTicks, Keys.IdleMark)) {
    Keys.IdleMark = Keys.IdleTicks;
    if (Keys.OnInactivity && Keys.OnInactivity(Keys.IdleTicks / TicksPerMinute)) DisconnectIdleCaller();
  }
  return ready;
}
