#include "platform/pc/keyboard.h"

#include <deque>

#include "platform/time/idle_wait.h"
#include "platform/base/input_change.h"
#include "platform/base/run_error.h"
#include "platform/base/signals.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

namespace {
std::deque<BiosKey> queue;
KeyboardPoller poller = nullptr;
KeyboardPoller remotePoller = nullptr;
int readersWaiting = 0;
// Keys in and out of the queue, and that count at the last idle wait.
unsigned long moves = 0;
unsigned long movesAtLastWait = 0;
}  // namespace

bool BiosKeysWantAttention() {
  const bool fresh = !queue.empty() && moves != movesAtLastWait;
  movesAtLastWait = moves;
  return fresh;
}

void SetKeyboardPoller(KeyboardPoller p) { poller = p; }
void SetRemoteKeyboardPoller(KeyboardPoller p) { remotePoller = p; }
bool BiosKeyAwaited() { return readersWaiting > 0 && queue.empty(); }

bool BiosKeyWaiting() {
  if (queue.empty() && poller) poller();
  if (queue.empty() && remotePoller) remotePoller();
  return !queue.empty();
}

BiosKey BiosReadKey() {
  // Counted down however the wait ends (Halt throws).
  struct Waiting {
    Waiting() { ++readersWaiting; }
    ~Waiting() { --readersWaiting; }
  } waiting;
  while (!BiosKeyWaiting()) {
    // SIGHUP or SIGTERM ends the door even while it waits for the sysop:
    // once an end is asked for the idle wait no longer sleeps, so waiting
    // on would spin until a key came.
    if (TerminationRequested()) Halt(0, EndReason::Terminated);
    IdleWait(55);
  }
  BiosKey k = queue.front();
  queue.pop_front();
  ++moves;
  return k;
}

void BiosPushKey(uint8_t ch, uint8_t scan) {
  queue.push_back(BiosKey{ch, scan});
  ++moves;
  NoteInputMayHaveChanged();
}

void ResetKeyboard() {
  queue.clear();
  moves = movesAtLastWait = 0;
  poller = remotePoller = nullptr;
  readersWaiting = 0;
}
[[maybe_unused]] const bool KeyboardResets = RegisterReset(ResetKeyboard);

}  // namespace doorkit::internal
