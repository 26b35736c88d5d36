// Text the door writes while an answer field is open (a warning, a sysop's
// command, another node's message, a display file) must not take the
// caller's next key with it: the key lands in the field, on both screens,
// in the field's colour.
#include <functional>
#include <optional>

#include "input/keys.h"
#include "input/ticking_clock.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/screen.h"
#include "support/caller_screen.h"
#include "supervise/inactivity.h"
#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "term/line_input.h"
#include "term/terminal.h"
#include "support/session_watches.h"

namespace {

using namespace supervise_tests;

constexpr int FieldX = 10, FieldY = 5, Width = 8;
constexpr uint8_t FieldColour = 0x1E;  // yellow on blue
constexpr uint8_t NoKey = 0;

// Types the rest of the answer the moment the interjection is over, so that
// the key can only land after it.
std::function<void()> TypeRest;
SysopKeyBinding Interjecting;

void RunThenType(uint8_t argument) {
  Interjecting.Run(argument);
  TypeRest();
}

bool WarnThenType(uint16_t idleMinutes) {
  const bool end = InactivityWarning(idleMinutes);
  if (idleMinutes == 3) TypeRest();
  return end;
}

void TimeWarnThenType(uint16_t minutesLeft) {
  TimeWarning(minutesLeft);
  TypeRest();
}

class FieldInterjectionTest;

struct Interjection {
  const char* Name;
  uint8_t SysopKey;                             // NoKey: the clock brings it
  void (FieldInterjectionTest::*Arrange)();     // the files and settings it needs
};

void PrintTo(const Interjection& what, std::ostream* os) { *os << what.Name; }

class FieldInterjectionTest : public SupervisedTest, public ::testing::WithParamInterface<Interjection> {
 protected:
  void SetUp() override {
    SupervisedTest::SetUp();
    // The clock moves on at every reading, so the idle and time warnings
    // come while the editor waits for a key.
    InstallClock(&ticking_);
    InstallSysopKeys();
    Host.HostConfig[Cfg::MultiLine] = 1;
    LineEditor.ClearOnFirstKey = false;
    TypeRest = [this] { line.Type("c\r"); };
  }
  TestSessionOptions SessionOptions() const override { return {.nodeNumber = 2, .systemDir = Dir().string() + "/"}; }
  void TearDown() override {
    InstallClock(&clock);
    SupervisedTest::TearDown();
  }

  // Opens the field holding "ab" after the given interjection was set up,
  // and lets the editor run until the Enter after it.
  std::string Answer(const Interjection& what) {
    (this->*what.Arrange)();
    if (what.SysopKey != NoKey) {
      Interjecting = Keys.SysopKeys[what.SysopKey];
      Keys.SysopKeys[what.SysopKey] = {RunThenType, Interjecting.Argument};
      BiosPushKey(0, what.SysopKey);
    }
    DoorGotoXY(FieldX, FieldY);
    DoorTextColor(FieldColour & 0x0F);
    DoorTextBackground(FieldColour >> 4);
    std::string text = "ab";
    LineInput(text, Width, CharRange(32, 126), CharsOf("\r"), '.');
    return text;
  }

  TickingClock ticking_{clock, 1000};

 public:
  void IdleCaller() { WatchInactivity(WarnThenType); }
  void LittleTimeLeft() {
    SetWord(ExitImage(), Xi::TimeLeft, 3);
    WatchTimeWarnings(TimeWarnThenType);
  }
  void ShellTexts() {
    Comspec("exit.sh");
    ShellStartText = "\r\nThe sysop has shelled to DOS\r\n";
    ShellEndText = "\r\nThe sysop is back\r\n";
  }
  void Nothing() {}
  // A command macro clears the screen, which shows what other nodes left.
  void NodeMessage() {
    Comspec("exit.sh");
    Macro(2, "*C");
    WriteFile("NODE2.RA", "Node 1 says hello\r\n");
  }
  void DisplayFileMacro() {
    Session.AnsiMode = true;
    WriteFile("NEWS.ASC", "Quiz night on Friday.\r\n");
    Macro(5, "#NEWS");
  }

 private:
  void Comspec(const std::string& name) {
    comspec_.emplace("COMSPEC", MakeProgram(name, "exit 0\n").c_str());
  }
  void Macro(uint8_t n, const std::string& text) { SetString(HostImage(), Cfg::Macros + 61 * (n - 1), 60, text); }
  std::optional<ScopedEnv> comspec_;
};

TEST_P(FieldInterjectionTest, TheNextKeyLandsInTheField) {
  std::string text;
  ASSERT_EQ(EndCode([&] { text = Answer(GetParam()); }), -1);
  EXPECT_EQ(text, "abc");
  CallerScreen caller(line.Sent);
  const std::string field = "abc" + std::string(Width - 3, '.');
  EXPECT_EQ(ScreenRowText(FieldY).substr(FieldX - 1, Width), field);
  EXPECT_EQ(caller.Row(FieldY).substr(FieldX - 1, Width), field);
  EXPECT_EQ(CrtWhereX(), FieldX + 3);
  EXPECT_EQ(CrtWhereY(), FieldY);
  EXPECT_EQ(caller.CursorX(), FieldX + 3);
  EXPECT_EQ(caller.CursorY(), FieldY);
  EXPECT_EQ(ScreenCell(FieldX + 1, FieldY - 1).Attr, FieldColour);  // the 'c'
  EXPECT_EQ(caller.PcCell(FieldX + 2, FieldY).Attr, FieldColour);
  EXPECT_EQ(Crt.LocalAttr, FieldColour);
}

// A plain caller's cursor cannot go back up: the field is drawn again on
// the row the warning left the cursor on, and the key lands in that one.
TEST_F(FieldInterjectionTest, APlainCallerGetsTheFieldAgainBelowTheText) {
  Session.AnsiMode = false;
  std::string text;
  ASSERT_EQ(EndCode([&] { text = Answer({"InactivityWarning", NoKey, &FieldInterjectionTest::IdleCaller}); }), -1);
  EXPECT_EQ(text, "abc");
  CallerScreen caller(line.Sent);
  const std::string field = "abc" + std::string(Width - 3, '.');
  const int row = CrtWhereY();
  EXPECT_GT(row, FieldY);
  EXPECT_EQ(ScreenRowText(row).substr(FieldX - 1), field);
  EXPECT_EQ(caller.Row(caller.CursorY()).substr(FieldX - 1), field);
  EXPECT_EQ(CrtWhereX(), FieldX + 3);
  EXPECT_EQ(caller.CursorX(), FieldX + 3);
}

const Interjection Interjections[] = {
    {"InactivityWarning", NoKey, &FieldInterjectionTest::IdleCaller},
    {"TimeWarning", NoKey, &FieldInterjectionTest::LittleTimeLeft},
    {"ShellTexts", Scan::AltJ, &FieldInterjectionTest::ShellTexts},
    {"LineNoise", Scan::AltG, &FieldInterjectionTest::Nothing},
    {"NodeMessage", Scan::AltFunctionKey(2), &FieldInterjectionTest::NodeMessage},
    {"DisplayFileMacro", Scan::AltFunctionKey(5), &FieldInterjectionTest::DisplayFileMacro},
};

INSTANTIATE_TEST_SUITE_P(Interjections, FieldInterjectionTest, ::testing::ValuesIn(Interjections),
                         [](const auto& info) { return std::string(info.param.Name); });

// The kit's own warnings start on a line of their own: once the field is
// put back, its row holds the field and nothing of the warning, which
// stands on the row below.
class KitWarningInFieldTest : public FieldInterjectionTest {};

TEST_P(KitWarningInFieldTest, LeavesNothingOnTheFieldsRow) {
  std::string text;
  ASSERT_EQ(EndCode([&] { text = Answer(GetParam()); }), -1);
  EXPECT_EQ(text, "abc");
  CallerScreen caller(line.Sent);
  const std::string row = std::string(FieldX - 1, ' ') + "abc" + std::string(Width - 3, '.');
  EXPECT_EQ(ScreenRowText(FieldY), row);
  EXPECT_EQ(caller.Row(FieldY), row);
  EXPECT_NE(ScreenRowText(FieldY + 1), "");
  EXPECT_EQ(caller.Row(FieldY + 1), ScreenRowText(FieldY + 1));
}

const Interjection KitWarnings[] = {
    {"InactivityWarning", NoKey, &FieldInterjectionTest::IdleCaller},
    {"TimeWarning", NoKey, &FieldInterjectionTest::LittleTimeLeft},
};

INSTANTIATE_TEST_SUITE_P(KitWarnings, KitWarningInFieldTest, ::testing::ValuesIn(KitWarnings),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
