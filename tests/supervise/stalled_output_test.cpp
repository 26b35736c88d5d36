// A caller who stops reading, on a real connection to the Linux line
// driver: the door's output fills the kernel's buffers and the driver's,
// and the door waits to send. That wait is a wait like any other: the time
// is charged and the call ends at the caller's limit, the sysop's keys are
// served (Alt-H hangs up at once), and it sleeps until one of the door's
// timers matters, within the idle limit. A caller who reads again gets all
// of it; a wait for the line to drain ends once the caller has stopped.
//
// The kit's clock is fake, so the door's waits pass at once and each shows
// as one sleep of the clock. A watchdog ends a test that hangs (as the door
// did) with SIGTERM, so that it fails instead of running into the time-out.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "input/keys.h"
#include "platform/time/idle_wait.h"
#include "platform/pc/keyboard.h"
#include "platform/line/line_driver.h"
#include "platform/line_peer.h"
#include "platform/base/run_error.h"
#include "platform/pc/scan_codes.h"
#include "platform/base/signals.h"
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "supervise/watched_clock.h"
#include "support/door_signals.h"
#include "support/test_session.h"
#include "term/terminal.h"
#include "support/session_watches.h"

namespace {

using namespace std::chrono_literals;

// The benchmarks' limit for a door that waits: wake-ups a second.
constexpr double IdleWakeupLimit = 0.10;

// Sends SIGTERM to the process if the test is still running after a while.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, 20s, [this] { return stop_; })) {
            fired_ = true;
            kill(getpid(), SIGTERM);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  bool Fired() const { return fired_; }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// Printable text in a pattern, so that what arrives shows whether anything
// was lost or came out of order.
std::string Pattern(size_t from, size_t n) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (from + i) % 26);
  return s;
}

// What has arrived at the caller's end, read without waiting.
std::string ReadWhatIsThere(int fd) {
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

class StalledOutput : public supervise_tests::SupervisedTest {
 protected:
  void SetUp() override {
    SupervisedTest::SetUp();
    conn_ = Connect(ConnectionKind::Tcp);
    setenv("FOSSIL_COM1", ("fd:" + std::to_string(conn_.Door)).c_str(), 1);
    // The real line driver on the connection, the watched clock.
    OpenTestSession({.clock = &watched, .openLine = true, .startDir = Dir().string()});
    SetLogPath("door.log");
    ASSERT_TRUE(CarrierDetected());
    InstallSysopKeys();
    WatchTimeWarnings(TimeWarning);
  }
  void TearDown() override {
    // The caller goes first, so the release has nothing left to wait for.
    if (conn_.Peer >= 0) close(conn_.Peer);
    conn_.Peer = -1;
    DoneFossil();
    CloseConnection(conn_);
    unsetenv("FOSSIL_COM1");
    SupervisedTest::TearDown();
  }

  void Minutes(uint16_t left) {
    SetWord(ExitImage(), Xi::TimeLeft, left);
    SetInteger(ExitImage(), Xi::Elapsed, 0);
    CheckTime();  // the first check only starts the tick count
  }
  uint16_t TimeLeft() const { return GetWord(ExitImage(), Xi::TimeLeft); }
  int16_t Used() const { return GetInteger(ExitImage(), Xi::Elapsed); }
  int64_t Now() { return watched.MonotonicMs(); }

  // The door writes on, as a display to the caller would, until it ends.
  int WriteUntilTheEnd() {
    return supervise_tests::EndCode([] {
      for (size_t at = 0;; at += 1000) Write(Pattern(at, 1000));
    });
  }

  // The door writes until the driver's own buffer is full: the kernel's
  // are, and the caller reads nothing.
  void FillTheLine() {
    for (size_t at = 0; FossilStatus() & LineDriver::OutputRoom; ++at) SendChar(static_cast<uint8_t>('A' + at % 26));
  }

  DoorSignals signals_;
  WatchedClock watched{clock};
  Connection conn_;
};

TEST_F(StalledOutput, TheCallEndsAtTheTimeLimitWithTheTimeCharged) {
  Minutes(3);
  const unsigned long waitsBefore = IdleWaitCount();
  const int64_t start = Now();
  int code = -1;
  {
    Watchdog watchdog;
    code = WriteUntilTheEnd();
    EXPECT_FALSE(watchdog.Fired()) << "the door waited to send until the watchdog's SIGTERM";
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TimeLeft(), 0);
  EXPECT_EQ(Used(), 3);
  const double seconds = static_cast<double>(Now() - start) / 1000;
  EXPECT_GE(seconds, 3 * 60 - 5);
  EXPECT_LT(seconds, 4 * 60) << "the door waited past the caller's limit";
  const unsigned long waits = IdleWaitCount() - waitsBefore;
  EXPECT_LE(static_cast<double>(waits), IdleWakeupLimit * seconds) << waits << " waits in " << seconds << " s";
}

TEST_F(StalledOutput, AltHAtTheSysopsKeyboardHangsUpAtOnce) {
  Minutes(60);
  int64_t keyAt = -1;
  watched.At(90'000, [&] {
    BiosPushKey(0, Scan::AltH);
    keyAt = watched.MonotonicMs();
  });
  int code = -1;
  {
    Watchdog watchdog;
    code = WriteUntilTheEnd();
    EXPECT_FALSE(watchdog.Fired()) << "the door waited to send until the watchdog's SIGTERM";
  }
  EXPECT_EQ(code, 0);
  ASSERT_GE(keyAt, 0) << "the door never waited that long";
  EXPECT_EQ(Now(), keyAt) << "the door slept on after the sysop's Alt-H";
  EXPECT_NE(LogText().find("Carrier lost."), std::string::npos) << LogText();
  EXPECT_GE(Used(), 1) << "the minutes before the Alt-H were not charged";
  EXPECT_EQ(TimeLeft() + Used(), 60);
  EXPECT_TRUE(PeerSeesEnd(conn_.Peer)) << "the caller was not hung up";
}

TEST_F(StalledOutput, ACallerWhoReadsAgainGetsEverything) {
  Minutes(60);
  constexpr size_t Total = 400'000;  // far more than the buffers on the way hold
  std::string got;
  watched.EveryFrom(5 * 60'000, [&] { got += ReadWhatIsThere(conn_.Peer); });
  {
    Watchdog watchdog;
    for (size_t at = 0; at < Total; at += 1000) Write(Pattern(at, 1000));
    EXPECT_FALSE(watchdog.Fired()) << "the door waited to send until the watchdog's SIGTERM";
  }
  ASSERT_FALSE(TerminationRequested());
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (got.size() < Total && std::chrono::steady_clock::now() < end) {
    TheFossilDriver().Flush(Fossil.Port);
    got += ReadWhatIsThere(conn_.Peer);
  }
  EXPECT_EQ(got.size(), Total);
  EXPECT_TRUE(got == Pattern(0, Total)) << "what arrived differs from what was written";
  EXPECT_GE(Used(), 5) << "the minutes of the stall were not charged";
  EXPECT_EQ(TimeLeft() + Used(), 60);
}

TEST_F(StalledOutput, ADrainEndsOnceTheCallerHasStoppedReading) {
  Minutes(60);
  FillTheLine();
  const unsigned long waitsBefore = IdleWaitCount();
  const int64_t start = Now();
  {
    Watchdog watchdog;
    WaitOutputDrained();
    EXPECT_FALSE(watchdog.Fired()) << "the drain waited until the watchdog's SIGTERM";
  }
  EXPECT_FALSE(TerminationRequested());
  EXPECT_TRUE(CarrierDetected());
  EXPECT_LE(Now() - start, LineDriver::CallerStoppedMs + 1000);
  EXPECT_LE(IdleWaitCount() - waitsBefore, 16u) << "the drain kept looking";
}

TEST_F(StalledOutput, AltHEndsADrainAtOnce) {
  Minutes(60);
  FillTheLine();
  int64_t keyAt = -1;
  watched.At(2000, [&] {
    BiosPushKey(0, Scan::AltH);
    keyAt = watched.MonotonicMs();
  });
  {
    Watchdog watchdog;
    WaitOutputDrained();
    EXPECT_FALSE(watchdog.Fired()) << "the drain waited until the watchdog's SIGTERM";
  }
  ASSERT_GE(keyAt, 0) << "the drain never waited that long";
  EXPECT_FALSE(CarrierDetected());
  EXPECT_EQ(Now(), keyAt) << "the drain slept on after the sysop's Alt-H";
}

}  // namespace

// A caller who still reads, slowly: the farewell at the end of the time
// waits until it has reached the caller, however long that takes, and the
// call is charged nothing more meanwhile.
class SlowFarewell : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    StartRemoteSession();
    InstallClock(&watched);
    WatchTimeWarnings(TimeWarning);
  }
  void TearDown() override {
    InstallClock(&clock);
    KitTest::TearDown();
  }
  WatchedClock watched{clock};
};

TEST_F(SlowFarewell, TheFarewellIsReadAndChargedNothingMore) {
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  SetInteger(ExitImage(), Xi::Elapsed, 0);
  CheckTime();
  line.OutputDrained = false;
  watched.At(150'000, [&] { line.OutputDrained = true; });  // more than two minutes later
  clock.AdvanceTicks(TicksPerMinute);
  EXPECT_EQ(supervise_tests::EndCode([] { CheckTime(); }), 0);
  EXPECT_NE(line.TakeSent().find("Sorry, daily time limit exceeded"), std::string::npos);
  EXPECT_GE(watched.MonotonicMs(), 150'000) << "the door ended before the caller had the farewell";
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 0);
  EXPECT_EQ(GetInteger(ExitImage(), Xi::Elapsed), 1);
}
