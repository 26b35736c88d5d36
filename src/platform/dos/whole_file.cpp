/*
 * Reads a file in chunks until end of file, or replaces one by writing a temporary file, syncing
 * it and renaming it over the old name. A failure after the temporary file is made removes it
 * again, and the old file is not touched before the rename.
 */
#include "platform/dos/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace doorkit::internal {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool ReplaceFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The same directory keeps the rename within one file system: "/bbs/a.cfg" gives
  // "/bbs/.a.cfg.XXXXXX", and a bare "a.cfg" gives ".a.cfg.XXXXXX".
  std::string tmpl = (slash == std::string::npos ? "" : dir) + "." + base + ".XXXXXX";
  // mkstemp writes the name it chose over the X's, so it needs a writable, terminated buffer;
  // unlink and rename then use that name.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = std::strerror(w < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(name.data());
      return false;
    }
    done += static_cast<size_t>(w);
  }
  // Like a file the program had simply written: the usual permissions.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once.
  umask(mask);
  // mkstemp makes the file 0600; with a mask of 022 this turns it into 0644.
  fchmod(fd, 0666 & ~mask);
  if (fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  return true;
}

}  // namespace doorkit::internal
