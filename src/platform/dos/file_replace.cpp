#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"

namespace doorkit::internal {

namespace {

FileOutcome Failure(int dosError, int cause, const std::string& path) { return {dosError, cause, path}; }

// What a failure to make or put the new file in place means to a DOS
// program: a directory it may not write to is access denied, anything else
// a disk that cannot take the file.
int DosErrorOf(int cause) {
  if (cause == EACCES || cause == EPERM || cause == EROFS) return DosError::AccessDenied;
  return DosError::DiskWrite;
}

bool WriteAll(int fd, std::string_view bytes, int& cause) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      cause = n == 0 ? ENOSPC : errno;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int CreateBeside(const std::string& fresh, int& cause) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    cause = errno;
    // Left by a door of this process number that was killed: not ours to
    // keep, and only ever a copy.
    if (cause != EEXIST || ::unlink(fresh.c_str()) != 0) break;
  }
  return -1;
}

FileOutcome WriteInPlace(int fd, std::string_view bytes, const std::string& path) {
  int cause = 0;
  if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes, cause) || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
      fsync(fd) != 0) {
    return Failure(DosError::DiskWrite, cause != 0 ? cause : errno, path);
  }
  return {0, 0, path};
}

}  // namespace

FileOutcome ReplaceFileWhole(const std::string& dosPath, std::string_view bytes, int heldFd) {
  const std::string path = MapDosPath(dosPath);
  const std::string fresh = path + "." + std::to_string(getpid()) + ".new";
  struct stat old {};
  const bool oldIsFile = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  int cause = 0;
  const int fd = CreateBeside(fresh, cause);
  if (fd < 0 && heldFd >= 0 && oldIsFile && (cause == EACCES || cause == EPERM)) return WriteInPlace(heldFd, bytes, path);
  if (fd < 0) return Failure(DosErrorOf(cause), cause, path);
  bool ok = true;
  auto failed = [&](int err) {
    if (ok) cause = err;
    ok = false;
  };
  if (oldIsFile) {
    // The owner only where the door may give it (as root, the BBS's user
    // keeps its file); the bits always.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // another user's file: the copy stays the door's own
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) failed(errno);
  }
  if (ok && !WriteAll(fd, bytes, cause)) ok = false;
  if (ok && fsync(fd) != 0) failed(errno);
  if (::close(fd) != 0) failed(errno);
  if (ok && ::rename(fresh.c_str(), path.c_str()) != 0) {
    cause = errno;
    ::unlink(fresh.c_str());
    return Failure(DosErrorOf(cause), cause, path);
  }
  if (!ok) {
    ::unlink(fresh.c_str());
    return Failure(DosError::DiskWrite, cause, path);
  }
  // The directory is not synced: after a crash the rename may be lost, and
  // the BBS then finds the old record whole, which is all that is promised.
  return {0, 0, path};
}

}  // namespace doorkit::internal
