// SIGTERM and SIGHUP end every wait of the door at once, the pauses of the
// start-up among them: the "language file missing" messages pause for the
// sysop to read them, and a delay asked for before the session is open
// passes the time as it is. Once the signal has come, no wait may sleep
// again; the door goes on to its end through the ordinary exit.
#include <csignal>
#include <functional>

#include "session/host_config.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "supervise/watched_clock.h"
#include "support/door_signals.h"
#include "support/kit_fixture.h"
#include "texts/language.h"
#include "texts/language_load.h"

namespace {

struct PauseCase {
  const char* Name;
  std::function<void()> Pause;
  int64_t QuietMs;  // what the pause takes with no signal
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.Name; }

const PauseCase Pauses[] = {
    // No language table and no ENGLISH.RAL: two messages, each with its pause.
    {"LanguageFileMissing",
     [] {
       Session.ExitInfo[Xi::Language] = 2;
       LoadLanguage();
     },
     2000},
    {"DelayBeforeTheSessionOpens", [] { DoorDelay(3000); }, 3000},
};

class StartupPauseSignal : public KitTest, public ::testing::WithParamInterface<PauseCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .workDir = Dir().string(), .systemDir = Dir().string()});
    SetLogPath((Dir() / "RA.LOG").string());
    InstallClock(&watched);
  }
  void TearDown() override {
    InstallClock(&clock);
    KitTest::TearDown();
  }
  DoorSignals signals;
  WatchedClock watched{clock};
};

TEST_P(StartupPauseSignal, TakesItsTimeWithoutASignal) {
  GetParam().Pause();
  EXPECT_EQ(clock.MonotonicMs(), GetParam().QuietMs);
}

TEST_P(StartupPauseSignal, ASignalAlreadyThereLetsItSleepNotAtAll) {
  std::raise(SIGTERM);
  GetParam().Pause();
  EXPECT_TRUE(watched.Sleeps.empty()) << watched.Sleeps.size() << " sleeps, " << clock.MonotonicMs() << " ms";
}

TEST_P(StartupPauseSignal, ASignalDuringItEndsIt) {
  watched.At(1, [] { std::raise(SIGHUP); });
  GetParam().Pause();
  ASSERT_TRUE(TerminationRequested());
  EXPECT_EQ(watched.SleepsFrom(1), 0u) << "slept on after the signal, up to " << clock.MonotonicMs() << " ms";
}

INSTANTIATE_TEST_SUITE_P(Pauses, StartupPauseSignal, ::testing::ValuesIn(Pauses),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
