#include "platform/base/node_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace doorkit::internal {

namespace {
constexpr int LastNode = 255;
}  // namespace

int ClaimFreeNode(const std::string& dir) {
  if (dir.empty() || (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)) return 0;
  for (int node = 1; node <= LastNode; ++node) {
    const std::string path = dir + "/" + std::to_string(node);
    // Kept open, close-on-exec, for the rest of the door's life: the lock
    // goes with the last descriptor of it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return node;
    ::close(fd);
  }
  return 0;
}

}  // namespace doorkit::internal
