#pragma once
// A directory of mode 0700 under /tmp with a short name (its paths go into
// 60-character host-file fields and 108-byte socket addresses), removed
// with everything in it at the end.
#include <string>

namespace doorkit::testing {

class PrivateDir {
 public:
  // prefix: a few letters that tell the directories apart.
  explicit PrivateDir(const std::string& prefix);
  ~PrivateDir();
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace doorkit::testing
