// SIGHUP and SIGTERM end the door's idle wait however long it meant to
// sleep, also when the signal is taken on another thread (or between the
// wait's look at the flag and its poll), where no poll is interrupted.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/time/idle_wait.h"
#include "platform/base/reset_registry.h"
#include "platform/base/signals.h"
#include "support/door_signals.h"

namespace {

bool WakeDescriptorReadable() {
  pollfd p{TerminationWakeDescriptor(), POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

class TerminationWake : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ResetKit(); }  // the real clock, no wait sources
};

// Without the descriptor this wait would sleep its ten minutes, and the
// test would run into its time-out.
TEST_P(TerminationWake, ASignalOnAnotherThreadEndsALongWait) {
  DoorSignals signals;
  std::thread other([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    raise(GetParam());  // handled on this thread
  });
  IdleWait(10 * 60 * 1000);
  other.join();
  EXPECT_TRUE(TerminationRequested());
}

// A request cleared must not leave every later wait awake.
TEST_P(TerminationWake, TheDescriptorIsQuietUntilAnEndIsAskedForAndOnceCleared) {
  DoorSignals signals;
  ASSERT_GE(TerminationWakeDescriptor(), 0);
  EXPECT_FALSE(WakeDescriptorReadable());
  raise(GetParam());
  EXPECT_TRUE(WakeDescriptorReadable());
  ClearTerminationRequest();
  EXPECT_FALSE(WakeDescriptorReadable());
  EXPECT_FALSE(TerminationRequested());
}

INSTANTIATE_TEST_SUITE_P(HangUpAndTerminate, TerminationWake, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return info.param == SIGHUP ? "Hup" : "Term"; });

}  // namespace
