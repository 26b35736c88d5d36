#pragma once
// Where a door offers its console to the node monitor, and who may use it.
//
// One directory per user holds a socket per door, node<N>-<pid>:
// $DOOR_MONITOR_DIR when it is set, else $XDG_RUNTIME_DIR/doorkit, else
// /tmp/doorkit-<uid>. The door's process id in the name keeps apart the
// doors that share a node number (every call of a systemd socket unit is
// node 1, two BBS installations of one user each have a node 1); doors of
// an older kit named theirs node<N>, and monitors still find those.
// A per-user directory rather than the node directory: doormon finds every
// door of the user in one place, the path stays well inside the 108 bytes a
// socket address holds, and one mode check covers all the sockets. The
// directory is used only when it is a real directory (no symbolic link)
// owned by the user with no access for group or others; the door makes it
// with mode 0700 when it is missing. Root's doormon may look into another
// user's directory (DOOR_MONITOR_DIR naming it), as the doors let root in.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace doorkit::internal {

struct MonitorPlace {
  std::string Dir;      // empty when no usable directory was found
  std::string Problem;  // why not, for the host's log
  bool Chosen = false;  // named by DOOR_MONITOR_DIR rather than the default
  std::string Looked;   // the directory looked at, usable or not
};
// create: make the directory (mode 0700) when it is missing; the door does,
// doormon only looks.
MonitorPlace FindMonitorPlace(bool create);

// The rule the directory is held to (its lstat and the user's id).
bool MonitorDirectoryUsable(const struct stat& st, uid_t user);
// The rule each connection is held to: the door's own user, or root.
bool MonitorPeerAllowed(uid_t peer, uid_t own);
// The rule a monitor holds the door to: its own user's or root's, or any
// door when the monitor runs as root (which the door lets in too).
bool MonitorDoorAllowed(uid_t door, uid_t own);
// The peer's user id on a connected Unix socket; false when it cannot be read.
bool MonitorPeerUid(int fd, uid_t& uid);

// One door's socket in a monitor directory.
struct MonitorSocketEntry {
  int Node = 0;
  long Pid = 0;  // the door's process; 0 for an older door's node<N>
  std::string Path;
  bool operator==(const MonitorSocketEntry&) const = default;
};
// The largest process id the kernel hands out (pid_max at most), for the
// longest socket name.
constexpr long MonitorMaxPid = 4194304;
std::string MonitorSocketPath(const std::string& dir, int node, long pid);
// The sockets in the directory (live or stale), by node and process.
std::vector<MonitorSocketEntry> MonitorSockets(const std::string& dir);
// The names in a directory, "." and ".." among them; none when it cannot
// be read.
std::vector<std::string> DirectoryEntries(const std::string& dir);

// Another user's monitor directory, as root's doormon reports it.
struct MonitorUserPlace {
  std::string Dir;
  uid_t User = 0;
  std::string UserName;  // empty when the user has no name
};
// The monitor directories a door of another user (or of root, started
// with another environment) makes by default: beside this user's runtime
// directory ($XDG_RUNTIME_DIR/../<uid>/doorkit) and /tmp/doorkit-<uid>,
// each usable by its owner (the rule above), apart from `looked`.
std::vector<MonitorUserPlace> OtherMonitorPlaces(const std::string& looked);

}  // namespace doorkit::internal
