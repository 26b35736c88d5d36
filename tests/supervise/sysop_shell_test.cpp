/*
 * Runs the sysop's shell and macros with a recorder script as the external program. The script
 * writes its arguments to argv.txt, so a test can tell whether it ran and with what, while the
 * screen and the bytes sent show what sysop and caller saw.
 */
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "supervise/sysop_commands.h"
#include "supervise/status_line.h"
#include "supervise/supervise_fixture.h"
#include "supervise/sysop_commands.h"

namespace {

using namespace supervise_tests;

class SysopShellTest : public SupervisedTest {
 protected:
  void Macro(uint8_t n, const std::string& text) {
    // A slot is a length byte and 60 characters, 61 bytes in all, and n counts from 1: macro 3
    // starts 122 bytes in.
    SetString(HostImage(), Cfg::Macros + 61 * (n - 1), 60, text);
  }
  void PutText(int col0, int row0, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) ScreenCell(col0 + static_cast<int>(i), row0) = Cell{static_cast<uint8_t>(s[i]), 0x1E};
  }
};

TEST_F(SysopShellTest, ShellRunsComspecAndGivesTheScreenBack) {
  const std::string rec = MakeRecorder();
  ScopedEnv comspec("COMSPEC", rec.c_str());
  ShellStartText = "\r\nThe sysop has shelled to DOS\r\n";
  ShellEndText = "\r\nThe sysop is back\r\n";
  ShowStatusPage(2);
  PutText(0, 4, "door text");
  CrtGotoXY(10, 5);
  // Throws away what was sent so far, so the searches below see only the shell's own output.
  line.TakeSent();
  ShellToDos();
  EXPECT_TRUE(RecorderRan());
  // The recorder creates argv.txt even without arguments, so an empty list still differs from a
  // program that never ran.
  EXPECT_TRUE(RecordedArgs().empty());
  EXPECT_EQ(ScreenRowText(5).substr(0, 9), "door text");
  EXPECT_EQ(StatusPage(), 2);
  // The window ends at row 23 again, keeping the door off the status rows 24 and 25.
  EXPECT_EQ(Crt.WinBottom, 23);
  const size_t start = line.Sent.find("The sysop has shelled to DOS");
  const size_t end = line.Sent.find("The sysop is back");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(start, end);
}

TEST_F(SysopShellTest, ShellOptionAsksForTheSwapCode) {
  const std::string rec = MakeRecorder();
  ScopedEnv comspec("COMSPEC", rec.c_str());
  SetByte(HostImage(), Cfg::ShellSwap, 1);
  ShellToDos();
  EXPECT_TRUE(RecorderRan());
  EXPECT_TRUE(RecordedArgs().empty());
}

TEST_F(SysopShellTest, AHashMacroShowsADisplayFile) {
  Session.AnsiMode = false;
  WriteFile("NEWS.ASC", "Quiz night on Friday.\r\n");
  // The blanks around the name must not count, and with ANSI off the name NEWS leads to NEWS.ASC.
  Macro(3, "  #NEWS  ");
  RunMacro(3);
  EXPECT_NE(line.Sent.find("Quiz night on Friday."), std::string::npos);
}

TEST_F(SysopShellTest, EmptyAndQuestionMarkMacrosDoNothing) {
  const std::string rec = MakeRecorder();
  // The rest of this macro is a program that could run, so only the question mark holds it back.
  Macro(1, "?" + rec);
  Macro(2, "   ");
  PutText(0, 2, "stays");
  RunMacro(1);
  RunMacro(2);
  RunMacro(11);
  EXPECT_FALSE(RecorderRan());
  EXPECT_EQ(line.Sent, "");
  EXPECT_EQ(ScreenRowText(3), "stays");
}

TEST_F(SysopShellTest, ACommandMacroClearsTheScreenAndRunsWithItsCodes) {
  const std::string rec = MakeRecorder();
  ScopedEnv comspec("COMSPEC", rec.c_str());
  // The *C becomes the COMSPEC path, here the recorder, which is why only /C and DIR arrive as
  // arguments.
  Macro(10, "*C /C DIR");
  PutText(0, 2, "cleared");
  RunMacro(10);
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{"/C", "DIR"}));
  EXPECT_EQ(ScreenRowText(3), "");
  EXPECT_NE(line.Sent.find("\r\n"), std::string::npos);  // text 473 has no default: only its line end
}

}  // namespace
