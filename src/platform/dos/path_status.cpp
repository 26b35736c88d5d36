/*
 * Each query asks the file system afresh and keeps nothing, so an answer holds only for the moment
 * it was taken.
 */
#include "platform/dos/path_status.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace doorkit::internal {

bool LinuxPathExists(const std::string& path) {
  struct stat st{};
  // A link whose target is gone fails here too, so it counts as nothing there.
  return stat(path.c_str(), &st) == 0;
}

bool IsLinuxDirectory(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileStamp> RegularFileStamp(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{int64_t{st.st_mtim.tv_sec}, int64_t{st.st_mtim.tv_nsec}};
}

std::optional<std::vector<std::string>> DirectoryNames(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return std::nullopt;
  // An empty directory gives an empty list, which is not the same answer as nullopt.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  closedir(listing);
  return names;
}

}  // namespace doorkit::internal
