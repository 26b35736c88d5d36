// The sysop's DOS shell and the function-key macros of the BBS
// configuration.
#include "platform/base/reset_registry.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "session/host_config.h"
#include "supervise/external.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "term/screen_save.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

std::string ShellStartText;
std::string ShellEndText;
[[maybe_unused]] const bool ShellTextsReset = RegisterReset([] {
  ShellStartText.clear();
  ShellEndText.clear();
});

namespace {
constexpr size_t MacroSize = 61;  // string[60]
}  // namespace

void ShellToDos() {
  Write(ShellStartText);
  ScreenBlock screen;
  SaveScreen(screen, 1, 1, ScreenCols, ScreenRows);
  ShowStatusPage(NoStatusPage);
  CrtClrScr();
  RunExternal(GetByte(HostImage(), Cfg::ShellSwap) ? "*C*M" : "*C");
  RestoreScreen(screen);  // redraws the status page that was on show
  Write(ShellEndText);
}

// "#NAME" shows a display file, "?..." is a macro the door leaves alone,
// anything else is a command line with its "*" codes.
void RunMacro(uint8_t n) {
  if (n < 1 || n > 10) return;
  const std::string macro = TrimStr(GetString(HostImage(), Cfg::Macros + MacroSize * (n - 1), 60));
  if (macro.empty() || macro[0] == '?') return;
  if (macro[0] == '#') {
    DisplayFile(macro.substr(1), "sS", 1);
    return;
  }
  DoorClrScr();
  WriteLn(LangText(LangId::MacroStarts));
  RunExternal(macro);
}

}  // namespace doorkit::internal
