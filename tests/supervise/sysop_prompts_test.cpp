/*
 * Drives the sysop's paging and security prompts with keys queued ahead, and checks what they
 * leave in the exit image, in PageStat.RA and on the screen. A test queues its keys and then calls
 * the command, which runs to its end within that call. While the prompt waits, the keyboard poller
 * notes the prompt's row and hands over one key. The queue must therefore end with a key that
 * finishes the prompt, or the wait gets nothing more.
 */
#include <deque>

#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"
#include "supervise/status_line.h"
#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"

namespace {

using namespace supervise_tests;

// ScreenRowText gives a row without trailing blanks, so a status line has to lose its own before
// the two are compared.
std::string TrimTrailing(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The sysop at the keyboard: each time a key is wanted, the bottom row as
// the sysop sees it is noted and the next key is given.
struct Sysop {
  static inline std::deque<BiosKey> keys;
  static inline std::vector<std::string> seen;
  static void Poll() {
    if (keys.empty()) return;
    // Noted before the key goes in, so an entry shows the effect of the keys before it: 50 and
    // Enter leave 100_, 5_ and 50_.
    seen.push_back(ScreenRowText(24));
    BiosPushKey(keys.front().Ch, keys.front().Scan);
    keys.pop_front();
  }
};

class SysopPromptTest : public SupervisedTest {
 protected:
  void SetUp() override {
    SupervisedTest::SetUp();
    // The queue and the notes are static, so they would carry over from one test to the next.
    Sysop::keys.clear();
    Sysop::seen.clear();
    SetKeyboardPoller(Sysop::Poll);
    SetStatusPage(1);
    Crt.LocalAttr = 0x07;
  }
  void TearDown() override {
    SetKeyboardPoller(nullptr);
    SupervisedTest::TearDown();
  }
  void Type(const std::string& keys) {
    for (unsigned char c : keys) Sysop::keys.push_back(BiosKey{c, 0});
  }
  void TypeExtended(uint8_t scan) { Sysop::keys.push_back(BiosKey{0, scan}); }
};

TEST_F(SysopPromptTest, PagingOptionsTakesHOrNInEitherCase) {
  struct Case {
    std::string Keys;
    std::string File;
  };
  const std::vector<Case> cases = {
      {"n", "3\r\n"}, {"N", "3\r\n"}, {"h", "1\r\n"}, {"O", "2\r\n"}, {"xq5\ro", "2\r\n"},
  };
  for (const Case& c : cases) {
    Type(c.Keys);
    PagingOptions();
    EXPECT_EQ(ReadFile("PageStat.RA"), c.File) << c.Keys;
    EXPECT_TRUE(Sysop::keys.empty());
  }
}

TEST_F(SysopPromptTest, PagingOptionsPromptsOnTheStatusRowsAndPutsThemBack) {
  TypeExtended(72);  // a key without a character is ignored too
  Type("\x1b");
  PagingOptions();
  ASSERT_EQ(Sysop::seen.size(), 2u);
  EXPECT_EQ(Sysop::seen[0], "Paging options: Paging Hours/Off/oN. (H/O/N)");
  EXPECT_FALSE(std::filesystem::exists(Dir() / "PageStat.RA"));
  EXPECT_EQ(ScreenRowText(24), TrimTrailing(StatusLine1(1)));
  EXPECT_EQ(Crt.LocalAttr, 0x07);
}

TEST_F(SysopPromptTest, ChangeSecurityReplacesTheLevelByTyping) {
  Type("50\r");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 50);
  EXPECT_EQ(Sysop::seen, (std::vector<std::string>{"Enter new security: 100_", "Enter new security: 5_",
                                                   "Enter new security: 50_"}));
  EXPECT_EQ(Crt.LocalAttr, 0x07);
  EXPECT_EQ(ScreenRowText(24), TrimTrailing(StatusLine1(1)));
}

TEST_F(SysopPromptTest, ChangeSecurityEditsTheOldLevelWithBackspace) {
  SetWord(ExitImage(), Xi::Security, 125);
  Type("\b\r");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 12);
  Type("\r");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 12);
}

TEST_F(SysopPromptTest, ChangeSecurityIgnoresDigitsAbove65535AndOtherKeys) {
  // The x is ignored. Three zeros give 7000; the fourth would make 70000, so it is dropped.
  Type("7x0000\r");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 7000);
  Type("65535\r");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 65535);
}

TEST_F(SysopPromptTest, ChangeSecurityEscapeChangesNothing) {
  Type("99\x1b");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 100);
  // This prompt starts from 100 again, as Escape threw the typed 99 away.
  Type("\x1b");
  ChangeSecurity();
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 100);
  EXPECT_EQ(Sysop::seen.back(), "Enter new security: 100_");
}

TEST_F(SysopPromptTest, WithoutStatusRowsThePromptGivesTheDoorsLinesBack) {
  SetStatusPage(10);
  CrtWindow(1, 1, 80, 25);
  // ScreenCell counts from 0 and ScreenRowText from 1, so these cells lie on rows 24 and 25, which
  // belong to the door while no status lines show.
  ScreenCell(0, 23) = Cell{'A', 0x1E};
  ScreenCell(5, 24) = Cell{'B', 0x1E};
  Type("1\r");
  ChangeSecurity();
  Type("\x1b");
  PagingOptions();
  EXPECT_EQ(ScreenCell(0, 23), (Cell{'A', 0x1E}));
  EXPECT_EQ(ScreenCell(5, 24), (Cell{'B', 0x1E}));
  EXPECT_EQ(ScreenRowText(24), "A");
  EXPECT_EQ(StatusPage(), 10);
}

}  // namespace
