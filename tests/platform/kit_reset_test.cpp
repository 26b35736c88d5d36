// What the platform holds between calls goes back to the program's start
// with ResetKit, so no test has to undo it by hand; and a session's fakes
// stay in place through a reset inside the session.
#include <gtest/gtest.h>

#include <functional>

#include "platform/time/clock.h"
#include "platform/line/fake_line.h"
#include "platform/line/fossil_driver.h"
#include "platform/time/idle_wait.h"
#include "platform/pc/keyboard.h"
#include "platform/monitor/monitor_server.h"
#include "platform/dos/process.h"
#include "platform/base/reset_registry.h"
#include "support/kit_session.h"

namespace {

FakeClock TestClock;
FakeLine TestLine;
int PollerCalls = 0;

class CountingSource final : public WaitSource {
 public:
  void BeforeWait(std::vector<pollfd>&) override { ++Calls; }
  void AfterWait(std::span<const pollfd>) override { ++Calls; }
  bool HasInput() override {
    ++Calls;
    return true;  // a wait it takes part in never sleeps
  }
  int Calls = 0;
};
CountingSource TestSource;

struct ResetCase {
  const char* What;
  std::function<void()> Change;
  std::function<bool()> AtStart;
};

TEST(KitReset, PutsThePlatformBackAsTheProgramStarts) {
  const ResetCase cases[] = {
      {"the clock", [] { InstallClock(&TestClock); }, [] { return !TheClock().IsFake(); }},
      {"the FOSSIL driver", [] { InstallFossilDriver(&TestLine); },
       [] { return InstalledFossilDriver == nullptr && ActiveLineDriver == nullptr; }},
      {"the wait sources", [] { AddWaitSource(&TestSource); },
       [] {
         TestSource.Calls = 0;
         IdleWait(0);
         return TestSource.Calls == 0;
       }},
      {"the keyboard poller", [] { SetKeyboardPoller([] { ++PollerCalls; }); },
       [] {
         PollerCalls = 0;
         return !BiosKeyWaiting() && PollerCalls == 0;
       }},
      {"the program path", [] { ProgramPath = "/opt/doors/quizdoor"; }, [] { return ProgramPath.empty(); }},
      {"the second keyboard poller", [] { SetRemoteKeyboardPoller([] { ++PollerCalls; }); },
       [] {
         PollerCalls = 0;
         return !BiosKeyWaiting() && PollerCalls == 0;
       }},
      // The socket in the test process's own monitor directory; gone again.
      {"the monitor socket", [] { EXPECT_EQ(MonitorStart(9), ""); },
       [] { return !MonitorIsListening() && MonitorSocket().empty(); }},
  };
  for (const ResetCase& c : cases) {
    ResetKit();
    c.Change();
    ResetKit();
    EXPECT_TRUE(c.AtStart()) << c.What;
  }
  ResetKit();
}

TEST(KitReset, AnOpenSessionKeepsItsClockAndLine) {
  OpenKitSession(&TestClock, &TestLine);
  ResetKit();
  EXPECT_EQ(&TheClock(), &TestClock);
  EXPECT_EQ(&TheFossilDriver(), &TestLine);
  CloseKitSession();
  EXPECT_FALSE(TheClock().IsFake());
  EXPECT_EQ(InstalledFossilDriver, nullptr);
}

}  // namespace
