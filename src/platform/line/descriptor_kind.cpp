#include "platform/line/descriptor_kind.h"

#include <sys/stat.h>
#include <unistd.h>

namespace doorkit::internal {

DescriptorKind KindOf(int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return DescriptorKind::None;
  if (S_ISSOCK(st.st_mode)) return DescriptorKind::Socket;
  if (S_ISFIFO(st.st_mode)) return DescriptorKind::Pipe;
  if (S_ISREG(st.st_mode)) return DescriptorKind::File;
  // isatty, not S_ISCHR: /dev/null is a character device but no terminal.
  if (S_ISCHR(st.st_mode) && isatty(fd) == 1) return DescriptorKind::Terminal;
  return DescriptorKind::Other;
}

}  // namespace doorkit::internal
