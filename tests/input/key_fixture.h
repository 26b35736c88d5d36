#pragma once
// Sessions for the key tests: a caller on the fake line or a local one,
// with an hour left so that the time limit stays out of the way.
#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "platform/base/run_error.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "supervise/time_account.h"

class KeyTest : public KitTest {
 protected:
  void Remote() { OpenSession({.timeLeft = 60}); }
  void Local() { OpenSession({.local = true, .timeLeft = 60}); }
  // Every key GetKey gives until both sources are empty (a poll that only
  // switched a status page or ran a command leaves nothing to get).
  std::string DrainKeys() {
    std::string got;
    for (;;) {
      if (KeyReady()) {
        got += GetKey();
      } else if (!BiosKeyWaiting() && (line.Typed.empty() || Session.LocalMode)) {
        return got;
      }
    }
  }
};

inline std::string Ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The exit code a call ends the door with, or -1 when it returns.
template <class F>
int HaltCodeOf(F&& f) {
  try {
    f();
  } catch (const HaltRequest& h) {
    return h.Code;
  }
  return -1;
}
