/*
 * Opens the path, checks kind and size, then reads in chunks until the end, a failure or the
 * limit. The first problem found stops the work, and the caller then gets no bytes rather than a
 * part of them.
 */
#include "platform/dos/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace doorkit::internal {

SmallFile ReadSmallFile(const std::string& path, size_t maxSize) {
  SmallFile file;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.Problem = SmallFileProblem::Unreadable;
    file.Cause = errno;
    return file;
  }
  struct stat st{};
  // Asked of the open descriptor, not the path, so the file checked is the file read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    file.Problem = SmallFileProblem::NotAFile;
  else if (st.st_size > static_cast<off_t>(maxSize))
    file.Problem = SmallFileProblem::TooLarge;
  while (file.Problem == SmallFileProblem::None) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.Problem = SmallFileProblem::Unreadable;
      file.Cause = errno;
    }
    if (n <= 0) break;
    file.Bytes.append(buffer, static_cast<size_t>(n));
    // The file may grow after fstat: with maxSize 5000, a chunk of 4096 passes and 1000 more make
    // 5096, which is refused.
    if (file.Bytes.size() > maxSize) file.Problem = SmallFileProblem::TooLarge;
  }
  close(fd);
  if (file.Problem != SmallFileProblem::None) file.Bytes.clear();
  return file;
}

}  // namespace doorkit::internal
