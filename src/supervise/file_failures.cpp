#include "supervise/file_failures.h"

#include <cerrno>
#include <cstring>

#include "platform/run_error.h"
#include "platform/screen.h"
#include "platform/standard_error.h"
#include "texts/log.h"
#include "util/strings.h"

namespace {

constexpr uint8_t MessageRow = 24;     // the bottom row, 0-based
constexpr uint8_t MessageAttr = 0x0C;  // light red on black

void ShowOnMessageRow(const std::string& text) {
  const uint8_t was = Crt.LocalAttr;
  Crt.LocalAttr = MessageAttr;
  ScreenPut(0, MessageRow, PadRight(Cut(text, ScreenCols), ScreenCols));
  Crt.LocalAttr = was;
}

}  // namespace

std::string FileFailureText(const std::string& what, const FileOutcome& outcome) {
  // A sharing lock another program holds is what DOS calls access denied;
  // the sysop needs to know it is held, not that a resource ran out.
  const std::string cause = outcome.Cause == EAGAIN ? "held by another program" : std::strerror(outcome.Cause);
  return what + ": " + outcome.LinuxPath + " (" + cause + ")";
}

void SayFileFailure(const std::string& what, const FileOutcome& outcome) {
  const std::string text = FileFailureText(what, outcome);
  if (!WriteLog(text)) WriteStandardError(text + "\n");
  ShowOnMessageRow(text);
}

void SayWriteBackFailure(const std::string& what, const FileOutcome& outcome) {
  SayFileFailure(what, outcome);
  if (ProgramEnd.ExitCode == 0) ProgramEnd.ExitCode = outcome.DosError;
}
