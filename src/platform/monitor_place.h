#pragma once
// Where a door offers its console to the node monitor, and who may use it.
//
// One directory per user holds a socket per node, node<N>: $DOOR_MONITOR_DIR
// when it is set, else $XDG_RUNTIME_DIR/doorkit, else /tmp/doorkit-<uid>.
// A per-user directory rather than the node directory: doormon finds every
// node of the user in one place, the path stays well inside the 108 bytes a
// socket address holds, and one mode check covers all the sockets. The
// directory is used only when it is a real directory (no symbolic link)
// owned by the user with no access for group or others; the door makes it
// with mode 0700 when it is missing. Root's doormon may look into another
// user's directory (DOOR_MONITOR_DIR naming it), as the doors let root in.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct MonitorPlace {
  std::string Dir;      // empty when no usable directory was found
  std::string Problem;  // why not, for the host's log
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

std::string MonitorSocketPath(const std::string& dir, int node);
// The nodes with a socket in the directory, in order (live or stale).
std::vector<int> MonitorSocketNodes(const std::string& dir);
