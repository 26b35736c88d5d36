#pragma once
// A directory of mode 0700 under /tmp with a short name (its paths go into
// 60-character host-file fields and 108-byte socket addresses), removed
// with everything in it at the end. The doors a test process starts offer
// their monitor sockets in one of these (DOOR_MONITOR_DIR), so that doors
// of tests running side by side on the same node number never meet.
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
