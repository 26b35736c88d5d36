// A shared file another node holds for a moment: the open waits for it, up
// to its limit, and the door stays served while it waits.
#include <chrono>

#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/scan_codes.h"
#include "supervise/shared_open.h"
#include "supervise/supervise_fixture.h"
#include "supervise/watched_clock.h"

namespace {

using namespace supervise_tests;
using std::chrono::milliseconds;

// Denies all sharing, so a second open in this mode clashes with the one other_ holds.
constexpr uint8_t OpenMode = FileMode::ReadWrite | FileMode::DenyAll;

int SysopKeyRuns = 0;
void CountSysopKey(uint8_t) { ++SysopKeyRuns; }

class SharedOpenTest : public SupervisedTest {
 protected:
  void SetUp() override {
    SupervisedTest::SetUp();
    // The watched clock runs its scheduled callbacks as time passes inside a wait, so a test can
    // close the file or press a key before OpenShared has returned. Now() reads the clock beneath
    // it, which moves along.
    InstallClock(&watched_);
    WriteFile("SCORES.DAT", "scores");
    ASSERT_EQ(other_.Open("SCORES.DAT", OpenMode), 0);  // another node's open
    SysopKeyRuns = 0;
  }
  void TearDown() override {
    // The fixture's own clock goes back in first, because watched_ dies with this object and must
    // not stay installed.
    InstallClock(&clock);
    SupervisedTest::TearDown();
  }
  int64_t Now() { return clock.MonotonicMs(); }

  WatchedClock watched_{clock};
  DosFile other_;
};

TEST_F(SharedOpenTest, AFreeFileOpensAtOnce) {
  other_.Close();
  DosFile file;
  const int64_t start = Now();
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(5000)), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(Now(), start);
}

TEST_F(SharedOpenTest, OpensOnceTheOtherNodeLetsGo) {
  const int64_t start = Now();
  watched_.At(start + 1000, [this] { other_.Close(); });
  DosFile file;
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(5000)), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_GE(Now(), start + 1000);
  // The file is let go at 1000 ms, so a successful retry has to come within the next half second.
  EXPECT_LT(Now(), start + 1500);
}

TEST_F(SharedOpenTest, GivesUpWithAccessDeniedWhenTheWaitIsOver) {
  const int64_t start = Now();
  DosFile file;
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(2000)), DosError::AccessDenied);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_GE(Now(), start + 2000);
  // The wait may overrun its 2000 ms by two ticks at most; the extra millisecond makes the strict
  // comparison allow exactly that.
  EXPECT_LT(Now(), start + 2000 + 2 * TickMs + 1);
}

TEST_F(SharedOpenTest, NoWaitIsOneTry) {
  const int64_t start = Now();
  DosFile file;
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(0)), DosError::AccessDenied);
  // A limit of zero still makes the first try, but the clock must not move after it fails.
  EXPECT_EQ(Now(), start);
}

TEST_F(SharedOpenTest, AMissingFileIsNotWaitedFor) {
  const int64_t start = Now();
  DosFile file;
  EXPECT_EQ(OpenShared(file, "NOSUCH.DAT", OpenMode, milliseconds(5000)), DosError::FileNotFound);
  EXPECT_EQ(Now(), start);
}

TEST_F(SharedOpenTest, AnOpenThatSharesWithTheHolderIsNotWaitedFor) {
  // The deny-all open from SetUp would clash here too, so it gives way to a read-only one that a
  // second reader in the same mode can share.
  other_.Close();
  ASSERT_EQ(other_.Open("SCORES.DAT", FileMode::ReadOnly | FileMode::DenyWrite), 0);
  DosFile file;
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", FileMode::ReadOnly | FileMode::DenyWrite, milliseconds(5000)), 0);
}

TEST_F(SharedOpenTest, TheSysopsKeysAreServedWhileItWaits) {
  Keys.SysopKeysEnabled = true;
  Keys.SysopKeys[Scan::AltJ] = {CountSysopKey, 0};
  watched_.At(Now() + 500, [] { BiosPushKey(0, Scan::AltJ); });
  DosFile file;
  // The other node keeps the file throughout, so the open fails at its limit, and the key pushed
  // at 500 ms must have been handled inside the wait.
  EXPECT_EQ(OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(1500)), DosError::AccessDenied);
  EXPECT_EQ(SysopKeyRuns, 1);
}

TEST_F(SharedOpenTest, ALostCarrierEndsTheWait) {
  watched_.At(Now() + 500, [this] { line.Carrier = false; });
  DosFile file;
  const int64_t start = Now();
  // The lost carrier ends the door from inside OpenShared with code 0. With a limit of 60 seconds,
  // an end within the first second cannot be the wait running out.
  EXPECT_EQ(EndCode([&] { OpenShared(file, "SCORES.DAT", OpenMode, milliseconds(60000)); }), 0);
  EXPECT_LT(Now(), start + 1000);
  EXPECT_NE(LogText().find("Carrier lost."), std::string::npos);
}

}  // namespace
