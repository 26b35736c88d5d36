// An end asked for again while the exit procedure runs: the last output is
// sent through the output device, whose poll sees the same signal or a
// used-up time once more. The exit sequence must still write EXITINFO.BBS
// back and remove the activity file.
#include <csignal>

#include "input/keys.h"
#include "platform/base/run_error.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "support/door_signals.h"
#include "support/remote_node.h"
#include "util/bytes.h"

namespace {

class ExitEndRequest : public RemoteNodeTest {};

class ExitEndSignal : public RemoteNodeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitEndSignal, WithTheCallerStillThereStillWritesEverythingBack) {
  DoorSignals signals;
  OpenSession();
  ASSERT_TRUE(ActivityFileThere());
  raise(GetParam());
  EXPECT_EQ(RunToEnd([] { GetKey(); }), 0);
  EXPECT_EQ(ExitInfoAfter().substr(Xi::TimeStamp, 6), "\x05" "14:02");
  EXPECT_FALSE(ActivityFileThere());
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(HangUpAndTerminate, ExitEndSignal, ::testing::Values(SIGHUP, SIGTERM));

TEST_F(ExitEndRequest, TimeRunningOutDuringTheLastOutputStillWritesEverythingBack) {
  OpenSession();
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  CheckTime();
  clock.Advance(61000);  // the minute is charged by the exit's own poll
  EXPECT_EQ(RunToEnd([] { Halt(0); }), 0);
  const std::string after = ExitInfoAfter();
  EXPECT_EQ(after.substr(Xi::TimeStamp, 6), "\x05" "14:03");
  EXPECT_EQ(GetWord(ConstImage(reinterpret_cast<const uint8_t*>(after.data()), after.size()), Xi::TimeLeft), 0);
  EXPECT_FALSE(ActivityFileThere());
}

}  // namespace
