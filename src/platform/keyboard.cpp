/*
 * Hands out keys in the order they were pushed; the poller is called only when the queue is empty,
 * to give it a chance to add some.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/idle_wait.h"

namespace {
std::deque<BiosKey> queue;
KeyboardPoller poller = nullptr;
}  // namespace

void SetKeyboardPoller(KeyboardPoller p) { poller = p; }

bool BiosKeyWaiting() {
  if (queue.empty() && poller) poller();
  return !queue.empty();
}

BiosKey BiosReadKey() {
  while (!BiosKeyWaiting()) IdleWait(55);
  BiosKey k = queue.front();
  queue.pop_front();
  return k;
}

void BiosPushKey(uint8_t ch, uint8_t scan) { queue.push_back(BiosKey{ch, scan}); }

// Only the waiting keys go; the poller stays set.
void ResetKeyboard() { queue.clear(); }
