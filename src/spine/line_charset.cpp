#include "spine/line_charset.h"

#include "platform/base/environment.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "supervise/terminal_probe.h"
#include "texts/log.h"

namespace doorkit::internal {

Utf8Choice LineUtf8Choice(std::optional<Utf8Choice> commandLine, const char* environment) {
  if (commandLine) return *commandLine;
  if (environment)
    if (std::optional<Utf8Choice> choice = ParseUtf8Choice(environment)) return *choice;
  return Utf8Choice::Off;
}

void ChooseLineCharset() {
  const Utf8Choice choice = LineUtf8Choice(CommandLine.Utf8, EnvironmentValue("DOOR_UTF8"));
  if (Session.LocalMode || Fossil.Port == NoFossilPort || !CarrierDetected()) return;
  // Synchronet and ENiGMA½ turn a door's code page 437 into UTF-8 for a
  // UTF-8 caller but pass the caller's keys on as typed: what forms a
  // UTF-8 character of the code page is that character. A code page 437
  // caller's typing practically never forms one (a box-drawing character
  // followed by an accented letter); a Remote Access node's line stays as
  // it always was.
  if (Session.HostState == HostDropFile) SetLineUtf8Keys(true);
  if (choice == Utf8Choice::Off) return;
  if (Session.AvatarMode) {
    WriteLog("Caller's terminal: code page 437 (AVATAR session)");
    return;
  }
  if (choice == Utf8Choice::Auto) {
    // Only an ANSI terminal can be asked where its cursor is.
    if (!Session.AnsiMode) {
      WriteLog("Caller's terminal: code page 437 (not ANSI, not asked)");
      return;
    }
    const TerminalCharset answer = ProbeTerminal();
    WriteLog(answer == TerminalCharset::Utf8          ? "Caller's terminal: UTF-8 (probed)"
             : answer == TerminalCharset::CodePage437 ? "Caller's terminal: code page 437 (probed)"
                                                      : "Caller's terminal: code page 437 (no answer)");
    if (answer != TerminalCharset::Utf8) return;
  }
  SetLineUtf8(true);
}

}  // namespace doorkit::internal
