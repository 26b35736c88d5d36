// Finding the drop file the host left and reading it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/base/ascii_case.h"
#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace {

// A drop file is a few hundred bytes; anything far larger is not one.
constexpr off_t MaxDropFileSize = 1 << 20;

// The kind a file name says, any letter case.
std::optional<DropKind> KindOfName(std::string_view name) {
  const std::string base = DropBaseName(name);
  if (EqualsIgnoringCase(base, "DOOR32.SYS")) return DropKind::Door32;
  if (EqualsIgnoringCase(base, "DOOR.SYS")) return DropKind::DoorSys;
  if (DorInfoNode(base) != 0) return DropKind::DorInfo;
  return std::nullopt;
}

bool IsRegularFile(const std::string& path, struct stat& st) { return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string FindDropFile(const std::string& fileOrDirectory) {
  struct stat st {};
  if (IsRegularFile(fileOrDirectory, st)) return fileOrDirectory;
  const bool isDirectory = stat(fileOrDirectory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // A file named in the wrong letter case is found in its directory.
  std::string dir = fileOrDirectory;
  std::string wanted;
  if (!isDirectory) {
    const size_t slash = fileOrDirectory.find_last_of('/');
    dir = slash == std::string::npos ? "" : fileOrDirectory.substr(0, slash + 1);
    wanted = fileOrDirectory.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!KindOfName(wanted)) return "";
  }
  DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
  if (!listing) return "";
  std::string best;
  // Newest first; at the same time DOOR32.SYS, DOOR.SYS, DORINFOx.DEF, and
  // then the name, so that the choice never depends on the listing order.
  std::tuple<int64_t, int64_t, int, std::string> bestKey;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    const auto kind = KindOfName(name);
    if (!kind || (!wanted.empty() && !EqualsIgnoringCase(name, wanted))) continue;
    const std::string path = isDirectory ? Join(dir, name) : dir + name;
    struct stat fileStat {};
    if (!IsRegularFile(path, fileStat)) continue;
    const std::tuple<int64_t, int64_t, int, std::string> key{-int64_t{fileStat.st_mtim.tv_sec},
                                                             -int64_t{fileStat.st_mtim.tv_nsec},
                                                             static_cast<int>(*kind), name};
    if (best.empty() || key < bestKey) {
      best = path;
      bestKey = key;
    }
  }
  closedir(listing);
  return best;
}

std::string DropFileDirectory(const std::string& fileOrDirectory) {
  struct stat st {};
  if (stat(fileOrDirectory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Join(fileOrDirectory, "");
  const size_t slash = fileOrDirectory.find_last_of('/');
  return slash == std::string::npos ? "" : fileOrDirectory.substr(0, slash + 1);
}

DropFileResult ReadDropFile(const std::string& path) {
  const auto kind = KindOfName(path);
  if (!kind) return DropRefusal(path, 0, "", "is not the name of a drop file");
  // Non-blocking, so that a pipe left under the name cannot hold the door.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return DropRefusal(path, 0, "", std::string("cannot be read: ") + std::strerror(errno));
  struct stat st {};
  std::string text;
  std::string problem;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    problem = "is not a file";
  else if (st.st_size > MaxDropFileSize)
    problem = "is too large for a drop file";
  while (problem.empty()) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(MaxDropFileSize)) problem = "is too large for a drop file";
  }
  close(fd);
  if (!problem.empty()) return DropRefusal(path, 0, "", problem);
  switch (*kind) {
    case DropKind::Door32: return ParseDoor32(text, path);
    case DropKind::DoorSys: return ParseDoorSys(text, path);
    case DropKind::DorInfo: break;
  }
  return ParseDorInfo(text, path);
}
