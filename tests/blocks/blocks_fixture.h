#pragma once
// Sessions for the building blocks' tests: a caller on the fake line (ANSI,
// AVATAR or plain) whose screen the test reads, or the sysop at the
// console. A wait for a key that never comes (a test short of keys) runs
// into the inactivity disconnect instead of hanging.
#include <string>

#include "input/ticking_key_fixture.h"
#include "platform/pc/keyboard.h"
#include "supervise/inactivity.h"
#include "support/avatar_screen.h"
#include "support/caller_screen.h"
#include "support/session_watches.h"
#include "term/terminal.h"

// Each reading of the clock moves it on a tenth of a second: a lone Esc
// is told from a sequence's start, and a screenful of writes stays far
// from the idle limit.
class BlocksTest : public TickingKeyTest<100> {
 protected:
  void Ansi() { OpenSession({.timeLeft = 60}); }
  void Avatar() { OpenSession({.ansi = false, .avatar = true, .timeLeft = 60}); }
  void Plain() { OpenSession({.ansi = false, .avatar = false, .timeLeft = 60}); }

  // What an ANSI caller's terminal shows of everything sent so far.
  CallerScreen& Caller() {
    caller_.Feed(line.TakeSent());
    return caller_;
  }
  AvatarScreen& AvatarCaller() {
    avatar_.Feed(line.TakeSent());
    return avatar_;
  }

 private:
  CallerScreen caller_;
  AvatarScreen avatar_;
};

// Code page 437 text from byte values.
inline std::string Cp437(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
