#include "platform/line/stdio_line.h"

#include <sys/stat.h>

#include "platform/line/terminal_owner.h"
#include "platform/line/descriptor_kind.h"

namespace doorkit::internal {

namespace {

bool SameFile(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::optional<LineConfig> StandardStreamsLine(int inFd, int outFd) {
  if (KindOf(inFd) == DescriptorKind::None || KindOf(outFd) == DescriptorKind::None) return std::nullopt;
  LineConfig config;
  config.Type = LineConfig::Kind::Descriptor;
  config.Fd = inFd;
  // A socket or a terminal carries both directions: writing to the input's
  // descriptor keeps one file for the carrier and the hang-up.
  if (!SameFile(inFd, outFd) && !SameTerminal(inFd, outFd)) config.OutFd = outFd;
  return config;
}

}  // namespace doorkit::internal
