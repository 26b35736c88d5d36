#include "supervise/file_failures.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "platform/line/standard_error.h"
#include "texts/log.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr int LastRow = ScreenRows - 1;  // 0-based
constexpr int MostRows = 3;              // a long path still leaves the screen the door's
constexpr uint8_t MessageAttr = 0x0C;    // light red on black

// The bottom rows, as many as the text needs (a path can be long), the
// text ending on the last.
void ShowOnMessageRows(const std::string& text) {
  const size_t width = ScreenCols;
  const size_t rows = std::min<size_t>(MostRows, (text.size() + width - 1) / width);
  const uint8_t was = Crt.LocalAttr;
  Crt.LocalAttr = MessageAttr;
  for (size_t i = 0; i < rows; ++i) {
    const std::string part = text.substr(i * width, width);
    ScreenPut(0, static_cast<uint8_t>(LastRow + 1 - rows + i), PadRight(part, static_cast<uint8_t>(width)));
  }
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
  ShowOnMessageRows(text);
}

void SayWriteBackFailure(const std::string& what, const FileOutcome& outcome) {
  SayFileFailure(what, outcome);
  if (ProgramEnd.ExitCode == 0) ProgramEnd.ExitCode = outcome.DosError;
}

}  // namespace doorkit::internal
