#include "platform/dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dos/dir_entries.h"
#include "platform/base/run_error.h"

namespace doorkit::internal {

namespace {

bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return stat(path.empty() ? "/" : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Tests whether another holder's sharing lock forbids this open.
bool ConflictsWithHolders(int fd, bool wantsWrite) {
  struct flock probe{};
  probe.l_type = wantsWrite ? F_WRLCK : F_RDLCK;
  probe.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

// Every door appending to a text file takes this lock on it for its look at
// the last byte and its cut, and for each line it appends, so a line never
// lands between another door's look and its cut. It is a BSD lock, which
// the sharing locks (POSIX locks of the open file) never meet. A holder that
// keeps it is waited for a few seconds, then passed.
bool LockForAppend(int fd) {
  constexpr int TriesEvery10Ms = 300;
  for (int i = 0; i < TriesEvery10Ms; ++i) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

void UnlockForAppend(int fd) { flock(fd, LOCK_UN); }

int TakeSharingLock(int fd, uint8_t fileMode, bool readable, bool writable) {
  const uint8_t share = fileMode & 0x70;
  const bool wantsWrite = (fileMode & 0x03) != FileMode::ReadOnly;
  if (ConflictsWithHolders(fd, wantsWrite)) return DosError::AccessDenied;
  short type = F_UNLCK;
  if (share == FileMode::DenyAll) type = writable ? F_WRLCK : F_RDLCK;
  if (share == FileMode::DenyWrite || share == FileMode::DenyRead) type = readable ? F_RDLCK : F_WRLCK;
  if (type == F_UNLCK) return 0;
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES) return DosError::AccessDenied;
  }
  return 0;
}

}  // namespace

namespace {

// A DOS path's Linux path, and how far the lookup leaned on what was seen
// of the directories before.
struct MappedPath {
  std::string Path;
  std::string Dir, Name;    // the last component's directory and entry, if any
  bool Leaned = false;      // some component is known only from before
  bool DirOnDisk = false;   // the last component's directory was just seen
};

// `creating`: the last component is looked for on disk whatever was seen,
// since a new file keeps the name given unless one of that name is there.
MappedPath MapPath(const std::string& dosPath, bool creating = false) {
  std::string path = dosPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string base;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    const char* root = std::getenv((std::string("DOS_DRIVE_") + drive).c_str());
    base = root && *root ? root : "";
    while (!base.empty() && base.back() == '/') base.pop_back();
    path = path.substr(2);
    if (path.empty() || path[0] != '/') path = "/" + path;
  } else if (!path.empty() && path[0] == '/') {
    base = "";
  } else {
    base = ".";
    path = "/" + path;
  }
  // Walk the components, finding each existing one whatever its case.
  MappedPath mapped;
  std::string result = base;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) {
      std::string part = path.substr(i, j - i);
      if (part == "." || part == "..") {
        result += "/" + part;
        mapped.Dir.clear();
        mapped.Name.clear();
        mapped.DirOnDisk = false;
      } else {
        const bool last = path.find_first_not_of('/', j) == std::string::npos;
        mapped.Dir = result.empty() ? "/" : result;
        const DirEntry entry = FindDirEntry(mapped.Dir, part, creating && last);
        // A look at the disk just now vouches for the directories above too.
        if (entry.Basis == EntryBasis::Seen) mapped.Leaned = true;
        if (entry.Basis == EntryBasis::Disk) mapped.Leaned = false;
        mapped.DirOnDisk = entry.Basis == EntryBasis::Disk;
        mapped.Name = entry.Name;
        result += "/" + entry.Name;
      }
    }
    i = j;
  }
  if (result.empty()) result = "/";
  if (result.rfind("./", 0) == 0 && result.size() > 2) result = result.substr(2);
  if (!dosPath.empty() && (dosPath.back() == '\\' || dosPath.back() == '/') && result.back() != '/') result += '/';
  mapped.Path = result;
  return mapped;
}

// A use of a mapped path that found nothing there: if the lookup leaned on
// what was seen before, another node may have changed the directories
// meanwhile, so the path is looked up afresh and used once more.
bool LookAgain(const MappedPath& mapped, int err) { return mapped.Leaned && (err == ENOENT || err == ENOTDIR); }

MappedPath MapAfresh(const std::string& dosPath, bool creating = false) {
  ForgetDirEntries();
  return MapPath(dosPath, creating);
}

int OpenMapped(const std::string& dosPath, int flags, bool creating, MappedPath& mapped) {
  mapped = MapPath(dosPath, creating);
  int fd = ::open(mapped.Path.c_str(), flags, 0666);
  if (fd < 0 && LookAgain(mapped, errno)) {
    mapped = MapAfresh(dosPath, creating);
    fd = ::open(mapped.Path.c_str(), flags, 0666);
  }
  return fd;
}

// The DOS error of an open that failed: "path not found" when the
// directory is missing too; one just read is there.
int OpenError(int err, const MappedPath& mapped) {
  const bool dirSeen = mapped.DirOnDisk && !mapped.Path.empty() && mapped.Path.back() != '/';
  return DosErrorFromErrno(err, !dirSeen && !DirectoryExists(ParentOf(mapped.Path)));
}

}  // namespace

std::string MapDosPath(const std::string& dosPath) {
  MappedPath mapped = MapPath(dosPath);
  struct stat st{};
  if (mapped.Leaned && lstat(mapped.Path.c_str(), &st) != 0 && LookAgain(mapped, errno)) mapped = MapAfresh(dosPath);
  return mapped.Path;
}

std::vector<std::string> DriveRootProblems() {
  std::vector<std::string> problems;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const std::string variable = std::string("DOS_DRIVE_") + drive;
    const char* root = std::getenv(variable.c_str());
    if (!root || !*root || DirectoryExists(root)) continue;
    problems.push_back(std::string("Drive ") + drive + ": " + variable + "=" + root +
                       " is no directory; nothing on that drive can be found or written");
  }
  return problems;
}

int DosErrorFromErrno(int err, bool pathMissing) {
  switch (err) {
    case ENOENT:
      return pathMissing ? DosError::PathNotFound : DosError::FileNotFound;
    case ENOTDIR:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DosError::DiskWrite;
    default:
      return DosError::AccessDenied;
  }
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_), lastError_(other.lastError_), lastCause_(other.lastCause_) {
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    lastError_ = other.lastError_;
    lastCause_ = other.lastCause_;
    other.fd_ = -1;
  }
  return *this;
}

DosFile::~DosFile() { Close(); }

int DosFile::Open(const std::string& path, uint8_t fileMode) {
  Close();
  int flags = O_CLOEXEC;
  const uint8_t access = fileMode & 0x03;
  flags |= access == FileMode::ReadOnly ? O_RDONLY : access == FileMode::WriteOnly ? O_WRONLY : O_RDWR;
  MappedPath mapped;
  int fd = OpenMapped(path, flags, false, mapped);
  if (fd < 0) return Fail(OpenError(errno, mapped), errno);
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail(DosError::AccessDenied, EISDIR);
  }
  if (int err = TakeSharingLock(fd, fileMode, access != FileMode::WriteOnly, access != FileMode::ReadOnly)) {
    ::close(fd);
    return Fail(err, EAGAIN);
  }
  fd_ = fd;
  return lastError_ = 0;
}

int DosFile::Create(const std::string& path, uint8_t fileMode) { return CreateWith(path, fileMode, 0); }

int DosFile::CreateOwn(const std::string& path) { return CreateWith(path, FileMode::ReadWrite, O_NOFOLLOW); }

int DosFile::CreateWith(const std::string& path, uint8_t fileMode, int extraFlags) {
  Close();
  MappedPath mapped;
  int fd = OpenMapped(path, O_RDWR | O_CREAT | O_CLOEXEC | extraFlags, true, mapped);
  if (fd < 0) return Fail(OpenError(errno, mapped), errno);
  NoteDirEntry(mapped.Dir, mapped.Name);
  if (int err = TakeSharingLock(fd, static_cast<uint8_t>((fileMode & 0x70) | FileMode::ReadWrite), true, true)) {
    ::close(fd);
    return Fail(err, EAGAIN);
  }
  // An empty file is left as it is: truncating it changes nothing, but on
  // ext4 a truncate to zero marks the file to be flushed when it is closed,
  // and deleting it later (the activity file at the door's end) then waits
  // for its blocks, most of a millisecond.
  struct stat st{};
  const bool empty = fstat(fd, &st) == 0 && st.st_size == 0;
  if (!empty && ftruncate(fd, 0) != 0) {
    const int cause = errno;
    ::close(fd);
    return Fail(DosError::AccessDenied, cause);
  }
  fd_ = fd;
  return lastError_ = 0;
}

int DosFile::OpenAppend(const std::string& path) {
  Close();
  MappedPath mapped;
  int fd = OpenMapped(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, true, mapped);
  if (fd < 0) return Fail(OpenError(errno, mapped), errno);
  // A directory is never opened for writing (EISDIR, access denied as
  // in DOS), so what opened is a file: no look at it is needed, and the
  // log's append as the door ends is a call shorter.
  NoteDirEntry(mapped.Dir, mapped.Name);
  fd_ = fd;
  return lastError_ = 0;
}

long DosFile::Read(void* buffer, size_t n) {
  if (fd_ < 0) {
    lastError_ = DosError::FileNotOpen;
    return -1;
  }
  size_t got = 0;
  auto* p = static_cast<char*>(buffer);
  while (got < n) {
    ssize_t r = ::read(fd_, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      lastError_ = DosError::ReadPastEnd;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  lastError_ = 0;
  return static_cast<long>(got);
}

int DosFile::ReadExact(void* buffer, size_t n) {
  long got = Read(buffer, n);
  if (got < 0) return lastError_;
  if (static_cast<size_t>(got) != n) return lastError_ = DosError::ReadPastEnd;
  return 0;
}

int DosFile::Write(const void* buffer, size_t n) {
  if (fd_ < 0) return lastError_ = DosError::FileNotOpen;
  size_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return Fail(errno == EBADF ? DosError::AccessDenied : DosError::DiskWrite, errno);
    }
    if (w == 0) return Fail(DosError::DiskWrite, ENOSPC);
    done += static_cast<size_t>(w);
  }
  return lastError_ = 0;
}

int DosFile::Seek(long position) {
  if (fd_ < 0) return lastError_ = DosError::FileNotOpen;
  if (lseek(fd_, position, SEEK_SET) < 0) return lastError_ = 25;
  return lastError_ = 0;
}

long DosFile::Size() const {
  struct stat st{};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

long DosFile::Position() const { return fd_ < 0 ? -1 : static_cast<long>(lseek(fd_, 0, SEEK_CUR)); }

int DosFile::Truncate() {
  if (fd_ < 0) return lastError_ = DosError::FileNotOpen;
  if (ftruncate(fd_, Position()) != 0) return Fail(DosError::AccessDenied, errno);
  return lastError_ = 0;
}

int DosFile::Close() {
  if (fd_ < 0) return 0;
  // What the kernel could not get to the disk shows at the latest here.
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0 && errno != EINTR) return Fail(DosError::DiskWrite, errno);
  return 0;
}

bool DosFileExists(const std::string& path) {
  struct stat st{};
  MappedPath mapped = MapPath(path);
  if (lstat(mapped.Path.c_str(), &st) == 0) return true;
  if (!LookAgain(mapped, errno)) return false;
  return lstat(MapAfresh(path).Path.c_str(), &st) == 0;
}

bool DosIsLink(const std::string& path) {
  // One look at the name, as for DosFileExists: the exit procedure asks
  // this of the activity file just before it deletes it.
  struct stat st{};
  MappedPath mapped = MapPath(path);
  if (lstat(mapped.Path.c_str(), &st) == 0) return S_ISLNK(st.st_mode);
  if (!LookAgain(mapped, errno)) return false;
  return lstat(MapAfresh(path).Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int DosDeleteFile(const std::string& path) {
  MappedPath mapped = MapPath(path);
  int rc = ::unlink(mapped.Path.c_str());
  if (rc != 0 && LookAgain(mapped, errno)) {
    mapped = MapAfresh(path);
    rc = ::unlink(mapped.Path.c_str());
  }
  if (rc != 0) return OpenError(errno, mapped);
  DropDirEntry(mapped.Dir, mapped.Name);
  return 0;
}

std::string DosGetCwd() {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size())) return ".";
  return buf.data();
}

std::string DosFullPath(const std::string& path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  if (hasDrive || (!path.empty() && (path[0] == '/' || path[0] == '\\'))) return path;
  return DosGetCwd() + "/" + path;
}

int DosChDir(const std::string& path) {
  MappedPath mapped = MapPath(path);
  int rc = ::chdir(mapped.Path.c_str());
  if (rc != 0 && LookAgain(mapped, errno)) rc = ::chdir(MapAfresh(path).Path.c_str());
  // Relative directories seen so far were relative to the one left.
  ForgetDirEntries();
  return rc == 0 ? 0 : DosError::PathNotFound;
}

std::string DosGetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::optional<std::string> DosTextFile::WholeText() const {
  const int fd = file_.Descriptor();
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(got));
  }
}

int DosTextFile::OpenRead(const std::string& path, uint8_t fileMode) {
  buffer_.clear();
  at_ = 0;
  ended_ = false;
  appending_ = false;
  return lastError_ = file_.Open(path, static_cast<uint8_t>((fileMode & 0x70) | FileMode::ReadOnly));
}

int DosTextFile::OpenAppend(const std::string& path) {
  buffer_.clear();
  at_ = 0;
  ended_ = true;
  appending_ = false;
  if (int err = file_.Open(path, FileMode::ReadWrite)) return lastError_ = err;
  // Other nodes append to the same file at the same time: each write goes
  // to the end as it is then, so that no line lands on another's.
  const int fd = file_.Descriptor();
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
  appending_ = true;
  // A Ctrl-Z at the end of the text is written over, as DOS programs do;
  // without the lock it stays, as cutting it could cut another's line.
  if (!LockForAppend(fd)) return lastError_ = 0;
  long size = file_.Size();
  int err = 0;
  if (size > 0) {
    char last = 0;
    file_.Seek(size - 1);
    // A mark that cannot be cut would hide every line after it from a DOS
    // reader: the append fails instead.
    if (file_.Read(&last, 1) == 1 && last == 0x1A && (err = file_.Seek(size - 1)) == 0) err = file_.Truncate();
  }
  UnlockForAppend(fd);
  if (err != 0) {
    file_.Close();
    appending_ = false;
  }
  return lastError_ = err;
}

int DosTextFile::Rewrite(const std::string& path) {
  buffer_.clear();
  at_ = 0;
  ended_ = true;
  appending_ = false;
  return lastError_ = file_.Create(path);
}

bool DosTextFile::Fill() {
  if (ended_) return false;
  if (at_ < buffer_.size()) return true;
  char chunk[4096];
  long got = file_.Read(chunk, sizeof chunk);
  if (got < 0) {
    lastError_ = file_.LastError();
    ended_ = true;
    return false;
  }
  if (got == 0) {
    ended_ = true;
    return false;
  }
  buffer_.assign(chunk, static_cast<size_t>(got));
  at_ = 0;
  return true;
}

bool DosTextFile::AtEnd() {
  if (!Fill()) return true;
  if (buffer_[at_] == 0x1A) {
    ended_ = true;
    return true;
  }
  return false;
}

std::optional<std::string> DosTextFile::ReadLine(size_t maxLen) {
  if (AtEnd()) return std::nullopt;
  std::string line;
  while (Fill()) {
    char c = buffer_[at_];
    if (c == 0x1A) {
      ended_ = true;
      break;
    }
    ++at_;
    if (c == '\n') break;
    if (c == '\r') {
      if (Fill() && buffer_[at_] == '\n') ++at_;
      break;
    }
    if (line.size() < maxLen) line += c;
  }
  return line;
}

int DosTextFile::Write(const std::string& text) {
  const bool locked = appending_ && LockForAppend(file_.Descriptor());
  // Under the lock nobody else appends: a line only partly written (a full
  // disk) is cut off again, so the file never ends in half a line.
  const long before = locked ? file_.Size() : -1;
  lastError_ = file_.Write(text.data(), text.size());
  if (lastError_ != 0 && before >= 0 && file_.Size() > before && file_.Seek(before) == 0) {
    const int cause = file_.LastCause(), error = lastError_;
    file_.Truncate();
    file_.KeepFailure(error, cause);
  }
  if (locked) UnlockForAppend(file_.Descriptor());
  return lastError_;
}

int DosTextFile::Close() { return lastError_ = file_.Close(); }

}  // namespace doorkit::internal
