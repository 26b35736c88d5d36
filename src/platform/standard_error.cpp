/*
 * Writes text to standard error, but drops it when that descriptor leads to the same file or
 * terminal as a noted standard line or a known line configuration, where it would mix with the
 * line's own data.
 */
#include "platform/standard_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/console_tty.h"
#include "platform/descriptor_kind.h"
#include "platform/line_config.h"
#include "platform/standard_line.h"

namespace {

bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  // A failed fstat counts as no match, which leaves the answer to SameTerminal.
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A terminal has more than one name (/dev/tty, /dev/pts/N): the device,
// not the file, decides.
bool IsStandardError(int lineFd) {
  return lineFd >= 0 && (SameFile(lineFd, STDERR_FILENO) || SameTerminal(lineFd, STDERR_FILENO));
}

bool NamesStandardError(const LineConfig& config) {
  // A device is compared by its path, other kinds by their two descriptors; a negative one never
  // matches.
  if (config.Type == LineConfig::Kind::Device) return LineSettingIsTerminal(config.Path, STDERR_FILENO);
  return IsStandardError(config.Fd) || IsStandardError(config.OutFd);
}

}  // namespace

bool StandardErrorIsLine() {
  if (KindOf(STDERR_FILENO) == DescriptorKind::None) return false;
  for (int fd : NotedStandardLines())
    if (IsStandardError(fd)) return true;
  for (const LineConfig& config : KnownLineConfigs())
    if (NamesStandardError(config)) return true;
  return false;
}

void WriteStandardError(std::string_view text) {
  if (text.empty() || StandardErrorIsLine()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
