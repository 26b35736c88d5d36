// Finding the drop file the host left and reading it.
#include <cstring>
#include <string>
#include <tuple>

#include "platform/base/ascii_case.h"
#include "platform/dos/path_status.h"
#include "platform/dos/small_file.h"
#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace doorkit::internal {

namespace {

// A drop file is a few hundred bytes; anything far larger is not one.
constexpr size_t MaxDropFileSize = 1 << 20;

// The kind a file name says, any letter case.
std::optional<DropKind> KindOfName(std::string_view name) {
  const std::string base = DropBaseName(name);
  if (EqualsIgnoringCase(base, "DOOR32.SYS")) return DropKind::Door32;
  if (EqualsIgnoringCase(base, "DOOR.SYS")) return DropKind::DoorSys;
  if (DorInfoNode(base) != 0) return DropKind::DorInfo;
  return std::nullopt;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string FindDropFile(const std::string& fileOrDirectory) {
  if (RegularFileStamp(fileOrDirectory)) return fileOrDirectory;
  const bool isDirectory = IsLinuxDirectory(fileOrDirectory);
  // A file named in the wrong letter case is found in its directory.
  std::string dir = fileOrDirectory;
  std::string wanted;
  if (!isDirectory) {
    const size_t slash = fileOrDirectory.find_last_of('/');
    dir = slash == std::string::npos ? "" : fileOrDirectory.substr(0, slash + 1);
    wanted = fileOrDirectory.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!KindOfName(wanted)) return "";
  }
  const auto names = DirectoryNames(dir.empty() ? "." : dir);
  if (!names) return "";
  std::string best;
  // Newest first; at the same time DOOR32.SYS, DOOR.SYS, DORINFOx.DEF, and
  // then the name, so that the choice never depends on the listing order.
  std::tuple<int64_t, int64_t, int, std::string> bestKey;
  for (const std::string& name : *names) {
    const auto kind = KindOfName(name);
    if (!kind || (!wanted.empty() && !EqualsIgnoringCase(name, wanted))) continue;
    const std::string path = isDirectory ? Join(dir, name) : dir + name;
    const auto stamp = RegularFileStamp(path);
    if (!stamp) continue;
    const std::tuple<int64_t, int64_t, int, std::string> key{-stamp->Seconds, -stamp->Nanoseconds,
                                                             static_cast<int>(*kind), name};
    if (best.empty() || key < bestKey) {
      best = path;
      bestKey = key;
    }
  }
  return best;
}

std::string DropFileDirectory(const std::string& fileOrDirectory) {
  if (IsLinuxDirectory(fileOrDirectory)) return Join(fileOrDirectory, "");
  const size_t slash = fileOrDirectory.find_last_of('/');
  return slash == std::string::npos ? "" : fileOrDirectory.substr(0, slash + 1);
}

DropFileResult ReadDropFile(const std::string& path) {
  const auto kind = KindOfName(path);
  if (!kind) return DropRefusal(path, 0, "", "is not the name of a drop file");
  // Read without waiting, so that a pipe left under the name cannot hold
  // the door.
  const SmallFile read = ReadSmallFile(path, MaxDropFileSize);
  switch (read.Problem) {
    case SmallFileProblem::None: break;
    case SmallFileProblem::Unreadable:
      return DropRefusal(path, 0, "", std::string("cannot be read: ") + std::strerror(read.Cause));
    case SmallFileProblem::NotAFile: return DropRefusal(path, 0, "", "is not a file");
    case SmallFileProblem::TooLarge: return DropRefusal(path, 0, "", "is too large for a drop file");
  }
  const std::string& text = read.Bytes;
  switch (*kind) {
    case DropKind::Door32: return ParseDoor32(text, path);
    case DropKind::DoorSys: return ParseDoorSys(text, path);
    case DropKind::DorInfo: break;
  }
  return ParseDorInfo(text, path);
}

}  // namespace doorkit::internal
