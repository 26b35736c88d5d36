#pragma once
// The BIOS keyboard: a queue of keys (character, scan code) filled by the
// sysop console, or by a test.
#include <cstdint>

namespace doorkit::internal {

struct BiosKey {
  uint8_t Ch = 0;    // 0 for a key without a character
  uint8_t Scan = 0;  // PC scan code
};

// True when a key is waiting (the console is asked for new keys first).
bool BiosKeyWaiting();
// Waits for a key and takes it.
BiosKey BiosReadKey();
// Puts a key at the end of the queue (the console and tests).
void BiosPushKey(uint8_t ch, uint8_t scan = 0);
// An empty queue that no source fills, as the program starts.
void ResetKeyboard();
// True when keys wait in the queue and it has moved since the last idle
// wait, so the wait must not sleep: a reader taking one key per poll gets
// the next at once, while keys nobody takes cannot keep every wait awake.
bool BiosKeysWantAttention();

// The source that fills the queue: the console attaches its poll here while
// it draws on a terminal, and takes it off as it stops, as it adds and
// removes its wait source. Which sources are open is the run's state, not
// wiring: ResetKit takes them off.
using KeyboardPoller = void (*)();
void SetKeyboardPoller(KeyboardPoller poller);
// A second source beside the console: the node monitor, whose keys arrive
// on a socket and which needs the same poll point during long output.
void SetRemoteKeyboardPoller(KeyboardPoller poller);
// True while a reader waits in BiosReadKey for a key the queue does not
// hold: a prompt that only a key at the keyboard can end.
bool BiosKeyAwaited();

}  // namespace doorkit::internal
