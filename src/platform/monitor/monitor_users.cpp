// The monitor directories of other users, for root's doormon. A file of its
// own: the user database lookup it needs (getpwuid_r, and with it the
// name-service machinery) is then linked only into the programs that look,
// never into a door.
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/monitor/monitor_place.h"

namespace doorkit::internal {

namespace {

std::string UserName(uid_t user) {
  passwd entry{}, *found = nullptr;
  char buffer[1024];
  if (getpwuid_r(user, &entry, buffer, sizeof buffer, &found) != 0 || !found) return "";
  return found->pw_name;
}

}  // namespace

std::vector<MonitorUserPlace> OtherMonitorPlaces(const std::string& looked) {
  std::vector<std::string> candidates;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string parent = runtime;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    parent.erase(parent.find_last_of('/') + 1);
    for (const std::string& name : DirectoryEntries(parent))
      if (name != "." && name != "..") candidates.push_back(parent + name + "/doorkit");
  }
  for (const std::string& name : DirectoryEntries("/tmp"))
    if (name.rfind("doorkit-", 0) == 0) candidates.push_back("/tmp/" + name);
  std::sort(candidates.begin(), candidates.end());
  std::vector<MonitorUserPlace> places;
  for (const std::string& dir : candidates) {
    struct stat st {};
    if (dir == looked || lstat(dir.c_str(), &st) != 0 || !MonitorDirectoryUsable(st, st.st_uid)) continue;
    places.push_back({dir, st.st_uid, UserName(st.st_uid)});
  }
  return places;
}

}  // namespace doorkit::internal
