#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "support/kit_fixture.h"
#include "util/multitasker.h"
#include "platform/time/idle_wait.h"
#include "util/strings.h"
#include "support/scoped_call.h"
#include "util/multitasker_calls.h"

namespace {

using ScreenPutTest = KitTest;

TEST_F(ScreenPutTest, WritesCellsInLocalAttrWithoutMovingTheCursor) {
  Crt.LocalAttr = 0x1E;
  CrtGotoXY(5, 6);
  const uint64_t before = Crt.Version;
  ScreenPut(3, 23, "Hi");
  EXPECT_EQ(ScreenCell(3, 23), (Cell{'H', 0x1E}));
  EXPECT_EQ(ScreenCell(4, 23), (Cell{'i', 0x1E}));
  EXPECT_EQ(ScreenCell(5, 23), Cell{});
  EXPECT_EQ(CrtWhereX(), 5);
  EXPECT_EQ(CrtWhereY(), 6);
  // The version must change even though the cursor stays where it was.
  EXPECT_NE(Crt.Version, before);
}

TEST_F(ScreenPutTest, NeverWrapsPastTheRowEnd) {
  // ScreenPut counts from 0 and ScreenRowText from 1. From column 70 only 10 of the 20 characters
  // fit; the rest are dropped.
  ScreenPut(70, 0, std::string(20, 'x'));
  EXPECT_EQ(ScreenRowText(1), std::string(70, ' ') + std::string(10, 'x'));
  EXPECT_EQ(ScreenRowText(2), "");
  ScreenPut(0, 24, std::string(100, 'y'));
  EXPECT_EQ(ScreenRowText(25), std::string(80, 'y'));
}

TEST_F(ScreenPutTest, RowAbove24IsRunTimeError255) {
  try {
    ScreenPut(0, 25, "x");
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& e) {
    EXPECT_EQ(e.Code, 255);
  }
}

using MultitaskerTest = KitTest;

TEST_F(MultitaskerTest, LinuxIsTheMultitaskerAndTheScreenIsTheCellArray) {
  DetectMultitasker();
  EXPECT_TRUE(Multitasker.Present);
  EXPECT_EQ(Multitasker.ScreenBuffer, Crt.Cells.data());
}

// Hint captures nothing, so the test hands it the value through this global.
int hintMs = 0;
int Hint() { return hintMs; }

TEST_F(MultitaskerTest, TimeSliceSleepsOneTickOrAsLongAsTheHintAllows) {
  const int64_t start = clock.MonotonicMs();
  const unsigned long waits = IdleWaitCount();
  GiveTimeSlice();
  EXPECT_EQ(clock.MonotonicMs() - start, 55);
  hintMs = 500;
  const ScopedCall hint(MultitaskerCalls.WakeupMs, Hint);
  GiveTimeSlice();
  EXPECT_EQ(clock.MonotonicMs() - start, 555);
  EXPECT_EQ(IdleWaitCount(), waits + 2);
}

}  // namespace
