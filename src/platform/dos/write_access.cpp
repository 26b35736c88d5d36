/*
 * Turns the answer of access(), which judges by the real user and group rather than the effective
 * ones, into 0 or an errno.
 */
#include "platform/dos/write_access.h"

#include <unistd.h>

#include <cerrno>

namespace doorkit::internal {

int WriteRefusal(const std::string& path) { return access(path.c_str(), W_OK) == 0 ? 0 : errno; }

int DirectoryWriteRefusal(const std::string& dir) {
  return access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int FileWriteRefusal(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) return WriteRefusal(path);
  // "/bbs/a.txt" gives "/bbs/"; without a slash npos + 1 wraps to 0, and the empty name stands for
  // the current directory.
  return DirectoryWriteRefusal(path.substr(0, path.find_last_of('/') + 1));
}

}  // namespace doorkit::internal
