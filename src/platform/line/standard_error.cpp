#include "platform/line/standard_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/line/terminal_owner.h"
#include "platform/line/line_config.h"
#include "platform/line/standard_line.h"

namespace doorkit::internal {

namespace {

// Standard error is looked at once per question, each line once: the
// question is asked as the door ends, where every call counts.
// A terminal has more than one name (/dev/tty, /dev/pts/N): the device,
// not the file, decides, and only two character devices can be one.
bool IsStandardError(int lineFd, const struct stat& err) {
  struct stat st {};
  if (lineFd < 0 || fstat(lineFd, &st) != 0) return false;
  if (st.st_dev == err.st_dev && st.st_ino == err.st_ino) return true;
  return S_ISCHR(st.st_mode) && S_ISCHR(err.st_mode) && SameTerminal(lineFd, STDERR_FILENO);
}

bool NamesStandardError(const LineConfig& config, const struct stat& err) {
  if (config.Type == LineConfig::Kind::Device) return LineSettingIsTerminal(config.Path, STDERR_FILENO);
  return IsStandardError(config.Fd, err) || (config.OutFd != config.Fd && IsStandardError(config.OutFd, err));
}

}  // namespace

bool StandardErrorIsLine() {
  struct stat err {};
  if (fstat(STDERR_FILENO, &err) != 0) return false;
  for (int fd : NotedStandardLines())
    if (IsStandardError(fd, err)) return true;
  for (const LineConfig& config : KnownLineConfigs())
    if (NamesStandardError(config, err)) return true;
  return false;
}

void WriteStandardError(std::string_view text) {
  if (text.empty() || StandardErrorIsLine()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace doorkit::internal
