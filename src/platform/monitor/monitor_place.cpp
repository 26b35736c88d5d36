/*
 * Chooses and checks the directory that holds the doors' sockets, and builds and reads the socket
 * names in it. FindMonitorPlace settles the path, makes the directory if asked, and fills in
 * either Dir or Problem. MonitorSockets lists the entries whose names parse and which really are
 * sockets, without connecting to them. The small rule functions take ids and stat results as
 * arguments, so they decide without system calls of their own.
 */
#include "platform/monitor/monitor_place.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace doorkit::internal {

namespace {

std::string DefaultDir(uid_t user) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is passed over, since it would name a different place for each
  // working directory.
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/doorkit";
  return "/tmp/doorkit-" + std::to_string(user);
}

// The longest socket path: sun_path with room for its terminating zero.
constexpr size_t MaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// Digits without a leading zero, at most `most` of them, as a number.
std::optional<long> Number(const std::string& text, size_t most) {
  // Zero is refused too, which keeps Pid 0 free to mean a name without a process id.
  if (text.empty() || text.size() > most || text[0] == '0') return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return std::atol(text.c_str());
}

// node<N>-<pid>, or an older door's node<N>.
std::optional<MonitorSocketEntry> ParseSocketName(const std::string& name) {
  // "node12-345" has its dash at 6, so "12" becomes Node and "345" Pid; "node12-" is refused, as a
  // dash must be followed by a number.
  if (name.compare(0, 4, "node") != 0) return std::nullopt;
  const size_t dash = name.find('-', 4);
  const auto node = Number(name.substr(4, dash == std::string::npos ? std::string::npos : dash - 4), 3);
  if (!node) return std::nullopt;
  MonitorSocketEntry e;
  e.Node = static_cast<int>(*node);
  if (dash != std::string::npos) {
    const auto pid = Number(name.substr(dash + 1), 10);
    if (!pid) return std::nullopt;
    e.Pid = *pid;
  }
  return e;
}

}  // namespace

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  return names;
}

bool MonitorDirectoryUsable(const struct stat& st, uid_t user) {
  // Mode 0700 leaves 0 under the mask 077, while 0750 leaves 050 and fails. With lstat's result a
  // symbolic link fails S_ISDIR.
  return S_ISDIR(st.st_mode) && st.st_uid == user && (st.st_mode & 077) == 0;
}

bool MonitorPeerAllowed(uid_t peer, uid_t own) { return peer == own || peer == 0; }

bool MonitorDoorAllowed(uid_t door, uid_t own) { return own == 0 || MonitorPeerAllowed(door, own); }

bool MonitorPeerUid(int fd, uid_t& uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  // The kernel supplies these credentials, so the peer cannot claim another id through what it
  // sends.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return false;
  uid = cred.uid;
  return true;
}

MonitorPlace FindMonitorPlace(bool create) {
  const char* chosen = std::getenv("DOOR_MONITOR_DIR");
  MonitorPlace place;
  const uid_t me = geteuid();
  place.Chosen = chosen && *chosen;
  std::string dir = place.Chosen ? chosen : DefaultDir(me);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  place.Looked = dir;
  // Tried with the longest name, so that no later socket path can overflow: "/node255-4194304"
  // takes 16 bytes, which leaves 91 of the 107 for the directory.
  if (MonitorSocketPath(dir, 255, MonitorMaxPid).size() > MaxSocketPath) {
    place.Problem = "monitor directory " + dir + " is too long a path for a socket";
    return place;
  }
  // Looked at first: it is there at every start but the first, and then
  // one call tells all.
  struct stat st {};
  bool found = lstat(dir.c_str(), &st) == 0;
  if (!found && create && errno == ENOENT) {
    // Another door may make the directory between the lstat and this call; EEXIST is therefore
    // accepted, and the second lstat examines whatever is there.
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
  // Set only after all the checks have passed, so a filled Dir means a usable one.
  place.Dir = dir;
  return place;
}

std::string MonitorSocketPath(const std::string& dir, int node, long pid) {
  std::string path = dir + "/node" + std::to_string(node);
  if (pid != 0) path += "-" + std::to_string(pid);
  return path;
}

std::vector<MonitorSocketEntry> MonitorSockets(const std::string& dir) {
  std::vector<MonitorSocketEntry> found;
  for (const std::string& name : DirectoryEntries(dir)) {
    auto e = ParseSocketName(name);
    if (!e) continue;
    e->Path = dir + "/" + name;
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a socket is left out, as is an entry that
    // vanished since the listing.
    if (lstat(e->Path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    found.push_back(*e);
  }
  // readdir promises no order; within a node, an older door's socket with Pid 0 comes first.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.Node != b.Node ? a.Node < b.Node : a.Pid < b.Pid;
  });
  return found;
}

}  // namespace doorkit::internal
