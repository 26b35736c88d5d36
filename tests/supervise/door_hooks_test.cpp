// The door's own words at the kit's three moments: the warning of the last
// minutes, the idle caller's warning, and the last moment before the door
// ends. An empty hook keeps the kit's text; a reset forgets the hooks.
#include <stdexcept>
#include <vector>

#include "platform/base/reset_registry.h"
#include "platform/pc/text_device.h"
#include "spine/lifecycle.h"
#include "supervise/door_hooks.h"
#include "supervise/inactivity.h"
#include "supervise/supervise_fixture.h"
#include "supervise/time_account.h"
#include "support/session_watches.h"
#include "term/terminal.h"

namespace {

using namespace supervise_tests;

// Adds a look at the record on disk. Asked inside a hook and again after the run, it shows on
// which side of the write-back the hook ran.
class DoorHooksTest : public SupervisedTest {
 protected:
  // The record as it is on disk: the write-back has not happened while
  // this is still all zeros.
  bool WrittenBack() const { return ReadFile("EXITINFO.BBS") != std::string(Xi::Size, '\0'); }
};

TEST_F(DoorHooksTest, TheTimeWarningHookSpeaksInsteadOfTheKit) {
  std::vector<int> told;
  SetTimeWarningHook([&](int minutesLeft) {
    told.push_back(minutesLeft);
    Write("[", minutesLeft, " left]");
  });
  // Five minutes is no warning point, so the hook hears nothing of it and is told only 3, 2, 1 and
  // 0.
  for (uint16_t m : {5, 3, 2, 1, 0}) TimeWarning(m);
  EXPECT_EQ(told, (std::vector<int>{3, 2, 1, 0}));
  const std::string sent = line.TakeSent();
  EXPECT_NE(sent.find("[3 left][2 left][1 left][0 left]"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("remaining"), std::string::npos) << sent;
}

TEST_F(DoorHooksTest, AnEmptyTimeWarningHookKeepsTheKitsText) {
  SetTimeWarningHook([](int) { Write("door"); });
  // Setting nullptr over an installed hook must bring the kit's text back, not leave the caller
  // without a warning.
  SetTimeWarningHook(nullptr);
  TimeWarning(2);
  EXPECT_NE(line.TakeSent().find("Time remaining: 2 minutes!\a\r\n"), std::string::npos);
}

TEST_F(DoorHooksTest, TheInactivityHookWarnsAndTheKitStillSaysGoodbye) {
  std::vector<int> told;
  SetInactivityWarningHook([&](int idleMinutes) {
    told.push_back(idleMinutes);
    Write("Still there?");
  });
  // The result says whether the caller is to be disconnected: false at three idle minutes, where
  // the hook speaks, and true at four.
  EXPECT_FALSE(InactivityWarning(3));
  EXPECT_EQ(told, std::vector<int>{3});
  const std::string warned = line.TakeSent();
  EXPECT_NE(warned.find("Still there?"), std::string::npos);
  EXPECT_EQ(warned.find("inactivity"), std::string::npos);
  EXPECT_TRUE(InactivityWarning(4));
  // Still only the 3: the goodbye at four minutes does not go through the hook.
  EXPECT_EQ(told, std::vector<int>{3});
  EXPECT_NE(line.TakeSent().find("Disconnecting *\a\r\n"), std::string::npos);
}

TEST_F(DoorHooksTest, AnEmptyInactivityHookKeepsTheKitsText) {
  EXPECT_FALSE(InactivityWarning(3));
  EXPECT_NE(line.TakeSent().find("You are about to be disconnected for inactivity!\a\r\n"), std::string::npos);
}

TEST_F(DoorHooksTest, AResetForgetsTheHooks) {
  SetTimeWarningHook([](int) {});
  SetInactivityWarningHook([](int) {});
  SetBeforeExitHook([] {});
  // Set by hand, as no exit has run here. If the flag outlived a reset, the next door's hook would
  // count as already run.
  DoorHooks.BeforeExitRan = true;
  ResetKit();
  EXPECT_FALSE(DoorHooks.TimeWarning);
  EXPECT_FALSE(DoorHooks.InactivityWarning);
  EXPECT_FALSE(DoorHooks.BeforeExit);
  EXPECT_FALSE(DoorHooks.BeforeExitRan);
}

TEST_F(DoorHooksTest, BeforeExitRunsOnceBeforeTheWriteBackAndReachesTheCaller) {
  int runs = 0;
  // Starts as true, so a hook that never ran fails the check below too.
  bool writtenBefore = true;
  SetBeforeExitHook([&] {
    ++runs;
    writtenBefore = WrittenBack();
    WriteLn("Thanks for playing");
  });
  EXPECT_EQ(RunDoorProgram([] {}), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(writtenBefore);
  EXPECT_TRUE(WrittenBack());
  EXPECT_NE(line.Sent.find("Thanks for playing\r\n"), std::string::npos);
  // Both ways to the hook are tried again after the program has ended, and the count must stay at
  // one.
  RunBeforeExitHook();
  DoorExitProc();
  EXPECT_EQ(runs, 1);
}

TEST_F(DoorHooksTest, BeforeExitRunsToItsEndAfterALostCarrier) {
  bool finished = false;
  SetBeforeExitHook([&] {
    for (int i = 0; i < 3; ++i) WriteLn("Goodbye");
    // Output and cursor moves in the hook meet the lost carrier again. They must not end the door
    // a second time, or the last line of the hook would not be reached.
    DoorGotoXY(1, 10);
    finished = true;
  });
  EXPECT_EQ(RunDoorProgram([this] {
              line.Carrier = false;
              CheckTime();
            }),
            0);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(WrittenBack());
  EXPECT_EQ(line.Sent.find("Goodbye"), std::string::npos);
  const std::string log = LogText();
  // The first and the last find agree when the line is logged once, but also when it is missing
  // altogether, which the next check rules out.
  EXPECT_EQ(log.find("Carrier lost."), log.rfind("Carrier lost.")) << log;
  EXPECT_NE(log.find("Carrier lost."), std::string::npos) << log;
}

TEST_F(DoorHooksTest, BeforeExitRunsWhenTheTimeIsUp) {
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  // Installs the kit's real warning, whose text is looked for in the order check at the end.
  WatchTimeWarnings(TimeWarning);
  int runs = 0;
  SetBeforeExitHook([&] {
    ++runs;
    WriteLn("Out of time");
  });
  EXPECT_EQ(RunDoorProgram([this] {
              CheckTime();
              // The first CheckTime starts the tick accounting. Two minutes then pass against the
              // one that is left, so the second call must end the door and not return.
              clock.AdvanceTicks(2 * TicksPerMinute);
              CheckTime();
              ADD_FAILURE() << "the time up did not end the door";
            }),
            0);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(WrittenBack());
  EXPECT_LT(line.Sent.find("daily time limit exceeded"), line.Sent.find("Out of time\r\n")) << line.Sent;
}

TEST_F(DoorHooksTest, WhatBeforeExitThrowsDoesNotStopTheWriteBack) {
  SetBeforeExitHook([] { throw std::runtime_error("the door's own fault"); });
  // The program's own exit code, 3, survives the exception from the hook.
  EXPECT_EQ(RunDoorProgram([] { Halt(3); }), 3);
  EXPECT_TRUE(WrittenBack());
}

TEST_F(DoorHooksTest, AnEndAskedForInsideBeforeExitDoesNotStopTheWriteBack) {
  SetBeforeExitHook([] { Halt(7); });
  // The Halt(7) inside the hook ends only the hook; the door keeps the code it was already ending
  // with.
  EXPECT_EQ(RunDoorProgram([] {}), 0);
  EXPECT_TRUE(WrittenBack());
}

}  // namespace
