#pragma once
// A directory of mode 0700 under /tmp with a short name, removed with
// everything in it at the end: where the doors a test starts offer their
// monitor sockets (DOOR_MONITOR_DIR), so that doors of tests running side
// by side on the same node number never meet.
#include <string>

class PrivateDir {
 public:
  explicit PrivateDir(const std::string& prefix);
  ~PrivateDir();
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
