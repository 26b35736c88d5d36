// Time accounting: minutes charged per 1092 ticks, the warnings of the last
// three minutes, the end when the time is used up or the carrier goes, the
// frozen clock, midnight, and the door's delay.
#include <csignal>
#include <string>
#include <vector>

#include "input/key_fixture.h"
#include "input/ticking_clock.h"
#include "platform/pc/screen.h"
#include "platform/base/signals.h"
#include "session/host_config.h"
#include "texts/log.h"
#include "support/session_watches.h"

namespace {

// Drives the session's time accounting with a fake clock and checks the minutes left, the minutes
// used, the warnings and the door's end. A test opens a session, moves the clock and then polls,
// because time is charged only when a check compares the tick counter with the last one seen. The
// recorder notes each warning's value and passes it on, so one run shows both the calls and the
// texts. The delay tests swap in another clock over the same fake one and put the old one back
// afterwards.
struct WarningRecorder {
  // Static because the handler is a plain function with no object behind it; it outlives a test,
  // so SetUp must clear it.
  static inline std::vector<uint16_t> Left;
  static void Handler(uint16_t m) {
    Left.push_back(m);
    TimeWarning(m);
  }
};

class TimeAccount : public KeyTest {
 protected:
  void SetUp() override {
    KeyTest::SetUp();
    WarningRecorder::Left.clear();
  }
  void Start(uint16_t timeLeft, int16_t used = 10, bool remote = false) {
    OpenSession({.local = !remote, .timeLeft = timeLeft});
    SetInteger(ExitImage(), Xi::Elapsed, used);
    WatchTimeWarnings(WarningRecorder::Handler);
    CheckTime();  // the first check only starts the tick count
  }
  uint16_t TimeLeft() const { return GetWord(ExitImage(), Xi::TimeLeft); }
  int16_t Used() const { return GetInteger(ExitImage(), Xi::Elapsed); }
  // Makes one jump and one check, however many minutes the jump spans.
  void PassTicks(uint32_t ticks) {
    clock.AdvanceTicks(ticks);
    CheckTime();
  }
};

TEST_F(TimeAccount, AMinuteIsCharged1092TicksAtATime) {
  Start(30);
  PassTicks(1091);
  EXPECT_EQ(TimeLeft(), 30);
  PassTicks(1);
  EXPECT_EQ(TimeLeft(), 29);
  EXPECT_EQ(Used(), 11);
  // 3776 ticks in a single check: three minutes are charged, each with its own warning call, and
  // the 500 left over stay for the next minute.
  PassTicks(3 * 1092 + 500);
  EXPECT_EQ(TimeLeft(), 26);
  EXPECT_EQ(Used(), 14);
  EXPECT_EQ(Timing.ChargeTicks, 500);
  EXPECT_EQ(WarningRecorder::Left, (std::vector<uint16_t>{29, 28, 27, 26}));
}

TEST_F(TimeAccount, TheLastThreeMinutesAreWarnedThenTheDoorEnds) {
  Start(4, 10, true);  // remote: the warning bells go to the caller only
  for (int i = 0; i < 3; ++i) PassTicks(1092);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("WARNING -- Time remaining: 3 minutes!"), std::string::npos);
  EXPECT_NE(screen.find("WARNING -- Time remaining: 2 minutes!"), std::string::npos);
  EXPECT_NE(screen.find("WARNING -- Time remaining: 1 minutes!"), std::string::npos);
  const std::string sent = line.TakeSent();
  EXPECT_NE(sent.find("3 minutes!\a\r\n"), std::string::npos);
  EXPECT_NE(sent.find("1 minutes!\a\r\n"), std::string::npos);
  // The fourth minute takes the count from 1 to 0. The handler still gets the 0 before the door
  // ends with code 0.
  EXPECT_EQ(HaltCodeOf([&] { PassTicks(1092); }), 0);
  EXPECT_NE(ScreenText().find("Sorry, daily time limit exceeded -- call back tomorrow."), std::string::npos);
  EXPECT_EQ(TimeLeft(), 0);
  EXPECT_EQ(Used(), 14);
  EXPECT_EQ(WarningRecorder::Left, (std::vector<uint16_t>{3, 2, 1, 0}));
}

// The count is unsigned, so charging a minute at 0 gives 65535. That must end the door too, and
// without any text on the screen.
TEST_F(TimeAccount, NoTimeLeftEndsAfterTheFirstChargedMinute) {
  Start(0);
  PassTicks(1091);
  EXPECT_EQ(HaltCodeOf([&] { PassTicks(1); }), 0);
  EXPECT_EQ(TimeLeft(), 65535);  // wrapped below zero
  EXPECT_EQ(WarningRecorder::Left, (std::vector<uint16_t>{65535}));
  EXPECT_TRUE(ScreenText().empty());
}

TEST_F(TimeAccount, AFrozenClockChargesNothingButIdleTimeStillCounts) {
  Start(30);
  Timing.TimeFrozen = true;
  PassTicks(5000);
  EXPECT_EQ(TimeLeft(), 30);
  // Frozen ticks are dropped, not saved up: after the thaw a full 1092 are needed for the next
  // minute.
  EXPECT_EQ(Timing.ChargeTicks, 0);
  EXPECT_EQ(Keys.IdleTicks, 5000);
  Timing.TimeFrozen = false;
  PassTicks(1092);
  EXPECT_EQ(TimeLeft(), 29);
}

TEST_F(TimeAccount, ACounterThatDoesNotMoveChargesNothing) {
  Start(30);
  for (int i = 0; i < 10000; ++i) CheckTime();
  EXPECT_EQ(TimeLeft(), 30);
  EXPECT_EQ(Timing.ChargeTicks, 0);
}

TEST_F(TimeAccount, TheFirstIntervalIsNotCounted) {
  // Start is not used here because it would already make the first check; the 5000 ticks must pass
  // before it.
  Local();
  SetWord(ExitImage(), Xi::TimeLeft, 30);
  clock.AdvanceTicks(5000);
  CheckTime();
  EXPECT_EQ(Timing.ChargeTicks, 0);
  EXPECT_EQ(TimeLeft(), 30);
}

TEST_F(TimeAccount, TheIntervalAcrossMidnightIsNotCounted) {
  clock.Set(1996, 3, 5, 23, 59, 50);
  Start(30);
  PassTicks(100);
  EXPECT_EQ(Timing.ChargeTicks, 100);
  // About 5.5 seconds have passed since 23:59:50, so ten more reach 00:00:05. The new tick count
  // is below the last one; that interval is skipped and the 100 ticks already gathered are kept.
  clock.Advance(10000);  // into the next day: the counter restarts
  CheckTime();
  EXPECT_EQ(Timing.ChargeTicks, 100);
  EXPECT_LT(Timing.LastTick, 1000);
  PassTicks(20);
  EXPECT_EQ(Timing.ChargeTicks, 120);
}

// Left and used move in opposite directions, so their sum stays 12: 2+10, 5+7, 0+12.
TEST_F(TimeAccount, AdjustTimeMovesMinutesWithoutWarningOrEnding) {
  Start(2, 10);
  AdjustTime(3);
  EXPECT_EQ(TimeLeft(), 5);
  EXPECT_EQ(Used(), 7);
  AdjustTime(-5);
  EXPECT_EQ(TimeLeft(), 0);
  EXPECT_EQ(Used(), 12);
  EXPECT_TRUE(WarningRecorder::Left.empty());
  // The next charged minute ends it.
  EXPECT_EQ(HaltCodeOf([&] { PassTicks(1092); }), 0);
}

TEST_F(TimeAccount, LocalModeNeverWatchesTheCarrier) {
  Start(30);
  line.Carrier = false;
  PassTicks(10);
  EXPECT_EQ(TimeLeft(), 30);
}

TEST_F(TimeAccount, TerminationSignalEndsTheDoorAtTheNextCheck) {
  Start(30);
  SetLogPath("DOOR.LOG");
  InstallSignalHandlers();
  // The handlers must be in place first, or the default action would kill the test process.
  std::raise(SIGTERM);
  EXPECT_EQ(HaltCodeOf([] { CheckTime(); }), 0);
  // Signal handlers belong to the whole process, so the defaults are restored for later tests.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  EXPECT_EQ(ReadFile("DOOR.LOG"), "");
}

TEST_F(TimeAccount, WarningTextsOnlyForTheLastMinutes) {
  Local();
  // 65535 is what a count of 0 wraps to, so it must not pass for a last minute.
  for (uint16_t m : {4, 5, 60, 65535}) TimeWarning(m);
  EXPECT_TRUE(ScreenText().empty());
  TimeWarning(2);
  EXPECT_EQ(ScreenRowText(1), "WARNING -- Time remaining: 2 minutes!");
}

// The caller's side: needs the FOSSIL layer and the log.
TEST_F(TimeAccount, LostCarrierEndsTheDoorWithALogLine) {
  Remote();
  SetLogPath("DOOR.LOG");
  CheckTime();
  line.Carrier = false;
  // Polling for a key notices the lost line as well; no explicit time check is needed.
  EXPECT_EQ(HaltCodeOf([] { KeyReady(); }), 0);
  EXPECT_NE(ReadFile("DOOR.LOG").find("Carrier lost.\r\n"), std::string::npos);
}

// A pty's hang-up comes with SIGHUP to the door whose controlling terminal
// it is; the carrier is gone as on a socket, and the log says the same. A
// signal while the caller is still there is no lost carrier.
TEST_F(TimeAccount, ASignalWithTheCarrierGoneIsALostCarrier) {
  struct Case {
    int Signal;
    bool Carrier;
    bool Lost;  // "Carrier lost." logged
  };
  for (const Case& c : {Case{SIGHUP, false, true}, Case{SIGTERM, false, true}, Case{SIGHUP, true, false},
                        Case{SIGTERM, true, false}}) {
    SCOPED_TRACE(std::string(c.Signal == SIGHUP ? "SIGHUP" : "SIGTERM") + (c.Carrier ? ", carrier up" : ", carrier gone"));
    Remote();
    SetLogPath("DOOR.LOG");
    // Every case uses the same log, so a line from an earlier case would spoil the later ones.
    WriteFile("DOOR.LOG", "");
    line.Carrier = true;
    CheckTime();
    // Dropped only after the check above, so the next check finds the signal and the missing
    // carrier together.
    line.Carrier = c.Carrier;
    InstallSignalHandlers();
    std::raise(c.Signal);
    EXPECT_EQ(HaltCodeOf([] { CheckTime(); }), 0);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    // A request left standing would end the next case at its first check, outside HaltCodeOf.
    ClearTerminationRequest();
    const std::string log = ReadFile("DOOR.LOG");
    EXPECT_EQ(log.find("Carrier lost.") != std::string::npos, c.Lost) << log;
    // First and last match agree when there is one line, and also when there is none.
    EXPECT_EQ(log.find("Carrier lost."), log.rfind("Carrier lost.")) << "at most once: " << log;
  }
}

TEST_F(TimeAccount, CallerReadsTheLastWarningsOnTheLine) {
  Remote();
  SetWord(ExitImage(), Xi::TimeLeft, 2);
  WatchTimeWarnings(TimeWarning);
  CheckTime();
  clock.AdvanceTicks(1092);
  CheckTime();
  EXPECT_NE(line.TakeSent().find("WARNING -- Time remaining: 1 minutes!\a\r\n"), std::string::npos);
  clock.AdvanceTicks(1092);
  EXPECT_EQ(HaltCodeOf([] { CheckTime(); }), 0);
  EXPECT_NE(line.TakeSent().find("Sorry, daily time limit exceeded -- call back tomorrow.\r\n"), std::string::npos);
}

class DoorDelayTest : public TimeAccount {
 protected:
  void SetUp() override {
    TimeAccount::SetUp();
    InstallClock(&ticking_);
  }
  void TearDown() override {
    // The fixture owns the ticking clock, so it must not stay installed once the fixture is gone.
    InstallClock(&clock);
    TimeAccount::TearDown();
  }
  TickingClock ticking_{clock, 10};
};

TEST_F(DoorDelayTest, WaitsTheRoundedNumberOfTicks) {
  Start(30);
  const uint32_t before = BiosTickCount();
  DoorDelay(1000);  // (1000 + 27) div 55 = 18 ticks
  const uint32_t gone = BiosTickCount() - before;
  EXPECT_GE(gone, 18u);
  EXPECT_LE(gone, 19u);
  EXPECT_FALSE(Timing.DelayActive);
}

// (27 + 27) div 55 is 0 ticks, so the delay returns without even reading the clock; 28 would be
// the first to wait.
TEST_F(DoorDelayTest, ShortDelaysReturnAtOnce) {
  Start(30);
  const long reads = ticking_.Reads;
  DoorDelay(20);
  DoorDelay(27);
  EXPECT_EQ(ticking_.Reads, reads);
}

TEST_F(DoorDelayTest, EndsInTimeAcrossMidnight) {
  clock.Set(1996, 3, 5, 23, 59, 59);
  Start(30);
  // Measured in monotonic milliseconds, since the tick counter restarts during the delay.
  const int64_t before = clock.MonotonicMs();
  DoorDelay(2000);  // 36 ticks
  const int64_t took = clock.MonotonicMs() - before;
  EXPECT_GE(took, 35 * 55);
  EXPECT_LE(took, 38 * 55);
  EXPECT_EQ(clock.Now().Day, 6);
}

TEST_F(DoorDelayTest, KeysTypedMeanwhileStayBufferedAndSysopKeysRun) {
  // Static so that the captureless lambda can reach it, hence the reset on the next line.
  static int runs;
  runs = 0;
  Start(30);
  Keys.SysopKeys[35] = {[](uint8_t) { ++runs; }};
  BiosPushKey('a');
  BiosPushKey(0, 35);
  DoorDelay(500);
  EXPECT_EQ(Keys.LocalBuffer, "a");
  EXPECT_EQ(runs, 1);
}

TEST_F(DoorDelayTest, BeforeTheSessionOpensItIsAPlainWait) {
  const int64_t before = clock.MonotonicMs();
  BiosPushKey('a');
  DoorDelay(300);
  // Exactly 300 ms, not rounded to ticks, and the typed key is not fetched into the door's buffer.
  EXPECT_EQ(clock.MonotonicMs() - before, 300);
  EXPECT_TRUE(Keys.LocalBuffer.empty());
}

}  // namespace
