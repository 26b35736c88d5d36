#pragma once
// A node directory of its own for a door process: a private directory
// (support/private_dir.h) with the few file operations the tests need.
#include <string>

#include "support/private_dir.h"

class NodeDirectory {
 public:
  // prefix: a few letters that tell the tests' directories apart.
  explicit NodeDirectory(const std::string& prefix);
  const std::string& Dir() const { return dir_.Path(); }
  // Closed on exec: a door started meanwhile from another thread must not
  // keep the file open for writing (a program file so held cannot run).
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  PrivateDir dir_;
};
