#pragma once
// A node directory of its own for a door process, made under /tmp with a
// short name (paths from it go into 60-character host-file fields) and
// removed with everything in it at the end.
#include <string>

class NodeDirectory {
 public:
  // prefix: a few letters that tell the tests' directories apart.
  explicit NodeDirectory(const std::string& prefix);
  ~NodeDirectory();
  NodeDirectory(const NodeDirectory&) = delete;
  NodeDirectory& operator=(const NodeDirectory&) = delete;

  const std::string& Dir() const { return dir_; }
  // Closed on exec: a door started meanwhile from another thread must not
  // keep the file open for writing (a program file so held cannot run).
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::string dir_;
};
