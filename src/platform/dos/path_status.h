#pragma once
// What stands at a Linux path, symlinks followed, for the kit's looks at
// files outside the DOS names: a drop file, a door's result file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace doorkit::internal {

// When a file was last written, to the nanosecond the file system keeps.
struct FileStamp {
  int64_t Seconds = 0;
  int64_t Nanoseconds = 0;
};

// Anything at all: a file, a directory, a device.
bool LinuxPathExists(const std::string& path);
bool IsLinuxDirectory(const std::string& path);
// The stamp of the regular file at the path; nullopt when there is none.
std::optional<FileStamp> RegularFileStamp(const std::string& path);
// The names in a directory in the directory's own order, without "." and
// ".."; nullopt when it cannot be read.
std::optional<std::vector<std::string>> DirectoryNames(const std::string& dir);

}  // namespace doorkit::internal
