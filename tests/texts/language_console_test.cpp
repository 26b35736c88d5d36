// The language fallback writes a message and pauses a second so the sysop
// can read it. The console draws by itself only while the door waits for
// keys, so the message must be on the sysop's terminal when each pause
// begins: a pseudo-terminal read by libvterm is looked at from the pause.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/console/console.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "support/pty_terminal.h"
#include "texts/language.h"
#include "texts/language_load.h"
#include "texts/ral_file.h"

namespace {

// The test's fake clock, with every pause handed to an observer first.
class WatchedClock final : public Clock {
 public:
  WatchedClock(FakeClock& inner, std::function<void()> onSleep) : inner_(inner), onSleep_(std::move(onSleep)) {}
  DosDateTime Now() override { return inner_.Now(); }
  uint32_t BiosTicks() override { return inner_.BiosTicks(); }
  int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
  void Sleep(int ms) override {
    onSleep_();
    inner_.Sleep(ms);
  }
  bool IsFake() const override { return true; }

 private:
  FakeClock& inner_;
  std::function<void()> onSleep_;
};

struct PauseCase {
  const char* Title;
  bool EnglishRalThere;
  std::vector<std::string> OnScreenAtEachPause;  // the last line written before it
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.Title; }

const PauseCase Cases[] = {
    {"FallbackToTheDefaultFile", true, {"Unable to use requested .RAL file. Trying language 1."}},
    {"NoFileAtAll",
     false,
     {"Unable to use requested .RAL file. Trying language 1.",
      "WARNING: Unable to open any .RAL file. Some text may be suppressed!"}},
};

class LanguagePauseOnConsole : public KitTest, public ::testing::WithParamInterface<PauseCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    unsetenv("DOOR_CONSOLE");
    OpenSession({.open = false, .workDir = Dir().string(), .systemDir = Dir().string()});
    term_ = std::make_unique<PtyTerminal>();
    ASSERT_TRUE(ConsoleStartOn(term_->Slave(), term_->Slave(), PtyTerminal::TermName));
  }
  void TearDown() override {
    ConsoleStop();
    term_.reset();
    KitTest::TearDown();
  }
  std::unique_ptr<PtyTerminal> term_;
};

TEST_P(LanguagePauseOnConsole, EachMessageIsOnTheTerminalBeforeItsPause) {
  const PauseCase& c = GetParam();
  if (c.EnglishRalThere) WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}}));
  std::vector<bool> shown;
  WatchedClock watched(clock, [&] {
    const std::string& want = c.OnScreenAtEachPause.at(shown.size());
    shown.push_back(term_->SyncUntil([&] { return term_->Shows(want); }));
  });
  InstallClock(&watched);
  Session.ExitInfo[Xi::Language] = 2;  // no language table: the fallback runs
  LoadLanguage();
  InstallClock(&clock);
  EXPECT_EQ(shown, std::vector<bool>(c.OnScreenAtEachPause.size(), true)) << term_->Screen();
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguagePauseOnConsole, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
