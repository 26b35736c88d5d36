#pragma once
// A key test on a clock that moves on MsPerRead at each reading, with the
// inactivity disconnect watched: a wait for a key that never comes (a test
// short of keys) ends the call instead of hanging.
#include "input/key_fixture.h"
#include "input/ticking_clock.h"
#include "supervise/inactivity.h"
#include "support/session_watches.h"

template <int MsPerRead>
class TickingKeyTest : public KeyTest {
 protected:
  void SetUp() override {
    KeyTest::SetUp();
    InstallClock(&ticking_);
    WatchInactivity(InactivityWarning);
  }
  void TearDown() override {
    InstallClock(&clock);
    KeyTest::TearDown();
  }

  TickingClock ticking_{clock, MsPerRead};
};
