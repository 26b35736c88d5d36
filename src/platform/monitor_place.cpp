/*
 * Chooses and checks the directory that holds the monitor sockets, builds and lists socket names
 * in it, and decides which user ids may talk to each other. A directory is accepted only after its
 * length, type, owner and mode have passed, and otherwise the reason is returned instead. Access
 * rests on numeric user ids: the directory's owner from the file system and the peer's from the
 * kernel.
 */
#include "platform/monitor_place.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string DefaultDir(uid_t user) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative value is ignored, since it would name a different place for each working directory.
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/doorkit";
  return "/tmp/doorkit-" + std::to_string(user);
}

// The longest socket path: sun_path with room for its terminating zero.
constexpr size_t MaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

}  // namespace

bool MonitorDirectoryUsable(const struct stat& st, uid_t user) {
  // The mask 077 covers all group and other bits: 0700 passes, while 0750 leaves 050 and fails.
  return S_ISDIR(st.st_mode) && st.st_uid == user && (st.st_mode & 077) == 0;
}

bool MonitorPeerAllowed(uid_t peer, uid_t own) { return peer == own || peer == 0; }

bool MonitorDoorAllowed(uid_t door, uid_t own) { return own == 0 || MonitorPeerAllowed(door, own); }

bool MonitorPeerUid(int fd, uid_t& uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return false;
  uid = cred.uid;
  return true;
}

MonitorPlace FindMonitorPlace(bool create) {
  const char* chosen = std::getenv("DOOR_MONITOR_DIR");
  MonitorPlace place;
  const uid_t me = geteuid();
  std::string dir = chosen && *chosen ? chosen : DefaultDir(me);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Node 255 stands in for the longest expected name. "/node255" takes 8 bytes, so with a 108-byte
  // sun_path the directory may have up to 99.
  if (MonitorSocketPath(dir, 255).size() > MaxSocketPath) {
    place.Problem = "monitor directory " + dir + " is too long a path for a socket";
    return place;
  }
  // Looked at first: it is there at every start but the first, and then
  // one call tells all.
  struct stat st {};
  // lstat does not follow a symbolic link in the last component, so such a link fails the
  // directory test below.
  bool found = lstat(dir.c_str(), &st) == 0;
  if (!found && create && errno == ENOENT) {
    // EEXIST means that something appeared there after the first look. It is not trusted for that:
    // the lstat and the check below judge it like any other.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      place.Problem = "monitor directory " + dir + " cannot be made: " + std::strerror(errno);
      return place;
    }
    found = lstat(dir.c_str(), &st) == 0;
  }
  if (!found) {
    place.Problem = "monitor directory " + dir + ": " + std::strerror(errno);
    return place;
  }
  // A door uses only a directory of its own user's; root, only looking,
  // takes any user's that is that user's alone.
  const uid_t user = !create && me == 0 ? st.st_uid : me;
  if (!MonitorDirectoryUsable(st, user)) {
    place.Problem = "monitor directory " + dir + " is not a directory of this user's alone (mode 0700)";
    return place;
  }
  place.Dir = dir;
  return place;
}

std::string MonitorSocketPath(const std::string& dir, int node) { return dir + "/node" + std::to_string(node); }

std::vector<int> MonitorSocketNodes(const std::string& dir) {
  std::vector<int> nodes;
  DIR* d = opendir(dir.c_str());
  if (!d) return nodes;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Lengths 5 to 7 allow one to three digits, so the atoi below cannot overflow.
    if (name.size() < 5 || name.size() > 7 || name.compare(0, 4, "node") != 0) continue;
    if (!std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // "node07" would be read as 7, but MonitorSocketPath builds "node7" for that number, so such
    // names are skipped.
    if (name[4] == '0') continue;
    struct stat st {};
    if (lstat((dir + "/" + name).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    nodes.push_back(std::atoi(name.c_str() + 4));
  }
  closedir(d);
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}
